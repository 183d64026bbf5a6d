#pragma once
#include <QImage>
#include <QSize>

namespace pinxel {

// Colour pictures drawn by the tests, for the kinds of image a family brings: a scene of a
// house under the sun on a hill, as a flat cartoon (with or without black outlines), as a
// photo (soft, shaded, noisy, through JPEG), as a child's crayon drawing on white paper;
// a logo of colour fields with white outlines between them; and a colouring page coloured in
// part and saved as JPEG (a red beetle with black spots on a white leaf: areas beside areas of
// their own colour, parted only by their black outlines, and strokes that end open); a
// butterfly close up, its dark wings dotted with many small white spots; a photo of a teddy bear
// on a patterned carpet, and its shape alone (white on black) as the mask of the photo's subject.
// Format_RGB32.
enum class Scene { CartoonOutlined, CartoonFlat, Photo, Crayon, Logo, ColouredPage, Butterfly, Teddy, TeddyMask };

QImage DrawScene(Scene scene, QSize size = QSize(800, 600));

}  // namespace pinxel
