// Program start: the application object, the main window (which creates the
// hidden Info dialog), the message loop. Command-line arguments have no
// effect.

#include <QApplication>

#include "app/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvel"));
    tarvel::MainWindow window;
    window.show();
    window.activateWindow();
    return app.exec();
}
