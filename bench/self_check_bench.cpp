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

constexpr int kDpi = 96;

struct CheckCase {
    const char* name;
    tarvel::Symbology symbology;
    int zintType;
    const char* stem;  // new texts are the stem and a counter
};

const CheckCase kCheckCases[] = {
    {"Code 39", tarvel::Symbology::Code39, BARCODE_CODE39, "4006381"},
    {"EAN-13", tarvel::Symbology::EAN13, BARCODE_EANX, "4006381"},
};

void zintRaster(int type, const std::string& data) {
    zint_symbol* z = ZBarcode_Create();
    z->symbology = type;
    z->height = 25;
    z->scale = 1;
    z->show_hrt = 1;
    const int rc = ZBarcode_Encode_and_Buffer(z, reinterpret_cast<const unsigned char*>(data.data()),
                                              static_cast<int>(data.size()), 0);
    if (rc >= ZINT_ERROR) std::abort();
    benchmark::DoNotOptimize(z->bitmap);
    ZBarcode_Delete(z);
}

std::string newText(const CheckCase& c, unsigned& counter) {
    return c.stem + std::to_string(10000 + counter++ % 90000);
}

void checkAgainstRedraw(benchmark::State& state, const CheckCase& c) {
    tarvel::DrawRequest request;
    request.symbology = c.symbology;
    unsigned counter = 0;
    tarvel::DrawOutcome outcome;
    QImage picture;
    measurePair(state, {std::string("Selbstprüfung (eigener Thread), ") + c.name, ReferenceKind::Floor, 0, ""},
                {"zxing-cpp reads the picture, standard's table",
                 [&] { benchmark::DoNotOptimize(tarvel::checkScan(picture, request, outcome)); },
                 [&] {
                     const std::string data = newText(c, counter);
                     request.data = tarvel::Text(data.begin(), data.end());
                     outcome = tarvel::draw(request);
                     picture = tarvel::paintSymbol(*outcome.symbol, kDpi);
                 }},
                {"draw + paintSymbol", [&] { benchmark::DoNotOptimize(redraw(request, kDpi)); }, {}});
}

// What a keystroke costs on the window's thread: the redraw of a new text
// and handing its picture to the checker, which reads it meanwhile.
void redrawAndHandOver(benchmark::State& state, const CheckCase& c) {
    tarvel::ScanChecker checker;
    tarvel::DrawRequest request;
    request.symbology = c.symbology;
    unsigned counter = 0;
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
                     data = newText(c, counter);
                     request.data = tarvel::Text(data.begin(), data.end());
                 }},
                {"libzint encode + raster with text", [&] { zintRaster(c.zintType, data); }, {}});
}

}  // namespace

void registerSelfCheckBenchmarks() {
    for (const CheckCase& c : kCheckCases) {
        benchmark::RegisterBenchmark((std::string("self_check/") + c.name).c_str(),
                                     [&c](benchmark::State& s) { checkAgainstRedraw(s, c); });
        benchmark::RegisterBenchmark((std::string("redraw_and_check/") + c.name).c_str(),
                                     [&c](benchmark::State& s) { redrawAndHandOver(s, c); });
    }
}

}  // namespace bench
