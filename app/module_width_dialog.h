#pragma once
// Asks for the printed module width in millimetres and shows at once what
// the printer makes of it: the nearest whole number of its dots, and the
// width those dots measure ("0,33 mm → 4 Punkte = 0,339 mm bei 300 dpi"),
// and the size of the printed symbol.

#include <functional>
#include <optional>

#include <QDialog>
#include <QString>

#include "export/printing.h"

class QDoubleSpinBox;
class QLabel;

namespace tarvel {

class ModuleWidthDialog : public QDialog {
    Q_OBJECT
public:
    ModuleWidthDialog(int printerDpi, int micrometres, QWidget* parent = nullptr);

    PrintModule module() const;

    // The symbol to be printed, drawn with one pixel per module: its size
    // on paper is shown with the rounding.
    void setModuleSymbol(const Symbol& symbol);

    // Says why a module width cannot be printed, or nothing when it can.
    // "Drucken" with such a width keeps the dialog open and shows why, so
    // the user corrects the width or cancels.
    void setPrintCheck(std::function<QString(const PrintModule&)> check);
    void accept() override;

    QDoubleSpinBox* widthField;
    QLabel* roundingLabel;
    QLabel* sizeLabel;  // "37,3 × 25,9 mm bei 0,339 mm Modulbreite"
    QLabel* problemLabel;

private:
    void showRounding();

    int dpi_;
    std::optional<Symbol> moduleSymbol_;
    std::function<QString(const PrintModule&)> check_;
};

}  // namespace tarvel
