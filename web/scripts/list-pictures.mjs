// Converts the bundled picture files to PNG in the picture library's display order and
// prints the page's picture list as JSON: each picture's name (its file name), its label
// ("nový obrázek" for the blank page, as the desktop labels it) and its PNG.
//   node list-pictures.mjs PINX PICTURE_DIR OUT_DIR
import { execFileSync } from "node:child_process";
import path from "node:path";

const [pinx, folder, outDir] = process.argv.slice(2);
const run = (...args) => execFileSync(pinx, args, { encoding: "utf8" });
const names = run("list", folder).split("\n").filter((line) => line.length);
const pictures = names.map((file, index) => {
  const full = path.join(folder, file);
  const kind = /PictureKind: (\d+)/.exec(run("info", full))?.[1];
  const png = `${String(index).padStart(2, "0")}.png`;
  run("unpack", full, path.join(outDir, png));
  const name = file.replace(/\.pinx$/i, "");
  return { name, label: kind === "3" ? "nový obrázek" : name, file: png };
});
process.stdout.write(JSON.stringify(pictures, null, 1) + "\n");
