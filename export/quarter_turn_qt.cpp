#include "export/quarter_turn_qt.h"

#include "export/mono_bmp_qt.h"
#include "render/painter.h"

namespace tarvel {

QImage turnCounterClockwise(const QImage& picture) {
    return monochromeImage(turnCounterClockwise(monoPictureOf(picture)));
}

QImage turnClockwise(const QImage& picture) { return monochromeImage(turnClockwise(monoPictureOf(picture))); }

}  // namespace tarvel
