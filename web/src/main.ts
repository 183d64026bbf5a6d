// The page's start: reads the design table, the picture list and the media list the build
// wrote, loads the colouring core, makes the book and wires the keys, the about window,
// the settings, the output and the keeping of colourings.
import { Book, reportError, showMessage } from "./book";
import { loadCore } from "./core";
import { WindowDesign } from "./design";
import { handleKey } from "./keys";
import { Music } from "./music";
import { canShareFiles, printPicture, savePicture, sharePicture } from "./output";
import { PictureEntry } from "./pictures";
import { Sounds } from "./sound";
import { ColouringStore } from "./store";
import { openAbout, openSaveMenu, openSettings, outputHidden } from "./dialogs";

interface MediaList {
  clips: { select: string; down: string; smazat: string };
  names: string[];
  songs: string[];
}

export const StorageRefused =
  "Prohlížeč nedovolil uložit vybarvené obrázky. Obrázek zůstane vybarvený, dokud je stránka otevřená.";

async function json<T>(url: string): Promise<T> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`Soubor ${url} se nepodařilo načíst.`);
  return (await response.json()) as T;
}

async function start(): Promise<void> {
  const root = document.getElementById("book");
  if (!root) return;
  // The core compiles while the lists are read.
  const seed = (Date.now() ^ Math.floor(Math.random() * 0x7fffffff)) >>> 0;
  const corePromise = loadCore(new URL("core/pinxel-core.mjs", document.baseURI).href, seed);
  const [design, pictures, media] = await Promise.all([
    json<WindowDesign>("data/design.json"),
    json<PictureEntry[]>("data/pictures.json"),
    json<MediaList>("data/media.json"),
  ]);
  performance.mark("pinxel-data");
  const core = await corePromise;
  performance.mark("pinxel-core");
  const random = (below: number) => Math.floor(Math.random() * below);
  const sounds = new Sounds("media/", media.clips, media.names, random);
  const music = new Music(media.songs, "songs/", random);
  sounds.onState = (state) => (root.dataset.audio = state);
  music.onSong = (song) => (root.dataset.song = song);
  const store = new ColouringStore(() => showMessage(StorageRefused));
  const book = new Book({ design, pictures, core, sounds, store, root, artBase: "art/", pictureBase: "pictures/" });
  const canvas = () => document.querySelector<HTMLCanvasElement>('canvas[data-name="PB1"]')!;
  const pictureName = () => pictures[book.pictureIndex]?.name ?? "Obrazek";
  book.commands = {
    about: () => openAbout(() => book.commands?.settings()),
    print: () => printPicture(canvas()),
    save: () => {
      if (canShareFiles())
        openSaveMenu(
          () => void savePicture(canvas(), pictureName()),
          () => void sharePicture(canvas(), pictureName()),
        );
      else void savePicture(canvas(), pictureName());
    },
    musicToggle: () => music.toggle(),
    musicNext: () => music.next(),
    musicVolume: (step) => music.changeVolume(step),
    musicOn: () => music.on,
    settings: () => openSettings((hidden) => book.setOutputHidden(hidden)),
  };
  performance.mark("pinxel-window");
  book.setOutputHidden(outputHidden());
  book.showMusic();
  book.layout();

  // Audio may start only from a touch, a click or a key.
  const unlock = () => {
    sounds.unlock();
    music.unlock();
  };
  for (const type of ["pointerdown", "keydown"]) window.addEventListener(type, unlock, { capture: true });

  window.addEventListener("resize", () => book.layout());
  window.addEventListener("orientationchange", () => book.layout());
  window.addEventListener("keydown", (e) => handleKey(e, book));
  // A long press or right click never opens the browser's menu over the book.
  window.addEventListener("contextmenu", (e) => e.preventDefault());
  // The colouring is kept whenever the page may be left: hidden, closed, reloaded.
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") void book.keepColouring();
    music.pageHidden(document.visibilityState === "hidden");
  });
  window.addEventListener("pagehide", () => void book.keepColouring(true));

  if (pictures.length) await book.goTo(0);
  performance.mark("pinxel-picture");
  root.dataset.ready = "1";

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch(() => undefined);
  }
}

start().catch(reportError);
