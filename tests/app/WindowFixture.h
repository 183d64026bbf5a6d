#pragma once
// Drives the real main window offscreen over a private data folder with tiny pictures.
#include "app/ErrorReport.h"
#include "app/settings/Folders.h"
#include "app/settings/SettingsStore.h"
#include "app/window/MainF.h"
#include "controls/PaintBox.h"
#include "pictures/BlockStreamWriter.h"
#include "pictures/Bmp.h"
#include "pictures/PictureFiles.h"
#include "sound/LinkedSoundSystem.h"
#include "tests/app/MainFrmTestAccess.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace pinxel {

namespace test {

// A white page with an 8-pixel black bar down the middle and a second bar splitting the
// left half: three areas (top left, bottom left, right), each touching the page's edges.
inline QImage ThreeAreaDrawing(QSize size = {748, 554}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.fillRect(size.width() / 2 - 4, 0, 8, size.height(), Qt::black);
  painter.fillRect(0, size.height() / 2 - 4, size.width() / 2, 8, Qt::black);
  return image;
}

inline void WritePictureFile(const QString& path, const QImage& image, uint32_t kind = 1, uint32_t edition = 7) {
  PictureHeader header;
  header.Signature = PictureHeader::ExpectedSignature;
  header.FormatVersion = 1;
  header.Edition = edition;
  header.PictureKind = kind;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(MakePictureFile(header, EncodeBmp24(image)));
}

// Replaces a file's bytes with something no reader accepts.
inline void Damage(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("not a picture at all");
}

inline QRgb Red() { return qRgb(255, 0, 0); }
inline QRgb White() { return qRgb(255, 255, 255); }
inline QRgb Black() { return qRgb(0, 0, 0); }

class WindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The program's one settings store stays where the test run put it; only the pictures
    // move to a folder of this test.
    (void)Settings();
    m_xdgDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", MakeTempFolder(QStringLiteral("xdg")).toLocal8Bit());
    dataFolder = ProgramDataFolder(QStringLiteral("Data"));
    m_previousReporter = SetErrorReporter([this](QWidget*, const QString& text) { errors << text; });
  }
  void TearDown() override {
    window.reset();
    SetErrorReporter(m_previousReporter);
    qputenv("XDG_DATA_HOME", m_xdgDataHome);
  }

  QString Picture(const QString& name) const { return JoinPath(dataFolder, name + QStringLiteral(".pinx")); }
  QString Colouring(const QString& name) const { return ColouringStateFileName(Picture(name)); }

  // Creates the window and shows it at the design size, so the paint area is 748 x 554.
  TMainFrm& Open(QSize client = {901, 689}) {
    window = std::make_unique<TMainFrm>(random, *sound);
    window->resize(client);
    window->show();
    QCoreApplication::processEvents();
    return *window;
  }

  // Errors other than the clips, which the test executable has no Media folder for.
  QStringList PictureErrors() const {
    QStringList result;
    for (const QString& e : errors)
      if (!e.contains(QStringLiteral(".wav"), Qt::CaseInsensitive) && !e.contains(QStringLiteral("Media"))) result << e;
    return result;
  }

  static void Send(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at,
                   Qt::MouseButtons held = Qt::NoButton) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
  static void Drag(QWidget* widget, Qt::MouseButton button, std::initializer_list<QPoint> points) {
    auto it = points.begin();
    Send(widget, QEvent::MouseButtonPress, button, *it, button);
    QPoint last = *it;
    for (++it; it != points.end(); ++it) {
      Send(widget, QEvent::MouseMove, Qt::NoButton, *it, button);
      last = *it;
    }
    Send(widget, QEvent::MouseButtonRelease, button, last);
  }

  std::mt19937 random{12345};
  // The sound subsystem linked into the tests (the program loads it as a module).
  SoundSystem* sound = &LinkedSoundSystem();
  QString dataFolder;
  QStringList errors;
  std::unique_ptr<TMainFrm> window;

private:
  ErrorReporter m_previousReporter;
  QByteArray m_xdgDataHome;
};

}  // namespace test

}  // namespace pinxel
