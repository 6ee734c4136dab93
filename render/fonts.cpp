#include "render/fonts.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFontDatabase>

#include <mutex>
#include <span>

#include "render/text_raster.h"

namespace tarvel {

namespace {

QFont sized(const char* family, int pixelSize) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    return font;
}

QFont builtInFace(int pixelSize) {
    registerBuiltInFace();
    return sized(kBuiltInFaceFamily, pixelSize);
}

}  // namespace

bool registerBuiltInFace() {
    if (!QCoreApplication::instance()) return false;
    // Once per application object: a new one starts with no application
    // fonts. The bytes stay where the program holds them.
    static std::mutex mutex;
    static int registration = -1;
    const std::lock_guard<std::mutex> lock(mutex);
    if (registration != -1 && !QFontDatabase::applicationFontFamilies(registration).isEmpty()) return true;
    const std::span<const unsigned char> face = tarvel::builtInFace();
    registration = QFontDatabase::addApplicationFontFromData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(face.data()), static_cast<qsizetype>(face.size())));
    return registration != -1;
}

QFont textFont(int pixelSize) {
    QFont font = builtInFace(pixelSize);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont deviceTextFont(int pixelSize) { return builtInFace(pixelSize); }

QFont captionFont(int pixelSize) { return sized(kFontFamily, pixelSize); }

}  // namespace tarvel
