#include "export/save_formats.h"

#include <QFileInfo>

#include "core/errors.h"
#include "export/atomic_files.h"
#include "export/jpeg.h"
#include "export/mono_bmp.h"
#include "export/pdf.h"
#include "export/png.h"
#include "export/svg.h"

namespace tarvel {

const std::vector<SaveFormatInfo>& saveFormats() {
    static const std::vector<SaveFormatInfo> formats = {
        {SaveFormat::Png, QStringLiteral("png"), QStringLiteral("PNG-Bild (*.png)"), QStringLiteral("png")},
        {SaveFormat::Svg, QStringLiteral("svg"), QStringLiteral("SVG-Grafik (*.svg)"), QStringLiteral("svg")},
        {SaveFormat::Pdf, QStringLiteral("pdf"), QStringLiteral("PDF-Dokument (*.pdf)"), QStringLiteral("pdf")},
        {SaveFormat::Bmp, QStringLiteral("bmp"), QStringLiteral("BMP-Bild, 1 Bit (*.bmp)"), QStringLiteral("bmp")},
        {SaveFormat::Jpeg, QStringLiteral("jpeg"), QStringLiteral("JPEG-Bild (*.jpeg *.jpg)"), QStringLiteral("jpeg")},
        {SaveFormat::Emf, QStringLiteral("emf"), QStringLiteral("Erweiterte Metadatei (*.emf)"), QStringLiteral("emf")},
    };
    return formats;
}

const SaveFormatInfo& formatInfo(SaveFormat format) {
    for (const SaveFormatInfo& info : saveFormats())
        if (info.format == format) return info;
    return saveFormats().front();
}

const SaveFormatInfo& formatForKey(const QString& key) {
    for (const SaveFormatInfo& info : saveFormats())
        if (info.key == key) return info;
    return saveFormats().front();
}

const SaveFormatInfo& formatForFilter(const QString& filter) {
    for (const SaveFormatInfo& info : saveFormats())
        if (info.filter == filter) return info;
    return saveFormats().front();
}

QByteArray savedBytes(SaveFormat format, const PictureOnShow& shown) {
    if (shown.picture.isNull() || shown.picture.width() <= 0 || shown.picture.height() <= 0)
        throw InputRejected("Es ist kein Barcode zum Speichern da; es wurde nichts gespeichert.");
    switch (format) {
    case SaveFormat::Png: return pngBytes(shown.picture);
    case SaveFormat::Svg: return svgBytes(shown.symbol, shown.dpi);
    case SaveFormat::Pdf: return pdfBytes(shown.symbol, shown.dpi, shown.dpi);
    case SaveFormat::Bmp: return bmpBytes(toMonochrome(shown.picture));
    case SaveFormat::Jpeg: return jpegBytes(toMonochrome(shown.picture));
    case SaveFormat::Emf: return emfBytes(toMonochrome(shown.picture), shown.reference);
    }
    throw ConvertError("Unbekanntes Dateiformat");
}

void saveAs(const QString& path, SaveFormat format, const PictureOnShow& shown) {
    const QFileInfo file(path);
    writeFilesAtomically(file.absolutePath(), {{file.fileName(), savedBytes(format, shown)}});
}

QByteArray savedBytes(SaveFormat format, const SizedDrawing& drawing) {
    const FileFormat file = [format] {
        switch (format) {
        case SaveFormat::Png: return FileFormat::Png;
        case SaveFormat::Svg: return FileFormat::Svg;
        case SaveFormat::Pdf: return FileFormat::Pdf;
        case SaveFormat::Bmp: return FileFormat::Bmp;
        case SaveFormat::Jpeg: return FileFormat::Jpeg;
        case SaveFormat::Emf: return FileFormat::Emf;
        }
        throw ConvertError("Unbekanntes Dateiformat");
    }();
    const QImage picture = drawnFromSymbol(file) ? QImage() : paintSized(drawing);
    return sizedFileBytes(file, drawing, picture);
}

void saveAs(const QString& path, SaveFormat format, const SizedDrawing& drawing) {
    const QFileInfo file(path);
    writeFilesAtomically(file.absolutePath(), {{file.fileName(), savedBytes(format, drawing)}});
}

}  // namespace tarvel
