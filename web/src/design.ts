// The main window's design table as the build prints it from the desktop's own table, and
// the desktop's layout rule: each control keeps its design position and its distances to
// the right and bottom edges, scaled separately in each direction and rounded down.

export type Rect = [x: number, y: number, width: number, height: number];

export interface ControlDesign {
  name: string;
  kind: "background" | "crayon" | "button" | "swatch" | "shadeScale" | "label" | "paintBox" | "panel";
  design: Rect;
  parent: "window" | "Panel1";
  sizing: "scaled" | "fillsClient" | "fixed";
  handCursor: boolean;
  sound: "none" | "Image2" | "ILeft" | "ImgKonec" | "IClear";
  art?: { file: string; states: string; mirrored: boolean };
  crayon?: { colour: number; scaleTop: number };
}

export interface WindowDesign {
  client: [width: number, height: number];
  controls: ControlDesign[];
}

export function scaleControl(design: Rect, designClient: [number, number], client: [number, number]): Rect {
  const [dw, dh] = designClient;
  const [cw, ch] = client;
  const [left0, top0, w0, h0] = design;
  const rightMargin = dw - left0 - w0;
  const bottomMargin = dh - top0 - h0;
  const sx = cw / dw;
  const sy = ch / dh;
  const left = Math.floor(left0 * sx);
  const top = Math.floor(top0 * sy);
  return [left, top, cw - left - Math.floor(rightMargin * sx), ch - top - Math.floor(bottomMargin * sy)];
}

// The control's place in its parent at the client size.
export function laidOutRect(control: ControlDesign, designClient: [number, number], client: [number, number]): Rect {
  switch (control.sizing) {
    case "scaled":
      return scaleControl(control.design, designClient, client);
    case "fillsClient":
      return [0, 0, client[0], client[1]];
    default:
      return control.design;
  }
}

// The same in the client area's coordinates.
export function laidOutClientRect(design: WindowDesign, control: ControlDesign, client: [number, number]): Rect {
  const rect = laidOutRect(control, design.client, client);
  if (control.parent === "window") return rect;
  const panel = design.controls.find((c) => c.name === control.parent);
  if (!panel) return rect;
  const [px, py] = laidOutRect(panel, design.client, client);
  return [rect[0] + px, rect[1] + py, rect[2], rect[3]];
}

export function controlByName(design: WindowDesign, name: string): ControlDesign {
  const control = design.controls.find((c) => c.name === name);
  if (!control) throw new Error(`the design has no control ${name}`);
  return control;
}
