#pragma once
// Sheets of labels as one PDF, written as the labels come: each label is
// placed in the next cell of its sheet (left to right, then top to bottom),
// and a page goes out as soon as its last cell is filled, so that memory
// holds one page whatever the number of labels. Bars are filled
// rectangles in millimetres and text is text in the PDF's standard
// Helvetica (core/label_fit.h), so nothing is rasterised: a printer
// places each edge on its nearest dot.
//
// The document's objects are written by this writer itself (PDF 1.4,
// ISO 32000-1 7.5: header, objects, cross-reference table, trailer), one
// page after the other; the page tree, which names every page, comes last.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/label_fit.h"
#include "core/sheet_layouts.h"

namespace tarvel {

class SheetPdfWriter {
public:
    // Takes the document's bytes in their order. It throws to stop the
    // writer (a file that cannot be written); the writer then writes
    // nothing more.
    using Sink = std::function<void(const char* data, std::size_t size)>;

    // `start` cells of the first sheet stay empty (a sheet used before);
    // it must be less than the layout's labels per sheet. `textDpi` is the
    // resolution the symbols' own text was laid out for (its pixel height
    // is pointsToPixels(pointSize, textDpi), in modules here).
    SheetPdfWriter(SheetLayout layout, Sink sink, int start = 0, int textDpi = 96);

    // The label in the next cell; a label that was refused leaves its cell
    // empty.
    void add(const FittedLabel& label);
    void addEmpty();

    // Writes the last page (or one empty page when there was none), the
    // page tree and the cross-reference table. Nothing may be added after.
    void finish();

    int pagesWritten() const { return static_cast<int>(pageObjects_.size()); }

private:
    void beginDocument();
    void nextCell();
    void writePage();
    void send(const std::string& bytes);
    int newObject();

    SheetLayout layout_;
    Sink sink_;
    int textDpi_;
    int cell_ = 0;                          // the next cell of the page
    std::string page_;                      // the content of the page being filled
    long long offset_ = 0;                  // bytes written so far
    std::vector<long long> objectOffsets_;  // of object i + 1
    std::vector<int> pageObjects_;
    bool finished_ = false;
};

}  // namespace tarvel
