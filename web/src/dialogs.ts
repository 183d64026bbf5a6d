// The about window, the settings and the save menu: small boxes over the book, closed by
// their buttons (the about window also by a press anywhere on it, as the desktop's).

const NoPrintKey = "pinxel.notisk";

export function outputHidden(): boolean {
  try {
    return localStorage.getItem(NoPrintKey) === "1";
  } catch {
    return false;
  }
}

function overlay(className: string): { shade: HTMLDivElement; box: HTMLDivElement; close: () => void } {
  const shade = document.createElement("div");
  shade.className = "shade";
  const box = document.createElement("div");
  box.className = `dialog ${className}`;
  shade.appendChild(box);
  document.body.appendChild(shade);
  const close = () => shade.remove();
  return { shade, box, close };
}

function element<K extends keyof HTMLElementTagNameMap>(tag: K, className: string, text = ""): HTMLElementTagNameMap[K] {
  const e = document.createElement(tag);
  e.className = className;
  if (text) e.textContent = text;
  return e;
}

export function openAbout(onSettings?: () => void): void {
  const { box, close } = overlay("about");
  const title = element("img", "about-title");
  title.src = "art/about_title.svg";
  title.alt = "Pinxel";
  const closeButton = element("img", "about-close");
  closeButton.src = "art/about_close_N.svg";
  closeButton.alt = "Zavřít";
  closeButton.addEventListener("pointerenter", () => (closeButton.src = "art/about_close_H.svg"));
  closeButton.addEventListener("pointerleave", () => (closeButton.src = "art/about_close_N.svg"));
  const gear = element("img", "about-gear");
  gear.src = "art/gear.svg";
  gear.alt = "Nastavení";
  gear.title = "Nastavení";
  gear.addEventListener("click", (e) => {
    e.stopPropagation();
    close();
    (onSettings ?? (() => openSettings()))();
  });
  const note = element(
    "p",
    "about-note",
    "Tato verze běží v prohlížeči. Vlastní obrázky zatím přidáte jen v programu Pinxel pro počítač.",
  );
  const version = element("p", "about-version", "v.3,01 © tým Pinxel");
  // The maker's address as text only: the book never leads a child out of it.
  const link = element("p", "about-link", "Další obrázky a hry najdete na www.pinxel.cz");
  box.append(title, link, note, version, closeButton, gear);
  box.addEventListener("click", () => close());
}

let settingsChanged: ((hidden: boolean) => void) | null = null;

export function openSettings(onChange?: (hidden: boolean) => void): void {
  if (onChange) settingsChanged = onChange;
  const { box, close } = overlay("settings");
  const heading = element("h2", "settings-title", "Nastavení programu Pinxel");
  const label = element("label", "settings-row");
  const check = element("input", "settings-check");
  check.type = "checkbox";
  check.checked = outputHidden();
  label.append(check, document.createTextNode(" Zakázat tisk a ukládání obrázků"));
  const buttons = element("div", "settings-buttons");
  const ok = element("button", "settings-ok", "Uložit");
  const cancel = element("button", "settings-cancel", "Zavřít");
  ok.addEventListener("click", () => {
    try {
      localStorage.setItem(NoPrintKey, check.checked ? "1" : "0");
    } catch {
      // a browser that keeps nothing: the switch holds for this visit
    }
    settingsChanged?.(check.checked);
    close();
  });
  cancel.addEventListener("click", close);
  buttons.append(ok, cancel);
  const version = element("p", "settings-version", "Verze 3,01");
  box.append(heading, label, buttons, version);
}

export function openSaveMenu(save: () => void, share: () => void): void {
  const { shade, box, close } = overlay("save-menu");
  const saveItem = element("button", "menu-item", "Uložit obrázek jako JPG...");
  const shareItem = element("button", "menu-item", "Odeslat obrázek emailem...");
  saveItem.addEventListener("click", () => {
    close();
    save();
  });
  shareItem.addEventListener("click", () => {
    close();
    share();
  });
  shade.addEventListener("click", (e) => {
    if (e.target === shade) close();
  });
  box.append(saveItem, shareItem);
}
