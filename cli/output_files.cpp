#include "cli/output_files.h"

#include <algorithm>
#include <cstdio>

#include "cli/option_parser.h"
#include "cli/utf8_text.h"
#include "core/text.h"
#include "export/sized_files.h"
#include "render/paint_picture.h"

namespace tarvel::cli {

namespace {

// Room kept for the longest ending and the writer's temporary suffix within
// the 255 bytes most file systems allow for a name.
constexpr std::size_t kMaxStemBytes = 200;

bool isPathSeparatorOrControl(char32_t c) { return c == U'/' || c == U'\\' || isControl(c); }

bool breaksLine(char32_t c) { return isControl(c) || c == U'\u2028' || c == U'\u2029'; }

// The text with every `field` replaced by `value`.
std::string replacedAll(std::string text, std::string_view field, const std::string& value) {
    for (std::size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size()))
        text.replace(at, field.size(), value);
    return text;
}

}  // namespace

MonoPicture paintForFiles(const Symbol& symbol, const FileRequest& request) {
    if (request.module) return paintSizedPicture({symbol, kDpi, *request.module});
    return paintPicture(symbol, kDpi);
}

std::vector<OutputFile> makeFiles(const Symbol& symbol, const FileRequest& request, MonoPicture painted) {
    // Without a module width the raster files state the screen's 96 dots
    // per inch (FileInput's default), as pictures painted for it always
    // stated it. The PDF is the one of "Speichern unter…": without a module
    // width one pixel of the symbol is one dot at the text's resolution.
    FileInput input;
    input.symbol = &symbol;
    input.textDpi = kDpi;
    input.reference = request.reference;
    input.module = request.module;
    if (std::any_of(request.formats.begin(), request.formats.end(), [](FileFormat f) { return !drawnFromSymbol(f); }))
        input.picture = painted.empty() ? paintForFiles(symbol, request) : std::move(painted);
    std::vector<OutputFile> files;
    files.reserve(request.formats.size());
    for (FileFormat f : request.formats)
        files.push_back({request.stem + fileFormatInfo(f).ending, fileBytes(f, input)});
    return files;
}

std::optional<NameTemplate> NameTemplate::parse(const std::string& text, std::string* error) {
    // The literal parts must already be a safe name on their own; the
    // fields are checked when they are filled in.
    const std::string literal =
        replacedAll(replacedAll(replacedAll(text, "{n}", "1"), "{data}", "x"), "{completed}", "x");
    if (literal.find_first_of("{}") != std::string::npos) {
        *error = "--name kennt nur die Felder {n}, {data} und {completed}: »" + shownSafely(text) + "«";
        return std::nullopt;
    }
    if (!stemIsSafe(literal)) {
        *error =
            "--name muss einen Dateinamen ohne Pfad ergeben (kein /, kein \\, kein Punkt am Anfang, keine "
            "Steuerzeichen, höchstens " +
            std::to_string(kMaxStemBytes) + " Bytes): »" + shownSafely(text) + "«";
        return std::nullopt;
    }
    NameTemplate t;
    t.text_ = text;
    return t;
}

std::string NameTemplate::stem(long long lineNumber, const std::string& data, const std::string& completed) const {
    // Each field only where the template has it: a batch makes a name per line.
    std::string out = text_;
    if (out.find("{n}") != std::string::npos) out = replacedAll(std::move(out), "{n}", std::to_string(lineNumber));
    if (out.find("{data}") != std::string::npos) out = replacedAll(std::move(out), "{data}", safeForFileName(data));
    if (out.find("{completed}") != std::string::npos)
        out = replacedAll(std::move(out), "{completed}", safeForFileName(completed));
    return stemIsSafe(out) ? out : std::string();
}

bool NameTemplate::setsLinesApart() const {
    const std::size_t field = text_.find('{');
    if (field == std::string::npos || text_.compare(field, 3, "{n}") != 0) return false;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (std::any_of(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(field), isDigit)) return false;
    const std::size_t after = field + 3;
    return after == text_.size() || (text_[after] != '{' && !isDigit(text_[after]));
}

std::string safeForFileName(const std::string& data) {
    Text characters = decodedUtf8(data);
    for (char32_t& c : characters)
        if (isPathSeparatorOrControl(c)) c = U'_';
    for (char32_t& c : characters) {
        if (c != U'.') break;
        c = U'_';
    }
    return toUtf8(characters);
}

bool stemIsSafe(const std::string& stem) {
    if (stem.empty() || stem.front() == '.' || stem.size() > kMaxStemBytes) return false;
    const Text characters = decodedUtf8(stem);
    return std::none_of(characters.begin(), characters.end(), isPathSeparatorOrControl);
}

std::string shownSafely(const std::string& text) { return shownText(decodedUtf8(text)); }

std::string oneLine(const std::string& text) {
    const Text characters = decodedUtf8(text);
    if (isUtf8(text) && std::none_of(characters.begin(), characters.end(), breaksLine)) return text;
    std::string out;
    out.reserve(text.size() + 8);
    for (const char32_t c : characters) {
        if (breaksLine(c)) {
            char code[16];
            std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(c));
            out += code;
        } else {
            out += toUtf8(TextView(&c, 1));
        }
    }
    return out;
}

}  // namespace tarvel::cli
