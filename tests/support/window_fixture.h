#pragma once
// A fresh main window per test, shown and activated on the offscreen
// platform, with message boxes recorded instead of shown.

#include <memory>
#include <vector>

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/picture_view.h"
#include "app/platform.h"
#include "tests/support/window_controls.h"

namespace testsupport {

struct ShownMessage {
    enum Kind { Error, Warning } kind;
    QString text;
};

class RecordingSink : public tarvel::MessageSink {
public:
    explicit RecordingSink(std::vector<ShownMessage>* log) : log_(log) {}
    void error(QWidget*, const QString& text) override { log_->push_back({ShownMessage::Error, text}); }
    void warning(QWidget*, const QString& text) override { log_->push_back({ShownMessage::Warning, text}); }

private:
    std::vector<ShownMessage>* log_;
};

// The error box's text for a field text that is no integer.
inline QString notAnIntegerBox(const QString& text) {
    return QStringLiteral("'%1' ist kein g\u00FCltiger Integerwert.").arg(text);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const QImage& picture() const { return ui.pictureView->picture(); }
    // Clicks a visible control with the mouse, as a user would.
    void click(QWidget* widget);
    // Replaces a field's text by typing, then presses Enter when asked.
    void type(QWidget* field, const QString& text, bool enter = false);
    // Clicks "Kopieren / Speichern" and waits until the export has ended:
    // the files are written on a thread of their own, so the click returns
    // before they are there.
    void exportByClick();
    // Opens "Barcode" from the menu bar with the keyboard (Alt+E) and
    // clicks the item with this caption, as a user would.
    void pickSymbology(const QString& caption);
    // Resizes the window as a window manager would, clamped to its minimum,
    // and lets its layouts settle: the status line's height follows its
    // width, and the window's minimum height the status line's.
    void resizeWindow(int width, int height);
    // Checks a radio button from code (the hidden Code 128 selectors).
    void check(class QRadioButton* button);
    // Exactly one box was shown, of this kind and with this text.
    ::testing::AssertionResult onlyMessage(ShownMessage::Kind kind, const QString& text) const;

    std::vector<ShownMessage> shown;
    std::unique_ptr<tarvel::MainWindow> window;
    // The window's controls, found by their object names.
    WindowControls ui;

private:
    std::unique_ptr<tarvel::MessageSink> previousSink_;
};

}  // namespace testsupport
