// The whole export into a temporary current directory: the five files, their
// order, the clipboard, and what a file that cannot be created leaves behind.

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QtEndian>
#include <gtest/gtest.h>

#include "export/picture_export.h"
#include "core/errors.h"
#include "tests/export/default_drawing.h"
#include "tests/export/jpeg_reader.h"
#include "tests/export/temporary_cwd.h"
#include "tests/support/decode.h"

using namespace tarvel;
using testsupport::blackColumns;
using testsupport::readFile;

namespace {

// Sorted by name, as the directory listing is compared: '-' comes before '.', and "-180" before
// "-90".
const QStringList kAllFiles = {"Bar-180.bmp", "Bar-90.bmp", "Bar.bmp", "Bar.emf", "Bar.jpeg"};
// The position in this list matters: the failure test blocks entry i and expects the entries
// before it to be written and the next one to be left alone.
const QStringList kWriteOrder = {"Bar.bmp", "Bar-90.bmp", "Bar-180.bmp", "Bar.jpeg", "Bar.emf"};

// Converting to RGB32 lets a 1-bit file be compared with other pictures by colour, whatever its
// colour table. A file that can't be read gives a null image.
QImage readBmp(const QString& name) {
    QImageReader reader(name, "bmp");
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// googletest builds a new fixture for each test, so each starts in its own directory. The
// clipboard is shared by the whole process and has to be reset in SetUp instead.
class ExportSequence : public ::testing::Test {
protected:
    void SetUp() override {
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    }
    // Both conditions count: the marker text must still be there, and no image may have been added
    // beside it. A clipboard without data counts as touched.
    static bool clipboardUntouched() {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->text() == QStringLiteral("vorher") && !data->hasImage();
    }
    void exportNow() { exportPicture(picture, reference); }

    testsupport::TemporaryCwd cwd;
    QImage picture = testsupport::defaultDrawing();
    MetafileReference reference = metafileReference(QGuiApplication::primaryScreen());
};

}  // namespace

TEST_F(ExportSequence, WritesFiveFilesOfTheDefaultDrawing) {
    // The rotation checks below use the literal limits 224 and 64, which hold for this size alone.
    ASSERT_EQ(picture.size(), QSize(225, 65));
    exportNow();
    EXPECT_EQ(cwd.entries(), kAllFiles);

    for (const char* name : {"Bar.bmp", "Bar-90.bmp", "Bar-180.bmp"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = readFile(name);
        // 14 bytes of file header, 40 of info header and two colour entries of 4 make 62; the
        // reads below stay within them.
        ASSERT_GE(bytes.size(), 62);
        EXPECT_EQ(bytes.left(2), "BM");
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 14), 40u);  // info header size
        EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 28), 1);    // 1 bit per pixel
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 46), 2u);  // colours used
        // Entry 0 is black and entry 1 white. The length 8 is spelled out because the literal
        // contains zero bytes.
        EXPECT_EQ(bytes.mid(54, 8), QByteArray("\0\0\0\0\xFF\xFF\xFF\0", 8));
    }

    const QImage bmp = readBmp("Bar.bmp");
    EXPECT_EQ(bmp, picture.convertToFormat(QImage::Format_RGB32));

    const QImage ccw = readBmp("Bar-90.bmp");
    const QImage cw = readBmp("Bar-180.bmp");
    ASSERT_EQ(ccw.size(), QSize(65, 225));
    ASSERT_EQ(cw.size(), QSize(65, 225));
    // Every pixel is traced back to its source. Picture pixel (1, 0), for example, lands at (0,
    // 223) in the counterclockwise file and at (64, 1) in the clockwise one.
    for (int y = 0; y < 225; ++y)
        for (int x = 0; x < 65; ++x) {
            ASSERT_EQ(ccw.pixel(x, y), bmp.pixel(224 - y, x)) << x << "," << y;
            ASSERT_EQ(cw.pixel(x, y), bmp.pixel(y, 64 - x)) << x << "," << y;
        }
    // The first bar (column 1 of the picture, rows 0 to 49) lies at the
    // bottom of "Bar-90.bmp" with the text to its right, and at the top of
    // "Bar-180.bmp" with the text to its left (the first glyph shares the
    // column).
    EXPECT_EQ(blackColumns(ccw, 223).substr(0, 5), "0-49,");
    EXPECT_EQ(blackColumns(ccw, 224), "");
    // Clockwise, picture row r becomes column 64 - r, so the bar's rows 0 to 49 fill columns 64
    // down to 15. The run is therefore the last in the string, after those of the text.
    const std::string firstRow = blackColumns(cw, 1);
    EXPECT_EQ(firstRow.substr(firstRow.size() - 6), ",15-64");
    EXPECT_EQ(blackColumns(cw, 0), "");
    // Counts black pixels in columns x1 up to but not including x2, over the full height.
    const auto textPixels = [](const QImage& img, int x1, int x2) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = x1; x < x2; ++x) n += (img.pixel(x, y) & 0xFFFFFF) == 0;
        return n;
    };
    // Picture rows 50 to 64, below the bar, are columns 50 to 64 here and columns 14 down to 0 in
    // the clockwise file.
    EXPECT_GT(textPixels(ccw, 50, 65), 50);
    EXPECT_GT(textPixels(cw, 0, 15), 50);

    const auto jpeg = testsupport::readJpeg(readFile("Bar.jpeg"));
    ASSERT_TRUE(jpeg.valid) << jpeg.error;
    EXPECT_EQ(jpeg.image.size(), QSize(225, 65));
    EXPECT_EQ(jpeg.components, 3);

    // JPEG is lossy, so its pixels can't be compared for equality as the BMP's are; scanning shows
    // that the bars survived.
    for (const QImage& img : {bmp, jpeg.image}) {
        const auto decoded = testsupport::decode(img, ZXing::BarcodeFormat::Code39);
        EXPECT_TRUE(decoded.valid);
        EXPECT_EQ(decoded.text, "400638133368");
    }

    const QByteArray emf = readFile("Bar.emf");
    ASSERT_GE(emf.size(), 108);
    // The EMF header is 108 bytes long with its extensions and keeps the size of the whole file at
    // offset 48.
    EXPECT_EQ(qFromLittleEndian<quint32>(emf.constData() + 48), static_cast<quint32>(emf.size()));

    // The clipboard holds the picture as shown, not a file.
    const QImage clip = QGuiApplication::clipboard()->image();
    EXPECT_EQ(clip.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
}

TEST_F(ExportSequence, ExportingTwiceGivesTheSameFiles) {
    exportNow();
    std::map<QString, QByteArray> first;
    // The contents are kept in memory because the second export overwrites the files.
    for (const QString& name : kAllFiles) first[name] = readFile(name);
    exportNow();
    for (const QString& name : kAllFiles) EXPECT_EQ(readFile(name), first[name]) << name.toStdString();
    EXPECT_EQ(cwd.entries(), kAllFiles);
}

TEST_F(ExportSequence, ReplacesOlderLargerFilesCompletely) {
    for (const QString& name : kAllFiles) {
        // At 200000 bytes the old file outgrows the new one, so writing over it without truncating
        // would leave a tail of 'x'. The QFile closes at the end of each round, before the export
        // begins.
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(200000, 'x'));
    }
    exportNow();
    const auto files = exportFiles(picture, reference);
    for (const ExportFile& file : files) EXPECT_EQ(readFile(file.name), file.bytes) << file.name.toStdString();
    EXPECT_EQ(cwd.entries(), kAllFiles);
}

TEST_F(ExportSequence, FilesComeInTheirOrder) {
    const auto files = exportFiles(picture, reference);
    QStringList names;
    for (const ExportFile& f : files) names << f.name;
    EXPECT_EQ(names, kWriteOrder);
}

// A folder standing where a file should go makes that file impossible to
// create, for root as well.
TEST_F(ExportSequence, AFileThatCannotBeCreatedStopsTheExportThere) {
    for (int failing = 0; failing < kWriteOrder.size(); ++failing) {
        const QString blocked = kWriteOrder[failing];
        SCOPED_TRACE(blocked.toStdString());
        // The previous round left files and a folder behind, and QFile::remove can't delete a
        // folder.
        for (const QString& name : cwd.entries()) {
            QFileInfo info(name);
            if (info.isDir()) QDir(name).removeRecursively();
            else QFile::remove(name);
        }
        // SetUp runs once per test, not once per round, so the marker is set again here.
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        ASSERT_TRUE(QDir().mkdir(blocked));
        // An older file after the blocked one must survive unchanged.
        const QString later = failing + 1 < kWriteOrder.size() ? kWriteOrder[failing + 1] : QString();
        // When the last file is the blocked one, nothing follows it and later stays empty.
        if (!later.isEmpty()) {
            QFile f(later);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("alt");
        }
        try {
            exportNow();
            // ADD_FAILURE doesn't return, so the checks of the directory and clipboard below still
            // run.
            ADD_FAILURE() << "export went through";
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "Datei " + blocked.toStdString() + " kann nicht erstellt werden");
        }
        // With failing = 1 this is "Bar.bmp", the folder "Bar-90.bmp" and the older "Bar-180.bmp",
        // then sorted to match the listing.
        QStringList expected = kWriteOrder.mid(0, failing + 1);  // the ones before, and the folder
        if (!later.isEmpty()) expected << later;
        expected.sort();
        EXPECT_EQ(cwd.entries(), expected);  // no temporary file left behind
        EXPECT_TRUE(QFileInfo(blocked).isDir());
        for (int i = 0; i < failing; ++i)
            EXPECT_EQ(readFile(kWriteOrder[i]), exportFiles(picture, reference)[i].bytes);
        if (!later.isEmpty()) {
            EXPECT_EQ(readFile(later), "alt");
        }
        // Holds for the last file too, so the clipboard may change only once all five files are
        // written.
        EXPECT_TRUE(clipboardUntouched());
    }
}

TEST_F(ExportSequence, NoPictureWritesNothingAndWarns) {
    // Older files from an earlier export must not pass for this one.
    QFile old("Bar.bmp");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("alt");
    old.close();
    // Qt makes a null image for a width of 0 as well, so both ways of having no picture must be
    // refused alike.
    for (const QImage& none : {QImage(), QImage(0, 65, QImage::Format_RGB32)}) {
        try {
            exportPicture(none, reference);
            ADD_FAILURE() << "export went through";
        } catch (const InputRejected& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Es ist kein Barcode zum Kopieren und Speichern da; es wurde nichts gespeichert.");
        }
    }
    // The old file is the sole entry: no other output and no temporary file was created.
    EXPECT_EQ(cwd.entries(), QStringList{"Bar.bmp"});
    EXPECT_EQ(readFile("Bar.bmp"), "alt");
    EXPECT_TRUE(clipboardUntouched());
}
