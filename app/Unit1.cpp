// The main window: layout, activation step, text-line selectors, the Code 39
// selector and drawer, and the shared steps every drawer ends with.

#include "app/Unit1.h"

#include <cmath>

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QPixmap>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "app/Unit2.h"
#include "core/code39.h"
#include "render/painter.h"

using namespace tarvel;

const QString kProductTitle = QStringLiteral("Tarvel");

void TImage::setPicture(QImage picture) {
    picture_ = std::move(picture);
    setFixedSize(picture_.size());
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

namespace {

// The client area: keeps GroupBox4 at the bottom edge, full width.
class ClientArea : public QWidget {
public:
    using QWidget::QWidget;
    QWidget* bottomAligned = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override {
        if (bottomAligned) {
            const int h = bottomAligned->height();
            bottomAligned->setGeometry(0, height() - h, width(), h);
        }
    }
};

// The layout was designed for "MS Sans Serif", which Linux systems lack and
// fontconfig would replace by a much wider face; Arial (Liberation Sans)
// stands in for it and keeps the captions within their controls.
QFont pixelFont(const QString& family, int pixels) {
    QFont f(family == QLatin1String("MS Sans Serif") ? QStringLiteral("Arial") : family);
    f.setPixelSize(pixels);
    return f;
}

QGroupBox* groupBox(QWidget* parent, const QString& title, QRect geometry) {
    auto* box = new QGroupBox(title, parent);
    box->setGeometry(geometry);
    return box;
}

QRadioButton* radio(QWidget* parent, const QString& caption, QRect geometry) {
    auto* button = new QRadioButton(caption, parent);
    button->setGeometry(geometry);
    return button;
}

QLabel* label(QWidget* parent, const QString& caption, QRect geometry) {
    auto* l = new QLabel(caption, parent);
    l->setGeometry(geometry);
    return l;
}

QLineEdit* edit(QWidget* parent, const QString& text, QRect geometry) {
    auto* e = new QLineEdit(text, parent);
    e->setGeometry(geometry);
    return e;
}

// The window icon: a small barcode in the 16-colour palette, drawn here so
// that the program carries no image files.
QIcon windowIcon32() {
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&icon);
    p.fillRect(2, 4, 28, 24, Qt::white);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(2, 4, 27, 23);
    int x = 5;
    for (int w : {1, 2, 1, 1, 3, 1, 2, 1, 1, 2, 1}) {
        p.fillRect(x, 7, w, 15, Qt::black);
        x += w + (w == 1 ? 1 : 2);
    }
    p.fillRect(5, 23, 22, 2, QColor(0x00, 0x00, 0x80));
    return QIcon(QPixmap::fromImage(icon));
}

// One exclusive group for buttons that share a parent, so that exactly one
// of them is checked, hidden ones included.
void exclusive(QObject* owner, std::initializer_list<QRadioButton*> buttons) {
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* b : buttons) group->addButton(b);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    setWindowIcon(windowIcon32());
    buildLayout();
    connectHandlers();
    AboutBox = new TAboutBox(this);
    setOuterSize(this, 590, 351);
    centreOnScreen(this);
    Edit1->setFocus();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The frame is known only once the window exists on screen: the outer
    // size and the centring are applied again at the first showing.
    if (!shownOnce_) {
        shownOnce_ = true;
        setOuterSize(this, 590, 351);
        centreOnScreen(this);
    }
}

TForm1::~TForm1() = default;

void TForm1::buildLayout() {
    auto* client = new ClientArea(this);
    setCentralWidget(client);

    Image1 = new TImage(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 273, 89);

    GroupBox4 = groupBox(client, QString(), QRect(0, 156, 582, 149));
    client->bottomAligned = GroupBox4;

    Label1 = label(GroupBox4, QStringLiteral("Nutzzeichen :"), QRect(8, 16, 80, 16));
    Label1->setFont(pixelFont(QStringLiteral("Arial"), 13));
    Edit1 = edit(GroupBox4, QStringLiteral("400638133368"), QRect(8, 36, 121, 21));
    Label2 = label(GroupBox4, QStringLiteral("Barcode -Grösse :"), QRect(8, 65, 106, 16));
    Label2->setFont(pixelFont(QStringLiteral("Arial"), 13));
    Edit2 = edit(GroupBox4, QStringLiteral("50"), QRect(72, 84, 57, 21));
    Edit2->setToolTip(QStringLiteral("Barcodehoehe in Pixel. Maximaler Wert = 500"));

    GroupBox2 = groupBox(GroupBox4, QStringLiteral("Barcode:"), QRect(144, 17, 121, 88));
    GroupBox2->setToolTip(QStringLiteral("Barcode Typ"));
    C39 = radio(GroupBox2, QStringLiteral("Code 39"), QRect(8, 16, 81, 17));
    Interleaved = radio(GroupBox2, QStringLiteral("2/5 Interleaved"), QRect(8, 32, 97, 17));
    E13 = radio(GroupBox2, QStringLiteral("EAN 13"), QRect(8, 48, 65, 17));
    E8 = radio(GroupBox2, QStringLiteral("EAN 8"), QRect(8, 64, 65, 17));
    C128A = radio(GroupBox2, QStringLiteral("Code 128 A"), QRect(112, 16, 9, 17));
    C128B = radio(GroupBox2, QStringLiteral("Code 128 B"), QRect(112, 32, 9, 17));
    C128C = radio(GroupBox2, QStringLiteral("Code 128 C"), QRect(112, 48, 9, 17));
    C128ean = radio(GroupBox2, QStringLiteral("Code 128 EAN"), QRect(112, 64, 9, 17));
    for (QRadioButton* hidden : {C128A, C128B, C128C, C128ean}) hidden->hide();
    exclusive(this, {C39, Interleaved, E13, E8, C128A, C128B, C128C, C128ean});
    C39->setChecked(true);

    GroupBox1 = groupBox(GroupBox4, QStringLiteral("&Ratio :"), QRect(272, 16, 73, 89));
    GroupBox1->setToolTip(QStringLiteral("Verhältnis 1:2 oder 1:3 wählen"));
    Ratio13 = radio(GroupBox1, QStringLiteral("1 : 3"), QRect(8, 24, 49, 17));
    Ratio12 = radio(GroupBox1, QStringLiteral("1 : 2"), QRect(8, 48, 57, 17));
    exclusive(this, {Ratio13, Ratio12});
    Ratio13->setChecked(true);

    FaktorGroup = groupBox(GroupBox4, QStringLiteral("&Faktor :"), QRect(352, 17, 49, 88));
    FaktorGroup->setToolTip(QStringLiteral("Vergrösserungsfaktor wählen"));
    RadioButton1 = radio(FaktorGroup, QStringLiteral("1"), QRect(8, 16, 35, 17));
    RadioButton2 = radio(FaktorGroup, QStringLiteral("2"), QRect(8, 32, 36, 17));
    RadioButton3 = radio(FaktorGroup, QStringLiteral("3"), QRect(8, 48, 35, 17));
    exclusive(this, {RadioButton1, RadioButton2, RadioButton3});
    RadioButton1->setChecked(true);

    GroupBox3 = groupBox(GroupBox4, QStringLiteral("&Text :"), QRect(408, 17, 73, 88));
    GroupBox3->setToolTip(QStringLiteral("Textausgabe. Mit + und - die Grösse verändern."));
    RadioButton13 = radio(GroupBox3, QStringLiteral("nein"), QRect(8, 16, 49, 17));
    RadioButton9 = radio(GroupBox3, QStringLiteral("ja"), QRect(8, 32, 49, 17));
    exclusive(this, {RadioButton13, RadioButton9});
    RadioButton13->setChecked(true);
    Label3 = label(GroupBox3, QStringLiteral("+"), QRect(26, 49, 9, 20));
    Label3->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 16));
    Label4 = label(GroupBox3, QStringLiteral("-"), QRect(29, 64, 4, 14));
    Label4->setFont(pixelFont(QStringLiteral("Arial"), 11));
    UpDown1 = new TUpDown(GroupBox3);
    UpDown1->setGeometry(9, 54, 15, 28);

    Button2 = new QPushButton(QStringLiteral("&Kopieren / Speichern"), GroupBox4);
    Button2->setGeometry(8, 112, 121, 25);

    GroupBox5 = groupBox(GroupBox4, QStringLiteral("Ruhezone:"), QRect(488, 16, 73, 89));
    GroupBox5->setToolTip(QStringLiteral("Ruhezone links/rechts ändern"));
    Edit3 = edit(GroupBox5, QStringLiteral("1"), QRect(21, 16, 20, 21));
    Edit3->setEnabled(false);
    UpDown2 = new TUpDown(GroupBox5);
    UpDown2->setGeometry(24, 40, 16, 41);

    Label5 = label(GroupBox4, QStringLiteral("Barcodes nach ISO-Norm"), QRect(403, 122, 149, 13));
    Label5->setToolTip(QStringLiteral("Tarvel zeichnet Code 39, 2/5 Interleaved, EAN 13 und EAN 8"));

    // Tab order: GroupBox4's children in the order of the layout.
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, C39);
    setTabOrder(C39, Ratio13);
    setTabOrder(Ratio13, RadioButton1);
    setTabOrder(RadioButton1, RadioButton9);
    setTabOrder(RadioButton9, UpDown1);
    setTabOrder(UpDown1, Button2);
    setTabOrder(Button2, UpDown2);

    datei = menuBar()->addMenu(QStringLiteral("&Datei"));
    About1 = datei->addAction(QStringLiteral("&About"));
    Beenden1 = datei->addAction(QStringLiteral("&Beenden"));

    // Object names, so that tests and accessibility tools find each control.
    const std::pair<QObject*, const char*> names[] = {
        {GroupBox4, "GroupBox4"}, {Label1, "Label1"}, {Edit1, "Edit1"}, {Label2, "Label2"},
        {Edit2, "Edit2"}, {GroupBox2, "GroupBox2"}, {C39, "C39"}, {Interleaved, "Interleaved"},
        {E13, "E13"}, {E8, "E8"}, {C128A, "C128A"}, {C128B, "C128B"}, {C128C, "C128C"},
        {C128ean, "C128ean"}, {GroupBox1, "GroupBox1"}, {Ratio13, "Ratio13"},
        {Ratio12, "Ratio12"}, {FaktorGroup, "FaktorGroup"}, {RadioButton1, "RadioButton1"},
        {RadioButton2, "RadioButton2"}, {RadioButton3, "RadioButton3"},
        {GroupBox3, "GroupBox3"}, {RadioButton13, "RadioButton13"},
        {RadioButton9, "RadioButton9"}, {Label3, "Label3"}, {Label4, "Label4"},
        {UpDown1, "UpDown1"}, {Button2, "Button2"}, {GroupBox5, "GroupBox5"},
        {Edit3, "Edit3"}, {UpDown2, "UpDown2"}, {Label5, "Label5"}, {datei, "datei"},
        {About1, "About1"}, {Beenden1, "Beenden1"}};
    for (const auto& [object, name] : names) object->setObjectName(QString::fromLatin1(name));
}

void TForm1::connectHandlers() {
    // A radio button's handler runs when it becomes checked, by the user or
    // from code, and not when a checked button is clicked again.
    const auto onChecked = [this](QRadioButton* button, void (TForm1::*handler)()) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked) handle([this, handler] { (this->*handler)(); });
        });
    };
    onChecked(RadioButton9, &TForm1::RadioButton9Click);
    onChecked(RadioButton13, &TForm1::RadioButton13Click);
    onChecked(C39, &TForm1::C39Click);
    onChecked(Interleaved, &TForm1::InterleavedClick);
    onChecked(E13, &TForm1::E13Click);
    onChecked(E8, &TForm1::E8Click);
    onChecked(C128A, &TForm1::C128AClick);
    onChecked(C128B, &TForm1::C128BClick);
    onChecked(C128C, &TForm1::C128CClick);
    onChecked(C128ean, &TForm1::C128eanClick);
    onChecked(RadioButton1, &TForm1::RadioButton1Click);
    onChecked(RadioButton2, &TForm1::RadioButton2Click);
    onChecked(RadioButton3, &TForm1::RadioButton3Click);
    onChecked(Ratio13, &TForm1::Ratio13Click);
    onChecked(Ratio12, &TForm1::Ratio12Click);

    connect(UpDown1, &TUpDown::clicked, this,
            [this](TUpDown::Direction d) { handle([this, d] { UpDown1Click(d); }); });
    connect(UpDown2, &TUpDown::clicked, this,
            [this](TUpDown::Direction d) { handle([this, d] { UpDown2Click(d); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { handle([this] { Button2Click(); }); });
    connect(About1, &QAction::triggered, this, [this] { handle([this] { About1Click(); }); });
    connect(Beenden1, &QAction::triggered, this, [this] { handle([this] { Beenden1Click(); }); });

    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == Edit1 || watched == Edit2)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QChar enter(13);
            handle([this, watched, enter] {
                if (watched == Edit1) Edit1KeyPress(enter);
                else Edit2KeyPress(enter);
            });
        }
    }
    // The field handles every key itself as usual.
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The activation step runs at the first activation only: run again (on
    // return from the Info dialog, say) it would reset the settings and draw
    // Code 39 while the controls still show the user's other choices.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activated_) {
        activated_ = true;
        handle([this] { FormActivate(); });
    }
}

void TForm1::handle(const std::function<void()>& body) { runHandler(this, body); }

void TForm1::FormActivate() {
    activated_ = true;
    Faktor = 1;
    QuietZone = 1;
    TextSize = 0;
    BarHeight = StrToInt(Edit2->text());
    RadioButton9->setChecked(true);
    setWindowTitle(kProductTitle);
    ZarnC39();
}

void TForm1::RadioButton9Click() {
    TextSize = 8;
    drawCurrent();
}

void TForm1::RadioButton13Click() {
    TextSize = 0;
    drawCurrent();
}

void TForm1::C39Click() { ZarnC39(); }

void TForm1::Beenden1Click() { close(); }

void TForm1::drawCurrent() {
    if (C39->isChecked()) ZarnC39();
    else if (Interleaved->isChecked()) ZarnI25();
    else if (E13->isChecked()) ZarnEAN();
    else if (E8->isChecked()) ZarnEAN8();
    else Zarn128();
}

Text TForm1::dataText() const { return toText(Edit1->text()); }

void TForm1::setDataText(TextView text) { Edit1->setText(toQString(text)); }

DrawSettings TForm1::readDrawSettings() {
    DrawSettings s;
    s.factor = Faktor;
    s.quietZone = QuietZone;
    s.textSize = TextSize;
    s.barHeight = StrToInt(Edit2->text());
    s.ratio12 = Ratio12->isChecked();
    return s;
}

int TForm1::displayDpi() const {
    const QScreen* s = screen();
    const int dpi = s ? static_cast<int>(std::lround(s->logicalDotsPerInchY())) : 0;
    return dpi > 0 ? dpi : 96;
}

void TForm1::growForTallBars(int barHeight) {
    if (barHeight <= 170) return;
    setOuterSize(this, outerSize(this).width(), barHeight + 250);
    centreOnScreen(this);
}

void TForm1::showSymbol(const Symbol& symbol, const DrawSettings& settings) {
    QImage picture = paintSymbol(symbol, displayDpi());
    growForTallBars(settings.barHeight);
    Image1->setPicture(std::move(picture));
    BarHeight = settings.barHeight;
    BarX = symbol.endX;
}

void TForm1::ZarnC39() {
    GroupBox1->setEnabled(true);
    const Text data = dataText();
    requireCode39Data(data);
    const DrawSettings settings = readDrawSettings();
    showSymbol(encodeCode39(data, settings), settings);
}
