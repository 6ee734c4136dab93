#include "export/sized_files.h"

#include "core/errors.h"
#include "render/paint_picture.h"
#include "render/text_raster.h"

namespace tarvel {

namespace {

// The bars of the symbol, every pixel `dots` pixels wide and high; no text.
Symbol scaledBars(const Symbol& symbol, int dots) {
    Symbol scaled;
    scaled.width = symbol.width * dots;
    scaled.height = symbol.height * dots;
    scaled.bars.reserve(symbol.bars.size());
    for (const Bar& bar : symbol.bars)
        scaled.bars.push_back({bar.x1 * dots, bar.x2 * dots, bar.bottom * dots, bar.top * dots});
    return scaled;
}

}  // namespace

MonoPicture paintSizedPicture(const SizedDrawing& drawing) {
    const PrintModule& m = drawing.module;
    const long long width = static_cast<long long>(drawing.moduleSymbol.width) * m.dots;
    const long long height = static_cast<long long>(drawing.moduleSymbol.height) * m.dots;
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide ||
        width * height > kMaxPictureArea)
        throw InputRejected("Das Bild w\xC3\xA4re bei " + millimetresUtf8(m.printedMicrometres) + " Modulbreite und " +
                            std::to_string(m.dpi) + " dpi " + std::to_string(width) + " \xC3\x97 " +
                            std::to_string(height) +
                            " Pixel gro\xC3\x9F (h\xC3\xB6"
                            "chstens " +
                            std::to_string(kMaxPictureSide) + " Pixel je Seite und " + std::to_string(kMaxPictureArea) +
                            " Pixel); bitte eine kleinere Modulbreite oder Aufl\xC3\xB6sung w\xC3\xA4hlen");
    MonoPicture picture = paintPicture(scaledBars(drawing.moduleSymbol, m.dots), drawing.textDpi);
    for (const TextItem& item : drawing.moduleSymbol.texts) {
        if (item.pointSize <= 0 || item.text.empty()) continue;
        // No pixel height in the factor-1 picture, no text here either.
        const int pixelSize = pointsToPixels(item.pointSize, drawing.textDpi);
        if (pixelSize <= 0) continue;
        paintText(picture, pixelSize * m.dots, item.x * m.dots, item.y * m.dots, item.text);
    }
    return picture;
}

std::string sizedFileBytes(FileFormat format, const SizedDrawing& drawing, const MonoPicture& picture) {
    FileInput input;
    input.picture = picture;
    input.symbol = &drawing.moduleSymbol;
    input.textDpi = drawing.textDpi;
    input.module = drawing.module;
    return fileBytes(format, input);
}

}  // namespace tarvel
