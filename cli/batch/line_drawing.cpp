// Drawing one data text as a tarvel-cli run asks; see line_drawing.h.

#include "cli/batch/line_drawing.h"

#include <optional>
#include <string>

#include <QGuiApplication>

#include "core/errors.h"
#include "export/self_check.h"

namespace tarvel::cli {

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

LineDrawing drawLine(const Invocation& run, const QString& data, unsigned described) {
    LineDrawing out;
    if (data.isEmpty()) {
        out.refusal = QStringLiteral("keine Daten");
        return out;
    }
    DrawRequest request = run.request;
    request.data = data.toStdU32String();
    if (run.standardQuietZone) useStandardQuietZones(request);
    out.outcome = draw(request);
    if (!out.outcome.symbol) {
        out.refusal = fromUtf8(out.outcome.refusal ? out.outcome.refusal->message : std::string("Keine Zeichnung"));
        return out;
    }
    const bool carried = symbologyInfo(request.symbology).showsCarriedText && out.outcome.encoded;
    out.completed = QString::fromStdU32String(carried ? *out.outcome.encoded : out.outcome.data);
    for (const DataChange& change : out.outcome.changes) {
        if (change.refusal.empty()) continue;
        if (!run.complete) {
            out.refusal = fromUtf8(change.refusal);
            return out;
        }
        out.notes << fromUtf8(change.description);
    }
    // At a module width on paper the standard's absolute figures apply too.
    const std::optional<int> printedModule = run.module ? std::optional<int>(run.module->printedMicrometres)
                                                        : std::nullopt;
    if (run.verify) {
        // The picture the raster files hold, read exactly as drawn.
        try {
            out.picture = paintForFiles(*out.outcome.symbol, {{}, {}, {}, run.module});
        } catch (const InputRejected& e) {
            out.refusal = fromUtf8(e.what());
            return out;
        }
        const ScanCheck check = checkScan(out.picture, request, out.outcome, printedModule);
        out.shortfalls = check.shortfalls;
        if (!check.readsAsExpected()) out.refusal = check.verdict() + QStringLiteral("; nichts geschrieben");
    } else {
        out.shortfalls = shortfalls(request, *out.outcome.symbol, printedModule, described);
    }
    return out;
}

MetafileReference screenReference() { return metafileReference(QGuiApplication::primaryScreen()); }

}  // namespace tarvel::cli
