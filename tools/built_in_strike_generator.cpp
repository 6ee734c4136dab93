// Build-time generator of the built-in face's strike
// (render/built_in_strike.*): FreeType's rendering of
// data/fonts/LiberationSans-Regular.ttf for every printable Latin-1
// character the face has, at the pixel sizes barcode texts usually have,
// through the painter's own code (render/free_type_glyphs.*) and with the
// face opened as the painter opens it: from memory, face 0, at
// FT_Set_Pixel_Sizes(0, size). With it the painter draws the usual barcode
// text without starting FreeType, which would cost a one-symbol start of
// tarvel-cli a good part of its time and memory.
//
//   built_in_strike_generator <face.ttf> <output.inc>
//
// The output is pointer-free constant data in small integer types; the
// generator stops with a message when a value does not fit its type.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "tools/generated_file.h"
#include "render/free_type_glyphs.h"

namespace {

// Why these sizes: render/built_in_strike.h. Ascending.
constexpr int kPixelSizes[] = {8, 9, 11, 12, 13, 15, 16, 23, 44};

// The characters the painter places from the built-in shaping table, as
// render/text_raster.cpp's printableLatin1(); the soft hyphen is shaped
// with its whole text.
bool printableLatin1(char32_t u) { return u >= 0x20 && u <= 0xFF && (u < 0x7F || u >= 0xA0) && u != 0xAD; }

template <typename T>
bool fits(long long v) {
    return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
}

struct Failure {
    std::string what;
};

template <typename T>
long long checked(long long v, const char* what) {
    if (!fits<T>(v)) throw Failure{std::string(what) + " " + std::to_string(v) + " does not fit its type"};
    return v;
}

// Rows of numbers, several to a line.
class ListWriter {
public:
    explicit ListWriter(std::ostringstream& out) : out_(out) {}
    void add(const std::string& item) {
        if (count_ % 12 == 0) out_ << (count_ ? "\n    " : "    ");
        else out_ << ' ';
        out_ << item << ',';
        ++count_;
    }
    void end() { out_ << "\n"; }

private:
    std::ostringstream& out_;
    unsigned count_ = 0;
};

std::string strikeOf(FT_Face face, std::ostream& summary) {
    std::vector<char32_t> chars;
    for (char32_t c = 0; c < 256; ++c)
        if (printableLatin1(c) && tarvel::glyphIndexOf(face, c) != 0) chars.push_back(c);

    std::ostringstream out;
    const auto count = [](std::size_t n) { return std::to_string(n); };
    out << "constexpr std::array<std::uint8_t, " << std::size(kPixelSizes) << "> kStrikePixelSizes = {";
    for (int size : kPixelSizes) out << checked<std::uint8_t>(size, "pixel size") << ", ";
    out << "};\n\n";

    std::ostringstream metrics, advances, firstRuns, runs;
    ListWriter advanceList(advances), firstRunList(firstRuns), runList(runs);
    std::size_t runCount = 0;
    for (int size : kPixelSizes) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0)
            throw Failure{"no size " + std::to_string(size)};
        const tarvel::LineMetrics line = tarvel::lineMetrics(face, size);
        metrics << "    {" << checked<std::uint8_t>(line.ascent, "ascent") << ", "
                << checked<std::uint8_t>(line.descent, "descent") << "},\n";
        std::size_t sizeRuns = 0;
        for (char32_t c : chars) {
            const tarvel::GlyphInk ink = tarvel::renderGlyph(face, tarvel::glyphIndexOf(face, c), size);
            advanceList.add(std::to_string(checked<std::uint8_t>(ink.advance, "advance")));
            firstRunList.add(std::to_string(checked<std::uint32_t>(static_cast<long long>(runCount), "run")));
            for (const tarvel::GlyphInk::Run& r : ink.runs)
                runList.add("{" + std::to_string(checked<std::int8_t>(r.dy, "row")) + ", " +
                            std::to_string(checked<std::int8_t>(r.dx, "column")) + ", " +
                            std::to_string(checked<std::uint8_t>(r.length, "run length")) + "}");
            runCount += ink.runs.size();
            sizeRuns += ink.runs.size();
        }
        summary << size << " px: " << sizeRuns << " runs\n";
    }
    firstRunList.add(std::to_string(runCount));
    advanceList.end();
    firstRunList.end();
    runList.end();

    out << "constexpr std::array<StrikeMetrics, " << std::size(kPixelSizes) << "> kStrikeMetrics = {{\n"
        << metrics.str() << "}};\n\n";
    out << "constexpr std::array<std::uint8_t, " << count(chars.size()) << "> kStrikeChars = {";
    for (char32_t c : chars) out << unsigned{c} << ", ";
    out << "};\n\n";
    out << "constexpr std::array<std::uint8_t, 256> kStrikeSlot = [] {\n"
           "    std::array<std::uint8_t, 256> slots{};\n"
           "    slots.fill(kNoSlot);\n"
           "    for (std::size_t i = 0; i < kStrikeChars.size(); ++i) slots[kStrikeChars[i]] = "
           "static_cast<std::uint8_t>(i);\n"
           "    return slots;\n"
           "}();\n\n";
    out << "constexpr std::array<std::uint16_t, " << count(chars.size()) << "> kStrikeGlyphIndex = {";
    for (char32_t c : chars) out << checked<std::uint16_t>(tarvel::glyphIndexOf(face, c), "glyph") << ", ";
    out << "};\n\n";
    const std::size_t entries = chars.size() * std::size(kPixelSizes);
    out << "constexpr std::array<std::uint8_t, " << count(entries) << "> kStrikeAdvance = {\n"
        << advances.str() << "};\n\n";
    out << "constexpr std::array<std::uint32_t, " << count(entries + 1) << "> kStrikeFirstRun = {\n"
        << firstRuns.str() << "};\n\n";
    out << "constexpr std::array<StrikeRun, " << count(runCount) << "> kStrikeRuns = {{\n" << runs.str() << "}};\n";
    summary << chars.size() << " characters, " << runCount << " runs, about " << (runCount * 3 + entries * 5) / 1024
            << " KB\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: built_in_strike_generator <face.ttf> <output.inc>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    std::vector<unsigned char> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (size <= 0 || !in || in.gcount() != size) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::cerr << "cannot start FreeType\n";
        return 1;
    }
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0) {
        std::cerr << argv[1] << ": no font\n";
        FT_Done_FreeType(library);
        return 1;
    }
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    std::ostringstream out, summary;
    out << "// Generated by tools/built_in_strike_generator.cpp from data/fonts/LiberationSans-Regular.ttf\n"
           "// with FreeType "
        << major << '.' << minor << '.' << patch << ". Do not edit.\n\n";
    try {
        out << strikeOf(face, summary);
    } catch (const Failure& failure) {
        std::cerr << argv[1] << ": " << failure.what << "\n";
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return 1;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    if (!tools::writeIfChanged(argv[2], out.str())) return 1;
    std::cout << summary.str();
    return 0;
}
