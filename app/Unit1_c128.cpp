// Code 128: the four selectors, the subset C pairs, the check character and
// the drawer of the main window.

#include <QGroupBox>
#include <QRadioButton>

#include "app/Unit1.h"
#include "core/code128.h"

using namespace tarvel;

namespace {

Code128Variant checkedVariant(const TForm1& form) {
    if (form.C128A->isChecked()) return Code128Variant::A;
    if (form.C128C->isChecked()) return Code128Variant::C;
    if (form.C128ean->isChecked()) return Code128Variant::Ean;
    return Code128Variant::B;
}

}  // namespace

void TForm1::C128AClick() { Zarn128(); }
void TForm1::C128BClick() { Zarn128(); }
void TForm1::C128CClick() { Zarn128(); }
void TForm1::C128eanClick() { Zarn128(); }

// A field with anything but digits is refused before the field or the pairs
// change, so a refused input is neither lost nor drawn with earlier pairs.
void TForm1::Code128C() {
    const Text field = dataText();
    const Text completed = completeCode128C(field);
    C128Pairs = code128Pairs(completed);
    if (completed != field) setDataText(completed);
}

void TForm1::check128() {
    const Code128Variant variant = checkedVariant(*this);
    const Text values = variant == Code128Variant::C ? C128Pairs : dataText();
    C128Text = code128SymbolText(variant, values);
}

void TForm1::Zarn128() {
    GroupBox1->setEnabled(false);
    const Code128Variant variant = checkedVariant(*this);
    if (variant == Code128Variant::C) Code128C();
    check128();
    const DrawSettings settings = readDrawSettings();
    // What check128 stored is what is drawn.
    showSymbol(drawCode128(variant, C128Text, dataText(), settings), settings);
}
