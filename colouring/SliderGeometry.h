#pragma once

namespace pinxel {

// The slider beside the shade scale marks a row of the scale with its vertical centre
// (top + height / 2). All positions are in the parent's pixels.

// Slider top that puts its centre on the given row of the scale.
constexpr int SliderTopForRow(int scaleTop, int sliderHeight, int row) { return scaleTop + row - sliderHeight / 2; }
// The scale row under the slider's centre.
constexpr int SliderRow(int sliderTop, int scaleTop, int sliderHeight) {
  return sliderTop - scaleTop + sliderHeight / 2;
}
// A wanted slider top during a drag, moved so that the centre stays on rows 0..scaleHeight-1.
constexpr int ClampSliderTop(int wantedTop, int scaleTop, int scaleHeight, int sliderHeight) {
  const int row = SliderRow(wantedTop, scaleTop, sliderHeight);
  if (row < 0) return SliderTopForRow(scaleTop, sliderHeight, 0);
  if (row > scaleHeight - 1) return SliderTopForRow(scaleTop, sliderHeight, scaleHeight - 1);
  return wantedTop;
}

}  // namespace pinxel
