#include "export/picture_export.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>

#include "export/file_formats.h"
#include "export/mono_bmp.h"
#include "core/errors.h"

namespace tarvel {

std::vector<ExportFile> exportFiles(const QImage& picture, const MetafileReference& reference) {
    // Without a picture there is nothing to export; going on would leave
    // whatever older files the directory holds looking like this export.
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        throw InputRejected("Es ist kein Barcode zum Kopieren und Speichern da; "
                            "es wurde nichts gespeichert.");
    // Every file is made from the one 1-bit form of the picture.
    FileSource source;
    source.mono = toMonochrome(picture);
    source.reference = reference;
    std::vector<ExportFile> files;
    for (FileFormat format : kExportFormats)
        files.push_back({kExportStem + fileEnding(format), fileBytes(format, source)});
    return files;
}

void writeExportFiles(const QImage& picture, const MetafileReference& reference, const QString& directory) {
    writeFilesAtomically(directory, exportFiles(picture, reference));
}

void exportPicture(const QImage& picture, const MetafileReference& reference) {
    // By its absolute path, so that a failed flush names the folder as the
    // window names it after an export.
    writeExportFiles(picture, reference, QDir::currentPath());
    QGuiApplication::clipboard()->setImage(picture);
}

}  // namespace tarvel
