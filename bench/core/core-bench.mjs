// The WebAssembly module timed on the inputs bench_core wrote, the same operations:
//   node core-bench.mjs WASM_DIR BENCH_DIR
// (processor time of the process, as bench_core measures its thread's)
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const [wasmDir, benchDir] = process.argv.slice(2).map((p) => resolve(p));
const { default: createPinxelCore } = await import(pathToFileURL(join(wasmDir, "pinxel-core.mjs")));
const core = await createPinxelCore({ wasmBinary: readFileSync(join(wasmDir, "pinxel-core.wasm")) });
const setup = JSON.parse(readFileSync(join(benchDir, "bench.json"), "utf8"));
const drawing = readFileSync(join(benchDir, "fill-1920x1080.rgba"));
const source = readFileSync(join(benchDir, "rescale-1600x1200.rgba"));

function medianMs(prepare, run) {
  const times = [];
  for (let i = 0; i < setup.repeat; ++i) {
    prepare();
    const start = process.cpuUsage();
    run();
    const used = process.cpuUsage(start);
    times.push((used.user + used.system) / 1000);
  }
  times.sort((a, b) => a - b);
  return times[times.length >> 1];
}

const work = core._pinxel_alloc(drawing.length);
const rect = core._pinxel_alloc(16);
const from = core._pinxel_alloc(source.length);
const target = core._pinxel_alloc(1920 * 1080 * 4);
core.HEAPU8.set(source, from);
const fill = medianMs(
  () => core.HEAPU8.set(drawing, work),
  () => core._pinxel_fill(work, 1920, 1080, 0, setup.fillX, setup.fillY, setup.colour, rect));
const bilinear = medianMs(() => {}, () => core._pinxel_rescale_bilinear(from, 1600, 1200, 0, target, 1920, 1080, 0));
const colouring = medianMs(() => {}, () => core._pinxel_rescale_colouring(from, 1600, 1200, 0, target, 1920, 1080, 0));
console.log(`fill_1920x1080_ms=${fill.toFixed(3)}`);
console.log(`rescale_bilinear_1600x1200_to_1920x1080_ms=${bilinear.toFixed(3)}`);
console.log(`rescale_colouring_1600x1200_to_1920x1080_ms=${colouring.toFixed(3)}`);
