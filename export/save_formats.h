#pragma once
// "Speichern unter…": one file in a format the user picks (kSaveAsFormats),
// made by the export's writers from the one table of formats, and written
// by the same atomic write. Raster formats come from the picture on show,
// SVG and PDF from its symbol, so that it prints sharp at any size.

#include <QByteArray>
#include <QImage>
#include <QString>

#include "core/symbol.h"
#include "export/emf.h"
#include "export/file_formats.h"
#include "export/sized_files.h"

namespace tarvel {

// The format of a name kept in the settings ("png", "pdf", ...) or of the
// file dialog's filter; PNG for any other.
FileFormat saveAsFormatForName(const QString& name);
FileFormat saveAsFormatForFilter(const QString& filter);
QString saveAsFilter(FileFormat format);
// Appended to a name that has none: "png".
QString saveAsSuffix(FileFormat format);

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
QByteArray savedBytes(FileFormat format, const PictureOnShow& shown);

// Writes the file at `path` (absolute or relative to the current
// directory) atomically: the old file stays whole if anything fails.
// Throws ConvertError "Datei <name> kann nicht erstellt werden".
void saveAs(const QString& path, FileFormat format, const PictureOnShow& shown);

// The file at a module width on paper (export/sized_files.h): raster
// formats with whole pixels per module at the chosen resolution, which
// they state; SVG and PDF sized in millimetres; the metafile's frame the
// size on paper.
QByteArray savedBytes(FileFormat format, const SizedDrawing& drawing);
void saveAs(const QString& path, FileFormat format, const SizedDrawing& drawing);

}  // namespace tarvel
