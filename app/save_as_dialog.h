#pragma once
// The file dialog of "Speichern unter…": Qt's own dialog (the same on every
// desktop, and drivable in tests), starting in the folder and with the
// format used last, which the settings keep between runs.

#include <optional>

#include <QString>
#include <QWidget>

#include "app/module_width_dialog.h"
#include "export/printing.h"
#include "export/save_formats.h"

class QCheckBox;
class QLabel;
class QSpinBox;

namespace tarvel {

class MillimetreField;

struct SaveChoice {
    QString path;  // absolute
    FileFormat format;
    // The module width and resolution on paper; nothing: the picture as it
    // is on the screen.
    std::optional<PrintModule> module;
    // Drawn with the quiet zone the symbology's standard asks for instead
    // of the window's.
    bool standardQuietZone = false;
    // Drawn at the standard's nominal size: the module (0.33 mm in whole
    // dots), its bar height and quiet zones.
    bool nominalSize = false;
};

// Settings keys of the remembered folder, format and size on paper.
inline constexpr const char* kLastSaveFolderKey = "speichernUnter/ordner";
inline constexpr const char* kLastSaveFormatKey = "speichernUnter/format";
inline constexpr const char* kSaveSizedKey = "speichernUnter/mitModulbreite";
inline constexpr const char* kSaveModuleWidthKey = "speichernUnter/modulbreiteMikrometer";
inline constexpr const char* kSaveDpiKey = "speichernUnter/dpi";
inline constexpr const char* kSaveStandardQuietZoneKey = "speichernUnter/ruhezoneNachNorm";
inline constexpr const char* kSaveNominalSizeKey = "speichernUnter/groesseNachNorm";

// Resolutions a file can be saved at: from a screen's to a fine printer's,
// where even the widest module stays within kMaxDotsPerModule.
inline constexpr int kMinSaveDpi = 72, kMaxSaveDpi = 1200, kDefaultSaveDpi = 300;

// Below the file dialog's own controls: the same choice as for printing,
// the module width, with the resolution a file has in place of a
// printer's. Off, the file holds the picture as on the screen; on, the
// rounding and the size on paper are shown as they are typed. Beside it,
// "Ruhezone nach Norm" holds for either size; "Größe nach Norm" sets the
// module, the bar height and the quiet zones of EAN and UPC to their
// nominal ones, at the resolution chosen.
class SaveSizePanel : public QWidget {
    Q_OBJECT
public:
    // The symbols drawn with one pixel per module give the size on paper;
    // without the one the check box chooses none is shown.
    SaveSizePanel(ModuleSymbols moduleSymbols, QWidget* parent = nullptr);

    // Nothing when the choice is off.
    std::optional<PrintModule> module() const;
    PrintModule typedModule() const;

    QCheckBox* sizedCheck;
    QCheckBox* standardQuietZoneCheck;
    QCheckBox* nominalSizeCheck;  // "Größe nach Norm", with a size on paper
    MillimetreField* widthField;
    QSpinBox* dpiField;
    QLabel* roundingLabel;
    QLabel* sizeLabel;  // "37,3 × 25,9 mm bei 0,339 mm Modulbreite"

private:
    void showRounding();

    ModuleSymbols moduleSymbols_;
    QWidget* fields_;
};

// Asks where and as what to save, suggesting `baseName` with the format's
// suffix, and at which size on paper and with which quiet zone
// (SaveSizePanel). Nothing when the user cancels. The choice is remembered.
std::optional<SaveChoice> askSaveAs(QWidget* parent, const QString& baseName, ModuleSymbols moduleSymbols = {});

// The format a chosen file name asks for: its suffix when that names one
// of the formats ("jpg" too), otherwise the format of the chosen filter.
FileFormat formatOfChoice(const QString& path, FileFormat filterFormat);

}  // namespace tarvel
