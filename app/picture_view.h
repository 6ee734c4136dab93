#pragma once
// Shows one picture, magnified by a whole number by repeating its pixels,
// and always has the magnified picture's size. A picture that no longer
// shows what the fields hold is greyed until it is drawn anew. The picture
// itself stays as drawn: exports, the clipboard and printing take it, not
// what is shown.

#include <QImage>
#include <QScrollArea>
#include <QWidget>

namespace tarvel {

class PictureView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 8;

    explicit PictureView(QWidget* parent = nullptr) : QWidget(parent) {}
    const QImage& picture() const { return picture_; }
    void setPicture(QImage picture);
    void setCurrent(bool current);
    bool isCurrent() const { return current_; }

    int zoom() const { return zoom_; }
    // Clamped to kMinZoom..kMaxZoom.
    void setZoom(int zoom);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    bool current_ = true;
    int zoom_ = 1;
};

// The scroll area around the picture: Ctrl with the mouse wheel asks for
// another magnification instead of scrolling.
class PictureScroll : public QScrollArea {
    Q_OBJECT
public:
    using QScrollArea::QScrollArea;

signals:
    // Whole wheel notches, positive away from the user.
    void zoomStepped(int steps);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    // Fine-grained wheels and touchpads send parts of a notch.
    int partialNotch_ = 0;
};

}  // namespace tarvel
