/*
 * Checks Reported, which wraps a handler so that what it throws goes to the installed error
 * reporter, together with the parent widget, instead of leaving the handler. A std::exception is
 * reported by its what() text, and any other thrown value by "Neznámá chyba.". The fixture
 * installs a reporter that records the parent and text of each report. It puts the previous
 * reporter back afterwards.
 */
#include "app/ErrorReport.h"

#include <QAction>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

namespace pinxel {

namespace {
class ReportedHandler : public ::testing::Test {
protected:
  void SetUp() override {
    // SetErrorReporter returns the reporter it replaces. It is kept so TearDown can restore it for
    // the tests that follow.
    m_previous = SetErrorReporter([this](QWidget* parent, const QString& text) {
      parents << parent;
      texts << text;
    });
  }
  void TearDown() override { SetErrorReporter(m_previous); }

  QWidget window;
  QList<QWidget*> parents;
  QStringList texts;

private:
  ErrorReporter m_previous;
};
}  // namespace

// The error stops at the connection: it is reported with its text, the signal reaches the
// handlers connected after it, and the next emission works as well.
TEST_F(ReportedHandler, ReportsWhatTheHandlerThrowsAndTheSignalGoesOn) {
  QAction action;
  int after = 0;
  bool checkedSeen = false;
  QObject::connect(&action, &QAction::triggered, &window,
                   Reported(&window, [] { throw std::runtime_error("Soubor nelze přečíst."); }));
  // A thrown int is not a std::exception, so it is reported with the generic text.
  QObject::connect(&action, &QAction::triggered, &window, Reported(&window, [](bool) { throw 42; }));
  QObject::connect(&action, &QAction::triggered, &window, Reported(&window, [&](bool checked) {
    // QAction's triggered signal passes checked as false for an action that is not checkable, so
    // seeing false proves the argument arrived.
    checkedSeen = !checked;  // the signal's argument reaches the handler
    ++after;
  }));
  EXPECT_NO_THROW(action.trigger());
  EXPECT_NO_THROW(action.trigger());
  EXPECT_EQ(after, 2);
  EXPECT_TRUE(checkedSeen);
  // Two triggers times the two throwing handlers give four reports, in the order the handlers were
  // connected.
  EXPECT_EQ(texts, (QStringList{"Soubor nelze přečíst.", "Neznámá chyba.", "Soubor nelze přečíst.", "Neznámá chyba."}));
  EXPECT_EQ(parents.value(0), &window);
}

TEST_F(ReportedHandler, TimersAndQueuedCallsReportToo) {
  QTimer::singleShot(0, &window, Reported(&window, [] { throw std::runtime_error("Hudbu nelze spustit."); }));
  QMetaObject::invokeMethod(&window, Reported(&window, [] { throw std::runtime_error("Zvuk nelze spustit."); }),
                            Qt::QueuedConnection);
  // Both calls run only from the event loop, which qWaitFor pumps. Their order is not fixed, so
  // each text is checked with contains.
  EXPECT_TRUE(QTest::qWaitFor([this] { return texts.size() == 2; }));
  EXPECT_TRUE(texts.contains("Hudbu nelze spustit."));
  EXPECT_TRUE(texts.contains("Zvuk nelze spustit."));
}

}  // namespace pinxel
