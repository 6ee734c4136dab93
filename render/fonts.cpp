#include "render/fonts.h"

namespace tarvel {

namespace {

QFont sized(int pixelSize) {
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace

QFont textFont(int pixelSize) {
    QFont font = sized(pixelSize);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont deviceTextFont(int pixelSize) { return sized(pixelSize); }

QFont captionFont(int pixelSize) { return sized(pixelSize); }

}  // namespace tarvel
