#include "core/symbol.h"

#include <string>

#include "core/errors.h"

namespace tarvel {

void requirePictureSize(long long width, long long height) {
    if (width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide)
        return;
    throw InputRejected("Das Bild w\xC3\xA4re " + std::to_string(width) + " \xC3\x97 " +
                        std::to_string(height) +
                        " Pixel gro\xC3\x9F. Breite und H\xC3\xB6he m\xC3\xBCssen zwischen 1 und " +
                        std::to_string(kMaxPictureSide) +
                        " Pixel liegen; bitte Balkenh\xC3\xB6he, Textgr\xC3\xB6\xC3\x9F" "e oder "
                        "Ruhezone anpassen.");
}

long long textLineFrameHeight(const DrawSettings& s) {
    const long long bars = s.barHeight;
    return s.textSize != 0 ? bars + s.textSize + 7 : bars;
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

void SymbolBuilder::bar(int x1, int x2, int bottom) {
    if (!bars_.empty() && bars_.back().x2 == x1 && bars_.back().bottom == bottom)
        bars_.back().x2 = x2;
    else
        bars_.push_back(Bar{x1, x2, bottom});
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

Symbol SymbolBuilder::build(long long width, long long height, std::vector<TextItem> texts) {
    Symbol sym;
    sym.width = static_cast<int>(width);
    sym.height = static_cast<int>(height);
    sym.bars = std::move(bars_);
    sym.texts = std::move(texts);
    sym.endX = x_;
    return sym;
}

}  // namespace tarvel
