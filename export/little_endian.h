#pragma once
// Little-endian fields, as the Windows file formats written here (BMP, EMF)
// lay them out.

#include <cstdint>
#include <string>

namespace tarvel {

// At `at`, which advances past the field.
inline void putLittleEndian16(unsigned char*& at, std::uint16_t v) {
    *at++ = static_cast<unsigned char>(v);
    *at++ = static_cast<unsigned char>(v >> 8);
}

inline void putLittleEndian32(unsigned char*& at, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) *at++ = static_cast<unsigned char>(v >> shift);
}

// Appended to `out`.
inline void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

inline void put32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

}  // namespace tarvel
