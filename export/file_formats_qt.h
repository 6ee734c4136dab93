#pragma once
// The format table of export/file_formats.h for callers that hold Qt's
// pictures and strings: the 1-bit picture as a QImage, names and endings as
// QString, the bytes as QByteArray.

#include <optional>

#include <QByteArray>
#include <QImage>
#include <QString>

#include "export/file_formats.h"

namespace tarvel {

inline const QString kExportStem = QString::fromLatin1(kExportStemName);

// FileInput with the picture as a QImage. A PNG without a module width
// states the resolution of the picture's 1-bit form, as Qt's writer did.
struct FileSource {
    QImage mono;                     // the 1-bit picture, for the formats drawn from it
    const Symbol* symbol = nullptr;  // for the formats drawn from the symbol
    int textDpi = 96;
    MetafileReference reference;  // the screen the metafile's frame is measured on
    std::optional<PrintModule> module;
};

// The source as the writers without Qt take it; the picture in its 1-bit
// form (toMonochrome), empty when there is none.
FileInput fileInput(const FileSource& source);

QString formatName(FileFormat format);
QString fileEnding(FileFormat format);
std::optional<FileFormat> formatFromName(const QString& name);

// As fileBytes of export/file_formats.h, which it throws as.
QByteArray fileBytes(FileFormat format, const FileSource& source);

}  // namespace tarvel
