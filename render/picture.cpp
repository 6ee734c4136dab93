/*
 * Allocates, copies, compares and gives up the one heap block behind a 1-bit picture.
 */
#include "render/picture.h"

#include <cstring>
#include <new>

namespace tarvel {

MonoPicture::MonoPicture(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    stride_ = strideFor(width);
    // sizeInBytes() reads stride_ and height_, so both are set first: 33 by 10 pixels take 8 bytes
    // a row, 80 in all.
    bits_ = std::make_unique_for_overwrite<std::uint8_t[]>(sizeInBytes());
}

MonoPicture::MonoPicture(const MonoPicture& other)
    : width_(other.width_), height_(other.height_), stride_(other.stride_) {
    if (other.bits_) {
        bits_ = std::make_unique_for_overwrite<std::uint8_t[]>(sizeInBytes());
        std::memcpy(bits_.get(), other.bits_.get(), sizeInBytes());
    }
}

MonoPicture& MonoPicture::operator=(const MonoPicture& other) {
    // The copy is complete before it is moved in, so a failed allocation leaves this picture
    // unchanged.
    if (this != &other) *this = MonoPicture(other);
    return *this;
}

std::uint8_t* MonoPicture::release() {
    width_ = height_ = 0;
    stride_ = 0;
    return bits_.release();
}

bool MonoPicture::operator==(const MonoPicture& other) const {
    if (width_ != other.width_ || height_ != other.height_) return false;
    return sizeInBytes() == 0 || std::memcmp(bits_.get(), other.bits_.get(), sizeInBytes()) == 0;
}

}  // namespace tarvel
