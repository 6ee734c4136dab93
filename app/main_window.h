#pragma once
// The main window: a thin front end over the drawing core. A handler changes
// at most one setting, reads the controls into a request, asks the core,
// writes the completed data back, shows the refusal or paints the symbol,
// and grows the window for tall bars. Every rule of a drawing lives in
// core/; the layout lives in main_window_layout.cpp.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QMainWindow>

#include "app/up_down_stepper.h"
#include "core/drawing.h"

class QAction;
class QPrinter;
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
class StatusLine;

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
    QAction* saveAsAction;
    QAction* printAction;
    QAction* quitAction;
    // "Ansicht": the picture's magnification on screen.
    QMenu* viewMenu;
    QAction* zoomInAction;
    QAction* zoomOutAction;
    QAction* zoomResetAction;
    // What the picture holds, whether the fields hold other input, and
    // where the last export or save went.
    StatusLine* statusLine;
    // The Info dialog, built when it is first wanted: the first picture
    // does not need it, so the start does not wait for it.
    AboutDialog* aboutDialog();
    bool aboutDialogBuilt() const { return aboutDialog_ != nullptr; }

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
    void saveAs();
    void print();
    void showAbout();
    // The picture's magnification on screen, remembered for the next start.
    void setZoom(int zoom);

    // Draws a symbology with the settings and the fields' texts: writes the
    // completed data back, then shows the refusal or the picture.
    void draw(Symbology symbology);
    void drawChecked();
    Symbology checkedSymbology() const;
    QRadioButton* selectorOf(Symbology symbology) const;

    // The printer "Drucken…" prints on; the print dialog sets it up.
    QPrinter& printer();

    // Whether the first activation has run.
    bool activated() const { return activated_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab walk tabStops(), whichever buttons are checked.
    bool focusNextPrevChild(bool next) override;

private:
    AboutDialog* aboutDialog_ = nullptr;
    void buildLayout();
    void nameControls();
    void connectHandlers();
    void handle(const std::function<void()>& body);

    // The controls Tab visits, in order: a group of radio buttons by its
    // checked button; hidden and disabled controls left out.
    std::vector<QWidget*> tabStops() const;
    // Marks the status line when the fields differ from the picture's input.
    void noteInputPending();

    DrawRequest requestFor(Symbology symbology) const;
    void showSymbol(const Symbol& symbol, int drawnBarHeight);
    void growForTallBars(int drawnBarHeight);
    int displayDpi() const;

    Text dataText() const;
    void setDataText(TextView text);

    // The drawing on show: the request as drawn (its data completed), the
    // symbol and the resolution it was painted at. Saving and printing
    // start from it, never from the fields.
    struct ShownDrawing {
        DrawRequest request;
        Symbol symbol;
        int dpi = 96;
    };
    std::optional<ShownDrawing> shown_;
    std::unique_ptr<QPrinter> printer_;

    bool activated_ = false;
    bool shownOnce_ = false;
};

}  // namespace tarvel
