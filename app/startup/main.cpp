#include "app/BackgroundThread.h"
#include "app/ErrorReport.h"
#include "app/ProgramInfo.h"
#include "app/ScopeExit.h"
#include "app/StartupTrace.h"
#include "app/settings/Folders.h"
#include "app/settings/PinxCfg.h"
#include "app/startup/DataFolderRead.h"
#include "app/startup/ErrorReportingApplication.h"
#include "app/startup/FontConfiguration.h"
#include "app/startup/LaterStart.h"
#include "app/startup/ShutdownSignals.h"
#include "app/startup/SingleInstance.h"
#include "app/startup/SoundLoader.h"
#include "app/startup/StartupArt.h"
#include "app/startup/ToolkitTranslations.h"
#include "app/window/ArtWarmUp.h"
#include "app/window/ImportRequests.h"
#include "app/window/Layout.h"
#include "app/window/MainF.h"
#include "app/window/PinxAbout.h"
#include "app/window/ScreenCover.h"
#include "app/window/StartupPreload.h"
#include "art/ui/Art.h"
#include "controls/RenderStore.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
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

QStringList CommandLine(int argc, char** argv) {
  QStringList words;
  for (int i = 0; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
  return words;
}

// Reports `problems` once the event loop runs: never from inside the start-up's steps, and
// never before the window that owns the box stands.
void ReportFromEventLoop(QWidget* window, const QStringList& problems) {
  if (problems.isEmpty()) return;
  QTimer::singleShot(0, window, [window, text = problems.join(QLatin1Char('\n'))] { ReportError(window, text); });
}
}  // namespace

}  // namespace pinxel

using namespace pinxel;

// The start-up, step by step in the order it runs. Each step names the thread that runs it
// (the main thread unless said otherwise) and what it waits for; the rule that orders it
// stands beside it. PINXEL_STARTUP_TRACE=1 stamps the steps on stderr.
int main(int argc, char** argv) {
  StartupStamp("main");
  // Layout only: the laid-out design as JSON, no window, no helper.
  if (argc > 1 && std::strcmp(argv[1], "--print-layout") == 0) return PrintLayout(argc, argv);
  std::mt19937 random(Seed());

  // Claim Qt's main thread. Rule: before any helper below starts. Qt takes the first thread
  // that uses it for its main thread, and the helpers read files with Qt before the
  // application object exists; the object must live in the thread Qt took.
  (void)QThread::currentThread();

  // One copy per user: the lock file, held while the program runs; a later start hands its
  // files and `P` to the running copy and ends. Rule: before the Data folder and the display,
  // which a later start touches neither.
  SingleInstance instance(SingleInstance::RuntimeFolder());
  if (const std::optional<int> ended = ClaimOrHandOverCommandLine(instance, argc, argv)) return *ended;
  StartupStamp("lock file");

  // Font configuration, on a helper (joined when main returns). Waits for nothing: the
  // splash's lines are the first text drawn, and its reading is the long part of them.
  std::jthread fontConfiguration(LoadFontConfiguration);

  // The Data folder, unless the settings dialog comes first: the bundled pictures are offered
  // on this thread, then the first picture loads on the preload's helper, which waits for
  // the screen's size (below) only to scale it.
  const QString dataFolder = ProgramDataFolder(QStringLiteral("Data"));
  const bool settingsFirst = OpensSettingsFirst(CommandLine(argc, argv));
  DataFolderRead data;
  if (!settingsFirst) data = ReadDataFolder(dataFolder);

  // The application object connects to the display and loads the platform plugin.
  ErrorReportingApplication app(argc, argv);
  StartupStamp("application object (platform plugin, X connection)");
  instance.Listen();
  // Qt's own dialogs and buttons speak Czech like the rest.
  const std::unique_ptr<QTranslator> czech = InstallToolkitTranslations();

  // The sound module is loaded on a helper started by `startSoundLoading` (below: at the first
  // paint, or before the settings dialog with `P` first). Rule: off the first picture's path;
  // its many libraries cost tens of milliseconds of processor and of the loader's one lock. `sound` waits for it; a
  // module that fails gives the silent stand-in and one report from the event loop, once the main window stands.
  std::future<ProgramSound> soundLoading;
  std::optional<ProgramSound> loadedSound;
  QWidget* soundReportOwner = nullptr;  // the main window, once it stands
  const auto startSoundLoading = [&soundLoading, programFolder = ProgramFolder()] {
    if (soundLoading.valid()) return;
    soundLoading = std::async(std::launch::async, [programFolder] {
      ProgramSound loaded = LoadProgramSound(programFolder);
      StartupStamp("sound module loaded");
      return loaded;
    });
  };
  const auto reportSoundProblem = [&] {
    if (soundReportOwner && loadedSound && !loadedSound->error.isEmpty())
      ReportFromEventLoop(soundReportOwner, {loadedSound->error});
  };
  const SoundSource sound = [&]() -> SoundSystem& {
    if (!loadedSound) {
      startSoundLoading();
      loadedSound = soundLoading.get();
      reportSoundProblem();
    }
    return *loadedSound->system;
  };

  // Artwork rendered by an earlier run is read back instead of rendered again.
  const auto renderStore = std::make_shared<RenderStore>(RenderStore::ProgramFolder(
      QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), QString::number(ProgramVersion)));
  RenderStore::SetShared(renderStore);
  // The icon, the splash and the main window's buttons are rendered on a worker from now on
  // (joined once the main window is made); the preload learns the screen's size.
  std::optional<ArtWarmUp> startupArt;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen) {
    if (data.preload) data.preload->SetClientSize(screen->availableGeometry().size());
    startupArt.emplace(StartupArtJobs(screen->availableGeometry().size(), screen->devicePixelRatio()), 1);
  }
  bool iconSet = false;
  const auto setIcon = [&app, &iconSet] {
    if (!std::exchange(iconSet, true)) app.setWindowIcon(AppIcon());
  };

  // With `P` first: the settings dialog (waits for the sound module, whose MIDI devices it
  // lists), then the Data folder. Rule: read only once the dialog has closed, so that a
  // picture the parent adds meanwhile is listed.
  if (settingsFirst) {
    setIcon();
    data = ReadDataFolderAfter([&] { OpenSettingsDialog(nullptr, {}, sound().MidiOutputDevices()); }, dataFolder);
    if (screen) data.preload->SetClientSize(screen->availableGeometry().size());
  }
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

  // The main window, from the preloaded picture; it waits for the preload and for the
  // artwork it shows, and holds its error boxes until that artwork is ready. The splash
  // hides then; the art worker has nothing left and is joined.
  std::unique_ptr<TMainFrm> mainWindow;
  {
    ScopeExit hideSplash([&about] { about.hide(); });
    try {
      mainWindow = std::make_unique<TMainFrm>(random, sound, std::move(data.preload));
    } catch (const std::exception& error) {
      ReportError(nullptr, QString::fromUtf8(error.what()));
      return 1;
    }
  }
  startupArt.reset();
  about.SetSound(sound);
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
  // after the first paint.
  QList<QByteArray> rawArguments;  // the toolkit has taken its own options out of argv
  for (int i = 0; i < argc; ++i) rawArguments << QByteArray(argv[i]);
  ImportAfterFirstPaint(*mainWindow, PictureFileArguments(rawArguments));
  // Later starts come to this window.
  instance.SetReceiver([window = QPointer<TMainFrm>(mainWindow.get())](const InstanceRequest& request) {
    if (window) AnswerLaterStart(*window, request);
  });
  // The window covers the screen.
  ShowCoveringScreen(*mainWindow);
  StartupStamp("main window shown");
  // What the start met is reported from the event loop, each once: pictures that could not
  // be offered, a sound module that did not load (the program then stays silent).
  ReportFromEventLoop(mainWindow.get(), data.offerProblems);
  soundReportOwner = mainWindow.get();
  reportSoundProblem();
  // The sound module starts loading once the picture is on the screen.
  QObject::connect(mainWindow.get(), &TMainFrm::firstPainted, &app, startSoundLoading);

  // After the first paint, from the event loop: the window starts the clips and the music,
  // and the render store writes what this start drew, on a helper behind the interactive
  // threads (joined when the event loop ends); what came up later is written at the end.
  std::jthread renderWriter;
  QObject::connect(mainWindow.get(), &TMainFrm::firstPainted, &app, [&renderWriter, renderStore] {
    if (!renderWriter.joinable())
      renderWriter = std::jthread([renderStore] {
        RunBehindInteractiveThreads();
        renderStore->SavePending();
      });
  });
  // A shutdown, logout or lost display saves the colouring as closing the window does.
  const ShutdownSignals shutdown([window = mainWindow.get()] { window->CloseForShutdown(); },
                                 [window = mainWindow.get()] { window->SaveBeforeExit(); });
  const int exitCode = app.exec();
  if (renderWriter.joinable()) renderWriter.join();
  renderStore->SavePending();
  return exitCode;
}
