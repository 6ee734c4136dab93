#include "export/save_formats.h"

#include <algorithm>
#include <iterator>

#include <QFileInfo>

#include "core/errors.h"
#include "export/atomic_files.h"
#include "export/mono_bmp.h"

namespace tarvel {

namespace {

bool offered(FileFormat format) {
    return std::find(std::begin(kSaveAsFormats), std::end(kSaveAsFormats), format) != std::end(kSaveAsFormats);
}

void writeOneFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo file(path);
    writeFilesAtomically(file.absolutePath(), {{file.fileName(), bytes}});
}

}  // namespace

FileFormat saveAsFormatForName(const QString& name) {
    const std::optional<FileFormat> format = formatFromName(name);
    return format && offered(*format) ? *format : FileFormat::Png;
}

FileFormat saveAsFormatForFilter(const QString& filter) {
    for (FileFormat format : kSaveAsFormats)
        if (filter == saveAsFilter(format)) return format;
    return FileFormat::Png;
}

QString saveAsFilter(FileFormat format) {
    const char* filter = fileFormatInfo(format).saveAsFilter;
    return filter ? QString::fromUtf8(filter) : QString();
}

QString saveAsSuffix(FileFormat format) { return fileEnding(format).section(QLatin1Char('.'), -1); }

QByteArray savedBytes(FileFormat format, const PictureOnShow& shown) {
    if (shown.picture.isNull() || shown.picture.width() <= 0 || shown.picture.height() <= 0)
        throw InputRejected("Es ist kein Barcode zum Speichern da; es wurde nichts gespeichert.");
    FileSource source;
    source.symbol = &shown.symbol;
    source.textDpi = shown.dpi;
    source.reference = shown.reference;
    if (!drawnFromSymbol(format)) source.mono = toMonochrome(shown.picture);
    return fileBytes(format, source);
}

void saveAs(const QString& path, FileFormat format, const PictureOnShow& shown) {
    writeOneFile(path, savedBytes(format, shown));
}

QByteArray savedBytes(FileFormat format, const SizedDrawing& drawing) {
    const QImage picture = drawnFromSymbol(format) ? QImage() : paintSized(drawing);
    return sizedFileBytes(format, drawing, picture);
}

void saveAs(const QString& path, FileFormat format, const SizedDrawing& drawing) {
    writeOneFile(path, savedBytes(format, drawing));
}

}  // namespace tarvel
