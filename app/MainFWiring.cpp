// Which handler each control's events reach.
#include "app/MainF.h"

#include "app/ErrorReport.h"
#include "app/PaintBox.h"
#include "app/ShadeScale.h"
#include "controls/ImageButton.h"
#include "sound/SoundSystem.h"

#include <QMenu>

#include <utility>

void TMainFrm::ConnectHandlers() {
  // Every handler is connected through Reported(): what it throws is shown to the user
  // and stops at the connection.
  const auto on = [this](auto* sender, auto signal, auto handler) {
    // The lambda's parameter types are deduced per call, so each handler keeps its own signature
    // inside Reported; with `this` as the context, Qt drops the connection when the window is
    // destroyed.
    connect(sender, signal, this, Reported(this, std::move(handler)));
  };
  on(PB1, &TPaintBox::mousePressed, [this](Qt::MouseButton b, QPoint p) { PB1MouseDown(b, p); });
  on(PB1, &TPaintBox::mouseMoved, [this](QPoint p) { PB1MouseMove(p); });
  // PB1MouseUp takes only the button, so the release point is dropped here.
  on(PB1, &TPaintBox::mouseReleased, [this](Qt::MouseButton b, QPoint) { PB1MouseUp(b); });

  // Each lambda captures its own crayon pointer, so one Image2Click handler can tell the crayons
  // apart by its argument.
  for (TImageButton* crayon : Crayon) on(crayon, &TImageButton::clicked, [this, crayon] { Image2Click(crayon); });
  on(SkalaGrad, &TShadeScale::mousePressed, [this](Qt::MouseButton, QPoint p) { SkalaGradMouseDown(p); });
  // Press, move and release on Posuvka reach three separate handlers; only the press and move
  // positions are passed on.
  on(Posuvka, &TImageButton::mousePressed, [this](Qt::MouseButton, QPoint p) { PosuvkaMouseDown(p); });
  on(Posuvka, &TImageButton::mouseMoved, [this](QPoint p) { PosuvkaMouseMove(p); });
  on(Posuvka, &TImageButton::mouseReleased, [this](Qt::MouseButton, QPoint) { PosuvkaMouseUp(); });

  on(ImgKonec, &TImageButton::clicked, [this] { ImgKonecClick(); });
  on(ILeft, &TImageButton::clicked, [this] { ILeftClick(); });
  on(IRight, &TImageButton::clicked, [this] { IRightClick(); });
  on(IClear, &TImageButton::clicked, [this] { IClearClick(); });
  on(IAll, &TImageButton::clicked, [this] { IAllClick(); });
  on(RandomBtn, &TImageButton::clicked, [this] { RandomBtnClick(); });
  on(RrnBtn, &TImageButton::clicked, [this] { RrnBtnClick(); });
  on(IZvuk, &TImageButton::clicked, [this] { IZvukClick(); });
  on(IZvukNext, &TImageButton::clicked, [this] { IZvukNextClick(); });
  on(IInfo, &TImageButton::clicked, [this] { IInfoClick(); });
  on(ITuzka, &TImageButton::clicked, [this] { ITuzkaClick(); });
  on(ISave, &TImageButton::clicked, [this] { ISaveClick(); });
  // The parents' commands: a right click on the save button offers saving and mailing.
  on(ISave, &TImageButton::mouseReleased, [this](Qt::MouseButton button, QPoint p) {
    // Only a right-button release that is still inside the button opens the menu, at that point
    // mapped to screen coordinates; a left click reaches ISaveClick through clicked.
    if (button == Qt::RightButton && ISave->rect().contains(p)) MSave->popup(ISave->mapToGlobal(p));
  });
}

void TMainFrm::ConnectSounds() {
  // Starting the sound can fail like any handler: reported at the connection.
  const auto bind = [this](TImageButton* button, SoundHandler handler) {
    // The handler kind is captured by value and the sending button is ignored; Sounds() starts the
    // sound system the first time any button plays.
    connect(button, &TImageButton::playSound, this,
            Reported(this, [this, handler](TImageButton*, tSoundType type) { Sounds().Play(handler, type); }));
  };
  // The crayons and the large bottom buttons share one sound handler, the small top buttons and
  // the panel's yes and no buttons share another.
  for (TImageButton* crayon : Crayon) bind(crayon, SoundHandler::Image2PlaySound);
  for (TImageButton* button : {IAll, RandomBtn, ITuzka}) bind(button, SoundHandler::Image2PlaySound);
  for (TImageButton* button : {ILeft, IRight, IZvuk, IZvukNext, IInfo, ISave, lZvukYes, lZvukNo})
    bind(button, SoundHandler::ILeftPlaySound);
  for (TImageButton* button : {ImgKonec, RrnBtn}) bind(button, SoundHandler::ImgKonecPlaySound);
  bind(IClear, SoundHandler::IClearPlaySound);
}
