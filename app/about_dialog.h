#pragma once
// The Info dialog: product name, version date and a credit line. It is
// created hidden with the main window, shown without blocking it, and only
// hidden again, so it keeps its place between showings.

#include <QDialog>
#include <QImage>

class QFrame;
class QLabel;
class QPushButton;

namespace tarvel {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    QFrame* panel;
    QLabel* iconLabel;
    QLabel* productNameLabel;
    QLabel* versionLabel;
    QLabel* creditsLabel;
    QLabel* commentsLabel;
    QPushButton* okButton;

    // Shows the dialog, or brings it to the front when it is already shown.
    // The first showing centres it on the screen; later ones keep the place
    // where the user left it.
    void showInfo();

    void okClicked();

    // The dialog's 32 x 32 picture in the 16 colours of the standard palette.
    static QImage aboutIcon();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool placed_ = false;
};

}  // namespace tarvel
