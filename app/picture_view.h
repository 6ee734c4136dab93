#pragma once
// Shows one picture at its own size, and always has the picture's size.

#include <QImage>
#include <QWidget>

namespace tarvel {

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr) : QWidget(parent) {}
    const QImage& picture() const { return picture_; }
    void setPicture(QImage picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

}  // namespace tarvel
