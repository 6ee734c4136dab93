#include "render/paint_picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "render/text_raster.h"

namespace tarvel {

int pointsToPixels(int pointSize, int dpi) { return (pointSize * dpi * 2 + 72) / (72 * 2); }

namespace {

// Fills the whole rows first..last-1 of a picture by doubling copies of row
// `first`: a handful of memcpy calls however tall the band.
void copyFirstRowDown(MonoPicture& picture, int first, int last) {
    std::uint8_t* const top = picture.row(first);
    const std::size_t stride = picture.stride();
    int done = 1;
    while (first + done < last) {
        const int n = std::min(done, last - first - done);
        std::memcpy(top + static_cast<std::size_t>(done) * stride, top, static_cast<std::size_t>(n) * stride);
        done += n;
    }
}

// A set bit for each pixel; the bits past the right edge and the row's
// padding cleared, so that equal pictures have equal bytes.
void whiteRow(MonoPicture& picture, int y) {
    std::uint8_t* r = picture.row(y);
    const int width = picture.width();
    const auto fullBytes = static_cast<std::size_t>(width / 8);
    std::memset(r, 0xFF, fullBytes);
    std::size_t written = fullBytes;
    if (width % 8) r[written++] = static_cast<std::uint8_t>(0xFFu << (8 - width % 8));
    std::memset(r + written, 0, picture.stride() - written);
}

// Clears the bits of pixels x1..x2-1, x1 < x2, of a row.
void blacken(std::uint8_t* row, int x1, int x2) {
    const int first = x1 >> 3, last = (x2 - 1) >> 3;
    const auto firstMask = static_cast<std::uint8_t>(0xFFu >> (x1 & 7));
    const auto lastMask = static_cast<std::uint8_t>(0xFFu << (7 - ((x2 - 1) & 7)));
    if (first == last) {
        row[first] &= static_cast<std::uint8_t>(~(firstMask & lastMask));
        return;
    }
    row[first] &= static_cast<std::uint8_t>(~firstMask);
    std::memset(row + first + 1, 0, static_cast<std::size_t>(last - first - 1));
    row[last] &= static_cast<std::uint8_t>(~lastMask);
}

// The distinct tops and bottoms of the bars that show, ascending. A bar's
// edge equal to the one its predecessor gave (the bars of one module row of
// a matrix symbol) is not added again.
std::vector<int> bandEdges(const std::vector<Bar>& bars, int width, int height) {
    std::vector<int> edges;
    edges.reserve(2 * bars.size());
    int lastBottom = -1, lastTop = -1;
    for (const Bar& bar : bars) {
        if (bar.bottom == lastBottom && bar.top == lastTop) continue;  // its edges are in
        if (bar.x2 > bar.x1 && bar.bottom > bar.top && bar.bottom > 0 && bar.x2 > 0 && bar.x1 < width) {
            if (bar.top > 0 && bar.top < height && bar.top != lastTop) {
                edges.push_back(bar.top);
                lastTop = bar.top;
            }
            const int bottom = std::min(bar.bottom, height);
            if (bottom != lastBottom) edges.push_back(bottom);
            lastBottom = bottom;
        }
    }
    // A matrix symbol's rows give them in order already.
    if (!std::is_sorted(edges.begin(), edges.end())) std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

// Bars are rectangles of whole pixels, nearly all from row 0 down, so every
// row of the picture is one of a few rows: one per band between distinct bar
// tops and bottoms. Each such row is built once and copied down; the white
// rows below the bars are filled once. Every byte is written exactly once.
// When the bars come by their tops (a matrix symbol's, row by row), a band
// looks only at the bars from the first that has not ended above it to the
// last that has begun.
void paintBarsAndBackground(MonoPicture& picture, const std::vector<Bar>& bars) {
    const int width = picture.width(), height = picture.height();
    const std::vector<int> edges = bandEdges(bars, width, height);
    const bool byTop =
        std::is_sorted(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.top < b.top; });

    int top = 0;
    std::size_t first = 0;
    for (int bottom : edges) {
        whiteRow(picture, top);
        if (byTop)
            while (first < bars.size() && bars[first].bottom <= top) ++first;
        for (std::size_t i = first; i < bars.size(); ++i) {
            const Bar& bar = bars[i];
            if (byTop && bar.top > top) break;
            if (bar.x2 <= bar.x1 || bar.bottom <= top || bar.top > top) continue;
            const int x1 = std::max(bar.x1, 0), x2 = std::min(bar.x2, width);
            if (x1 < x2) blacken(picture.row(top), x1, x2);
        }
        copyFirstRowDown(picture, top, bottom);
        top = bottom;
    }
    if (top < height) {
        whiteRow(picture, top);
        copyFirstRowDown(picture, top, height);
    }
}

}  // namespace

MonoPicture paintPicture(const Symbol& symbol, int dpi) {
    MonoPicture picture(symbol.width, symbol.height);
    if (picture.empty()) return picture;
    paintBarsAndBackground(picture, symbol.bars);
    for (const TextItem& item : symbol.texts) {
        if (item.pointSize <= 0 || item.text.empty()) continue;
        // Less than half a pixel at this resolution: no text.
        const int pixelSize = pointsToPixels(item.pointSize, dpi);
        if (pixelSize <= 0) continue;
        paintText(picture, pixelSize, item.x, item.y, item.text);
    }
    return picture;
}

}  // namespace tarvel
