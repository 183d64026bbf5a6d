// The fill, the pencil, the colour choice and the keyboard commands.
#include "app/window/MainF.h"

#include "app/settings/PinxCfg.h"
#include "app/window/Keyboard.h"
#include "colouring/FloodFill.h"
#include "colouring/Pencil.h"
#include "colouring/SliderGeometry.h"
#include "colouring/WhitePixel.h"
#include "controls/ImageButton.h"
#include "controls/PaintBox.h"
#include "controls/ShadeScale.h"
#include "controls/Swatch.h"
#include "sound/SoundSystem.h"

namespace pinxel {

// Interface sounds stop on every press, even with no picture shown.
void TMainFrm::PB1MouseDown(Qt::MouseButton button, QPoint point) {
  Sounds().StopInterfaceSounds();
  // Without a picture there is nothing to colour or draw on.
  if (WorkBitmap.isNull()) return;
  // A right or middle press, or any press in pencil mode, starts a stroke from this point. Only a
  // left press outside pencil mode fills.
  if (button != Qt::LeftButton || Colour.PencilMode) {
    PencilDrawing = true;
    PencilLast = point;
    return;
  }
  FillArea(point, Colour.CurrentColour);
  // In random mode the next colour is picked after each fill and shown at once.
  if (Colour.RandomColourMode) {
    AfterFillClick(Colour, m_random);
    ShowColourState();
  }
}

// Fills the area under `point` with `colour`. Only the rectangle the fill changed is repainted.
void TMainFrm::FillArea(QPoint point, ColourRef colour) {
  // A point outside the picture colours nothing.
  if (!WorkBitmap.valid(point)) return;
  const QRgb under = WorkBitmap.pixel(point);
  // Pure black is the border and is never filled.
  if (qRed(under) == 0 && qGreen(under) == 0 && qBlue(under) == 0) return;  // border black
  // The colour name plays before the same-colour check. Clicking an area already in that colour
  // still names it, but the picture is not marked as modified.
  Sounds().PlayColourName(m_random);
  if (ToColourRef(under) == colour) return;
  MarkPictureModified();
  if (const auto changed = FloodFillBorder(WorkBitmap, point, ToQRgb(colour))) Control<"PB1">()->update(*changed);
}

// Each move draws one segment from the last point, so a fast stroke stays joined.
void TMainFrm::PB1MouseMove(QPoint point) {
  if (!PencilDrawing || WorkBitmap.isNull()) return;
  MarkPictureModified();
  const QRect changed = DrawPencilSegment(WorkBitmap, PencilLast, point);
  PencilLast = point;
  if (!changed.isEmpty()) Control<"PB1">()->update(changed);
}

// Releasing any button ends the stroke.
void TMainFrm::PB1MouseUp(Qt::MouseButton) { PencilDrawing = false; }

void TMainFrm::ShowColourState() {
  Control<"SkalaGrad">()->SetColorBegin(ToQRgb(Colour.ScaleTop));
  if (Colour.SwatchHatched)
    Control<"MainColor">()->ShowHatch();
  else
    Control<"MainColor">()->ShowColour(ToQRgb(Colour.CurrentColour));
}

// A row counts from the top of the shade scale, so row 0 puts the slider at the scale's top.
void TMainFrm::PutSliderOnRow(int row) {
  TImageButton* slider = Control<"Posuvka">();
  slider->move(slider->x(), SliderTopForRow(Control<"SkalaGrad">()->y(), slider->height(), row));
}

void TMainFrm::ITuzkaClick() {
  TogglePencil(Colour);
  ShowColourState();
}

void TMainFrm::Image2Click(TImageButton* sender) {
  const pinxel::Crayon crayon{sender->ColorTmp, sender->ColorTmpStart};
  ChooseCrayon(Colour, crayon);
  ShowColourState();
  // Choosing a crayon puts the slider back at the top of the scale.
  PutSliderOnRow(0);
}

void TMainFrm::SkalaGradMouseDown(QPoint point) {
  ChooseShade(Colour, Control<"SkalaGrad">()->ColourAt(point.y()));
  ShowColourState();
  PutSliderOnRow(point.y());
}

void TMainFrm::PosuvkaMouseDown(QPoint point) {
  SliderDragging = true;
  SliderGrabOffset = point.y();
}

// For example, a slider grabbed 10 pixels below its top, with the pointer at y 200, gets its top
// at 190 before the clamp.
void TMainFrm::PosuvkaMouseMove(QPoint point) {
  if (!SliderDragging) return;
  // The pointer in the window's coordinates; the grabbed point stays under it.
  TImageButton* slider = Control<"Posuvka">();
  const TShadeScale* scale = Control<"SkalaGrad">();
  const int pointer = slider->mapTo(this, point).y();
  const int top = ClampSliderTop(pointer - SliderGrabOffset, scale->y(), scale->height(), slider->height());
  slider->move(slider->x(), top);
  // The shade comes from the clamped top, so it always matches where the slider stands.
  ChooseShade(Colour, scale->ColourAt(SliderRow(top, scale->y(), slider->height())));
  ShowColourState();
}

void TMainFrm::PosuvkaMouseUp() { SliderDragging = false; }

void TMainFrm::IAllClick() {
  ChooseAllColours(Colour, m_random);
  ShowColourState();
}

void TMainFrm::RandomBtnClick() {
  ChooseRandomWithKeys(Colour, m_random);
  ShowColourState();
}

void TMainFrm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // The keyboard fill mode decides what DispatchKey returns.
  switch (DispatchKey(key, modifiers, Colour.KeyboardFillMode)) {
    case KeyCommand::NextPicture:
      // Changing the picture by key plays the same sound as releasing the arrow button.
      Sounds().Play(SoundHandler::ILeftPlaySound, tMouseUp);
      IRightClick();
      break;
    case KeyCommand::PreviousPicture:
      Sounds().Play(SoundHandler::ILeftPlaySound, tMouseUp);
      ILeftClick();
      break;
    case KeyCommand::VolumeUp: Music().ChangeMusicVolume(+5); break;
    case KeyCommand::VolumeDown: Music().ChangeMusicVolume(-5); break;
    case KeyCommand::OpenSettings: OpenSettings(); break;
    case KeyCommand::KeyboardFill: KeyboardFill(); break;
    case KeyCommand::None: break;
  }
}

// FindLastWhitePixel answers x = -1 when nothing white is left.
void TMainFrm::KeyboardFill() {
  if (WorkBitmap.isNull()) return;
  QPoint point = FindLastWhitePixel(WorkBitmap);
  if (point.x() == -1) {
    // No white paper left: a random point of the window, which may miss the picture.
    const QSize outer = frameGeometry().size();
    point.setX(std::uniform_int_distribution<int>(0, std::max(0, outer.width() - 2))(m_random));
    point.setY(std::uniform_int_distribution<int>(0, std::max(0, outer.height() - 2))(m_random));
  }
  // The fill goes through the press handler, so the random mode moves on just as it does after a
  // click.
  PB1MouseDown(Qt::LeftButton, point);
}

void TMainFrm::OpenSettings() {
  // The no-print switch is applied again through this callback whenever the settings dialog asks.
  OpenSettingsDialog(
      this, [this] { ApplyNoPrintSwitch(); }, m_soundSystem().MidiOutputDevices());
}

}  // namespace pinxel
