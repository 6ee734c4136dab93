#pragma once
// The 16 colours of the standard VGA palette, in which the window's icons
// are drawn, and one transparent entry for an icon's background.

#include <QImage>
#include <QList>
#include <QRgb>

namespace tarvel {

const QList<QRgb>& sixteenColourPalette();
// The palette's index of its transparent entry.
inline constexpr int kClearIndex = 16;

// The picture in the palette, each pixel the nearest of the 16 colours;
// pixels less than half opaque become the transparent entry.
QImage inSixteenColours(const QImage& picture);

}  // namespace tarvel
