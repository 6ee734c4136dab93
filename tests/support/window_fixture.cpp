#include "tests/support/window_fixture.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace testsupport {

void WindowTest::SetUp() {
    previousSink_ = tarvel::setMessageSink(std::make_unique<RecordingSink>(&shown));
    window = std::make_unique<tarvel::MainWindow>();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(window->activated());
}

void WindowTest::TearDown() {
    window.reset();
    tarvel::setMessageSink(std::move(previousSink_));
}

void WindowTest::click(QWidget* widget) {
    ASSERT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
}

void WindowTest::type(QWidget* field, const QString& text, bool enter) {
    auto* edit = qobject_cast<QLineEdit*>(field);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    if (enter) QTest::keyClick(edit, Qt::Key_Return);
}

void WindowTest::check(QRadioButton* button) { button->setChecked(true); }

}  // namespace testsupport
