#pragma once
// For tests of commands that open modal windows one after another (a question, then a file
// dialog, then a question again).
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>

namespace pinxel {

namespace test {

// Answers each modal window as it comes up with the next step, in order; a step gets the
// window. A window coming up with no step left is rejected and fails the test, and so does a
// step never reached.
class ModalScript {
public:
  using Step = std::function<void(QWidget* modal)>;

  explicit ModalScript(std::deque<Step> steps) : m_steps(std::move(steps)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start(10);
  }
  ~ModalScript() { EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " modal windows never came up"; }

private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) {
      m_last = nullptr;
      return;
    }
    if (modal == m_last) return;
    m_last = modal;
    if (m_steps.empty()) {
      ADD_FAILURE() << "an unexpected modal window: " << modal->metaObject()->className() << " "
                    << modal->property("text").toString().toStdString();
      QMetaObject::invokeMethod(modal, "reject");
      return;
    }
    if (qEnvironmentVariableIsSet("PINXEL_MODAL_TRACE")) qInfo("modal step: %s", modal->metaObject()->className());
    // Queued, so that a modal window the step opens in turn is seen by this timer too (a timer
    // does not fire again while its own handler runs).
    QTimer::singleShot(0, modal, [modal, step = std::move(m_steps.front())] { step(modal); });
    m_steps.pop_front();
  }

  std::deque<Step> m_steps;
  QTimer m_timer;
  QPointer<QWidget> m_last;
};

// Types `name` into an open file dialog's name field, as the family would.
inline void TypeName(QFileDialog* dialog, const QString& name) {
  auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(field, nullptr);
  field->setText(name);
}

}  // namespace test

}  // namespace pinxel
