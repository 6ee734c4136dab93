#include "export/file_formats.h"

#include <iterator>

#include "core/errors.h"
#include "export/jpeg.h"
#include "export/mono_bmp.h"
#include "export/pdf.h"
#include "export/png.h"
#include "export/quarter_turn.h"
#include "export/svg.h"

namespace tarvel {

namespace {

// The resolution a raster file states: 0 keeps the window's bytes, which
// state none.
int statedDpi(const FileInput& s) { return s.module ? s.module->dpi : 0; }
int statedPixelsPerMetre(const FileInput& s) { return s.module ? pixelsPerMetre(s.module->dpi) : 0; }

const Symbol& symbolOf(const FileInput& s) {
    if (!s.symbol) throw ConvertError("SVG und PDF werden aus dem Symbol gezeichnet, nicht aus dem Bild");
    return *s.symbol;
}

std::string writeBmp(const FileInput& s) { return bmpBytes(s.picture, statedPixelsPerMetre(s)); }
std::string writeBmpTurnedCounterClockwise(const FileInput& s) {
    return bmpBytes(turnCounterClockwise(s.picture), statedPixelsPerMetre(s));
}
std::string writeBmpTurnedClockwise(const FileInput& s) {
    return bmpBytes(turnClockwise(s.picture), statedPixelsPerMetre(s));
}
std::string writeJpeg(const FileInput& s) { return jpegBytes(s.picture, growJpegBuffer, statedDpi(s)); }
std::string writeEmf(const FileInput& s) {
    return emfBytes(s.picture, s.module ? metafileReferenceAtDpi(s.module->dpi) : s.reference);
}
std::string writePng(const FileInput& s) {
    if (s.module) return pngBytes(s.picture, s.module->dpi);
    return pngBytesStating(s.picture, s.screenPixelsPerMetreX, s.screenPixelsPerMetreY);
}
std::string writeSvg(const FileInput& s) { return svgBytes(symbolOf(s), s.textDpi, s.module); }
std::string writePdf(const FileInput& s) {
    // Without a module width one pixel of the symbol is one dot at the
    // text's resolution, as on the screen.
    if (!s.module) return pdfBytes(symbolOf(s), s.textDpi, s.textDpi);
    return pdfBytes(symbolOf(s), s.textDpi, s.module->dpi, s.module->dots);
}

constexpr FileFormatInfo kFileFormats[] = {
    {FileFormat::Bmp, "bmp", ".bmp", DrawnFrom::Picture, writeBmp, "BMP-Bild, 1 Bit (*.bmp)"},
    {FileFormat::BmpTurnedCounterClockwise, "bmp90", "-90.bmp", DrawnFrom::Picture, writeBmpTurnedCounterClockwise, nullptr},
    {FileFormat::BmpTurnedClockwise, "bmp180", "-180.bmp", DrawnFrom::Picture, writeBmpTurnedClockwise, nullptr},
    {FileFormat::Jpeg, "jpeg", ".jpeg", DrawnFrom::Picture, writeJpeg, "JPEG-Bild (*.jpeg *.jpg)"},
    {FileFormat::Emf, "emf", ".emf", DrawnFrom::Picture, writeEmf, "Erweiterte Metadatei (*.emf)"},
    {FileFormat::Png, "png", ".png", DrawnFrom::Picture, writePng, "PNG-Bild (*.png)"},
    {FileFormat::Svg, "svg", ".svg", DrawnFrom::Symbol, writeSvg, "SVG-Grafik (*.svg)"},
    {FileFormat::Pdf, "pdf", ".pdf", DrawnFrom::Symbol, writePdf, "PDF-Dokument (*.pdf)"},
};

// fileFormatInfo() finds a row by the enum's value.
constexpr bool rowsFollowTheEnum() {
    for (std::size_t i = 0; i < std::size(kFileFormats); ++i)
        if (static_cast<std::size_t>(kFileFormats[i].format) != i || kAllFileFormats[i] != kFileFormats[i].format)
            return false;
    return std::size(kFileFormats) == std::size(kAllFileFormats);
}
static_assert(rowsFollowTheEnum(), "kFileFormats must hold one row per FileFormat, in the enum's order");

constexpr bool saveAsFormatsHaveFilters() {
    for (FileFormat f : kSaveAsFormats)
        if (!kFileFormats[static_cast<std::size_t>(f)].saveAsFilter) return false;
    return true;
}
static_assert(saveAsFormatsHaveFilters(), "every format of \"Speichern unter…\" needs its dialog filter");

}  // namespace

const FileFormatInfo& fileFormatInfo(FileFormat format) { return kFileFormats[static_cast<std::size_t>(format)]; }

bool drawnFromSymbol(FileFormat format) { return fileFormatInfo(format).drawnFrom == DrawnFrom::Symbol; }

std::optional<FileFormat> formatFromName(std::string_view name) {
    for (const FileFormatInfo& row : kFileFormats)
        if (name == row.name) return row.format;
    return std::nullopt;
}

std::string fileBytes(FileFormat format, const FileInput& input) { return fileFormatInfo(format).write(input); }

}  // namespace tarvel
