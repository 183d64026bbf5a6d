#pragma once
// The tests' narrow way in to the main window: the controls they click and look at, and the
// session state they check.
#include "app/window/MainF.h"

class QLabel;
class QMenu;

namespace pinxel {

struct TMainFrmTestAccess {
  TMainFrm& w;

  TImageButton* Image1() const { return w.Image1; }
  const std::array<TImageButton*, 16>& Crayon() const { return w.Crayon; }
  TSwatch* MainColor() const { return w.MainColor; }
  TShadeScale* SkalaGrad() const { return w.SkalaGrad; }
  TImageButton* Posuvka() const { return w.Posuvka; }
  TImageButton* ILeft() const { return w.ILeft; }
  TImageButton* IRight() const { return w.IRight; }
  QLabel* lFile() const { return w.lFile; }
  TImageButton* IClear() const { return w.IClear; }
  TImageButton* IAll() const { return w.IAll; }
  TImageButton* RandomBtn() const { return w.RandomBtn; }
  TImageButton* RrnBtn() const { return w.RrnBtn; }
  TImageButton* ITuzka() const { return w.ITuzka; }
  TImageButton* ISave() const { return w.ISave; }
  TImageButton* IZvuk() const { return w.IZvuk; }
  TImageButton* lZvukNo() const { return w.lZvukNo; }
  TPaintBox* PB1() const { return w.PB1; }
  QMenu* MSave() const { return w.MSave; }
  // Every control of the design by its row, bottom to top.
  QWidget* Control(std::size_t row) const { return w.m_controls[row]; }

  const QStringList& PictureList() const { return w.PictureList; }
  int PictureIndex() const { return w.PictureIndex; }
  bool PictureModified() const { return w.m_pictureChange.PictureModified(); }
  const QImage& WorkBitmap() const { return w.WorkBitmap; }
  const PictureHeader& PictureHeader_() const { return w.PictureHeader_; }
  const ColourState& Colour() const { return w.Colour; }
  bool PencilDrawing() const { return w.PencilDrawing; }
  bool SliderDragging() const { return w.SliderDragging; }
};

inline TMainFrmTestAccess Inside(TMainFrm& window) { return {window}; }

}  // namespace pinxel
