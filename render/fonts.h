#pragma once
// The one face every text of this program is drawn in: "Arial", which
// fonts-liberation2 resolves to the metric-compatible Liberation Sans. The
// barcode's text line uses it in every writer, and so do the windows'
// captions: they were laid out for "MS Sans Serif", which Linux systems
// lack and for which fontconfig would choose a much wider face.

#include <QFont>

namespace tarvel {

inline constexpr char kFontFamily[] = "Arial";

// The text line in pictures: no smoothing and full hinting, so that glyphs
// are black or white pixels at whole-pixel advances. The SVG writer
// measures its text cells with it.
QFont textFont(int pixelSize);

// The text line on a printer or in a PDF: the same face, drawn as the
// device draws it.
QFont deviceTextFont(int pixelSize);

// The windows' captions.
QFont captionFont(int pixelSize);

}  // namespace tarvel
