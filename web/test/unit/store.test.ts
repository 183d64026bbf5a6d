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

// A fake IndexedDB that keeps what is put, with the open and the writes' completion under
// the test's control.
function fakeIndexedDb() {
  const data = new Map<string, unknown>();
  const db = {
    objectStoreNames: { contains: () => true },
    transaction: () => {
      const transaction: Record<string, unknown> = {
        objectStore: () => ({
          put: (value: unknown, key: string) => data.set(key, value),
          delete: (key: string) => data.delete(key),
          get: (key: string) => {
            const request: Record<string, unknown> = {};
            setTimeout(() => {
              request.result = data.get(key);
              (request.onsuccess as () => void)?.();
            });
            return request;
          },
        }),
      };
      setTimeout(() => (transaction.oncomplete as () => void)?.());
      return transaction;
    },
  };
  const factory = {
    open: () => {
      const request: Record<string, unknown> = { result: db };
      setTimeout(() => (request.onsuccess as () => void)?.());
      return request;
    },
  } as unknown as IDBFactory;
  return { factory, data };
}

// A page closed while a colouring is on its way: flush writes it at once, and the slower
// save that was overtaken never writes its older pixels over it.
test("a flush writes what is on its way; an overtaken save writes nothing", async () => {
  const { factory, data } = fakeIndexedDb();
  const store = new ColouringStore(() => assert.fail("no refusal"), factory);
  await store.save("Kočka", colouring(1)); // opens the database
  const slow = store.save("Kočka", colouring(2));
  store.save("Kočka", colouring(3), true);
  await slow;
  await new Promise((r) => setTimeout(r, 10));
  const kept = data.get("Kočka") as { pixels: ArrayBuffer };
  assert.deepEqual(new Uint8ClampedArray(kept.pixels), colouring(3).pixels);
  assert.deepEqual((await store.load("Kočka"))?.pixels, colouring(3).pixels);
});
