// "Bar.emf" walked record by record and read by an independent reader
// (emf2svg-conv), whose embedded picture must be ours.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QXmlStreamReader>
#include <QtEndian>
#include <gtest/gtest.h>

#include "export/mono_bmp.h"
#include "export/emf.h"
#include "tests/export/default_drawing.h"
#include "tests/export/temporary_cwd.h"

using namespace tarvel;

namespace {

qint32 i32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<qint32>(b.constData() + at); }
quint32 u32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

struct Record {
    quint32 type;
    qsizetype offset, size;
};

// Follows the size fields from the start; stops at EOF or at a size that
// does not fit.
std::vector<Record> records(const QByteArray& emf) {
    std::vector<Record> out;
    qsizetype at = 0;
    while (at + 8 <= emf.size()) {
        const quint32 type = u32(emf, at);
        const qsizetype size = u32(emf, at + 4);
        if (size < 8 || size % 4 != 0 || at + size > emf.size()) break;
        out.push_back({type, at, size});
        at += size;
        if (type == kEmrEof) break;
    }
    return out;
}

const MetafileReference kOfficeScreen{1920, 1080, 508000, 285750};  // 96 dpi

}  // namespace

TEST(Metafile, RecordsAddUpToTheHeaderCounts) {
    const QImage pic = testsupport::defaultDrawing();
    const QByteArray emf = emfBytes(pic, kOfficeScreen);
    const auto recs = records(emf);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].type, kEmrHeader);
    EXPECT_EQ(recs[1].type, kEmrBitBlt);
    EXPECT_EQ(recs[2].type, kEmrEof);
    qsizetype total = 0;
    for (const Record& r : recs) total += r.size;
    EXPECT_EQ(total, emf.size());
    EXPECT_EQ(u32(emf, 48), static_cast<quint32>(emf.size()));  // nBytes
    EXPECT_EQ(u32(emf, 52), recs.size());                       // nRecords
    // EOF: no palette, its size repeated last.
    EXPECT_EQ(u32(emf, recs[2].offset + 8), 0u);
    EXPECT_EQ(u32(emf, recs[2].offset + 16), 20u);
}

TEST(Metafile, HeaderFramesThePictureOnTheReferenceScreen) {
    const QImage pic = testsupport::defaultDrawing();
    const QByteArray emf = emfBytes(pic, kOfficeScreen);
    EXPECT_EQ(u32(emf, 40), 0x464D4520u);  // " EMF"
    EXPECT_EQ(u32(emf, 44), 0x00010000u);
    // Bounds in pixels, inclusive.
    EXPECT_EQ(i32(emf, 8), 0);
    EXPECT_EQ(i32(emf, 12), 0);
    EXPECT_EQ(i32(emf, 16), 224);
    EXPECT_EQ(i32(emf, 20), 64);
    // Frame: 225 * 508 * 100 / 1920 = 5953.125, 65 * 285.75 * 100 / 1080 = 1719.8.
    EXPECT_EQ(i32(emf, 24), 0);
    EXPECT_EQ(i32(emf, 28), 0);
    EXPECT_EQ(i32(emf, 32), 5953);
    EXPECT_EQ(i32(emf, 36), 1720);
    EXPECT_EQ(u32(emf, 60), 0u);  // no description
    EXPECT_EQ(u32(emf, 64), 0u);
    EXPECT_EQ(i32(emf, 72), 1920);  // reference device in pixels and millimetres
    EXPECT_EQ(i32(emf, 76), 1080);
    EXPECT_EQ(i32(emf, 80), 508);
    EXPECT_EQ(i32(emf, 84), 286);
}

TEST(Metafile, FrameFollowsTheScreenQtReports) {
    struct Case { MetafileReference ref; int w, h; long long fx, fy; };
    const Case cases[] = {
        {{800, 800, 203200, 203200}, 225, 65, 5715, 1651},   // 100 dpi, exact
        {{1366, 768, 344000, 193000}, 225, 65, 5666, 1633},  // 5666.18, 1633.46
        {{1000, 1000, 1000, 1000}, 5, 15, 1, 2},             // 0.5 and 1.5 round up
        {{3, 3, 5000, 5000}, 1, 1, 167, 167},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frameHundredthsX(c.w, c.ref), c.fx);
        EXPECT_EQ(frameHundredthsY(c.h, c.ref), c.fy);
    }
    // Without a screen, 96 dpi stand in.
    const MetafileReference none = metafileReference(nullptr);
    EXPECT_EQ(frameHundredthsX(225, none), 5953);
    const MetafileReference at96 = metafileReferenceAt96Dpi(800, 600);
    EXPECT_EQ(at96.widthMicrometres, 211667);
    // The screen of this session, as Qt reports it.
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const MetafileReference ref = metafileReference(screen);
    EXPECT_EQ(ref.widthPixels, screen->size().width());
    EXPECT_EQ(ref.heightPixels, screen->size().height());
    EXPECT_EQ(ref.widthMicrometres, qRound64(screen->physicalSize().width() * 1000));
    EXPECT_EQ(ref.heightMicrometres, qRound64(screen->physicalSize().height() * 1000));
}

TEST(Metafile, OneSourceCopyOfTheWholeOneBitBitmapToTheOrigin) {
    const QImage pic = testsupport::defaultDrawing();
    const QByteArray emf = emfBytes(pic, kOfficeScreen);
    const qsizetype r = records(emf).at(1).offset;
    EXPECT_EQ(i32(emf, r + 8), 0);  // bounds
    EXPECT_EQ(i32(emf, r + 16), 224);
    EXPECT_EQ(i32(emf, r + 24), 0);  // destination x, y, cx, cy
    EXPECT_EQ(i32(emf, r + 28), 0);
    EXPECT_EQ(i32(emf, r + 32), 225);
    EXPECT_EQ(i32(emf, r + 36), 65);
    EXPECT_EQ(u32(emf, r + 40), kSrcCopy);
    EXPECT_EQ(i32(emf, r + 44), 0);  // source x, y
    EXPECT_EQ(i32(emf, r + 48), 0);
    EXPECT_EQ(u32(emf, r + 80), 0u);  // DIB_RGB_COLORS
    const quint32 offBmi = u32(emf, r + 84), cbBmi = u32(emf, r + 88);
    const quint32 offBits = u32(emf, r + 92), cbBits = u32(emf, r + 96);
    // The bitmap is the one of "Bar.bmp": the same header and the same bits.
    const QByteArray bmp = bmpBytes(pic);
    EXPECT_EQ(emf.mid(r + offBmi, cbBmi), bmp.mid(14, 48));
    EXPECT_EQ(emf.mid(r + offBits, cbBits), bmp.mid(62));
    EXPECT_EQ(offBits + cbBits, records(emf).at(1).size);
}

TEST(Metafile, Emf2svgReadsAnImageOfThePicture) {
    const QImage pic = testsupport::defaultDrawing();
    testsupport::TemporaryCwd cwd;
    {
        QFile f(QStringLiteral("Bar.emf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(emfBytes(pic, metafileReference(QGuiApplication::primaryScreen())));
    }
    QProcess conv;
    conv.start(QStringLiteral(EMF2SVG_CONV), {"-i", "Bar.emf", "-o", "Bar.svg"});
    ASSERT_TRUE(conv.waitForFinished(30000)) << conv.errorString().toStdString();
    ASSERT_EQ(conv.exitCode(), 0) << conv.readAllStandardError().toStdString();

    QXmlStreamReader svg(testsupport::readFile(QStringLiteral("Bar.svg")));
    int images = 0;
    while (!svg.atEnd()) {
        if (svg.readNext() != QXmlStreamReader::StartElement || svg.name() != QLatin1String("image"))
            continue;
        ++images;
        const auto a = svg.attributes();
        EXPECT_DOUBLE_EQ(a.value("width").toDouble(), 225.0);
        EXPECT_DOUBLE_EQ(a.value("height").toDouble(), 65.0);
        EXPECT_DOUBLE_EQ(a.value("x").toDouble(), 0.0);
        EXPECT_DOUBLE_EQ(a.value("y").toDouble(), 0.0);
        const QString href = a.value("xlink:href").toString();
        const QString prefix = QStringLiteral("data:image/png;base64,");
        ASSERT_TRUE(href.startsWith(prefix));
        const QImage embedded = QImage::fromData(QByteArray::fromBase64(href.mid(prefix.size()).toLatin1()), "PNG");
        ASSERT_EQ(embedded.size(), pic.size());
        const QImage rgb = embedded.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x)
                ASSERT_EQ(rgb.pixel(x, y) & 0xFFFFFF, pic.pixel(x, y) & 0xFFFFFF) << x << "," << y;
    }
    ASSERT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    EXPECT_EQ(images, 1);
}

// A reference that gives no usable size (a caller's zero, negative or absurd
// numbers) falls back to 96 pixels per inch instead of dividing by it.
TEST(Metafile, UnusableReferenceFallsBackTo96Dpi) {
    const QImage pic = testsupport::defaultDrawing();
    const QByteArray at96 = emfBytes(pic, metafileReferenceAt96Dpi(1920, 1080));
    const MetafileReference unusable[] = {
        {0, 0, 0, 0},
        {-1920, 1080, 508000, 285750},
        {1920, 0, 508000, 285750},
        {2000000, 1080, 508000, 285750},
    };
    for (const MetafileReference& r : unusable) {
        SCOPED_TRACE(r.widthPixels);
        EXPECT_EQ(frameHundredthsX(225, r), 5953);
        EXPECT_EQ(emfBytes(pic, r), at96);
    }
    // Pixels given, millimetres not: 96 dpi on a screen of that many pixels.
    for (const MetafileReference& r : {MetafileReference{1366, 768, 0, 0}, MetafileReference{1366, 768, -5, 193000},
                                       MetafileReference{1366, 768, 344000, 1LL << 62}}) {
        EXPECT_EQ(emfBytes(pic, r), emfBytes(pic, metafileReferenceAt96Dpi(1366, 768)));
        EXPECT_EQ(frameHundredthsY(65, r), 1720);
    }
}

namespace {

// tarvel-cli and the library measure the frame on the screen Qt's offscreen
// platform reports, without asking Qt: the constant is that screen.
TEST(EmfReference, TheOffscreenConstantIsTheOffscreenPlatformsScreen) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    const MetafileReference screen = metafileReference(QGuiApplication::primaryScreen());
    EXPECT_EQ(screen.widthPixels, kOffscreenReference.widthPixels);
    EXPECT_EQ(screen.heightPixels, kOffscreenReference.heightPixels);
    EXPECT_EQ(screen.widthMicrometres, kOffscreenReference.widthMicrometres);
    EXPECT_EQ(screen.heightMicrometres, kOffscreenReference.heightMicrometres);
    const QImage picture = testsupport::defaultDrawing();
    EXPECT_EQ(emfBytes(picture, metafileReference(QGuiApplication::primaryScreen())),
              byteArray(emfBytes(monoPictureOf(picture), kOffscreenReference)));
}

}  // namespace
