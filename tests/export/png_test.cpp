// "Bar.png" read back by Qt and against Qt's own PNG writer, the writers of
// the painter's 1-bit picture against those of the same QImage, and every
// writer fed pictures in every format Qt has.

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/emf.h"
#include "export/jpeg.h"
#include "export/mono_bmp.h"
#include "export/png.h"
#include "export/quarter_turn.h"
#include "core/drawing.h"
#include "core/errors.h"
#include "render/painter.h"
#include "tests/export/default_drawing.h"
#include "tests/export/pattern.h"

using namespace tarvel;

namespace {

// The reader opens the buffer itself. Bytes it can't decode give a null image, whose size then
// fails the callers' checks.
QImage read(const QByteArray& bytes, const char* format) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    return reader.read();
}

// Steps of 5 across and 2 down differ, so swapped axes show: (1, 0) gives 5 and is white, (0, 1)
// gives 2 and is black.
QImage pattern(int width, int height) {
    return testsupport::blackWhere(width, height, [](int x, int y) { return (5 * x + 2 * y) % 7 < 3; });
}

// The PNG Qt's own writer made of the 1-bit picture, as the window's files
// were written before libpng wrote them.
QByteArray qtsPng(const QImage& picture, int dotsPerInch) {
    QImage mono = toMonochrome(picture);
    if (dotsPerInch > 0) {
        mono.setDotsPerMeterX(pixelsPerMetre(dotsPerInch));
        mono.setDotsPerMeterY(pixelsPerMetre(dotsPerInch));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    EXPECT_TRUE(writer.write(mono)) << writer.errorString().toStdString();
    return bytes;
}

// The chunks of a PNG file: type and data.
std::vector<std::pair<std::string, QByteArray>> chunks(const QByteArray& png) {
    std::vector<std::pair<std::string, QByteArray>> out;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto length = static_cast<qsizetype>(qFromBigEndian<quint32>(png.constData() + at));
        out.emplace_back(png.mid(at + 4, 4).toStdString(), png.mid(at + 8, length));
        at += 12 + length;
    }
    return out;
}

QImage symbolPicture(Symbology symbology, const char32_t* data) {
    DrawRequest r;
    r.symbology = symbology;
    r.data = data;
    return paintSymbolMonochrome(*draw(r).symbol, 96);
}

}  // namespace

// Pictures of every row padding, and drawn symbols, with and without a
// stated resolution: byte for byte the files Qt's writer made.
TEST(Png, SameBytesAsQtsPngWriter) {
    std::vector<QImage> pictures = {testsupport::defaultDrawing(), symbolPicture(Symbology::EAN13, U"400638133393"),
                                    symbolPicture(Symbology::Code128B, U"Tarvel 128")};
    for (int width : {1, 7, 8, 9, 31, 32, 33, 225}) pictures.push_back(pattern(width, 5));
    for (const QImage& picture : pictures)
        for (int dpi : {0, 96, 300, 600}) {
            SCOPED_TRACE(std::to_string(picture.width()) + " wide at " + std::to_string(dpi) + " dpi");
            EXPECT_EQ(pngBytes(picture, dpi), qtsPng(picture, dpi));
            EXPECT_EQ(byteArray(pngBytes(monoPictureOf(picture), dpi)), qtsPng(picture, dpi));
        }
}

TEST(Png, OneBitPaletteOfBlackAndWhiteWithItsResolution) {
    const QByteArray png = byteArray(pngBytes(monoPictureOf(pattern(9, 33)), 300));
    const auto c = chunks(png);
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].first, "IHDR");
    // 9 x 33, bit depth 1, colour type 3 (palette), deflate, no filter method, not interlaced.
    EXPECT_EQ(c[0].second, QByteArray::fromHex("00000009000000210103000000"));
    EXPECT_EQ(c[1].first, "PLTE");
    EXPECT_EQ(c[1].second, QByteArray::fromHex("000000ffffff"));
    EXPECT_EQ(c[2].first, "pHYs");
    EXPECT_EQ(c[2].second, QByteArray::fromHex("00002e2300002e2301"));  // 11811 per metre, twice
    EXPECT_EQ(c[3].first, "IDAT");
    EXPECT_EQ(c[4].first, "IEND");
    // Without a resolution: the screen's 96 dpi.
    EXPECT_EQ(chunks(byteArray(pngBytes(monoPictureOf(pattern(9, 33)))))[2].second,
              QByteArray::fromHex("00000ec400000ec401"));
}

// The writers of the painter's picture give the bytes of the QImage writers.
TEST(Writers, ThePaintersPictureGivesTheBytesOfItsQImage) {
    for (const QImage& picture : {symbolPicture(Symbology::UPCA, U"03600029145"), pattern(33, 17), pattern(1, 9)}) {
        SCOPED_TRACE(picture.width());
        const MonoPicture mono = monoPictureOf(picture);
        ASSERT_EQ(mono.width(), picture.width());
        EXPECT_EQ(byteArray(bmpBytes(mono, 11811)), bmpBytes(picture, 11811));
        EXPECT_EQ(byteArray(jpegBytes(mono, growJpegBuffer, 300)), jpegBytes(picture, growJpegBuffer, 300));
        EXPECT_EQ(byteArray(bmpBytes(turnClockwise(mono))), bmpBytes(turnClockwise(picture)));
        EXPECT_EQ(byteArray(bmpBytes(turnCounterClockwise(mono))), bmpBytes(turnCounterClockwise(picture)));
        EXPECT_EQ(monochromeDib(mono).bits, monochromeDib(picture).bits);
    }
    EXPECT_THROW(bmpBytes(MonoPicture()), InputRejected);
    EXPECT_THROW(pngBytes(MonoPicture()), InputRejected);
    EXPECT_THROW(jpegBytes(MonoPicture()), InputRejected);
    EXPECT_THROW(turnClockwise(MonoPicture()), InputRejected);
}

TEST(Png, QtReadsBackTheOneBitPicture) {
    // The widths 225, 1 and 9 each leave a single pixel in the last byte of a 1-bit row, so the
    // padding is exercised every time.
    for (const QImage& pic : {testsupport::defaultDrawing(), pattern(1, 1), pattern(9, 33)}) {
        SCOPED_TRACE(pic.width());
        const QByteArray bytes = pngBytes(pic);
        EXPECT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage back = read(bytes, "png");
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.depth(), 1);
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), pic.convertToFormat(QImage::Format_RGB32));
    }
}

// Whatever format a caller's picture has, every writer takes it; where the
// format can hold black and white, the files are those of the RGB32 picture.
TEST(Writers, AcceptEveryImageFormat) {
    const QImage reference = pattern(11, 5);
    const QByteArray bmp = bmpBytes(reference);
    // Starts after Format_Invalid and ends at Qt's own count, so formats added by a newer Qt are
    // covered too.
    for (int f = QImage::Format_Mono; f < QImage::NImageFormats; ++f) {
        const auto format = static_cast<QImage::Format>(f);
        SCOPED_TRACE(f);
        const QImage pic = reference.convertToFormat(format);
        ASSERT_EQ(pic.format(), format);
        // The round trip through RGB32 decides whether the format kept the colours. If it didn't,
        // only the sizes are checked, not the exact bytes.
        const bool keepsBlackAndWhite = pic.convertToFormat(QImage::Format_RGB32) == reference;
        if (keepsBlackAndWhite) {
            EXPECT_EQ(bmpBytes(pic), bmp);
        }
        EXPECT_EQ(read(bmpBytes(pic), "bmp").size(), QSize(11, 5));
        EXPECT_EQ(read(pngBytes(pic), "png").size(), QSize(11, 5));
        EXPECT_EQ(read(jpegBytes(pic), "jpeg").size(), QSize(11, 5));
        // Width and height differ, so a turn that failed to swap them would show.
        EXPECT_EQ(turnClockwise(pic).size(), QSize(5, 11));
        EXPECT_FALSE(emfBytes(pic, metafileReferenceAt96Dpi(1920, 1080)).isEmpty());
    }
    EXPECT_THROW(bmpBytes(QImage()), InputRejected);
    EXPECT_THROW(jpegBytes(QImage()), InputRejected);
    EXPECT_THROW(pngBytes(QImage()), InputRejected);
}
