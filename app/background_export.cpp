#include "app/background_export.h"

#include <QtConcurrent/QtConcurrentRun>

#include "export/picture_export.h"

namespace tarvel {

BackgroundExport::BackgroundExport(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(1);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &BackgroundExport::deliver);
}

BackgroundExport::~BackgroundExport() {
    running_ = false;
    future_.waitForFinished();
}

void BackgroundExport::start(const QImage& picture, const MetafileReference& reference, const QString& directory) {
    Q_ASSERT(!running_);
    picture_ = picture;
    running_ = true;
    // Everything the thread reads is its own copy; nothing of the window.
    future_ = QtConcurrent::run(&pool_, [picture = picture_, reference, directory]() -> std::exception_ptr {
        try {
            writeExportFiles(picture, reference, directory);
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    });
    watcher_.setFuture(future_);
}

void BackgroundExport::wait() {
    if (!running_) return;
    future_.waitForFinished();
    deliver();
}

void BackgroundExport::deliver() {
    // The watcher's news comes after wait() has delivered already, or
    // belongs to an earlier export.
    if (!running_ || !future_.isFinished()) return;
    running_ = false;
    emit finished(future_.result());
}

}  // namespace tarvel
