#include "render/text_raster.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "render/built_in_shaping.h"
#include "render/built_in_strike.h"
#include "render/fontconfig_functions.h"
#include "render/free_type_glyphs.h"
#include "render/harfbuzz_functions.h"

// The built-in face's bytes, in the source the build generates from
// data/fonts/ (data/fonts/embed_font.cmake).
namespace tarvel::embedded {
extern const unsigned char kBuiltInFace[];
extern const std::size_t kBuiltInFaceSize;
}  // namespace tarvel::embedded

namespace tarvel {

namespace {

// ---------------------------------------------------------------------------
// Font files: the built-in face, and the fonts fontconfig names for the
// characters it lacks, each read once per process.

struct FontFile {
    std::string name;  // as messages name it
    std::string path;  // empty for the built-in face
    int faceIndex = 0;
    std::vector<unsigned char> storage;  // the bytes of a file read from disk
    std::span<const unsigned char> bytes;

    // HarfBuzz's view of the bytes, made (and HarfBuzz loaded) when a text
    // in the font is first shaped; immutable, shared by all threads.
    hb_face_t* shapingFace() const {
        std::call_once(shapingFaceMade_, [this] {
            const HarfBuzzFunctions& hb = harfBuzz();
            hb_blob_t* blob = hb.blob_create(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_READONLY, nullptr,
                                             nullptr);
            shapingFace_ = hb.face_create(blob, static_cast<unsigned>(faceIndex));
            hb.blob_destroy(blob);
            hb.face_make_immutable(shapingFace_);
        });
        return shapingFace_;
    }

private:
    mutable std::once_flag shapingFaceMade_;
    mutable hb_face_t* shapingFace_ = nullptr;
};

[[noreturn]] void refuseFont(const std::string& why) {
    throw ConvertError("Der Text des Barcodes kann nicht gezeichnet werden: " + why);
}

std::unique_ptr<FontFile> readFontFile(const std::string& path, int faceIndex) {
    auto file = std::make_unique<FontFile>();
    file->name = "die Schriftdatei \xE2\x80\x9E" + path + "\xE2\x80\x9C";
    file->path = path;
    file->faceIndex = faceIndex;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size > 0 && size <= std::numeric_limits<unsigned>::max()) {
        file->storage.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(file->storage.data()), size);
    }
    if (size <= 0 || !in || in.gcount() != size) refuseFont(file->name + " kann nicht gelesen werden");
    file->bytes = file->storage;
    return file;
}

// The built-in face, straight from the program's own bytes: no file, no
// font configuration.
const FontFile& builtInFontFile() {
    static const FontFile* const file = [] {
        auto* f = new FontFile;
        f->name = std::string("die eingebaute Schrift \xE2\x80\x9E") + kBuiltInFaceFamily + "\xE2\x80\x9C";
        f->bytes = builtInFace();
        return f;
    }();
    return *file;
}

std::atomic<bool> builtInFaceOpened{false};

// A fontconfig pattern, released with the object.
struct Pattern {
    FcPattern* p;
    explicit Pattern(FcPattern* pattern) : p(pattern) {}
    Pattern(Pattern&& other) noexcept : p(std::exchange(other.p, nullptr)) {}
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;
    Pattern& operator=(Pattern&&) = delete;
    ~Pattern() {
        if (p) fontconfig().PatternDestroy(p);
    }
};

// The built-in face's family as fontconfig completes a request for it, as
// Qt's font database does when it looks for a character's fallback.
Pattern familyRequest() {
    const FontconfigFunctions& fc = fontconfig();
    Pattern request(fc.NameParse(reinterpret_cast<const FcChar8*>(kBuiltInFaceFamily)));
    if (!request.p) throw std::bad_alloc();
    fc.ConfigSubstitute(nullptr, request.p, FcMatchPattern);
    fc.DefaultSubstitute(request.p);
    return request;
}

bool fileOf(const FcPattern* font, std::string& path, int& index) {
    const FontconfigFunctions& fc = fontconfig();
    FcChar8* file = nullptr;
    if (fc.PatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    path = reinterpret_cast<const char*>(file);
    index = 0;
    fc.PatternGetInteger(font, FC_INDEX, 0, &index);
    return true;
}

// A copy of the built-in face among the system's fonts (or the one the
// window gave Qt): it lacks what the built-in face lacks, and Qt passes
// over the family it falls back from.
bool isBuiltInFamily(const FcPattern* font) {
    const FontconfigFunctions& fc = fontconfig();
    FcChar8* family = nullptr;
    for (int i = 0; fc.PatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (family && fc.StrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(kBuiltInFaceFamily)) == 0)
            return true;
    return false;
}

// The fonts of the characters the built-in face lacks, kept to the
// process's end: threads that draw hold pointers to them. Made on the heap
// and never destroyed, so that no thread still drawing at exit meets a
// freed file.
class FallbackFonts {
public:
    static FallbackFonts& instance() {
        static FallbackFonts* const fonts = new FallbackFonts;
        return *fonts;
    }

    // The first font after the built-in face in fontconfig's order for its
    // family that has the character; nullptr when none has it. Loads
    // fontconfig the first time.
    const FontFile* fallbackFor(char32_t c) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = fallbackByChar_.find(c); it != fallbackByChar_.end()) return it->second;
        asked_ = true;
        const FontconfigFunctions& fc = fontconfig();
        const FontFile* found = nullptr;
        if (!ranked_) {
            const Pattern request = familyRequest();
            FcResult result = FcResultNoMatch;
            ranked_ = fc.FontSort(nullptr, request.p, FcFalse, nullptr, &result);
        }
        for (int i = 0; ranked_ && i < ranked_->nfont && !found; ++i) {
            FcCharSet* chars = nullptr;
            if (fc.PatternGetCharSet(ranked_->fonts[i], FC_CHARSET, 0, &chars) != FcResultMatch ||
                !fc.CharSetHasChar(chars, c) || isBuiltInFamily(ranked_->fonts[i]))
                continue;
            std::string path;
            int index = 0;
            if (!fileOf(ranked_->fonts[i], path, index)) continue;
            found = loaded(path, index);
        }
        fallbackByChar_.emplace(c, found);
        return found;
    }

    bool asked() const { return asked_; }

private:
    // A file that cannot be read is passed over for the next one.
    const FontFile* loaded(const std::string& path, int index) {
        for (const auto& f : files_)
            if (f->path == path && f->faceIndex == index) return f.get();
        try {
            files_.push_back(readFontFile(path, index));
        } catch (const ConvertError&) {
            return nullptr;
        }
        return files_.back().get();
    }

    std::mutex mutex_;
    std::atomic<bool> asked_{false};
    FcFontSet* ranked_ = nullptr;
    std::vector<std::unique_ptr<FontFile>> files_;
    std::unordered_map<char32_t, const FontFile*> fallbackByChar_;
};

// ---------------------------------------------------------------------------
// Glyphs: FreeType at one pixel size, in one thread (render/free_type_glyphs.h).

// How many FreeType faces the painters of this process have opened.
std::atomic<unsigned long long> freeTypeFacesOpened{0};

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library) != 0) throw std::bad_alloc();
    }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    ~FreeTypeLibrary() { FT_Done_FreeType(library); }
};

hb_font_funcs_t* glyphFunctions();

// One font file at one pixel size: its FreeType face, its glyphs and, once
// a text in it is shaped, its HarfBuzz font (whose advances are the hinted
// ones FreeType gives).
class SizedFace {
public:
    SizedFace(FT_Library library, const FontFile& file, int pixelSize) : file_(file), pixelSize_(pixelSize) {
        if (FT_New_Memory_Face(library, file.bytes.data(), static_cast<FT_Long>(file.bytes.size()), file.faceIndex,
                               &face_) != 0)
            refuseFont(file.name + " ist keine lesbare Schrift");
        ++freeTypeFacesOpened;
        if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            FT_Done_Face(face_);
            refuseFont(file.name +
                       " hat keine Gr\xC3\xB6\xC3\x9F"
                       "e " +
                       std::to_string(pixelSize) + " Pixel");
        }
        metrics_ = lineMetrics(face_, pixelSize);
    }
    SizedFace(const SizedFace&) = delete;
    SizedFace& operator=(const SizedFace&) = delete;
    ~SizedFace() {
        if (font_) harfBuzz().font_destroy(font_);
        FT_Done_Face(face_);
    }

    // Made, and HarfBuzz loaded, when first asked for.
    hb_font_t* shapingFont() {
        if (font_) return font_;
        const HarfBuzzFunctions& hb = harfBuzz();
        hb_face_t* shapingFace = file_.shapingFace();
        font_ = hb.font_create(shapingFace);
        hb.font_set_funcs(font_, hb.font_funcs_reference(glyphFunctions()), this, nullptr);
        // The scale in 26.6 pixels, so that positions come out in 1/64 pixel.
        hb.font_set_scale(font_, pixelSize_ * 64, pixelSize_ * 64);
        hb.font_set_ppem(font_, static_cast<unsigned>(pixelSize_), static_cast<unsigned>(pixelSize_));
        return font_;
    }
    const LineMetrics& metrics() const { return metrics_; }

    unsigned glyphIndex(char32_t c) const { return glyphIndexOf(face_, c); }

    const GlyphInk& glyph(unsigned index) {
        std::unique_ptr<GlyphInk>& ink = glyphs_[index];
        if (!ink) ink = std::make_unique<GlyphInk>(renderGlyph(face_, index, pixelSize_));
        return *ink;
    }

private:
    const FontFile& file_;
    int pixelSize_;
    FT_Face face_ = nullptr;
    hb_font_t* font_ = nullptr;
    LineMetrics metrics_;
    std::unordered_map<unsigned, std::unique_ptr<GlyphInk>> glyphs_;
};

hb_bool_t nominalGlyph(hb_font_t*, void* face, hb_codepoint_t c, hb_codepoint_t* glyph, void*) {
    *glyph = static_cast<SizedFace*>(face)->glyphIndex(c);
    return *glyph != 0;
}

hb_position_t horizontalAdvance(hb_font_t*, void* face, hb_codepoint_t glyph, void*) {
    return static_cast<SizedFace*>(face)->glyph(glyph).advance * 64;
}

hb_font_funcs_t* glyphFunctions() {
    static hb_font_funcs_t* const functions = [] {
        const HarfBuzzFunctions& hb = harfBuzz();
        hb_font_funcs_t* f = hb.font_funcs_create();
        hb.font_funcs_set_nominal_glyph_func(f, nominalGlyph, nullptr, nullptr);
        hb.font_funcs_set_glyph_h_advance_func(f, horizontalAdvance, nullptr, nullptr);
        hb.font_funcs_make_immutable(f);
        return f;
    }();
    return functions;
}

// ---------------------------------------------------------------------------
// Texts: shaped, placed and stamped.
//
// Qt lays a line out in runs of one script and one font, each shaped by
// HarfBuzz; every glyph's advance is then rounded to whole pixels on its
// own, while a glyph's offset stays as HarfBuzz gives it, and a glyph is
// drawn at the whole pixel at or left of its position. Characters of no
// script of their own (digits, punctuation, the space) take the script of
// the text around them, and a text of them alone is shaped as "Common":
// for the text font that kerns by its old kerning table, which shares a
// pair's kerning between the advances of both glyphs and the second one's
// offset.

struct PlacedGlyph {
    const GlyphInk* ink;
    int x, y;  // of the pen on the baseline, from the text's pen position
};

struct LaidOutText {
    int cellWidth = 0;
    std::vector<PlacedGlyph> glyphs;
};

// A glyph as HarfBuzz places it, in 1/64 pixel, y upwards.
struct ShapedGlyph {
    unsigned index;
    hb_position_t advance, x, y;
};

// Characters the built-in shaping table holds (render/built_in_shaping.h):
// printable Latin-1. The soft hyphen is shaped with its whole text.
bool printableLatin1(char32_t u) { return u >= 0x20 && u <= 0xFF && (u < 0x7F || u >= 0xA0) && u != 0xAD; }

// The Latin-1 characters of the Latin script; all other printable ones are
// "Common" (Unicode's Scripts.txt).
bool latinLetter(char32_t u) {
    return (u >= U'A' && u <= U'Z') || (u >= U'a' && u <= U'z') || u == 0xAA || u == 0xBA ||
           (u >= 0xC0 && u <= 0xFF && u != 0xD7 && u != 0xF7);
}

// What shaping does with one printable Latin-1 character alone in the
// built-in face at one size: the glyph it shows and its advance.
struct CharGlyph {
    enum class State : unsigned char { Unknown, Simple, General };
    State state = State::Unknown;
    const GlyphInk* ink = nullptr;
    hb_position_t advance = 0;
};

// By the Latin-1 code, found when first asked.
using CharGlyphs = std::array<CharGlyph, 256>;

// The text font at one pixel size, with the fonts of the characters it
// lacks at the same size. At a size of the built-in strike
// (render/built_in_strike.h) its glyphs and metrics come from the strike,
// and its FreeType face is opened only when a text needs more.
struct FontAtSize {
    int pixelSize = 0;
    LineMetrics metrics;
    std::optional<StrikeSize> strike;
    std::unordered_map<char32_t, GlyphInk> struckGlyphs;  // from the strike, by character
    std::unique_ptr<SizedFace> text;                      // see TextPainter::textFace
    std::unordered_map<const FontFile*, std::unique_ptr<SizedFace>> fallbacks;
    CharGlyphs latin, common;  // as the two scripts shape them
};

// The pixel column of a position in 1/64 pixel: the one at or left of it.
int pixelAt(std::int64_t position) { return static_cast<int>(position >> 6); }

class TextPainter {
public:
    TextPainter() = default;
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;
    ~TextPainter() {
        clear();
        if (buffer_) harfBuzz().buffer_destroy(buffer_);
    }

    unsigned long long shapings() const { return shapings_; }

    void useStrike(bool used) {
        if (used == strikeUsed_) return;
        clear();
        strikeUsed_ = used;
    }

    TextBox measure(int pixelSize, TextView text) {
        FontAtSize& f = fontAt(pixelSize);
        const LaidOutText& laid = layOut(f, pixelSize, text);
        return {laid.cellWidth, f.metrics.ascent, f.metrics.descent};
    }

    void paint(MonoPicture& picture, int pixelSize, int x, int y, TextView text) {
        FontAtSize& f = fontAt(pixelSize);
        const LaidOutText& laid = layOut(f, pixelSize, text);
        fillWhite(picture, x, y, laid.cellWidth, f.metrics.ascent + f.metrics.descent);
        const int baseline = y + f.metrics.ascent;
        for (const PlacedGlyph& g : laid.glyphs) stamp(picture, *g.ink, x + g.x, baseline + g.y);
    }

private:
    static constexpr std::size_t kMaxFonts = 32;
    static constexpr std::size_t kMaxTexts = 64;

    struct CachedText {
        int pixelSize;
        Text text;
        LaidOutText laid;
    };

    void clear() {
        texts_.clear();
        fonts_.clear();
    }

    FontAtSize& fontAt(int pixelSize) {
        if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return *it->second;
        if (!textFile_) {
            textFile_ = &builtInFontFile();
            builtInFaceOpened = true;
        }
        if (fonts_.size() >= kMaxFonts) clear();
        auto f = std::make_unique<FontAtSize>();
        f->pixelSize = pixelSize;
        if (strikeUsed_) f->strike = builtInStrikeAt(pixelSize);
        if (f->strike) {
            f->metrics = {f->strike->ascent, f->strike->descent};
        } else {
            f->metrics = textFace(*f).metrics();
        }
        return *fonts_.emplace(pixelSize, std::move(f)).first->second;
    }

    // FreeType is started, and the text font's face opened at the size,
    // when a text first needs them.
    FT_Library freeType() {
        if (!library_) library_ = std::make_unique<FreeTypeLibrary>();
        return library_->library;
    }
    SizedFace& textFace(FontAtSize& f) {
        if (!f.text) f.text = std::make_unique<SizedFace>(freeType(), *textFile_, f.pixelSize);
        return *f.text;
    }

    SizedFace& faceFor(FontAtSize& f, int pixelSize, char32_t c) {
        SizedFace& text = textFace(f);
        if (text.glyphIndex(c) != 0) return text;
        const FontFile* file = FallbackFonts::instance().fallbackFor(c);
        if (!file) return text;  // shown as the text font's missing glyph
        std::unique_ptr<SizedFace>& face = f.fallbacks[file];
        if (!face) face = std::make_unique<SizedFace>(freeType(), *file, pixelSize);
        return *face;
    }

    // The glyphs HarfBuzz gives for text[from, to) in one face and script,
    // the whole text as context.
    const std::vector<ShapedGlyph>& shape(SizedFace& face, TextView text, std::size_t from, std::size_t to,
                                          hb_script_t script) {
        const HarfBuzzFunctions& hb = harfBuzz();
        if (!buffer_) {
            buffer_ = hb.buffer_create();
            if (!hb.buffer_allocation_successful(buffer_)) {
                hb.buffer_destroy(buffer_);
                buffer_ = nullptr;
                throw std::bad_alloc();
            }
        }
        hb.buffer_clear_contents(buffer_);
        hb.buffer_add_utf32(buffer_, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()),
                            static_cast<unsigned>(from), static_cast<int>(to - from));
        hb.buffer_set_script(buffer_, script);
        hb.buffer_set_direction(buffer_, hb.script_get_horizontal_direction(script) == HB_DIRECTION_RTL
                                             ? HB_DIRECTION_RTL
                                             : HB_DIRECTION_LTR);
        hb.buffer_guess_segment_properties(buffer_);  // the language
        hb.shape(face.shapingFont(), buffer_, nullptr, 0);
        ++shapings_;
        if (!hb.buffer_allocation_successful(buffer_)) throw std::bad_alloc();
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb.buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* positions = hb.buffer_get_glyph_positions(buffer_, &count);
        shaped_.clear();
        for (unsigned i = 0; i < count; ++i)
            shaped_.push_back(
                {infos[i].codepoint, positions[i].x_advance, positions[i].x_offset, positions[i].y_offset});
        return shaped_;
    }

    // Each character's script, those of none taking the script of the text
    // before them, or at the start the first one after them.
    void resolveScripts(TextView text) {
        const HarfBuzzFunctions& hb = harfBuzz();
        hb_unicode_funcs_t* unicode = hb.unicode_funcs_get_default();
        scripts_.assign(text.size(), HB_SCRIPT_COMMON);
        hb_script_t current = HB_SCRIPT_COMMON;
        std::size_t unresolved = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const hb_script_t s = hb.unicode_script(unicode, text[i]);
            if (s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN) {
                scripts_[i] = current;
                continue;
            }
            if (current == HB_SCRIPT_COMMON)
                std::fill(scripts_.begin() + static_cast<std::ptrdiff_t>(unresolved),
                          scripts_.begin() + static_cast<std::ptrdiff_t>(i), s);
            current = s;
            scripts_[i] = s;
            unresolved = i + 1;
        }
    }

    // The whole text shaped, in runs of one script and one face each.
    LaidOutText shapeWhole(FontAtSize& f, int pixelSize, TextView text) {
        resolveScripts(text);
        LaidOutText out;
        std::int64_t pen = 0;  // 1/64 pixel, always whole pixels
        for (std::size_t from = 0; from < text.size();) {
            SizedFace& face = faceFor(f, pixelSize, text[from]);
            std::size_t to = from + 1;
            while (to < text.size() && scripts_[to] == scripts_[from] && &faceFor(f, pixelSize, text[to]) == &face)
                ++to;
            for (const ShapedGlyph& g : shape(face, text, from, to, scripts_[from])) {
                out.glyphs.push_back({&face.glyph(g.index), pixelAt(pen + g.x), pixelAt(32 - std::int64_t{g.y})});
                pen += std::int64_t{roundedPixels(g.advance)} * 64;
            }
            from = to;
        }
        out.cellWidth = pixelAt(pen);
        return out;
    }

    // Recently drawn texts first: a redraw after a changed setting finds
    // its text at once. A text of printable Latin-1 is put together from
    // the built-in shaping table; any other is shaped once, whole.
    const LaidOutText& layOut(FontAtSize& f, int pixelSize, TextView text) {
        if (composeFromTable(f, text, composed_)) return composed_;
        for (auto it = texts_.begin(); it != texts_.end(); ++it) {
            if (it->pixelSize == pixelSize && it->text == text) {
                if (it != texts_.begin()) texts_.splice(texts_.begin(), texts_, it);
                return texts_.front().laid;
            }
        }
        LaidOutText laid = shapeWhole(f, pixelSize, text);
        if (texts_.size() >= kMaxTexts) texts_.pop_back();
        texts_.push_front({pixelSize, Text(text), std::move(laid)});
        return texts_.front().laid;
    }

    // A text of the face's plain Latin-1 glyphs is shaped glyph by glyph:
    // each glyph's advance is its own plus what kerning with its two
    // neighbours adds, each glyph's offset what kerning with the one before
    // it adds. So a text is placed by the kerning of its pairs, as HarfBuzz
    // shaped them for the built-in shaping table, in the text's script.
    // Returns false when a character or pair is one that shaping treats
    // otherwise (a ligature, a character from another font): HarfBuzz
    // shapes that text whole.
    bool composeFromTable(FontAtSize& f, TextView text, LaidOutText& out) {
        out.glyphs.clear();
        out.cellWidth = 0;
        bool latin = false;
        for (char32_t c : text) {
            if (!printableLatin1(c)) return false;
            latin = latin || latinLetter(c);
        }
        const ShapingScript script = latin ? ShapingScript::Latin : ShapingScript::Common;
        CharGlyphs& chars = latin ? f.latin : f.common;
        std::int64_t pen = 0;
        hb_position_t fromBefore = 0, offset = 0;  // the kerning with the glyph before
        for (std::size_t i = 0; i < text.size(); ++i) {
            const CharGlyph& glyph = charGlyph(f, chars, script, text[i]);
            if (glyph.state != CharGlyph::State::Simple) return false;
            hb_position_t advance = glyph.advance + fromBefore;
            out.glyphs.push_back({glyph.ink, pixelAt(pen + offset), 0});
            fromBefore = 0;
            offset = 0;
            if (i + 1 < text.size()) {
                const std::optional<PairAdjustment> pair =
                    builtInPairAdjustment(script, text[i], text[i + 1], f.pixelSize);
                if (!pair) return false;
                advance += pair->first;
                fromBefore = pair->second;
                offset = pair->secondOffset;
            }
            pen += std::int64_t{roundedPixels(advance)} * 64;
        }
        out.cellWidth = pixelAt(pen);
        return true;
    }

    // The glyph HarfBuzz showed for the character alone, at the advance
    // the glyph functions give it (glyphFunctions()): its hinted one. From
    // the strike where it holds the character, else from FreeType.
    const CharGlyph& charGlyph(FontAtSize& f, CharGlyphs& chars, ShapingScript script, char32_t c) {
        CharGlyph& glyph = chars[c];
        if (glyph.state != CharGlyph::State::Unknown) return glyph;
        glyph.state = CharGlyph::State::General;
        const BuiltInChar shaped = builtInChar(script, c);
        if (!shaped.simple) return glyph;
        // The face as FreeType reads it maps the character to that glyph.
        const std::optional<StrikeGlyph> struck = f.strike ? builtInStrikeGlyph(*f.strike, c) : std::nullopt;
        if (struck) {
            if (struck->glyph != shaped.glyph) return glyph;
            glyph.ink = &struckGlyph(f, c, *struck);
        } else {
            SizedFace& text = textFace(f);
            if (text.glyphIndex(c) != shaped.glyph) return glyph;
            glyph.ink = &text.glyph(shaped.glyph);
        }
        glyph.advance = glyph.ink->advance * 64;
        glyph.state = CharGlyph::State::Simple;
        return glyph;
    }

    // The strike's glyph as the painter stamps glyphs, made once per size.
    static const GlyphInk& struckGlyph(FontAtSize& f, char32_t c, const StrikeGlyph& struck) {
        const auto [at, made] = f.struckGlyphs.try_emplace(c);
        GlyphInk& ink = at->second;
        if (!made) return ink;
        ink.advance = struck.advance;
        ink.runs.reserve(struck.runs.size());
        for (const StrikeRun& r : struck.runs) ink.runs.push_back({r.dy, r.dx, r.length});
        return ink;
    }

    static void fillWhite(MonoPicture& picture, int x, int y, int w, int h);
    static void stamp(MonoPicture& picture, const GlyphInk& ink, int x, int y);

    std::unique_ptr<FreeTypeLibrary> library_;  // see freeType()
    bool strikeUsed_ = true;
    const FontFile* textFile_ = nullptr;
    hb_buffer_t* buffer_ = nullptr;  // made when a text is first shaped
    std::vector<ShapedGlyph> shaped_;
    std::vector<hb_script_t> scripts_;
    std::unordered_map<int, std::unique_ptr<FontAtSize>> fonts_;
    std::list<CachedText> texts_;
    LaidOutText composed_;  // the text being painted, kept for its memory
    unsigned long long shapings_ = 0;
};

// The bits of pixels x1..x2-1, x1 < x2, in a row whose leftmost pixel is
// the highest bit of its first byte: masks of the first and last byte they
// touch.
struct BitSpan {
    BitSpan(int x1, int x2)
        : first(x1 >> 3),
          last((x2 - 1) >> 3),
          firstMask(static_cast<std::uint8_t>(0xFFu >> (x1 & 7))),
          lastMask(static_cast<std::uint8_t>(0xFFu << (7 - ((x2 - 1) & 7)))) {}
    int first, last;
    std::uint8_t firstMask, lastMask;
};

void TextPainter::fillWhite(MonoPicture& picture, int x, int y, int w, int h) {
    const int x1 = std::max(x, 0), x2 = std::min(x + w, picture.width());
    const int y1 = std::max(y, 0), y2 = std::min(y + h, picture.height());
    if (x1 >= x2) return;
    const BitSpan span(x1, x2);
    for (int r = y1; r < y2; ++r) {
        std::uint8_t* row = picture.row(r);
        if (span.first == span.last) {
            row[span.first] |= static_cast<std::uint8_t>(span.firstMask & span.lastMask);
            continue;
        }
        row[span.first] |= span.firstMask;
        std::memset(row + span.first + 1, 0xFF, static_cast<std::size_t>(span.last - span.first - 1));
        row[span.last] |= span.lastMask;
    }
}

void TextPainter::stamp(MonoPicture& picture, const GlyphInk& ink, int x, int y) {
    for (const GlyphInk::Run& run : ink.runs) {
        const int r = y + run.dy;
        if (r < 0 || r >= picture.height()) continue;
        const int x1 = std::max(x + run.dx, 0), x2 = std::min(x + run.dx + run.length, picture.width());
        if (x1 >= x2) continue;
        const BitSpan span(x1, x2);
        std::uint8_t* row = picture.row(r);
        if (span.first == span.last) {
            row[span.first] &= static_cast<std::uint8_t>(~(span.firstMask & span.lastMask));
            continue;
        }
        row[span.first] &= static_cast<std::uint8_t>(~span.firstMask);
        std::memset(row + span.first + 1, 0, static_cast<std::size_t>(span.last - span.first - 1));
        row[span.last] &= static_cast<std::uint8_t>(~span.lastMask);
    }
}

// Each thread that draws keeps its own faces and glyphs: FreeType's are not
// to be shared between threads.
TextPainter& textPainter() {
    thread_local TextPainter painter;
    return painter;
}

}  // namespace

std::span<const unsigned char> builtInFace() { return {embedded::kBuiltInFace, embedded::kBuiltInFaceSize}; }

TextBox measureText(int pixelSize, TextView text) {
    if (pixelSize <= 0 || text.empty()) return {};
    return textPainter().measure(pixelSize, text);
}

void paintText(MonoPicture& picture, int pixelSize, int x, int y, TextView text) {
    if (pixelSize <= 0 || text.empty() || picture.empty()) return;
    textPainter().paint(picture, pixelSize, x, y, text);
}

unsigned long long textShapings() { return textPainter().shapings(); }

unsigned long long textFreeTypeFaces() { return freeTypeFacesOpened; }

void useBuiltInStrike(bool used) { textPainter().useStrike(used); }

bool textFaceOpened() { return builtInFaceOpened; }

bool fontconfigAsked() { return FallbackFonts::instance().asked(); }

}  // namespace tarvel
