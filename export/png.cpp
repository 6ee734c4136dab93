#include "export/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <new>
#include <string>

#include "core/errors.h"
#include "export/mono_bmp.h"

namespace tarvel {

namespace {

// Where libpng's output and its last message go. libpng reports a fatal
// error by calling the error function, which must not return: it jumps
// back to the setjmp in writePng. Between the two lie only libpng's frames
// and the callbacks below, which hold no object with a destructor.
struct PngOutput {
    std::string* bytes;
    bool outOfMemory = false;
    char message[200] = {};
};

PngOutput* outputOf(png_structp png) { return static_cast<PngOutput*>(png_get_io_ptr(png)); }

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    PngOutput* out = outputOf(png);
    try {
        out->bytes->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::exception&) {  // std::bad_alloc, or std::length_error
        out->outOfMemory = true;
        png_error(png, "out of memory");
    }
}

void flushNothing(png_structp) {}

[[noreturn]] void jumpOnError(png_structp png, png_const_charp message) {
    auto* out = static_cast<PngOutput*>(png_get_error_ptr(png));
    std::snprintf(out->message, sizeof out->message, "%s", message ? message : "");
    png_longjmp(png, 1);
}

void keepQuiet(png_structp, png_const_charp) {}

// Everything between setjmp and the end of writing uses only objects made
// before setjmp.
bool writePng(const MonoPicture& mono, int pixelsPerMetreX, int pixelsPerMetreY, PngOutput& output) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, jumpOnError, keepQuiet);
    if (!png) throw std::bad_alloc();
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::bad_alloc();
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(mono.width()), static_cast<png_uint_32>(mono.height()), 1,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{0, 0, 0}, {255, 255, 255}};  // entry 0 black, 1 white: the picture's bits as they are
    png_set_PLTE(png, info, palette, 2);
    png_set_pHYs(png, info, static_cast<png_uint_32>(pixelsPerMetreX), static_cast<png_uint_32>(pixelsPerMetreY),
                 PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < mono.height(); ++y) png_write_row(png, mono.row(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string pngBytesStating(const MonoPicture& mono, int pixelsPerMetreX, int pixelsPerMetreY) {
    if (mono.empty()) throw InputRejected("Es ist kein Bild da; es wurde nichts gespeichert.");
    std::string bytes;
    bytes.reserve(mono.sizeInBytes() / 4 + 256);
    PngOutput output{&bytes};
    if (!writePng(mono, pixelsPerMetreX, pixelsPerMetreY, output)) {
        if (output.outOfMemory) throw std::bad_alloc();
        throw ConvertError(std::string("Das Bild kann nicht als PNG gespeichert werden (") + output.message + ")");
    }
    return bytes;
}

std::string pngBytes(const MonoPicture& mono, int dotsPerInch) {
    const int perMetre = dotsPerInch > 0 ? pixelsPerMetre(dotsPerInch) : kScreenPixelsPerMetre;
    return pngBytesStating(mono, perMetre, perMetre);
}

}  // namespace tarvel
