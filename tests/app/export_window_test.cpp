// "&Kopieren / Speichern" clicked in the window: the files land in the
// current directory, the clipboard gets the picture, and errors and refusals
// reach their boxes.

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

#include "tests/export/flush_log.h"
#include "tests/export/temporary_cwd.h"
#include "tests/support/decode.h"
#include "tests/support/window_fixture.h"

using testsupport::WindowTest;
using testsupport::ShownMessage;

namespace {

class ExportWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    }
    static bool clipboardUntouched() {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->text() == QStringLiteral("vorher") && !data->hasImage();
    }
    testsupport::TemporaryCwd cwd;
};

}  // namespace

TEST_F(ExportWindow, ButtonWritesTheFilesAndFillsTheClipboard) {
    const QImage before = picture();
    ASSERT_EQ(before.size(), QSize(225, 65));
    click(window->exportButton);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(cwd.entries(),
              (QStringList{"Bar-180.bmp", "Bar-90.bmp", "Bar.bmp", "Bar.emf", "Bar.jpeg"}));
    QImageReader reader(QStringLiteral("Bar.bmp"), "bmp");
    const QImage bmp = reader.read();
    EXPECT_EQ(bmp.depth(), 1);
    EXPECT_EQ(bmp.convertToFormat(QImage::Format_RGB32), before.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(QImageReader(QStringLiteral("Bar-90.bmp"), "bmp").size(), QSize(65, 225));
    const auto decoded = testsupport::decode(bmp, ZXing::BarcodeFormat::Code39);
    EXPECT_EQ(decoded.text, "400638133368");
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              before.convertToFormat(QImage::Format_RGB32));
    // The export changes nothing in the window.
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(window->dataEdit->text(), "400638133368");
    EXPECT_EQ(window->barHeight, 50);
}

TEST_F(ExportWindow, AFileThatCannotBeCreatedShowsTheErrorBox) {
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("Bar.bmp")));
    click(window->exportButton);
    ASSERT_TRUE(onlyMessage(ShownMessage::Error, "Datei Bar.bmp kann nicht erstellt werden."));
    EXPECT_EQ(cwd.entries(), QStringList{"Bar.bmp"});
    EXPECT_TRUE(clipboardUntouched());

    // Once the way is free, the same window exports as usual.
    ASSERT_TRUE(QDir().rmdir(QStringLiteral("Bar.bmp")));
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("Bar.jpeg")));
    click(window->exportButton);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, "Datei Bar.jpeg kann nicht erstellt werden.");
    EXPECT_EQ(cwd.entries(), (QStringList{"Bar-180.bmp", "Bar-90.bmp", "Bar.bmp", "Bar.jpeg"}));
    EXPECT_TRUE(clipboardUntouched());
}

// The disk refusing the data is told with the folder the files were meant
// for, as the status line names it after an export.
TEST_F(ExportWindow, AFlushThatFailsShowsTheFolderInTheErrorBox) {
    testsupport::FlushLog log(cwd.path(), {});
    log.fail(tarvel::DiskFlush::FileData, 0);
    click(window->exportButton);
    EXPECT_TRUE(onlyMessage(ShownMessage::Error,
                            "Verzeichnis " + QDir::toNativeSeparators(QFileInfo(cwd.path()).canonicalFilePath()) +
                                " kann nicht auf den Datenträger geschrieben werden."));
    EXPECT_TRUE(cwd.entries().isEmpty());
    EXPECT_TRUE(clipboardUntouched());
}

TEST_F(ExportWindow, WithoutAPictureTheButtonWarnsAndWritesNothing) {
    window->pictureView->setPicture(QImage());
    click(window->exportButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
    EXPECT_EQ(shown[0].text, "Es ist kein Barcode zum Kopieren und Speichern da; es wurde nichts gespeichert.");
    EXPECT_TRUE(cwd.entries().isEmpty());
    EXPECT_TRUE(clipboardUntouched());
}
