#include "tests/support/window_controls.h"

#include <stdexcept>
#include <string>
#include <type_traits>

namespace testsupport {

namespace {

// The one descendant of window with that name and type; a missing one stops
// the test here rather than as a null pointer somewhere later.
template <typename T>
T* named(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error("the window has no " + std::string(T::staticMetaObject.className()) + " named " +
                                 name);
    return found;
}

}  // namespace

WindowControls::WindowControls(QWidget& window) {
#define FIND_CONTROL(member) member = named<std::remove_pointer_t<decltype(member)>>(window, #member)
    FIND_CONTROL(pictureScroll);
    FIND_CONTROL(pictureView);
    FIND_CONTROL(controlPanel);
    FIND_CONTROL(dataLabel);
    FIND_CONTROL(dataEdit);
    FIND_CONTROL(addOnLabel);
    FIND_CONTROL(addOnEdit);
    FIND_CONTROL(barHeightLabel);
    FIND_CONTROL(barHeightEdit);
    FIND_CONTROL(symbologyBox);
    FIND_CONTROL(code39Button);
    FIND_CONTROL(interleavedButton);
    FIND_CONTROL(ean13Button);
    FIND_CONTROL(ean8Button);
    FIND_CONTROL(code128AButton);
    FIND_CONTROL(code128BButton);
    FIND_CONTROL(code128CButton);
    FIND_CONTROL(code128GS1Button);
    FIND_CONTROL(ratioBox);
    FIND_CONTROL(ratio13Button);
    FIND_CONTROL(ratio12Button);
    FIND_CONTROL(factorBox);
    FIND_CONTROL(factor1Button);
    FIND_CONTROL(factor2Button);
    FIND_CONTROL(factor3Button);
    FIND_CONTROL(textBox);
    FIND_CONTROL(textOffButton);
    FIND_CONTROL(textOnButton);
    FIND_CONTROL(textSizePlusLabel);
    FIND_CONTROL(textSizeMinusLabel);
    FIND_CONTROL(textSizeStepper);
    FIND_CONTROL(exportButton);
    FIND_CONTROL(quietZoneBox);
    FIND_CONTROL(quietZoneEdit);
    FIND_CONTROL(quietZoneStepper);
    FIND_CONTROL(standardLabel);
    FIND_CONTROL(errorCorrectionLabel);
    FIND_CONTROL(errorCorrectionBox);
    FIND_CONTROL(shapeLabel);
    FIND_CONTROL(shapeBox);
    FIND_CONTROL(fileMenu);
    FIND_CONTROL(aboutAction);
    FIND_CONTROL(saveAsAction);
    FIND_CONTROL(printAction);
    FIND_CONTROL(quitAction);
    FIND_CONTROL(viewMenu);
    FIND_CONTROL(zoomInAction);
    FIND_CONTROL(zoomOutAction);
    FIND_CONTROL(zoomResetAction);
    FIND_CONTROL(symbologyMenu);
    FIND_CONTROL(statusLine);
#undef FIND_CONTROL
}

QAction* WindowControls::symbologyAction(tarvel::Symbology symbology) const {
    // The menu's entries carry their symbology as their data.
    for (QAction* action : symbologyMenu->actions())
        if (action->isCheckable() && action->data().toInt() == static_cast<int>(symbology)) return action;
    throw std::runtime_error("the \"Barcode\" menu has no entry for symbology " +
                             std::to_string(static_cast<int>(symbology)));
}

QRadioButton* WindowControls::selectorOf(tarvel::Symbology symbology) const {
    const std::pair<tarvel::Symbology, QRadioButton*> selectors[] = {
        {tarvel::Symbology::Code39, code39Button},     {tarvel::Symbology::Interleaved2of5, interleavedButton},
        {tarvel::Symbology::EAN13, ean13Button},       {tarvel::Symbology::EAN8, ean8Button},
        {tarvel::Symbology::Code128A, code128AButton}, {tarvel::Symbology::Code128B, code128BButton},
        {tarvel::Symbology::Code128C, code128CButton}, {tarvel::Symbology::Code128GS1, code128GS1Button},
    };
    for (const auto& [s, button] : selectors)
        if (s == symbology) return button;
    return nullptr;
}

}  // namespace testsupport
