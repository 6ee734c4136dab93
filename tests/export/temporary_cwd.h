#pragma once
// Runs a test inside a fresh temporary directory as the process's current
// directory, so that exports never write into the source tree; the previous
// current directory is restored afterwards.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

class TemporaryCwd {
public:
    TemporaryCwd() : previous_(QDir::currentPath()) {
        EXPECT_TRUE(dir_.isValid());
        EXPECT_TRUE(QDir::setCurrent(dir_.path()));
    }
    ~TemporaryCwd() { QDir::setCurrent(previous_); }
    TemporaryCwd(const TemporaryCwd&) = delete;
    TemporaryCwd& operator=(const TemporaryCwd&) = delete;

    QString path() const { return dir_.path(); }

    // Every entry of the directory, files and folders, sorted by name.
    QStringList entries() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                           QDir::Name);
    }

private:
    QString previous_;
    QTemporaryDir dir_;
};

inline QByteArray readFile(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace testsupport
