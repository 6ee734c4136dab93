// The symbology table is the one list of the symbologies: each of its rows
// has a sample that draws and reads back with two independent readers,
// a place in the window (the "Barcode" menu or a radio button) and a name
// under --symbology in the command line's help.

#include <QAction>
#include <QMenu>
#include <QRadioButton>

#include <algorithm>
#include <string>

#include "cli/command_line.h"
#include "core/symbologies.h"
#include "render/painter.h"
#include "tests/support/decode.h"
#include "tests/support/dmtx_reader.h"
#include "tests/support/sample_symbols.h"
#include "tests/support/window_fixture.h"
#include "tests/support/zbar_reader.h"

using tarvel::Symbology;
using tarvel::SymbologyInfo;

namespace {

const testsupport::SampleSymbol* sampleOf(Symbology symbology) {
    for (const testsupport::SampleSymbol& s : testsupport::kSampleSymbols)
        if (s.symbology == symbology && std::u32string_view(s.addOn).empty()) return &s;
    return nullptr;
}

std::string nameOf(const SymbologyInfo& info) { return std::string(info.commandLineName); }

}  // namespace

TEST(SymbologyTable, EverySampleDrawsAndReadsBackWithBothReaders) {
    for (const SymbologyInfo& info : tarvel::symbologyTable()) {
        SCOPED_TRACE(nameOf(info));
        const testsupport::SampleSymbol* sample = sampleOf(info.symbology);
        ASSERT_NE(sample, nullptr) << "no sample for this row";
        tarvel::DrawRequest request = sample->request();
        // Each symbol with the quiet zone its standard asks for, at a size
        // a scanner reads (libdmtx wants 4 pixels a module).
        request.factor = info.isMatrix() ? 4 : 2;
        request.quietZone = tarvel::standardQuietZone(request);
        const tarvel::DrawOutcome outcome = tarvel::draw(request);
        ASSERT_TRUE(outcome.symbol) << outcome.refusal->message;
        for (const tarvel::Shortfall& s : tarvel::shortfalls(request, *outcome.symbol))
            EXPECT_NE(s.kind, tarvel::ShortfallKind::QuietZone) << s.message;
        const QImage picture = tarvel::paintSymbol(*outcome.symbol, 96);
        const std::string expected = tarvel::toUtf8(outcome.encoded ? *outcome.encoded : outcome.data);

        const testsupport::Decoded zxing = testsupport::decode(picture, testsupport::zxingFormat(info.symbology), 0);
        ASSERT_TRUE(zxing.valid);
        if (outcome.encodedBytes) EXPECT_EQ(zxing.bytes, *outcome.encodedBytes);
        else EXPECT_EQ(zxing.text, expected);

        // The second reader: libdmtx for Data Matrix, zbar for the others.
        if (info.decoderFormat == "DataMatrix") {
            const std::optional<std::string> dmtx = testsupport::readWithDmtx(picture);
            ASSERT_TRUE(dmtx.has_value());
            EXPECT_EQ(*dmtx, outcome.encodedBytes.value_or(expected));
            continue;
        }
        const std::optional<std::string> zbar = testsupport::readWithZbar(picture, info.symbology);
        ASSERT_TRUE(zbar.has_value());
        // zbar knows no FNC4: it reads Code 128's characters above 127 as
        // the ASCII ones 128 below them, so only the other samples are
        // held against their text.
        const bool beyondAscii = std::any_of(expected.begin(), expected.end(), [](char c) { return c & 0x80; });
        if (info.decoderFormat != "Code128" || !beyondAscii) {
            EXPECT_EQ(*zbar, expected);
        }
    }
}

TEST(SymbologyTable, EveryRowIsNamedInTheCommandLinesHelp) {
    const tarvel::cli::Parsed help = tarvel::cli::parseCommandLine({"tarvel-cli", "--help"});
    for (const SymbologyInfo& info : tarvel::symbologyTable()) {
        SCOPED_TRACE(nameOf(info));
        EXPECT_NE(help.message.find(nameOf(info)), std::string::npos);
        // And the name picks the row, whatever its case.
        EXPECT_EQ(tarvel::symbologyByCommandLineName(QString::fromStdString(nameOf(info)).toUpper().toStdString()),
                  info.symbology);
    }
}

using SymbologyTableWindow = testsupport::WindowTest;

TEST_F(SymbologyTableWindow, EveryRowHasAMenuEntryOrARadioButtonWithItsCaption) {
    for (const SymbologyInfo& info : tarvel::symbologyTable()) {
        SCOPED_TRACE(nameOf(info));
        const QString caption = QString::fromUtf8(info.caption.data(), static_cast<qsizetype>(info.caption.size()));
        if (info.menuGroup == 0) {
            QRadioButton* button = ui.selectorOf(info.symbology);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), caption);
        } else {
            EXPECT_EQ(ui.symbologyAction(info.symbology)->text(), caption);
        }
    }
}
