#include "app/up_down_stepper.h"

#include <algorithm>

#include <QKeyEvent>
#include <QToolButton>

namespace tarvel {

UpDownStepper::UpDownStepper(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setFocusPolicy(Qt::NoFocus);
    down_->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::TabFocus);
    connect(up_, &QToolButton::clicked, this, &UpDownStepper::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDownStepper::stepDown);
}

void UpDownStepper::setPosition(int position) { position_ = std::clamp(position, 0, 100); }

void UpDownStepper::stepUp() {
    if (position_ >= 100) return;
    ++position_;
    emit stepped(Direction::Up);
}

void UpDownStepper::stepDown() {
    if (position_ <= 0) return;
    --position_;
    emit stepped(Direction::Down);
}

void UpDownStepper::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Up) stepUp();
    else if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Down) stepDown();
    else QWidget::keyPressEvent(event);
}

void UpDownStepper::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace tarvel
