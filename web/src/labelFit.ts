// The picture name's font size, as the desktop fits it: the smallest point size from 6 to
// 100 whose character cell (ascent + descent of the face) is at least the label's height.
// Liberation Sans's cell is 2288/2048 of its em; a point is 4/3 of a CSS pixel.

export const CellPerEm = (1854 + 434) / 2048;

export function cellHeight(points: number): number {
  return Math.ceil((points * 4) / 3 * CellPerEm);
}

export function fitLabelFontSize(labelHeight: number): number {
  for (let size = 6; size < 100; ++size) if (cellHeight(size) >= labelHeight) return size;
  return 100;
}
