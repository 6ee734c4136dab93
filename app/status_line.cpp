#include "app/status_line.h"

#include <QLabel>

namespace tarvel {

const QString StatusLine::kInputPending = QStringLiteral("Eingabe noch nicht gezeichnet – Enter zeichnet");

StatusLine::StatusLine(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("statusLine"));
    setSizeGripEnabled(false);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("statusLineText"));
    label_->setTextFormat(Qt::PlainText);
    label_->setAccessibleName(QStringLiteral("Statuszeile"));
    addWidget(label_, 1);
}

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
    return label_->text();
}

void StatusLine::refresh() {
    QString text = picture_;
    if (!changes_.isEmpty()) text += QStringLiteral(" – ") + changes_;
    if (!notDrawable_.isEmpty()) text += QStringLiteral(" – Nicht gezeichnet: ") + notDrawable_;
    else if (pending_) text += QStringLiteral(" – ") + kInputPending;
    if (!saved_.isEmpty()) text += QStringLiteral(" – ") + saved_;
    label_->setText(text);
    label_->setToolTip(text);
}

}  // namespace tarvel

