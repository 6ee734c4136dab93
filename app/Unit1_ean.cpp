// EAN-13 and EAN-8: selectors, check digits and drawers of the main window.

#include "app/Unit1.h"

void TForm1::E13Click() { ZarnEAN(); }
void TForm1::checkEAN() {}
void TForm1::ZarnEAN() {}
void TForm1::E8Click() { ZarnEAN8(); }
void TForm1::checkEAN8() {}
void TForm1::ZarnEAN8() {}
