// Drawing one data text as a tarvel-cli run asks; see line_drawing.h.

#include "cli/batch/line_drawing.h"

#include <optional>
#include <string>

#include "core/errors.h"
#include "export/self_check.h"

namespace tarvel::cli {

LineDrawing drawLine(const Invocation& run, const Text& data, unsigned described) {
    LineDrawing out;
    if (data.empty()) {
        out.refusal = "keine Daten";
        return out;
    }
    DrawRequest request = run.request;
    request.data = data;
    if (run.standardQuietZone) useStandardQuietZones(request);
    out.outcome = draw(request);
    if (!out.outcome.symbol) {
        out.refusal = out.outcome.refusal ? out.outcome.refusal->message : std::string("Keine Zeichnung");
        return out;
    }
    const bool carried = symbologyInfo(request.symbology).showsCarriedText && out.outcome.encoded;
    out.completed = toUtf8(carried ? *out.outcome.encoded : out.outcome.data);
    for (const DataChange& change : out.outcome.changes) {
        if (change.refusal.empty()) continue;
        if (!run.complete) {
            out.refusal = change.refusal;
            return out;
        }
        out.notes.push_back(change.description);
    }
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
        const ScanResult check = checkScan(out.picture, request, out.outcome, printedModule);
        out.shortfalls = check.shortfalls;
        if (!check.readsAsExpected()) out.refusal = check.verdictUtf8() + "; nichts geschrieben";
    } else {
        out.shortfalls = shortfalls(request, *out.outcome.symbol, printedModule, described);
    }
    return out;
}

}  // namespace tarvel::cli
