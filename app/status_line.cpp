#include "app/status_line.h"

#include <algorithm>

#include <QLabel>
#include <QResizeEvent>

namespace tarvel {

namespace {

// Shows as much of its text as its width allows, the rest elided, and asks
// for no width of its own: long data would otherwise make the status line,
// and with it the window's minimum width, wider than the screen. The
// picture's part loses its middle, because both ends matter: the start
// says what the picture is, the end holds the latest note (input pending,
// where the files went).
class ElidingLabel : public QLabel {
public:
    explicit ElidingLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), mode_(mode) {}

    void setFullText(const QString& text) {
        full_ = text;
        setToolTip(text);
        elide();
    }
    const QString& fullText() const { return full_; }

    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override {
        const QMargins m = contentsMargins();
        return {fontMetrics().horizontalAdvance(full_) + m.left() + m.right() + 2 * margin(),
                QLabel::sizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    void elide() {
        const int room = contentsRect().width() - 2 * margin();
        setText(fontMetrics().elidedText(full_, mode_, std::max(0, room)));
    }

    QString full_;
    Qt::TextElideMode mode_;
};

}  // namespace

const QString StatusLine::kInputPending = QStringLiteral("Eingabe noch nicht gezeichnet – Enter zeichnet");
const QString StatusLine::kScanCheckPending = QStringLiteral("Prüfe …");

StatusLine::StatusLine(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("statusLine"));
    setSizeGripEnabled(false);
    label_ = new ElidingLabel(Qt::ElideMiddle, this);
    label_->setObjectName(QStringLiteral("statusLineText"));
    label_->setTextFormat(Qt::PlainText);
    label_->setAccessibleName(QStringLiteral("Statuszeile"));
    addWidget(label_, 1);
    // The verdict comes first and what falls short after it, so the end
    // goes when there is no room; the tooltip holds it whole.
    auto* scanCheck = new ElidingLabel(Qt::ElideRight, this);
    scanCheck->setObjectName(QStringLiteral("scanCheckText"));
    scanCheck->setTextFormat(Qt::PlainText);
    scanCheck->setAccessibleName(QStringLiteral("Lesbarkeit"));
    scanCheck_ = scanCheck;
    addPermanentWidget(scanCheck_, 1);
}

void StatusLine::showScanCheck(const QString& verdict) { static_cast<ElidingLabel*>(scanCheck_)->setFullText(verdict); }

QString StatusLine::scanCheckText() const { return static_cast<const ElidingLabel*>(scanCheck_)->fullText(); }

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

QString StatusLine::text() const {
    return static_cast<const ElidingLabel*>(label_)->fullText();
}

void StatusLine::refresh() {
    QString text = picture_;
    if (!changes_.isEmpty()) text += QStringLiteral(" – ") + changes_;
    if (!notDrawable_.isEmpty()) text += QStringLiteral(" – Nicht gezeichnet: ") + notDrawable_;
    else if (pending_) text += QStringLiteral(" – ") + kInputPending;
    if (!saved_.isEmpty()) text += QStringLiteral(" – ") + saved_;
    static_cast<ElidingLabel*>(label_)->setFullText(text);
}

}  // namespace tarvel

