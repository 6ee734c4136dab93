// EAN-13 and EAN-8: selectors, check digits and drawers of the main window.
// The field is completed step by step, each step written back before the
// next may fail: a cut text stays cut when a non-digit then stops the check
// digit, and a check digit stays appended when the bar height is no integer.

#include "app/Unit1.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "core/ean.h"

using namespace tarvel;

namespace {

// The data digits of the field followed by their check digit.
Text withEANCheckDigit(TextView data, EANKind kind) {
    return withCheckDigit(cutToEANData(data, kind));
}

}  // namespace

DrawSettings TForm1::completeEANField(EANKind kind) {
    GroupBox1->setEnabled(false);
    const Text data = dataText();
    const Text cut = cutToEANData(data, kind);
    if (cut != data) setDataText(cut);
    requireEANDataLength(cut, kind);
    if (kind == EANKind::EAN13) checkEAN();
    else checkEAN8();
    return readDrawSettings();
}

void TForm1::E13Click() { ZarnEAN(); }

void TForm1::checkEAN() { setDataText(withEANCheckDigit(dataText(), EANKind::EAN13)); }

void TForm1::ZarnEAN() {
    const DrawSettings settings = completeEANField(EANKind::EAN13);
    // "ja" makes room for the leading digit, "nein" hides the digits; as
    // exactly one of the two is checked, both say the same.
    showSymbol(encodeEAN13(dataText(), settings, RadioButton9->isChecked(), !RadioButton13->isChecked()),
               settings);
}

void TForm1::E8Click() { ZarnEAN8(); }

void TForm1::checkEAN8() { setDataText(withEANCheckDigit(dataText(), EANKind::EAN8)); }

void TForm1::ZarnEAN8() {
    const DrawSettings settings = completeEANField(EANKind::EAN8);
    showSymbol(encodeEAN8(dataText(), settings, !RadioButton13->isChecked()), settings);
    // The user goes on typing the next number.
    Edit1->setFocus();
}
