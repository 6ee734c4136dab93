#pragma once
// The formats a drawing is written in: one table for the window's export,
// "Speichern unter…", the command line and the library. Each row holds the
// name a user types ("bmp90"), the ending of the file ("-90.bmp"), what the
// file is drawn from (the 1-bit picture or the symbol) and the writer that
// makes its bytes; adding a format adds a row. The stem "Bar" with the first
// five gives the window's export.

#include <optional>
#include <string>
#include <string_view>

#include "core/print_module.h"
#include "core/symbol.h"
#include "export/emf.h"
#include "export/png.h"
#include "render/picture.h"

namespace tarvel {

// In the order the files are written; the table's rows follow it.
enum class FileFormat {
    Bmp,
    BmpTurnedCounterClockwise,  // "-90.bmp": a quarter turn counter-clockwise
    BmpTurnedClockwise,         // "-180.bmp": a quarter turn clockwise, whatever its name says
    Jpeg,
    Emf,
    Png,
    Svg,
    Pdf,
};

inline constexpr FileFormat kAllFileFormats[] = {FileFormat::Bmp, FileFormat::BmpTurnedCounterClockwise, FileFormat::BmpTurnedClockwise,
                                                 FileFormat::Jpeg, FileFormat::Emf, FileFormat::Png,
                                                 FileFormat::Svg, FileFormat::Pdf};
// The window's export.
inline constexpr FileFormat kExportFormats[] = {FileFormat::Bmp, FileFormat::BmpTurnedCounterClockwise, FileFormat::BmpTurnedClockwise,
                                                FileFormat::Jpeg, FileFormat::Emf};
inline constexpr char kExportStemName[] = "Bar";
// What "Speichern unter…" offers, in the order of its file dialog: the
// turned copies are the export's own.
inline constexpr FileFormat kSaveAsFormats[] = {FileFormat::Png, FileFormat::Svg, FileFormat::Pdf,
                                                FileFormat::Bmp, FileFormat::Jpeg, FileFormat::Emf};

// Raster formats hold the 1-bit picture; vector formats are drawn from the
// symbol (bars as rectangles, text as text), so that they print sharp at
// any size.
enum class DrawnFrom { Picture, Symbol };

// Everything a drawing's files may be made from.
struct FileInput {
    MonoPicture picture;             // the 1-bit picture, for the formats drawn from it
    const Symbol* symbol = nullptr;  // for the formats drawn from the symbol
    // The resolution the symbol's text was laid out for; without a module
    // width one pixel of the symbol is one pixel at it.
    int textDpi = 96;
    MetafileReference reference = kOffscreenReference;  // the screen the metafile's frame is measured on
    // The resolution a PNG without a module width states, in pixels per
    // metre: the screen's, which Qt's pictures carry.
    int screenPixelsPerMetreX = kScreenPixelsPerMetre;
    int screenPixelsPerMetreY = kScreenPixelsPerMetre;
    // At a module width on paper (export/sized_files.h): the picture holds
    // `dots` pixels per module and the raster formats state `dpi`, the
    // metafile's frame gives the size on paper, SVG and PDF are sized in
    // millimetres. Without it every file has the window's bytes.
    std::optional<PrintModule> module;
};

using FileWriter = std::string (*)(const FileInput& input);

struct FileFormatInfo {
    FileFormat format;
    const char* name;    // on the command line and in the settings: "bmp90"
    const char* ending;  // appended to the stem: "-90.bmp"
    DrawnFrom drawnFrom;
    FileWriter write;
    // The file dialog's filter of "Speichern unter…"; nullptr where it does
    // not offer the format.
    const char* saveAsFilter;
};

const FileFormatInfo& fileFormatInfo(FileFormat format);

std::optional<FileFormat> formatFromName(std::string_view name);
bool drawnFromSymbol(FileFormat format);

// The file's bytes. Throws InputRejected when the format is drawn from the
// picture and there is none, ConvertError when it is drawn from the symbol
// and there is none, or when a writer fails.
std::string fileBytes(FileFormat format, const FileInput& input);

}  // namespace tarvel

// The same for callers that hold Qt's pictures and strings.
#ifdef QT_GUI_LIB
#include "export/file_formats_qt.h"
#endif
