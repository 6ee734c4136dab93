#include "render/paint_picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "render/text_raster.h"

namespace tarvel {

int pointsToPixels(int pointSize, int dpi) { return (pointSize * dpi * 2 + 72) / (72 * 2); }

namespace {

// The 1-bit picture's rows: a set bit for each white pixel; the bits past
// the right edge and the row's padding cleared, so that equal pictures have
// equal bytes.
class MonoRows {
public:
    explicit MonoRows(MonoPicture& picture) : picture_(picture) {}

    void white(int y) {
        std::uint8_t* r = picture_.row(y);
        const int width = picture_.width();
        const auto fullBytes = static_cast<std::size_t>(width / 8);
        std::memset(r, 0xFF, fullBytes);
        std::size_t written = fullBytes;
        if (width % 8) r[written++] = static_cast<std::uint8_t>(0xFFu << (8 - width % 8));
        std::memset(r + written, 0, picture_.stride() - written);
    }

    // Clears the bits of pixels x1..x2-1, x1 < x2, of a row.
    void blacken(int y, int x1, int x2) {
        std::uint8_t* const row = picture_.row(y);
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

    // Fills the rows first+1..last-1 by doubling copies of row `first`: a
    // handful of memcpy calls however tall the band.
    void copyDown(int first, int last) {
        std::uint8_t* const top = picture_.row(first);
        const std::size_t stride = picture_.stride();
        int done = 1;
        while (first + done < last) {
            const int n = std::min(done, last - first - done);
            std::memcpy(top + static_cast<std::size_t>(done) * stride, top, static_cast<std::size_t>(n) * stride);
            done += n;
        }
    }

private:
    MonoPicture& picture_;
};

}  // namespace

// A bar's edge equal to the one its predecessor gave (the bars of one module
// row of a matrix symbol) is not added again.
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

bool paintsText(const Symbol& symbol, int dpi) {
    return std::any_of(symbol.texts.begin(), symbol.texts.end(), [dpi](const TextItem& item) {
        return item.pointSize > 0 && !item.text.empty() && pointsToPixels(item.pointSize, dpi) > 0;
    });
}

MonoPicture paintPicture(const Symbol& symbol, int dpi) {
    MonoPicture picture(symbol.width, symbol.height);
    if (picture.empty()) return picture;
    MonoRows rows(picture);
    paintBarsAndBackground(rows, symbol.bars, picture.width(), picture.height());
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
