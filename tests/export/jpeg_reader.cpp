#include "tests/export/jpeg_reader.h"

#include <csetjmp>

#include "export/jpeg_error.h"

namespace testsupport {

namespace {

using tarvel::ErrorJump;

// The marker codes from SOI up to the first SOS, read from the bytes.
std::vector<int> markersBeforeScan(const QByteArray& bytes) {
    std::vector<int> markers;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return markers;
    qsizetype at = 2;
    while (at + 4 <= n && b[at] == 0xFF) {
        const int code = b[at + 1];
        markers.push_back(code);
        if (code == 0xDA) break;
        at += 2 + ((b[at + 2] << 8) | b[at + 3]);
    }
    return markers;
}

// How far one pass over the bytes goes: the size from the header only, or
// the header's tables and the pixels too, into an image of that size made
// beforehand.
enum class Pass { Size, Pixels };

bool readPass(const QByteArray& bytes, JpegInfo& info, ErrorJump& error, Pass pass) {
    jpeg_decompress_struct cinfo;
    cinfo.err = error.install();
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    info.width = static_cast<int>(cinfo.image_width);
    info.height = static_cast<int>(cinfo.image_height);
    if (pass == Pass::Size) {
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    info.components = cinfo.num_components;
    info.jfif = cinfo.saw_JFIF_marker;
    info.progressive = cinfo.progressive_mode;
    info.arithmetic = cinfo.arith_code;
    info.colourSpace = cinfo.jpeg_color_space;
    for (int c = 0; c < cinfo.num_components; ++c)
        info.sampling.emplace_back(cinfo.comp_info[c].h_samp_factor, cinfo.comp_info[c].v_samp_factor);
    for (int i = 0; i < 64; ++i) {
        if (cinfo.quant_tbl_ptrs[0]) info.luminanceTable[i] = cinfo.quant_tbl_ptrs[0]->quantval[i];
        if (cinfo.quant_tbl_ptrs[1]) info.chrominanceTable[i] = cinfo.quant_tbl_ptrs[1]->quantval[i];
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = info.image.scanLine(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

JpegInfo readJpeg(const QByteArray& bytes) {
    JpegInfo info;
    info.markers = markersBeforeScan(bytes);
    // The image is made before decoding starts, so that no Qt object is
    // created between setjmp and a jump back to it: a first pass reads the
    // size from the header only.
    ErrorJump error{};
    if (!readPass(bytes, info, error, Pass::Size)) {
        info.error = error.message;
        return info;
    }
    info.image = QImage(info.width, info.height, QImage::Format_RGB888);
    info.valid = readPass(bytes, info, error, Pass::Pixels);
    if (!info.valid) info.error = error.message;
    return info;
}

std::array<std::array<unsigned, 64>, 2> qualityTables(int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    std::array<std::array<unsigned, 64>, 2> tables{};
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 64; ++i) tables[t][i] = cinfo.quant_tbl_ptrs[t]->quantval[i];
    jpeg_destroy_compress(&cinfo);
    return tables;
}

}  // namespace testsupport
