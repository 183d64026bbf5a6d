#include "app/window/MainF.h"

#include "app/ErrorReport.h"
#include "app/StartupTrace.h"
#include "app/settings/Folders.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/SettingsStore.h"
#include "app/window/ArtWarmUp.h"
#include "app/window/Layout.h"
#include "app/window/PictureImporter.h"
#include "app/window/PictureScaling.h"
#include "app/window/StartupPreload.h"
#include "app/window/WaitCursor.h"
#include "art/ui/Art.h"
#include "colouring/SliderGeometry.h"
#include "controls/ImageButton.h"
#include "controls/PaintBox.h"
#include "controls/ShadeScale.h"
#include "controls/Swatch.h"
#include "design/WindowDesign.h"
#include "pictures/PictureLibrary.h"
#include "sound/SoundSystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <malloc.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace pinxel {

TMainFrm::TMainFrm(std::mt19937& random, SoundSystem& sound, std::unique_ptr<StartupPreload> preload, QWidget* parent)
    : TMainFrm(random, SoundSource([&sound]() -> SoundSystem& { return sound; }), std::move(preload), parent) {}

TMainFrm::TMainFrm(std::mt19937& random, SoundSource sound, std::unique_ptr<StartupPreload> preload, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_random(random),
      m_soundSystem(std::move(sound)),
      m_preload(std::move(preload)) {
  setWindowTitle(QStringLiteral("Pinxel"));
  setAcceptDrops(true);  // image files dropped anywhere on the window become pictures
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  setFont(font);
  // The design is laid out for this client size; the real size comes after creation.
  resize(DesignClientSize);
  StartupStamp("main window: object");
  CreateControls();
  StartupStamp("main window: controls made");
  ConnectHandlers();
  ConnectSounds();
  qApp->installEventFilter(this);
  m_autoSaveTimer = new QTimer(this);
  m_autoSaveTimer->setSingleShot(true);
  connect(m_autoSaveTimer, &QTimer::timeout, m_handlers.get(), Reported(this, [this] { AutoSaveDue(); }));
  FormCreate();
  StartupStamp("main window: made");
}

TMainFrm::~TMainFrm() {
  // Before any member goes: the importer's helper stops (its pending outcomes are dropped with
  // it), then every connection to the handlers ends, whatever the order of the members.
  m_importer.reset();
  m_handlers.reset();
}

// Every control of the design, created bottom to top so that later ones lie above, each at
// its design place with its art, cursor and sounds. The music buttons lie on their panel,
// which comes before them in the design; everything else on the window.
void TMainFrm::CreateControls() {
  for (std::size_t row = 0; row < ControlCount; ++row) {
    const ControlDesign& control = WindowControls[row];
    QWidget* parent = control.parent == ControlParent::Panel1 ? Control<"Panel1">() : this;
    m_controls[row] = CreateControl(control, parent);
  }
  Control<"PB1">()->SetImage(m_workBitmap);
  Control<"Panel1">()->hide();

  MSave = new QMenu(this);
  MSave->addAction(QStringLiteral("Uložit obrázek jako JPG..."), m_handlers.get(),
                   Reported(this, [this] { UloitobrzekjakoJPG1Click(); }));
  MSave->addAction(QStringLiteral("Odeslat obrázek emailem..."), m_handlers.get(),
                   Reported(this, [this] { Odeslatobrzekemailem1Click(); }));
}

WidgetOf<ControlKind::Crayon>* TMainFrm::CrayonButton(int index) const {
  return static_cast<WidgetOf<ControlKind::Crayon>*>(m_controls.at(FirstCrayonRow + std::size_t(index)));
}

QList<QWidget*> TMainFrm::ScaledControls() const {
  QList<QWidget*> controls;
  for (std::size_t row = 0; row < ControlCount; ++row)
    if (WindowControls[row].sizing == Sizing::Scaled) controls << m_controls[row];
  return controls;
}

// The window's creation, step by step. A failing step is reported and the window
// still comes up; the steps that can fail on bad files are kept apart so that one missing
// clip or one unreadable picture costs only what depends on it.
void TMainFrm::FormCreate() {
  // Find the Data folder of the pictures, creating it when it is missing.
  DataFolder = ProgramDataFolder(QStringLiteral("Data"));
  // Start with no tool on, nothing changed and an empty load buffer.
  Colour = ColourState{};
  Q_ASSERT(!m_pictureChange.PictureModified());
  LoadStream.clear();
  // Choose red, shown in the swatch and at the top of the shade scale.
  SetCurrentColour(Colour, 255);
  Colour.ScaleTop = 255;
  ShowColourState();
  // The slider is not being dragged; the picture list is empty until the library is read
  // (the clips are loaded with the music once the window has been painted, below).
  SliderDragging = false;
  PictureList.clear();
  // Put the slider at the top of the scale.
  PutSliderOnRow(0);
  // No pencil stroke under way and no picture yet.
  PencilDrawing = false;
  SourceBitmap = QImage();
  WorkBitmap = QImage();
  // Read the MIDI port now. The clips, the synthesizer and the first song start once the
  // window has been painted, so that none of them holds up the first picture.
  m_midiPort = Settings().ReadInteger(SettingsKeys::Section, SettingsKeys::MidiPort, SettingsKeys::MidiPortDefault);
  // Stamped first, before anything else that waits for the first paint runs.
  connect(Control<"PB1">(), &TPaintBox::firstPaintBegins, m_handlers.get(),
          [] { StartupStamp("paint area: first paint begins"); });
  connect(Control<"PB1">(), &TPaintBox::firstPainted, m_handlers.get(),
          [] { StartupStamp("paint area: first paint done"); });
  connect(Control<"PB1">(), &TPaintBox::firstPainted, m_handlers.get(), [this] {
    QTimer::singleShot(0, this, Reported(this, [this] {
                         if (!m_closed) StartSoundAndMusic();
                       }));
  });
  connect(Control<"PB1">(), &TPaintBox::firstPainted, this, &TMainFrm::firstPainted);
  // The window-sized render of the background drew the first frames; once the window has
  // settled (a window manager may show it twice), repaints draw the parts they need. The
  // start's helper threads are gone by then: what they freed is handed back to the system.
  connect(Control<"PB1">(), &TPaintBox::firstPainted, m_handlers.get(), [this] {
    QTimer::singleShot(BackgroundRenderKeptMs, this, [this] {
      Control<"Image1">()->PictureNormal().ReleaseRenders();
      malloc_trim(0);
    });
  });
  // The window covers the screen even where no window manager maximises it. Laid out for
  // that size now, the artwork can be rendered on other threads while the first picture
  // loads, and the picture is scaled only once.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  Layout();
  QList<QWidget*> shown{Control<"Image1">()};
  shown << ScaledControls();
  StartupStamp("main window: laid out");
  ArtWarmUp warmUp(shown);
  // With the first picture loading on the preload's thread, this thread renders art too.
  if (m_preload) warmUp.Wait();
  StartupStamp("main window: art rendered");
  // No event may be handled (no message box) until the artwork is ready: collect errors.
  QStringList creationErrors;
  // Read the picture library; unreadable entries are reported together, the rest is usable.
  try {
    std::optional<PictureLibrary> preloaded = m_preload ? m_preload->TakeLibrary(DataFolder) : std::nullopt;
    const PictureLibrary library = preloaded ? std::move(*preloaded) : ScanPictureLibrary(DataFolder);
    PictureList = library.pictures;
    if (!library.errors.isEmpty()) creationErrors << library.errors.join(QLatin1Char('\n'));
  } catch (const std::exception& error) {
    creationErrors << QString::fromUtf8(error.what());
  }
  // Show the first picture (or lay out the empty page when there is none).
  try {
    if (!PictureList.isEmpty())
      GoToPicture(0);
    else
      FormResize();
  } catch (const std::exception& error) {
    creationErrors << QString::fromUtf8(error.what());
  }
  StartupStamp("main window: first picture shown");
  warmUp.Wait();
  m_preload.reset();
  for (const QString& error : creationErrors) ReportError(this, error);
  // Hide print and save when the settings say so, before the window is first shown.
  try {
    ApplyNoPrintSwitch();
  } catch (const std::exception& error) {
    ReportError(this, QString::fromUtf8(error.what()));
  }
}

void TMainFrm::StartSoundAndMusic() {
  if (m_soundStarted) return;
  m_soundStarted = true;
  m_sounds = m_soundSystem().CreateClipSounds();
  // A clip that cannot be read is reported once, together with the others; the rest sound.
  QStringList soundErrors;
  soundErrors << m_sounds->LoadColourSounds(ProgramFolder());
  soundErrors << m_sounds->LoadInterfaceSounds(ProgramFolder());
  m_music = m_soundSystem().CreateMusic(ProgramFolder(), m_random, this);
  m_music->SetOutputPort(m_midiPort);
  m_music->SetFailureReport([this](const QString& text) { MusicFailed(text); });
  m_music->StartFirstSong();
  StartupStamp("clips loaded, music started");
  // Reported from the event loop: the first command that sounds may start them, and its
  // handler finishes before a message box opens.
  if (!soundErrors.isEmpty())
    QTimer::singleShot(0, this, [this, text = soundErrors.join(QLatin1Char('\n'))] { ReportError(this, text); });
}

ClipSounds& TMainFrm::Sounds() {
  StartSoundAndMusic();
  return *m_sounds;
}

MusicControl& TMainFrm::Music() {
  StartSoundAndMusic();
  return *m_music;
}

void TMainFrm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Control<"Image1">()->setGeometry(LaidOutRect(DesignOf<"Image1">(), size()));
  // Only a real change of size re-lays out: each rescale resamples the picture shown once more.
  if (size() != m_laidOutSize) FormResize();
}

void TMainFrm::FormResize() {
  m_laidOutSize = size();
  Layout();
  RescalePicture();
}

void TMainFrm::Layout() {
  for (std::size_t row = 0; row < ControlCount; ++row)
    if (WindowControls[row].sizing != Sizing::Fixed)
      m_controls[row]->setGeometry(LaidOutRect(WindowControls[row], size()));
  FitLabelFont(*Control<"lFile">());
}

void TMainFrm::RescalePicture() {
  if (SourceBitmap.isNull()) return;
  // The child's colouring lives in WorkBitmap: once coloured, it is what a change of the
  // window's size rescales (softened a little, as when it is saved and shown again). Only a
  // colouring newer than the last rescale is taken over, so passing through a tiny size
  // keeps the larger one.
  if (m_pictureChange.TakeColouringForRescale() && !WorkBitmap.isNull()) SourceBitmap = WorkBitmap;
  if (Control<"PB1">()->width() < 1 || Control<"PB1">()->height() < 1) {
    WorkBitmap = QImage();
    return;
  }
  // The picture shown at start may have been scaled ahead to exactly this size.
  QImage scaled = std::exchange(m_prescaled, QImage());
  if (scaled.size() != Control<"PB1">()->size()) {
    WaitCursor wait;
    scaled = ScalePicture(SourceBitmap, Control<"PB1">()->size());
  }
  WorkBitmap = scaled;
  Control<"PB1">()->update();
}

void TMainFrm::ImgKonecClick() { close(); }

void TMainFrm::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

void TMainFrm::FormClose() {
  if (m_closed) return;
  m_closed = true;
  // A colouring that cannot be saved is reported once; the window closes all the same.
  SaveAllColourings();
  if (m_music) m_music->Shutdown();
}

// Key preview: the window sees each key press at its first receiver in this window, before
// any control could take it. Handled keys are not consumed.
bool TMainFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* first = focusWidget() ? focusWidget() : this;
    if (widget == first && widget->window() == this && isEnabled()) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // A command that fails is reported here, before the key goes on to its receiver.
      try {
        FormKeyDown(key->key(), key->modifiers());
      } catch (...) {
        ReportCurrentException(this);
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace pinxel
