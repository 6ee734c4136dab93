#pragma once
// The picture a symbol is painted into, plain C++: every picture of this
// program is pure black and white, so it holds one bit per pixel. The
// layout is the one every raster writer wants: rows top-down, the leftmost
// pixel in the highest bit of a row's first byte, a set bit white and a
// clear bit black, each row padded to a multiple of 4 bytes with the bits
// past the right edge clear. A BMP's rows (bottom-up) and a 1-bit PNG's
// rows are these bytes; a window's picture is made from them without
// looking at single pixels.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tarvel {

class MonoPicture {
public:
    MonoPicture() = default;
    // A picture of the given size whose bytes are not yet written (the
    // painter writes every one). Throws std::bad_alloc when the memory
    // cannot be had; sizes of 0 give an empty picture.
    MonoPicture(int width, int height);

    MonoPicture(const MonoPicture& other);
    MonoPicture& operator=(const MonoPicture& other);
    MonoPicture(MonoPicture&&) noexcept = default;
    MonoPicture& operator=(MonoPicture&&) noexcept = default;
    ~MonoPicture() = default;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    // Bytes per row: the row's bits rounded up to whole 32-bit words.
    std::size_t stride() const { return stride_; }
    std::size_t sizeInBytes() const { return stride_ * static_cast<std::size_t>(height_); }
    static std::size_t strideFor(int width) { return (static_cast<std::size_t>(width) + 31) / 32 * 4; }

    std::uint8_t* row(int y) { return bits_.get() + static_cast<std::size_t>(y) * stride_; }
    const std::uint8_t* row(int y) const { return bits_.get() + static_cast<std::size_t>(y) * stride_; }
    std::uint8_t* bits() { return bits_.get(); }
    const std::uint8_t* bits() const { return bits_.get(); }

    bool isWhite(int x, int y) const { return (row(y)[x >> 3] >> (7 - (x & 7))) & 1u; }

    // Hands the memory over (to a picture type that frees it with
    // delete[]); the picture is empty afterwards.
    std::uint8_t* release();

    // Same size and the same bytes, padding included.
    bool operator==(const MonoPicture& other) const;

private:
    int width_ = 0, height_ = 0;
    std::size_t stride_ = 0;
    std::unique_ptr<std::uint8_t[]> bits_;
};

}  // namespace tarvel
