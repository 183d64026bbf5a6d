// Print, save and share of the coloured picture.

function jpegBlob(canvas: HTMLCanvasElement): Promise<Blob | null> {
  return new Promise((resolve) => canvas.toBlob(resolve, "image/jpeg", 0.9));
}

// "Tisk": the picture alone on an A4 landscape page (the print stylesheet hides the book).
export function printPicture(canvas: HTMLCanvasElement): void {
  const page = document.getElementById("print-page") as HTMLImageElement | null;
  if (!page) return;
  page.src = canvas.toDataURL("image/png");
  const go = () => window.print();
  if (page.complete) go();
  else page.onload = go;
}

export async function savePicture(canvas: HTMLCanvasElement, name: string): Promise<void> {
  const blob = await jpegBlob(canvas);
  if (!blob) return;
  const url = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = url;
  link.download = `${name}.jpg`;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

export function canShareFiles(): boolean {
  try {
    const probe = new File([new Uint8Array(1)], "Obrazek.jpg", { type: "image/jpeg" });
    return typeof navigator.share === "function" && !!navigator.canShare?.({ files: [probe] });
  } catch {
    return false;
  }
}

// The mail hand-over of the desktop, in a browser: the system's share sheet with the JPEG.
export async function sharePicture(canvas: HTMLCanvasElement, name: string): Promise<void> {
  const blob = await jpegBlob(canvas);
  if (!blob) return;
  const file = new File([blob], "Obrazek.jpg", { type: "image/jpeg" });
  try {
    await navigator.share({ files: [file], title: name, text: "Obrázek z omalovánek Pinxel" });
  } catch {
    // the family closed the share sheet
  }
}
