#pragma once
// Independent readers of the vector files: PDF through poppler's pdftoppm
// (and its text through pdftotext), SVG through librsvg's rsvg-convert.
// Anti-aliasing is off, so an edge on a pixel boundary stays pure black and
// white and the columns can be compared with the picture's.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

namespace testsupport {

// The first page of the PDF rendered at `dpi`, in grey; a null image (and
// a test failure) when pdftoppm fails.
QImage rasterisePdf(const QByteArray& pdf, int dpi);

// The text pdftotext finds on the PDF's pages, blanks trimmed.
QString pdfText(const QByteArray& pdf);

// The SVG rendered at its own size by rsvg-convert; a size given in
// millimetres at `dpi` (rsvg-convert's own default when 0).
QImage rasteriseSvg(const QByteArray& svg, int dpi = 0);

// What poppler's pdfinfo says of the first page's size: "111 x 48 pts".
QString pdfPageSize(const QByteArray& pdf);

// The lengths of the black and white runs of one row, from the first black
// pixel to the last: "4,4,8,4" means 4 black, 4 white, 8 black, 4 black...
// alternating, starting with black. Empty when the row has no black.
std::vector<int> runLengths(const QImage& picture, int row);

}  // namespace testsupport
