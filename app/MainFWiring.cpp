// Which handler each control's events reach.
#include "app/MainF.h"

#include "app/PaintBox.h"
#include "app/ShadeScale.h"
#include "controls/ImageButton.h"
#include "sound/SoundSystem.h"

#include <QMenu>

void TMainFrm::ConnectHandlers() {
  connect(PB1, &TPaintBox::mousePressed, this, [this](Qt::MouseButton b, QPoint p) { PB1MouseDown(b, p); });
  connect(PB1, &TPaintBox::mouseMoved, this, [this](QPoint p) { PB1MouseMove(p); });
  connect(PB1, &TPaintBox::mouseReleased, this, [this](Qt::MouseButton b, QPoint) { PB1MouseUp(b); });

  for (TImageButton* crayon : Crayon)
    connect(crayon, &TImageButton::clicked, this, [this, crayon] { Image2Click(crayon); });
  connect(SkalaGrad, &TShadeScale::mousePressed, this, [this](Qt::MouseButton, QPoint p) { SkalaGradMouseDown(p); });
  connect(Posuvka, &TImageButton::mousePressed, this, [this](Qt::MouseButton, QPoint p) { PosuvkaMouseDown(p); });
  connect(Posuvka, &TImageButton::mouseMoved, this, [this](QPoint p) { PosuvkaMouseMove(p); });
  connect(Posuvka, &TImageButton::mouseReleased, this, [this](Qt::MouseButton, QPoint) { PosuvkaMouseUp(); });

  connect(ImgKonec, &TImageButton::clicked, this, [this] { ImgKonecClick(); });
  connect(ILeft, &TImageButton::clicked, this, [this] { ILeftClick(); });
  connect(IRight, &TImageButton::clicked, this, [this] { IRightClick(); });
  connect(IClear, &TImageButton::clicked, this, [this] { IClearClick(); });
  connect(IAll, &TImageButton::clicked, this, [this] { IAllClick(); });
  connect(RandomBtn, &TImageButton::clicked, this, [this] { RandomBtnClick(); });
  connect(RrnBtn, &TImageButton::clicked, this, [this] { RrnBtnClick(); });
  connect(IZvuk, &TImageButton::clicked, this, [this] { IZvukClick(); });
  connect(IZvukNext, &TImageButton::clicked, this, [this] { IZvukNextClick(); });
  connect(IInfo, &TImageButton::clicked, this, [this] { IInfoClick(); });
  connect(ITuzka, &TImageButton::clicked, this, [this] { ITuzkaClick(); });
  connect(ISave, &TImageButton::clicked, this, [this] { ISaveClick(); });
  // The parents' commands: a right click on the save button offers saving and mailing.
  connect(ISave, &TImageButton::mouseReleased, this, [this](Qt::MouseButton button, QPoint p) {
    if (button == Qt::RightButton && ISave->rect().contains(p)) MSave->popup(ISave->mapToGlobal(p));
  });
}

void TMainFrm::ConnectSounds() {
  const auto bind = [this](TImageButton* button, SoundHandler handler) {
    connect(button, &TImageButton::playSound, this,
            [this, handler](TImageButton*, tSoundType type) { Sounds().Play(handler, type); });
  };
  for (TImageButton* crayon : Crayon) bind(crayon, SoundHandler::Image2PlaySound);
  for (TImageButton* button : {IAll, RandomBtn, ITuzka}) bind(button, SoundHandler::Image2PlaySound);
  for (TImageButton* button : {ILeft, IRight, IZvuk, IZvukNext, IInfo, ISave, lZvukYes, lZvukNo})
    bind(button, SoundHandler::ILeftPlaySound);
  for (TImageButton* button : {ImgKonec, RrnBtn}) bind(button, SoundHandler::ImgKonecPlaySound);
  bind(IClear, SoundHandler::IClearPlaySound);
}
