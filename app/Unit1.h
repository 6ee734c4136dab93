#pragma once
// The main window: layout, the drawing settings, the event handlers and the
// drawers. Handlers are thin: they read the controls, ask an encoder of
// render/ for a symbol, write back the completed data and show the picture.
// Each symbology's drawer lives in a file of its own (Unit1_*.cpp).

#include <QImage>
#include <QMainWindow>

#include "app/platform.h"
#include "core/symbol.h"

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

class TAboutBox;

namespace tarvel {
enum class EANKind;
}

// Image control: shows its picture and always has the picture's size.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr) : QWidget(parent) {}
    const QImage& picture() const { return picture_; }
    void setPicture(QImage picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Drawing settings.
    int Faktor = 0;
    int TextSize = 0;
    int QuietZone = 0;
    int BarHeight = 0;
    int BarX = 0;

    // Code 128: the subset C pairs of the last digit-only subset C drawing,
    // and the symbol characters of the last drawing (one value per char,
    // value + 32), check character last.
    tarvel::Text C128Pairs;
    tarvel::Text C128Text;

    // Controls, named as in the layout.
    TImage* Image1;
    QGroupBox* GroupBox4;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QGroupBox* GroupBox2;
    QRadioButton* C39;
    QRadioButton* Interleaved;
    QRadioButton* E13;
    QRadioButton* E8;
    QRadioButton* C128A;
    QRadioButton* C128B;
    QRadioButton* C128C;
    QRadioButton* C128ean;
    QGroupBox* GroupBox1;
    QRadioButton* Ratio13;
    QRadioButton* Ratio12;
    QGroupBox* FaktorGroup;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QGroupBox* GroupBox3;
    QRadioButton* RadioButton13;
    QRadioButton* RadioButton9;
    QLabel* Label3;
    QLabel* Label4;
    tarvel::TUpDown* UpDown1;
    QPushButton* Button2;
    QGroupBox* GroupBox5;
    QLineEdit* Edit3;
    tarvel::TUpDown* UpDown2;
    QLabel* Label5;
    QMenu* datei;
    QAction* About1;
    QAction* Beenden1;
    TAboutBox* AboutBox = nullptr;

    // Activation and text line.
    void FormActivate();
    void RadioButton9Click();
    void RadioButton13Click();
    void C39Click();
    void Beenden1Click();

    // Option controls.
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void Ratio13Click();
    void Ratio12Click();
    void UpDown1Click(tarvel::TUpDown::Direction direction);
    void UpDown2Click(tarvel::TUpDown::Direction direction);
    void Edit1KeyPress(QChar key);
    void Edit2KeyPress(QChar key);
    void About1Click();

    // Drawers and their helpers.
    void ZarnC39();
    void ZarnI25();
    void checkInt();
    void InterleavedClick();
    void ZarnEAN();
    void checkEAN();
    void E13Click();
    void ZarnEAN8();
    void checkEAN8();
    void E8Click();
    void Zarn128();
    void Code128C();
    void check128();
    void C128AClick();
    void C128BClick();
    void C128CClick();
    void C128eanClick();

    // Export.
    void Button2Click();

    // The drawer of the checked symbology selector.
    void drawCurrent();

    // Whether the first activation has run.
    bool activated() const { return activated_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void connectHandlers();

    // Runs a handler body with errors shown in the error or warning box.
    void handle(const std::function<void()>& body);

    // The settings a drawing reads, with the bar height read anew from
    // Edit2 (a non-integer there throws the conversion error).
    tarvel::DrawSettings readDrawSettings();
    // The shared steps of both EAN drawers: cuts the field to the data
    // length, refuses short data and appends the check digit, each step
    // written back before the next may fail; then reads the settings.
    tarvel::DrawSettings completeEANField(tarvel::EANKind kind);
    // Shows a finished symbol: grows the window for tall bars, paints the
    // picture into Image1 and records BarX and BarHeight.
    void showSymbol(const tarvel::Symbol& symbol, const tarvel::DrawSettings& settings);
    // Above a bar height of 170 the window grows to BarHeight + 250 and is
    // centred again.
    void growForTallBars(int barHeight);
    int displayDpi() const;

    tarvel::Text dataText() const;
    void setDataText(tarvel::TextView text);

    bool activated_ = false;
    bool shownOnce_ = false;
};
