#pragma once
// A vertical up-down stepper without a field. It keeps a position from 0 to
// 100 starting at 0; a press that moves the position reports a step, a
// press at the end of the range changes and reports nothing.

#include <QWidget>

class QToolButton;

namespace tarvel {

class UpDownStepper : public QWidget {
    Q_OBJECT
public:
    enum class Direction { Up, Down };

    explicit UpDownStepper(QWidget* parent = nullptr);

    int position() const { return position_; }
    void setPosition(int position);
    void stepUp();
    void stepDown();
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    void stepped(UpDownStepper::Direction direction);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // With the keyboard focus, the arrow keys press the arrows.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
    int position_ = 0;
};

}  // namespace tarvel
