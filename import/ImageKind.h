#pragma once
#include <QImage>

namespace pinxel {

// What an outside image is, which decides how it becomes a colouring page.
enum class ImageKind {
  LineDrawing,    // dark thin strokes on light, mostly uniform paper (a download, a scan, crayon on paper)
  ColourPicture,  // regions of colour, shading or texture (a photo, a cartoon, a logo)
  Uniform,        // almost one colour everywhere: nothing to colour in
};

// Decided on a small copy of the image, so it costs a few milliseconds at any size. A null
// image is Uniform.
ImageKind ClassifyImage(const QImage& image);

}  // namespace pinxel
