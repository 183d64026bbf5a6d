// A picture button as the desktop's: normal, hot (pointer over it), down (pressed) and
// disabled pictures, each shown only if the button has it; a click is a release of the
// first button over the button after a press on it. Sounds are reported on entry, press
// and release. Every state picture is loaded up front and stacked, so changing state never
// waits for a picture.

export type ButtonSound = "move" | "down" | "up";

export interface ButtonOptions {
  name: string;
  pictures: Partial<Record<"N" | "H" | "D" | "X", string>>;
  handCursor?: boolean;
  onClick?: () => void;
  onSound?: (kind: ButtonSound) => void;
  onPress?: (event: PointerEvent) => void;
}

export class PictureButton {
  readonly element: HTMLDivElement;
  private readonly images = new Map<string, HTMLImageElement>();
  private shown = "N";
  private pressedPointer: number | null = null;
  private enabled = true;

  constructor(private readonly options: ButtonOptions) {
    const el = document.createElement("div");
    el.className = "control button";
    el.dataset.name = options.name;
    if (options.handCursor) el.classList.add("hand");
    for (const [state, src] of Object.entries(options.pictures)) {
      if (!src) continue;
      const img = document.createElement("img");
      img.src = src;
      img.alt = "";
      img.draggable = false;
      img.hidden = state !== "N";
      img.dataset.state = state;
      el.appendChild(img);
      this.images.set(state, img);
    }
    el.addEventListener("pointerenter", (e) => {
      if (e.pointerType !== "mouse" && this.pressedPointer === null) return;
      this.show("H");
      this.options.onSound?.("move");
    });
    el.addEventListener("pointerleave", () => this.show("N"));
    el.addEventListener("pointerdown", (e) => this.press(e));
    el.addEventListener("pointerup", (e) => this.release(e));
    el.addEventListener("pointercancel", () => {
      this.pressedPointer = null;
      this.show("N");
    });
    this.element = el;
  }

  // A picture swapped in later (the music button's on and off looks).
  setPicture(state: "N" | "H" | "D", src: string): void {
    const img = this.images.get(state);
    if (img) img.src = src;
  }

  setEnabled(on: boolean): void {
    this.enabled = on;
    this.element.classList.toggle("disabled", !on);
    this.show(on ? "N" : "X", false);
  }

  get state(): string {
    return this.shown;
  }

  private show(state: string, respectEnabled = true): void {
    if (respectEnabled && !this.enabled) return;
    const img = this.images.get(state);
    if (!img || state === this.shown) return;
    this.images.get(this.shown)?.setAttribute("hidden", "");
    img.removeAttribute("hidden");
    this.shown = state;
  }

  private press(e: PointerEvent): void {
    if (!e.isPrimary) return;
    this.pressedPointer = e.pointerId;
    this.element.setPointerCapture?.(e.pointerId);
    this.show("D");
    this.options.onPress?.(e);
    this.options.onSound?.("down");
  }

  private release(e: PointerEvent): void {
    if (this.pressedPointer !== e.pointerId) return;
    this.pressedPointer = null;
    const r = this.element.getBoundingClientRect();
    const inside = e.clientX >= r.left && e.clientX < r.right && e.clientY >= r.top && e.clientY < r.bottom;
    if (inside && e.button === 0 && this.enabled) this.options.onClick?.();
    // A finger lifted leaves no pointer over the button: it goes back to normal.
    this.show(inside && e.pointerType === "mouse" && this.images.has("H") ? "H" : "N");
    this.options.onSound?.("up");
  }
}
