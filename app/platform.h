#pragma once
// What the window needs around Qt, written once: integer reading of field
// texts, the error box and the warning box behind one replaceable seam,
// handler bodies that turn a refusal into its box, and outer window sizes
// and centring.

#include <functional>
#include <memory>

#include <QString>
#include <QWidget>

#include "core/drawing.h"
#include "core/text.h"

namespace tarvel {

Text toText(const QString& s);
QString toQString(TextView text);
QString toQString(const std::string& utf8);

// strToInt on a field's text: the same rules, the same message.
int strToInt(const QString& text);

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
// The sink that shows real modal boxes, in the parent window's font.
std::unique_ptr<MessageSink> messageBoxSink();
// Replaces the sink and returns the previous one.
std::unique_ptr<MessageSink> setMessageSink(std::unique_ptr<MessageSink> sink);

// The message with a full stop appended when it does not end in one.
QString withFullStop(const QString& message);

// Shows a refusal of the drawing core in its box: an error with its full
// stop in the error box, a warning as it is in the warning box.
void showRefusal(QWidget* parent, const Refusal& refusal);

// Runs one handler body. An error ends it at once and is shown in the
// error box, a refused input in the warning box; what the body changed
// before stays changed. Any other exception ends the body with a general
// error box: no exception leaves a Qt slot and ends the program.
void runHandler(QWidget* parent, const std::function<void()>& body);

// Window geometry in outer (frame) pixels where the platform has a frame.
void setOuterSize(QWidget* window, int width, int height);
QSize outerSize(const QWidget* window);
// Left edge at (screen width - window width) / 2, top likewise, both rounded
// towards zero, a negative edge set to 0.
void centreOnScreen(QWidget* window);

}  // namespace tarvel
