// The built-in strike (render/built_in_strike.*) against FreeType, linked
// here: every entry must be what FreeType renders for its character at its
// size, with the face opened from the built-in bytes as the painter opens
// it, and every size's ascent and descent what the painter measures
// through FreeType; a text drawn from the strike must be the picture the
// painter draws for it through FreeType; and a fresh process drawing an
// EAN-13 with its digits must not open a FreeType face at all.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/save_as_dialog.h"
#include "core/drawing.h"
#include "core/linear/ean.h"
#include "core/print_module.h"
#include "render/built_in_strike.h"
#include "render/free_type_glyphs.h"
#include "render/paint_picture.h"
#include "render/text_raster.h"

using namespace tarvel;

namespace {

bool printableLatin1(char32_t u) { return u >= 0x20 && u <= 0xFF && (u < 0x7F || u >= 0xA0) && u != 0xAD; }

// The built-in face in FreeType, opened from the program's bytes as the
// painter opens it.
class StrikeAgainstFreeType : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(FT_Init_FreeType(&library_), 0);
        const std::span<const unsigned char> bytes = builtInFace();
        ASSERT_EQ(FT_New_Memory_Face(library_, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face_), 0);
    }
    void TearDown() override {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// The painter draws from the strike again after each test.
class StrikeAndFreeTypePaths : public ::testing::Test {
protected:
    void TearDown() override { useBuiltInStrike(true); }
};

}  // namespace

TEST_F(StrikeAgainstFreeType, EveryGlyphIsFreeTypesRendering) {
    ASSERT_FALSE(builtInStrikePixelSizes().empty());
    for (const int pixelSize : builtInStrikePixelSizes()) {
        const std::optional<StrikeSize> size = builtInStrikeAt(pixelSize);
        ASSERT_TRUE(size) << pixelSize;
        ASSERT_EQ(FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)), 0);
        for (char32_t c = 0; c < 0x100; ++c) {
            const std::string where = std::to_string(pixelSize) + " px, U+" + std::to_string(unsigned{c});
            const unsigned index = glyphIndexOf(face_, c);
            const std::optional<StrikeGlyph> glyph = builtInStrikeGlyph(*size, c);
            // Every printable Latin-1 character the face has, and no other.
            ASSERT_EQ(glyph.has_value(), printableLatin1(c) && index != 0) << where;
            if (!glyph) continue;
            const GlyphInk ink = renderGlyph(face_, index, pixelSize);
            EXPECT_EQ(glyph->glyph, index) << where;
            EXPECT_EQ(glyph->advance, ink.advance) << where;
            ASSERT_EQ(glyph->runs.size(), ink.runs.size()) << where;
            for (std::size_t i = 0; i < ink.runs.size(); ++i) {
                EXPECT_EQ(glyph->runs[i].dy, ink.runs[i].dy) << where << ", run " << i;
                EXPECT_EQ(glyph->runs[i].dx, ink.runs[i].dx) << where << ", run " << i;
                EXPECT_EQ(glyph->runs[i].length, ink.runs[i].length) << where << ", run " << i;
            }
        }
    }
}

TEST_F(StrikeAndFreeTypePaths, EachSizesMetricsAreThoseMeasuredThroughFreeType) {
    useBuiltInStrike(false);
    for (const int pixelSize : builtInStrikePixelSizes()) {
        const std::optional<StrikeSize> size = builtInStrikeAt(pixelSize);
        ASSERT_TRUE(size);
        const TextBox box = measureText(pixelSize, U"0");
        EXPECT_EQ(size->ascent, box.ascent) << pixelSize;
        EXPECT_EQ(size->descent, box.descent) << pixelSize;
        EXPECT_GT(size->ascent, 0) << pixelSize;
    }
}

// The strike holds the sizes of the usual texts: 6 to 12 pt at 96 dpi, the
// EAN digits at each factor, and the default text size at the default
// module width in a file at the window's default resolution.
TEST(BuiltInStrike, HoldsTheUsualTextSizes) {
    std::vector<int> usual;
    for (int points = 6; points <= 12; ++points) usual.push_back(pointsToPixels(points, 96));
    for (int factor = 1; factor <= 3; ++factor) usual.push_back(pointsToPixels(eanPointSize(factor), 96));
    usual.push_back(pointsToPixels(DrawRequest{}.textSize, 96) *
                    printModule(kDefaultModuleMicrometres, kDefaultSaveDpi).dots);
    for (const int pixelSize : usual) EXPECT_TRUE(builtInStrikeAt(pixelSize)) << pixelSize;
    for (const int pixelSize : {0, 7, 10, 14, 65, 400}) EXPECT_FALSE(builtInStrikeAt(pixelSize)) << pixelSize;
}

// Each text at each size of the strike, drawn from it and through FreeType
// (the painter told to pass the strike by), gives the same cell and the
// same picture. Among them texts the strike holds only in part: a
// character beyond Latin-1 or a soft hyphen, which need the face and
// HarfBuzz at a size of the strike.
TEST_F(StrikeAndFreeTypePaths, ATextFromTheStrikeIsThePictureFreeTypeDraws) {
    const std::u32string texts[] = {
        U"4006381333931",
        U"0123456789",
        U"ISBN 978-3-16-148410-0",
        U"AVATAR Typo, Wolf! (x) [y] {z} @#$%&*+/<=>?^_`|~\\\"'",
        U"Gr\u00F6\u00DFe \u00C4\u00D6\u00DC \u00E4\u00F6\u00FC \u00E9\u00E8\u00EA \u00BF\u00A1 \u00A9\u00AE\u00B0"
        U"\u00B1\u00B5\u00BD\u00FF",
        U"a\u00A0b",
        U"5 \u03A9 AV",
        U"Tren\u00ADnung",
    };
    for (const int pixelSize : builtInStrikePixelSizes()) {
        for (const std::u32string& text : texts) {
            const std::string where = std::to_string(pixelSize) + " px, text " + std::to_string(&text - texts);
            const auto draw = [&](bool fromStrike) {
                useBuiltInStrike(fromStrike);
                const TextBox box = measureText(pixelSize, text);
                MonoPicture picture(box.width + 6, box.ascent + box.descent + 6);
                std::memset(picture.bits(), 0, picture.sizeInBytes());  // black around the cell
                paintText(picture, pixelSize, 3, 3, text);
                return std::make_pair(box, picture);
            };
            const auto [strikeBox, fromStrike] = draw(true);
            const auto [freeTypeBox, throughFreeType] = draw(false);
            EXPECT_EQ(strikeBox.width, freeTypeBox.width) << where;
            EXPECT_EQ(strikeBox.ascent, freeTypeBox.ascent) << where;
            EXPECT_EQ(strikeBox.descent, freeTypeBox.descent) << where;
            EXPECT_GT(strikeBox.width, 0) << where;
            EXPECT_TRUE(fromStrike == throughFreeType) << where;
        }
    }
}

namespace {

// What a fresh process draws, and how many FreeType faces that opens.
struct FreshDrawing {
    const char* name;
    unsigned long long faces;
};

const FreshDrawing kFreshDrawings[] = {
    {"ean13", 0},        // its digits at 8 pt, 96 dpi
    {"ean13 300", 0},    // the same at 0,33 mm and 300 dpi
    {"10 px", 1},        // a size the strike does not hold
    {"beyond", 1},       // a character beyond Latin-1, shaped by HarfBuzz in the face
    {"ean13 10 px", 1},  // the strike first, FreeType when a text needs it
};

void drawFresh(const std::string& name) {
    DrawRequest r;
    r.symbology = Symbology::EAN13;
    r.data = U"400638133393";
    const Symbol ean13 = *draw(r).symbol;
    MonoPicture picture(200, 60);
    std::memset(picture.bits(), 0, picture.sizeInBytes());
    if (name == "ean13" || name == "ean13 10 px") paintPicture(ean13, 96);
    if (name == "ean13 300")
        for (const TextItem& item : ean13.texts)
            paintText(picture, pointsToPixels(item.pointSize, 96) * 4, 0, 0, item.text);
    if (name == "10 px" || name == "ean13 10 px") paintText(picture, 10, 0, 0, U"123");
    if (name == "beyond") paintText(picture, 11, 0, 0, U"5 \u03A9");
}

}  // namespace

// In a fresh process (this test program again, told so by its
// environment): the EAN-13's texts are drawn without a FreeType face.
TEST(BuiltInStrike, AFreshProcessDrawsAnEAN13WithoutAFreeTypeFace) {
    if (const char* name = std::getenv("TARVEL_TEST_STRIKE_DRAWING")) {
        drawFresh(name);
        _exit(static_cast<int>(textFreeTypeFaces()));
    }
    for (const FreshDrawing& fresh : kFreshDrawings) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setenv("TARVEL_TEST_STRIKE_DRAWING", fresh.name, 1);
            execl("/proc/self/exe", "tarvel_render_tests",
                  "--gtest_filter=BuiltInStrike.AFreshProcessDrawsAnEAN13WithoutAFreeTypeFace",
                  static_cast<char*>(nullptr));
            _exit(100);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << fresh.name;
        EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(fresh.faces)) << fresh.name << " (100: no child)";
    }
}
