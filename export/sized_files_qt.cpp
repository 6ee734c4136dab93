#include "export/sized_files_qt.h"

#include "export/mono_bmp_qt.h"
#include "render/painter.h"

namespace tarvel {

QImage paintSized(const SizedDrawing& drawing) {
    QImage mono = monochromeImage(paintSizedPicture(drawing));
    mono.setDotsPerMeterX(pixelsPerMetre(drawing.module.dpi));
    mono.setDotsPerMeterY(pixelsPerMetre(drawing.module.dpi));
    return mono;
}

QByteArray sizedFileBytes(FileFormat format, const SizedDrawing& drawing, const QImage& picture) {
    const MonoPicture mono = picture.isNull() ? MonoPicture() : monoPictureOf(picture);
    return byteArray(sizedFileBytes(format, drawing, mono));
}

}  // namespace tarvel
