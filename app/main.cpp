// Program start: the application object, the main window, the message
// loop. --help and --version print and end before any window is made;
// other arguments go to Qt (-platform and the like).

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <string_view>

#include "app/main_window.h"
#include "render/font_warm_up.h"
#include "render/fonts.h"

namespace {

// The answer to --help or --version, or nothing to start the window.
const char* informationAsked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h")
            return "Aufruf: tarvel [Qt-Optionen]\n"
                   "Öffnet das Tarvel-Fenster: Strichcodes zeichnen, speichern, kopieren und drucken.\n"
                   "Für Strichcodes ohne Fenster, einzeln oder in Stapeln: tarvel-cli --help\n\n"
                   "Optionen:\n"
                   "  -h, --help     Zeigt diese Hilfe.\n"
                   "  -v, --version  Zeigt die Version.\n";
        if (argument == "--version" || argument == "-v") return "tarvel " TARVEL_VERSION "\nLizenz: MIT (siehe LICENSE)\n";
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* information = informationAsked(argc, argv))
        return std::fputs(information, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    tarvel::FontWarmUp fonts;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvel"));
    // The settings of "Speichern unter…" and "Drucken…" live in
    // ~/.config/Tarvel/Tarvel.conf; the desktop entry names the window's icon.
    QApplication::setOrganizationName(QStringLiteral("Tarvel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tarvel.Tarvel"));
    // Qt's own dialogs (files, printing) speak German like the rest; without
    // the translations installed they stay English and work the same.
    QTranslator qtGerman;
    if (qtGerman.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtGerman);
    fonts.wait();
    // The barcode's text in the window is drawn from the face built into
    // the program, the same bytes the painter draws the files' text from.
    tarvel::registerBuiltInFace();
    tarvel::MainWindow window;
    window.show();
    window.activateWindow();
    return app.exec();
}
