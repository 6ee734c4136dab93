#pragma once
// The main window: a thin front end over the drawing core. A handler changes
// at most one setting, reads the controls into a request, asks the core,
// writes the completed data back, shows the refusal or paints the symbol,
// and grows the window for tall bars. Every rule of a drawing lives in
// core/; the layout lives in main_window_layout.cpp.

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QMainWindow>
#include <QPointer>

#include "app/up_down_stepper.h"
#include "core/drawing.h"

class QAction;
class QComboBox;
class QActionGroup;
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
class BackgroundExport;
class PictureView;
class ScanChecker;
class StatusLine;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The settings of the next drawing, and the bar height of the picture on show.
    struct Settings {
        int factor = 0;
        int textSize = 0;
        int quietZone = 0;
        int barHeight = 0;
    };
    Settings settings() const { return {factor, textSize, quietZone, barHeight}; }
    // The symbology the next drawing uses, a radio button's or the "Barcode" menu's.
    Symbology checkedSymbology() const;
    // Whether an export has started and not yet finished.
    bool exporting() const;
    // Whether the first activation has run (and drawn the first picture).
    bool activated() const { return activated_; }
    // The Info dialog, built when first wanted so the start does not wait for
    // it; public for its tests, which read its layout before it is ever shown.
    AboutDialog* aboutDialog();
    // Whether the Info dialog has been built; it is built when first wanted.
    bool aboutDialogBuilt() const { return aboutDialog_ != nullptr; }
    // The printer "Drucken…" prints on; the print dialog sets it up.
    QPrinter& printer();

signals:
    // An export has ended: its box, when it failed, has been shown; when it
    // succeeded, the clipboard holds its picture and the status line says
    // where its files went.
    void exportFinished();

protected:
    void changeEvent(QEvent* event) override;
    // Closing waits for a running export to end, with its clipboard and
    // its box: no export is left half done.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab walk tabStops(), whichever buttons are checked.
    bool focusNextPrevChild(bool next) override;

private:
    // The settings of the next drawing.
    int factor = 0;
    int textSize = 0;
    int quietZone = 0;
    // The bar height of the picture on show, as the core read it.
    int barHeight = 0;

    // The picture, scrolling inside the window when it is larger than the
    // room left above the controls.
    QScrollArea* pictureScroll;
    PictureView* pictureView;
    // The controls, bottom-aligned in controlPanel.
    QGroupBox* controlPanel;
    QLabel* dataLabel;
    QLineEdit* dataEdit;
    // The digits of an EAN-13's, UPC-A's or ISBN's 2- or 5-digit add-on;
    // disabled for the other linear symbologies, and hidden for the matrix
    // ones, whose own settings take its place.
    QLabel* addOnLabel;
    QLineEdit* addOnEdit;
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
    // The level of error correction, shown for the symbologies that read one.
    QLabel* errorCorrectionLabel;
    QComboBox* errorCorrectionBox;
    // The shape of a Data Matrix, in the same place, for the symbologies
    // that read one.
    QLabel* shapeLabel;
    QComboBox* shapeBox;
    QMenu* fileMenu;
    QAction* aboutAction;
    QAction* saveAsAction;
    QAction* printAction;
    QAction* labelSheetAction;
    QAction* quitAction;
    // "Ansicht": the picture's magnification on screen.
    QMenu* viewMenu;
    QAction* zoomInAction;
    QAction* zoomOutAction;
    QAction* zoomResetAction;
    // "Barcode": every symbology, the window's four and those without a
    // radio button, one checked: the one the next drawing uses.
    QMenu* symbologyMenu;
    QActionGroup* symbologyActions;
    QAction* symbologyAction(Symbology symbology) const;
    // What the picture holds, whether the fields hold other input, and
    // where the last export or save went.
    StatusLine* statusLine;

    // Handlers.
    void firstActivation();
    void symbologyChosen();
    // A symbology picked in the "Barcode" menu: one of the window's four
    // checks its radio button; any other unchecks them all and draws.
    void symbologyPicked(Symbology symbology);
    // The checked symbology has changed: its settings are enabled and the
    // data drawn as typed (dataTyped's rules), the field left as it is; no
    // box, the status line says why a text cannot be drawn.
    void switchSymbology();
    void textOnChosen();
    void textOffChosen();
    void factorChosen(int chosen);
    void ratioChosen();
    void errorCorrectionChosen();
    void shapeChosen();
    // Enables the controls of the settings the symbology reads.
    void enableSettingsOf(Symbology symbology);
    void textSizeStepped(UpDownStepper::Direction direction);
    void quietZoneStepped(UpDownStepper::Direction direction);
    void dataEntered();
    // Each keystroke in the data field: the picture follows the text as it
    // stands, or is greyed with the reason in the status line.
    void dataTyped();
    // Draws the field's text as it stands in the checked symbology, with the
    // bar height of the picture on show; what cannot be drawn so greys the
    // picture and is named in the status line. True when it was drawn.
    bool drawAsTyped();
    void barHeightEntered();
    // Starts the export of the picture on show; the files are written on
    // a thread of their own, and exportFinished() tells of the end.
    void exportPicture();
    void saveAs();
    void print();
    // "Etikettenbogen…": the barcode on show, or the lines of a CSV file
    // drawn like it, as a sheet of labels printed or saved as PDF.
    void makeLabelSheet();
    void showAbout();
    // The picture's magnification on screen, remembered for the next start.
    void setZoom(int zoom);

    // Draws a symbology with the settings and the fields' texts: writes the
    // completed data back, then shows the refusal or the picture.
    void draw(Symbology symbology);
    void drawChecked();
    // The radio button of one of the window's eight symbologies, else null.
    // The symbologies with a radio button of their own, and their buttons.
    std::array<std::pair<Symbology, QRadioButton*>, 8> selectors() const;
    QRadioButton* selectorOf(Symbology symbology) const;
    // The name the window and its status line give a symbology.
    QString captionOf(Symbology symbology) const;

    AboutDialog* aboutDialog_ = nullptr;
    // The symbology picked in the menu that has no radio button; empty
    // while a radio button is checked.
    std::optional<Symbology> menuSymbology_;
    void buildLayout();
    void nameControls();
    void connectHandlers();
    void handle(const std::function<void()>& body);

    // The controls Tab visits, in order: a group of radio buttons by its
    // checked button; hidden and disabled controls left out.
    std::vector<QWidget*> tabStops() const;
    // Marks the status line when the fields differ from the picture's input.
    void noteInputPending();
    // Before anything is written or printed: a picture that does not show
    // what the fields hold is drawn as Enter draws it. False when that is
    // refused (its box has been shown).
    bool makePictureCurrent();
    // Writes the completed data into the field through its undo stack, so
    // that Ctrl+Z brings back what the user typed.
    void writeDataBack(TextView text);
    bool writingDataBack_ = false;

    // The end of an export, back on the window's thread.
    void exportEnded(const std::exception_ptr& error);
    void setExportControlsEnabled(bool enabled);

    DrawRequest requestFor(Symbology symbology) const;
    // A drawing the core made becomes the picture on show: the picture,
    // what it was drawn from (typed: the field's text then), the status
    // line with the changes made to the data.
    void showDrawing(DrawRequest request, const Text& typed, const DrawOutcome& outcome);
    void showSymbol(const Symbol& symbol, int drawnBarHeight);
    void growForTallBars(int drawnBarHeight);
    int displayDpi() const;

    Text dataText() const;
    // The add-on the next drawing takes: the field's digits where the
    // checked symbology reads an add-on, else none.
    Text addOnText() const;

    // The drawing on show: the request as drawn (its data completed), the
    // symbol and the resolution it was painted at. Saving and printing
    // start from it, never from the fields.
    struct ShownDrawing {
        DrawRequest request;
        Text typed;  // the data field's text it was drawn from
        Symbol symbol;
        int dpi = 96;
    };
    std::optional<ShownDrawing> shown_;
    std::unique_ptr<QPrinter> printer_;

    BackgroundExport* export_ = nullptr;
    // Reads every picture shown back; its verdict goes to the status line
    // while that picture is still on show.
    ScanChecker* scanChecker_ = nullptr;
    // Where the running export writes, and the pictures shown before it
    // started: a picture shown since makes the status line speak of that
    // one, so it gets no note about files that hold another.
    QString exportDirectory_;
    int picturesShown_ = 0;
    int picturesShownAtExport_ = 0;
    // Where the focus went when the export button, focused, was disabled.
    QPointer<QWidget> focusTakenFromExport_;

    bool activated_ = false;
    bool shownOnce_ = false;
};

}  // namespace tarvel
