#pragma once
// Reads a JPEG back with libjpeg itself: what its header says and the
// decoded pixels.

#include <array>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>

namespace testsupport {

struct JpegInfo {
    bool valid = false;
    std::string error;
    int width = 0, height = 0;
    int components = 0;
    bool jfif = false;
    bool progressive = false;
    bool arithmetic = false;
    int colourSpace = 0;  // J_COLOR_SPACE of the file
    std::vector<std::pair<int, int>> sampling;  // (h, v) per component
    std::array<unsigned, 64> luminanceTable{};    // quantisation table 0, natural order
    std::array<unsigned, 64> chrominanceTable{};  // table 1
    std::vector<int> markers;  // the markers before the first scan, in order (0xC0 for SOF0, ...)
    QImage image;              // decoded as RGB
};

JpegInfo readJpeg(const QByteArray& bytes);

// The tables libjpeg makes for jpeg_set_quality(quality, TRUE) after
// jpeg_set_defaults on an RGB input.
std::array<std::array<unsigned, 64>, 2> qualityTables(int quality);

}  // namespace testsupport
