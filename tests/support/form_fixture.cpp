#include "tests/support/form_fixture.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace testsupport {

void FormTest::SetUp() {
    previousSink_ = tarvel::setMessageSink(std::make_unique<RecordingSink>(&shown));
    form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_TRUE(form->activated());
}

void FormTest::TearDown() {
    form.reset();
    tarvel::setMessageSink(std::move(previousSink_));
}

void FormTest::click(QWidget* widget) {
    ASSERT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
}

void FormTest::type(QWidget* field, const QString& text, bool enter) {
    auto* edit = qobject_cast<QLineEdit*>(field);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    if (enter) QTest::keyClick(edit, Qt::Key_Return);
}

void FormTest::check(QRadioButton* button) { button->setChecked(true); }

}  // namespace testsupport
