// The picture follows the data field while the user types: drawn as the
// text stands, or greyed with the reason; what the window writes is what
// the field holds; every change a drawing makes to the data is named and
// can be undone with Ctrl+Z.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "app/status_line.h"
#include "tests/export/temporary_cwd.h"
#include "tests/support/decode.h"
#include "tests/support/window_fixture.h"

using testsupport::ShownMessage;
using testsupport::WindowTest;

namespace {

class LivePreview : public WindowTest {
protected:
    QString status() const { return ui.statusLine->text(); }

    // Alt+K, as a user exports, and the wait for the files.
    void exportByKey() {
        QSignalSpy finished(window.get(), &tarvel::MainWindow::exportFinished);
        QTest::keyClick(window.get(), Qt::Key_K, Qt::AltModifier);
        ASSERT_TRUE(finished.count() == 1 || finished.wait()) << "the export did not end";
    }

    static QString decodedFile(const QString& name, ZXing::BarcodeFormat format) {
        return QString::fromStdString(testsupport::decode(QImage(name), format).text);
    }
};

}  // namespace

TEST_F(LivePreview, TypedDataIsWhatTheExportWrites) {
    testsupport::TemporaryCwd cwd;
    type(ui.dataEdit, QStringLiteral("NEW-DATA-123"));
    EXPECT_TRUE(ui.pictureView->isCurrent());
    EXPECT_TRUE(status().startsWith(QStringLiteral("Bild: Code 39, NEW-DATA-123, "))) << status().toStdString();
    exportByKey();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(decodedFile(QStringLiteral("Bar.bmp"), ZXing::BarcodeFormat::Code39), QStringLiteral("NEW-DATA-123"));
    EXPECT_EQ(ui.dataEdit->text(), QStringLiteral("NEW-DATA-123"));
}

// A text that cannot be drawn as it stands keeps the last picture, greyed,
// and the status line says why; no box interrupts the typing.
TEST_F(LivePreview, NotYetDrawableTextIsNamedWithoutABox) {
    click(ui.ean13Button);
    struct Case {
        const char* typed;
        const char* why;
    };
    const Case cases[] = {
        {"400638133", "EAN 13: noch 3 Ziffern"},
        {"40063813336", "EAN 13: noch 1 Ziffer"},
        {"4006381333930", "Prüfziffer 0 falsch, richtig wäre 1"},
        {"400638133393155", "EAN-13 hat 13 Ziffern, hier sind es 15"},
        {"", "keine Daten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // All but the last key; the last one leaves the picture as it was.
        const QString typed = QString::fromUtf8(c.typed);
        type(ui.dataEdit, typed.chopped(std::min<qsizetype>(1, typed.size())));
        const QImage before = picture();
        if (typed.isEmpty()) QTest::keyClick(ui.dataEdit, Qt::Key_Backspace);
        else QTest::keyClicks(ui.dataEdit, typed.right(1));
        EXPECT_TRUE(shown.empty());
        EXPECT_FALSE(ui.pictureView->isCurrent());
        EXPECT_EQ(picture(), before);
        EXPECT_TRUE(status().endsWith(QStringLiteral(" – Nicht gezeichnet: ") + QString::fromUtf8(c.why)))
            << status().toStdString();
        EXPECT_EQ(ui.dataEdit->text(), QString::fromUtf8(c.typed));
    }
    // Twelve digits are drawn with their check digit, which is named but
    // not written into the field while the user types.
    type(ui.dataEdit, QStringLiteral("978316148410"));
    EXPECT_TRUE(ui.pictureView->isCurrent());
    EXPECT_EQ(ui.dataEdit->text(), QStringLiteral("978316148410"));
    EXPECT_TRUE(status().endsWith(QStringLiteral(" – Prüfziffer 0 angehängt"))) << status().toStdString();
    EXPECT_EQ(testsupport::decode(picture(), ZXing::BarcodeFormat::EAN13).text, "9783161484100");
}

TEST_F(LivePreview, AChangedCheckDigitIsNamedAndCtrlZBringsTheTypedOneBack) {
    click(ui.ean13Button);
    type(ui.dataEdit, QStringLiteral("4006381333930"), true);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ui.dataEdit->text(), QStringLiteral("4006381333931"));
    EXPECT_TRUE(ui.pictureView->isCurrent());
    EXPECT_TRUE(status().endsWith(QStringLiteral(" – Prüfziffer 0 ersetzt durch 1"))) << status().toStdString();

    QTest::keyClick(ui.dataEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ui.dataEdit->text(), QStringLiteral("4006381333930"));
    // The restored text is input like any other: not drawable as it stands.
    EXPECT_FALSE(ui.pictureView->isCurrent());
}

TEST_F(LivePreview, ExportOfAPictureThatIsNotCurrentFirstDrawsAsEnterDoes) {
    testsupport::TemporaryCwd cwd;
    click(ui.ean13Button);
    // Refused: the box says why and nothing is written.
    type(ui.dataEdit, QStringLiteral("123"));
    QTest::keyClick(window.get(), Qt::Key_K, Qt::AltModifier);
    // An access key clicks its button after a short show of the press.
    for (int i = 0; i < 500 && shown.empty(); ++i) QTest::qWait(10);
    ASSERT_TRUE(onlyMessage(ShownMessage::Warning, QStringLiteral("Bitte 12 oder 13 Zahlen eingeben!!")));
    EXPECT_TRUE(QDir(cwd.path()).entryList(QDir::Files).isEmpty());

    // Completed as Enter completes it, then written.
    shown.clear();
    type(ui.dataEdit, QStringLiteral("4006381333930"));
    exportByKey();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ui.dataEdit->text(), QStringLiteral("4006381333931"));
    EXPECT_EQ(decodedFile(QStringLiteral("Bar.bmp"), ZXing::BarcodeFormat::EAN13), QStringLiteral("4006381333931"));

    // A bar height typed without Enter is taken as Enter takes it.
    type(ui.barHeightEdit, QStringLiteral("80"));
    exportByKey();
    EXPECT_EQ(window->settings().barHeight, 80);
    EXPECT_EQ(QImage(QStringLiteral("Bar.bmp")).size(), picture().size());
}
