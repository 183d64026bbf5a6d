/*
 * Widget tests of the about window. They check its size, its frameless flag, that the link and
 * version texts fit their labels and that a key or left click hides it. They also check that the
 * link line opens the site through a caught https handler and then closes, and that the settings
 * icon opens the settings dialog owned by the about window.
 */
#include "app/Version.h"
#include "app/window/PinxAbout.h"
#include "controls/ImageButton.h"
#include "sound/LinkedSoundSystem.h"
#include "tests/app/SettingsDialogProbe.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace pinxel {

TEST(About, TextsFitTheirPlaces) {
  TPinxAboutDlg about;
  EXPECT_EQ(about.size(), QSize(580, 380));
  EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(about.Label8->text().endsWith(QStringLiteral(PINXEL_WEB_ADDRESS)));
  EXPECT_EQ(about.Label8->toolTip(), QStringLiteral(PINXEL_WEB_ADDRESS));
  EXPECT_EQ(about.ImageButton1->toolTip(), QStringLiteral(PINXEL_WEB_ADDRESS));
  // "v.", the version with the user's decimal separator, one space, the credits.
  EXPECT_EQ(about.Label11->text(),
            QStringLiteral("v.3") + QLocale::system().decimalPoint() + QStringLiteral("01 © tým Pinxel"));
  // Each text is measured in its label's own font; a text wider than its label would be clipped.
  for (QLabel* label : {about.Label8, about.Label11})
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width())
        << label->text().toStdString();
}

TEST(About, AnyKeyOrLeftPressHidesItAndItCanComeBack) {
  TPinxAboutDlg about;
  about.HideCloseButton();
  // Keys of every kind, printable or not, are tried, and the window is shown again before each one
  // to prove it can come back.
  for (int key : {int(Qt::Key_Escape), int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_A), int(Qt::Key_F5)}) {
    about.show();
    ASSERT_TRUE(about.isVisible());
    QTest::keyClick(&about, Qt::Key(key));
    EXPECT_FALSE(about.isVisible()) << key;
  }
  about.show();
  // A right click leaves the window open; only the left button hides it.
  QTest::mouseClick(about.Label11, Qt::RightButton);
  EXPECT_TRUE(about.isVisible());
  QTest::mouseClick(about.Image1, Qt::LeftButton, {}, {100, 100});
  EXPECT_FALSE(about.isVisible());
  EXPECT_FALSE(about.Image2->isVisibleTo(&about));
}

namespace {
// Receives the opened URLs in place of the desktop's handler, so no browser starts.
class UrlCatcher : public QObject {
  Q_OBJECT
public:
  QList<QUrl> opened;
public slots:
  void open(const QUrl& url) { opened << url; }
};
}  // namespace

TEST(About, TheLinkLineOpensTheMakersSiteAndCloses) {
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
  TPinxAboutDlg about;
  about.show();
  QTest::mouseClick(about.Label8, Qt::LeftButton);
  // Removed before the assertions, so that a failing ASSERT can't leave the handler pointing at
  // the catcher after it is destroyed.
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  ASSERT_EQ(catcher.opened.size(), 1);
  EXPECT_EQ(catcher.opened[0], QUrl(QStringLiteral("https://" PINXEL_WEB_ADDRESS)));
  EXPECT_FALSE(about.isVisible());
}

TEST(About, TheSettingsIconOpensTheDialogOverTheAboutWindow) {
  TPinxAboutDlg about;
  // The sound system is linked in directly instead of being loaded from the module.
  about.SetSound([]() -> SoundSystem& { return LinkedSoundSystem(); });
  int applied = 0;
  about.SetApplyNoPrintSwitch([&] { ++applied; });
  about.show();
  QWidget* owner = nullptr;
  pinxel::test::CloseSettingsDialogWhenOpen(owner);
  QTest::mouseClick(about.Image3, Qt::LeftButton);
  EXPECT_EQ(owner, &about);
  EXPECT_EQ(applied, 0);  // closed without saving
  // Opening the settings hides the about window too.
  EXPECT_FALSE(about.isVisible());
}

}  // namespace pinxel

#include "AboutTest.moc"
