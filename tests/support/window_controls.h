#pragma once
// The main window's controls as its tests reach them: by their object
// names, the way Qt finds a widget, so the window keeps its members to
// itself. A name the window no longer gives fails the test that asked.

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include "app/picture_view.h"
#include "app/status_line.h"
#include "app/up_down_stepper.h"
#include "core/drawing.h"

namespace testsupport {

struct WindowControls {
    WindowControls() = default;
    // Finds every control below window; throws, naming it, when one is missing.
    explicit WindowControls(QWidget& window);

    // The "Barcode" menu's entry for a symbology.
    QAction* symbologyAction(tarvel::Symbology symbology) const;
    // The radio button of one of the window's eight symbologies, else null.
    QRadioButton* selectorOf(tarvel::Symbology symbology) const;

    QScrollArea* pictureScroll = nullptr;
    tarvel::PictureView* pictureView = nullptr;
    QGroupBox* controlPanel = nullptr;
    QLabel* dataLabel = nullptr;
    QLineEdit* dataEdit = nullptr;
    QLabel* addOnLabel = nullptr;
    QLineEdit* addOnEdit = nullptr;
    QLabel* barHeightLabel = nullptr;
    QLineEdit* barHeightEdit = nullptr;
    QGroupBox* symbologyBox = nullptr;
    QRadioButton* code39Button = nullptr;
    QRadioButton* interleavedButton = nullptr;
    QRadioButton* ean13Button = nullptr;
    QRadioButton* ean8Button = nullptr;
    QRadioButton* code128AButton = nullptr;  // the four Code 128 selectors are hidden
    QRadioButton* code128BButton = nullptr;
    QRadioButton* code128CButton = nullptr;
    QRadioButton* code128GS1Button = nullptr;
    QGroupBox* ratioBox = nullptr;
    QRadioButton* ratio13Button = nullptr;
    QRadioButton* ratio12Button = nullptr;
    QGroupBox* factorBox = nullptr;
    QRadioButton* factor1Button = nullptr;
    QRadioButton* factor2Button = nullptr;
    QRadioButton* factor3Button = nullptr;
    QGroupBox* textBox = nullptr;
    QRadioButton* textOffButton = nullptr;
    QRadioButton* textOnButton = nullptr;
    QLabel* textSizePlusLabel = nullptr;
    QLabel* textSizeMinusLabel = nullptr;
    tarvel::UpDownStepper* textSizeStepper = nullptr;
    QPushButton* exportButton = nullptr;
    QGroupBox* quietZoneBox = nullptr;
    QLineEdit* quietZoneEdit = nullptr;
    tarvel::UpDownStepper* quietZoneStepper = nullptr;
    QLabel* standardLabel = nullptr;
    QLabel* errorCorrectionLabel = nullptr;
    QComboBox* errorCorrectionBox = nullptr;
    QLabel* shapeLabel = nullptr;
    QComboBox* shapeBox = nullptr;
    QMenu* fileMenu = nullptr;
    QAction* aboutAction = nullptr;
    QAction* saveAsAction = nullptr;
    QAction* printAction = nullptr;
    QAction* quitAction = nullptr;
    QMenu* viewMenu = nullptr;
    QAction* zoomInAction = nullptr;
    QAction* zoomOutAction = nullptr;
    QAction* zoomResetAction = nullptr;
    QMenu* symbologyMenu = nullptr;
    tarvel::StatusLine* statusLine = nullptr;
};

}  // namespace testsupport
