#include "app/startup/LaterStart.h"

#include "app/settings/PinxCfg.h"
#include "app/window/MainF.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

namespace pinxel {

namespace {
// How often a settings request waits to see whether the open dialog has closed.
constexpr int ModalCheckMs = 300;

// On X11 the toolkit asks for the focus with the time of the last input it saw, which is older
// than the other program's focus when the request comes through the socket: without a window
// manager the X server then ignores it. The focus is set for now instead.
void TakeKeyboardFocus(QWidget& window) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection() || !window.isVisible()) return;
  xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, xcb_window_t(window.winId()), XCB_CURRENT_TIME);
  xcb_flush(x11->connection());
}

// The settings dialog of a later `P`, opened once no other dialog is open. One waiting
// request stands for all that come meanwhile.
void OpenSettingsWhenFree(TMainFrm& window) {
  static bool waiting = false;
  if (QWidget* modal = QApplication::activeModalWidget()) {
    BringToFront(window);
    if (qobject_cast<TPinxCfgDlg*>(modal) || waiting) return;
    waiting = true;
    QTimer::singleShot(ModalCheckMs, qApp, [target = QPointer<TMainFrm>(&window)] {
      waiting = false;
      if (target) OpenSettingsWhenFree(*target);
    });
    return;
  }
  window.OpenSettings();
}
}  // namespace

void BringToFront(QWidget& window) {
  if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  QWidget* top = &window;
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &window) top = modal;
  for (QWidget* shown : {&window, top}) {
    shown->raise();
    shown->activateWindow();
  }
  TakeKeyboardFocus(*top);
}

void AnswerLaterStart(TMainFrm& window, const InstanceRequest& request) {
  BringToFront(window);
  if (!request.files.isEmpty()) window.ImportPictureFiles(request.files);
  if (request.openSettings) OpenSettingsWhenFree(window);
}

}  // namespace pinxel
