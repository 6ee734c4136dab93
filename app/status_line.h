#pragma once
// The status line at the bottom of the window. It always says what the
// picture encodes, so that a user who has typed, or whose input was
// refused, sees that the picture (and so what an export writes) is still
// the earlier one; and after a save it says where the files went.

#include <QSize>
#include <QStatusBar>
#include <QString>
#include <QStringList>

class QLabel;

namespace tarvel {

class StatusLine : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);

    // A new picture: "Bild: Code 39, 400638133368, 225 × 65 Pixel". Clears
    // the notes about input and saving, which spoke of the picture before.
    void showPicture(const QString& symbology, const QString& data, QSize size);
    // Whether the fields hold other input than the picture was drawn from.
    void showInputPending(bool pending);
    // Typed data that cannot be drawn as it stands, and why ("EAN 13: noch
    // 3 Ziffern"); empty once the picture follows the field again.
    void showNotDrawable(const QString& why);
    // What the drawing changed in the data ("Prüfziffer 0 ersetzt durch 9"),
    // until the next picture.
    void showChanges(const QStringList& changes);
    // Where the last save or export wrote its files.
    void showSaved(const QString& where);
    // Whether the picture on show reads back, on the right: "Lesbar: …",
    // "Nicht lesbar: …", or kScanCheckPending while it is being read.
    void showScanCheck(const QString& verdict);
    QString scanCheckText() const;

    // The whole text, as the line shows it: on further lines where the
    // window is too narrow for one, never elided.
    QString text() const;

    static const QString kInputPending;
    static const QString kScanCheckPending;

private:
    void refresh();

    // The two labels, placed by parts_.
    QWidget* parts_;
    QLabel* label_;
    QLabel* scanCheck_;
    QString picture_;
    bool pending_ = false;
    QString notDrawable_;
    QString changes_;
    QString saved_;
};

}  // namespace tarvel
