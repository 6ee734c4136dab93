#include "export/file_formats_qt.h"

#include "export/mono_bmp_qt.h"

namespace tarvel {

FileInput fileInput(const FileSource& source) {
    FileInput input;
    input.symbol = source.symbol;
    input.textDpi = source.textDpi;
    input.reference = source.reference;
    input.module = source.module;
    if (!source.mono.isNull()) {
        const QImage oneBit = toMonochrome(source.mono);
        input.picture = monoPictureOf(oneBit);
        input.screenPixelsPerMetreX = oneBit.dotsPerMeterX();
        input.screenPixelsPerMetreY = oneBit.dotsPerMeterY();
    }
    return input;
}

QString formatName(FileFormat format) { return QString::fromLatin1(fileFormatInfo(format).name); }

QString fileEnding(FileFormat format) { return QString::fromLatin1(fileFormatInfo(format).ending); }

std::optional<FileFormat> formatFromName(const QString& name) { return formatFromName(name.toStdString()); }

QByteArray fileBytes(FileFormat format, const FileSource& source) {
    return byteArray(fileBytes(format, fileInput(source)));
}

}  // namespace tarvel
