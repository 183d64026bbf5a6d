// The keyboard, as the desktop's: arrows page and change the music volume, Ctrl with F1 or P
// opens the settings, any other key fills while the keyboard fill is on.
import type { Book } from "./book";

export function handleKey(e: KeyboardEvent, book: Book): void {
  if (document.querySelector(".dialog")) return;
  const modifiers = e.shiftKey || e.ctrlKey || e.altKey || e.metaKey;
  if (e.ctrlKey && (e.key === "F1" || e.code === "KeyP")) {
    e.preventDefault();
    book.commands?.settings();
    return;
  }
  if (modifiers) return;
  switch (e.key) {
    case "ArrowRight":
    case "ArrowLeft":
      e.preventDefault();
      book.soundsForArrowKey();
      if (e.key === "ArrowRight") book.next();
      else book.previous();
      return;
    case "ArrowUp":
      e.preventDefault();
      book.commands?.musicVolume(5);
      return;
    case "ArrowDown":
      e.preventDefault();
      book.commands?.musicVolume(-5);
      return;
    default:
      if (book.colour.keyboardFillMode) {
        e.preventDefault();
        book.keyboardFill();
      }
  }
}
