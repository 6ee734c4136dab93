// tarvel-cli: the window's drawings from the command line. It draws through
// the same core, painter and writers as the window, on Qt's offscreen
// platform so that no display is needed whatever the environment says.

#include <QGuiApplication>

#include <cstdio>

#include "cli/command_line.h"
#include "cli/run.h"
#include "render/font_warm_up.h"

namespace {

// Qt's own notes about the platform (a missing runtime directory and the
// like) would land among our messages; only its critical errors are shown.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fputs((message.toUtf8() + '\n').constData(), stderr);
}

}  // namespace

int main(int argc, char** argv) {
    tarvel::FontWarmUp fonts;
    qInstallMessageHandler(quietQt);
    // The painter needs a font database, which needs a platform; the
    // offscreen one works everywhere and measures text as the window does.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Before anything can end the program: Qt releases the font
    // configuration when the application object goes.
    fonts.wait();
    QGuiApplication::setApplicationName(QStringLiteral("tarvel-cli"));

    using namespace tarvel::cli;
    const Parsed parsed = parseCommandLine(QGuiApplication::arguments());
    if (!parsed.invocation) {
        const QByteArray text = parsed.message.toUtf8() + (parsed.message.endsWith(u'\n') ? "" : "\n");
        std::fputs(text.constData(), parsed.exitCode == kExitOk ? stdout : stderr);
        return parsed.exitCode;
    }
    installInterruptHandler();
    return parsed.invocation->batchFile ? runBatch(*parsed.invocation) : runSingle(*parsed.invocation);
}
