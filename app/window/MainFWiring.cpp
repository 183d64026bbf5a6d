// Which handler each control's events reach.
#include "app/window/MainF.h"

#include "app/ErrorReport.h"
#include "controls/ImageButton.h"
#include "controls/PaintBox.h"
#include "controls/ShadeScale.h"
#include "design/WindowDesign.h"
#include "output/Mail.h"
#include "sound/SoundSystem.h"

#include <QMenu>

#include <utility>

namespace pinxel {

void TMainFrm::ConnectHandlers() {
  // Every handler is connected through Reported(): what it throws is shown to the user
  // and stops at the connection.
  const auto on = [this](auto* sender, auto signal, auto handler) {
    connect(sender, signal, m_handlers.get(), Reported(this, std::move(handler)));
  };
  on(Control<"PB1">(), &TPaintBox::mousePressed, [this](Qt::MouseButton b, QPoint p) { PB1MouseDown(b, p); });
  on(Control<"PB1">(), &TPaintBox::mouseMoved, [this](QPoint p) { PB1MouseMove(p); });
  on(Control<"PB1">(), &TPaintBox::mouseReleased, [this](Qt::MouseButton b, QPoint) { PB1MouseUp(b); });

  for (int i = 0; i < CrayonCount; ++i) {
    TImageButton* crayon = CrayonButton(i);
    on(crayon, &TImageButton::clicked, [this, crayon] { Image2Click(crayon); });
  }
  on(Control<"SkalaGrad">(), &TShadeScale::mousePressed, [this](Qt::MouseButton, QPoint p) { SkalaGradMouseDown(p); });
  on(Control<"Posuvka">(), &TImageButton::mousePressed, [this](Qt::MouseButton, QPoint p) { PosuvkaMouseDown(p); });
  on(Control<"Posuvka">(), &TImageButton::mouseMoved, [this](QPoint p) { PosuvkaMouseMove(p); });
  on(Control<"Posuvka">(), &TImageButton::mouseReleased, [this](Qt::MouseButton, QPoint) { PosuvkaMouseUp(); });

  on(Control<"ImgKonec">(), &TImageButton::clicked, [this] { ImgKonecClick(); });
  on(Control<"ILeft">(), &TImageButton::clicked, [this] { ILeftClick(); });
  on(Control<"IRight">(), &TImageButton::clicked, [this] { IRightClick(); });
  on(Control<"IClear">(), &TImageButton::clicked, [this] { IClearClick(); });
  on(Control<"IAll">(), &TImageButton::clicked, [this] { IAllClick(); });
  on(Control<"RandomBtn">(), &TImageButton::clicked, [this] { RandomBtnClick(); });
  on(Control<"RrnBtn">(), &TImageButton::clicked, [this] { RrnBtnClick(); });
  on(Control<"IZvuk">(), &TImageButton::clicked, [this] { IZvukClick(); });
  on(Control<"IZvukNext">(), &TImageButton::clicked, [this] { IZvukNextClick(); });
  on(Control<"IInfo">(), &TImageButton::clicked, [this] { IInfoClick(); });
  on(Control<"ITuzka">(), &TImageButton::clicked, [this] { ITuzkaClick(); });
  on(Control<"ISave">(), &TImageButton::clicked, [this] { ISaveClick(); });
  // The parents' commands: a right click on the save button offers saving and mailing.
  on(Control<"ISave">(), &TImageButton::mouseReleased, [this](Qt::MouseButton button, QPoint p) {
    if (button != Qt::RightButton || !Control<"ISave">()->rect().contains(p)) return;
    // Mailing waits while the mail client still has the last picture open.
    if (QAction* mail = MSave->actions().value(1)) mail->setEnabled(!m_mail || !m_mail->Busy());
    MSave->popup(Control<"ISave">()->mapToGlobal(p));
  });
}

namespace {
SoundHandler HandlerOf(SoundBinding binding) {
  switch (binding) {
    case SoundBinding::ILeft: return SoundHandler::ILeftPlaySound;
    case SoundBinding::ImgKonec: return SoundHandler::ImgKonecPlaySound;
    case SoundBinding::IClear: return SoundHandler::IClearPlaySound;
    case SoundBinding::Image2:
    case SoundBinding::None: break;
  }
  return SoundHandler::Image2PlaySound;
}
}  // namespace

// Each button's hover and press sounds go to the clip handler its design names.
void TMainFrm::ConnectSounds() {
  for (std::size_t row = 0; row < ControlCount; ++row) {
    const ControlDesign& control = WindowControls[row];
    if (control.sound == SoundBinding::None) continue;
    const SoundHandler handler = HandlerOf(control.sound);
    // Starting the sound can fail like any handler: reported at the connection.
    connect(static_cast<WidgetOf<ControlKind::Button>*>(m_controls[row]), &TImageButton::playSound, m_handlers.get(),
            Reported(this, [this, handler](TImageButton*, tSoundType type) { Sounds().Play(handler, type); }));
  }
}

}  // namespace pinxel
