// The colouring core (the desktop's own fill, pencil, rescale and colour choice, compiled to
// WebAssembly) and the work bitmap kept in its memory.

interface CoreModule {
  HEAPU8: Uint8Array;
  HEAP32: Int32Array;
  _pinxel_alloc(bytes: number): number;
  _pinxel_free(pointer: number): void;
  _pinxel_fill_start(pixels: number, w: number, h: number, stride: number, x: number, y: number, rgb: number): number;
  _pinxel_fill(pixels: number, w: number, h: number, stride: number, x: number, y: number, rgb: number, rect: number): number;
  _pinxel_pencil_width(): number;
  _pinxel_pencil_segment(
    pixels: number, w: number, h: number, stride: number, fx: number, fy: number, tx: number, ty: number, rect: number,
  ): number;
  _pinxel_rescale_colouring(s: number, sw: number, sh: number, ss: number, t: number, tw: number, th: number, ts: number): number;
  _pinxel_rescale_bilinear(s: number, sw: number, sh: number, ss: number, t: number, tw: number, th: number, ts: number): number;
  _pinxel_shade(topRgb: number, row: number, height: number): number;
  _pinxel_random_state_size(): number;
  _pinxel_random_seed(state: number, seed: number): void;
  _pinxel_random_colour(state: number): number;
  _pinxel_lowest_white(pixels: number, w: number, h: number, stride: number, point: number): number;
}

export const enum FillStart {
  Outside = 0,
  Border = 1,
  SameColour = 2,
  Fillable = 3,
}

export type ChangedRect = [x: number, y: number, width: number, height: number];

// An RGBA bitmap in the core's memory; freed by free().
export class Bitmap {
  constructor(
    readonly core: Core,
    readonly pointer: number,
    readonly width: number,
    readonly height: number,
  ) {}
  get bytes(): Uint8ClampedArray<ArrayBuffer> {
    const buffer = this.core.module.HEAPU8.buffer as ArrayBuffer;
    return new Uint8ClampedArray(buffer, this.pointer, this.width * this.height * 4);
  }
  imageData(): ImageData {
    return new ImageData(this.bytes, this.width, this.height);
  }
  copyOut(): Uint8ClampedArray {
    return new Uint8ClampedArray(this.bytes);
  }
  free(): void {
    this.core.module._pinxel_free(this.pointer);
  }
}

// 0x00BBGGRR (the window's colours) to the core's 0xRRGGBB.
export const refToRgb = (c: number) => (((c & 0xff) << 16) | (c & 0xff00) | ((c >>> 16) & 0xff)) >>> 0;
export const rgbToRef = (c: number) => ((((c >>> 16) & 0xff) | (c & 0xff00) | ((c & 0xff) << 16)) >>> 0);

export class Core {
  private readonly scratch: number;
  private readonly randomState: number;

  constructor(readonly module: CoreModule, seed: number) {
    this.scratch = module._pinxel_alloc(16);
    this.randomState = module._pinxel_alloc(module._pinxel_random_state_size());
    module._pinxel_random_seed(this.randomState, seed >>> 0);
  }

  allocate(width: number, height: number): Bitmap {
    const pointer = this.module._pinxel_alloc(width * height * 4);
    if (!pointer) throw new Error("Nedostatek paměti pro obrázek.");
    return new Bitmap(this, pointer, width, height);
  }

  fromImageData(image: ImageData | { data: Uint8ClampedArray; width: number; height: number }): Bitmap {
    const bitmap = this.allocate(image.width, image.height);
    bitmap.bytes.set(image.data);
    return bitmap;
  }

  private rect(): ChangedRect {
    const at = this.scratch >> 2;
    const h = this.module.HEAP32;
    return [h[at], h[at + 1], h[at + 2], h[at + 3]];
  }

  fillStart(b: Bitmap, x: number, y: number, colour: number): FillStart {
    return this.module._pinxel_fill_start(b.pointer, b.width, b.height, 0, x, y, refToRgb(colour));
  }

  fill(b: Bitmap, x: number, y: number, colour: number): ChangedRect | null {
    const done = this.module._pinxel_fill(b.pointer, b.width, b.height, 0, x, y, refToRgb(colour), this.scratch);
    return done ? this.rect() : null;
  }

  pencilSegment(b: Bitmap, fx: number, fy: number, tx: number, ty: number): ChangedRect | null {
    const done = this.module._pinxel_pencil_segment(b.pointer, b.width, b.height, 0, fx, fy, tx, ty, this.scratch);
    return done ? this.rect() : null;
  }

  // A picture from its file, as the desktop shows it: its lines stay black and closed.
  rescalePicture(source: Bitmap, width: number, height: number): Bitmap {
    return this.rescale(source, width, height);
  }

  // A colouring at another size: its lines stay black and closed.
  rescaleColouring(source: Bitmap, width: number, height: number): Bitmap {
    return this.rescale(source, width, height);
  }

  private rescale(source: Bitmap, width: number, height: number): Bitmap {
    const target = this.allocate(width, height);
    if (!this.module._pinxel_rescale_colouring(source.pointer, source.width, source.height, 0, target.pointer, width, height, 0)) {
      target.free();
      throw new Error("Nedostatek paměti pro obrázek.");
    }
    return target;
  }

  shade(topColour: number, row: number, height: number): number {
    return rgbToRef(this.module._pinxel_shade(refToRgb(topColour), row, height));
  }

  randomColour(): number {
    return rgbToRef(this.module._pinxel_random_colour(this.randomState));
  }

  lowestWhite(b: Bitmap): [number, number] {
    this.module._pinxel_lowest_white(b.pointer, b.width, b.height, 0, this.scratch);
    const at = this.scratch >> 2;
    return [this.module.HEAP32[at], this.module.HEAP32[at + 1]];
  }
}

export async function loadCore(url: string, seed: number): Promise<Core> {
  const imported = (await import(url)) as { default: (options?: object) => Promise<CoreModule> };
  return new Core(await imported.default(), seed);
}
