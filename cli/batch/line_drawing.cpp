// Drawing one data text as a tarvel-cli run asks; see line_drawing.h.

#include "cli/batch/line_drawing.h"

#include <optional>
#include <string>
#include <utility>

#include "core/drawing_options.h"
#include "core/errors.h"
#include "export/self_check.h"

namespace tarvel::cli {

LineDrawing drawLine(const Invocation& run, const Text& data, unsigned described) {
    DrawRequest request = run.request;
    request.data = data;
    DataDrawing drawn = drawData(std::move(request), run.standardQuietZone, run.complete);
    LineDrawing out;
    out.outcome = std::move(drawn.outcome);
    out.completed = std::move(drawn.completed);
    out.refusal = std::move(drawn.refusal);
    out.notes = std::move(drawn.notes);
    if (!out.refusal.empty()) return out;
    // At a module width on paper the standard's absolute figures apply too.
    const std::optional<int> printedModule = run.module ? std::optional<int>(run.module->printedMicrometres)
                                                        : std::nullopt;
    if (run.verify) {
        // The picture the raster files hold, read exactly as drawn.
        try {
            out.picture = paintForFiles(*out.outcome.symbol, {{}, {}, {}, run.module});
        } catch (const InputRejected& e) {
            out.refusal = e.what();
            return out;
        }
        const ScanResult check = checkScan(out.picture, drawn.request, out.outcome, printedModule);
        out.shortfalls = check.shortfalls;
        if (!check.readsAsExpected()) out.refusal = check.verdictUtf8() + "; nichts geschrieben";
    } else {
        out.shortfalls = shortfalls(drawn.request, *out.outcome.symbol, printedModule, described);
    }
    return out;
}

}  // namespace tarvel::cli
