#include "app/scan_checker.h"

#include <QMetaObject>

namespace tarvel {

ScanChecker::ScanChecker(QObject* parent) : QObject(parent) { pool_.setMaxThreadCount(1); }

ScanChecker::~ScanChecker() {
    {
        const std::lock_guard lock(mutex_);
        waiting_.reset();
    }
    pool_.waitForDone();
}

void ScanChecker::check(int pictureNumber, const QImage& picture, const DrawRequest& request,
                        const DrawOutcome& outcome) {
    const std::lock_guard lock(mutex_);
    waiting_ = Job{pictureNumber, picture, request, outcome};
    if (working_) return;
    working_ = true;
    pool_.start([this] { work(); });
}

void ScanChecker::work() {
    for (;;) {
        std::optional<Job> job;
        {
            const std::lock_guard lock(mutex_);
            if (!waiting_) {
                working_ = false;
                return;
            }
            job.swap(waiting_);
        }
        const QString verdict = checkScan(job->picture, job->request, job->outcome).verdict();
        QMetaObject::invokeMethod(
            this, [this, number = job->pictureNumber, verdict] { emit checked(number, verdict); },
            Qt::QueuedConnection);
    }
}

}  // namespace tarvel
