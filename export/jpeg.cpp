#include "export/jpeg.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "export/jpeg_error.h"
#include "core/errors.h"

#include <jerror.h>  // after jpeglib.h, which jpeg_error.h brings

namespace tarvel {

namespace {

constexpr std::size_t kFirstBufferSize = std::size_t{16} * 1024;

// A libjpeg destination manager writing into a string the caller owns:
// libjpeg never allocates or frees the output, so whichever way compression
// ends, the buffer is released once, by its owner.
struct MemoryDestination {
    jpeg_destination_mgr manager;  // first, so that cinfo->dest leads back here
    std::string* buffer;
    JpegBufferGrowth grow;
    bool outOfMemory = false;

    static MemoryDestination* of(j_compress_ptr cinfo) {
        return reinterpret_cast<MemoryDestination*>(cinfo->dest);
    }
    void pointAt(std::size_t used) {
        manager.next_output_byte = reinterpret_cast<JOCTET*>(buffer->data()) + used;
        manager.free_in_buffer = buffer->size() - used;
    }
    static void init(j_compress_ptr cinfo) {
        MemoryDestination* self = of(cinfo);
        if (!self->grow(*self->buffer, kFirstBufferSize)) self->fail(cinfo);
        self->pointAt(0);
    }
    // Called when the buffer is full: all of it is used.
    static boolean empty(j_compress_ptr cinfo) {
        MemoryDestination* self = of(cinfo);
        const std::size_t used = self->buffer->size();
        if (used > std::numeric_limits<std::size_t>::max() / 2 || !self->grow(*self->buffer, 2 * used))
            self->fail(cinfo);
        self->pointAt(used);
        return TRUE;
    }
    static void term(j_compress_ptr cinfo) {
        MemoryDestination* self = of(cinfo);
        self->buffer->resize(self->buffer->size() - self->manager.free_in_buffer);
    }
    // Leaves through libjpeg's error exit, which jumps back to compress().
    [[noreturn]] void fail(j_compress_ptr cinfo) {
        outOfMemory = true;
        cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
        cinfo->err->msg_parm.i[0] = 0;
        (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
        std::abort();  // error_exit does not return
    }
};

// The RGB bytes of the eight pixels each value of a 1-bit byte stands for,
// so that a row is expanded a byte at a time.
using ExpansionTable = std::array<std::array<JSAMPLE, 24>, 256>;

// A clear bit black, a set bit white.
void makeExpansionTable(ExpansionTable& table) {
    for (std::size_t value = 0; value < 256; ++value)
        for (std::size_t k = 0; k < 8; ++k) {
            const auto level = static_cast<JSAMPLE>((value >> (7 - k)) & 1u ? 255 : 0);
            std::fill_n(table[value].begin() + static_cast<std::ptrdiff_t>(3 * k), 3, level);
        }
}

void expandRow(const std::uint8_t* bits, int width, const ExpansionTable& table, JSAMPLE* row) {
    const int fullBytes = width / 8;
    for (int i = 0; i < fullBytes; ++i, row += 24) std::memcpy(row, table[bits[i]].data(), 24);
    if (width % 8) std::memcpy(row, table[bits[fullBytes]].data(), static_cast<size_t>(3 * (width % 8)));
}

// Everything between setjmp and the end of compression uses only objects
// made before setjmp.
bool compress(const MonoPicture& mono, const ExpansionTable& table, std::vector<JSAMPLE>& row,
              MemoryDestination& destination, ErrorJump& error, int dotsPerInch) {
    jpeg_compress_struct cinfo;
    cinfo.err = error.install();
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    cinfo.dest = &destination.manager;
    cinfo.image_width = static_cast<JDIMENSION>(mono.width());
    cinfo.image_height = static_cast<JDIMENSION>(mono.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
    if (dotsPerInch > 0) {
        cinfo.density_unit = 1;  // JFIF: dots per inch
        cinfo.X_density = static_cast<UINT16>(dotsPerInch);
        cinfo.Y_density = static_cast<UINT16>(dotsPerInch);
    }
    jpeg_start_compress(&cinfo, TRUE);
    JSAMPROW rows[1] = {row.data()};
    while (cinfo.next_scanline < cinfo.image_height) {
        expandRow(mono.row(static_cast<int>(cinfo.next_scanline)), mono.width(), table, row.data());
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

bool growJpegBuffer(std::string& buffer, std::size_t newSize) noexcept {
    try {
        buffer.resize(newSize);
        return true;
    } catch (const std::exception&) {  // std::bad_alloc, or std::length_error beyond what a string holds
        return false;
    }
}

std::string jpegBytes(const MonoPicture& mono, JpegBufferGrowth grow, int dotsPerInch) {
    if (mono.empty()) throw InputRejected("Es ist kein Bild da; es wurde nichts gespeichert.");
    ExpansionTable table;
    makeExpansionTable(table);
    std::vector<JSAMPLE> row(static_cast<size_t>(mono.width()) * 3);
    std::string bytes;
    MemoryDestination destination{};
    destination.manager.init_destination = MemoryDestination::init;
    destination.manager.empty_output_buffer = MemoryDestination::empty;
    destination.manager.term_destination = MemoryDestination::term;
    destination.buffer = &bytes;
    destination.grow = grow;
    ErrorJump error{};
    if (!compress(mono, table, row, destination, error, dotsPerInch)) {
        if (destination.outOfMemory || error.manager.msg_code == JERR_OUT_OF_MEMORY) throw std::bad_alloc();
        throw ConvertError(std::string("Das Bild kann nicht als JPEG komprimiert werden (") + error.message + ")");
    }
    return bytes;
}

}  // namespace tarvel
