/*
 * Draws each test scene on a fixed 800x600 logical canvas that the painter scales to the requested
 * size, then roughens some scenes to look like photos or JPEG saves. DrawScene opens one QPainter
 * on an RGB32 image and hands it to the drawing routine for the scene. It closes the painter
 * before any pixel work. Photo and Teddy then go through AsPhoto, ColouredPage only through JPEG,
 * Butterfly through fine grain and JPEG, and the rest come back as drawn. Every random generator
 * has a fixed seed, so a scene's pixels repeat from run to run.
 */
#include "tests/import/ColourScenes.h"

#include "tests/import/DegradedPage.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace pinxel {

namespace {
// The house scene in a 800x600 frame; `outline` pen for every shape (Qt::NoPen for none).
void DrawHouse(QPainter& painter, const QPen& outline, bool shaded) {
  // The gradient runs from y 0 to 400, and the fill below that pads with the end colour. Unshaded,
  // both stops are equal, so the sky is flat; shaded, it lightens towards the horizon.
  QLinearGradient sky(0, 0, 0, 400);
  sky.setColorAt(0, QColor(70, 130, 220));
  sky.setColorAt(1, shaded ? QColor(190, 215, 245) : QColor(70, 130, 220));
  painter.fillRect(QRect(0, 0, 800, 600), sky);
  // This pen stays set for every later shape, so a 5-pixel black pen outlines all of them, while
  // Qt::NoPen leaves fills meeting edge to edge.
  painter.setPen(outline);
  painter.setBrush(QColor(250, 210, 40));
  painter.drawEllipse(QPointF(650, 110), 70, 70);
  QPainterPath hill;
  hill.moveTo(0, 420);
  // The hill's top sags from y 420 on the left to 430 on the right, pulled up towards the control
  // points at 330, then closes along the bottom edge.
  hill.cubicTo(250, 330, 550, 330, 800, 430);
  hill.lineTo(800, 600);
  hill.lineTo(0, 600);
  hill.closeSubpath();
  painter.setBrush(QColor(60, 160, 60));
  painter.drawPath(hill);
  painter.setBrush(QColor(200, 60, 50));
  painter.drawRect(QRectF(200, 260, 240, 180));
  painter.setBrush(QColor(120, 70, 40));
  // The roof's base at y 265 overlaps the wall top at 260 by 5 pixels and overhangs 20 pixels on
  // each side.
  painter.drawPolygon(QPolygonF({QPointF(180, 265), QPointF(320, 150), QPointF(460, 265)}));
  painter.setBrush(QColor(150, 210, 240));
  painter.drawRect(QRectF(240, 300, 60, 60));
  painter.drawRect(QRectF(340, 300, 60, 60));
  painter.setBrush(QColor(90, 50, 30));
  painter.drawRect(QRectF(300, 370, 40, 70));
  painter.setBrush(QColor(240, 240, 250));
  painter.drawEllipse(QPointF(120, 110), 80, 35);
  painter.setBrush(QColor(110, 110, 120));
  // The chimney is drawn after the roof, so it covers it from y 170 to 230.
  painter.drawRect(QRectF(380, 170, 35, 60));
  // Two trees and a row of flowers.
  for (const double x : {560.0, 700.0}) {
    painter.setBrush(QColor(110, 70, 30));
    painter.drawRect(QRectF(x - 15, 330, 30, 110));
    painter.setBrush(QColor(30, 110, 40));
    // The crown spans y 230 to 370, so it covers the top of the trunk, which starts at 330.
    painter.drawEllipse(QPointF(x, 300), 60, 70);
  }
  const QColor petals[] = {QColor(230, 60, 150), QColor(250, 250, 250), QColor(150, 60, 220), QColor(250, 130, 30)};
  for (int i = 0; i < 4; ++i) {
    painter.setBrush(petals[i]);
    // Flowers sit at x 80, 190, 300 and 410, each a 32-radius petal disc under a 12-radius yellow
    // centre.
    painter.drawEllipse(QPointF(80 + i * 110, 520), 32, 32);
    painter.setBrush(QColor(250, 220, 40));
    painter.drawEllipse(QPointF(80 + i * 110, 520), 12, 12);
  }
}

void DrawLogo(QPainter& painter) {
  painter.fillRect(QRect(0, 0, 800, 600), QColor(30, 60, 140));
  // The 10-pixel white pen outlines every field, so white bands part the colours.
  QPen white(Qt::white, 10);
  painter.setPen(white);
  painter.setBrush(QColor(240, 150, 30));
  painter.drawEllipse(QPointF(400, 300), 230, 230);
  painter.setBrush(QColor(220, 40, 60));
  // Angles are in sixteenths of a degree. The three pies cover 90 to 210, 210 to 330 and 330 to
  // 390 degrees, leaving the 30 to 90 degree wedge in the orange disc beneath.
  painter.drawPie(QRectF(170, 70, 460, 460), 90 * 16, 120 * 16);
  painter.setBrush(QColor(40, 170, 90));
  painter.drawPie(QRectF(170, 70, 460, 460), 210 * 16, 120 * 16);
  painter.setBrush(QColor(120, 60, 170));
  painter.drawPie(QRectF(170, 70, 460, 460), 330 * 16, 60 * 16);
  painter.setBrush(QColor(250, 220, 40));
  painter.drawEllipse(QPointF(400, 300), 90, 90);
  painter.setBrush(QColor(240, 110, 60));
  painter.drawEllipse(QPointF(400, 300), 40, 40);
  const QColor corners[] = {QColor(220, 40, 60), QColor(40, 170, 90), QColor(250, 220, 40), QColor(240, 150, 30)};
  for (int i = 0; i < 4; ++i) {
    painter.setBrush(corners[i]);
    // i%2 picks the x and i/2 the y, so i = 0 to 3 give (80,80), (720,80), (80,520) and (720,520).
    painter.drawEllipse(QPointF(i % 2 ? 720 : 80, i / 2 ? 520 : 80), 50, 50);
  }
}

void DrawCrayon(QPainter& painter) {
  painter.fillRect(QRect(0, 0, 800, 600), QColor(250, 250, 245));
  QRandomGenerator random(7);
  const auto stroke = [&](const QColor& colour, const QPolygonF& points) {
    // The first point is exact, and each later one moves by [-2, 2) in each axis. A closed
    // outline's last point can therefore miss its start by up to 2 pixels.
    QPainterPath path(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
      path.lineTo(points[i] + QPointF(random.bounded(4.0) - 2, random.bounded(4.0) - 2));
    painter.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
  };
  QPolygonF sun;
  // There are 37 points in steps of 0.1745 rad; i = 36 gives 6.282, just short of a full turn.
  for (int i = 0; i <= 36; ++i) sun << QPointF(650 + 60 * std::cos(i * 0.1745), 120 + 60 * std::sin(i * 0.1745));
  stroke(QColor(240, 170, 20), sun);
  stroke(QColor(200, 40, 40), QPolygonF({{200, 260}, {440, 260}, {440, 440}, {200, 440}, {200, 260}}));
  stroke(QColor(120, 70, 40), QPolygonF({{180, 265}, {320, 150}, {460, 265}}));
  stroke(QColor(40, 140, 40), QPolygonF({{0, 480}, {200, 470}, {450, 475}, {800, 470}}));
  stroke(QColor(40, 80, 200), QPolygonF({{300, 440}, {300, 370}, {340, 370}, {340, 440}}));
}

void DrawColouredPage(QPainter& painter) {
  painter.fillRect(QRect(0, 0, 800, 600), QColor(100, 160, 225));
  // The round-capped 6-pixel black pen outlines every shape on the page.
  painter.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QPointF(400, 350), 330, 110);       // the leaf
  // The vein spans x 80 to 720 inside a leaf spanning 70 to 730, so both of its ends stop open,
  // short of the outline.
  painter.drawLine(QPointF(80, 360), QPointF(720, 340));  // its middle vein
  painter.setBrush(QColor(225, 55, 50));
  painter.drawEllipse(QPointF(400, 330), 120, 120);        // the beetle's body on it, coloured red
  // The line runs from the body's top (210) to its bottom (450), parting it into two red areas.
  painter.drawLine(QPointF(400, 210), QPointF(400, 450));  // its wings parted
  painter.setBrush(Qt::black);
  for (const QPointF spot : {QPointF(345, 290), QPointF(455, 290), QPointF(350, 380), QPointF(450, 380)})
    painter.drawEllipse(spot, 18, 18);  // its spots
  painter.setBrush(Qt::white);
  painter.drawEllipse(QPointF(400, 170), 50, 45);         // its head
  painter.drawLine(QPointF(380, 128), QPointF(350, 60));  // antennae
  painter.drawLine(QPointF(420, 128), QPointF(450, 60));
  painter.drawArc(QRectF(380, 170, 40, 25), 200 * 16, 140 * 16);  // a smile
  painter.setBrush(Qt::black);
  painter.drawEllipse(QPointF(382, 158), 2, 2);  // eyes, 10 pixels across with the pen
  painter.drawEllipse(QPointF(418, 158), 2, 2);
  painter.setBrush(Qt::white);
  for (int i = 0; i < 8; ++i) {  // the sun's rays around a white sun
    // Rays sit every 45 degrees from radius 70 to 100, outside the 50-radius sun, so each one is a
    // stroke standing free.
    const double angle = i * M_PI / 4;
    painter.drawLine(QPointF(110 + 70 * std::cos(angle), 100 + 70 * std::sin(angle)),
                     QPointF(110 + 100 * std::cos(angle), 100 + 100 * std::sin(angle)));
  }
  painter.drawEllipse(QPointF(110, 100), 50, 50);
  painter.drawRoundedRect(QRectF(560, 60, 160, 60), 30, 30);  // a cloud
}

// Soft light from one corner, grain and blur, as a phone photo has.
// A butterfly on leaves, as a photo sees it close up: dark wings with orange fields, rows of
// small white spots along their rims and between the fields.
void DrawButterfly(QPainter& painter) {
  painter.fillRect(QRect(0, 0, 800, 600), QColor(70, 120, 60));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(100, 150, 70));
  painter.drawEllipse(QPointF(150, 480), 220, 120);
  painter.drawEllipse(QPointF(680, 120), 200, 110);
  // With a fixed seed, the spots' vertical jitter of 0 to 5 pixels is the same on every run.
  QRandomGenerator random(5);
  for (const int side : {-1, 1}) {
    // Mirrors x about 400, so the same coordinates draw the left wing (side -1) and the right wing
    // (side 1).
    const auto at = [&](double x, double y) { return QPointF(400 + side * x, y); };
    painter.setBrush(QColor(35, 25, 20));
    painter.drawPolygon(QPolygonF({at(10, 280), at(120, 90), at(330, 80), at(300, 250), at(20, 300)}));
    painter.drawPolygon(QPolygonF({at(15, 300), at(250, 290), at(220, 470), at(60, 500)}));
    painter.setBrush(QColor(235, 120, 25));
    painter.drawPolygon(QPolygonF({at(40, 270), at(130, 120), at(200, 115), at(150, 260)}));
    painter.drawPolygon(QPolygonF({at(170, 250), at(215, 115), at(290, 110), at(270, 235)}));
    painter.drawPolygon(QPolygonF({at(40, 320), at(130, 310), at(110, 450), at(70, 470)}));
    painter.drawPolygon(QPolygonF({at(140, 310), at(225, 305), at(200, 440), at(125, 455)}));
    painter.setBrush(QColor(250, 250, 245));
    // Spots along the rims and along the dark veins.
    for (int i = 0; i < 14; ++i) painter.drawEllipse(at(125 + i * 15, 92 + random.bounded(0, 6)), 4.5, 4.5);
    // Nine spots run down the forewing's outer rim, from (310,105) to (286,241) before mirroring.
    for (int i = 0; i < 9; ++i) painter.drawEllipse(at(310 - i * 3, 105 + i * 17), 4, 4);
    // Twelve spots climb the hindwing rim, from (70,480) to (235,326).
    for (int i = 0; i < 12; ++i) painter.drawEllipse(at(70 + i * 15, 480 - i * 14), 4, 4);
    // Six spots in a column at x 160, y 125 to 235, lie between the forewing's two orange fields.
    for (int i = 0; i < 6; ++i) painter.drawEllipse(at(160, 125 + i * 22), 3.5, 3.5);
  }
  painter.setBrush(QColor(20, 15, 10));
  // The body is drawn after both wings, so it covers their roots.
  painter.drawEllipse(QPointF(400, 300), 14, 120);
  painter.drawEllipse(QPointF(400, 170), 16, 16);
}

// A teddy bear sitting on a patterned carpet, or (as `mask`) its shape alone, white on black.
void DrawTeddy(QPainter& painter, bool mask) {
  if (mask) {
    painter.fillRect(QRect(0, 0, 800, 600), Qt::black);
  } else {
    painter.fillRect(QRect(0, 0, 800, 600), QColor(150, 40, 50));
    QRandomGenerator random(23);
    painter.setPen(Qt::NoPen);
    for (int y = 0; y < 600; y += 24)
      for (int x = (y / 24 % 2) * 24; x < 800; x += 48) {
        // Red varies from 155 to 185 per square.
        painter.setBrush(QColor(170 + random.bounded(-15, 16), 60, 60));
        painter.drawRect(QRect(x, y, 24, 24));
      }
    painter.setBrush(QColor(220, 190, 120));
    for (int x = 0; x < 800; x += 80) painter.drawRect(QRect(x, 560, 40, 8));
  }
  // In the mask, both colours are white, so only the silhouette matters.
  const QColor fur = mask ? Qt::white : QColor(160, 105, 55), light = mask ? Qt::white : QColor(225, 190, 140);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fur);
  painter.drawEllipse(QPointF(330, 170), 45, 45);  // ears
  painter.drawEllipse(QPointF(470, 170), 45, 45);
  painter.drawEllipse(QPointF(400, 400), 130, 150);  // body
  painter.drawEllipse(QPointF(255, 380), 45, 90);    // arms
  painter.drawEllipse(QPointF(545, 380), 45, 90);
  painter.drawEllipse(QPointF(320, 530), 70, 50);  // legs
  painter.drawEllipse(QPointF(480, 530), 70, 50);
  painter.drawEllipse(QPointF(400, 240), 100, 90);  // head
  // The mask stops here: it is the union of the fur shapes, with no inner details.
  if (mask) return;
  painter.setBrush(light);
  painter.drawEllipse(QPointF(330, 170), 22, 22);
  painter.drawEllipse(QPointF(470, 170), 22, 22);
  painter.drawEllipse(QPointF(400, 275), 45, 35);  // muzzle
  painter.drawEllipse(QPointF(400, 420), 80, 95);  // belly
  painter.drawEllipse(QPointF(320, 540), 35, 28);  // soles
  painter.drawEllipse(QPointF(480, 540), 35, 28);
  painter.setBrush(QColor(25, 15, 10));
  painter.drawEllipse(QPointF(365, 225), 9, 11);  // eyes, nose
  painter.drawEllipse(QPointF(435, 225), 9, 11);
  painter.drawEllipse(QPointF(400, 262), 12, 8);
  painter.setPen(QPen(QColor(25, 15, 10), 3));
  painter.drawLine(QPointF(400, 270), QPointF(400, 290));
}

QImage AsPhoto(QImage image) {
  QRandomGenerator random(11);
  for (int y = 0; y < image.height(); ++y) {
    // Reading rows as QRgb relies on the image being Format_RGB32, as DrawScene makes it.
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Light falls from 1.0 at (0,0) towards 0.75 at the far corner; at (799,599) in 800x600 it
      // is about 0.7504.
      const double light = 0.75 + 0.25 * (1.0 - double(x + y) / (image.width() + image.height()));
      // One grain value per pixel goes to all three channels, so the noise changes brightness, not
      // hue.
      const int grain = random.bounded(-12, 13);
      const auto channel = [&](int v) { return std::clamp(int(v * light) + grain, 0, 255); };
      row[x] = qRgb(channel(qRed(row[x])), channel(qGreen(row[x])), channel(qBlue(row[x])));
    }
  }
  // A blur: the picture shrunk and enlarged again, smoothly.
  image = image.scaled(image.size() / 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
              .scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // The JPEG result is converted to RGB32 again, so callers always get that format.
  return ThroughJpeg(image, 75).convertToFormat(QImage::Format_RGB32);
}
}  // namespace

QImage DrawScene(Scene scene, QSize size) {
  // The image is not filled first, because every drawing routine fills the whole 800x600 frame
  // before anything else.
  QImage image(size, QImage::Format_RGB32);
  {
    // The painter lives in this block so it ends before the pixel loops below read or change the
    // image.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // For example, 400x300 halves every coordinate; sizes that are not 4:3 stretch the scene.
    painter.scale(size.width() / 800.0, size.height() / 600.0);
    switch (scene) {
      case Scene::CartoonOutlined: DrawHouse(painter, QPen(Qt::black, 5), false); break;
      case Scene::CartoonFlat: DrawHouse(painter, Qt::NoPen, false); break;
      case Scene::Photo: DrawHouse(painter, Qt::NoPen, true); break;
      case Scene::Crayon: DrawCrayon(painter); break;
      case Scene::Logo: DrawLogo(painter); break;
      case Scene::ColouredPage: DrawColouredPage(painter); break;
      case Scene::Butterfly: DrawButterfly(painter); break;
      case Scene::Teddy: DrawTeddy(painter, false); break;
      case Scene::TeddyMask: DrawTeddy(painter, true); break;
    }
  }
  // The coloured page gets only JPEG artefacts, with no grain or blur.
  if (scene == Scene::ColouredPage) return ThroughJpeg(image, 85).convertToFormat(QImage::Format_RGB32);
  if (scene == Scene::Butterfly) {
    // Sharp as a close-up: a little grain and JPEG, no blur.
    QRandomGenerator random(17);
    for (int y = 0; y < image.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        // Grain of -8 to 8 is added equally to each channel, finer than AsPhoto's -12 to 12.
        const int grain = random.bounded(-8, 9);
        const auto channel = [&](int v) { return std::clamp(v + grain, 0, 255); };
        row[x] = qRgb(channel(qRed(row[x])), channel(qGreen(row[x])), channel(qBlue(row[x])));
      }
    }
    return ThroughJpeg(image, 85).convertToFormat(QImage::Format_RGB32);
  }
  // Photo and Teddy get the full photo treatment; TeddyMask stays exact so the mask keeps hard
  // edges.
  return scene == Scene::Photo || scene == Scene::Teddy ? AsPhoto(image) : image;
}

}  // namespace pinxel
