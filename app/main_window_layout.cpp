// The main window's layout: every control in its designed place, the
// picture in a scroll area above them, the names tests and screen readers
// find the controls by, and the connections of the handlers.

#include "app/main_window.h"

#include <algorithm>
#include <vector>

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/about_dialog.h"
#include "app/background_export.h"
#include "app/focus_marker.h"
#include "app/group_box_style.h"
#include "app/picture_view.h"
#include "app/platform.h"
#include "app/sixteen_colours.h"
#include "app/scan_checker.h"
#include "app/status_line.h"
#include "core/symbologies.h"
#include "render/fonts.h"

// The icon's resource lives in a static library, whose initialiser the
// linker would drop; Q_INIT_RESOURCE must be called outside any namespace.
static void initialiseWindowIconResource() { Q_INIT_RESOURCE(window_icon); }

namespace tarvel {

namespace {

// Up to this width of the control panel (the window's width at its start)
// every control keeps its designed place.
constexpr int kDesignedPanelWidth = 590;
// Room kept right of the rightmost group at the panel's minimum width.
constexpr int kPanelRightMargin = 8;
// The strip of the picture the smallest window still shows; the picture
// scrolls in it.
constexpr int kMinimumPictureRoom = 40;

// The control panel. Up to kDesignedPanelWidth every control keeps its
// designed place; beyond it the data field takes the extra width, so that
// long data can be read in it, and the controls right of it keep their
// distance from the right edge. Its minimum width keeps every group whole.
class ControlPanel : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

    // Notes the designed place of every control; called once all are placed.
    void keepDesign(QWidget* widening) {
        const int wideningRight = widening->geometry().right();
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect place = child->geometry();
            const Anchor anchor = child == widening              ? Anchor::Widens
                                  : place.left() > wideningRight ? Anchor::Right
                                                                 : Anchor::Left;
            designed_.push_back({child, place, anchor});
            designedRight_ = std::max(designedRight_, place.right() + 1);
        }
    }

    QSize minimumSizeHint() const override { return {designedRight_ + kPanelRightMargin, height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QGroupBox::resizeEvent(event);
        const int extra = std::max(0, width() - kDesignedPanelWidth);
        for (const Placed& p : designed_) {
            if (p.anchor == Anchor::Widens) p.control->setGeometry(p.place.adjusted(0, 0, extra, 0));
            else if (p.anchor == Anchor::Right) p.control->setGeometry(p.place.translated(extra, 0));
        }
    }

private:
    enum class Anchor { Left, Widens, Right };
    struct Placed {
        QWidget* control;
        QRect place;
        Anchor anchor;
    };
    std::vector<Placed> designed_;
    int designedRight_ = 0;
};

// The client area: keeps the control panel at the bottom edge, full width,
// and gives the picture's scroll area the room above it. It is never
// smaller than the whole panel and a strip of the picture.
class ClientArea : public QWidget {
public:
    using QWidget::QWidget;
    QWidget* bottomAligned = nullptr;
    QWidget* above = nullptr;

    QSize minimumSizeHint() const override {
        return {bottomAligned->minimumSizeHint().width(), bottomAligned->height() + kMinimumPictureRoom};
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int h = bottomAligned->height();
        bottomAligned->setGeometry(0, height() - h, width(), h);
        above->setGeometry(0, 0, width(), std::max(0, height() - h));
    }
};

template <typename Control, typename... Args>
Control* placed(QWidget* parent, QRect geometry, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setGeometry(geometry);
    return control;
}

// The window's icon is the desktop's: the 16- and 32-pixel renderings of
// the installed icon, compiled in, in the 16 colours window icons keep to.
QIcon desktopIcon() {
    initialiseWindowIconResource();
    QIcon icon;
    for (const int size : {16, 32})
        icon.addPixmap(QPixmap::fromImage(inSixteenColours(QImage(QStringLiteral(":/icons/%1.png").arg(size)))));
    return icon;
}

// Where the picture's magnification is remembered.
constexpr const char* kZoomKey = "ansicht/vergroesserung";

struct Choice {
    QRadioButton*& button;
    QRect geometry;
    const char* caption;
};

// A group box of radio buttons in one exclusive group, so that exactly one
// of them is checked, hidden ones included; the first starts checked.
QGroupBox* choiceBox(QWidget* parent, QRect geometry, const QString& title, const QString& toolTip,
                     std::initializer_list<Choice> choices) {
    auto* box = placed<QGroupBox>(parent, geometry, title);
    box->setToolTip(toolTip);
    auto* group = new QButtonGroup(box);
    for (const Choice& choice : choices) {
        choice.button = placed<QRadioButton>(box, choice.geometry, QString::fromUtf8(choice.caption));
        group->addButton(choice.button);
    }
    choices.begin()->button->setChecked(true);
    return box;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mainWindow"));
    setFont(captionFont(11));
    setWindowIcon(desktopIcon());
    buildLayout();
    nameControls();
    export_ = new BackgroundExport(this);
    scanChecker_ = new ScanChecker(this);
    connectHandlers();
    setOuterSize(this, 590, 351);
    centreOnScreen(this);
    dataEdit->setFocus();
}

void MainWindow::buildLayout() {
    auto* client = new ClientArea(this);
    setCentralWidget(client);

    // The picture keeps its designed place 8 pixels from the client area's
    // corner; the scroll area shows it whole when there is room and
    // scrolls it when there is not.
    auto* scroll = new PictureScroll(client);
    pictureScroll = scroll;
    pictureScroll->setFrameShape(QFrame::NoFrame);
    pictureScroll->setWidgetResizable(true);
    pictureScroll->viewport()->setAutoFillBackground(false);
    auto* pictureHolder = new QWidget;
    pictureHolder->setAutoFillBackground(false);
    auto* holderLayout = new QVBoxLayout(pictureHolder);
    holderLayout->setContentsMargins(8, 8, 8, 8);
    pictureView = new PictureView;
    pictureView->setFixedSize(273, 89);
    holderLayout->addWidget(pictureView, 0, Qt::AlignLeft | Qt::AlignTop);
    pictureScroll->setWidget(pictureHolder);

    auto* panel = placed<ControlPanel>(client, QRect(0, 156, 582, 149));
    controlPanel = panel;
    client->bottomAligned = controlPanel;
    client->above = pictureScroll;

    dataLabel = placed<QLabel>(controlPanel, QRect(8, 16, 80, 16), QStringLiteral("&Nutzzeichen :"));
    dataLabel->setFont(captionFont(13));
    dataEdit = placed<QLineEdit>(controlPanel, QRect(8, 36, 121, 21), QStringLiteral("400638133368"));
    barHeightLabel = placed<QLabel>(controlPanel, QRect(8, 65, 106, 16), QStringLiteral("Barcode -&Gr\u00F6sse :"));
    barHeightLabel->setFont(captionFont(13));
    barHeightEdit = placed<QLineEdit>(controlPanel, QRect(72, 84, 57, 21), QStringLiteral("50"));
    dataLabel->setBuddy(dataEdit);
    barHeightLabel->setBuddy(barHeightEdit);
    barHeightEdit->setToolTip(QStringLiteral("Barcodehoehe in Pixel. Maximaler Wert = 500"));

    symbologyBox = choiceBox(controlPanel, QRect(144, 17, 121, 88), QStringLiteral("Bar&code:"),
                             QStringLiteral("Barcode Typ"),
                             {{code39Button, QRect(8, 16, 81, 17), "Code 39"},
                              {interleavedButton, QRect(8, 32, 97, 17), "2/5 Interleaved"},
                              {ean13Button, QRect(8, 48, 65, 17), "EAN 13"},
                              {ean8Button, QRect(8, 64, 65, 17), "EAN 8"},
                              {code128AButton, QRect(112, 16, 9, 17), "Code 128 A"},
                              {code128BButton, QRect(112, 32, 9, 17), "Code 128 B"},
                              {code128CButton, QRect(112, 48, 9, 17), "Code 128 C"},
                              {code128GS1Button, QRect(112, 64, 9, 17), "Code 128 EAN"}});
    for (QRadioButton* hidden : {code128AButton, code128BButton, code128CButton, code128GS1Button}) hidden->hide();

    ratioBox = choiceBox(controlPanel, QRect(272, 16, 73, 89), QStringLiteral("&Ratio :"),
                         QStringLiteral("Verh\u00E4ltnis 1:2 oder 1:3 w\u00E4hlen"),
                         {{ratio13Button, QRect(8, 24, 49, 17), "1 : 3"}, {ratio12Button, QRect(8, 48, 57, 17), "1 : 2"}});

    factorBox = choiceBox(controlPanel, QRect(352, 17, 49, 88), QStringLiteral("&Faktor :"),
                          QStringLiteral("Vergr\u00F6sserungsfaktor w\u00E4hlen"),
                          {{factor1Button, QRect(8, 16, 35, 17), "1"},
                           {factor2Button, QRect(8, 32, 36, 17), "2"},
                           {factor3Button, QRect(8, 48, 35, 17), "3"}});

    textBox = choiceBox(controlPanel, QRect(408, 17, 73, 88), QStringLiteral("&Text :"),
                        QStringLiteral("Textausgabe. Mit + und - die Gr\u00F6sse ver\u00E4ndern."),
                        {{textOffButton, QRect(8, 16, 49, 17), "nein"}, {textOnButton, QRect(8, 32, 49, 17), "ja"}});
    textSizePlusLabel = placed<QLabel>(textBox, QRect(26, 49, 9, 20), QStringLiteral("+"));
    textSizePlusLabel->setFont(captionFont(16));
    textSizeMinusLabel = placed<QLabel>(textBox, QRect(29, 64, 4, 14), QStringLiteral("-"));
    textSizeMinusLabel->setFont(captionFont(11));
    textSizeStepper = placed<UpDownStepper>(textBox, QRect(9, 54, 15, 28));

    exportButton = placed<QPushButton>(controlPanel, QRect(8, 112, 121, 25), QStringLiteral("&Kopieren / Speichern"));

    quietZoneBox = placed<QGroupBox>(controlPanel, QRect(488, 16, 73, 89), QStringLiteral("Ruhe&zone:"));
    quietZoneBox->setToolTip(QStringLiteral("Ruhezone links/rechts \u00E4ndern"));
    quietZoneEdit = placed<QLineEdit>(quietZoneBox, QRect(21, 16, 20, 21), QStringLiteral("1"));
    quietZoneEdit->setEnabled(false);
    // It only shows the zone; the group's access key goes on to the stepper.
    quietZoneEdit->setFocusPolicy(Qt::NoFocus);
    quietZoneStepper = placed<UpDownStepper>(quietZoneBox, QRect(24, 40, 16, 41));

    standardLabel = placed<QLabel>(controlPanel, QRect(403, 122, 149, 13), QStringLiteral("Barcodes nach ISO-Norm"));
    standardLabel->setToolTip(QStringLiteral("Tarvel zeichnet Code 39, 2/5 Interleaved, EAN 13 und EAN 8"));

    // Beside the export button, where the linear symbols leave room; shown
    // only for a symbology that reads it.
    errorCorrectionLabel = placed<QLabel>(controlPanel, QRect(144, 117, 92, 16), QStringLiteral("Fe&hlerkorrektur:"));
    errorCorrectionBox = placed<QComboBox>(controlPanel, QRect(236, 113, 109, 22));
    for (const char* level : {"L (7 %)", "M (15 %)", "Q (25 %)", "H (30 %)"})
        errorCorrectionBox->addItem(QString::fromLatin1(level), QChar::fromLatin1(level[0]));
    errorCorrectionBox->setCurrentIndex(1);
    errorCorrectionBox->setToolTip(QStringLiteral("Wie viel des Codes wiederhergestellt werden kann"));
    errorCorrectionLabel->setBuddy(errorCorrectionBox);
    errorCorrectionLabel->hide();
    errorCorrectionBox->hide();
    shapeLabel = placed<QLabel>(controlPanel, QRect(144, 117, 92, 16), QStringLiteral("For&m:"));
    shapeBox = placed<QComboBox>(controlPanel, QRect(236, 113, 109, 22));
    shapeBox->addItem(QStringLiteral("quadratisch"), static_cast<int>(MatrixShape::Square));
    shapeBox->addItem(QStringLiteral("rechteckig"), static_cast<int>(MatrixShape::Rectangle));
    shapeBox->addItem(QStringLiteral("rechteckig (DMRE)"), static_cast<int>(MatrixShape::Dmre));
    shapeBox->setToolTip(QStringLiteral("Quadratisch oder rechteckig, f\u00FCr schmale Etiketten"));
    shapeLabel->setBuddy(shapeBox);
    shapeLabel->hide();
    shapeBox->hide();
    // In the same place for the linear symbologies, enabled for those that
    // take an add-on. Its caption has no access key: every letter of it
    // is taken.
    addOnLabel = placed<QLabel>(controlPanel, QRect(144, 117, 48, 16), QStringLiteral("Zusatz:"));
    addOnEdit = placed<QLineEdit>(controlPanel, QRect(192, 113, 57, 22));
    addOnEdit->setToolTip(QStringLiteral("Zusatzzahl mit 2 oder 5 Ziffern rechts neben EAN 13, UPC-A oder ISBN"));
    addOnLabel->setBuddy(addOnEdit);
    addOnLabel->setEnabled(false);
    addOnEdit->setEnabled(false);

    panel->keepDesign(dataEdit);

    // Tab order: the control panel's children in the order of the layout.
    setTabOrder(dataEdit, barHeightEdit);
    setTabOrder(barHeightEdit, code39Button);
    setTabOrder(code39Button, ratio13Button);
    setTabOrder(ratio13Button, factor1Button);
    setTabOrder(factor1Button, textOnButton);
    setTabOrder(textOnButton, textSizeStepper);
    setTabOrder(textSizeStepper, exportButton);
    setTabOrder(exportButton, quietZoneStepper);

    // The groups keep their designed positions; drawn with the frame line
    // through the title, their first buttons stay clear of it.
    for (QGroupBox* box : findChildren<QGroupBox*>()) box->setStyle(groupBoxStyle());
    // The steppers' faces are their arrow buttons, which show no focus.
    addFocusMarker(textSizeStepper);
    addFocusMarker(quietZoneStepper);

    // The picture's scroll area is the last stop of the Tab chain: with a
    // tall picture the arrow keys scroll it. Nothing in it draws a focus of
    // its own.
    pictureScroll->setFocusPolicy(Qt::TabFocus);
    addFocusMarker(pictureScroll);

    statusLine = new StatusLine(this);
    setStatusBar(statusLine);

    // Access keys are unique in the window: D, S, U, A, B, I, V, L and O in
    // the menus, N, G, C, R, F, T, Z and K in the controls. "Ansicht" cannot
    // have its A, which "About" had first.
    fileMenu = menuBar()->addMenu(QStringLiteral("&Datei"));
    saveAsAction = fileMenu->addAction(QStringLiteral("&Speichern unter\u2026"));
    saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    printAction = fileMenu->addAction(QStringLiteral("Dr&ucken\u2026"));
    printAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // No access key: every letter of its caption is taken.
    labelSheetAction = fileMenu->addAction(QStringLiteral("Etikettenbogen\u2026"));
    fileMenu->addSeparator();
    aboutAction = fileMenu->addAction(QStringLiteral("&About"));
    quitAction = fileMenu->addAction(QStringLiteral("&Beenden"));

    // "Barcode" beside "Datei": its access key is the E, the others being taken.
    symbologyMenu = menuBar()->addMenu(QStringLiteral("Barcod&e"));
    symbologyActions = new QActionGroup(this);
    symbologyActions->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    int group = 0;
    for (const SymbologyInfo& info : symbologyTable()) {
        if (info.menuGroup == 0) continue;
        if (group != 0 && info.menuGroup != group) symbologyMenu->addSeparator();
        group = info.menuGroup;
        QAction* action = symbologyMenu->addAction(toQString(std::string(info.caption)));
        action->setCheckable(true);
        action->setData(static_cast<int>(info.symbology));
        symbologyActions->addAction(action);
        if (info.symbology == Symbology::Code39) action->setChecked(true);
    }

    viewMenu = menuBar()->addMenu(QStringLiteral("Ans&icht"));
    zoomInAction = viewMenu->addAction(QStringLiteral("&Vergr\u00F6\u00DFern"));
    // Ctrl+= too: where "+" needs Shift, the key that carries it.
    zoomInAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomOutAction = viewMenu->addAction(QStringLiteral("Verk&leinern"));
    zoomOutAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    zoomResetAction = viewMenu->addAction(QStringLiteral("&Originalgr\u00F6\u00DFe"));
    zoomResetAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(scroll, &PictureScroll::zoomStepped, this, [this](int steps) { setZoom(pictureView->zoom() + steps); });
    setZoom(QSettings().value(QLatin1String(kZoomKey), PictureView::kMinZoom).toInt());
}

void MainWindow::setZoom(int zoom) {
    pictureView->setZoom(zoom);
    zoomInAction->setEnabled(pictureView->zoom() < PictureView::kMaxZoom);
    zoomOutAction->setEnabled(pictureView->zoom() > PictureView::kMinZoom);
    QSettings settings;
    if (settings.value(QLatin1String(kZoomKey), PictureView::kMinZoom).toInt() != pictureView->zoom())
        settings.setValue(QLatin1String(kZoomKey), pictureView->zoom());
}

void MainWindow::nameControls() {
    // Object names for tests and tools; accessible names for what a screen
    // reader says, where the caption alone would not tell.
    struct Names { QWidget* control; const char* object; const char* spoken; };
    const Names names[] = {
        // The picture.
        {pictureView, "pictureView", "Barcode"},
        {pictureScroll, "pictureScroll", "Barcode-Bild"},
        // The fields.
        {controlPanel, "controlPanel", "Einstellungen"},
        {dataLabel, "dataLabel", "Nutzzeichen"},
        {dataEdit, "dataEdit", "Nutzzeichen"},
        {addOnLabel, "addOnLabel", "Zusatz"},
        {addOnEdit, "addOnEdit", "Zusatzzahl mit 2 oder 5 Ziffern"},
        {barHeightLabel, "barHeightLabel", "Barcode-H\u00F6he"},
        {barHeightEdit, "barHeightEdit", "Barcode-H\u00F6he in Pixel"},
        // The symbologies.
        {symbologyBox, "symbologyBox", "Barcode-Typ"},
        {code39Button, "code39Button", "Code 39"},
        {interleavedButton, "interleavedButton", "2/5 Interleaved"},
        {ean13Button, "ean13Button", "EAN 13"},
        {ean8Button, "ean8Button", "EAN 8"},
        {code128AButton, "code128AButton", "Code 128 A"},
        {code128BButton, "code128BButton", "Code 128 B"},
        {code128CButton, "code128CButton", "Code 128 C"},
        {code128GS1Button, "code128GS1Button", "Code 128 EAN"},
        // Ratio and factor.
        {ratioBox, "ratioBox", "Verh\u00E4ltnis schmal zu breit"},
        {ratio13Button, "ratio13Button", "Verh\u00E4ltnis 1 zu 3"},
        {ratio12Button, "ratio12Button", "Verh\u00E4ltnis 1 zu 2"},
        {factorBox, "factorBox", "Vergr\u00F6\u00DFerungsfaktor"},
        {factor1Button, "factor1Button", "Faktor 1"},
        {factor2Button, "factor2Button", "Faktor 2"},
        {factor3Button, "factor3Button", "Faktor 3"},
        // The text line and its size.
        {textBox, "textBox", "Textzeile"},
        {textOffButton, "textOffButton", "Ohne Textzeile"},
        {textOnButton, "textOnButton", "Mit Textzeile"},
        {textSizePlusLabel, "textSizePlusLabel", "Textgr\u00F6\u00DFe erh\u00F6hen"},
        {textSizeMinusLabel, "textSizeMinusLabel", "Textgr\u00F6\u00DFe verringern"},
        {textSizeStepper, "textSizeStepper", "Textgr\u00F6\u00DFe"},
        {textSizeStepper->upButton(), "textSizeUpButton", "Textgr\u00F6\u00DFe erh\u00F6hen"},
        {textSizeStepper->downButton(), "textSizeDownButton", "Textgr\u00F6\u00DFe verringern"},
        // Export, quiet zone, the rest.
        {exportButton, "exportButton", "Kopieren / Speichern"},
        {quietZoneBox, "quietZoneBox", "Ruhezone"},
        {quietZoneEdit, "quietZoneEdit", "Ruhezone in Pixel"},
        {quietZoneStepper, "quietZoneStepper", "Ruhezone \u00E4ndern"},
        {quietZoneStepper->upButton(), "quietZoneUpButton", "Ruhezone vergr\u00F6\u00DFern"},
        {quietZoneStepper->downButton(), "quietZoneDownButton", "Ruhezone verkleinern"},
        {standardLabel, "standardLabel", "Barcodes nach ISO-Norm"},
        {errorCorrectionLabel, "errorCorrectionLabel", "Fehlerkorrektur"},
        {errorCorrectionBox, "errorCorrectionBox", "Stufe der Fehlerkorrektur"},
        {shapeLabel, "shapeLabel", "Form"},
        {shapeBox, "shapeBox", "Form des Data Matrix"},
        {fileMenu, "fileMenu", "Datei"},
        {viewMenu, "viewMenu", "Ansicht"},
        {symbologyMenu, "symbologyMenu", "Barcode"},
    };
    for (const Names& n : names) {
        n.control->setObjectName(QString::fromLatin1(n.object));
        n.control->setAccessibleName(QString::fromUtf8(n.spoken));
    }
    saveAsAction->setObjectName(QStringLiteral("saveAsAction"));
    printAction->setObjectName(QStringLiteral("printAction"));
    labelSheetAction->setObjectName(QStringLiteral("labelSheetAction"));
    aboutAction->setObjectName(QStringLiteral("aboutAction"));
    quitAction->setObjectName(QStringLiteral("quitAction"));
    zoomInAction->setObjectName(QStringLiteral("zoomInAction"));
    zoomOutAction->setObjectName(QStringLiteral("zoomOutAction"));
    zoomResetAction->setObjectName(QStringLiteral("zoomResetAction"));
}

void MainWindow::connectHandlers() {
    connect(scanChecker_, &ScanChecker::checked, this, [this](int pictureNumber, const QString& verdict) {
        if (pictureNumber == picturesShown_) statusLine->showScanCheck(verdict);
    });
    // A radio button's handler runs when it becomes checked, by the user or
    // from code, and not when a checked button is clicked again.
    const auto onChecked = [this](QRadioButton* button, const std::function<void()>& handler) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked) handle(handler);
        });
    };
    for (const auto& [symbology, selector] : selectors()) onChecked(selector, [this] { symbologyChosen(); });
    onChecked(textOnButton, [this] { textOnChosen(); });
    onChecked(textOffButton, [this] { textOffChosen(); });
    onChecked(factor1Button, [this] { factorChosen(1); });
    onChecked(factor2Button, [this] { factorChosen(2); });
    onChecked(factor3Button, [this] { factorChosen(3); });
    onChecked(ratio13Button, [this] { ratioChosen(); });
    onChecked(ratio12Button, [this] { ratioChosen(); });

    connect(textSizeStepper, &UpDownStepper::stepped, this,
            [this](UpDownStepper::Direction d) { handle([this, d] { textSizeStepped(d); }); });
    connect(quietZoneStepper, &UpDownStepper::stepped, this,
            [this](UpDownStepper::Direction d) { handle([this, d] { quietZoneStepped(d); }); });
    connect(symbologyActions, &QActionGroup::triggered, this, [this](QAction* action) {
        // Picked again, it stays checked.
        action->setChecked(true);
        const auto symbology = static_cast<Symbology>(action->data().toInt());
        handle([this, symbology] { symbologyPicked(symbology); });
    });
    connect(errorCorrectionBox, &QComboBox::activated, this, [this] { handle([this] { errorCorrectionChosen(); }); });
    connect(shapeBox, &QComboBox::activated, this, [this] { handle([this] { shapeChosen(); }); });
    connect(exportButton, &QPushButton::clicked, this, [this] { handle([this] { exportPicture(); }); });
    connect(export_, &BackgroundExport::finished, this,
            [this](const std::exception_ptr& error) { exportEnded(error); });
    connect(saveAsAction, &QAction::triggered, this, [this] { handle([this] { saveAs(); }); });
    connect(printAction, &QAction::triggered, this, [this] { handle([this] { print(); }); });
    connect(labelSheetAction, &QAction::triggered, this, [this] { handle([this] { makeLabelSheet(); }); });
    connect(aboutAction, &QAction::triggered, this, [this] { handle([this] { showAbout(); }); });
    connect(quitAction, &QAction::triggered, this, [this] { handle([this] { close(); }); });
    connect(zoomInAction, &QAction::triggered, this, [this] { setZoom(pictureView->zoom() + 1); });
    connect(zoomOutAction, &QAction::triggered, this, [this] { setZoom(pictureView->zoom() - 1); });
    connect(zoomResetAction, &QAction::triggered, this, [this] { setZoom(PictureView::kMinZoom); });

    // Typing marks the picture as not showing the input yet.
    connect(dataEdit, &QLineEdit::textChanged, this, [this] { noteInputPending(); });
    connect(dataEdit, &QLineEdit::textEdited, this, [this] { handle([this] { dataTyped(); }); });
    // An add-on is data too: drawn as typed.
    connect(addOnEdit, &QLineEdit::textChanged, this, [this] { noteInputPending(); });
    connect(addOnEdit, &QLineEdit::textEdited, this, [this] { handle([this] { dataTyped(); }); });
    connect(barHeightEdit, &QLineEdit::textChanged, this, [this] { noteInputPending(); });

    dataEdit->installEventFilter(this);
    addOnEdit->installEventFilter(this);
    barHeightEdit->installEventFilter(this);
}

}  // namespace tarvel
