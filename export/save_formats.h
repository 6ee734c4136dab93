#pragma once
// "Speichern unter…": one file in a format the user picks, made by the same
// writers as the export, and written by the same atomic write. Raster
// formats come from the picture on show, SVG and PDF from its symbol, so that it
// prints sharp at any size.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include "core/symbol.h"
#include "export/emf.h"
#include "export/sized_files.h"

namespace tarvel {

enum class SaveFormat { Png, Svg, Pdf, Bmp, Jpeg, Emf };

struct SaveFormatInfo {
    SaveFormat format;
    QString key;         // stored in the settings: "png", "pdf", ...
    QString filter;      // the file dialog's filter: "PNG-Bild (*.png)"
    QString suffix;      // appended to a name that has none: "png"
};

// Every format, in the order the dialog offers them.
const std::vector<SaveFormatInfo>& saveFormats();
const SaveFormatInfo& formatInfo(SaveFormat format);
// The format of a stored key or of a dialog filter; PNG for an unknown one.
const SaveFormatInfo& formatForKey(const QString& key);
const SaveFormatInfo& formatForFilter(const QString& filter);

// What is on show: the picture and the symbol it was painted from at `dpi`.
struct PictureOnShow {
    QImage picture;
    Symbol symbol;
    int dpi = 96;
    MetafileReference reference;
};

// The file's bytes. PNG, BMP, JPEG and EMF hold the 1-bit picture, as the
// export's files do; SVG and PDF are drawn from the symbol, one pixel of it one
// pixel at `dpi` (its bars thus measure what they measure on the screen).
// Throws InputRejected without a picture, ConvertError when a writer fails.
QByteArray savedBytes(SaveFormat format, const PictureOnShow& shown);

// Writes the file at `path` (absolute or relative to the current
// directory) atomically: the old file stays whole if anything fails.
// Throws ConvertError "Datei <name> kann nicht erstellt werden".
void saveAs(const QString& path, SaveFormat format, const PictureOnShow& shown);

// The file at a module width on paper (export/sized_files.h): raster
// formats with whole pixels per module at the chosen resolution, which
// they state; SVG and PDF sized in millimetres; the metafile's frame the
// size on paper.
QByteArray savedBytes(SaveFormat format, const SizedDrawing& drawing);
void saveAs(const QString& path, SaveFormat format, const SizedDrawing& drawing);

}  // namespace tarvel
