#pragma once
// The Qt fonts of this program. The barcode's text line, in pictures and
// on paper, is drawn in the face built into the program (Liberation Sans,
// render/text_raster.h): registering its bytes with Qt makes Qt draw from
// the very file the painter draws from, so that the window and the files
// show the same pixels on every machine, whatever fontconfig makes of
// "Arial" there. The windows' captions are set in "Arial" as ever (laid out
// for "MS Sans Serif", which Linux systems lack and for which fontconfig
// would choose a much wider face); fonts-liberation2 resolves it to
// Liberation Sans, the same face.

#include <QFont>

namespace tarvel {

// The name the SVG writer gives its text for the viewer to resolve, and
// the captions' family: the face the built-in one stands in for, with the
// same metrics.
inline constexpr char kFontFamily[] = "Arial";

// Gives Qt the built-in face, once per application object; later calls
// return at once. Without an application object it does nothing and
// returns false, as it does when Qt refuses the bytes: Qt's text fonts then
// draw whatever it finds for the family among the system's fonts.
// textFont() and deviceTextFont() call it themselves.
bool registerBuiltInFace();

// The text line in pictures: the built-in face without smoothing and with
// full hinting, so that glyphs are black or white pixels at whole-pixel
// advances. The SVG writer measures its text cells with it.
QFont textFont(int pixelSize);

// The text line on a printer or in a PDF: the same face, drawn as the
// device draws it.
QFont deviceTextFont(int pixelSize);

// The windows' captions, in "Arial".
QFont captionFont(int pixelSize);

}  // namespace tarvel
