#pragma once
// Asks for the printed module width in millimetres and shows at once what
// the printer makes of it: the nearest whole number of its dots, and the
// width those dots measure ("0,33 mm → 4 Punkte = 0,339 mm bei 300 dpi").

#include <QDialog>

#include "export/printing.h"

class QDoubleSpinBox;
class QLabel;

namespace tarvel {

class ModuleWidthDialog : public QDialog {
    Q_OBJECT
public:
    ModuleWidthDialog(int printerDpi, int micrometres, QWidget* parent = nullptr);

    PrintModule module() const;

    QDoubleSpinBox* widthField;
    QLabel* roundingLabel;

private:
    void showRounding();

    int dpi_;
};

}  // namespace tarvel
