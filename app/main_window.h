#pragma once
// The main window: a thin front end over the drawing core. A handler changes
// at most one setting, reads the controls into a request, asks the core,
// writes the completed data back, shows the refusal or paints the symbol,
// and grows the window for tall bars. Every rule of a drawing lives in
// core/; the layout lives in main_window_layout.cpp.

#include <QMainWindow>

#include "app/up_down_stepper.h"
#include "core/drawing.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace tarvel {

class AboutDialog;
class PictureView;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The settings of the next drawing.
    int factor = 0;
    int textSize = 0;
    int quietZone = 0;
    // What the core returned for the picture on show: its bar height and
    // the drawing cursor after its last element.
    int barHeight = 0;
    int barEndX = 0;
    // Code 128: the subset C pairs of the last subset C drawing that got as
    // far as its pairs, and the symbol characters (check character last,
    // value + 32 each) of the last drawing that got as far as them.
    Text code128Pairs;
    Text code128SymbolText;

    // The picture, scrolling inside the window when it is larger than the
    // room left above the controls.
    QScrollArea* pictureScroll;
    PictureView* pictureView;
    // The controls, bottom-aligned in controlPanel.
    QGroupBox* controlPanel;
    QLabel* dataLabel;
    QLineEdit* dataEdit;
    QLabel* barHeightLabel;
    QLineEdit* barHeightEdit;
    QGroupBox* symbologyBox;
    QRadioButton* code39Button;
    QRadioButton* interleavedButton;
    QRadioButton* ean13Button;
    QRadioButton* ean8Button;
    QRadioButton* code128AButton;  // the four Code 128 selectors are hidden
    QRadioButton* code128BButton;
    QRadioButton* code128CButton;
    QRadioButton* code128GS1Button;
    QGroupBox* ratioBox;
    QRadioButton* ratio13Button;
    QRadioButton* ratio12Button;
    QGroupBox* factorBox;
    QRadioButton* factor1Button;
    QRadioButton* factor2Button;
    QRadioButton* factor3Button;
    QGroupBox* textBox;
    QRadioButton* textOffButton;
    QRadioButton* textOnButton;
    QLabel* textSizePlusLabel;
    QLabel* textSizeMinusLabel;
    UpDownStepper* textSizeStepper;
    QPushButton* exportButton;
    QGroupBox* quietZoneBox;
    QLineEdit* quietZoneEdit;
    UpDownStepper* quietZoneStepper;
    QLabel* standardLabel;
    QMenu* fileMenu;
    QAction* aboutAction;
    QAction* quitAction;
    AboutDialog* aboutDialog = nullptr;

    // Handlers.
    void firstActivation();
    void symbologyChosen();
    void textOnChosen();
    void textOffChosen();
    void factorChosen(int chosen);
    void ratioChosen();
    void textSizeStepped(UpDownStepper::Direction direction);
    void quietZoneStepped(UpDownStepper::Direction direction);
    void dataEntered();
    void barHeightEntered();
    void exportPicture();
    void showAbout();

    // Draws a symbology with the settings and the fields' texts: writes the
    // completed data back, then shows the refusal or the picture.
    void draw(Symbology symbology);
    void drawChecked();
    Symbology checkedSymbology() const;

    // Whether the first activation has run.
    bool activated() const { return activated_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void nameControls();
    void connectHandlers();
    void handle(const std::function<void()>& body);

    DrawRequest requestFor(Symbology symbology) const;
    void showSymbol(const Symbol& symbol, int drawnBarHeight);
    void growForTallBars(int drawnBarHeight);
    int displayDpi() const;

    Text dataText() const;
    void setDataText(TextView text);

    bool activated_ = false;
    bool shownOnce_ = false;
};

}  // namespace tarvel
