#pragma once
// Runs the real tarvel-cli binary, as a script would, and reads back what
// it wrote.

#include <functional>
#include <map>
#include <span>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace clitest {

struct CliResult {
    int exitCode = -1;
    QByteArray out;  // standard output
    QByteArray err;  // standard error

    // Standard error without the warnings about the standard's minimums,
    // which every symbol drawn with the window's small default quiet zone
    // gets.
    QByteArray errorsBesidesWarnings() const {
        QByteArray kept;
        for (const QByteArray& line : err.split('\n'))
            if (!line.isEmpty() && !line.contains("Warnung: ")) kept += line + '\n';
        return kept;
    }
};

// Starts tarvel-cli with the arguments in the directory, feeds it the
// input on standard input and waits for it. A clean environment without a
// display shows that none is needed.
// What a run may change about the process it starts.
struct CliSetup {
    QString standardOutputFile;            // instead of a pipe, e.g. /dev/full
    std::function<void()> inChild;         // runs in the child before tarvel-cli starts
    QString program;                       // another copy of tarvel-cli to run
    std::map<QString, QString> environment;  // further variables, e.g. LD_DEBUG
};

inline CliResult runCli(const QStringList& arguments, const QString& workingDirectory, const QByteArray& input = {},
                        const CliSetup& setup = {}) {
    QProcess process;
    if (!setup.standardOutputFile.isEmpty()) process.setStandardOutputFile(setup.standardOutputFile);
    if (setup.inChild) process.setChildProcessModifier(setup.inChild);
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":987"));  // no such display
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const auto& [name, value] : setup.environment) environment.insert(name, value);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    process.start(setup.program.isEmpty() ? QStringLiteral(TARVEL_CLI_PATH) : setup.program, arguments);
    CliResult run;
    if (!process.waitForStarted()) return run;
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// A command line tarvel-cli refuses: the exit code and a part of the
// message on standard error that names what is wrong.
struct Refused {
    QStringList arguments;
    int exitCode;
    const char* message;
};

// Runs each refused command line with `--out out` in a directory of its
// own: it ends with its exit code, its message and no picture written.
inline void expectRefused(std::span<const Refused> cases) {
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').left(80).toStdString());
        QTemporaryDir dir;
        const CliResult run = runCli(c.arguments + QStringList{"--out", "out"}, dir.path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.path() + "/out/Bar.bmp"));
    }
}

// "N<TAB>completed" lines of standard output, by line number.
inline std::map<long long, QString> completedLines(const QByteArray& out) {
    std::map<long long, QString> lines;
    for (const QByteArray& line : out.split('\n')) {
        if (line.isEmpty()) continue;
        const qsizetype tab = line.indexOf('\t');
        lines[line.left(tab).toLongLong()] = QString::fromUtf8(line.mid(tab + 1));
    }
    return lines;
}

}  // namespace clitest
