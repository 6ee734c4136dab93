#include "app/output_drawing.h"

#include "core/symbologies.h"
#include "export/self_check.h"

namespace tarvel {

OutputDrawing drawForOutput(DrawRequest request, bool standard, bool nominal) {
    if (nominal) useNominalSize(request);
    else if (standard) useStandardQuietZones(request);
    DrawOutcome outcome = draw(request);
    return {std::move(request), std::move(outcome)};
}

DrawRequest atOnePixelPerModule(DrawRequest request) {
    request.factor = 1;
    return request;
}

ModuleSymbols moduleSymbols(const DrawRequest& shown) {
    std::optional<Symbol> nominal;
    if (nominalSize(shown.symbology)) nominal = drawForOutput(shown, true, true).outcome.symbol;
    return {drawForOutput(atOnePixelPerModule(shown), false).outcome.symbol,
            drawForOutput(atOnePixelPerModule(shown), true).outcome.symbol, std::move(nominal)};
}

QString outputVerdict(const QImage& picture, const OutputDrawing& written, std::optional<int> moduleMicrometres) {
    return checkScan(picture, written.request, written.outcome, moduleMicrometres).verdict();
}

}  // namespace tarvel
