// Interleaved 2 of 5: selector, check digit and drawer of the main window.

#include "app/Unit1.h"

#include <QGroupBox>

#include "core/interleaved2of5.h"

using namespace tarvel;

void TForm1::InterleavedClick() { ZarnI25(); }

// An odd-length field gets its check digit, which stays in the field: the
// next drawing of any symbology starts from the completed data.
void TForm1::checkInt() {
    const Text data = dataText();
    if (data.size() % 2 != 0) setDataText(completeInterleaved(data));
}

void TForm1::ZarnI25() {
    GroupBox1->setEnabled(true);
    checkInt();
    const DrawSettings settings = readDrawSettings();
    showSymbol(encodeInterleaved(dataText(), settings), settings);
}
