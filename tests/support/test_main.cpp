/*
 * Sets up the environment every test run shares and provides the path helpers. main makes one
 * temporary root and points the XDG and TMPDIR variables at owner-only folders inside it. It picks
 * offscreen graphics and silent audio unless these are already set, then runs the tests.
 */
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdlib>
#include <gtest/gtest.h>

namespace pinxel {

namespace {
QString g_tempRoot;
}

namespace test {
QString DataPath(const QString& name) {
  const char* root = std::getenv("PINXEL_TEST_DATA");
  // PINXEL_TEST_DATA overrides the relative default.
  const QString folder = root ? QString::fromLocal8Bit(root) : QStringLiteral("tests/data");
  return name.isEmpty() ? folder : folder + '/' + name;
}

QString MakeTempFolder(const QString& hint) {
  // Eight hex characters of a fresh UUID keep folder names short and distinct.
  const QString path = g_tempRoot + '/' + hint + '-' + QUuid::createUuid().toString(QUuid::Id128).left(8);
  QDir().mkpath(path);
  return path;
}
}  // namespace test

}  // namespace pinxel

using namespace pinxel;

// Every test executable runs offscreen, without sound, and with its own XDG folders,
// so no test can touch the user's pictures or settings.
int main(int argc, char** argv) {
  QTemporaryDir root;
  g_tempRoot = root.path();
  for (const char* var : {"XDG_DATA_HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "TMPDIR"}) {
    const QString folder = g_tempRoot + '/' + QString::fromLatin1(var).toLower();
    QDir().mkpath(folder);
    // Owner-only access, the mode XDG_RUNTIME_DIR requires.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv(var, folder.toLocal8Bit());
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
