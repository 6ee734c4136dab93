#pragma once
// Shows one picture at its own size, and always has the picture's size.
// A picture that no longer shows what the fields hold is greyed until it
// is drawn anew; the picture itself (what an export writes) is untouched.

#include <QImage>
#include <QWidget>

namespace tarvel {

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr) : QWidget(parent) {}
    const QImage& picture() const { return picture_; }
    void setPicture(QImage picture);
    void setCurrent(bool current);
    bool isCurrent() const { return current_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    bool current_ = true;
};

}  // namespace tarvel
