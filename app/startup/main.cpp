#include "app/ErrorReport.h"
#include "app/ProgramInfo.h"
#include "app/ScopeExit.h"
#include "app/StartupTrace.h"
#include "app/settings/Folders.h"
#include "app/settings/PinxCfg.h"
#include "app/startup/ArtWarmUp.h"
#include "app/startup/BackgroundThread.h"
#include "app/startup/BundledPictures.h"
#include "app/startup/ErrorReportingApplication.h"
#include "app/startup/FontConfiguration.h"
#include "app/startup/SoundLoader.h"
#include "app/startup/StartupArt.h"
#include "app/startup/StartupPreload.h"
#include "app/window/ImportRequests.h"
#include "app/window/Layout.h"
#include "app/window/MainF.h"
#include "app/window/PinxAbout.h"
#include "app/window/ScreenCover.h"
#include "art/ui/Art.h"
#include "controls/RenderStore.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QLockFile>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <utility>

namespace pinxel {

namespace {
// One generator for every random choice of the program. PINXEL_SEED fixes it for tests.
std::mt19937::result_type Seed() {
  bool ok = false;
  const uint seed = qEnvironmentVariable("PINXEL_SEED").toUInt(&ok);
  if (ok) return seed;
  return std::mt19937::result_type(std::chrono::system_clock::now().time_since_epoch().count());
}

// `pinxel --print-layout WxH`: every control's place at that client size as JSON, for tools
// that drive the real window from outside. No window is opened.
int PrintLayout(int argc, char** argv) {
  const std::optional<QSize> client = argc == 3 ? ParseClientSize(QString::fromLocal8Bit(argv[2])) : std::nullopt;
  if (!client) {
    std::fputs("pinxel: --print-layout čeká velikost klientské plochy, např. 1280x1024\n", stderr);
    return 2;
  }
  const QByteArray json = LayoutJson(*client);
  std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
  std::fputc('\n', stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

QString LockFilePath() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return QDir(folder).filePath(QStringLiteral("Pinxel7MutexNazev"));
}
}  // namespace

}  // namespace pinxel

using namespace pinxel;

int main(int argc, char** argv) {
  StartupStamp("main");
  if (argc > 1 && std::strcmp(argv[1], "--print-layout") == 0) return PrintLayout(argc, argv);
  std::mt19937 random(Seed());
  // Qt takes the first thread that uses it for the main thread. Helpers that read files with
  // Qt start before the application object does: this thread claims the part first.
  (void)QThread::currentThread();
  // The splash's lines are the first text drawn: the font configuration is read on a
  // helper from now on.
  std::jthread fontConfiguration(LoadFontConfiguration);
  // Pictures that came with the program and this user has never been offered join the Data
  // folder before anything lists it. Usually a read of one small file. Then the first picture
  // is loaded on another thread, while this one goes on; it is scaled once the screen's size
  // is known.
  const QString dataFolder = ProgramDataFolder(QStringLiteral("Data"));
  QStringList offerProblems;
  std::unique_ptr<StartupPreload> preload;
  const auto readDataFolder = [&] {
    offerProblems =
        OfferBundledPictures(BundledPicturesFolder(), dataFolder,
                             JoinPath(ProgramDataFolder(QString()), QStringLiteral("offered-pictures.txt")));
    preload = std::make_unique<StartupPreload>(dataFolder);
    StartupStamp("bundled pictures offered, preload started");
  };
  // With the settings dialog first, the Data folder is read once it closes: a picture the
  // parent adds meanwhile is listed. Otherwise it is read while the application object
  // connects to the display.
  QStringList commandLine;
  for (int i = 0; i < argc; ++i) commandLine << QString::fromLocal8Bit(argv[i]);
  const bool settingsFirst = OpensSettingsFirst(commandLine);
  if (!settingsFirst) readDataFolder();
  ErrorReportingApplication app(argc, argv);
  StartupStamp("application object (platform plugin, X connection)");
  // Artwork rendered by an earlier run is read back instead of rendered again.
  const auto renderStore = std::make_shared<RenderStore>(RenderStore::ProgramFolder(
      QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), QString::number(ProgramVersion)));
  RenderStore::SetShared(renderStore);
  // The icon, the splash screen and the main window's buttons are rendered on a worker
  // from now on, while this thread gets the rest ready.
  std::optional<ArtWarmUp> startupArt;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen) {
    if (preload) preload->SetClientSize(screen->availableGeometry().size());
    startupArt.emplace(StartupArtJobs(screen->availableGeometry().size(), screen->devicePixelRatio()), 1);
  }
  bool iconSet = false;
  const auto setIcon = [&app, &iconSet] {
    if (!std::exchange(iconSet, true)) app.setWindowIcon(AppIcon());
  };

  // Held while the program runs. A second copy simply runs as well.
  QLockFile instanceLock(LockFilePath());
  instanceLock.setStaleLockTime(0);
  (void)instanceLock.tryLock(0);

  if (settingsFirst) {
    setIcon();
    OpenSettingsDialog(nullptr, {}, Sound().MidiOutputDevices());
    StartupStamp("settings dialog closed");
    readDataFolder();
    if (screen) preload->SetClientSize(screen->availableGeometry().size());
  }

  StartupStamp("lock file");
  // Every window hands the icon to the window system when it is created.
  setIcon();
  StartupStamp("window icon");

  // The about window stands as the splash screen while the main window is built.
  TPinxAboutDlg about;
  StartupStamp("splash: constructed");
  about.HideCloseButton();
  about.show();
  StartupStamp("splash: show");
  about.repaint();
  StartupStamp("splash: repaint");
  QCoreApplication::processEvents();
  StartupStamp("splash screen shown");

  std::unique_ptr<TMainFrm> mainWindow;
  {
    ScopeExit hideSplash([&about] { about.hide(); });
    try {
      mainWindow = std::make_unique<TMainFrm>(random, std::move(preload));
    } catch (const std::exception& error) {
      ReportError(nullptr, QString::fromUtf8(error.what()));
      return 1;
    }
  }
  // The window has rendered what it shows; only the worker is left to join.
  startupArt.reset();
  about.SetApplyNoPrintSwitch([window = mainWindow.get()] { window->ApplyNoPrintSwitch(); });
  mainWindow->SetAboutWindow(&about);
  if (qEnvironmentVariableIsSet("PINXEL_EXIT_AFTER_FIRST_PAINT")) {
    // For the start-up benchmark: report when the picture is first on screen, then leave.
    QObject::connect(mainWindow.get(), &TMainFrm::firstPainted, &app, [] {
      std::printf("first_paint_epoch_ms=%lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
      std::fflush(stdout);
      QTimer::singleShot(0, qApp, &QApplication::quit);
    });
  }
  // Image files named on the command line ("Open with" of a file manager) become pictures
  // once the window is up.
  QList<QByteArray> rawArguments;  // the toolkit has taken its own options out of argv
  for (int i = 0; i < argc; ++i) rawArguments << QByteArray(argv[i]);
  ImportAfterFirstPaint(*mainWindow, PictureFileArguments(rawArguments));
  ShowCoveringScreen(*mainWindow);
  StartupStamp("main window shown");
  if (!offerProblems.isEmpty()) {
    QTimer::singleShot(0, mainWindow.get(), [window = mainWindow.get(), offerProblems] {
      ReportError(window, offerProblems.join(QLatin1Char('\n')));
    });
  }
  // What this start had to render is written for the next once the picture is on the
  // screen, and what later came up when the program ends.
  std::jthread renderWriter;
  QObject::connect(mainWindow.get(), &TMainFrm::firstPainted, &app, [&renderWriter, renderStore] {
    if (!renderWriter.joinable())
      renderWriter = std::jthread([renderStore] {
        RunBehindInteractiveThreads();
        renderStore->SavePending();
      });
  });
  const int exitCode = app.exec();
  if (renderWriter.joinable()) renderWriter.join();
  renderStore->SavePending();
  return exitCode;
}
