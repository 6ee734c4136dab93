#pragma once
// Answers a modal dialog the way a user would, from inside its own event
// loop: the test arranges the answer, then triggers the command that opens
// the dialog; exec() runs the answer once the dialog is the active modal
// window.

#include <functional>

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace testsupport {

// Waits up to about two seconds for a modal `Dialog` to become the active
// modal window; the answer must close it.
template <typename Dialog>
void answerNextDialog(std::function<void(Dialog*)> answer, int triesLeft = 200) {
    QTimer::singleShot(10, [answer, triesLeft] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<Dialog*>(modal)) {
            answer(dialog);
        } else if (triesLeft > 0) {
            answerNextDialog<Dialog>(answer, triesLeft - 1);
        }
    });
}

}  // namespace testsupport
