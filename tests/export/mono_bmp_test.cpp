// The 1-bit form of the picture and its BMP file, byte by byte and read back
// by Qt's own BMP reader.

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>

#include "export/mono_bmp.h"
#include "tests/export/pattern.h"

using namespace tarvel;

namespace {

// Black where (7x + 3y) % 5 == 0: no two rows or columns alike, so any
// mix-up of rows, columns or bit order shows.
QImage pattern(int width, int height) {
    return testsupport::blackWhere(width, height, [](int x, int y) { return (7 * x + 3 * y) % 5 == 0; });
}

quint32 u32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 u16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

void expectSamePixels(const QImage& a, const QImage& b) {
    ASSERT_EQ(a.size(), b.size());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ASSERT_EQ(a.pixel(x, y) & 0xFFFFFF, b.pixel(x, y) & 0xFFFFFF) << x << "," << y;
}

}  // namespace

TEST(MonoBmp, SmallPictureGivesExactlyTheseBytes) {
    QImage img(10, 3, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(0, 0, qRgb(0, 0, 0));
    for (int x = 0; x < 10; ++x) img.setPixel(x, 1, qRgb(0, 0, 0));
    for (int x = 0; x < 10; x += 2) img.setPixel(x, 2, qRgb(0, 0, 0));

    const unsigned char expected[] = {
        'B', 'M', 74, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,     // file header
        40, 0, 0, 0, 10, 0, 0, 0, 3, 0, 0, 0, 1, 0, 1, 0,   // size, width, height, planes, bpp
        0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // BI_RGB, image size, resolution
        2, 0, 0, 0, 0, 0, 0, 0,                             // colours used, important
        0, 0, 0, 0, 255, 255, 255, 0,                       // black, white
        0x55, 0x40, 0, 0,                                   // row 2: black at even x
        0x00, 0x00, 0, 0,                                   // row 1: all black
        0x7F, 0xC0, 0, 0,                                   // row 0: black at x = 0
    };
    const QByteArray bytes = bmpBytes(img);
    EXPECT_EQ(bytes, QByteArray(reinterpret_cast<const char*>(expected), sizeof expected));
}

TEST(MonoBmp, QtReadsBackThePictureAtEveryRowPadding) {
    for (int width : {1, 7, 8, 9, 31, 32, 33, 225}) {
        SCOPED_TRACE(width);
        const QImage img = pattern(width, 5);
        const QByteArray bytes = bmpBytes(img);
        const qsizetype stride = (width + 31) / 32 * 4;
        ASSERT_EQ(bytes.size(), 62 + stride * 5);
        EXPECT_EQ(u32(bytes, 2), static_cast<quint32>(bytes.size()));
        EXPECT_EQ(u16(bytes, 28), 1);   // bits per pixel
        EXPECT_EQ(u32(bytes, 46), 2u);  // colours used
        // Bits past the right edge are 0, so the same picture always gives
        // the same file.
        for (int row = 0; row < 5; ++row) {
            const auto* line = reinterpret_cast<const uchar*>(bytes.constData()) + 62 + row * stride;
            for (int x = width; x < stride * 8; ++x)
                ASSERT_EQ((line[x / 8] >> (7 - x % 8)) & 1, 0) << "row " << row << " bit " << x;
        }
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer, "bmp");
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(back.depth(), 1);
        expectSamePixels(back, img);
    }
}

TEST(MonoBmp, EachPixelBecomesTheNearerOfBlackAndWhite) {
    struct Case { QRgb colour; QRgb expected; };
    const Case cases[] = {
        {qRgb(0, 0, 0), qRgb(0, 0, 0)},         {qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {qRgb(127, 127, 128), qRgb(0, 0, 0)},   // channel sum 382: nearer to black
        {qRgb(128, 128, 127), qRgb(255, 255, 255)},  // sum 383: nearer to white
        {qRgb(255, 0, 0), qRgb(0, 0, 0)},       {qRgb(255, 255, 0), qRgb(255, 255, 255)},
        {qRgb(0, 0, 200), qRgb(0, 0, 0)},       {qRgb(200, 200, 200), qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setPixel(0, 0, c.colour);
        const QImage mono = toMonochrome(img);
        EXPECT_EQ(mono.format(), QImage::Format_Mono);
        EXPECT_EQ(mono.colorTable(), (QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
        EXPECT_EQ(mono.pixel(0, 0) & 0xFFFFFF, c.expected & 0xFFFFFF) << std::hex << c.colour;
    }
}

TEST(MonoBmp, OneBitPictureWithAnotherColourTableIsConvertedByColour) {
    // White at index 0 and black at index 1: the file still has black at
    // entry 0, so the bits must be flipped, not copied.
    QImage inverted(9, 2, QImage::Format_Mono);
    inverted.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    inverted.fill(0);
    inverted.setPixel(3, 1, 1);
    QBuffer buffer;
    buffer.setData(bmpBytes(inverted));
    const QImage back = QImageReader(&buffer, "bmp").read();
    expectSamePixels(back, inverted);
}
