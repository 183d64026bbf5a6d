#include "app/MainF.h"

#include "app/ArtWarmUp.h"
#include "app/ErrorReport.h"
#include "app/Folders.h"
#include "app/Layout.h"
#include "app/PaintBox.h"
#include "app/PictureScaling.h"
#include "app/ScopeExit.h"
#include "app/SettingsStore.h"
#include "app/ShadeScale.h"
#include "app/SoundLoader.h"
#include "app/StartupPreload.h"
#include "app/Swatch.h"
#include "art/ui/Art.h"
#include "colouring/Crayons.h"
#include "colouring/SliderGeometry.h"
#include "controls/ImageButton.h"
#include "pictures/PictureLibrary.h"
#include "sound/SoundSystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <exception>
#include <optional>
#include <utility>

namespace {
TImageButton* MakeButton(QWidget* parent, const char* name, QRect design, const char* states,
                         bool handCursor = false) {
  auto* button = new TImageButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(design);
  for (const char* s = states; *s; ++s) {
    const ButtonPicture picture = ArtPicture(button->objectName(), QChar::fromLatin1(*s));
    switch (*s) {
      case 'N':
        button->setPicture(picture);
        button->setPictureNormal(picture);
        break;
      case 'H': button->setPictureHot(picture); break;
      case 'D': button->setPictureDown(picture); break;
    }
  }
  if (handCursor) button->setCursor(Qt::PointingHandCursor);
  return button;
}
}  // namespace

TMainFrm::TMainFrm(std::mt19937& random, std::unique_ptr<StartupPreload> preload, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_random(random), m_preload(std::move(preload)) {
  setWindowTitle(QStringLiteral("Pinxel"));
  setAcceptDrops(true);  // image files dropped anywhere on the window become pictures
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  setFont(font);
  // The design is laid out for this client size; the real size comes after creation.
  resize(DesignClientSize);
  CreateControls();
  ConnectHandlers();
  ConnectSounds();
  qApp->installEventFilter(this);
  FormCreate();
}

TMainFrm::~TMainFrm() {
  qApp->removeEventFilter(this);
  // The controls call back into the sounds and bitmaps held here: let them go first.
  for (QObject* child : children())
    if (child->isWidgetType()) delete child;
}

// Every control of the design, created bottom to top so that later ones lie above.
void TMainFrm::CreateControls() {
  Image1 = new TImageButton(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(rect());
  Image1->setPicture(ArtPicture(QStringLiteral("Image1"), 'N'));
  Image1->setPictureNormal(ArtPicture(QStringLiteral("Image1"), 'N'));

  for (int i = 0; i < 16; ++i) {
    const ::Crayon& crayon = Crayons[i];
    auto* button = new TImageButton(this);
    button->setObjectName(QString::fromLatin1(crayon.controlName));
    button->setGeometry(crayon.design);
    button->setPicture(CrayonPicture(i, 'N'));
    button->setPictureNormal(CrayonPicture(i, 'N'));
    button->setPictureHot(CrayonPicture(i, 'H'));
    button->setPictureDown(CrayonPicture(i, 'D'));
    button->ColorTmp = crayon.ColorTmp;
    button->ColorTmpStart = crayon.ColorTmpStart;
    Crayon[i] = button;
  }
  ImgKonec = MakeButton(this, "ImgKonec", {786, 10, 100, 43}, "NHD", true);
  MainColor = new TSwatch(this);
  MainColor->setObjectName(QStringLiteral("MainColor"));
  MainColor->setGeometry(792, 635, 90, 25);
  SkalaGrad = new TShadeScale(this);
  SkalaGrad->setObjectName(QStringLiteral("SkalaGrad"));
  SkalaGrad->setGeometry(846, 65, 35, 555);
  Posuvka = MakeButton(this, "Posuvka", {867, 49, 30, 32}, "N");
  ILeft = MakeButton(this, "ILeft", {266, 6, 52, 52}, "NHD");
  IRight = MakeButton(this, "IRight", {318, 6, 52, 52}, "NHD");
  lFile = new QLabel(QStringLiteral("lFile"), this);
  lFile->setObjectName(QStringLiteral("lFile"));
  lFile->setGeometry(77, 22, 180, 24);
  lFile->setAlignment(Qt::AlignCenter);
  lFile->setAttribute(Qt::WA_TranslucentBackground);
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSize(8);
  lFile->setFont(arial);
  IClear = MakeButton(this, "IClear", {563, 10, 117, 43}, "NHD", true);
  IAll = MakeButton(this, "IAll", {525, 622, 65, 65}, "NHD");
  RandomBtn = MakeButton(this, "RandomBtn", {591, 623, 65, 65}, "NHD");
  RrnBtn = MakeButton(this, "RrnBtn", {685, 10, 98, 43}, "NHD", true);
  IZvuk = MakeButton(this, "IZvuk", {387, 10, 43, 43}, "N");
  IZvukNext = MakeButton(this, "IZvukNext", {429, 10, 43, 43}, "ND");
  IInfo = MakeButton(this, "IInfo", {513, 10, 43, 43}, "ND");
  Iwww = MakeButton(this, "Iwww", {758, 665, 135, 17}, "N");
  ITuzka = MakeButton(this, "ITuzka", {665, 623, 65, 65}, "NHD");
  ISave = MakeButton(this, "ISave", {471, 10, 43, 43}, "ND");
  PB1 = new TPaintBox(WorkBitmap, this);
  PB1->setObjectName(QStringLiteral("PB1"));
  PB1->setGeometry(PaintAreaDesign);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(440, 80, 249, 145);
  lZvukYes = MakeButton(Panel1, "lZvukYes", {5, 46, 36, 36}, "NH");
  lZvukNo = MakeButton(Panel1, "lZvukNo", {45, 46, 36, 36}, "NH");
  Panel1->hide();

  MSave = new QMenu(this);
  MSave->addAction(QStringLiteral("Uložit obrázek jako JPG..."), this,
                   Reported(this, [this] { UloitobrzekjakoJPG1Click(); }));
  MSave->addAction(QStringLiteral("Odeslat obrázek emailem..."), this,
                   Reported(this, [this] { Odeslatobrzekemailem1Click(); }));
}

QList<QWidget*> TMainFrm::ScaledControls() const {
  QList<QWidget*> controls{PB1};
  for (TImageButton* crayon : Crayon) controls << crayon;
  controls << ImgKonec << MainColor << SkalaGrad << Posuvka << ILeft << IRight << lFile << IClear << IAll
           << RandomBtn << RrnBtn << IZvuk << IZvukNext << IInfo << ISave << Iwww << ITuzka;
  return controls;
}

// The window's creation steps, in their order. A failing step is reported and the window
// still comes up; the steps that can fail on bad files are kept apart so that one missing
// clip or one unreadable picture costs only what depends on it.
void TMainFrm::FormCreate() {
  // 1. The Data folder (created when missing).
  DataFolder = ProgramDataFolder(QStringLiteral("Data"));
  // 2.-3. Tools off, nothing changed, an empty load buffer.
  Colour = ColourState{};
  PictureModified = false;
  LoadStream.clear();
  // 5. Red to start with, in the swatch and at the top of the scale.
  SetCurrentColour(Colour, 255);
  Colour.ScaleTop = 255;
  ShowColourState();
  // 6.
  SliderDragging = false;
  // 7.-9. The clips are loaded with the music once the window has been painted (below).
  PictureList.clear();
  // 10. The slider at the top of the scale.
  PutSliderOnRow(0);
  // 11. The design records.
  const QList<QWidget*> controls = ScaledControls();
  for (int i = 0; i < controls.size(); ++i) Bounds[i] = CaptureDesignBounds(controls[i]->geometry(), size());
  DesignClient = size();
  // 12.
  PencilDrawing = false;
  SourceBitmap = QImage();
  WorkBitmap = QImage();
  // 13.-15. The MIDI port is read now. The clips, the synthesizer and the first song
  // start once the window has been painted, so that none of them holds up the first picture.
  m_midiPort = Settings().ReadInteger(QStringLiteral("MAIN"), QStringLiteral("MIDIPort"), 0);
  connect(PB1, &TPaintBox::firstPainted, this, [this] {
    QTimer::singleShot(0, this, Reported(this, [this] {
                         if (!m_closed) StartSoundAndMusic();
                       }));
  });
  // The window covers the screen even where no window manager maximises it. Laid out for
  // that size now, the artwork can be rendered on other threads while the first picture
  // loads, and the picture is scaled only once.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  Image1->setGeometry(rect());
  Layout();
  QList<QWidget*> shown{Image1};
  shown << ScaledControls();
  ArtWarmUp warmUp(shown);
  // With the first picture loading on the preload's thread, this thread renders art too.
  if (m_preload) warmUp.wait();
  // No event may be handled (no message box) until the artwork is ready: collect errors.
  QStringList creationErrors;
  // 16. The picture library; unreadable entries are reported together, the rest is usable.
  try {
    std::optional<PictureLibrary> preloaded = m_preload ? m_preload->TakeLibrary(DataFolder) : std::nullopt;
    const PictureLibrary library = preloaded ? std::move(*preloaded) : ScanPictureLibrary(DataFolder);
    PictureList = library.pictures;
    if (!library.errors.isEmpty()) creationErrors << library.errors.join(QLatin1Char('\n'));
  } catch (const std::exception& error) {
    creationErrors << QString::fromUtf8(error.what());
  }
  // 17. The first picture.
  try {
    if (!PictureList.isEmpty()) GoToPicture(0);
    else FormResize();
  } catch (const std::exception& error) {
    creationErrors << QString::fromUtf8(error.what());
  }
  warmUp.wait();
  m_preload.reset();
  for (const QString& error : creationErrors) ReportError(this, error);
  // 18. Print and save hidden when the settings say so, before the window is first shown.
  try {
    ApplyNoPrintSwitch();
  } catch (const std::exception& error) {
    ReportError(this, QString::fromUtf8(error.what()));
  }
}

void TMainFrm::StartSoundAndMusic() {
  if (m_soundStarted) return;
  m_soundStarted = true;
  SoundSystem& sound = Sound();
  m_sounds = sound.CreateClipSounds();
  // A clip that cannot be read is reported once, together with the others; the rest sound.
  QStringList soundErrors;
  if (!SoundLoadError().isEmpty()) soundErrors << SoundLoadError();
  soundErrors << m_sounds->LoadColourSounds(ProgramFolder());
  soundErrors << m_sounds->LoadInterfaceSounds(ProgramFolder());
  m_music = sound.CreateMusic(ProgramFolder(), m_random, this);
  m_music->SetOutputPort(m_midiPort);
  m_music->SetFailureReport([this](const QString& text) { MusicFailed(text); });
  m_music->StartFirstSong();
  if (!soundErrors.isEmpty()) ReportError(this, soundErrors.join(QLatin1Char('\n')));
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
  Image1->setGeometry(rect());
  // Only a real change of size re-lays out: a rescale rebuilds WorkBitmap from the file's
  // picture, so a repeated event at the same size must not throw the colouring away.
  if (size() != m_laidOutSize) FormResize();
}

void TMainFrm::FormResize() {
  m_laidOutSize = size();
  Layout();
  RescalePicture();
}

void TMainFrm::Layout() {
  const QList<QWidget*> controls = ScaledControls();
  for (int i = 0; i < controls.size(); ++i)
    controls[i]->setGeometry(ScaleControl(Bounds[i], DesignClient, size()));
  FitLabelFont(*lFile);
}

void TMainFrm::RescalePicture() {
  if (SourceBitmap.isNull()) return;
  if (PB1->width() < 1 || PB1->height() < 1) {
    WorkBitmap = QImage();
    return;
  }
  // The picture shown at start may have been scaled ahead to exactly this size.
  QImage scaled = std::exchange(m_prescaled, QImage());
  if (scaled.size() != PB1->size()) {
    WaitCursor wait;
    scaled = ScalePicture(SourceBitmap, PB1->size());
  }
  WorkBitmap = scaled;
  PB1->update();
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
  try {
    SaveColouringState();
  } catch (const std::exception& error) {
    ReportError(this, QString::fromUtf8(error.what()));
  }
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
