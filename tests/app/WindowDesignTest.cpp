#include "tests/app/WindowFixture.h"

#include "app/window/Layout.h"
#include "design/WindowDesign.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>
#include <string>

namespace pinxel {

namespace test {
namespace {

TEST(Crayons, HoldTheStoredColourValuesInOrder) {
  const uint32_t colorTmp[] = {263389,   3441923, 11552771, 10040217, 3368601,  1283071,  10053375, 3407871,
                               16382461, 789516,  2964210,  976956,   16751449, 13085695, 13421414, 10066329};
  const uint32_t colorTmpStart[] = {197527,   2582018, 8467715, 7807863, 2313332,  880062,   4916440,  64507,
                                    14606059, 789516,  200908,  372777,  16344066, 11108348, 12302907, 5987164};
  for (int i = 0; i < CrayonCount; ++i) {
    EXPECT_EQ(CrayonDesign(i).name, "Image" + std::to_string(i + 2));
    EXPECT_EQ(CrayonDesign(i).crayon.ColorTmp, colorTmp[i]) << i;
    EXPECT_EQ(CrayonDesign(i).crayon.ColorTmpStart, colorTmpStart[i]) << i;
  }
  EXPECT_EQ(CrayonDesign(0).design, QRect(4, 9, 64, 64));
  EXPECT_EQ(CrayonDesign(9).design, QRect(4, 621, 65, 65));
  EXPECT_EQ(CrayonDesign(15).design, QRect(405, 622, 65, 65));
  // Neither the black nor the white crayon may be taken for a line or for paper.
  EXPECT_EQ(ToQRgb(CrayonDesign(9).crayon.ColorTmp), qRgb(12, 12, 12));
  EXPECT_EQ(ToQRgb(CrayonDesign(8).crayon.ColorTmp), qRgb(253, 249, 249));
}

// A name that comes as text finds its row; a name the design lacks finds nothing (and so can
// never index a row).
TEST(ControlNames, TextFindsItsRowOrNothing) {
  for (std::size_t row = 0; row < ControlCount; ++row)
    EXPECT_EQ(ControlIndex(QString::fromLatin1(WindowControls[row].name)), row) << WindowControls[row].name;
  for (const QString& unknown : {QStringLiteral("PB2"), QStringLiteral("pb1"), QStringLiteral("PB1 "), QString()})
    EXPECT_EQ(ControlIndex(unknown), std::nullopt) << unknown.toStdString();
}

using WindowDesign = WindowTest;

// Each row of the design is a control of the window: its name, parent, place, stacking
// order and cursor.
TEST_F(WindowDesign, TheWindowIsMadeFromTheTable) {
  TMainFrm& w = Open();
  int previousStack[2] = {-1, -1};
  for (std::size_t row = 0; row < ControlCount; ++row) {
    const ControlDesign& control = WindowControls[row];
    QWidget* widget = Inside(w).Control(row);
    ASSERT_NE(widget, nullptr) << control.name;
    EXPECT_EQ(widget->objectName(), QLatin1String(control.name));
    const bool onPanel = control.parent == ControlParent::Panel1;
    EXPECT_EQ(widget->parentWidget()->objectName(), onPanel ? QStringLiteral("Panel1") : QString()) << control.name;
    EXPECT_EQ(widget->geometry(), control.design) << control.name;
    const int stack = int(widget->parentWidget()->children().indexOf(widget));
    EXPECT_GT(stack, previousStack[onPanel]) << control.name << " lies above the rows before it";
    previousStack[onPanel] = stack;
    EXPECT_EQ(widget->cursor().shape() == Qt::PointingHandCursor, control.handCursor) << control.name;
  }
}

// The printed layout is where the real window puts its controls, at any size.
TEST_F(WindowDesign, PrintedLayoutIsTheWindowsLayout) {
  for (const QSize client : {QSize(901, 689), QSize(1280, 1024), QSize(1920, 1080)}) {
    TMainFrm& w = Open(client);
    ASSERT_EQ(w.size(), client);
    const QJsonArray printed = QJsonDocument::fromJson(LayoutJson(client)).array();
    ASSERT_EQ(printed.size(), qsizetype(ControlCount));
    for (std::size_t row = 0; row < ControlCount; ++row) {
      const QJsonObject entry = printed[row].toObject();
      const QJsonArray r = entry[QStringLiteral("rect")].toArray();
      QWidget* widget = Inside(w).Control(row);
      EXPECT_EQ(entry[QStringLiteral("name")].toString(), widget->objectName());
      const QRect real(widget->mapTo(&w, QPoint(0, 0)), widget->size());
      EXPECT_EQ(QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()), real)
          << widget->objectName().toStdString() << " at " << client.width();
    }
  }
  // The figures the design gives for a common screen.
  EXPECT_EQ(LaidOutClientRect(DesignOf<"PB1">(), {1280, 1024}), QRect(107, 96, 1064, 824));
  EXPECT_EQ(LaidOutClientRect(DesignOf<"lZvukNo">(), {1280, 1024}), QRect(485, 126, 36, 36));
}

TEST(PrintLayout, ClientSizeIsTwoNumbersWithAnX) {
  EXPECT_EQ(ParseClientSize(QStringLiteral("1280x1024")), QSize(1280, 1024));
  EXPECT_EQ(ParseClientSize(QStringLiteral("1x32767")), QSize(1, 32767));
  for (const char* bad : {"", "1280", "1280x", "x1024", "0x10", "10x0", "-5x10", "1280X1024", "1280x1024 ", "99999x10",
                          "12.5x10", "abcxdef"})
    EXPECT_EQ(ParseClientSize(QString::fromLatin1(bad)), std::nullopt) << bad;
}

}  // namespace
}  // namespace test

}  // namespace pinxel
