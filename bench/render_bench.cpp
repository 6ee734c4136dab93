// How long a redraw takes: encoding a symbol and painting its picture. A
// redraw runs on every change of a setting, so both must stay far below a
// frame's time.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "core/code39.h"
#include "render/painter.h"

namespace {

tarvel::DrawSettings settings(int factor) {
    tarvel::DrawSettings s;
    s.factor = factor;
    return s;
}

void BM_EncodeCode39(benchmark::State& state) {
    const tarvel::Text data = U"400638133368";
    const tarvel::DrawSettings s = settings(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(tarvel::encodeCode39(data, s));
}
BENCHMARK(BM_EncodeCode39)->Arg(1)->Arg(3);

void BM_PaintCode39(benchmark::State& state) {
    const tarvel::Symbol sym = tarvel::encodeCode39(U"400638133368", settings(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(tarvel::paintSymbol(sym, 96));
}
BENCHMARK(BM_PaintCode39)->Arg(1)->Arg(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
