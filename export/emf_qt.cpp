#include "export/emf_qt.h"

#include <QScreen>

#include <cmath>

#include "export/mono_bmp_qt.h"

namespace tarvel {

MetafileReference metafileReference(const QScreen* screen) {
    if (!screen) return usableReference({});
    const QSize pixels = screen->size();
    const QSizeF millimetres = screen->physicalSize();
    MetafileReference r{pixels.width(), pixels.height(), 0, 0};
    // Checked before rounding: a screen may report any size, even none.
    const auto micrometres = [](qreal mm) {
        return mm > 0 && mm * 1000.0 <= kMaxReferenceMicrometres ? std::llround(mm * 1000.0) : 0LL;
    };
    r.widthMicrometres = micrometres(millimetres.width());
    r.heightMicrometres = micrometres(millimetres.height());
    return usableReference(r);
}

QByteArray emfBytes(const QImage& picture, const MetafileReference& reference) {
    return byteArray(emfBytes(monoPictureOf(picture), reference));
}

}  // namespace tarvel
