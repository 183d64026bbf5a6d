/*
 * Builds synthetic pictures for colouring benchmarks, from an antialiased line drawing to a maze,
 * most of them with a start point for a fill. Random content comes from fixed seeds, so every run
 * produces the same pixels.
 */
#include "BenchPictures.h"

#include "colouring/Resample.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <random>
#include <vector>

namespace pinxel {

QImage LineDrawing(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Drawing uses a 1600 by 1200 design space scaled to the target, and the pen width scales with
  // it.
  painter.scale(width / 1600.0, height / 1200.0);
  painter.setPen(QPen(Qt::black, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  // A house with windows and a door, a sun, a tree, hills and flowers.
  painter.drawRect(300, 500, 500, 450);
  painter.drawPolyline(QPolygonF({QPointF(250, 520), QPointF(550, 250), QPointF(850, 520)}));
  for (int i = 0; i < 2; ++i) {
    painter.drawRect(360 + i * 270, 580, 120, 120);
    painter.drawLine(420 + i * 270, 580, 420 + i * 270, 700);
    painter.drawLine(360 + i * 270, 640, 480 + i * 270, 640);
  }
  painter.drawRoundedRect(490, 760, 120, 190, 40, 40);
  painter.drawEllipse(QPointF(1300, 230), 120, 120);
  for (int i = 0; i < 12; ++i) {
    painter.save();
    painter.translate(1300, 230);
    // Twelve rays at 30-degree steps, each starting 30 units outside the sun's 120 radius.
    painter.rotate(i * 30);
    painter.drawLine(150, 0, 220, 0);
    painter.restore();
  }
  painter.drawRect(1100, 700, 60, 250);
  painter.drawEllipse(QPointF(1130, 600), 150, 130);
  QPainterPath hills;
  hills.moveTo(0, 1000);
  hills.cubicTo(400, 900, 800, 1100, 1600, 950);
  painter.drawPath(hills);
  for (int i = 0; i < 6; ++i) {
    const QPointF centre(150 + i * 250, 1100);
    for (int petal = 0; petal < 5; ++petal) {
      painter.save();
      painter.translate(centre);
      painter.rotate(petal * 72);
      painter.drawEllipse(QPointF(0, -30), 15, 28);
      painter.restore();
    }
  }
  return image;
}

QImage ScaledLineDrawing(int width, int height, QPoint& start) {
  // A tenth in from the top-left corner corresponds to design point (160, 120), away from every
  // shape drawn.
  start = QPoint(width / 10, height / 10);  // the sky
  return ResampleBilinear(LineDrawing(1600, 1200), width, height);
}

QImage ManyIslands(int width, int height, QPoint& start) {
  QImage image(1600, 1200, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 6));
    painter.setBrush(Qt::NoBrush);
    // A 12 x 9 grid of cells, one ring of random size and place in each, none touching
    // another or the cell's edge, so the background between them is one area.
    std::mt19937 random(5);
    for (int row = 0; row < 9; ++row)
      for (int column = 0; column < 12; ++column) {
        // Radius is 18 to 49. Slack is how far the centre may move from the cell middle while
        // keeping 8 units from the cell edge; for radius 30 it is 133/2 - 30 - 8 = 28.5.
        const double radius = 18 + random() % 32;
        const double slack = 133 / 2.0 - radius - 8;
        const double x = column * 133.3 + 66 + (int(random() % 201) - 100) / 100.0 * slack;
        const double y = row * 133.3 + 66 + (int(random() % 201) - 100) / 100.0 * slack;
        // Cells where row mod 3 equals column mod 4 get a star, for example (0, 0) and row 1
        // column 5.
        if (row % 3 == column % 4) {
          // Now and then a star instead of a circle.
          QPolygonF star;
          for (int point = 0; point < 10; ++point) {
            // Ten points 36 degrees apart alternate between the full radius and 0.45 of it,
            // starting straight up.
            const double angle = point * 3.14159265 / 5;
            const double r = point % 2 ? radius * 0.45 : radius;
            star << QPointF(x + r * std::sin(angle), y - r * std::cos(angle));
          }
          painter.drawPolygon(star);
        } else {
          painter.drawEllipse(QPointF(x, y), radius, radius * 0.8);
        }
      }
  }
  start = QPoint(2, 2);
  return ResampleBilinear(image, width, height);
}

QImage Maze(int width, int height, QPoint& start) {
  // Cells on a pitch of 3: 2 pixels of corridor, 1 of wall.
  const int columns = (width - 1) / 3, rows = (height - 1) / 3;
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::black);
  auto open = [&](int x, int y, int w, int h) {
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x; xx < x + w; ++xx) image.setPixel(xx, yy, 0xffffffffu);
  };
  // Depth-first backtracking carves to a random unseen neighbour and pushes it, or pops when there
  // is none. The result is a maze with exactly one path between any two cells.
  std::mt19937 random(1);
  std::vector<char> seen(std::size_t(columns) * rows);
  std::vector<std::pair<int, int>> stack{{0, 0}};
  seen[0] = 1;
  open(1, 1, 2, 2);
  while (!stack.empty()) {
    const auto [cx, cy] = stack.back();
    std::pair<int, int> choices[4];
    int count = 0;
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : steps) {
      const int nx = cx + step[0], ny = cy + step[1];
      if (nx >= 0 && ny >= 0 && nx < columns && ny < rows && !seen[std::size_t(ny) * columns + nx])
        choices[count++] = {nx, ny};
    }
    if (count == 0) {
      stack.pop_back();
      continue;
    }
    const auto [nx, ny] = choices[random() % count];
    seen[std::size_t(ny) * columns + nx] = 1;
    open(1 + 3 * nx, 1 + 3 * ny, 2, 2);
    // Knock down the wall between the two cells.
    open(1 + 3 * std::min(cx, nx) + (nx != cx ? 2 : 0), 1 + 3 * std::min(cy, ny) + (ny != cy ? 2 : 0), nx != cx ? 1 : 2,
         ny != cy ? 1 : 2);
    stack.push_back({nx, ny});
  }
  start = QPoint(1, 1);
  return image;
}

QImage NearlyWhitePage(int width, int height, QPoint& start) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // Two small black marks on a white page, so a fill from the corner covers nearly every pixel.
  painter.fillRect(width / 3, height / 3, 6, 6, Qt::black);
  painter.fillRect(2 * width / 3, height / 2, 20, 3, Qt::black);
  start = QPoint(0, 0);
  return image;
}

}  // namespace pinxel
