#pragma once
// Reading and writing the images of the fill and scale commands.
#include <QImage>
#include <QString>
#include <vector>

namespace pinxel {

// A picture file (.pinx), a colouring-state file (.pinxv) or any image Qt reads, as
// Format_RGB32 with transparent parts on white paper. Throws with the message text.
QImage ReadToolImage(const QString& path);
// PNG, JPEG or (.bmp) a 24-bit BMP, chosen by the extension; written beside and renamed.
void WriteToolImage(const QImage& image, const QString& path);
// The median of the run times, in milliseconds.
double MedianMs(std::vector<double> times);

}  // namespace pinxel
