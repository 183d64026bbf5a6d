#pragma once
#include "import/CleanPage.h"

#include <QImage>
#include <QString>

namespace pinxel {

// What a parent sees in a page made of a photo, as figures.
struct PageFigures {
  int areas = 0;             // areas of at least 400 pixels (at 1600x1200)
  int smallAreas = 0;        // areas smaller than that
  double largestShare = 0;   // the largest area's share of the page
  double inkShare = 0;       // black's share of the page
  bool blackMasses = false;  // black left after an erosion by a 25x25 square
  double linesOnEdges = 0;   // share of the line pixels within 8 pixels of a strong edge of the photo
  double edgesDrawn = 0;     // share of the photo's strongest edge pixels within 8 pixels of a line
  QString describe() const;
};

// `page` made of `photo`: the photo is fitted into page.placedRect, smoothed, and its edges
// found there (the frame line around the picture is not counted as a line on an edge).
PageFigures MeasurePage(const CleanedPage& page, const QImage& photo);

// How a page draws a photo's subject, given the subject's mask (any size, white on the subject).
struct SubjectFigures {
  double outlineDrawn = 0;  // share of the subject's outline with a line within 14 page pixels
  int areasInside = 0;      // areas of at least 400 pixels lying mostly on the subject
  int areasOutside = 0;     // and elsewhere (the frame's inside counted as background)
  QString describe() const;
};

SubjectFigures MeasureSubject(const CleanedPage& page, const QImage& subjectMask);

}  // namespace pinxel
