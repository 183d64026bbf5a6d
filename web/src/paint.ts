// The paint area: the picture's source bitmap, the work bitmap at the canvas's exact size,
// and the fill and the pencil on it. Every change is made in the work bitmap and then only
// its changed rectangle is put on the canvas.
import { Bitmap, ChangedRect, Core, FillStart } from "./core";

export class PaintArea {
  source: Bitmap | null = null;
  work: Bitmap | null = null;
  modified = false;
  // Coloured since the last rescale: a change of size then rescales the colouring.
  private colouredSinceRescale = false;
  private sourceIsColouring = false;
  private pen: [number, number] | null = null;
  private readonly context: CanvasRenderingContext2D;

  constructor(
    private readonly core: Core,
    readonly canvas: HTMLCanvasElement,
  ) {
    const context = canvas.getContext("2d", { alpha: false, willReadFrequently: false });
    if (!context) throw new Error("Prohlížeč neumí kreslit do plátna.");
    this.context = context;
  }

  get drawing(): boolean {
    return this.pen !== null;
  }

  // A new picture (or colouring): it becomes the source; the work bitmap is made at the
  // canvas's size by rescale().
  setSource(bitmap: Bitmap, isColouring: boolean): void {
    this.work?.free();
    this.work = null;
    this.source?.free();
    this.source = bitmap;
    this.sourceIsColouring = isColouring;
    this.modified = false;
    this.colouredSinceRescale = false;
    this.pen = null;
  }

  // The work bitmap at the canvas's size; a colouring made since the last rescale is what
  // gets rescaled, so a change of size keeps it.
  rescale(width: number, height: number): void {
    if (!this.source) return;
    if (this.work && this.work.width === width && this.work.height === height) return;
    if (this.colouredSinceRescale && this.work) {
      this.source.free();
      this.source = this.work;
      this.work = null;
      this.sourceIsColouring = true;
      this.colouredSinceRescale = false;
    }
    if (width < 1 || height < 1) {
      this.work?.free();
      this.work = null;
      return;
    }
    const next =
      this.source.width === width && this.source.height === height
        ? this.copy(this.source)
        : this.sourceIsColouring
          ? this.core.rescaleColouring(this.source, width, height)
          : this.core.rescalePicture(this.source, width, height);
    this.work?.free();
    this.work = next;
  }

  private copy(bitmap: Bitmap): Bitmap {
    const result = this.core.allocate(bitmap.width, bitmap.height);
    result.bytes.set(bitmap.bytes);
    return result;
  }

  // The whole work bitmap on the canvas, or only the columns from..to.
  paint(rect?: ChangedRect): void {
    const work = this.work;
    if (!work) {
      this.context.fillStyle = "#fff";
      this.context.fillRect(0, 0, this.canvas.width, this.canvas.height);
      return;
    }
    const [x, y, w, h] = rect ?? [0, 0, work.width, work.height];
    this.context.putImageData(work.imageData(), 0, 0, x, y, w, h);
  }

  // What a fill at the point would do (for the colour name, played before the fill).
  fillStart(x: number, y: number, colour: number): FillStart {
    if (!this.work) return FillStart.Outside;
    return this.core.fillStart(this.work, x, y, colour);
  }

  fill(x: number, y: number, colour: number): boolean {
    if (!this.work) return false;
    const rect = this.core.fill(this.work, x, y, colour);
    if (!rect) return false;
    this.modified = true;
    this.colouredSinceRescale = true;
    this.paint(rect);
    return true;
  }

  startStroke(x: number, y: number): void {
    if (this.work) this.pen = [x, y];
  }

  strokeTo(x: number, y: number): void {
    if (!this.pen || !this.work) return;
    const [fx, fy] = this.pen;
    this.pen = [x, y];
    this.modified = true;
    this.colouredSinceRescale = true;
    const rect = this.core.pencilSegment(this.work, fx, fy, x, y);
    if (rect) this.paint(rect);
  }

  endStroke(): void {
    this.pen = null;
  }

  lowestWhite(): [number, number] | null {
    if (!this.work) return null;
    return this.core.lowestWhite(this.work);
  }

  // The work bitmap's pixels (for keeping the colouring).
  snapshot(): { width: number; height: number; pixels: Uint8ClampedArray } | null {
    const work = this.work ?? this.source;
    if (!work) return null;
    return { width: work.width, height: work.height, pixels: work.copyOut() };
  }
}
