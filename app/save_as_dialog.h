#pragma once
// The file dialog of "Speichern unter…": Qt's own dialog (the same on every
// desktop, and drivable in tests), starting in the folder and with the
// format used last, which the settings keep between runs.

#include <optional>

#include <QString>

#include "export/save_formats.h"

class QWidget;

namespace tarvel {

struct SaveChoice {
    QString path;  // absolute
    SaveFormat format;
};

// Settings keys of the remembered folder and format.
inline constexpr const char* kLastSaveFolderKey = "speichernUnter/ordner";
inline constexpr const char* kLastSaveFormatKey = "speichernUnter/format";

// Asks where and as what to save, suggesting `baseName` with the format's
// suffix. Nothing when the user cancels. The choice is remembered.
std::optional<SaveChoice> askSaveAs(QWidget* parent, const QString& baseName);

// The format a chosen file name asks for: its suffix when that names one
// of the formats ("jpg" too), otherwise the format of the chosen filter.
SaveFormat formatOfChoice(const QString& path, SaveFormat filterFormat);

}  // namespace tarvel
