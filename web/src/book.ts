// The main window of the browser edition: every control of the design table placed by the
// desktop's layout rule, wired to the same behaviour.
import { PictureButton } from "./button";
import * as choice from "./colourChoice";
import { clampSliderTop, cssColour, shadeAtRow, sliderRow, sliderTopForRow } from "./colours";
import { Core, FillStart } from "./core";
import { ControlDesign, laidOutRect, Rect, WindowDesign } from "./design";
import { fitLabelFontSize } from "./labelFit";
import { PaintArea } from "./paint";
import { PictureEntry } from "./pictures";
import { SoundBinding, Sounds } from "./sound";
import { ColouringStore } from "./store";

export interface BookParts {
  design: WindowDesign;
  pictures: PictureEntry[];
  core: Core;
  sounds: Sounds;
  store: ColouringStore;
  root: HTMLElement;
  artBase: string;
  pictureBase: string;
}

export interface BookCommands {
  about(): void;
  print(): void;
  save(): void;
  musicToggle(): void;
  musicNext(): void;
  musicVolume(step: number): void;
  musicOn(): boolean;
  settings(): void;
}

export class Book {
  readonly elements = new Map<string, HTMLElement>();
  readonly buttons = new Map<string, PictureButton>();
  readonly paint: PaintArea;
  readonly colour = choice.initialColourState();
  pictureIndex = 0;
  client: [number, number] = [0, 0];
  commands: BookCommands | null = null;
  private readonly canvas: HTMLCanvasElement;
  private readonly scale: HTMLCanvasElement;
  private readonly label: HTMLDivElement;
  private readonly swatch: HTMLDivElement;
  private sliderTop = 0;
  private sliderGrab: number | null = null;
  private showing: Promise<void> = Promise.resolve();
  private busy = 0;
  // Touch points on the picture: a second finger cancels what the first began.
  private readonly touches = new Set<number>();
  private pendingTouchFill: { id: number; x: number; y: number; timer: number } | null = null;
  private strokePointer: number | null = null;
  private keepTimer = 0;

  constructor(private readonly parts: BookParts) {
    for (const control of parts.design.controls) {
      if (control.parent !== "window" || control.kind === "panel") continue;
      const element = this.makeControl(control);
      element.style.zIndex = String(parts.design.controls.indexOf(control));
      parts.root.appendChild(element);
      this.elements.set(control.name, element);
    }
    this.canvas = this.elements.get("PB1") as HTMLCanvasElement;
    this.scale = this.elements.get("SkalaGrad") as HTMLCanvasElement;
    this.label = this.elements.get("lFile") as HTMLDivElement;
    this.swatch = this.elements.get("MainColor") as HTMLDivElement;
    this.paint = new PaintArea(parts.core, this.canvas);
    this.wirePaintArea();
    this.wireSlider();
    this.scale.addEventListener("pointerdown", (e) => this.scaleClicked(e));
    this.showColour();
  }

  private art(name: string, state: string): string {
    return `${this.parts.artBase}${name}_${state}.svg`;
  }

  private makeControl(control: ControlDesign): HTMLElement {
    const { name, kind } = control;
    if (kind === "paintBox") {
      const canvas = document.createElement("canvas");
      canvas.className = "control paint hand";
      canvas.dataset.name = name;
      return canvas;
    }
    if (kind === "shadeScale") {
      const canvas = document.createElement("canvas");
      canvas.className = "control scale";
      canvas.dataset.name = name;
      return canvas;
    }
    if (kind === "swatch") {
      const div = document.createElement("div");
      div.className = "control swatch";
      div.dataset.name = name;
      return div;
    }
    if (kind === "label") {
      const div = document.createElement("div");
      div.className = "control label";
      div.dataset.name = name;
      div.textContent = name;
      return div;
    }
    const states = control.crayon ? "NHD" : (control.art?.states ?? "");
    const pictures: Record<string, string> = {};
    for (const state of states) pictures[state] = this.art(name, state);
    const sound = control.sound as SoundBinding;
    const button = new PictureButton({
      name,
      pictures,
      handCursor: control.handCursor,
      onClick: () => this.clicked(control),
      onSound: (moment) => this.parts.sounds.buttonSound(sound, moment),
    });
    if (kind === "background") button.element.classList.add("background");
    this.buttons.set(name, button);
    return button.element;
  }

  // The command of a button's click.
  private clicked(control: ControlDesign): void {
    const random = () => this.parts.core.randomColour();
    if (control.crayon) {
      choice.chooseCrayon(this.colour, control.crayon.colour, control.crayon.scaleTop);
      this.putSliderOnRow(0);
      this.drawScale();
      this.showColour();
      return;
    }
    switch (control.name) {
      case "IAll":
        choice.chooseAllColours(this.colour, random);
        break;
      case "RandomBtn":
        choice.chooseRandomWithKeys(this.colour, random);
        break;
      case "ITuzka":
        choice.togglePencil(this.colour);
        break;
      case "ILeft":
        this.previous();
        break;
      case "IRight":
        this.next();
        break;
      case "IClear":
        void this.clear();
        break;
      case "IInfo":
        this.commands?.about();
        break;
      case "RrnBtn":
        this.commands?.print();
        break;
      case "ISave":
        this.commands?.save();
        break;
      case "IZvuk":
        this.commands?.musicToggle();
        this.showMusic();
        break;
      case "IZvukNext":
        this.commands?.musicNext();
        break;
      case "ImgKonec":
        void this.leave();
        break;
      default:
        break;
    }
    this.showColour();
  }

  showMusic(): void {
    const on = this.commands?.musicOn() ?? true;
    this.buttons.get("IZvuk")?.setPicture("N", this.art(on ? "lZvukYes" : "lZvukNo", "N"));
  }

  setOutputHidden(hidden: boolean): void {
    for (const name of ["RrnBtn", "ISave"]) {
      const element = this.elements.get(name);
      if (element) element.hidden = hidden;
    }
  }

  // The layout at the browser window's size, then the picture at the paint area's size.
  layout(): void {
    const client: [number, number] = [Math.max(1, window.innerWidth), Math.max(1, window.innerHeight)];
    this.client = client;
    const { design } = this.parts;
    for (const control of design.controls) {
      const element = this.elements.get(control.name);
      if (!element) continue;
      place(element, laidOutRect(control, design.client, client));
    }
    const [, , , labelHeight] = this.rect("lFile");
    this.label.style.fontSize = `${fitLabelFontSize(labelHeight)}pt`;
    this.putSliderOnRow(0);
    this.drawScale();
    // The picture at the screen's own pixels, so its lines stay sharp on a tablet's dense
    // screen (at most twice the layout's pixels: memory and the rescale grow with it).
    const [, , w, h] = this.rect("PB1");
    const ratio = Math.min(2, Math.max(1, window.devicePixelRatio || 1));
    const bw = Math.max(1, Math.round(w * ratio));
    const bh = Math.max(1, Math.round(h * ratio));
    if (this.canvas.width !== bw || this.canvas.height !== bh) {
      this.canvas.width = bw;
      this.canvas.height = bh;
    }
    this.rescale();
  }

  private rescale(): void {
    const { width, height } = this.canvas;
    document.body.classList.add("wait");
    try {
      this.paint.rescale(width, height);
    } finally {
      document.body.classList.remove("wait");
    }
    this.paint.paint();
  }

  rect(name: string): Rect {
    const control = this.parts.design.controls.find((c) => c.name === name);
    if (!control) throw new Error(name);
    return laidOutRect(control, this.parts.design.client, this.client);
  }

  // The shade scale, the swatch and the slider.
  private drawScale(): void {
    const [, , w, h] = this.rect("SkalaGrad");
    if (this.scale.width !== w || this.scale.height !== h) {
      this.scale.width = Math.max(1, w);
      this.scale.height = Math.max(1, h);
    }
    const context = this.scale.getContext("2d");
    if (!context) return;
    for (let row = 0; row < h; ++row) {
      context.fillStyle = cssColour(shadeAtRow(this.colour.scaleTop, row, h));
      context.fillRect(0, row, w, 1);
    }
  }

  private showColour(): void {
    this.swatch.classList.toggle("hatched", this.colour.swatchHatched);
    this.swatch.style.backgroundColor = this.colour.swatchHatched ? "" : cssColour(this.colour.currentColour);
    this.parts.root.dataset.colour = String(this.colour.currentColour);
    this.parts.root.dataset.pencil = String(this.colour.pencilMode);
    this.parts.root.dataset.keys = String(this.colour.keyboardFillMode);
  }

  private putSliderOnRow(row: number): void {
    const [, scaleTop] = this.rect("SkalaGrad");
    const [, , , sliderHeight] = this.rect("Posuvka");
    this.setSliderTop(sliderTopForRow(scaleTop, sliderHeight, row));
  }

  private setSliderTop(top: number): void {
    this.sliderTop = top;
    const slider = this.elements.get("Posuvka");
    if (slider) slider.style.top = `${top}px`;
  }

  private scaleClicked(e: PointerEvent): void {
    e.preventDefault();
    const [, , , h] = this.rect("SkalaGrad");
    const y = Math.floor(e.offsetY);
    choice.chooseShade(this.colour, shadeAtRow(this.colour.scaleTop, y, h));
    this.putSliderOnRow(y);
    this.showColour();
  }

  private wireSlider(): void {
    const slider = this.elements.get("Posuvka");
    if (!slider) return;
    slider.addEventListener("pointerdown", (e) => {
      if (!e.isPrimary) return;
      this.sliderGrab = Math.floor(e.clientY - slider.getBoundingClientRect().top);
      slider.setPointerCapture?.(e.pointerId);
    });
    slider.addEventListener("pointermove", (e) => {
      if (this.sliderGrab === null) return;
      const [, scaleTop, , scaleHeight] = this.rect("SkalaGrad");
      const [, , , sliderHeight] = this.rect("Posuvka");
      const top = clampSliderTop(Math.floor(e.clientY) - this.sliderGrab, scaleTop, scaleHeight, sliderHeight);
      this.setSliderTop(top);
      const row = sliderRow(top, scaleTop, sliderHeight);
      choice.chooseShade(this.colour, shadeAtRow(this.colour.scaleTop, row, scaleHeight));
      this.showColour();
    });
    const end = () => (this.sliderGrab = null);
    slider.addEventListener("pointerup", end);
    slider.addEventListener("pointercancel", end);
  }

  // Pointer on the picture: a mouse button or pen as on the desktop, a finger as the left
  // button. A finger's fill waits for the finger to lift (or to rest a moment), so a second
  // finger, the start of a pinch, cancels it.
  private wirePaintArea(): void {
    const canvas = this.canvas;
    // A point of the canvas's own pixels (more than the layout's on a dense screen).
    const point = (e: PointerEvent): [number, number] => {
      const r = canvas.getBoundingClientRect();
      const sx = r.width > 0 ? canvas.width / r.width : 1;
      const sy = r.height > 0 ? canvas.height / r.height : 1;
      return [Math.floor((e.clientX - r.left) * sx), Math.floor((e.clientY - r.top) * sy)];
    };
    canvas.addEventListener("pointerdown", (e) => {
      e.preventDefault();
      canvas.setPointerCapture?.(e.pointerId);
      const [x, y] = point(e);
      if (e.pointerType === "touch") {
        this.touches.add(e.pointerId);
        if (this.touches.size > 1) {
          this.cancelTouch();
          return;
        }
        const pencil = this.colour.pencilMode;
        if (pencil) {
          this.parts.sounds.stopInterfaceSounds();
          this.strokePointer = e.pointerId;
          this.paint.startStroke(x, y);
          return;
        }
        const timer = window.setTimeout(() => this.firePendingTouch(), 250);
        this.pendingTouchFill = { id: e.pointerId, x, y, timer };
        return;
      }
      if (this.strokePointer !== null) return;
      if (e.button !== 0) this.strokePointer = e.pointerId;
      this.pressOnPicture(x, y, e.button, e.pointerId);
    });
    canvas.addEventListener("pointermove", (e) => {
      if (this.strokePointer !== e.pointerId || !this.paint.drawing) return;
      const events = e.getCoalescedEvents?.() ?? [];
      for (const each of events.length ? events : [e]) {
        const [x, y] = point(each);
        this.paint.strokeTo(x, y);
      }
    });
    const release = (e: PointerEvent) => {
      if (e.pointerType === "touch") {
        this.touches.delete(e.pointerId);
        if (this.pendingTouchFill?.id === e.pointerId && e.type === "pointerup") this.firePendingTouch();
      }
      if (this.strokePointer === e.pointerId) {
        this.strokePointer = null;
        this.paint.endStroke();
        this.keepSoon();
      }
    };
    canvas.addEventListener("pointerup", release);
    canvas.addEventListener("pointercancel", (e) => {
      this.cancelTouch();
      release(e);
    });
  }

  private cancelTouch(): void {
    if (this.pendingTouchFill) window.clearTimeout(this.pendingTouchFill.timer);
    this.pendingTouchFill = null;
    if (this.strokePointer !== null) {
      this.strokePointer = null;
      this.paint.endStroke();
    }
  }

  private firePendingTouch(): void {
    const pending = this.pendingTouchFill;
    if (!pending) return;
    window.clearTimeout(pending.timer);
    this.pendingTouchFill = null;
    this.pressOnPicture(pending.x, pending.y, 0, pending.id);
  }

  // A press on the picture, as the desktop's: another button or the pencil draws; the left
  // button fills, speaking a colour name unless the point is on a line.
  pressOnPicture(x: number, y: number, button: number, pointerId: number | null): void {
    this.parts.sounds.stopInterfaceSounds();
    if (button !== 0 || this.colour.pencilMode) {
      this.strokePointer = pointerId;
      this.paint.startStroke(x, y);
      return;
    }
    const colour = this.colour.currentColour;
    const start = this.paint.fillStart(x, y, colour);
    if (start !== FillStart.Outside && start !== FillStart.Border) {
      this.parts.sounds.playColourName();
      if (start === FillStart.Fillable && this.paint.fill(x, y, colour)) this.keepSoon();
    }
    choice.afterFillClick(this.colour, () => this.parts.core.randomColour());
    this.showColour();
  }

  // Any other key while the keyboard fill is on: the lowest white area, or a random point
  // of the window when no white is left.
  keyboardFill(): void {
    const found = this.paint.lowestWhite();
    if (!found) return;
    let [x, y] = found;
    if (x === -1) {
      x = Math.floor(Math.random() * Math.max(1, window.outerWidth - 1));
      y = Math.floor(Math.random() * Math.max(1, window.outerHeight - 1));
    }
    this.pressOnPicture(x, y, 0, null);
  }

  // The arrow keys sound as the arrow buttons' release, before the picture changes.
  soundsForArrowKey(): void {
    this.parts.sounds.buttonSound("ILeft", "up");
  }

  // Paging: the colouring of the picture left is kept first.
  next(): void {
    const n = this.parts.pictures.length;
    if (n) this.goTo(this.pictureIndex < n - 1 ? this.pictureIndex + 1 : 0);
  }
  previous(): void {
    const n = this.parts.pictures.length;
    if (n) this.goTo(this.pictureIndex > 0 ? this.pictureIndex - 1 : n - 1);
  }

  goTo(index: number): Promise<void> {
    this.packColouring();
    void this.keepColouring();
    this.pictureIndex = index;
    return this.show(false);
  }

  // "Konec": the colouring kept, then the page closed where the browser lets a page close
  // itself (an installed app's window); elsewhere the family is told it may close it.
  private async leave(): Promise<void> {
    const kept = await this.keepColouring();
    window.close();
    await new Promise((resolve) => setTimeout(resolve, 200));
    if (kept) showMessage("Vybarvené obrázky jsou uložené. Pinxel teď můžete zavřít.");
  }

  // Every change is written soon after it is on screen, as its plain pixels (a browser may
  // close or reload the page without giving it time to write: its pagehide event is a last
  // chance only); once the child pauses, or leaves the picture, it is written again packed
  // as PNG.
  private keepSoon(): void {
    window.clearTimeout(this.keepTimer);
    window.clearTimeout(this.packTimer);
    requestAnimationFrame(() => {
      window.clearTimeout(this.keepTimer);
      this.keepTimer = window.setTimeout(() => {
        void this.keepColouring(true);
        this.packTimer = window.setTimeout(() => this.packColouring(), 2000);
      }, 0);
    });
  }
  private packTimer = 0;
  private packPending = false;

  private packColouring(): void {
    window.clearTimeout(this.packTimer);
    const entry = this.parts.pictures[this.pictureIndex];
    if (!this.packPending || !entry || this.paint.modified) return;
    this.packPending = false;
    const colouring = this.paint.snapshot();
    if (colouring) void this.parts.store.save(entry.name, colouring);
  }

  keepColouring(now = false): Promise<boolean> {
    const entry = this.parts.pictures[this.pictureIndex];
    // A page being closed also writes at once what is still on its way to the store.
    if (now) this.parts.store.flush();
    if (!entry || !this.paint.modified) return Promise.resolve(true);
    const colouring = this.paint.snapshot();
    this.paint.modified = false;
    if (!colouring) return Promise.resolve(true);
    this.packPending = now;
    return this.parts.store.save(entry.name, colouring, now);
  }

  async clear(): Promise<void> {
    const entry = this.parts.pictures[this.pictureIndex];
    if (!entry) return;
    this.packPending = false;
    window.clearTimeout(this.keepTimer);
    await this.parts.store.remove(entry.name);
    await this.show(true);
  }

  // Loads the picture (its colouring when it has one) and shows it, with the wipe when asked.
  show(animate: boolean): Promise<void> {
    const index = this.pictureIndex;
    this.showing = this.showing.then(() => this.load(index, animate)).catch((error) => reportError(error));
    return this.showing;
  }

  private async load(index: number, animate: boolean): Promise<void> {
    if (index !== this.pictureIndex) return;
    const entry = this.parts.pictures[index];
    if (!entry) return;
    ++this.busy;
    this.parts.root.dataset.busy = "1";
    try {
      const picture = this.parts.pictureBase + entry.file;
      // The picture's own file is read while the browser is asked for a kept colouring,
      // unless this visit already knows there is one.
      const decoding = this.parts.store.knownKept(entry.name) ? null : decodePicture(picture);
      decoding?.catch(() => undefined);
      const stored = await this.parts.store.load(entry.name);
      const decoded = stored ? null : await (decoding ?? decodePicture(picture));
      performance.mark("pinxel-picture-read");
      const { core } = this.parts;
      const bitmap = stored
        ? core.fromImageData({ data: stored.pixels, width: stored.width, height: stored.height })
        : core.fromImageData(decoded ?? (await decodePicture(picture)));
      if (index !== this.pictureIndex) {
        bitmap.free();
        return;
      }
      this.paint.setSource(bitmap, stored !== null);
      this.layout();
      this.label.textContent = stored ? entry.name : entry.label;
      this.parts.root.dataset.picture = entry.name;
      if (animate) await this.wipe();
    } finally {
      if (--this.busy === 0) delete this.parts.root.dataset.busy;
    }
  }

  // The clear command's left-to-right wipe: the picture drawn in strips of ten columns.
  private async wipe(): Promise<void> {
    const work = this.paint.work;
    if (!work) return;
    this.parts.sounds.play("smazat");
    const context = this.canvas.getContext("2d");
    if (!context) return;
    context.fillStyle = "#fff";
    const strips = Math.ceil(work.width / 10);
    const started = performance.now();
    let drawn = 0;
    document.body.classList.add("wait");
    try {
      while (drawn < strips) {
        await new Promise((resolve) => requestAnimationFrame(resolve));
        const due = Math.min(strips, Math.floor((performance.now() - started) / 2) + 1);
        for (; drawn < due; ++drawn) {
          const x = drawn * 10;
          this.paint.paint([x, 0, Math.min(10, work.width - x), work.height]);
        }
      }
    } finally {
      document.body.classList.remove("wait");
    }
  }
}

function place(element: HTMLElement, [x, y, w, h]: Rect): void {
  element.style.left = `${x}px`;
  element.style.top = `${y}px`;
  element.style.width = `${Math.max(0, w)}px`;
  element.style.height = `${Math.max(0, h)}px`;
}

async function decodePicture(url: string): Promise<ImageData> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`Obrázek se nepodařilo načíst (${response.status}).`);
  const blob = await response.blob();
  const image = await createImageBitmap(blob, { premultiplyAlpha: "none", colorSpaceConversion: "none" });
  const canvas = document.createElement("canvas");
  canvas.width = image.width;
  canvas.height = image.height;
  const context = canvas.getContext("2d", { willReadFrequently: true });
  if (!context) throw new Error("Prohlížeč neumí kreslit do plátna.");
  context.drawImage(image, 0, 0);
  image.close();
  return context.getImageData(0, 0, canvas.width, canvas.height);
}

export function reportError(error: unknown): void {
  const text = error instanceof Error ? error.message : String(error);
  showMessage(text);
}

let messageBox: HTMLDivElement | null = null;
export function showMessage(text: string): void {
  if (!messageBox) {
    messageBox = document.createElement("div");
    messageBox.className = "message";
    messageBox.setAttribute("role", "alert");
    const p = document.createElement("p");
    const ok = document.createElement("button");
    ok.textContent = "OK";
    ok.addEventListener("click", () => messageBox?.remove());
    messageBox.append(p, ok);
  }
  (messageBox.firstChild as HTMLParagraphElement).textContent = text;
  document.body.appendChild(messageBox);
}
