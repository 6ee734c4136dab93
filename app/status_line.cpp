#include "app/status_line.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QPainter>
#include <QTextLayout>

namespace tarvel {

namespace {

// The space between the two parts of the line.
constexpr int kGap = 12;

// Lays text out in lines of a width, at word boundaries, a word longer than
// a line (a path, long data) broken where the line ends; returns the height
// the lines take, at least one line's.
int layOut(QTextLayout& layout, const QString& text, const QFont& font, int width) {
    layout.setText(text);
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return std::max(static_cast<int>(std::ceil(height)), QFontMetrics(font).height());
}

// A label that shows its whole text, never elided: its words go on as
// many lines as its width needs.
class WrappingLabel : public QLabel {
public:
    explicit WrappingLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        QTextLayout layout;
        return layOut(layout, text(), font(), width);
    }
    // The width of the whole text on one line.
    int lineWidth() const { return fontMetrics().horizontalAdvance(text()) + 1; }

protected:
    void paintEvent(QPaintEvent*) override {
        QTextLayout layout;
        layOut(layout, text(), font(), width());
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        layout.draw(&painter, QPointF(0, 0));
    }
};

// The two parts of the line, what the picture holds on the left and the
// verdict of its reading on the right. Side by side on one line when they
// fit; otherwise the shorter keeps its line up to half the width and the
// other wraps beside it, so that the line grows by as few lines as it can.
// It asks for no width of its own: long data would otherwise make the
// status line, and with it the window's minimum width, wider than the
// screen; its height follows its width instead, and its minimum height is
// what its width needs, so that the window keeps room for every line.
class StatusParts : public QWidget {
public:
    explicit StatusParts(QWidget* parent)
        : QWidget(parent), left(new WrappingLabel(this)), right(new WrappingLabel(this)) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setText(QLabel* part, const QString& text) {
        if (part->text() == text) return;
        part->setText(text);
        part->setToolTip(text);
        arrange();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const auto [leftWidth, rightWidth] = split(width);
        return std::max(left->heightForWidth(leftWidth), right->heightForWidth(rightWidth));
    }
    QSize sizeHint() const override { return {left->lineWidth() + kGap + right->lineWidth(), oneLine()}; }
    QSize minimumSizeHint() const override { return {0, width() > 0 ? heightForWidth(width()) : oneLine()}; }

    WrappingLabel* const left;
    WrappingLabel* const right;

protected:
    void resizeEvent(QResizeEvent*) override { arrange(); }

private:
    int oneLine() const { return fontMetrics().height(); }

    std::pair<int, int> split(int width) const {
        const int room = std::max(0, width - kGap);
        const int leftWidth = left->lineWidth(), rightWidth = right->lineWidth();
        if (leftWidth + rightWidth <= room) return {leftWidth, room - leftWidth};
        const int half = room / 2;
        if (leftWidth <= half) return {leftWidth, room - leftWidth};
        if (rightWidth <= half) return {room - rightWidth, rightWidth};
        return {half, room - half};
    }

    void arrange() {
        const auto [leftWidth, rightWidth] = split(width());
        left->setGeometry(0, 0, leftWidth, left->heightForWidth(leftWidth));
        right->setGeometry(width() - rightWidth, 0, rightWidth, right->heightForWidth(rightWidth));
        // The status line and the window take the new height.
        const int needed = std::max(left->height(), right->height());
        if (needed != arrangedHeight_) {
            arrangedHeight_ = needed;
            updateGeometry();
        }
    }

    int arrangedHeight_ = 0;
};

}  // namespace

const QString StatusLine::kInputPending = QStringLiteral("Eingabe noch nicht gezeichnet – Enter zeichnet");
const QString StatusLine::kScanCheckPending = QStringLiteral("Prüfe …");

StatusLine::StatusLine(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("statusLine"));
    setSizeGripEnabled(false);
    auto* parts = new StatusParts(this);
    parts_ = parts;
    label_ = parts->left;
    label_->setObjectName(QStringLiteral("statusLineText"));
    label_->setAccessibleName(QStringLiteral("Statuszeile"));
    scanCheck_ = parts->right;
    scanCheck_->setObjectName(QStringLiteral("scanCheckText"));
    scanCheck_->setAccessibleName(QStringLiteral("Lesbarkeit"));
    addWidget(parts, 1);
}

void StatusLine::showScanCheck(const QString& verdict) {
    static_cast<StatusParts*>(parts_)->setText(scanCheck_, verdict);
}

QString StatusLine::scanCheckText() const { return scanCheck_->text(); }

void StatusLine::showPicture(const QString& symbology, const QString& data, QSize size) {
    picture_ = QStringLiteral("Bild: %1, %2, %3 × %4 Pixel")
                   .arg(symbology, data)
                   .arg(size.width())
                   .arg(size.height());
    pending_ = false;
    notDrawable_.clear();
    changes_.clear();
    saved_.clear();
    refresh();
}

void StatusLine::showNotDrawable(const QString& why) {
    if (why == notDrawable_) return;
    notDrawable_ = why;
    refresh();
}

void StatusLine::showChanges(const QStringList& changes) {
    changes_ = changes.join(QStringLiteral(", "));
    refresh();
}

void StatusLine::showInputPending(bool pending) {
    if (pending == pending_) return;
    pending_ = pending;
    refresh();
}

void StatusLine::showSaved(const QString& where) {
    saved_ = where;
    refresh();
}

QString StatusLine::text() const { return label_->text(); }

void StatusLine::refresh() {
    QString text = picture_;
    if (!changes_.isEmpty()) text += QStringLiteral(" – ") + changes_;
    if (!notDrawable_.isEmpty()) text += QStringLiteral(" – Nicht gezeichnet: ") + notDrawable_;
    else if (pending_) text += QStringLiteral(" – ") + kInputPending;
    if (!saved_.isEmpty()) text += QStringLiteral(" – ") + saved_;
    static_cast<StatusParts*>(parts_)->setText(label_, text);
}

}  // namespace tarvel
