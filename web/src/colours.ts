// Colours as the desktop keeps them: 0x00BBGGRR, red in the low byte.

export type ColourRef = number;

export function makeColourRef(red: number, green: number, blue: number): ColourRef {
  return ((red & 0xff) | ((green & 0xff) << 8) | ((blue & 0xff) << 16)) >>> 0;
}
export const redOf = (c: ColourRef) => c & 0xff;
export const greenOf = (c: ColourRef) => (c >>> 8) & 0xff;
export const blueOf = (c: ColourRef) => (c >>> 16) & 0xff;

export function cssColour(c: ColourRef): string {
  return `rgb(${redOf(c)}, ${greenOf(c)}, ${blueOf(c)})`;
}

export const ShadeBandCount = 256;
const White = makeColourRef(255, 255, 255);

// Band i of the shade scale: begin + i * (end - begin) / 255 per channel, truncated.
export function shadeBandColour(begin: ColourRef, end: ColourRef, band: number): ColourRef {
  const b = Math.min(Math.max(band, 0), ShadeBandCount - 1);
  const channel = (x: number, y: number) => x + Math.trunc((b * (y - x)) / 255);
  return makeColourRef(
    channel(redOf(begin), redOf(end)),
    channel(greenOf(begin), greenOf(end)),
    channel(blueOf(begin), blueOf(end)),
  );
}

// The 256 bands stretched over the scale's height.
export function shadeBandAtRow(row: number, height: number): number {
  if (height <= 0) return 0;
  const r = Math.min(Math.max(row, 0), height - 1);
  return Math.floor((r * ShadeBandCount) / height);
}

export function shadeAtRow(begin: ColourRef, row: number, height: number): ColourRef {
  return shadeBandColour(begin, White, shadeBandAtRow(row, height));
}

// The slider marks a scale row with its vertical centre (top + height / 2).
export const sliderTopForRow = (scaleTop: number, sliderHeight: number, row: number) =>
  scaleTop + row - Math.trunc(sliderHeight / 2);
export const sliderRow = (sliderTop: number, scaleTop: number, sliderHeight: number) =>
  sliderTop - scaleTop + Math.trunc(sliderHeight / 2);
export function clampSliderTop(wantedTop: number, scaleTop: number, scaleHeight: number, sliderHeight: number): number {
  const row = sliderRow(wantedTop, scaleTop, sliderHeight);
  if (row < 0) return sliderTopForRow(scaleTop, sliderHeight, 0);
  if (row > scaleHeight - 1) return sliderTopForRow(scaleTop, sliderHeight, scaleHeight - 1);
  return wantedTop;
}
