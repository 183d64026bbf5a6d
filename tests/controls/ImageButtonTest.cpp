#include "controls/ImageButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace pinxel {

namespace {

ButtonPicture Solid(QRgb colour) {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(colour);
  return ButtonPicture::FromImage(image);
}

// Four distinct state pictures and the window design's own picture.
struct Pictures {
  ButtonPicture normal = Solid(qRgb(10, 10, 10));
  ButtonPicture hot = Solid(qRgb(20, 20, 20));
  ButtonPicture down = Solid(qRgb(30, 30, 30));
  ButtonPicture disable = Solid(qRgb(40, 40, 40));
  ButtonPicture design = Solid(qRgb(50, 50, 50));
};

// A button on a small window, with everything it reports written to one log, each entry
// tagged with the picture on display at that moment.
class ButtonFixture : public ::testing::Test {
protected:
  void SetUp() override {
    window = std::make_unique<QWidget>();
    window->resize(200, 200);
    button = new TImageButton(window.get());
    button->setGeometry(20, 20, 60, 40);
    QObject::connect(button, &TImageButton::clicked, [this] { Log("click"); });
    QObject::connect(button, &TImageButton::mousePressed,
                     [this](Qt::MouseButton b, QPoint) { Log("press" + ButtonName(b)); });
    QObject::connect(button, &TImageButton::mouseReleased,
                     [this](Qt::MouseButton b, QPoint) { Log("release" + ButtonName(b)); });
    QObject::connect(button, &TImageButton::playSound, [this](TImageButton* sender, tSoundType type) {
      EXPECT_EQ(sender, button);
      Log("sound" + std::to_string(int(type)));
    });
  }

  static std::string ButtonName(Qt::MouseButton b) {
    return b == Qt::LeftButton ? "L" : b == Qt::RightButton ? "R" : "M";
  }

  std::string Shown() const {
    const ButtonPicture& p = button->DisplayedPicture();
    if (p.IsEmpty()) return "-";
    if (p.SameAs(pics.normal)) return "N";
    if (p.SameAs(pics.hot)) return "H";
    if (p.SameAs(pics.down)) return "D";
    if (p.SameAs(pics.disable)) return "X";
    if (p.SameAs(pics.design)) return "P";
    return "?";
  }

  void Log(const std::string& what) { log.push_back(what + "@" + Shown()); }

  void SetAll() {
    button->SetPictureNormal(pics.normal);
    button->SetPictureHot(pics.hot);
    button->SetPictureDown(pics.down);
    button->SetPictureDisable(pics.disable);
  }

  void Enter() {
    QEnterEvent enter(QPointF(5, 5), QPointF(25, 25), QPointF(25, 25));
    QApplication::sendEvent(button, &enter);
  }
  void Leave() {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
  }
  void Press(Qt::MouseButton b, QPoint at = {10, 10}) { QTest::mousePress(button, b, {}, at); }
  void Release(Qt::MouseButton b, QPoint at = {10, 10}) { QTest::mouseRelease(button, b, {}, at); }

  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  Pictures pics;
  std::unique_ptr<QWidget> window;
  TImageButton* button = nullptr;
  std::vector<std::string> log;
};

using Events = std::vector<std::string>;

TEST_F(ButtonFixture, StartsEmptyWithBlackColours) {
  EXPECT_TRUE(button->DisplayedPicture().IsEmpty());
  EXPECT_TRUE(button->PictureNormal().IsEmpty());
  EXPECT_TRUE(button->PictureHot().IsEmpty());
  EXPECT_EQ(button->ColorTmp, 0u);
  EXPECT_EQ(button->ColorTmpStart, 0u);
  EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

TEST_F(ButtonFixture, SettingPicturesShowsOnlyTheNormalOneAtOnce) {
  button->SetPictureHot(pics.hot);
  button->SetPictureDown(pics.down);
  button->SetPictureDisable(pics.disable);
  EXPECT_EQ(Shown(), "-");
  button->SetPictureNormal(pics.normal);
  EXPECT_EQ(Shown(), "N");
  EXPECT_TRUE(button->PictureHot().SameAs(pics.hot));
  EXPECT_TRUE(button->PictureDown().SameAs(pics.down));
  EXPECT_TRUE(button->PictureDisable().SameAs(pics.disable));
}

// Hover, left press and release over the button, leave: the whole reaction table in order.
// The click runs while the pressed picture still shows, before the release is reported.
TEST_F(ButtonFixture, LeftClickGoesThroughEveryStateInOrder) {
  SetAll();
  Enter();
  EXPECT_EQ(TakeLog(), (Events{"sound0@H"}));
  Press(Qt::LeftButton);
  EXPECT_EQ(TakeLog(), (Events{"pressL@D", "sound1@D"}));
  Release(Qt::LeftButton);
  EXPECT_EQ(TakeLog(), (Events{"click@D", "releaseL@D", "sound2@H"}));
  Leave();
  EXPECT_EQ(TakeLog(), Events{});
  EXPECT_EQ(Shown(), "N");
}

TEST_F(ButtonFixture, RightAndMiddleButtonsPressAndSoundButNeverClick) {
  SetAll();
  Enter();
  TakeLog();
  for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
    Press(b);
    Release(b);
    const std::string n = ButtonName(b);
    EXPECT_EQ(TakeLog(), (Events{"press" + n + "@D", "sound1@D", "release" + n + "@D", "sound2@H"}));
  }
}

TEST_F(ButtonFixture, LeftReleaseOutsideReportsTheReleaseWithoutAClick) {
  SetAll();
  Press(Qt::LeftButton);
  Release(Qt::LeftButton, QPoint(100, 10));  // the pointer was dragged off the button
  EXPECT_EQ(TakeLog(), (Events{"pressL@D", "sound1@D", "releaseL@D", "sound2@H"}));
  // A later release without a new press clicks nothing either.
  Release(Qt::LeftButton);
  EXPECT_EQ(TakeLog(), (Events{"releaseL@H", "sound2@H"}));
}

// Which picture shows after each moment, for the kinds of buttons the window has.
struct StateCase {
  const char* name;
  bool hot, down;
  const char* afterEnter;
  const char* afterPress;
  const char* afterRelease;
  const char* afterLeave;
};

class ButtonStates : public ButtonFixture, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ButtonStates, EmptyStatePicturesAreIgnored) {
  const StateCase& c = GetParam();
  button->SetPictureNormal(pics.normal);
  if (c.hot) button->SetPictureHot(pics.hot);
  if (c.down) button->SetPictureDown(pics.down);
  Enter();
  EXPECT_EQ(Shown(), c.afterEnter);
  Press(Qt::LeftButton);
  EXPECT_EQ(Shown(), c.afterPress);
  Release(Qt::LeftButton);
  EXPECT_EQ(Shown(), c.afterRelease);
  Leave();
  EXPECT_EQ(Shown(), c.afterLeave);
  // Sounds and the click are reported whatever the pictures.
  EXPECT_EQ(TakeLog().size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ButtonStates,
    ::testing::Values(StateCase{"NormalOnly", false, false, "N", "N", "N", "N"},    // music, slider
                      StateCase{"NormalDown", false, true, "N", "D", "N", "N"},     // next song, info, save
                      StateCase{"NormalHot", true, false, "H", "H", "H", "N"},      // about close
                      StateCase{"NormalHotDown", true, true, "H", "D", "H", "N"}),  // crayons, arrows
    [](const auto& param) { return std::string(param.param.name); });

// The background keeps the design's own picture: its normal picture is "shown" already,
// so asking for it never copies it to the display.
TEST_F(ButtonFixture, DesignPictureStaysUntilAnotherStateWasShown) {
  button->SetPictureNormal(pics.normal);
  button->SetPicture(pics.design);
  Enter();
  Press(Qt::LeftButton);
  Release(Qt::LeftButton);
  Leave();
  button->setEnabled(false);
  button->setEnabled(true);
  EXPECT_EQ(Shown(), "P");

  button->SetPictureHot(pics.hot);
  Leave();
  EXPECT_EQ(Shown(), "P");
  Enter();
  EXPECT_EQ(Shown(), "H");
  Leave();
  EXPECT_EQ(Shown(), "N");
}

// The music button swaps its normal picture while the pointer is over it.
TEST_F(ButtonFixture, NewNormalPictureShowsAtOnceAndStaysAfterLeaving) {
  const ButtonPicture musicOff = Solid(qRgb(90, 0, 0));
  button->SetPictureNormal(pics.normal);
  Enter();
  button->SetPictureNormal(musicOff);
  EXPECT_TRUE(button->DisplayedPicture().SameAs(musicOff));
  Leave();
  EXPECT_TRUE(button->DisplayedPicture().SameAs(musicOff));
}

TEST_F(ButtonFixture, DisabledButtonShowsItsPictureAndStillReportsHover) {
  SetAll();
  button->setEnabled(false);
  EXPECT_EQ(Shown(), "X");
  Enter();
  EXPECT_EQ(TakeLog(), (Events{"sound0@X"}));
  Leave();
  EXPECT_EQ(Shown(), "X");
  // Presses never reach a disabled widget.
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(TakeLog(), Events{});
  EXPECT_EQ(Shown(), "X");
  button->setEnabled(true);
  EXPECT_EQ(Shown(), "N");
}

TEST_F(ButtonFixture, DisablingWithoutDisabledPictureKeepsTheCurrentOne) {
  button->SetPictureNormal(pics.normal);
  button->SetPictureHot(pics.hot);
  Enter();
  button->setEnabled(false);
  EXPECT_EQ(Shown(), "H");
  Leave();
  EXPECT_EQ(Shown(), "H");
  button->setEnabled(true);
  EXPECT_EQ(Shown(), "N");
}

// A real double click through the window system: press, release, double-click press, release.
TEST_F(ButtonFixture, DoubleClickClicksOnceAndSoundsTwice) {
  SetAll();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QWindow* handle = window->windowHandle();
  QTest::mouseMove(handle, QPoint(40, 40));
  QTest::mouseDClick(handle, Qt::LeftButton, {}, QPoint(40, 40));
  QApplication::processEvents();
  const Events got = TakeLog();
  EXPECT_EQ(std::count(got.begin(), got.end(), "click@D"), 1);
  EXPECT_EQ(std::count(got.begin(), got.end(), "sound1@D"), 2);
  EXPECT_EQ(std::count(got.begin(), got.end(), "sound2@H"), 2);
  EXPECT_EQ(got.front(), "sound0@H");  // the pointer's entry
}

// While the left button is held, moves outside the button still reach it, and the pointer
// leaving is reported only after the release.
TEST_F(ButtonFixture, HeldButtonFollowsThePointerOutside) {
  SetAll();
  std::vector<QPoint> moves;
  QObject::connect(button, &TImageButton::mouseMoved, [&](QPoint p) { moves.push_back(p); });
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QWindow* handle = window->windowHandle();
  QTest::mouseMove(handle, QPoint(40, 40));
  QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(40, 40));
  QTest::mouseMove(handle, QPoint(150, 180));
  QApplication::processEvents();
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back(), QPoint(130, 160));
  EXPECT_EQ(Shown(), "D");
  QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(150, 180));
  QApplication::processEvents();
  EXPECT_EQ(Shown(), "N");
  const Events got = TakeLog();
  EXPECT_EQ(std::count(got.begin(), got.end(), "click@D"), 0);
  EXPECT_EQ(std::count(got.begin(), got.end(), "releaseL@D"), 1);
}

TEST_F(ButtonFixture, PaintsThePictureStretchedOverATransparentBackground) {
  QImage halfRed(2, 2, QImage::Format_ARGB32);
  halfRed.fill(Qt::transparent);
  halfRed.setPixel(0, 0, qRgb(255, 0, 0));
  halfRed.setPixel(1, 0, qRgb(255, 0, 0));
  button->SetPictureNormal(ButtonPicture::FromImage(halfRed));
  window->setStyleSheet("background: rgb(0, 0, 255)");
  window->setAutoFillBackground(true);
  const QImage shot = window->grab(QRect(20, 20, 60, 40)).toImage();
  EXPECT_EQ(shot.pixel(30, 5), qRgb(255, 0, 0));
  EXPECT_EQ(shot.pixel(30, 35), qRgb(0, 0, 255));
}

}  // namespace

}  // namespace pinxel
