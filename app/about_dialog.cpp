#include "app/about_dialog.h"

#include <cstdlib>

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/platform.h"
#include "app/sixteen_colours.h"

namespace tarvel {

namespace {

// The indices of sixteenColourPalette().
enum Colour : uchar {
    kBlack, kMaroon, kGreen, kOlive, kNavy, kPurple, kTeal, kSilver,
    kGrey, kRed, kLime, kYellow, kBlue, kFuchsia, kAqua, kWhite, kClear
};
static_assert(kClear == kClearIndex);

// Painting by palette index keeps the icon to its 16 colours exactly, with
// no blending at the edges.
class IconCanvas {
public:
    IconCanvas() : image_(32, 32, QImage::Format_Indexed8) {
        image_.setColorTable(sixteenColourPalette());
        image_.fill(kClear);
    }
    void fill(int x, int y, int w, int h, Colour c) {
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col) image_.setPixel(col, row, c);
    }
    // A filled box with a black one-pixel outline.
    void box(int x, int y, int w, int h, Colour inside) {
        fill(x, y, w, h, kBlack);
        fill(x + 1, y + 1, w - 2, h - 2, inside);
    }
    void line(int x0, int y0, int x1, int y1, Colour c) {
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            image_.setPixel(x0, y0, c);
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * err;
            if (e2 >= dy) { err += dy; x0 += sx; }
            if (e2 <= dx) { err += dx; y0 += sy; }
        }
    }
    QImage image() const { return image_; }

private:
    QImage image_;
};

// A label in its designed place. The stand-in font runs a few pixels wider
// than the designed one, so a label grows to its text, as the class
// library's self-sizing labels do, instead of cutting it.
QLabel* label(QWidget* parent, const QString& caption, QRect geometry, bool wordWrap = false) {
    auto* l = new QLabel(caption, parent);
    l->setWordWrap(wordWrap);
    l->setGeometry(geometry);
    const int needed = l->fontMetrics().horizontalAdvance(caption);
    if (needed > geometry.width()) l->resize(needed, geometry.height());
    return l;
}

}  // namespace

QImage AboutDialog::aboutIcon() {
    IconCanvas icon;
    // A hand scanner reading a label: the label with a few bars, the red
    // beam fanning out of the scanner's window onto it.
    icon.box(1, 17, 14, 14, kWhite);
    for (int x : {3, 4, 6, 8, 9, 11, 12}) icon.fill(x, 19, 1, 9, kBlack);
    icon.line(12, 6, 2, 16, kRed);
    icon.line(12, 10, 13, 16, kRed);
    icon.fill(2, 23, 12, 1, kRed);
    // The scanner: head with its window and a navy stripe, handle, trigger.
    icon.box(13, 3, 18, 10, kSilver);
    icon.fill(14, 4, 16, 1, kWhite);
    icon.fill(16, 7, 13, 2, kNavy);
    icon.fill(13, 5, 2, 6, kRed);
    icon.box(22, 12, 7, 19, kGrey);
    icon.fill(23, 12, 1, 18, kSilver);
    icon.fill(19, 14, 3, 3, kMaroon);
    return icon.image();
}

AboutDialog::AboutDialog(QWidget* parent)
    // Parented, so it belongs to the main window and stays above it, and
    // above other windows too; a fixed frame with only the close button in
    // its caption.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("Info"));
    setModal(false);
    // Designed for "MS Sans Serif" 8 pt, which Linux systems lack; Arial
    // (Liberation Sans) at the same pixel height stands in for it.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(298, 213);

    panel = new QFrame(this);
    panel->setAccessibleName(QStringLiteral("Info zu Tarvel"));
    panel->setObjectName(QStringLiteral("panel"));
    panel->setGeometry(8, 8, 281, 161);
    // A lowered outer and a raised inner bevel: an etched frame.
    panel->setFrameShape(QFrame::Box);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setMidLineWidth(0);

    iconLabel = new QLabel(panel);
    iconLabel->setObjectName(QStringLiteral("iconLabel"));
    iconLabel->setGeometry(24, 16, 33, 33);
    iconLabel->setScaledContents(true);
    iconLabel->setPixmap(QPixmap::fromImage(aboutIcon()));
    iconLabel->setAccessibleName(QStringLiteral("Programmsymbol: ein Handscanner liest einen Strichcode"));

    productNameLabel = label(panel, QStringLiteral("Produktname: Tarvel"), QRect(64, 16, 162, 13));
    productNameLabel->setObjectName(QStringLiteral("productNameLabel"));
    versionLabel = label(panel, QStringLiteral("Version:          Mai 2003"), QRect(64, 40, 112, 13));
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    creditsLabel = label(panel, QStringLiteral("Strichcodes Pixel f\u00FCr Pixel"), QRect(8, 80, 153, 13));
    creditsLabel->setObjectName(QStringLiteral("creditsLabel"));
    commentsLabel = label(panel, QStringLiteral("Kommentare: "), QRect(8, 104, 62, 13), true);
    commentsLabel->setObjectName(QStringLiteral("commentsLabel"));

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(111, 180, 75, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &AboutDialog::okClicked);
    okButton->setFocus();
}

void AboutDialog::showInfo() {
    show();
    raise();
    activateWindow();
}

void AboutDialog::okClicked() { hide(); }

void AboutDialog::keyPressEvent(QKeyEvent* event) {
    // Only OK, Enter and the caption's close button dismiss the dialog.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Closing the dialog returns to the main window, also where the window
    // system would leave no window of the program active.
    QWidget* main = parentWidget();
    if (!event->spontaneous() && main && main->isVisible()) main->activateWindow();
}

void AboutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred once, when the frame is known; afterwards the dialog reopens
    // wherever the user left it.
    if (!placed_) {
        placed_ = true;
        centreOnScreen(this);
    }
}

}  // namespace tarvel
