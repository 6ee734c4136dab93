#include "export/sheet_pdf.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "render/paint_picture.h"

namespace tarvel {

namespace {

constexpr double kPointsPerMillimetre = 72 / 25.4;
// The objects every document has, in this order; the pages follow.
constexpr int kCatalogObject = 1, kPagesObject = 2, kFontObject = 3, kInfoObject = 4;

// A number as the content stream takes it: to a ten-thousandth of a
// millimetre (a tenth of a micrometre, far below any printer's dot), no
// trailing zeros, no exponent.
void appendNumber(std::string& out, double value) {
    if (std::abs(value) < 0.00005) value = 0;
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 4).ptr;
    std::string_view text(digits, static_cast<std::size_t>(end - digits));
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
    out += text;
}

// "x y w h re": a rectangle from its top-left corner on a page whose
// units are millimetres from the bottom-left corner.
void appendRectangle(std::string& out, double left, double top, double width, double height, double pageHeight) {
    appendNumber(out, left);
    out += ' ';
    appendNumber(out, pageHeight - top - height);
    out += ' ';
    appendNumber(out, width);
    out += ' ';
    appendNumber(out, height);
    out += " re\n";
}

// Windows-1252 bytes as a PDF string: (…) with its delimiters and the
// backslash escaped (ISO 32000-1 7.3.4.2).
void appendString(std::string& out, const std::string& bytes) {
    out += '(';
    for (char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    out += ')';
}

// Black text on the page at its baseline's left end, in millimetres.
void appendText(std::string& out, const std::string& bytes, double left, double baseline, double size,
                double pageHeight) {
    out += "BT /F1 ";
    appendNumber(out, size);
    out += " Tf ";
    appendNumber(out, left);
    out += ' ';
    appendNumber(out, pageHeight - baseline);
    out += " Td ";
    appendString(out, bytes);
    out += " Tj ET\n";
}

std::string widthsArray() {
    std::string out = "[";
    for (int code = 32; code <= 255; ++code) {
        out += std::to_string(labelGlyphWidth(static_cast<unsigned char>(code)));
        out += code % 16 == 15 ? '\n' : ' ';
    }
    return out + "]";
}

std::string points(double millimetres) {
    std::string out;
    appendNumber(out, millimetres * kPointsPerMillimetre);
    return out;
}

}  // namespace

SheetPdfWriter::SheetPdfWriter(SheetLayout layout, Sink sink, int start, int textDpi)
    : layout_(std::move(layout)), sink_(std::move(sink)), textDpi_(textDpi), cell_(start) {
    if (start < 0 || start >= layout_.labelsPerSheet())
        throw std::invalid_argument("the first sheet's empty cells must leave one cell");
    page_.reserve(1 << 16);
    beginDocument();
}

int SheetPdfWriter::newObject() {
    objectOffsets_.push_back(offset_);
    return static_cast<int>(objectOffsets_.size());
}

void SheetPdfWriter::send(const std::string& bytes) {
    sink_(bytes.data(), bytes.size());
    offset_ += static_cast<long long>(bytes.size());
}

void SheetPdfWriter::beginDocument() {
    // The comment of bytes above 127 marks the file as binary for programs
    // that guess (ISO 32000-1 7.5.2).
    send("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    // The page tree is written at the end, when its pages are known; its
    // number is kept for it.
    std::string objects;
    objectOffsets_.push_back(offset_);
    objects += std::to_string(kCatalogObject) + " 0 obj\n<< /Type /Catalog /Pages " + std::to_string(kPagesObject) +
               " 0 R >>\nendobj\n";
    objectOffsets_.push_back(-1);
    const long long fontOffset = offset_ + static_cast<long long>(objects.size());
    objectOffsets_.push_back(fontOffset);
    objects += std::to_string(kFontObject) +
               " 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding "
               "/FirstChar 32 /LastChar 255 /Widths " +
               widthsArray() + " >>\nendobj\n";
    objectOffsets_.push_back(offset_ + static_cast<long long>(objects.size()));
    objects += std::to_string(kInfoObject) + " 0 obj\n<< /Creator (Tarvel) /Producer (Tarvel) >>\nendobj\n";
    send(objects);
}

void SheetPdfWriter::nextCell() {
    if (++cell_ == layout_.labelsPerSheet()) writePage();
}

void SheetPdfWriter::addEmpty() {
    if (finished_) throw std::logic_error("label added after the document was finished");
    nextCell();
}

void SheetPdfWriter::add(const FittedLabel& label) {
    if (finished_) throw std::logic_error("label added after the document was finished");
    if (!label.fitted()) {
        addEmpty();
        return;
    }
    const LabelCell cell = labelCell(layout_, cell_);
    const double pageHeight = layout_.pageHeight / 1000.0;
    const double left = cell.left / 1000.0, top = cell.top / 1000.0;
    const Symbol& symbol = *label.symbol;
    const double module = label.moduleMillimetres;
    const double symbolLeft = left + label.symbolLeft, symbolTop = top + label.symbolTop;

    // Nothing of the label reaches beyond its cell.
    page_ += "q\n";
    appendRectangle(page_, left, top, layout_.labelWidth / 1000.0, layout_.labelHeight / 1000.0, pageHeight);
    page_ += "W n\n";
    bool anyBar = false;
    for (const Bar& bar : symbol.bars) {
        if (bar.x2 <= bar.x1 || bar.bottom <= bar.top) continue;
        appendRectangle(page_, symbolLeft + bar.x1 * module, symbolTop + bar.top * module, (bar.x2 - bar.x1) * module,
                        (bar.bottom - bar.top) * module, pageHeight);
        anyBar = true;
    }
    if (anyBar) page_ += "f\n";
    // The symbol's own text (EAN's digits, the text line) on its white
    // cell, as the painter draws it: the cell as wide as the text and as
    // tall as the font's ascent and descent.
    for (const TextItem& item : symbol.texts) {
        if (item.pointSize <= 0 || item.text.empty()) continue;
        const int pixels = pointsToPixels(item.pointSize, textDpi_);
        const std::optional<std::string> bytes = labelTextBytes(item.text);
        if (pixels <= 0 || !bytes) continue;
        const double size = pixels * module;
        const double x = symbolLeft + item.x * module, y = symbolTop + item.y * module;
        page_ += "1 g\n";
        appendRectangle(page_, x, y, labelTextEms(*bytes) * size, (kLabelFontAscent + kLabelFontDescent) * size,
                        pageHeight);
        page_ += "f\n0 g\n";
        appendText(page_, *bytes, x, y + kLabelFontAscent * size, size, pageHeight);
    }
    for (const PlacedLine& line : label.lines)
        appendText(page_, line.bytes, left + line.left, top + line.baseline, line.fontSize, pageHeight);
    page_ += "Q\n";
    nextCell();
}

void SheetPdfWriter::writePage() {
    std::string out;
    const int content = newObject();
    // Units of millimetres: the one transformation every page starts with.
    const std::string stream = "2.8346456693 0 0 2.8346456693 0 0 cm\n" + page_;
    out += std::to_string(content) + " 0 obj\n<< /Length " + std::to_string(stream.size()) + " >>\nstream\n";
    out += stream;
    out += "\nendstream\nendobj\n";
    objectOffsets_.push_back(offset_ + static_cast<long long>(out.size()));
    const int page = static_cast<int>(objectOffsets_.size());
    out += std::to_string(page) + " 0 obj\n<< /Type /Page /Parent " + std::to_string(kPagesObject) +
           " 0 R /MediaBox [0 0 " + points(layout_.pageWidth / 1000.0) + ' ' + points(layout_.pageHeight / 1000.0) +
           "] /Resources << /Font << /F1 " + std::to_string(kFontObject) + " 0 R >> >> /Contents " +
           std::to_string(content) + " 0 R >>\nendobj\n";
    send(out);
    pageObjects_.push_back(page);
    page_.clear();
    cell_ = 0;
}

void SheetPdfWriter::finish() {
    if (finished_) return;
    finished_ = true;
    if (cell_ > 0 || pageObjects_.empty()) writePage();
    std::string out;
    objectOffsets_[kPagesObject - 1] = offset_;
    out += std::to_string(kPagesObject) + " 0 obj\n<< /Type /Pages /Count " + std::to_string(pageObjects_.size()) +
           " /Kids [";
    for (std::size_t i = 0; i < pageObjects_.size(); ++i) {
        out += std::to_string(pageObjects_[i]) + " 0 R";
        out += i % 8 == 7 ? '\n' : ' ';
    }
    out += "] >>\nendobj\n";
    const long long xref = offset_ + static_cast<long long>(out.size());
    // Each entry exactly 20 bytes (ISO 32000-1 7.5.4).
    out += "xref\n0 " + std::to_string(objectOffsets_.size() + 1) + "\n0000000000 65535 f \n";
    char entry[21];
    for (const long long offset : objectOffsets_) {
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", offset);
        out.append(entry, 20);
    }
    out += "trailer\n<< /Size " + std::to_string(objectOffsets_.size() + 1) + " /Root " +
           std::to_string(kCatalogObject) + " 0 R /Info " + std::to_string(kInfoObject) + " 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    send(out);
}

}  // namespace tarvel
