// Each picture's colouring, kept in the browser's IndexedDB under the picture's name. The
// colouring is also held in memory for the visit, so a browser that refuses storage
// (private mode, a full quota) still keeps it while the page is open; the first refusal is
// reported once.

export interface Colouring {
  width: number;
  height: number;
  pixels: Uint8ClampedArray; // RGBA
}

const DatabaseName = "pinxel";
const StoreName = "colourings";

export class ColouringStore {
  private readonly memory = new Map<string, Colouring | null>();
  private database: Promise<IDBDatabase | null>;
  // The open database once known: a write then begins in the same task that asks for it,
  // which a page being closed or reloaded (pagehide) still lets finish.
  private opened: IDBDatabase | null | undefined = undefined;
  private reported = false;

  constructor(
    private readonly onRefused: () => void,
    factory: IDBFactory | undefined = globalThis.indexedDB,
  ) {
    this.database = new Promise<IDBDatabase | null>((resolve) => {
      if (!factory) return resolve(null);
      try {
        const request = factory.open(DatabaseName, 1);
        request.onupgradeneeded = () => {
          if (!request.result.objectStoreNames.contains(StoreName)) request.result.createObjectStore(StoreName);
        };
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => resolve(null);
        request.onblocked = () => resolve(null);
      } catch {
        resolve(null);
      }
    }).then((db) => {
      this.opened = db;
      if (!db) this.refused();
      return db;
    });
  }

  private refused(): void {
    if (this.reported) return;
    this.reported = true;
    this.onRefused();
  }

  // Whether this visit holds a colouring of the picture in memory (not yet stored, or
  // refused by the browser).
  knownKept(name: string): boolean {
    return !!this.memory.get(name);
  }

  async load(name: string): Promise<Colouring | null> {
    if (this.memory.has(name)) return this.memory.get(name) ?? null;
    const db = await this.database;
    if (!db) return null;
    return new Promise((resolve) => {
      try {
        const request = db.transaction(StoreName, "readonly").objectStore(StoreName).get(name);
        request.onsuccess = () => decode(request.result).then(resolve);
        request.onerror = () => resolve(null);
      } catch {
        resolve(null);
      }
    });
  }

  // Keeps the colouring in memory at once and writes it, as PNG where the browser can make
  // one off the page's thread (a colouring's flat areas pack some fifty times smaller), else
  // as its pixels; `now` writes the pixels at once (a page being closed has no time to wait).
  // Resolves when it is stored (false when the browser refused it).
  async save(name: string, colouring: Colouring, now = false): Promise<boolean> {
    this.memory.set(name, colouring);
    const turn = (this.turns.get(name) ?? 0) + 1;
    this.turns.set(name, turn);
    const png = now ? null : await encodePng(colouring);
    // A later save of the same picture has overtaken this one: its colouring is newer.
    if (this.turns.get(name) !== turn) return true;
    const { width, height } = colouring;
    const stored = await this.write(name, png ? { width, height, png } : { width, height, pixels: colouring.pixels.slice().buffer });
    // Once stored, the browser holds it: memory keeps only what it refused.
    if (stored && this.turns.get(name) === turn) this.memory.delete(name);
    return stored;
  }
  private readonly turns = new Map<string, number>();

  // Writes every colouring not yet stored as its pixels, beginning now (for a page being
  // closed, which cannot wait for a PNG to be made).
  flush(): void {
    for (const [name, colouring] of this.memory) if (colouring) void this.save(name, colouring, true);
  }

  remove(name: string): Promise<boolean> {
    this.memory.set(name, null);
    this.turns.set(name, (this.turns.get(name) ?? 0) + 1);
    return this.write(name, undefined);
  }

  private write(name: string, record: object | undefined): Promise<boolean> {
    if (this.opened !== undefined) return this.writeTo(this.opened, name, record);
    return this.database.then((db) => this.writeTo(db, name, record));
  }

  private writeTo(db: IDBDatabase | null, name: string, record: object | undefined): Promise<boolean> {
    if (!db) return Promise.resolve(false);
    return new Promise((resolve) => {
      try {
        const transaction = db.transaction(StoreName, "readwrite");
        const store = transaction.objectStore(StoreName);
        if (record) store.put(record, name);
        else store.delete(name);
        // Committed now rather than when the page's task ends: a page being left may not
        // get that far.
        transaction.commit?.();
        transaction.oncomplete = () => resolve(true);
        const fail = () => {
          this.refused();
          resolve(false);
        };
        transaction.onerror = fail;
        transaction.onabort = fail;
      } catch {
        this.refused();
        resolve(false);
      }
    });
  }
}

async function encodePng(c: Colouring): Promise<ArrayBuffer | null> {
  if (typeof OffscreenCanvas === "undefined") return null;
  try {
    const canvas = new OffscreenCanvas(c.width, c.height);
    const context = canvas.getContext("2d");
    if (!context) return null;
    context.putImageData(new ImageData(new Uint8ClampedArray(c.pixels), c.width, c.height), 0, 0);
    return await (await canvas.convertToBlob({ type: "image/png" })).arrayBuffer();
  } catch {
    return null;
  }
}

async function decodePng(png: ArrayBuffer, width: number, height: number): Promise<Uint8ClampedArray | null> {
  try {
    const image = await createImageBitmap(new Blob([png], { type: "image/png" }), {
      premultiplyAlpha: "none",
      colorSpaceConversion: "none",
    });
    if (image.width !== width || image.height !== height) return null;
    const canvas = new OffscreenCanvas(width, height);
    const context = canvas.getContext("2d", { willReadFrequently: true });
    if (!context) return null;
    context.drawImage(image, 0, 0);
    image.close();
    return context.getImageData(0, 0, width, height).data;
  } catch {
    return null;
  }
}

// A kept colouring, or nothing for a record this page cannot read (damaged, from elsewhere).
async function decode(record: unknown): Promise<Colouring | null> {
  if (!record || typeof record !== "object") return null;
  const r = record as { width?: unknown; height?: unknown; pixels?: unknown; png?: unknown };
  if (typeof r.width !== "number" || typeof r.height !== "number" || r.width < 1 || r.height < 1) return null;
  const { width, height } = r;
  if (r.png instanceof ArrayBuffer) {
    const pixels = await decodePng(r.png, width, height);
    return pixels ? { width, height, pixels } : null;
  }
  if (!(r.pixels instanceof ArrayBuffer) || r.pixels.byteLength !== width * height * 4) return null;
  return { width, height, pixels: new Uint8ClampedArray(r.pixels) };
}
