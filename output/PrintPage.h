#pragma once
#include <QImage>
#include <QRect>

class QPainter;
class QPrinter;
class QWidget;

namespace pinxel {

// One landscape A4 page in hundredths of a millimetre, measured on the paper from its
// top-left corner, with the captured picture inside a frame 10 mm from every edge.
namespace PrintPageGeometry {
constexpr int PageWidth = 29700;
constexpr int PageHeight = 21000;
constexpr int MarginTenthsMm = 100;
}  // namespace PrintPageGeometry

// The frame rectangle: the page inset by the margin, (1000,1000)-(28700,20000), 277 x 190 mm.
QRect PrintFrameRect();

// Where the picture lands on the page: its natural size at the screen's resolution when that
// fits the frame, otherwise the whole frame (each direction independently); centred.
QRect PrintPictureRect(QSize pixels, double screenDpi);

// Where the whole page lands on the paper the printer reports (millimetres from the paper's
// corner). On A4 landscape that is the paper itself. A printer that cannot take A4 landscape
// gets the page scaled evenly, so nothing is distorted: the frame as large as the paper
// allows with at least the same margin on every side, and centred.
QRectF PrintPageOnPaper(QSizeF paperMm);

// Composes the page. The painter is already set up in page units (see BeginPrintPage).
void DrawPrintPage(QPainter& painter, const QImage& captured, double screenDpi);

// A4, landscape and the whole paper as the drawing surface; the chosen printer and copies stay.
void ApplyPaperSettings(QPrinter& printer);

// Applies the paper settings again, begins the document on the printer and maps the page,
// in 1/100 mm, onto the paper (see PrintPageOnPaper). Throws when the printer cannot start
// the job.
void BeginPrintPage(QPainter& painter, QPrinter& printer);

// Prints one page on an already configured printer (paper settings are applied again here).
void PrintPage(QPrinter& printer, const QImage& captured, double screenDpi);

// Whether the system has a printer set up.
bool PrinterInstalled();

// The name a page saved as PDF gets: ".pdf" appended unless the name ends so (any case).
QString PdfFileName(const QString& path);

// The print command: the system print dialog opened with A4 landscape, then one page.
// Cancelling prints nothing. Without a printer (`printerInstalled` false) the family is told
// so and may save the same page as a PDF file where they choose, never replacing a file
// unasked. A null picture gives the "no picture" error.
void PrintPicture(QWidget* parent, const QImage& captured, double screenDpi, bool printerInstalled);

}  // namespace pinxel
