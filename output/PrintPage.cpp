#include "output/PrintPage.h"

#include "output/OutputErrors.h"
#include "output/SaveDialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pinxel {

using namespace PrintPageGeometry;

namespace {
// Tenths of a millimetre to the page's hundredths.
constexpr int TenthsToHundredths(int tenths) { return tenths * 10; }

int NaturalExtent(int pixels, double screenDpi) { return static_cast<int>(std::lround(pixels * 2540.0 / screenDpi)); }

// Without a printer: says so, and offers to save the page as a PDF file. The name chosen, or
// empty when the family does not want it.
QString AskForPdfFile(QWidget* parent) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Tisk"), QStringLiteral("Není nastavená žádná tiskárna."),
                  QMessageBox::NoButton, parent);
  box.setInformativeText(QStringLiteral("Stránku můžete uložit jako soubor PDF a vytisknout ji později."));
  QPushButton* save = box.addButton(QStringLiteral("Uložit jako PDF…"), QMessageBox::AcceptRole);
  QPushButton* close = box.addButton(QStringLiteral("Zavřít"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(close);
  box.exec();
  if (box.clickedButton() != save) return {};

  QFileDialog dialog(parent, QStringLiteral("Uložit stránku jako PDF"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("Dokument PDF (*.pdf)"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);  // asked below, for the name really written
  dialog.setDirectory(SaveFolder(QStandardPaths::DocumentsLocation));
  dialog.selectFile(QStringLiteral("obrazek.pdf"));
  for (;;) {
    const int result = dialog.exec();
    HideCompleterPopups(&dialog);
    if (result != QDialog::Accepted) return {};
    const QString name = dialog.selectedFiles().value(0);
    if (name.isEmpty()) return {};
    const QString path = PdfFileName(name);
    if (MayReplace(parent, path)) return path;
    dialog.selectFile(name);
  }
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

QRectF PrintPageOnPaper(QSizeF paperMm) {
  const QSizeF pageMm(PageWidth / 100.0, PageHeight / 100.0);
  // A4 landscape as the printer measures it (its own rounding of the paper to points or
  // device pixels) is simply the paper.
  if (std::abs(paperMm.width() - pageMm.width()) <= 1 && std::abs(paperMm.height() - pageMm.height()) <= 1)
    return QRectF(QPointF(), paperMm);
  const double margin = TenthsToHundredths(MarginTenthsMm) / 100.0;
  const QSizeF frameMm = QSizeF(PrintFrameRect().size()) / 100.0;
  // The room inside the margins, and the one scale that fits the frame into it.
  const QSizeF room = paperMm - QSizeF(2 * margin, 2 * margin);
  if (room.width() <= 0 || room.height() <= 0) return QRectF(QPointF(), paperMm);
  const double scale = std::min(room.width() / frameMm.width(), room.height() / frameMm.height());
  const QSizeF fitted = frameMm * scale;
  const QPointF frameTopLeft(margin + (room.width() - fitted.width()) / 2,
                             margin + (room.height() - fitted.height()) / 2);
  return QRectF(frameTopLeft - QPointF(margin, margin) * scale, pageMm * scale);
}

void DrawPrintPage(QPainter& painter, const QImage& captured, double screenDpi) {
  painter.save();
  if (!captured.isNull() && screenDpi > 0) painter.drawImage(PrintPictureRect(captured.size(), screenDpi), captured);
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
  if (!painter.begin(&printer)) throw std::runtime_error("Tisk se nepodařilo zahájit.");
  // Full-page mode puts device (0,0) on the paper's corner. The printer may have kept
  // another paper than A4 landscape: the page goes where it fits undistorted.
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  const QSizeF paperMm = printer.paperRect(QPrinter::Millimeter).size();
  QRectF viewport = paper;
  if (!paperMm.isEmpty()) {
    const QRectF page = PrintPageOnPaper(paperMm);
    const double xScale = paper.width() / paperMm.width();
    const double yScale = paper.height() / paperMm.height();
    viewport = QRectF(paper.left() + page.left() * xScale, paper.top() + page.top() * yScale, page.width() * xScale,
                      page.height() * yScale);
  }
  painter.setViewport(viewport.toRect());
  painter.setWindow(0, 0, PageWidth, PageHeight);
}

void PrintPage(QPrinter& printer, const QImage& captured, double screenDpi) {
  QPainter painter;
  BeginPrintPage(painter, printer);
  DrawPrintPage(painter, captured, screenDpi);
  if (!painter.end()) throw std::runtime_error("Tisk se nepodařilo dokončit.");
}

bool PrinterInstalled() { return !QPrinterInfo::availablePrinters().isEmpty(); }

QString PdfFileName(const QString& path) {
  return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf");
}

void PrintPicture(QWidget* parent, const QImage& captured, double screenDpi, bool printerInstalled) {
  if (captured.isNull()) throw std::runtime_error(NoPictureMessage);
  if (!printerInstalled) {
    const QString path = AskForPdfFile(parent);
    if (path.isEmpty()) return;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    try {
      PrintPage(pdf, captured, screenDpi);
    } catch (const std::runtime_error&) {
      throw std::runtime_error(QStringLiteral("Stránku se nepodařilo uložit do souboru „%1“.").arg(path).toStdString());
    }
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  ApplyPaperSettings(printer);
  printer.setDocName(QString());
  QPrintDialog dialog(&printer, parent);
  // Printer and copies only; printing to a PDF file stays offered for machines without a printer.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintShowPageSize);
  dialog.setMinMax(1, 1);
  if (dialog.exec() != QDialog::Accepted) return;
  PrintPage(printer, captured, screenDpi);
}

}  // namespace pinxel
