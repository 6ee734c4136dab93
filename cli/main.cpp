// tarvel-cli: the window's drawings from the command line. It draws through
// the same core, painter and writers as the window, on Qt's offscreen
// platform so that no display is needed whatever the environment says.

#include <QGuiApplication>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/run.h"
#include "render/font_warm_up.h"

namespace {

// Qt's own notes about the platform (a missing runtime directory and the
// like) would land among our messages; only its critical errors are shown.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fputs((message.toUtf8() + '\n').constData(), stderr);
}

// Whether a run needs Qt's application object: the metafile takes its
// reference from the screen, SVG and PDF are drawn by Qt's painter on a
// device and measure their text with Qt's fonts. The painter needs none
// (render/ draws text itself), and neither do BMP, JPEG and PNG: a run of
// those starts without loading a platform.
bool needsApplication(const tarvel::cli::Invocation& run) {
    using tarvel::FileFormat;
    return std::any_of(run.formats.begin(), run.formats.end(), [](FileFormat f) {
        return f == FileFormat::Emf || f == FileFormat::Svg || f == FileFormat::Pdf;
    });
}

}  // namespace

int main(int argc, char** argv) {
    // Before the font read-ahead starts: it reads the environment too.
    // Qt's painter needs a platform for its fonts; the offscreen one works
    // everywhere and measures text as the window does.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Our parser reads the arguments as they are, bytes and all; Qt, which
    // takes options of its own (-platform, -reverse, ...) out of the
    // arguments it is given, sees only the program's name, so that data
    // such as "--data -reverse" reach the parser untouched.
    const std::vector<std::string> arguments(argv, argv + argc);
    using namespace tarvel::cli;
    // Read first, to know whether any text will be drawn: without a text
    // line no font is ever asked for, and the font configuration (the
    // largest part of a start) is not read at all.
    const Parsed parsed = parseCommandLine(arguments);
    if (!parsed.invocation) {
        const std::string text = parsed.message + (parsed.message.ends_with('\n') ? "" : "\n");
        std::FILE* stream = parsed.exitCode == kExitOk ? stdout : stderr;
        const bool written = std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
        return written || parsed.exitCode != kExitOk ? parsed.exitCode : kExitRefused;
    }
    // Only Qt's fonts read fontconfig: the painter draws its text in the
    // built-in face.
    const bool application = needsApplication(*parsed.invocation);
    std::optional<tarvel::FontWarmUp> fonts;
    if (application && tarvel::mayDrawText(parsed.invocation->request)) fonts.emplace();
    qInstallMessageHandler(quietQt);
    int qtArgc = 1;
    std::optional<QGuiApplication> app;
    if (application) app.emplace(qtArgc, argv);
    else
        std::setlocale(LC_ALL, "");  // as the application object would: the system's messages in the user's language
    // Before anything can end the program: Qt releases the font
    // configuration when the application object goes.
    if (fonts) fonts->wait();
    QGuiApplication::setApplicationName(QStringLiteral("tarvel-cli"));

    installStopHandlers();
    const int exitCode = parsed.invocation->batchFile ? runBatch(*parsed.invocation) : runSingle(*parsed.invocation);
    if (!fonts || !app) {
        // Qt's font database, released with the application, would read
        // the whole font configuration only to let it go again; without an
        // application nothing needs to be released at all. Such a run
        // leaves at once: its files are complete and closed, its output
        // flushed (a failed flush is in the exit code).
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    return exitCode;
}
