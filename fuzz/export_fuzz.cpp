// The export writers fed with small pictures of every QImage format and any
// pixel bytes: each writer gives bytes that read back to the picture's 1-bit
// form, or refuses with one of the system's two refusals. A metafile
// reference of any size (a screen may report nothing sensible) must never
// make the metafile writer divide by zero or overflow.

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <fuzzer/FuzzedDataProvider.h>

#include "core/errors.h"
#include "export/emf.h"
#include "export/jpeg.h"
#include "export/mono_bmp.h"
#include "export/png.h"
#include "export/quarter_turn.h"
#include "fuzz/fuzz_support.h"

using fuzzsupport::fail;
using fuzzsupport::require;

namespace {

QImage pictureFrom(FuzzedDataProvider& in) {
    const auto format = static_cast<QImage::Format>(
        in.ConsumeIntegralInRange<int>(QImage::Format_Mono, QImage::NImageFormats - 1));
    const int width = in.ConsumeIntegralInRange(1, 64);
    const int height = in.ConsumeIntegralInRange(1, 64);
    QImage picture(width, height, format);
    require(!picture.isNull(), "no picture of format " + std::to_string(format));
    if (picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB ||
        picture.format() == QImage::Format_Indexed8) {
        // Any colour table, short ones included: a pixel may name an entry
        // the table does not have.
        QList<QRgb> colours(in.ConsumeIntegralInRange(0, picture.format() == QImage::Format_Indexed8 ? 256 : 2));
        for (QRgb& c : colours) c = in.ConsumeIntegral<QRgb>();
        picture.setColorTable(colours);
    }
    for (int y = 0; y < height; ++y) {
        const std::string row = in.ConsumeBytesAsString(static_cast<std::size_t>(picture.bytesPerLine()));
        std::memcpy(picture.scanLine(y), row.data(), row.size());
    }
    return picture;
}

tarvel::MetafileReference referenceFrom(FuzzedDataProvider& in) {
    const auto micrometres = [&]() -> long long {
        switch (in.ConsumeIntegralInRange(0, 7)) {
            case 0: return in.ConsumeIntegral<long long>();
            case 1: return 0;
            default: return in.ConsumeIntegralInRange<long long>(1, 10'000'000);
        }
    };
    if (in.ConsumeBool()) return tarvel::metafileReferenceAt96Dpi(1920, 1080);
    tarvel::MetafileReference r;
    r.widthPixels = fuzzsupport::setting(in, 1, 20000);
    r.heightPixels = fuzzsupport::setting(in, 1, 20000);
    r.widthMicrometres = micrometres();
    r.heightMicrometres = micrometres();
    return r;
}

// The 1-bit form by the writers' rule: white where the channel sum is more
// than half of 3 * 255.
bool whiteIn(const QImage& rgb, int x, int y) {
    const QRgb c = rgb.pixel(x, y);
    return 2 * (qRed(c) + qGreen(c) + qBlue(c)) > 3 * 255;
}

bool whiteAt(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; }

void checkMono(const QImage& picture, const QImage& mono) {
    require(mono.size() == picture.size(), "1-bit copy has another size");
    require(mono.format() == QImage::Format_Mono, "1-bit copy is not Format_Mono");
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = mono.pixel(x, y) & 0xFFFFFF;
            if (c != 0 && c != 0xFFFFFF) fail("1-bit copy holds a colour other than black and white");
            if ((c == 0xFFFFFF) != whiteIn(rgb, x, y))
                fail("1-bit pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                     ") is not the nearer of black and white");
        }
}

QImage readBack(const QByteArray& bytes, const char* format) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    return reader.read();
}

void checkBmp(const QImage& mono, const QByteArray& bmp) {
    // Rows of 1 bit per pixel, padded to 4 bytes, after 62 bytes of headers.
    const qsizetype expected = 62 + (static_cast<qsizetype>(mono.width()) + 31) / 32 * 4 * mono.height();
    require(bmp.size() == expected, "BMP of " + std::to_string(bmp.size()) + " bytes, not " + std::to_string(expected));
    require(bmp.startsWith("BM"), "BMP without its signature");
    const QImage read = readBack(bmp, "BMP");
    require(read.size() == mono.size(), "BMP reads back at another size");
    for (int y = 0; y < mono.height(); ++y)
        for (int x = 0; x < mono.width(); ++x)
            if (whiteAt(read, x, y) != whiteAt(mono, x, y)) fail("BMP pixel differs from the 1-bit copy");
}

void checkTurns(const QImage& mono) {
    const int w = mono.width(), h = mono.height();
    const QImage left = tarvel::turnCounterClockwise(mono);
    const QImage right = tarvel::turnClockwise(mono);
    require(left.width() == h && left.height() == w, "counter-clockwise turn has the wrong size");
    require(right.width() == h && right.height() == w, "clockwise turn has the wrong size");
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < h; ++x) {
            if (whiteAt(left, x, y) != whiteAt(mono, w - 1 - y, x)) fail("counter-clockwise turn misplaces a pixel");
            if (whiteAt(right, x, y) != whiteAt(mono, y, h - 1 - x)) fail("clockwise turn misplaces a pixel");
        }
}

void checkJpeg(const QImage& mono, const QByteArray& jpeg) {
    require(jpeg.size() > 4 && jpeg.startsWith("\xFF\xD8") && jpeg.endsWith("\xFF\xD9"),
            "JPEG without start or end marker");
    const QImage read = readBack(jpeg, "JPEG");
    require(read.size() == mono.size(), "JPEG reads back at another size");
}

void checkPng(const QImage& mono, const QByteArray& png) {
    const QImage read = readBack(png, "PNG");
    require(read.size() == mono.size(), "PNG reads back at another size");
    for (int y = 0; y < mono.height(); ++y)
        for (int x = 0; x < mono.width(); ++x)
            if (whiteAt(read, x, y) != whiteAt(mono, x, y)) fail("PNG pixel differs from the 1-bit copy");
}

void checkEmf(const QImage& mono, const QByteArray& emf) {
    require(emf.size() % 4 == 0 && emf.size() > 108 + 20, "metafile of a size no record sequence has");
    const auto field = [&](qsizetype offset) { return qFromLittleEndian<quint32>(emf.constData() + offset); };
    require(field(0) == tarvel::kEmrHeader, "metafile does not begin with its header");
    require(field(48) == static_cast<quint32>(emf.size()), "metafile header states another size");
    require(field(emf.size() - 20) == tarvel::kEmrEof, "metafile does not end with EMR_EOF");
    const qsizetype bitBlt = field(4);
    require(field(bitBlt) == tarvel::kEmrBitBlt, "second record is no EMR_BITBLT");
    require(static_cast<int>(field(bitBlt + 32)) == mono.width() &&
                static_cast<int>(field(bitBlt + 36)) == mono.height(),
            "EMR_BITBLT copies another size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const QImage picture = pictureFrom(in);
    const tarvel::MetafileReference reference = referenceFrom(in);

    const QImage mono = tarvel::toMonochrome(picture);
    checkMono(picture, mono);
    checkBmp(mono, tarvel::bmpBytes(picture));
    checkTurns(mono);
    try {
        checkJpeg(mono, tarvel::jpegBytes(picture));
    } catch (const tarvel::ConvertError& e) {
        require(*e.what() != '\0', "JPEG refused without a message");
    }
    try {
        checkPng(mono, tarvel::pngBytes(picture));
    } catch (const tarvel::ConvertError& e) {
        require(*e.what() != '\0', "PNG refused without a message");
    }
    try {
        checkEmf(mono, tarvel::emfBytes(picture, reference));
    } catch (const tarvel::ConvertError& e) {
        require(*e.what() != '\0', "metafile refused without a message");
    } catch (const tarvel::InputRejected& e) {
        require(*e.what() != '\0', "metafile refused without a message");
    }
    return 0;
}
