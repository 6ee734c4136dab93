#include "core/symbol.h"

#include <algorithm>
#include <string>

#include "core/errors.h"

namespace tarvel {

PictureSize textLinePicture(long long modules, const DrawSettings& s) {
    PictureSize size;
    size.quietZones = s.quietZone + s.whiteRight();
    size.width = size.quietZones + s.factor * modules;
    size.textLine = s.textSize != 0 ? s.textSize + 7LL : 0;
    size.height = static_cast<long long>(s.barHeight) + size.textLine;
    return size;
}

PictureSize matrixPicture(long long columns, long long rows, const DrawSettings& s) {
    PictureSize size;
    size.quietZones = 2LL * s.quietZone;
    size.width = size.quietZones + s.factor * columns;
    size.height = size.quietZones + s.factor * rows;
    size.matrixModules = std::max(columns, rows);
    return size;
}

namespace {

bool fits(long long width, long long height) {
    return width >= 1 && width <= kMaxPictureSide && height >= 1 && height <= kMaxPictureSide &&
           height <= kMaxPictureArea / width;
}

// A matrix symbol grows with its module on both sides: the factor is what
// makes it too large, unless the quiet zones alone do.
[[noreturn]] void refuseMatrixPicture(const PictureSize& size) {
    const long long side = size.matrixModules;
    const long long quiet = size.quietZones;
    std::string cause = "Der Faktor ist zu gro\xC3\x9F";
    std::string hint;
    if (!fits(quiet + side, quiet + side)) {
        cause = "Die Ruhezone ist zu breit";
    } else {
        long long largest = 1;
        while (fits(quiet + side * (largest + 1), quiet + side * (largest + 1))) ++largest;
        hint = " Bei " + std::to_string(side) + " \xC3\x97 " + std::to_string(side) +
               " Modulen ist der Faktor h\xC3\xB6"
               "chstens " +
               std::to_string(largest) + ".";
    }
    throw InputRejected(cause + ": das Bild w\xC3\xA4re " + std::to_string(size.width) + " \xC3\x97 " +
                        std::to_string(size.height) +
                        " Pixel gro\xC3\x9F; erlaubt sind h\xC3\xB6"
                        "chstens " +
                        std::to_string(kMaxPictureSide) + " Pixel je Seite und " + std::to_string(kMaxPictureArea) +
                        " Pixel insgesamt." + hint);
}

}  // namespace

void requirePictureSize(const PictureSize& size) {
    if (size.matrixModules > 0) {
        if (fits(size.width, size.height)) return;
        refuseMatrixPicture(size);
    }
    const long long tallest = size.width >= 1 ? std::min<long long>(kMaxPictureSide, kMaxPictureArea / size.width) : 0;
    if (size.width >= 1 && size.width <= kMaxPictureSide && size.height >= 1 && size.height <= tallest) return;
    if (size.height < 1)
        throw InputRejected("Die Barcode-H\xC3\xB6he ist zu klein: ohne Textzeile muss sie mindestens 1 Pixel "
                            "betragen.");
    std::string cause;
    std::string hint;
    if (size.width > kMaxPictureSide) {
        cause = size.width - size.quietZones <= kMaxPictureSide ? "Die Ruhezone ist zu breit"
                                                                 : "Die Daten sind zu lang";
    } else if (size.width >= 1) {
        cause = size.height - size.textLine > tallest ? "Die Barcode-H\xC3\xB6he ist zu gro\xC3\x9F"
                                                      : "Die Textgr\xC3\xB6\xC3\x9F" "e ist zu gro\xC3\x9F";
        hint = " Bei dieser Breite darf es h\xC3\xB6" "chstens " + std::to_string(tallest) + " Pixel hoch sein.";
    } else {
        cause = "Das Bild hat keine Breite";
    }
    throw InputRejected(cause + ": das Bild w\xC3\xA4re " + std::to_string(size.width) + " \xC3\x97 " +
                        std::to_string(size.height) + " Pixel gro\xC3\x9F; erlaubt sind h\xC3\xB6" "chstens " +
                        std::to_string(kMaxPictureSide) + " Pixel je Seite und " +
                        std::to_string(kMaxPictureArea) + " Pixel insgesamt." + hint);
}

std::vector<TextItem> textLine(const DrawSettings& s, TextView text) {
    if (s.textSize == 0) return {};
    return {TextItem{s.quietZone, s.barHeight, s.textSize, Text(text)}};
}

std::string narrowed(std::string_view pattern) {
    std::string out(pattern);
    for (char& c : out)
        if (c == '3') c = '2';
    return out;
}

void SymbolBuilder::bar(int x1, int x2, int bottom, int top) {
    // A bar of no rows (bar height 0, or an EAN data bar shortened below
    // the top edge) paints nothing; leaving it out keeps every bar of the
    // model a rectangle inside the picture.
    if (bottom <= top) return;
    if (!bars_.empty() && bars_.back().x2 == x1 && bars_.back().bottom == bottom && bars_.back().top == top)
        bars_.back().x2 = x2;
    else
        bars_.push_back(Bar{x1, x2, bottom, top});
}

void SymbolBuilder::widthPattern(std::string_view pattern, int bottom) {
    for (std::size_t i = 0; i + 1 < pattern.size(); i += 2) {
        const int b = (pattern[i] - '0') * factor_;
        const int s = (pattern[i + 1] - '0') * factor_;
        if (b > 0) bar(x_, x_ + b, bottom);
        x_ += b + s;
    }
}

void SymbolBuilder::modulePattern(std::string_view modules, int bottom) {
    for (char m : modules) {
        if (m == '1') bar(x_, x_ + factor_, bottom);
        x_ += factor_;
    }
}

void SymbolBuilder::modulePattern(std::string_view modules, int top, int bottom) {
    for (char m : modules) {
        if (m == '1') bar(x_, x_ + factor_, bottom, top);
        x_ += factor_;
    }
}

void SymbolBuilder::rectangle(int x1, int x2, int top, int bottom) {
    if (x2 > x1) bar(x1, x2, bottom, top);
}

Symbol SymbolBuilder::build(const PictureSize& size, std::vector<TextItem> texts) {
    Symbol sym;
    sym.width = static_cast<int>(size.width);
    sym.height = static_cast<int>(size.height);
    sym.bars = std::move(bars_);
    sym.texts = std::move(texts);
    return sym;
}

}  // namespace tarvel
