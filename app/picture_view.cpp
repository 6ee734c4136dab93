#include "app/picture_view.h"

#include <QPainter>

namespace tarvel {

void PictureView::setPicture(QImage picture) {
    picture_ = std::move(picture);
    setFixedSize(picture_.size());
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

}  // namespace tarvel
