#pragma once
// Made-up pictures for the benchmarks, the same on every run.
#include <QImage>
#include <QPoint>

namespace pinxel {

// A colouring-book line drawing: thick black lines on white, antialiased edges.
QImage LineDrawing(int width, int height);
// LineDrawing at 1600 x 1200 rescaled to the size, as the program shows it; start lies in
// its big background area.
QImage ScaledLineDrawing(int width, int height, QPoint& start);
// A perfect maze of 2-pixel corridors between 1-pixel walls; start lies in a corridor.
QImage Maze(int width, int height, QPoint& start);
// A background around about a hundred ring-shaped islands (a night sky full of stars, a
// spotted dinosaur), drawn at 1600 x 1200 and rescaled to the size; start lies outside them.
QImage ManyIslands(int width, int height, QPoint& start);
// White with a few small black marks; start lies on the paper.
QImage NearlyWhitePage(int width, int height, QPoint& start);

}  // namespace pinxel
