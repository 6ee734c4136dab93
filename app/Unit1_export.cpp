// "&Kopieren / Speichern": the export of the picture on show.

#include "app/Unit1.h"

void TForm1::Button2Click() {}
