#include "export/sequence.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSaveFile>

#include "export/bmp1.h"
#include "export/jpeg.h"
#include "export/rotate.h"
#include "core/errors.h"

namespace tarvel {

std::vector<ExportFile> ImageRot(const QImage& picture) {
    std::vector<ExportFile> files;
    files.push_back({QStringLiteral("Bar-90.bmp"), monoBmpBytes(turnCounterClockwise(picture))});
    files.push_back({QStringLiteral("Bar-180.bmp"), monoBmpBytes(turnClockwise(picture))});
    return files;
}

std::vector<ExportFile> convertMeta(const QImage& picture, const MetafileReference& reference) {
    const QImage mono = createmono(picture);
    std::vector<ExportFile> files = ImageRot(mono);
    files.push_back({QStringLiteral("Bar.jpeg"), jpegBytes(mono)});
    files.push_back({QStringLiteral("Bar.emf"), emfBytes(mono, reference)});
    return files;
}

std::vector<ExportFile> exportFiles(const QImage& picture, const MetafileReference& reference) {
    // Without a picture there is nothing to export; going on would leave
    // whatever older files the directory holds looking like this export.
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        throw InputRejected("Es ist kein Barcode zum Kopieren und Speichern da; "
                            "es wurde nichts gespeichert.");
    // Every file is made from the one 1-bit form of the picture.
    const QImage mono = createmono(picture);
    std::vector<ExportFile> files;
    files.push_back({QStringLiteral("Bar.bmp"), monoBmpBytes(mono)});
    for (ExportFile& f : convertMeta(mono, reference)) files.push_back(std::move(f));
    return files;
}

void writeExportFile(const ExportFile& file) {
    QSaveFile out(file.name);
    out.setDirectWriteFallback(false);
    const bool written = out.open(QIODevice::WriteOnly) &&
                         out.write(file.bytes) == file.bytes.size() && out.commit();
    if (!written) {
        out.cancelWriting();
        throw ConvertError("Datei " + file.name.toStdString() + " kann nicht erstellt werden");
    }
}

void exportPicture(const QImage& picture, const MetafileReference& reference) {
    for (const ExportFile& file : exportFiles(picture, reference)) writeExportFile(file);
    QGuiApplication::clipboard()->setImage(picture);
}

}  // namespace tarvel
