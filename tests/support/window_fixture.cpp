#include "tests/support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace testsupport {

void WindowTest::SetUp() {
    previousSink_ = tarvel::setMessageSink(std::make_unique<RecordingSink>(&shown));
    window = std::make_unique<tarvel::MainWindow>();
    ui = WindowControls(*window);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(window->activated());
}

void WindowTest::TearDown() {
    ui = {};
    window.reset();
    tarvel::setMessageSink(std::move(previousSink_));
}

void WindowTest::click(QWidget* widget) {
    ASSERT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
}

void WindowTest::pickSymbology(const QString& caption) {
    QTest::keyClick(window.get(), Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(ui.symbologyMenu->isVisible()) << "menu not open";
    QAction* target = nullptr;
    for (QAction* a : ui.symbologyMenu->actions())
        if (a->text() == caption) target = a;
    ASSERT_NE(target, nullptr) << caption.toStdString();
    QTest::mouseClick(ui.symbologyMenu, Qt::LeftButton, {}, ui.symbologyMenu->actionGeometry(target).center());
}

void WindowTest::exportByClick() {
    QSignalSpy finished(window.get(), &tarvel::MainWindow::exportFinished);
    click(ui.exportButton);
    ASSERT_TRUE(finished.count() == 1 || finished.wait()) << "the export did not end";
    ASSERT_EQ(finished.count(), 1);
    ASSERT_FALSE(window->exporting());
}

void WindowTest::type(QWidget* field, const QString& text, bool enter) {
    auto* edit = qobject_cast<QLineEdit*>(field);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(edit, QString(c));
            continue;
        }
        // A key with no ASCII name (an umlaut from a German keyboard)
        // arrives as its text alone.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
    }
    if (enter) QTest::keyClick(edit, Qt::Key_Return);
}

void WindowTest::resizeWindow(int width, int height) {
    window->resize(width, height);
    for (int round = 0; round < 10; ++round) QCoreApplication::processEvents();
}

void WindowTest::check(QRadioButton* button) { button->setChecked(true); }

::testing::AssertionResult WindowTest::onlyMessage(ShownMessage::Kind kind, const QString& text) const {
    if (shown.size() != 1) return ::testing::AssertionFailure() << shown.size() << " boxes shown, not one";
    const char* kindName = shown[0].kind == ShownMessage::Error ? "error" : "warning";
    if (shown[0].kind != kind) return ::testing::AssertionFailure() << "a " << kindName << " box";
    if (shown[0].text != text)
        return ::testing::AssertionFailure() << "the " << kindName << " box says \"" << shown[0].text.toStdString()
                                             << "\", not \"" << text.toStdString() << "\"";
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
