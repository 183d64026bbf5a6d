#include "output/PrintPage.h"

#include "output/OutputErrors.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>
#include <stdexcept>

using namespace PrintPageGeometry;

namespace {
// Tenths of a millimetre to the page's hundredths.
constexpr int TenthsToHundredths(int tenths) { return tenths * 10; }

int NaturalExtent(int pixels, double screenDpi) {
  return static_cast<int>(std::lround(pixels * 2540.0 / screenDpi));
}
}  // namespace

QRect PrintFrameRect() {
  const int margin = TenthsToHundredths(MarginTenthsMm);
  return QRect(margin, margin, PageWidth - 2 * margin, PageHeight - 2 * margin);
}

QRect PrintPictureRect(QSize pixels, double screenDpi) {
  const QRect frame = PrintFrameRect();
  const int frameWidth = frame.width();
  const int frameHeight = frame.height();
  int w = NaturalExtent(pixels.width(), screenDpi);
  int h = NaturalExtent(pixels.height(), screenDpi);
  if (w > frameWidth || h > frameHeight) {
    // Too big in either direction: fill the frame, proportions are not kept.
    w = frameWidth;
    h = frameHeight;
  }
  return QRect(frame.left() + (frameWidth - w) / 2, frame.top() + (frameHeight - h) / 2, w, h);
}

void DrawPrintPage(QPainter& painter, const QImage& captured, double screenDpi) {
  painter.save();
  if (!captured.isNull() && screenDpi > 0)
    painter.drawImage(PrintPictureRect(captured.size(), screenDpi), captured);
  QPen pen(Qt::black);
  pen.setWidth(0);  // cosmetic: the thinnest line the device draws
  pen.setStyle(Qt::SolidLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(PrintFrameRect()));
  painter.restore();
}

void ApplyPaperSettings(QPrinter& printer) {
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setFullPage(true);
}

void BeginPrintPage(QPainter& painter, QPrinter& printer) {
  ApplyPaperSettings(printer);
  printer.setDocName(QString());
  if (!painter.begin(&printer))
    throw std::runtime_error("Tisk se nepodařilo zahájit.");
  // Full-page mode puts device (0,0) on the paper's corner.
  painter.setViewport(printer.paperRect(QPrinter::DevicePixel).toRect());
  painter.setWindow(0, 0, PageWidth, PageHeight);
}

void PrintPage(QPrinter& printer, const QImage& captured, double screenDpi) {
  QPainter painter;
  BeginPrintPage(painter, printer);
  DrawPrintPage(painter, captured, screenDpi);
  if (!painter.end())
    throw std::runtime_error("Tisk se nepodařilo dokončit.");
}

void PrintPicture(QWidget* parent, const QImage& captured, double screenDpi) {
  if (captured.isNull())
    throw std::runtime_error(NoPictureMessage);
  QPrinter printer(QPrinter::HighResolution);
  ApplyPaperSettings(printer);
  printer.setDocName(QString());
  QPrintDialog dialog(&printer, parent);
  // Printer and copies only; printing to a PDF file stays offered for machines without a printer.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintShowPageSize);
  dialog.setMinMax(1, 1);
  if (dialog.exec() != QDialog::Accepted)
    return;
  PrintPage(printer, captured, screenDpi);
}
