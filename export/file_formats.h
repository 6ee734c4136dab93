#pragma once
// The formats a drawing is written in, one table for the window's export
// and the command line: the name a user types ("bmp90"), the ending of the
// file ("-90.bmp"), and the writer that makes its bytes. The stem "Bar"
// with the first five gives the window's export.

#include <optional>

#include <QByteArray>
#include <QImage>
#include <QString>

#include "export/emf.h"

namespace tarvel {

// In the order the files are written.
enum class FileFormat { Bmp, Bmp90, Bmp180, Jpeg, Emf, Png, Svg, Pdf };

inline constexpr FileFormat kAllFileFormats[] = {FileFormat::Bmp, FileFormat::Bmp90, FileFormat::Bmp180,
                                                 FileFormat::Jpeg, FileFormat::Emf, FileFormat::Png,
                                                 FileFormat::Svg, FileFormat::Pdf};
// The window's export.
inline constexpr FileFormat kExportFormats[] = {FileFormat::Bmp, FileFormat::Bmp90, FileFormat::Bmp180,
                                                FileFormat::Jpeg, FileFormat::Emf};
inline const QString kExportStem = QStringLiteral("Bar");

QString formatName(FileFormat format);
QString fileEnding(FileFormat format);
std::optional<FileFormat> formatFromName(const QString& name);

// Whether a format is drawn from the symbol (SVG, PDF) rather than made
// from the 1-bit picture.
bool drawnFromSymbol(FileFormat format);

// The bytes of a format made from the 1-bit picture: every format but SVG
// and PDF, which are drawn from the symbol instead (svgBytes, pdfBytes).
// Throws ConvertError when asked for one of those. `dotsPerInch`, when not
// 0, is the resolution the picture was drawn for: the BMPs, the PNG and the
// JPEG state it in their headers and the metafile's frame gives the size
// at it (instead of on the reference screen); 0 keeps the window's bytes.
QByteArray pictureFileBytes(FileFormat format, const QImage& mono, const MetafileReference& reference,
                            int dotsPerInch = 0);

}  // namespace tarvel
