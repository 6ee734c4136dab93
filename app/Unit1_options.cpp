// The option controls of the main window: factor, ratio, text size, quiet
// zone, Enter in the data and bar-height fields, and the Info command.

#include "app/Unit1.h"

void TForm1::RadioButton1Click() {}
void TForm1::RadioButton2Click() {}
void TForm1::RadioButton3Click() {}
void TForm1::Ratio13Click() {}
void TForm1::Ratio12Click() {}
void TForm1::UpDown1Click(tarvel::TUpDown::Direction) {}
void TForm1::UpDown2Click(tarvel::TUpDown::Direction) {}
void TForm1::Edit1KeyPress(QChar) {}
void TForm1::Edit2KeyPress(QChar) {}
void TForm1::About1Click() {}
