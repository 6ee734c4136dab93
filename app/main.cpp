// Program start: the application object, the main window (which creates the
// hidden Info dialog), the message loop. Command-line arguments have no
// effect.

#include <QApplication>

#include "app/Unit1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvel"));
    TForm1 Form1;
    Form1.show();
    Form1.activateWindow();
    return app.exec();
}
