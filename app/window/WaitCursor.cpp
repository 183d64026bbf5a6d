/*
 * Pushes an application-wide wait override cursor on construction and pops it on destruction.
 */
#include "app/window/WaitCursor.h"

#include <QApplication>

namespace pinxel {

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace pinxel
