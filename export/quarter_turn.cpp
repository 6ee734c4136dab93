#include "export/quarter_turn.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "core/errors.h"

namespace tarvel {

namespace {

// An 8 x 8 block of bits, one byte a row with row 0 in the top byte and
// column 0 in each byte's highest bit, mirrored across its diagonal: byte j
// then holds column j, row 0 in its highest bit.
inline std::uint64_t transposed8x8(std::uint64_t x) {
    std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
    x ^= t ^ (t << 28);
    return x;
}

// The picture turned a quarter turn: a W x H picture becomes H x W. Output
// row y is source column W - 1 - y read top-down (counter-clockwise) or
// source column y read bottom-up (clockwise). Eight source rows and eight
// source columns at a time make one 8 x 8 block of bits, which, mirrored,
// gives one byte in each of eight output rows.
MonoPicture turned(const MonoPicture& mono, bool clockwise) {
    if (mono.empty()) throw InputRejected("Es ist kein Bild da; es wurde nichts gespeichert.");
    const int width = mono.width();
    const int height = mono.height();
    MonoPicture out(height, width);
    if (out.empty()) throw std::bad_alloc();
    // Padding and the bits past the last source row stay clear, so that the
    // same picture always gives the same bytes.
    std::memset(out.bits(), 0, out.sizeInBytes());

    std::vector<const std::uint8_t*> rows(static_cast<size_t>(height));
    for (int x = 0; x < height; ++x) rows[static_cast<size_t>(x)] = mono.row(clockwise ? height - 1 - x : x);
    const std::size_t rowBytes = out.stride();
    std::uint8_t* const outBits = out.bits();
    const int sourceBytes = (width + 7) / 8;
    for (int group = 0; group * 8 < height; ++group) {
        const int count = std::min(8, height - group * 8);
        const std::uint8_t* const* src = rows.data() + static_cast<std::ptrdiff_t>(group) * 8;
        for (int b = 0; b < sourceBytes; ++b) {
            std::uint64_t block = 0;
            for (int k = 0; k < 8; ++k) block = (block << 8) | (k < count ? src[k][b] : 0u);
            block = transposed8x8(block);
            const int columns = std::min(8, width - b * 8);
            for (int j = 0; j < columns; ++j) {
                const int column = b * 8 + j;
                const int y = clockwise ? column : width - 1 - column;
                outBits[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(group)] =
                    static_cast<std::uint8_t>(block >> (56 - 8 * j));
            }
        }
    }
    return out;
}

}  // namespace

MonoPicture turnCounterClockwise(const MonoPicture& picture) { return turned(picture, false); }

MonoPicture turnClockwise(const MonoPicture& picture) { return turned(picture, true); }

}  // namespace tarvel
