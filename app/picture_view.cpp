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
    if (zoom_ == 1) {
        p.drawImage(0, 0, picture_);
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
    p.drawImage(QRect(source.topLeft() * zoom_, source.size() * zoom_), picture_, source);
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
