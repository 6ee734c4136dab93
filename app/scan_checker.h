#pragma once
// Reads each picture the window shows back, as drawn, on a thread of its
// own: decoding takes longer than drawing, and typing must not wait for it.
// Only the newest picture matters, so a picture that arrives while another
// is read replaces the one waiting, and a result that speaks of a picture
// no longer on show is dropped by the window.

#include <mutex>
#include <optional>

#include <QImage>
#include <QObject>
#include <QThreadPool>

#include "core/drawing.h"
#include "export/self_check.h"

namespace tarvel {

class ScanChecker : public QObject {
    Q_OBJECT
public:
    explicit ScanChecker(QObject* parent = nullptr);
    // Waits for the reading in progress; its result is not delivered.
    ~ScanChecker() override;

    // Reads `picture`, painted from `outcome`'s symbol for `request`;
    // checked() tells the result with `pictureNumber`.
    void check(int pictureNumber, const QImage& picture, const DrawRequest& request, const DrawOutcome& outcome);

signals:
    // On the window's thread.
    void checked(int pictureNumber, const QString& verdict);

private:
    struct Job {
        int pictureNumber;
        QImage picture;
        DrawRequest request;
        DrawOutcome outcome;
    };
    void work();

    std::mutex mutex_;
    std::optional<Job> waiting_;  // guarded by mutex_
    bool working_ = false;        // guarded by mutex_
    QThreadPool pool_;
};

}  // namespace tarvel
