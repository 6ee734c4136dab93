#pragma once
// The metafile writer of export/emf.h with Qt's screens and pictures.

#include <QByteArray>
#include <QImage>

#include "export/emf.h"

class QScreen;

namespace tarvel {

// The screen as Qt reports it. Without a screen, or one that reports no
// physical size, 96 pixels per inch stand in (for a 1920 x 1080 screen when
// there is none at all).
MetafileReference metafileReference(const QScreen* screen);

// The metafile of the 1-bit form of the picture (toMonochrome).
QByteArray emfBytes(const QImage& picture, const MetafileReference& reference);

}  // namespace tarvel
