#include "export/jpeg.h"

#include <csetjmp>
#include <cstdlib>
#include <string>
#include <vector>

#include "export/bmp1.h"
#include "export/jpeg_error.h"
#include "core/errors.h"

namespace tarvel {

namespace {

// The compressed bytes as jpeg_mem_dest hands them over; libjpeg allocates
// the buffer with malloc and leaves freeing it to the caller.
struct MemoryOutput {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    ~MemoryOutput() { std::free(buffer); }
};

// Everything between setjmp and the end of compression uses only objects
// made before setjmp.
bool compress(const QImage& mono, const std::vector<QRgb>& palette, std::vector<JSAMPLE>& row,
              MemoryOutput& output, ErrorJump& error) {
    jpeg_compress_struct cinfo;
    cinfo.err = error.install();
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &output.buffer, &output.size);
    cinfo.image_width = static_cast<JDIMENSION>(mono.width());
    cinfo.image_height = static_cast<JDIMENSION>(mono.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uchar* bits = mono.constScanLine(static_cast<int>(cinfo.next_scanline));
        for (int x = 0; x < mono.width(); ++x) {
            const QRgb c = palette[(bits[x >> 3] >> (7 - (x & 7))) & 1];
            row[3 * x] = static_cast<JSAMPLE>(qRed(c));
            row[3 * x + 1] = static_cast<JSAMPLE>(qGreen(c));
            row[3 * x + 2] = static_cast<JSAMPLE>(qBlue(c));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

QByteArray jpegBytes(const QImage& picture) {
    const QImage mono = createmono(picture);
    const QList<QRgb> table = mono.colorTable();
    const std::vector<QRgb> palette(table.begin(), table.end());
    std::vector<JSAMPLE> row(static_cast<size_t>(mono.width()) * 3);
    MemoryOutput output;
    ErrorJump error{};
    if (!compress(mono, palette, row, output, error))
        throw ConvertError(std::string("Das Bild kann nicht als JPEG komprimiert werden (") +
                           error.message + ")");
    return QByteArray(reinterpret_cast<const char*>(output.buffer),
                      static_cast<qsizetype>(output.size));
}

}  // namespace tarvel
