// Code 128: the four selectors, the subset C pairs, the check character and
// the drawer of the main window.

#include "app/Unit1.h"

void TForm1::C128AClick() { Zarn128(); }
void TForm1::C128BClick() { Zarn128(); }
void TForm1::C128CClick() { Zarn128(); }
void TForm1::C128eanClick() { Zarn128(); }
void TForm1::Code128C() {}
void TForm1::check128() {}
void TForm1::Zarn128() {}
