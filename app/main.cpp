// Program start: the application object, the main window (which creates the
// hidden Info dialog), the message loop. Command-line arguments have no
// effect.

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/main_window.h"
#include "render/font_warm_up.h"

int main(int argc, char** argv) {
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
    tarvel::MainWindow window;
    window.show();
    window.activateWindow();
    return app.exec();
}
