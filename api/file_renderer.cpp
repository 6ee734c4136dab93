#include "api/file_renderer.h"

#include "core/errors.h"
#include "export/sized_files.h"
#include "render/paint_picture.h"

namespace tarvel::library {

namespace {

// The resolution text is laid out at, as tarvel-cli lays it out.
constexpr int kTextDpi = 96;

// The picture the raster formats are made from, as tarvel-cli paints it.
MonoPicture pictureFor(const Symbol& symbol, const std::optional<PrintModule>& module) {
    if (module) return paintSizedPicture({symbol, kTextDpi, *module});
    return paintPicture(symbol, kTextDpi);
}

}  // namespace

RenderedFile renderFile(const Symbol& symbol, FileFormat format, const std::optional<PrintModule>& module) {
    RenderedFile out;
    try {
        // The metafile's frame is measured on tarvel-cli's screen, and a PNG
        // without a module width states its 96 dpi (FileInput's defaults).
        FileInput input;
        input.symbol = &symbol;
        input.textDpi = kTextDpi;
        input.reference = kOffscreenReference;
        input.module = module;
        if (!drawnFromSymbol(format)) input.picture = pictureFor(symbol, module);
        out.bytes = fileBytes(format, input);
    } catch (const InputRejected& e) {
        out.refusal = e.what();
    } catch (const ConvertError& e) {
        out.refusal = e.what();
    }
    return out;
}

}  // namespace tarvel::library
