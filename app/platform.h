#pragma once
// What the Windows class library did for the program and Qt does otherwise,
// written once: integer reading of field texts, the default error box and
// the warning box behind one replaceable seam, handler bodies that turn an
// error into that box, the up-down button with its 0..100 position, and
// outer window sizes and centring.

#include <functional>
#include <memory>

#include <QString>
#include <QWidget>

#include "core/text.h"

class QToolButton;

namespace tarvel {

Text toText(const QString& s);
QString toQString(TextView text);
QString toQString(const std::string& utf8);

// StrToInt on a field's text, with the class library's rules and message.
int StrToInt(const QString& text);

// Where message boxes go. The default shows real modal boxes; tests install
// a recorder so that no modal loop runs.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // The application's default error box: error icon, OK, titled with the
    // application title; the text already has its full stop.
    virtual void error(QWidget* parent, const QString& text) = 0;
    // A warning box: warning icon, caption "Warnung", one OK button.
    virtual void warning(QWidget* parent, const QString& text) = 0;
};

MessageSink& messages();
// Replaces the sink and returns the previous one.
std::unique_ptr<MessageSink> setMessageSink(std::unique_ptr<MessageSink> sink);

// The message with a full stop appended when it does not end in one.
QString withFullStop(const QString& message);

// Runs one handler body. An error ends it at once and is shown in the
// default error box, a refused input in the warning box; what the body
// changed before stays changed. No exception leaves a Qt slot.
void runHandler(QWidget* parent, const std::function<void()>& body);

// Window geometry in outer (frame) pixels where the platform has a frame.
void setOuterSize(QWidget* window, int width, int height);
QSize outerSize(const QWidget* window);
// Left edge at (screen width - window width) / 2, top likewise, both rounded
// towards zero, a negative edge set to 0.
void centreOnScreen(QWidget* window);

// A vertical up-down button without a field. It keeps a position from 0 to
// 100 starting at 0; a press that moves the position reports a step, a
// press at the end of the range changes and reports nothing.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    enum class Direction { Up, Down };

    explicit TUpDown(QWidget* parent = nullptr);

    int position() const { return position_; }
    void setPosition(int position);
    void stepUp();
    void stepDown();
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    void clicked(TUpDown::Direction direction);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // With the keyboard focus, the arrow keys press the arrows.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
    int position_ = 0;
};

}  // namespace tarvel
