#pragma once
// Asks for the printed module width in millimetres and shows at once what
// the printer makes of it: the nearest whole number of its dots, and the
// width those dots measure ("0,33 mm → 4 Punkte = 0,339 mm bei 300 dpi"),
// and the size of the printed symbol, with the quiet zone as set or with
// the one the symbology's standard asks for.

#include <functional>
#include <optional>

#include <QDialog>
#include <QString>

#include "export/printing.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;

namespace tarvel {

// The symbol of a file or a printout, drawn with one pixel per module:
// with the quiet zone as set, with the standard's, and at the standard's
// nominal size (its bar height and quiet zones; only EAN and UPC have
// one). Any is missing where the core refuses that drawing.
struct ModuleSymbols {
    std::optional<Symbol> asSet, standard, nominal;
    const std::optional<Symbol>& chosen(bool standardQuietZone, bool nominalSize = false) const {
        if (nominalSize) return nominal;
        return standardQuietZone ? standard : asSet;
    }
};

// "Größe nach Norm": the nominal size of EAN and UPC, a module of 0.33 mm
// rounded to whole dots, the standard's bar height and quiet zones. Offered
// only where the symbology has one; while checked, the module width field
// holds 0.33 mm and the quiet zone is the standard's, both fixed.
QCheckBox* makeNominalSizeCheck(bool checked, bool offered, QWidget* parent);

// Fixes the module width and the quiet zone check while `nominal` is
// checked, and gives back what they held when it is unchecked.
void tieToNominalSize(QCheckBox* nominal, QDoubleSpinBox* widthField, QCheckBox* standardQuietZone);

// "Ruhezone nach Norm", for saving and printing alike: the window's own
// quiet zone stays as the user set it, while a file or a printout meant
// for a scanner gets the standard's.
QCheckBox* makeStandardQuietZoneCheck(bool checked, QWidget* parent);

class ModuleWidthDialog : public QDialog {
    Q_OBJECT
public:
    ModuleWidthDialog(int printerDpi, int micrometres, bool standardQuietZone = false, QWidget* parent = nullptr,
                      bool nominalSize = false, bool nominalOffered = false);

    PrintModule module() const;
    // Whether "Ruhezone nach Norm" is checked.
    bool standardQuietZone() const;
    // Whether "Größe nach Norm" is checked.
    bool nominalSize() const;

    // The symbol to be printed: the size on paper of the one the check box
    // chooses is shown with the rounding.
    void setModuleSymbols(ModuleSymbols symbols);

    // Says why a module width cannot be printed, or nothing when it can.
    // "Drucken" with such a width keeps the dialog open and shows why, so
    // the user corrects the width or cancels.
    void setPrintCheck(std::function<QString(const PrintModule&)> check);
    void accept() override;

    QDoubleSpinBox* widthField;
    QCheckBox* standardQuietZoneCheck;
    QCheckBox* nominalSizeCheck;
    QLabel* roundingLabel;
    QLabel* sizeLabel;  // "37,3 × 25,9 mm bei 0,339 mm Modulbreite"
    QLabel* problemLabel;

private:
    void showRounding();

    int dpi_;
    ModuleSymbols moduleSymbols_;
    std::function<QString(const PrintModule&)> check_;
};

}  // namespace tarvel
