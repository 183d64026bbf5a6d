#pragma once
#include <QImage>
#include <QSize>

namespace pinxel {

// Colour pictures drawn by the tests, for the kinds of image a family brings: a scene of a
// house under the sun on a hill, as a flat cartoon (with or without black outlines), as a
// photo (soft, shaded, noisy, through JPEG), as a child's crayon drawing on white paper;
// and a logo of colour fields with white outlines between them. Format_RGB32.
enum class Scene { CartoonOutlined, CartoonFlat, Photo, Crayon, Logo };

QImage DrawScene(Scene scene, QSize size = QSize(800, 600));

}  // namespace pinxel
