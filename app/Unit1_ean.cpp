// EAN-13 and EAN-8: selectors, check digits and drawers of the main window.
// The field is completed step by step, each step written back before the
// next may fail: a cut text stays cut when a non-digit then stops the check
// digit, and a check digit stays appended when the bar height is no integer.

#include "app/Unit1.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "render/ean.h"

using namespace tarvel;

void TForm1::E13Click() { ZarnEAN(); }

void TForm1::checkEAN() {
    const Text data = dataText();
    setDataText(withCheckDigit(TextView(data).substr(0, eanDataLength(EANKind::EAN13))));
}

void TForm1::ZarnEAN() {
    GroupBox1->setEnabled(false);
    const Text data = dataText();
    const Text cut = cutToEANData(data, EANKind::EAN13);
    if (cut != data) setDataText(cut);
    requireEANDataLength(cut, EANKind::EAN13);
    checkEAN();
    const DrawSettings settings = readDrawSettings();
    // "ja" makes room for the leading digit, "nein" hides the digits; as
    // exactly one of the two is checked, both say the same.
    showSymbol(encodeEAN13(dataText(), settings, RadioButton9->isChecked(), !RadioButton13->isChecked()),
               settings);
}

void TForm1::E8Click() { ZarnEAN8(); }

void TForm1::checkEAN8() {
    const Text data = dataText();
    setDataText(withCheckDigit(TextView(data).substr(0, eanDataLength(EANKind::EAN8))));
}

void TForm1::ZarnEAN8() {
    GroupBox1->setEnabled(false);
    const Text data = dataText();
    const Text cut = cutToEANData(data, EANKind::EAN8);
    if (cut != data) setDataText(cut);
    requireEANDataLength(cut, EANKind::EAN8);
    checkEAN8();
    const DrawSettings settings = readDrawSettings();
    showSymbol(encodeEAN8(dataText(), settings, !RadioButton13->isChecked()), settings);
    // The user goes on typing the next number.
    Edit1->setFocus();
}
