// The bundled pictures as the build lists them: the library's order, each picture's name
// (its file name), its label and its PNG.
export interface PictureEntry {
  name: string;
  label: string; // "nový obrázek" for the blank page until it has a colouring
  file: string;
}
