#include "app/focus_marker.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace tarvel {

namespace {

constexpr int kFrameWidth = 2;

class FocusMarker : public QWidget {
public:
    explicit FocusMarker(QWidget* control) : QWidget(control), control_(control) {
        setObjectName(QStringLiteral("focusMarker"));
        setAccessibleName(QStringLiteral("Tastaturfokus"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        control->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == control_) {
            switch (event->type()) {
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::Resize:
            case QEvent::ChildAdded:
                follow();
                break;
            default:
                break;
            }
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QPen pen(palette().color(QPalette::Highlight), kFrameWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(kFrameWidth / 2.0, kFrameWidth / 2.0, -kFrameWidth / 2.0,
                                           -kFrameWidth / 2.0));
    }

private:
    // Covers the control, above its buttons, and shows only with the focus.
    void follow() {
        setGeometry(control_->rect());
        raise();
        setVisible(control_->hasFocus());
    }

    QWidget* control_;
};

}  // namespace

void addFocusMarker(QWidget* control) {
    new FocusMarker(control);
}

bool focusMarkerShown(const QWidget* control) {
    const auto* marker = control->findChild<QWidget*>(QStringLiteral("focusMarker"), Qt::FindDirectChildrenOnly);
    return marker && marker->isVisible();
}

}  // namespace tarvel
