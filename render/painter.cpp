#include "render/painter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>

namespace tarvel {

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;

void freeBits(void* bits) { delete[] static_cast<std::uint8_t*>(bits); }

// The eight 32-bit pixels each value of a byte of the 1-bit picture stands for.
using ExpansionTable = std::array<std::array<QRgb, 8>, 256>;

const ExpansionTable& expansionTable() {
    static const ExpansionTable table = [] {
        ExpansionTable t{};
        for (std::size_t value = 0; value < 256; ++value)
            for (std::size_t k = 0; k < 8; ++k) t[value][k] = (value >> (7 - k)) & 1u ? kWhite : kBlack;
        return t;
    }();
    return table;
}

// The window's 32-bit rows, painted straight from the bars: the rows of a
// symbol without text need no 1-bit picture in between.
class RgbRows {
public:
    explicit RgbRows(QImage& image)
        : bits_(image.bits()), stride_(static_cast<std::size_t>(image.bytesPerLine())), width_(image.width()) {}

    void white(int y) { std::memset(row(y), 0xFF, static_cast<std::size_t>(width_) * sizeof(QRgb)); }
    void blacken(int y, int x1, int x2) { std::fill(row(y) + x1, row(y) + x2, kBlack); }
    // Copies in blocks that double, each as large as all the rows already
    // there: a handful of memcpy calls however tall the band.
    void copyDown(int first, int last) {
        uchar* const top = bits_ + static_cast<std::size_t>(first) * stride_;
        const auto rows = static_cast<std::size_t>(last - first);
        for (std::size_t done = 1; done < rows;) {
            const std::size_t n = std::min(done, rows - done);
            std::memcpy(top + done * stride_, top, n * stride_);
            done += n;
        }
    }

private:
    QRgb* row(int y) { return reinterpret_cast<QRgb*>(bits_ + static_cast<std::size_t>(y) * stride_); }

    uchar* bits_;
    std::size_t stride_;
    int width_;
};

}  // namespace

QImage monochromeImage(MonoPicture picture) {
    const int width = picture.width(), height = picture.height();
    const auto stride = static_cast<qsizetype>(picture.stride());
    std::uint8_t* bits = picture.release();
    if (!bits) throw std::bad_alloc();
    QImage image(bits, width, height, stride, QImage::Format_Mono, freeBits, bits);
    if (image.isNull()) {
        freeBits(bits);
        throw std::bad_alloc();
    }
    image.setColorTable({kBlack, kWhite});
    return image;
}

QImage rgbImage(const MonoPicture& picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    if (image.isNull()) throw std::bad_alloc();
    const ExpansionTable& table = expansionTable();
    uchar* const bits = image.bits();
    const auto stride = static_cast<std::size_t>(image.bytesPerLine());
    const int width = picture.width(), height = picture.height(), fullBytes = width / 8, rest = width % 8;
    for (int y = 0; y < height;) {
        int end = y + 1;
        while (end < height && std::memcmp(picture.row(end), picture.row(y), picture.stride()) == 0) ++end;
        uchar* const first = bits + static_cast<std::size_t>(y) * stride;
        const std::uint8_t* in = picture.row(y);
        auto* pixels = reinterpret_cast<QRgb*>(first);
        for (int i = 0; i < fullBytes; ++i, pixels += 8) std::memcpy(pixels, table[in[i]].data(), 8 * sizeof(QRgb));
        if (rest) std::memcpy(pixels, table[in[fullBytes]].data(), static_cast<std::size_t>(rest) * sizeof(QRgb));
        // The rows of a bar repeat the first: copying is cheaper than
        // expanding again, in blocks that double, each as large as all the
        // rows already there.
        const auto rows = static_cast<std::size_t>(end - y);
        for (std::size_t done = 1; done < rows;) {
            const std::size_t n = std::min(done, rows - done);
            std::memcpy(first + done * stride, first, n * stride);
            done += n;
        }
        y = end;
    }
    return image;
}

QImage paintSymbolMonochrome(const Symbol& symbol, int dpi) { return monochromeImage(paintPicture(symbol, dpi)); }

QImage paintSymbol(const Symbol& symbol, int dpi) {
    if (paintsText(symbol, dpi) || symbol.width <= 0 || symbol.height <= 0) return rgbImage(paintPicture(symbol, dpi));
    QImage image(symbol.width, symbol.height, QImage::Format_RGB32);
    if (image.isNull()) throw std::bad_alloc();
    RgbRows rows(image);
    paintBarsAndBackground(rows, symbol.bars, symbol.width, symbol.height);
    return image;
}

}  // namespace tarvel
