// Interleaved 2 of 5: selector, check digit and drawer of the main window.

#include "app/Unit1.h"

void TForm1::InterleavedClick() { ZarnI25(); }
void TForm1::checkInt() {}
void TForm1::ZarnI25() {}
