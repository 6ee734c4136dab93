#include "app/picture_view.h"

#include <QPainter>

namespace tarvel {

void PictureView::setPicture(QImage picture) {
    picture_ = std::move(picture);
    setFixedSize(picture_.size());
    update();
}

void PictureView::setCurrent(bool current) {
    if (current == current_) return;
    current_ = current;
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, picture_);
    // Black bars turn a light grey: plainly not what the fields hold, and
    // still visible as the picture an export would otherwise write.
    if (!current_) p.fillRect(rect(), QColor(255, 255, 255, 170));
}

}  // namespace tarvel
