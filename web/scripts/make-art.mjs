// Writes every picture of the page's controls, one SVG per control and state, from the
// window artwork: the hot and pressed looks are made from the normal picture by the same
// rules as the desktop's (brighter with its glow shown, darker and pressed in with its
// pressed marks shown), the right arrow is the left one turned round, and each crayon's pot
// is painted in its crayon's colour.
//   node make-art.mjs DESIGN.json ART_SVG_DIR OUT_DIR
import fs from "node:fs";
import path from "node:path";

const [designFile, artDir, outDir] = process.argv.slice(2);
const design = JSON.parse(fs.readFileSync(designFile, "utf8"));
fs.mkdirSync(outDir, { recursive: true });

const read = (name) => fs.readFileSync(path.join(artDir, `${name}.svg`), "utf8");
const hex = (r, g, b) => "#" + [r, g, b].map((v) => v.toString(16).padStart(2, "0")).join("");
const parse = (h) => [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16));

export function mapColours(svg, f) {
  return svg.replace(/#([0-9a-fA-F]{6})\b/g, (m) => hex(...f(parse(m))));
}
const brighter = (c) => c.map((v) => v + Math.trunc(((255 - v) * 14) / 100));
const darker = (c) => c.map((v) => Math.trunc((v * 82) / 100));
const showMarked = (svg, mark, show) => svg.split(`class="${mark}"`).join(show ? "" : 'display="none"');

function wrapContent(svg, open) {
  const rootStart = svg.indexOf("<svg");
  const contentStart = rootStart < 0 ? -1 : svg.indexOf(">", rootStart);
  const contentEnd = svg.lastIndexOf("</svg>");
  if (contentStart < 0 || contentEnd < contentStart) return svg;
  return svg.slice(0, contentStart + 1) + open + svg.slice(contentStart + 1, contentEnd) + "</g>" + svg.slice(contentEnd);
}

function viewBox(svg) {
  const root = svg.slice(svg.indexOf("<svg"), svg.indexOf(">", svg.indexOf("<svg")));
  const m = /viewBox="([-\d.]+)[ ,]+([-\d.]+)[ ,]+([\d.]+)[ ,]+([\d.]+)"/.exec(root);
  return m ? m.slice(1).map(Number) : [0, 0, 100, 100];
}

function pressed(svg) {
  const [x0, y0, w, h] = viewBox(svg);
  const scale = 0.94;
  const dx = x0 + (w * (1 - scale)) / 2;
  const dy = y0 + (h * (1 - scale)) / 2 + h * 0.025;
  return wrapContent(svg, `<g transform="translate(${dx} ${dy}) scale(${scale}) translate(${-x0} ${-y0})">`);
}

export function svgForState(svg, state) {
  switch (state) {
    case "N":
      return showMarked(showMarked(svg, "hot", false), "down", false);
    case "H":
      return mapColours(showMarked(showMarked(svg, "hot", true), "down", false), brighter);
    case "D":
      return pressed(mapColours(showMarked(showMarked(svg, "hot", false), "down", true), darker));
    default:
      return "";
  }
}

function mirrored(svg) {
  const [, , w] = viewBox(svg);
  return wrapContent(svg, `<g transform="translate(${w} 0) scale(-1 1)">`);
}

// Buttons stretch their pictures to their size, as the desktop's do.
function stretched(svg) {
  if (/<svg[^>]*preserveAspectRatio=/.test(svg)) return svg;
  return svg.replace("<svg", '<svg preserveAspectRatio="none"');
}

const fromRef = (c) => [c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff];
const mix = (a, b, percentOfB) => a.map((x, i) => x + Math.trunc(((b[i] - x) * percentOfB) / 100));

function crayonSvg(paint, state) {
  const svg = read("crayon")
    .split("#c0ffe1").join(hex(...paint))
    .split("#c0ffe2").join(hex(...mix(paint, [40, 20, 10], 30)))
    .split("#c0ffe3").join(hex(...mix(paint, [255, 255, 255], 55)));
  return svgForState(svg, state);
}

const write = (name, svg) => fs.writeFileSync(path.join(outDir, `${name}.svg`), stretched(svg));

for (const control of design.controls) {
  if (control.crayon) {
    for (const state of "NHD") write(`${control.name}_${state}`, crayonSvg(fromRef(control.crayon.colour), state));
  } else if (control.art) {
    for (const state of control.art.states) {
      let svg = read(control.art.file);
      if (control.art.mirrored) svg = mirrored(svg);
      write(`${control.name}_${state}`, svgForState(svg, state));
    }
  }
}
write("about_title", read("about_title"));
for (const state of "NH") write(`about_close_${state}`, svgForState(read("about_close"), state));
write("gear", read("gear"));
fs.writeFileSync(path.join(outDir, "icon.svg"), read("icon"));
