#pragma once
// The labels of a sheet as its PDF page is rasterised by the tests: the
// page at 300 dpi, a label's cell cut out of it, and whether a cell is
// empty.

#include <QImage>

#include <cmath>

#include "core/sheet_layouts.h"

namespace testsupport {

// The resolution the tests rasterise sheets at.
inline constexpr int kSheetDpi = 300;

// Micrometres on the page as pixels of the rasterised page.
inline int sheetPixels(int micrometres) { return static_cast<int>(std::lround(micrometres / 25400.0 * kSheetDpi)); }

// The cell of label `index` cut out of the page, half a millimetre inside
// its edges, so that nothing of a neighbour is in it.
inline QImage cellPicture(const QImage& page, const tarvel::SheetLayout& layout, int index) {
    const tarvel::LabelCell cell = tarvel::labelCell(layout, index);
    constexpr int kInset = 500;
    return page.copy(sheetPixels(cell.left + kInset), sheetPixels(cell.top + kInset),
                     sheetPixels(layout.labelWidth - 2 * kInset), sheetPixels(layout.labelHeight - 2 * kInset));
}

// No pixel of the picture darker than mid-grey.
inline bool allWhite(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 128) return false;
    return true;
}

}  // namespace testsupport
