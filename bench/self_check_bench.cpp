// The self-check reads every picture the window shows back with zxing-cpp.
// It runs on a thread of its own, so what typing waits for is the redraw
// plus handing the picture over; the reading itself is shown against the
// redraw it follows, to say how many redraws one reading costs.

#include <string>

#include <zint.h>

#include "app/scan_checker.h"
#include "bench/benchmarks.h"
#include "bench/figures.h"
#include "export/self_check.h"
#include "render/painter.h"

namespace bench {

namespace {

const SymbologyCase kCheckCases[] = {
    {"Code 39", tarvel::Symbology::Code39, BARCODE_CODE39},
    {"EAN-13", tarvel::Symbology::EAN13, BARCODE_EANX},
};

// The next of the symbology's rotating texts: a new text for every redraw.
class NewTexts {
public:
    explicit NewTexts(tarvel::Symbology s) : texts_(rotatingData(s)) {}
    const std::string& next() { return texts_[next_++ % texts_.size()]; }

private:
    std::vector<std::string> texts_;
    std::size_t next_ = 0;
};

void checkAgainstRedraw(benchmark::State& state, const SymbologyCase& c) {
    tarvel::DrawRequest request;
    request.symbology = c.symbology;
    NewTexts texts(c.symbology);
    tarvel::DrawOutcome outcome;
    QImage picture;
    measurePair(state, {std::string("Selbstprüfung (eigener Thread), ") + c.name, ReferenceKind::Floor, 0, ""},
                {"zxing-cpp reads the picture, standard's table",
                 [&] { benchmark::DoNotOptimize(tarvel::checkScan(picture, request, outcome)); },
                 [&] {
                     const std::string& data = texts.next();
                     request.data = tarvel::Text(data.begin(), data.end());
                     outcome = tarvel::draw(request);
                     picture = tarvel::paintSymbol(*outcome.symbol, kDpi);
                 }},
                {"draw + paintSymbol", [&] { benchmark::DoNotOptimize(redraw(request, kDpi)); }, {}});
}

// What a keystroke costs on the window's thread: the redraw of a new text
// and handing its picture to the checker, which reads it meanwhile.
void redrawAndHandOver(benchmark::State& state, const SymbologyCase& c) {
    tarvel::ScanChecker checker;
    tarvel::DrawRequest request;
    request.symbology = c.symbology;
    NewTexts texts(c.symbology);
    std::string data;
    int number = 0;
    measurePair(state,
                {std::string("Neuzeichnen mit neuem Text samt Übergabe an die Prüfung, ") + c.name,
                 ReferenceKind::Peer, 1.0, ""},
                {"draw + paintSymbol + ScanChecker::check",
                 [&] {
                     const tarvel::DrawOutcome outcome = tarvel::draw(request);
                     const QImage picture = tarvel::paintSymbol(*outcome.symbol, kDpi);
                     checker.check(++number, picture, request, outcome);
                 },
                 [&] {
                     data = texts.next();
                     request.data = tarvel::Text(data.begin(), data.end());
                 }},
                {"libzint encode + raster with text", [&] { zintRaster(c.zintType, data); }, {}});
}

}  // namespace

void registerSelfCheckBenchmarks() {
    for (const SymbologyCase& c : kCheckCases) {
        benchmark::RegisterBenchmark((std::string("self_check/") + c.name).c_str(),
                                     [&c](benchmark::State& s) { checkAgainstRedraw(s, c); });
        benchmark::RegisterBenchmark((std::string("redraw_and_check/") + c.name).c_str(),
                                     [&c](benchmark::State& s) { redrawAndHandOver(s, c); });
    }
}

}  // namespace bench
