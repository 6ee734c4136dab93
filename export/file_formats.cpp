#include "export/file_formats.h"

#include "core/errors.h"
#include "export/jpeg.h"
#include "export/mono_bmp.h"
#include "export/png.h"
#include "export/quarter_turn.h"

namespace tarvel {

namespace {

struct FormatInfo {
    FileFormat format;
    const char* name;
    const char* ending;
};

constexpr FormatInfo kFormatInfo[] = {
    {FileFormat::Bmp, "bmp", ".bmp"},    {FileFormat::Bmp90, "bmp90", "-90.bmp"},
    {FileFormat::Bmp180, "bmp180", "-180.bmp"}, {FileFormat::Jpeg, "jpeg", ".jpeg"},
    {FileFormat::Emf, "emf", ".emf"},    {FileFormat::Png, "png", ".png"},
    {FileFormat::Svg, "svg", ".svg"},    {FileFormat::Pdf, "pdf", ".pdf"},
};

const FormatInfo& info(FileFormat format) { return kFormatInfo[static_cast<int>(format)]; }

}  // namespace

bool drawnFromSymbol(FileFormat format) { return format == FileFormat::Svg || format == FileFormat::Pdf; }

QString formatName(FileFormat format) { return QString::fromLatin1(info(format).name); }

QString fileEnding(FileFormat format) { return QString::fromLatin1(info(format).ending); }

std::optional<FileFormat> formatFromName(const QString& name) {
    for (const FormatInfo& i : kFormatInfo)
        if (name == QLatin1String(i.name)) return i.format;
    return std::nullopt;
}

QByteArray pictureFileBytes(FileFormat format, const QImage& mono, const MetafileReference& reference,
                            int dotsPerInch) {
    const int perMetre = dotsPerInch > 0 ? pixelsPerMetre(dotsPerInch) : 0;
    switch (format) {
    case FileFormat::Bmp: return bmpBytes(mono, perMetre);
    case FileFormat::Bmp90: return bmpBytes(turnCounterClockwise(mono), perMetre);
    case FileFormat::Bmp180: return bmpBytes(turnClockwise(mono), perMetre);
    case FileFormat::Jpeg: return jpegBytes(mono, growJpegBuffer, dotsPerInch);
    case FileFormat::Emf: return emfBytes(mono, dotsPerInch > 0 ? metafileReferenceAtDpi(dotsPerInch) : reference);
    case FileFormat::Png: return pngBytes(mono, dotsPerInch);
    case FileFormat::Svg:
    case FileFormat::Pdf: break;
    }
    throw ConvertError("SVG und PDF werden aus dem Symbol gezeichnet, nicht aus dem Bild");
}

}  // namespace tarvel
