#pragma once
#include "app/startup/InstanceMessage.h"

class QWidget;

namespace pinxel {

class TMainFrm;

// Brings the window to the front with the keyboard's focus, also out of a minimised state and
// without a window manager; a modal dialog open on it comes along on top.
void BringToFront(QWidget& window);

// What the running window does for a later start of the program: it comes to the front,
// imports the files as a start with them would, and with `P` opens the settings dialog once
// no other dialog is open (one already open is only brought forward).
void AnswerLaterStart(TMainFrm& window, const InstanceRequest& request);

}  // namespace pinxel
