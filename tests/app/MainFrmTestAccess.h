#pragma once
// The tests' narrow way in to the main window: the controls they click and look at, and the
// session state they check.
#include "app/window/MainF.h"

class QLabel;
class QMenu;

namespace pinxel {

struct TMainFrmTestAccess {
  TMainFrm& w;

  // A control by its design name, typed as the window makes it: Control<"PB1">().
  template <ControlName Name>
  ControlType<Name>* Control() const {
    return w.Control<Name>();
  }
  TImageButton* CrayonButton(int index) const { return w.CrayonButton(index); }
  QMenu* MSave() const { return w.MSave; }
  // Every control of the design by its row, bottom to top.
  QWidget* Control(std::size_t row) const { return w.m_controls.at(row); }

  const QStringList& PictureList() const { return w.PictureList; }
  int PictureIndex() const { return w.PictureIndex; }
  bool PictureModified() const { return w.m_pictureChange.PictureModified(); }
  const QImage& WorkBitmap() const { return w.WorkBitmap; }
  const PictureHeader& PictureHeader_() const { return w.PictureHeader_; }
  const ColourState& Colour() const { return w.Colour; }
  bool PencilDrawing() const { return w.PencilDrawing; }
  bool SliderDragging() const { return w.SliderDragging; }
  ColouringStore& Colourings() const { return w.m_colourings; }
  // The background write's timing, short for the tests.
  void SetAutoSave(AutoSavePlan plan) const { w.m_autoSave = plan; }
};

inline TMainFrmTestAccess Inside(TMainFrm& window) { return {window}; }

}  // namespace pinxel
