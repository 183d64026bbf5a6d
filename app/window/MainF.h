#pragma once
#include "app/window/AutoSavePlan.h"
#include "app/window/ControlKinds.h"
#include "app/window/Layout.h"
#include "app/window/PictureChange.h"
#include "app/window/SoundSource.h"
#include "app/window/StartupPreload.h"
#include "colouring/ColourChoice.h"
#include "controls/SoundType.h"
#include "design/WindowDesign.h"
#include "pictures/ColouringStore.h"
#include "pictures/PictureHeader.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <random>
class QDialog;
class QFileDialog;
class QLabel;
class QMenu;
class QTimer;

namespace pinxel {

class ClipSounds;
class MailHandOver;
class MusicControl;
class PictureImporter;
class SoundSystem;

// The main window: the paint area framed by the crayons, the shade scale and the command
// buttons. It holds the state of the colouring session; the work itself is done by the
// subsystem libraries, the handlers here only translate events and delegate.
class TMainFrm : public QWidget {
  Q_OBJECT

public:
  // `sound`: the sound subsystem the start-up loads, asked for when the clips and the music
  // start. `preload` (optional): the first picture, loaded ahead on another thread.
  TMainFrm(std::mt19937& random, SoundSource sound, std::unique_ptr<StartupPreload> preload = {},
           QWidget* parent = nullptr);
  // The same with a sound subsystem already loaded (it outlives the window).
  TMainFrm(std::mt19937& random, SoundSystem& sound, std::unique_ptr<StartupPreload> preload = {},
           QWidget* parent = nullptr);
  ~TMainFrm() override;

  // The about window that the information button shows (owned by the program entry).
  void SetAboutWindow(QDialog* about) { m_about = about; }

  // The clips and the music of the loaded sound subsystem, started after the first paint (or
  // by the first command that sounds): opening the audio output must not hold up the first
  // picture. What failed to start is reported from the event loop, never from inside the
  // command's handler.
  ClipSounds& Sounds();
  MusicControl& Music();
  void StartSoundAndMusic();

  // --- layout and display ---
  void FormResize();
  void Layout();
  void RescalePicture();

  // --- navigation and colouring persistence ---
  void GoToPicture(int index);
  void ShowPicture(const QString& pictureFileName, bool animate);
  void IRightClick();
  void ILeftClick();
  void SaveColouringState();
  void MarkPictureModified();  // a stroke or a fill changed the bitmap shown
  void IClearClick();

  // --- tools ---
  void PB1MouseDown(Qt::MouseButton button, QPoint point);
  void PB1MouseMove(QPoint point);
  void PB1MouseUp(Qt::MouseButton button);
  void FillArea(QPoint point, ColourRef colour);
  void ITuzkaClick();
  void Image2Click(TImageButton* sender);
  void SkalaGradMouseDown(QPoint point);
  void PosuvkaMouseDown(QPoint point);
  void PosuvkaMouseMove(QPoint point);
  void PosuvkaMouseUp();
  void IAllClick();
  void RandomBtnClick();
  void ShowColourState();
  void PutSliderOnRow(int row);

  // --- keyboard ---
  void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void KeyboardFill();
  void OpenSettings();

  // --- sound and music ---
  void IZvukClick();
  void IZvukNextClick();
  // The music stopped by itself: the music button shows "off" and the failure is reported.
  void MusicFailed(const QString& text);

  // --- shell and output ---
  void IInfoClick();
  void ImgKonecClick();
  void ApplyNoPrintSwitch();
  void RrnBtnClick();
  void ISaveClick();
  void UloitobrzekjakoJPG1Click();
  void Odeslatobrzekemailem1Click();

  // Shutdown: saves the colouring and stops the music; runs once.
  void FormClose();
  // The system asks the program to end (a signal at shutdown or logout): the same save as a
  // clean close, without a message box nobody may see, then the event loop ends.
  void CloseForShutdown();
  // The process is ending under the window (its display connection broke, and the toolkit
  // calls exit()): only the colourings are saved, quietly. Nothing once the window has closed.
  void SaveBeforeExit();

  // --- the family's own pictures ---
  // Makes pictures in the Data folder of image files on a worker thread; the last one made
  // is then shown, each file that fails is reported.
  // Paths as bytes (a name that is not UTF-8 opens too), or as text.
  void ImportPictureFiles(const QList<QByteArray>& files);
  void ImportPictureFiles(const QStringList& files);

signals:
  // The paint area has been drawn for the first time.
  void firstPainted();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  // How long the window-sized render of the background is kept after the first paint.
  static constexpr int BackgroundRenderKeptMs = 3000;

  // The tests' one way in to the window's state.
  friend struct TMainFrmTestAccess;

  // --- controls, bottom to top (as the window's design lists them) ---
  std::array<QWidget*, ControlCount> m_controls{};  // by design row, made by CreateControls()
  // A control named at compile time, as the widget its row's kind is made as:
  // Control<"PB1">() is the paint area. A name the design lacks does not compile, nor does
  // using the control as another widget type.
  template <ControlName Name>
  ControlType<Name>* Control() const {
    return static_cast<ControlType<Name>*>(m_controls[RowOf<Name>()]);
  }
  // The crayons Image2 .. Image17 by their place in that run (0 .. 15).
  WidgetOf<ControlKind::Crayon>* CrayonButton(int index) const;
  QMenu* MSave = nullptr;

  // --- state ---
  QString DataFolder;
  QStringList PictureList;
  int PictureIndex = 0;
  // `PictureModified` and which showing of a picture is the newest, with their rules.
  PictureChange m_pictureChange;
  QImage SourceBitmap;  // Format_RGB32, null while absent
  // Always PB1's size after a rescale; null while absent. The paint area draws this very
  // image: the window edits it in place and tells the paint area which part changed.
  const std::shared_ptr<QImage> m_workBitmap = std::make_shared<QImage>();
  QImage& WorkBitmap = *m_workBitmap;
  PictureHeader PictureHeader_;
  QByteArray LoadStream;
  ColourState Colour;  // CurrentColour, the random modes, PencilMode
  bool PencilDrawing = false;
  QPoint PencilLast;
  bool SliderDragging = false;
  int SliderGrabOffset = 0;

  void CreateControls();
  void ConnectHandlers();
  void ConnectSounds();
  void FormCreate();
  QList<QWidget*> ScaledControls() const;
  void RequireShownPicture() const;
  void LoadShownPicture(const QString& pictureFileName);
  void LoadDamagedColouringsPicture(const QString& pictureFileName, const QString& stateFileName);
  void WriteShownColouring();
  void AutoSaveDue();
  void SaveAllColourings();
  void ReportSoon(const QString& text);
  void ShowMusicButton(bool on);
  void ShowImportedPictures(const QStringList& pictures, const QStringList& errors);
  void ShowImportedPicture(const QStringList& pictures);

  std::mt19937& m_random;
  SoundSource m_soundSystem;
  std::unique_ptr<ClipSounds> m_sounds;
  std::unique_ptr<StartupPreload> m_preload;  // only while the window is made
  QImage m_prescaled;                         // the preloaded picture already at the paint area's size
  MusicControl* m_music = nullptr;            // a child QObject
  QDialog* m_about = nullptr;
  QFileDialog* SavePictureDialog1 = nullptr;
  MailHandOver* m_mail = nullptr;  // a child, made at the first mail command
  QString m_lastSaveName;
  QSize m_laidOutSize;
  bool m_closed = false;
  bool m_soundStarted = false;
  int m_midiPort = 0;
  std::unique_ptr<PictureImporter> m_importer;  // made at the first import
  // The colourings' files, written in order, and those kept in memory while nothing can be
  // written; the background write a few seconds after the child's last change.
  ColouringStore m_colourings;
  AutoSavePlan m_autoSave{std::chrono::seconds(3), std::chrono::seconds(30)};
  QTimer* m_autoSaveTimer = nullptr;
  bool m_saveFailureTold = false;  // a failed save is told once per session
  bool m_quietClose = false;       // no message box: the system is ending the program
  // The receiver of every connection from the controls to the handlers; the destructor ends
  // it first, so no control being taken down reaches a handler whose state is gone.
  std::unique_ptr<QObject> m_handlers = std::make_unique<QObject>();
};

}  // namespace pinxel
