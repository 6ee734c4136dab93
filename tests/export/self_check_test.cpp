// The self-check: every picture read back exactly as drawn, held against the
// standard's minimums, and compared with a second, independent reader.

#include <gtest/gtest.h>

#include "core/symbologies.h"
#include "export/self_check.h"
#include "render/paint_picture.h"
#include "render/painter.h"
#include "tests/support/zbar_reader.h"

using namespace tarvel;

namespace {

struct Drawn {
    DrawRequest request;
    DrawOutcome outcome;
    QImage picture;
};

Drawn drawn(Symbology symbology, const char32_t* data, int factor, int quietZone, int barHeight) {
    Drawn d;
    d.request.symbology = symbology;
    d.request.data = data;
    d.request.factor = factor;
    d.request.quietZone = quietZone;
    d.request.barHeight = std::u32string(QString::number(barHeight).toStdU32String());
    d.outcome = draw(d.request);
    if (d.outcome.symbol) d.picture = paintSymbol(*d.outcome.symbol, 96);
    return d;
}

bool has(const ScanCheck& check, ShortfallKind kind) {
    for (const Shortfall& s : check.shortfalls)
        if (s.kind == kind) return true;
    return false;
}

}  // namespace

// Per symbology: the quiet zone 0, 1 and the standard's, each with bars just
// below and just at the standard's height (worked out by hand from the
// symbol's modules). The check names exactly what falls short; a symbol
// that meets every minimum reads back with both zxing-cpp and zbar.
TEST(SelfCheck, ShortfallsFollowTheStandardAndCompliantSymbolsReadWithBothReaders) {
    struct Case {
        Symbology symbology;
        const char32_t* data;
        int factor;
        int standardQuietZone;  // pixels
        int minimumBarHeight;   // the bar height setting that just meets the standard
    };
    const Case cases[] = {
        // 127 modules; 15 % of them are 19.05, so 20 pixels.
        {Symbology::Code39, U"TARVEL", 1, 10, 20},
        // 254 pixels long: 38.1, so 39.
        {Symbology::Code39, U"TARVEL", 2, 20, 39},
        // Start 4, three pairs of 18, stop 5: 63 modules, 9.45, so 10.
        {Symbology::Interleaved2of5, U"123456", 1, 10, 10},
        // The data bars are 13 pixels shorter than the guards and need
        // 69.24 modules; the digits' own white counts 9 modules a side.
        {Symbology::EAN13, U"400638133393", 1, 2, 70 + 13},
        {Symbology::EAN13, U"400638133393", 2, 4, 139 + 13},
        {Symbology::EAN8, U"1234567", 1, 7, 56 + 13},
        {Symbology::EAN8, U"1234567", 3, 21, 166 + 13},
        // Start, five characters and the check of 11 modules, stop 13: 90
        // modules, 13.5, so 14.
        {Symbology::Code128B, U"Hallo", 1, 10, 14},
        {Symbology::Code128A, U"HALLO", 1, 10, 14},
        // Start, three pairs and the check of 11 modules, stop 13: 68
        // modules, 10.2, so 11.
        {Symbology::Code128C, U"123456", 1, 10, 11},
        // The shortest Code 128 of "Hallo" is Code 128 B's.
        {Symbology::Code128Auto, U"Hallo", 1, 10, 14},
        // Start C, FNC1, eight pairs, the check, stop: 134 modules, 20.1.
        {Symbology::GS1_128, U"(01)04006381333931", 1, 10, 21},
        // As EAN-13; UPC's digits outside the bars give 9 modules a side,
        // all the standard asks.
        {Symbology::UPCE, U"0123456", 2, 0, 139 + 13},
        {Symbology::ISBN, U"978-3-16-148410-0", 1, 2, 70 + 13},
    };
    for (const Case& c : cases) {
        for (const int quietZone : {0, 1, c.standardQuietZone}) {
            for (const int barHeight : {c.minimumBarHeight - 1, c.minimumBarHeight}) {
                const Drawn d = drawn(c.symbology, c.data, c.factor, quietZone, barHeight);
                SCOPED_TRACE(std::string(symbologyInfo(c.symbology).name) + " factor " + std::to_string(c.factor) +
                             " quiet zone " + std::to_string(quietZone) + " bar height " + std::to_string(barHeight));
                ASSERT_TRUE(d.outcome.symbol);
                EXPECT_EQ(standardQuietZone(d.request), c.standardQuietZone);
                const ScanCheck check = checkScan(d.picture, d.request, d.outcome);
                EXPECT_EQ(has(check, ShortfallKind::QuietZone), quietZone < c.standardQuietZone);
                EXPECT_EQ(has(check, ShortfallKind::BarHeight), barHeight < c.minimumBarHeight);
                const QString verdict = check.verdict();
                EXPECT_EQ(verdict.startsWith(QStringLiteral("Lesbar: ")), check.readsAsExpected()) << verdict.toStdString();
                if (check.shortfalls.empty()) {
                    EXPECT_EQ(verdict, QStringLiteral("Lesbar: %1 %2")
                                           .arg(QString::fromUtf8(symbologyInfo(c.symbology).name.data(), static_cast<qsizetype>(symbologyInfo(c.symbology).name.size())),
                                                QString::fromStdU32String(d.outcome.encoded ? *d.outcome.encoded
                                                                                            : d.outcome.data)));
                    EXPECT_EQ(testsupport::readWithZbar(d.picture, c.symbology).value_or("(nichts gelesen)"), check.expected);
                } else {
                    EXPECT_TRUE(verdict.contains(QString::fromStdString(check.shortfalls.front().message)))
                        << verdict.toStdString();
                }
            }
        }
    }
}

// What the user reads: a symbol no reader finds names the likely cause from
// the standard's table; where the standard is met, it says so.
TEST(SelfCheck, VerdictsNameTheCause) {
    struct Case {
        Drawn drawn;
        std::optional<int> moduleMicrometres;
        const char* verdict;
    };
    const Case cases[] = {
        {drawn(Symbology::Code39, U"TARVEL", 1, 10, 1), std::nullopt,
         "Nicht lesbar: kürzeste Balken 1 Pixel: Code 39 braucht mindestens 20 Pixel (15 % der Symbollänge)"},
        // Two digits are too few for a reader to trust.
        {drawn(Symbology::Interleaved2of5, U"12", 1, 10, 50), std::nullopt,
         "Nicht lesbar, obwohl Interleaved 2 of 5 die Mindestmaße der Norm einhält"},
        {drawn(Symbology::EAN13, U"400638133393", 1, 1, 90), std::nullopt,
         "Lesbar: EAN-13 4006381333931 – unter der Norm: Ruhezone 1 Pixel: EAN-13 braucht links 11 und rechts 7 "
         "Module (also mindestens 2 Pixel)"},
        // Printed at 0.2 mm a module: thinner than EAN allows.
        {drawn(Symbology::EAN13, U"400638133393", 1, 2, 90), 200,
         "Lesbar: EAN-13 4006381333931 – unter der Norm: Modulbreite 0,2 mm: EAN-13 erlaubt 0,264 bis 0,66 mm"},
        // 5 mm at 0.25 mm a module are 20 modules; 15 % of 90 would be 14.
        {drawn(Symbology::Code128B, U"Hallo", 1, 10, 19), 250,
         "Lesbar: Code 128 B Hallo – unter der Norm: kürzeste Balken 19 Module: Code 128 B braucht mindestens 20 "
         "Module (5 mm)"},
    };
    for (const Case& c : cases) {
        const ScanCheck check = checkScan(c.drawn.picture, c.drawn.request, c.drawn.outcome, c.moduleMicrometres);
        EXPECT_EQ(check.verdict(), QString::fromUtf8(c.verdict));
    }

    // Wide elements twice the narrow one need modules of 0.5 mm at least.
    Drawn narrow = drawn(Symbology::Code39, U"TARVEL", 1, 10, 50);
    narrow.request.ratio12 = true;
    narrow.outcome = draw(narrow.request);
    narrow.picture = paintSymbol(*narrow.outcome.symbol, 96);
    const ScanCheck printedThin = checkScan(narrow.picture, narrow.request, narrow.outcome, 330);
    EXPECT_TRUE(has(printedThin, ShortfallKind::Ratio)) << printedThin.verdict().toStdString();
    EXPECT_FALSE(has(checkScan(narrow.picture, narrow.request, narrow.outcome, 500), ShortfallKind::Ratio));

    // A batch words each kind once: the kinds left out of `described` come
    // without words, the others as before.
    Drawn everything = drawn(Symbology::Code39, U"TARVEL", 1, 1, 1);
    everything.request.ratio12 = true;
    everything.outcome = draw(everything.request);
    const std::vector<Shortfall> worded = shortfalls(everything.request, *everything.outcome.symbol, 100);
    ASSERT_EQ(worded.size(), 3u);  // quiet zone, bar height, ratio
    for (const unsigned described :
         {0u, shortfallBit(ShortfallKind::QuietZone) | shortfallBit(ShortfallKind::Ratio),
          shortfallBit(ShortfallKind::BarHeight)}) {
        const std::vector<Shortfall> some = shortfalls(everything.request, *everything.outcome.symbol, 100, described);
        ASSERT_EQ(some.size(), worded.size());
        for (std::size_t i = 0; i < some.size(); ++i) {
            EXPECT_EQ(some[i].kind, worded[i].kind);
            EXPECT_FALSE(worded[i].message.empty());
            EXPECT_EQ(some[i].message, (described & shortfallBit(some[i].kind)) ? worded[i].message : std::string());
        }
    }
}

namespace {

// The painter's 1-bit picture is read without Qt, as tarvel-cli and the
// library would read it, and reads as its QImage does.
TEST(SelfCheck, ThePaintersPictureReadsWithoutQt) {
    const struct {
        tarvel::Symbology symbology;
        const char32_t* data;
        const char* read;
    } cases[] = {
        {tarvel::Symbology::EAN13, U"400638133393", "4006381333931"},
        {tarvel::Symbology::Code39, U"TARVEL", "TARVEL"},
        {tarvel::Symbology::QRCode, U"Grüße", "Grüße"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        tarvel::DrawRequest request;
        request.symbology = c.symbology;
        request.data = tarvel::Text(c.data);
        const tarvel::DrawOutcome outcome = tarvel::draw(request);
        ASSERT_TRUE(outcome.symbol);
        const tarvel::MonoPicture picture = tarvel::paintPicture(*outcome.symbol, 96);
        const tarvel::ScanResult check = tarvel::checkScan(picture, request, outcome);
        EXPECT_TRUE(check.readsAsExpected()) << check.verdictUtf8();
        EXPECT_EQ(check.read.text, c.read);
        EXPECT_EQ(check.verdictUtf8(),
                  tarvel::checkScan(tarvel::monochromeImage(picture), request, outcome).verdict().toStdString());
    }
    EXPECT_FALSE(tarvel::readBack(tarvel::MonoPicture(), tarvel::Symbology::EAN13).readable);
}

}  // namespace
