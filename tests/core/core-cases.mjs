// The core's case table (written by core_reference from the native code) replayed on the
// WebAssembly module; every value and every pixel must be the same.
//   node core-cases.mjs WASM_DIR CASE_DIR
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const [wasmDir, caseDir] = process.argv.slice(2).map((p) => resolve(p));
const { default: createPinxelCore } = await import(pathToFileURL(join(wasmDir, "pinxel-core.mjs")));
const core = await createPinxelCore({ wasmBinary: readFileSync(join(wasmDir, "pinxel-core.wasm")) });
const table = JSON.parse(readFileSync(join(caseDir, "cases.json"), "utf8"));

// Copies bytes into the module's memory; the pointer.
function place(bytes) {
  const pointer = core._pinxel_alloc(Math.max(bytes.length, 4));
  core.HEAPU8.set(bytes, pointer);
  return pointer;
}

function run(c) {
  const input = c.input ? table.inputs[c.input] : null;
  const bytes = input ? readFileSync(join(caseDir, input.file)) : new Uint8Array(0);
  const pixels = place(bytes);
  const out = core._pinxel_alloc(16);
  const word = (i) => core.HEAP32[(out >> 2) + i];
  const [w, h] = input ? [input.width, input.height] : [0, 0];
  const a = c.args;
  const values = [];
  let result = null;
  switch (c.op) {
    case "fill":
      values.push(core._pinxel_fill(pixels, w, h, 0, a[0], a[1], a[2], out), word(0), word(1), word(2), word(3));
      result = { pointer: pixels, length: bytes.length };
      break;
    case "fill_start":
      values.push(core._pinxel_fill_start(pixels, w, h, 0, a[0], a[1], a[2]));
      break;
    case "pencil":
      for (let i = 0; i + 3 < a.length; i += 2)
        values.push(core._pinxel_pencil_segment(pixels, w, h, 0, a[i], a[i + 1], a[i + 2], a[i + 3], out),
                    word(0), word(1), word(2), word(3));
      result = { pointer: pixels, length: bytes.length };
      break;
    case "rescale_colouring":
    case "rescale_bilinear": {
      const length = a[0] * a[1] * 4;
      const target = core._pinxel_alloc(length);
      const rescale = c.op === "rescale_colouring" ? core._pinxel_rescale_colouring : core._pinxel_rescale_bilinear;
      values.push(rescale(pixels, w, h, 0, target, a[0], a[1], 0));
      result = { pointer: target, length };
      break;
    }
    case "lowest_white":
      values.push(core._pinxel_lowest_white(pixels, w, h, 0, out), word(0), word(1));
      break;
    case "shade":
      values.push(core._pinxel_shade(a[0], a[1], a[2]) >>> 0);
      break;
    case "random": {
      const state = core._pinxel_alloc(core._pinxel_random_state_size());
      core._pinxel_random_seed(state, a[0]);
      for (let i = 0; i < a[1]; ++i) values.push(core._pinxel_random_colour(state) >>> 0);
      core._pinxel_free(state);
      break;
    }
    default:
      throw new Error(`unknown case ${c.op}`);
  }
  // Read before freeing: the memory may be handed out again.
  const resultBytes = result ? Buffer.from(core.HEAPU8.subarray(result.pointer, result.pointer + result.length)) : null;
  if (result && result.pointer !== pixels) core._pinxel_free(result.pointer);
  core._pinxel_free(pixels);
  core._pinxel_free(out);
  return { values, resultBytes };
}

let failures = 0;
for (const c of table.cases) {
  const { values, resultBytes } = run(c);
  const problems = [];
  if (JSON.stringify(values) !== JSON.stringify(c.values))
    problems.push(`values ${JSON.stringify(values)}, native ${JSON.stringify(c.values)}`);
  if (c.pixels) {
    const expected = readFileSync(join(caseDir, c.pixels.file));
    if (!resultBytes || !expected.equals(resultBytes)) {
      let first = -1;
      if (resultBytes) for (let i = 0; i < expected.length && first < 0; ++i) if (expected[i] !== resultBytes[i]) first = i;
      problems.push(`pixels differ from the native ones (first at byte ${first})`);
    }
  }
  if (problems.length) {
    ++failures;
    console.log(`FAIL ${c.name}: ${problems.join("; ")}`);
  } else {
    console.log(`ok   ${c.name}`);
  }
}
console.log(`${table.cases.length - failures} of ${table.cases.length} cases as native`);
process.exit(failures ? 1 : 0);
