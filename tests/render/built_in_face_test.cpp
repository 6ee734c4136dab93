// The face built into the program: the bytes of data/fonts/, the same
// pixels from the painter and from Qt whatever fonts the system has, no
// question to fontconfig for a text of Latin-1, and fontconfig's fonts for
// the characters the face lacks.
//
// Where a test needs a system with other fonts, it runs this test program
// again for itself in a child whose fontconfig reads only a configuration
// the test wrote (FONTCONFIG_FILE): no fonts at all, or a Liberation Sans
// other than the built-in one. The child finds the folder of that
// configuration in TARVEL_TEST_FONT_CHILD and answers through its exit
// status and the files it writes there.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/drawing.h"
#include "render/fonts.h"
#include "render/paint_picture.h"
#include "render/painter.h"
#include "render/text_raster.h"
#include "tests/render/qt_reference.h"

using namespace tarvel;

namespace {

QByteArray builtInBytes() {
    const std::span<const unsigned char> face = builtInFace();
    return {reinterpret_cast<const char*>(face.data()), static_cast<qsizetype>(face.size())};
}

// The font's header table: its dates and checksum tell one build of a
// face from another.
QByteArray headTable(const QRawFont& font) { return font.fontTable("head"); }

QByteArray builtInHead() { return headTable(QRawFont(builtInBytes(), 12)); }

// The built-in face with another date of modification in its header: to
// fontconfig and Qt another build of "Liberation Sans".
QByteArray otherLiberationSans() {
    QByteArray bytes = builtInBytes();
    const auto u16 = [&](int at) {
        return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
    };
    const auto u32 = [&](int at) { return (u16(at) << 16) | u16(at + 2); };
    const int tables = u16(4);
    for (int i = 0; i < tables; ++i) {
        const int entry = 12 + 16 * i;
        if (bytes.mid(entry, 4) == "head") {
            // head: version, revision, checksum adjustment, magic, flags,
            // units per em, created (8 bytes), modified (8 bytes).
            const int modified = u32(entry + 8) + 28;
            for (int b = 0; b < 8; ++b) bytes[modified + b] = static_cast<char>(0x5A);
        }
    }
    return bytes;
}

enum class SystemFonts { None, OtherLiberationSans };

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// A fontconfig configuration in `dir` that knows the given fonts and
// nothing else (no aliases, no system folders).
bool writeConfiguration(const QString& dir, SystemFonts fonts) {
    QString folders;
    if (fonts == SystemFonts::OtherLiberationSans) {
        if (!writeFile(dir + "/fonts/LiberationSans-Regular.ttf", otherLiberationSans())) return false;
        folders = "<dir>" + dir + "/fonts</dir>";
    }
    const QString config = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>" +
                           folders + "<cachedir>" + dir + "/cache</cachedir></fontconfig>\n";
    return writeFile(dir + "/fonts.conf", config.toUtf8());
}

// This program again for the named test, with fontconfig reading only the
// configuration in `dir`. Its exit status, -1 when it did not exit.
int runInChild(const char* test, const QString& dir) {
    const std::string filter = std::string("--gtest_filter=BuiltInFace.") + test;
    const std::string config = (dir + "/fonts.conf").toStdString(), folder = dir.toStdString();
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        setenv("TARVEL_TEST_FONT_CHILD", folder.c_str(), 1);
        execl("/proc/self/exe", "tarvel_render_tests", filter.c_str(), static_cast<char*>(nullptr));
        _exit(99);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The folder of this process's configuration when it is such a child.
const char* childFolder() { return std::getenv("TARVEL_TEST_FONT_CHILD"); }

struct ChildRun {
    QTemporaryDir dir;
    int status = -1;
    ChildRun(const char* test, SystemFonts fonts) {
        if (dir.isValid() && QDir().mkpath(dir.path() + "/fonts") && writeConfiguration(dir.path(), fonts))
            status = runInChild(test, dir.path());
    }
    QByteArray file(const char* name) const {
        QFile f(dir.path() + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QByteArray bytesOf(const MonoPicture& picture) {
    return {reinterpret_cast<const char*>(picture.row(0)), static_cast<qsizetype>(picture.sizeInBytes())};
}

// Symbols whose text is all printable Latin-1, as the symbologies print it.
QByteArray latin1Pictures() {
    QByteArray all;
    const auto add = [&](Symbology symbology, const char32_t* data, const char32_t* addOn) {
        DrawRequest r;
        r.symbology = symbology;
        r.data = data;
        r.addOn = addOn;
        const DrawOutcome out = draw(r);
        if (!out.symbol) return;
        for (int dpi : {96, 300}) all += bytesOf(paintPicture(*out.symbol, dpi));
    };
    add(Symbology::EAN13, U"400638133393", U"");
    add(Symbology::UPCA, U"03600029145", U"12345");
    add(Symbology::Code128Auto, U"Gr\u00FC\u00DFe \u00C4\u00D6\u00DC \u00E4\u00F6\u00FC \u00F7", U"");
    return all;
}

// A text of characters the built-in face lacks: chess kings and an arrow.
const char32_t kBeyondTheFace[] = U"\u2654\u265A \u21D2";

QByteArray beyondTheFacePicture() {
    Symbol s;
    s.width = 120;
    s.height = 40;
    s.texts = {TextItem{2, 2, 14, kBeyondTheFace}};
    return bytesOf(paintPicture(s, 96));
}

}  // namespace

TEST(BuiltInFace, IsTheFontFileOfDataFonts) {
    QFile file(QStringLiteral(TARVEL_BUILT_IN_FACE_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray expected = file.readAll();
    ASSERT_GT(expected.size(), 100000);
    EXPECT_TRUE(builtInBytes() == expected);
    const QRawFont face(builtInBytes(), 12);
    ASSERT_TRUE(face.isValid());
    EXPECT_EQ(face.familyName(), QString::fromLatin1(kBuiltInFaceFamily));
    EXPECT_EQ(face.styleName(), QStringLiteral("Regular"));
}

// Qt's text fonts are the built-in face: with no fonts on the system, and
// with another build of Liberation Sans installed, which Qt would take for
// the family without the built-in one.
TEST(BuiltInFace, QtDrawsTheBuiltInFaceWhateverTheSystemHas) {
    if (const char* folder = childFolder()) {
        const bool otherInstalled = QFile::exists(QString::fromLocal8Bit(folder) + "/fonts/LiberationSans-Regular.ttf");
        QFont system(QString::fromLatin1(kBuiltInFaceFamily));
        system.setPixelSize(12);
        // The system as the test made it: Qt draws another face for the family.
        if (otherInstalled ? headTable(QRawFont::fromFont(system)) == builtInHead()
                           : QFontDatabase::families().contains(QString::fromLatin1(kBuiltInFaceFamily)))
            _exit(5);
        for (const QFont& font : {textFont(12), deviceTextFont(12), textFont(67)}) {
            if (headTable(QRawFont::fromFont(font)) != builtInHead()) _exit(1);
            if (QFontInfo(font).family() != QString::fromLatin1(kBuiltInFaceFamily)) _exit(2);
        }
        DrawRequest r;
        r.symbology = Symbology::EAN13;
        r.data = U"400638133393";
        const Symbol symbol = *draw(r).symbol;
        for (int dpi : {96, 300}) {
            const QImage picture = paintSymbol(symbol, dpi), reference = testsupport::paintWithQPainter(symbol, dpi);
            if (picture.size() != reference.size() || testsupport::compare(picture, reference).differing != 0) _exit(3);
        }
        _exit(registerBuiltInFace() ? 0 : 4);
    }
    for (SystemFonts fonts : {SystemFonts::None, SystemFonts::OtherLiberationSans}) {
        const ChildRun child("QtDrawsTheBuiltInFaceWhateverTheSystemHas", fonts);
        EXPECT_EQ(child.status, 0) << (fonts == SystemFonts::None ? "no fonts" : "another Liberation Sans")
                                   << ": 1 Qt draws another face, 2 another family, 3 Qt's pixels differ from the "
                                      "painter's, 4 not registered, 5 the system is not as made";
    }
    // And in this process, with the system's fonts.
    EXPECT_TRUE(registerBuiltInFace());
    EXPECT_EQ(headTable(QRawFont::fromFont(textFont(12))), builtInHead());
}

// A text of Latin-1 asks fontconfig nothing: with no fonts on the system
// its pixels are those drawn here with the system's fonts, byte for byte,
// and the painter never asked. The first character beyond the face is the
// first question.
TEST(BuiltInFace, Latin1TextAsksFontconfigNothing) {
    if (const char* folder = childFolder()) {
        const QByteArray pictures = latin1Pictures();
        if (pictures.isEmpty()) _exit(2);
        if (fontconfigAsked()) _exit(1);
        if (!writeFile(QString::fromLocal8Bit(folder) + "/latin1", pictures)) _exit(3);
        beyondTheFacePicture();
        _exit(fontconfigAsked() ? 0 : 4);
    }
    const ChildRun child("Latin1TextAsksFontconfigNothing", SystemFonts::None);
    ASSERT_EQ(child.status, 0) << "1: fontconfig was asked; 2: nothing drawn; 3: not written; "
                                  "4: a character beyond the face did not ask";
    const QByteArray here = latin1Pictures();
    ASSERT_FALSE(here.isEmpty());
    EXPECT_TRUE(child.file("latin1") == here);
}

// A character the face lacks comes from the system's fonts: with none it
// is the face's missing glyph, with the system's (DejaVu Sans has these)
// another picture, as Qt draws it (PixelIdentity.TextsBeyondLatin1AreQtsPixels).
TEST(BuiltInFace, ACharacterTheFaceLacksComesFromTheSystemsFonts) {
    if (const char* folder = childFolder())
        _exit(writeFile(QString::fromLocal8Bit(folder) + "/beyond", beyondTheFacePicture()) ? 0 : 1);
    const ChildRun child("ACharacterTheFaceLacksComesFromTheSystemsFonts", SystemFonts::None);
    ASSERT_EQ(child.status, 0);
    const QByteArray missing = child.file("beyond"), fallen = beyondTheFacePicture();
    ASSERT_EQ(missing.size(), fallen.size());
    EXPECT_TRUE(fontconfigAsked());
    EXPECT_FALSE(missing == fallen);
}
