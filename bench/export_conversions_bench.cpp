// The export's conversions against plain loops of the same size over the
// same memory: the 1-bit conversion, the quarter turns, and the JPEG against
// libjpeg compressing a ready RGB buffer (the difference is the row
// expansion). Each conversion should stay within 1.5x of its floor.

#include <benchmark/benchmark.h>

#include <QImage>

#include <vector>

#include "export/jpeg.h"
#include "export/mono_bmp.h"
#include "export/quarter_turn.h"
#include "tests/export/libjpeg_reference.h"

namespace {

// A wide drawing of bars and gaps of uneven widths, 1200 x 300.
QImage bars() {
    QImage img(1200, 300, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) row[x] = (x * 7 / 5) % 3 == 0 ? 0xFF000000u : 0xFFFFFFFFu;
    }
    return img;
}

void BM_ToMonochrome(benchmark::State& state) {
    const QImage pic = bars();
    for (auto _ : state) benchmark::DoNotOptimize(tarvel::toMonochrome(pic));
}
BENCHMARK(BM_ToMonochrome);

// Floor: every RGB32 pixel read once, one bit per pixel written.
void BM_FloorRgb32ToBits(benchmark::State& state) {
    const QImage pic = bars();
    std::vector<uchar> out(static_cast<size_t>((pic.width() + 7) / 8 * pic.height()));
    for (auto _ : state) {
        uchar* dst = out.data();
        for (int y = 0; y < pic.height(); ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(pic.constScanLine(y));
            for (int x = 0; x + 8 <= pic.width(); x += 8) {
                uint byte = 0;
                for (int k = 0; k < 8; ++k) byte = (byte << 1) | (src[x + k] & 1u);
                *dst++ = static_cast<uchar>(byte);
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorRgb32ToBits);

void BM_TurnCounterClockwise(benchmark::State& state) {
    const QImage mono = tarvel::toMonochrome(bars());
    for (auto _ : state) benchmark::DoNotOptimize(tarvel::turnCounterClockwise(mono));
}
BENCHMARK(BM_TurnCounterClockwise);

void BM_TurnClockwise(benchmark::State& state) {
    const QImage mono = tarvel::toMonochrome(bars());
    for (auto _ : state) benchmark::DoNotOptimize(tarvel::turnClockwise(mono));
}
BENCHMARK(BM_TurnClockwise);

// Floor: every bit of the 1-bit picture read once and written once, in place
// (no turn), into a fresh picture of the same size.
void BM_FloorCopyBits(benchmark::State& state) {
    const QImage mono = tarvel::toMonochrome(bars());
    for (auto _ : state) {
        QImage out(mono.width(), mono.height(), QImage::Format_Mono);
        for (int y = 0; y < mono.height(); ++y) {
            const uchar* src = mono.constScanLine(y);
            uchar* dst = out.scanLine(y);
            for (int x = 0; x + 8 <= mono.width(); x += 8) {
                uint byte = 0;
                for (int k = 0; k < 8; ++k) byte = (byte << 1) | ((src[(x + k) >> 3] >> (7 - k)) & 1u);
                dst[x >> 3] = static_cast<uchar>(byte);
            }
        }
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_FloorCopyBits);

void BM_JpegOfOneBitPicture(benchmark::State& state) {
    const QImage mono = tarvel::toMonochrome(bars());
    for (auto _ : state) benchmark::DoNotOptimize(tarvel::jpegBytes(mono));
}
BENCHMARK(BM_JpegOfOneBitPicture);

// Floor: the same libjpeg calls on a ready RGB888 buffer, into libjpeg's own
// memory destination.
void BM_FloorJpegOfReadyRgb(benchmark::State& state) {
    const QImage rgb = tarvel::toMonochrome(bars()).convertToFormat(QImage::Format_RGB888);
    for (auto _ : state) benchmark::DoNotOptimize(testsupport::libjpegOfRgb888(rgb));
}
BENCHMARK(BM_FloorJpegOfReadyRgb);

}  // namespace
