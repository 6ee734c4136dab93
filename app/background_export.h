#pragma once
// The window's export on a thread of its own: the five files are made and
// written (and each flushed, which waits for the disk for tens of
// milliseconds when another program writes meanwhile) away from the
// window's thread, so that the window goes on drawing and taking keys.
// One export at a time; the window keeps a second one from starting.

#include <exception>

#include <QFuture>
#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include "export/emf.h"

namespace tarvel {

class BackgroundExport : public QObject {
    Q_OBJECT
public:
    explicit BackgroundExport(QObject* parent = nullptr);
    // Waits for a running export: its files are then complete or, as the
    // writer promises, not there at all. finished() is not emitted then.
    ~BackgroundExport() override;

    // Starts writing the five files of the picture into `directory`, which
    // should be absolute. The picture is kept as it is now: a later change
    // of the caller's picture detaches from this copy and does not reach
    // the files. Not while running().
    void start(const QImage& picture, const MetafileReference& reference, const QString& directory);

    // From start() until finished() has been emitted.
    bool running() const { return running_; }
    // The picture of the running or the last export.
    const QImage& picture() const { return picture_; }

    // Blocks until the running export has ended and emits finished() now
    // instead of later. Does nothing when none runs.
    void wait();

signals:
    // On the thread this object lives in, once per start(): `error` holds
    // what the export threw (ConvertError, InputRejected, ...), null when
    // every file was written and flushed.
    void finished(std::exception_ptr error);

private:
    void deliver();

    // A pool of one thread of our own: an export never waits behind other
    // work of the global pool, and the pool's end waits for it.
    QThreadPool pool_;
    QFuture<std::exception_ptr> future_;
    QFutureWatcher<std::exception_ptr> watcher_;
    QImage picture_;
    bool running_ = false;
};

}  // namespace tarvel
