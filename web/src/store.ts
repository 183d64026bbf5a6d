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

  // Whether this visit has kept a colouring of the picture already.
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
        request.onsuccess = () => resolve(decode(request.result));
        request.onerror = () => resolve(null);
      } catch {
        resolve(null);
      }
    });
  }

  // Keeps the colouring in memory at once and writes it; resolves when it is stored (false
  // when the browser refused it).
  save(name: string, colouring: Colouring): Promise<boolean> {
    this.memory.set(name, colouring);
    return this.write(name, { width: colouring.width, height: colouring.height, pixels: colouring.pixels.buffer.slice(0) });
  }

  remove(name: string): Promise<boolean> {
    this.memory.set(name, null);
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

function decode(record: unknown): Colouring | null {
  if (!record || typeof record !== "object") return null;
  const r = record as { width?: unknown; height?: unknown; pixels?: unknown };
  if (typeof r.width !== "number" || typeof r.height !== "number" || !(r.pixels instanceof ArrayBuffer)) return null;
  if (r.width < 1 || r.height < 1 || r.pixels.byteLength !== r.width * r.height * 4) return null;
  return { width: r.width, height: r.height, pixels: new Uint8ClampedArray(r.pixels) };
}
