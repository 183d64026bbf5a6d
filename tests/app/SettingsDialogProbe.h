#pragma once
// For tests of commands that open the settings dialog modally.
#include "app/settings/PinxCfg.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace pinxel {

namespace test {

// Once the event loop runs next (inside the dialog's own loop), the settings dialog must be
// the modal window: `owner` gets its parent and the dialog is closed with Escape.
inline void CloseSettingsDialogWhenOpen(QWidget*& owner) {
  QTimer::singleShot(0, [&owner] {
    auto* dialog = qobject_cast<TPinxCfgDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    owner = dialog->parentWidget();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
}

}  // namespace test

}  // namespace pinxel
