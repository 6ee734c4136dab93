// "&Kopieren / Speichern" clicked in the window: the files land in the
// current directory, the clipboard gets the picture, and errors and refusals
// reach their boxes. The files are written on a thread of their own: the
// window goes on while they wait for the disk, and closing it waits for them.

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "app/status_line.h"

#include "tests/export/flush_log.h"
#include "tests/export/temporary_cwd.h"
#include "tests/support/decode.h"
#include "tests/support/window_fixture.h"

using testsupport::WindowTest;
using testsupport::ShownMessage;

namespace {

const QStringList kExportNames{"Bar-180.bmp", "Bar-90.bmp", "Bar.bmp", "Bar.emf", "Bar.jpeg"};

// Holds the export in the n-th flush of a file's data until the test lets
// it go, as a slow disk would; the flush then succeeds or fails (EIO).
// Installed for the object's lifetime; its end lets a held flush go and
// waits until the export has left it.
class HeldFlush {
public:
    explicit HeldFlush(int nth = 0) : nth_(nth) {
        std::lock_guard lock(mutex_);
        current_ = this;
        tarvel::setDiskFlushHookForTests(&HeldFlush::hook);
    }
    ~HeldFlush() {
        std::unique_lock lock(mutex_);
        released_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return inside_ == 0; });
        current_ = nullptr;
        tarvel::setDiskFlushHookForTests(nullptr);
    }
    HeldFlush(const HeldFlush&) = delete;
    HeldFlush& operator=(const HeldFlush&) = delete;

    // Whether an export waits in the held flush now.
    bool holding() const {
        std::lock_guard lock(mutex_);
        return inside_ > 0;
    }
    // Whether a held flush gave up waiting for release(): the test could
    // not run while the export held it, so the export held the test's thread.
    bool gaveUp() const {
        std::lock_guard lock(mutex_);
        return gaveUp_;
    }
    void release(bool fail = false) {
        std::lock_guard lock(mutex_);
        fail_ = fail;
        released_ = true;
        changed_.notify_all();
    }
    // The flushes of file data asked for so far, held or not.
    int dataFlushes() const {
        std::lock_guard lock(mutex_);
        return dataFlushes_;
    }

private:
    static int hook(tarvel::DiskFlush what, int) {
        std::unique_lock lock(mutex_);
        HeldFlush* self = current_;
        if (!self || what != tarvel::DiskFlush::FileData || self->dataFlushes_++ != self->nth_) return 0;
        ++self->inside_;
        changed_.notify_all();
        // Only so that an export on the test's own thread ends the test
        // instead of hanging it: nothing else could ever release it.
        if (!changed_.wait_for(lock, std::chrono::seconds(20), [self] { return self->released_; }))
            self->gaveUp_ = true;
        --self->inside_;
        changed_.notify_all();
        if (self->fail_) {
            errno = EIO;
            return -1;
        }
        return 0;
    }

    inline static std::mutex mutex_;
    inline static std::condition_variable changed_;
    inline static HeldFlush* current_ = nullptr;
    const int nth_;
    int dataFlushes_ = 0;
    int inside_ = 0;
    bool released_ = false;
    bool fail_ = false;
    bool gaveUp_ = false;
};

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
    // Clicks the button and waits until the export holds in its flush.
    ::testing::AssertionResult startHeld(QWidget* button, const HeldFlush& held) {
        click(button);
        if (QTest::qWaitFor([&] { return held.holding(); }) && !held.gaveUp()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << (held.gaveUp() ? "the export held the window's thread"
                                                                : "the export never reached its flush");
    }
    QString status() const { return ui.statusLine->text(); }
    static QImage rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }
    static QImage exportedBmp() { return rgb(QImageReader(QStringLiteral("Bar.bmp"), "bmp").read()); }
    std::map<QString, QByteArray> exportedBytes() const {
        std::map<QString, QByteArray> bytes;
        for (const QString& name : cwd.entries()) bytes[name] = testsupport::readFile(name);
        return bytes;
    }
    testsupport::TemporaryCwd cwd;
};

}  // namespace

TEST_F(ExportWindow, ButtonWritesTheFilesAndFillsTheClipboard) {
    const QImage before = picture();
    ASSERT_EQ(before.size(), QSize(225, 65));
    exportByClick();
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
    EXPECT_EQ(ui.dataEdit->text(), "400638133368");
    EXPECT_EQ(window->settings().barHeight, 50);
}

TEST_F(ExportWindow, AFileThatCannotBeCreatedShowsTheErrorBox) {
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("Bar.bmp")));
    exportByClick();
    ASSERT_TRUE(onlyMessage(ShownMessage::Error, "Datei Bar.bmp kann nicht erstellt werden."));
    EXPECT_EQ(cwd.entries(), QStringList{"Bar.bmp"});
    EXPECT_TRUE(clipboardUntouched());

    // Once the way is free, the same window exports as usual.
    ASSERT_TRUE(QDir().rmdir(QStringLiteral("Bar.bmp")));
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("Bar.jpeg")));
    exportByClick();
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
    exportByClick();
    EXPECT_TRUE(onlyMessage(ShownMessage::Error,
                            "Verzeichnis " + QDir::toNativeSeparators(QFileInfo(cwd.path()).canonicalFilePath()) +
                                " kann nicht auf den Datenträger geschrieben werden."));
    EXPECT_TRUE(cwd.entries().isEmpty());
    EXPECT_TRUE(clipboardUntouched());
}

TEST_F(ExportWindow, WithoutAPictureTheButtonWarnsAndWritesNothing) {
    ui.pictureView->setPicture(QImage());
    exportByClick();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
    EXPECT_EQ(shown[0].text, "Es ist kein Barcode zum Kopieren und Speichern da; es wurde nichts gespeichert.");
    EXPECT_TRUE(cwd.entries().isEmpty());
    EXPECT_TRUE(clipboardUntouched());
}

// While the files wait for the disk, the window draws and takes keys; the
// export's own controls cannot start a second export, and the export
// writes, and puts on the clipboard, the picture shown when it started.
TEST_F(ExportWindow, TheWindowGoesOnWhileTheFilesWaitForTheDisk) {
    const QImage before = picture();
    QSignalSpy finished(window.get(), &tarvel::MainWindow::exportFinished);
    HeldFlush held;
    ASSERT_TRUE(startHeld(ui.exportButton, held));
    EXPECT_TRUE(window->exporting());

    bool timerFired = false;
    QTimer::singleShot(0, window.get(), [&] { timerFired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return timerFired; }));
    type(ui.dataEdit, QStringLiteral("TARVEL"), true);
    EXPECT_NE(picture(), before);
    EXPECT_TRUE(status().startsWith(QStringLiteral("Bild: Code 39, TARVEL,"))) << status().toStdString();

    EXPECT_FALSE(ui.exportButton->isEnabled());
    EXPECT_FALSE(ui.saveAsAction->isEnabled());
    click(ui.exportButton);
    QTest::keyClick(window.get(), Qt::Key_K, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(clipboardUntouched());

    held.release();
    ASSERT_TRUE(finished.wait());
    EXPECT_FALSE(window->exporting());
    EXPECT_EQ(held.dataFlushes(), 5);  // one export's files, no second export's
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(cwd.entries(), kExportNames);
    EXPECT_EQ(exportedBmp(), rgb(before));
    EXPECT_EQ(rgb(QGuiApplication::clipboard()->image()), rgb(before));
    // The status line speaks of the picture drawn meanwhile, which the
    // files do not hold.
    EXPECT_FALSE(status().contains(QStringLiteral("gespeichert"))) << status().toStdString();
    EXPECT_TRUE(ui.exportButton->isEnabled());
    EXPECT_TRUE(ui.saveAsAction->isEnabled());

    // Alt+K above was refused only because an export ran: now it exports
    // the picture on show.
    const QImage after = picture();
    QTest::keyClick(window.get(), Qt::Key_K, Qt::AltModifier);
    ASSERT_TRUE(finished.wait());
    EXPECT_EQ(exportedBmp(), rgb(after));
    EXPECT_TRUE(status().endsWith(QStringLiteral("5 Dateien gespeichert in ") + QDir::toNativeSeparators(cwd.path())))
        << status().toStdString();
}

// A flush that fails after the window went on shows the same box; every
// old file stays as it was, no temporary file is left, and the clipboard
// keeps its contents. Whichever file's flush fails.
TEST_F(ExportWindow, AHeldFlushThatFailsLeavesTheOldFilesAndTheClipboard) {
    exportByClick();
    ASSERT_TRUE(shown.empty());
    const auto oldFiles = exportedBytes();
    ASSERT_EQ(oldFiles.size(), 5u);
    click(ui.factor2Button);
    const QString pictureStatus = status();
    const QString box = "Verzeichnis " + QDir::toNativeSeparators(QFileInfo(cwd.path()).canonicalFilePath()) +
                        " kann nicht auf den Datenträger geschrieben werden.";
    for (const int failing : {0, 4}) {
        SCOPED_TRACE(failing);
        shown.clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        QSignalSpy finished(window.get(), &tarvel::MainWindow::exportFinished);
        HeldFlush held(failing);
        ASSERT_TRUE(startHeld(ui.exportButton, held));
        EXPECT_TRUE(shown.empty());
        held.release(true);
        ASSERT_TRUE(finished.wait());
        EXPECT_TRUE(onlyMessage(ShownMessage::Error, box));
        EXPECT_EQ(exportedBytes(), oldFiles);
        EXPECT_TRUE(clipboardUntouched());
        EXPECT_EQ(status(), pictureStatus);
        EXPECT_TRUE(ui.exportButton->isEnabled());
    }
}

// A keyboard user who started the export with Space finds the focus back
// on the button afterwards, although Qt moves it on from a disabled button.
TEST_F(ExportWindow, SpaceOnTheButtonKeepsTheFocusThere) {
    QSignalSpy finished(window.get(), &tarvel::MainWindow::exportFinished);
    ui.exportButton->setFocus(Qt::TabFocusReason);
    HeldFlush held;
    QTest::keyClick(ui.exportButton, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.holding(); }));
    EXPECT_FALSE(ui.exportButton->hasFocus());
    held.release();
    ASSERT_TRUE(finished.wait());
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(ui.exportButton->hasFocus());
}

// Closing the window, or destroying it, while the files wait for the disk
// waits for them: the export ends whole, with its clipboard when closed.
TEST_F(ExportWindow, ClosingTheWindowWaitsForTheExport) {
    const QImage before = picture();
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "closed");
        if (destroy) {
            TearDown();
            SetUp();
            for (const QString& name : cwd.entries()) QFile::remove(name);
        }
        QSignalSpy finished(window.get(), &tarvel::MainWindow::exportFinished);
        HeldFlush held;
        ASSERT_TRUE(startHeld(ui.exportButton, held));
        // Let go only once the window has had time to start closing; a
        // window that did not wait would find no files.
        std::thread releaser([&held] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            held.release();
        });
        if (destroy) window.reset();
        else window->close();
        releaser.join();
        EXPECT_EQ(cwd.entries(), kExportNames);
        EXPECT_EQ(exportedBmp(), rgb(before));
        if (destroy) continue;
        EXPECT_EQ(finished.count(), 1);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(rgb(QGuiApplication::clipboard()->image()), rgb(before));
        // The watcher's own news of the end comes later and changes nothing.
        QCoreApplication::processEvents();
        EXPECT_EQ(finished.count(), 1);
    }
}
