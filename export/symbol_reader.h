#pragma once
// The decoder behind readBack() (export/self_check.*): zxing-cpp, reached
// through one function so that a program may link it (the window, the
// library, the tests) or load it only when it reads a symbol (tarvel-cli,
// whose start would otherwise pay for zxing-cpp and libstdc++'s shared
// library on every call: export/symbol_reader_module.cpp).

#include <cstdint>
#include <string>

namespace tarvel {

struct ReaderQuery {
    const std::uint8_t* pixels = nullptr;  // 8 bits per pixel, 0 black to 255 white
    int width = 0, height = 0, rowBytes = 0;
    const char* format = "";  // zxing-cpp's name of the symbology
    bool withAddOn = false;   // an EAN-2 or EAN-5 add-on is to be read with the symbol
    bool latin1 = false;      // the data's characters above 127 are Latin-1
};

struct ReaderAnswer {
    bool readable = false;
    std::string text;   // UTF-8
    std::string bytes;  // the symbol's bytes as read, after its ECI
};

// Throws ConvertError when the decoder cannot be reached.
ReaderAnswer readSymbol(const ReaderQuery& query);

}  // namespace tarvel

// The C entry of the loadable decoder: the loader and the module agree on
// nothing but these plain types, since each side may carry its own copy of
// libstdc++. Returns 1 when the symbol reads (`deliver` has had its text
// and bytes), 0 when it does not, -1 when the decoder failed (memory).
extern "C" {
struct TarvelReaderQuery {
    const std::uint8_t* pixels;
    int width, height, rowBytes;
    const char* format;
    int withAddOn, latin1;
};
typedef void (*TarvelReaderDeliver)(void* context, const char* text, std::size_t textSize, const unsigned char* bytes,
                                    std::size_t bytesSize);
int tarvel_read_symbol(const TarvelReaderQuery* query, TarvelReaderDeliver deliver, void* context);
}
