// "Bar.png" read back by Qt, and every writer fed pictures in every format Qt
// has.

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

#include "export/emf.h"
#include "export/jpeg.h"
#include "export/mono_bmp.h"
#include "export/png.h"
#include "export/quarter_turn.h"
#include "core/errors.h"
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

}  // namespace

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
