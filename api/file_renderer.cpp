#include "api/file_renderer.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "core/errors.h"
#include "export/mono_bmp.h"
#include "export/sized_files.h"
#include "render/painter.h"

namespace tarvel::library {

namespace {

// The resolution text is laid out at, as tarvel-cli lays it out.
constexpr int kTextDpi = 96;

// Qt's fonts need its application object, which a library may not make
// for its caller: a symbol with text is drawn only where the caller has
// one. Bars alone need no fonts.
bool needsFonts(const Symbol& symbol) {
    for (const TextItem& item : symbol.texts)
        if (item.pointSize > 0 && !item.text.empty() && pointsToPixels(item.pointSize, kTextDpi) > 0) return true;
    return false;
}

bool fontsAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// The picture the raster formats are made from, as tarvel-cli paints it.
QImage pictureFor(const Symbol& symbol, const std::optional<PrintModule>& module) {
    if (module) return paintSized({symbol, kTextDpi, *module});
    if (QImage mono = paintSymbolMonochrome(symbol, kTextDpi); !mono.isNull()) return mono;
    return paintSymbol(symbol, kTextDpi);
}

// The screen the metafile's frame is measured on: tarvel-cli's, that of
// Qt's offscreen platform (800 × 800 pixels, 203.2 mm a side).
constexpr MetafileReference kCommandLineScreen{800, 800, 203200, 203200};

// The picture as the raster writers get it from tarvel-cli, whose screen
// (Qt's offscreen platform) has 96 dpi: a PNG without a module width states
// the picture's own resolution, which is the screen's.
QImage rasterSource(const Symbol& symbol, const std::optional<PrintModule>& module) {
    QImage mono = toMonochrome(pictureFor(symbol, module));
    if (!module) {
        mono.setDotsPerMeterX(pixelsPerMetre(kTextDpi));
        mono.setDotsPerMeterY(pixelsPerMetre(kTextDpi));
    }
    return mono;
}

}  // namespace

RenderedFile renderFile(const Symbol& symbol, FileFormat format, const std::optional<PrintModule>& module) {
    RenderedFile out;
    if (needsFonts(symbol) && !fontsAvailable()) {
        out.refusal =
            "Der Text des Barcodes kann ohne Schriften nicht gezeichnet werden "
            "(»text-size« 0 zeichnet den Barcode ohne Text)";
        return out;
    }
    try {
        FileSource source{{}, &symbol, kTextDpi, kCommandLineScreen, module};
        if (!drawnFromSymbol(format)) source.mono = rasterSource(symbol, module);
        const QByteArray bytes = fileBytes(format, source);
        out.bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    } catch (const InputRejected& e) {
        out.refusal = e.what();
    } catch (const ConvertError& e) {
        out.refusal = e.what();
    }
    return out;
}

}  // namespace tarvel::library
