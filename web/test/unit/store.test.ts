import assert from "node:assert/strict";
import { test } from "node:test";
import { ColouringStore } from "../../src/store";

const colouring = (v: number) => ({ width: 2, height: 1, pixels: new Uint8ClampedArray([v, v, v, 255, v, v, v, 255]) });

// A browser without storage (private mode): one message, the colourings kept for the visit.
test("storage refused: one report, colourings still kept in memory", async () => {
  let reports = 0;
  const store = new ColouringStore(() => ++reports, undefined);
  assert.equal(await store.save("Kočka", colouring(7)), false);
  assert.equal(await store.save("Pes", colouring(9)), false);
  assert.equal(reports, 1);
  assert.deepEqual((await store.load("Kočka"))?.pixels, colouring(7).pixels);
  await store.remove("Kočka");
  assert.equal(await store.load("Kočka"), null);
  assert.equal(await store.load("Auto"), null);
});

// A factory that throws on open (Safari's private mode of old) is a refusal too.
test("an IndexedDB that throws on open is a refusal", async () => {
  let reports = 0;
  const broken = { open: () => { throw new Error("denied"); } } as unknown as IDBFactory;
  const store = new ColouringStore(() => ++reports, broken);
  assert.equal(await store.save("Kočka", colouring(1)), false);
  assert.equal(reports, 1);
});
