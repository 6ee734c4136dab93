// "Bar.jpeg" read back by libjpeg: header, tables and pixels.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include <gtest/gtest.h>

#include "export/mono_bmp.h"
#include "export/jpeg.h"
#include "tests/export/default_drawing.h"
#include "tests/export/jpeg_reader.h"
#include "tests/export/libjpeg_reference.h"
#include "tests/export/pattern.h"
#include "tests/support/decode.h"

using namespace tarvel;
using testsupport::readJpeg;

TEST(Jpeg, BaselineJfifWithThreeComponentsAndQuality90Tables) {
    const QImage pic = testsupport::defaultDrawing();
    const auto info = readJpeg(jpegBytes(pic));
    ASSERT_TRUE(info.valid) << info.error;
    EXPECT_EQ(info.width, 225);
    EXPECT_EQ(info.height, 65);
    EXPECT_TRUE(info.jfif);
    // A black-and-white picture is still a colour JPEG.
    EXPECT_EQ(info.components, 3);
    EXPECT_EQ(info.colourSpace, JCS_YCbCr);
    EXPECT_EQ(info.sampling, (std::vector<std::pair<int, int>>{{2, 2}, {1, 1}, {1, 1}}));
    EXPECT_FALSE(info.progressive);
    EXPECT_FALSE(info.arithmetic);
    // Exactly one frame header, and it is SOF0 (baseline sequential).
    const auto& m = info.markers;
    EXPECT_EQ(std::count(m.begin(), m.end(), 0xC0), 1);
    for (int sof : {0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF})
        EXPECT_EQ(std::count(m.begin(), m.end(), sof), 0) << std::hex << sof;
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.front(), 0xE0);  // APP0 (JFIF) right after SOI
    const auto tables = testsupport::qualityTables(90);
    EXPECT_EQ(info.luminanceTable, tables[0]);
    EXPECT_EQ(info.chrominanceTable, tables[1]);
    EXPECT_NE(info.luminanceTable, testsupport::qualityTables(75)[0]);
}

TEST(Jpeg, DecodesToThePictureWithinJpegError) {
    const QImage pic = testsupport::defaultDrawing();
    const auto info = readJpeg(jpegBytes(pic));
    ASSERT_TRUE(info.valid) << info.error;
    const QImage back = info.image.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), pic.size());
    long long totalError = 0;
    int maxError = 0;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
            const QRgb want = pic.pixel(x, y), got = back.pixel(x, y);
            const int e = std::max({std::abs(qRed(want) - qRed(got)), std::abs(qGreen(want) - qGreen(got)),
                                    std::abs(qBlue(want) - qBlue(got))});
            totalError += e;
            maxError = std::max(maxError, e);
        }
    const double mean = double(totalError) / (pic.width() * pic.height());
    // Quality 90 leaves only slight ringing at the bar edges (about 14 at
    // most on this picture), far from turning a pixel over.
    EXPECT_LE(maxError, 40);
    EXPECT_LT(mean, 2.0);
    const auto decoded = testsupport::decode(back, ZXing::BarcodeFormat::Code39);
    EXPECT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.text, "400638133368");
}

TEST(Jpeg, IsMadeFromTheOneBitPictureAndIsRepeatable) {
    // A grey the 1-bit conversion turns white comes out white, not grey.
    QImage pic(16, 16, QImage::Format_RGB32);
    pic.fill(qRgb(200, 200, 200));
    const QByteArray bytes = jpegBytes(pic);
    EXPECT_EQ(bytes, jpegBytes(toMonochrome(pic)));
    EXPECT_EQ(bytes, jpegBytes(pic));
    const auto info = readJpeg(bytes);
    ASSERT_TRUE(info.valid) << info.error;
    EXPECT_GE(qRed(info.image.pixel(8, 8)), 250);
}

namespace {

QByteArray referenceJpeg(const QImage& picture) {
    return testsupport::libjpegOfRgb888(toMonochrome(picture).convertToFormat(QImage::Format_RGB888));
}

// Noise compresses badly: its JPEG outgrows the first buffer several times.
QImage noise(int width, int height) {
    return testsupport::blackWhere(width, height, [](int x, int y) {
        return ((x * 2654435761u) ^ (y * 40503u) ^ (x * y * 97u)) % 3 == 0;
    });
}

int growthsLeft = 0;

// Grows like the real one until `growthsLeft` runs out, then fails as an
// exhausted allocator does.
bool growUntilExhausted(std::string& buffer, std::size_t newSize) noexcept {
    if (growthsLeft-- <= 0) return false;
    return growJpegBuffer(buffer, newSize);
}

}  // namespace

TEST(Jpeg, SameBytesAsLibjpegWritingIntoItsOwnMemory) {
    for (const QImage& pic : {testsupport::defaultDrawing(), noise(1, 1), noise(13, 7), noise(300, 200)}) {
        SCOPED_TRACE(pic.width());
        EXPECT_EQ(jpegBytes(pic), referenceJpeg(pic));
    }
}

// A failed allocation at the start, after the buffer has grown once, or
// later, ends in std::bad_alloc; the sanitizer build checks that the buffer
// is released exactly once on each path.
TEST(Jpeg, FailedGrowthOfTheBufferIsOutOfMemory) {
    // Three doublings of the first 16 KiB are needed.
    const QImage pic = noise(400, 300);
    ASSERT_GT(jpegBytes(pic).size(), 4 * 16 * 1024);
    for (int growths : {0, 1, 2}) {
        SCOPED_TRACE(growths);
        growthsLeft = growths;
        EXPECT_THROW(jpegBytes(pic, growUntilExhausted), std::bad_alloc);
    }
    growthsLeft = 100;
    EXPECT_EQ(jpegBytes(pic, growUntilExhausted), jpegBytes(pic));
}
