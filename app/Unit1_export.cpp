// "&Kopieren / Speichern": the export of the picture on show. The files and
// their order are made by export/picture_export; the metafile's frame is measured
// on the screen the window is on.

#include "app/Unit1.h"

#include "export/picture_export.h"

void TForm1::Button2Click() {
    tarvel::exportPicture(Image1->picture(), tarvel::metafileReference(screen()));
}
