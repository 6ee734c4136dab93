#include "app/picture_view.h"

#include <algorithm>

#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

namespace tarvel {

void PictureView::setPicture(QImage picture) {
    picture_ = std::move(picture);
    setFixedSize(picture_.size() * zoom_);
    update();
}

void PictureView::setCurrent(bool current) {
    if (current == current_) return;
    current_ = current;
    update();
}

void PictureView::setZoom(int zoom) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == zoom_) return;
    zoom_ = zoom;
    setFixedSize(picture_.size() * zoom_);
    update();
}

void PictureView::paintEvent(QPaintEvent* event) {
    if (picture_.isNull()) return;
    QPainter p(this);
    // Black bars turn a light grey: plainly not what the fields hold, and
    // still visible as the picture an export would otherwise write.
    const auto greyIfNotCurrent = [&](const QRect& area) {
        if (!current_) p.fillRect(area, QColor(255, 255, 255, 170));
    };
    if (zoom_ == 1) {
        p.drawImage(0, 0, picture_);
        greyIfNotCurrent(rect());
        return;
    }
    // Only the exposed pixels are magnified: a large picture at 8× would
    // not fit in memory as a whole. Without smoothing, a whole-number
    // magnification repeats every pixel zoom × zoom times, so a one-pixel
    // module shows as zoom screen pixels with sharp edges.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect exposed = event->rect();
    const QRect source = QRect(QPoint(exposed.left() / zoom_, exposed.top() / zoom_),
                               QPoint(exposed.right() / zoom_, exposed.bottom() / zoom_))
                             .intersected(picture_.rect());
    if (source.isEmpty()) return;
    const QRect target(source.topLeft() * zoom_, source.size() * zoom_);
    p.drawImage(target, picture_, source);
    greyIfNotCurrent(target);
}

void PictureScroll::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        partialNotch_ = 0;
        QScrollArea::wheelEvent(event);
        return;
    }
    constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
    partialNotch_ += event->angleDelta().y();
    const int steps = partialNotch_ / kNotch;
    partialNotch_ -= steps * kNotch;
    if (steps != 0) emit zoomStepped(steps);
    event->accept();
}

}  // namespace tarvel
