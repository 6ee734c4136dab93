/*
 * Splits arguments into options, values and positional texts, and lays out the help from the same
 * option table. parse() must run before isSet(), value() and values() have anything to report; it
 * records each result in given_ at the option's index in options_. Mistakes do not stop it: they
 * are kept for the caller, and the return value tells whether there were some. The help side
 * measures and breaks text in UTF-16 units, converting from UTF-8 and back around helpEntry.
 */
#include "cli/option_parser.h"

#include <algorithm>
#include <cstdint>

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "cli/utf8_text.h"
#include "core/text.h"

namespace tarvel::cli {

namespace {

// The help's columns are counted in UTF-16 units, as its layout has always
// been: every character of the descriptions is one unit.
std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    // UTF-8 needs at least as many bytes as UTF-16 needs units, so this is enough room.
    out.reserve(utf8.size());
    for (char32_t c : decodedUtf8(utf8)) {
        if (c > 0xFFFF) {
            out += static_cast<char16_t>(U16_LEAD(c));
            out += static_cast<char16_t>(U16_TRAIL(c));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view utf16) {
    Text text;
    text.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // Joins a surrogate pair into one character and steps over its second half. A half without
        // its partner is passed on as it is.
        if (U16_IS_LEAD(c) && i + 1 < utf16.size() && U16_IS_TRAIL(utf16[i + 1]))
            c = static_cast<char32_t>(U16_GET_SUPPLEMENTARY(c, utf16[++i]));
        text += c;
    }
    return tarvel::toUtf8(text);
}

// Where a description may be broken: white space, Unicode's space
// separators included.
bool isBreakable(char16_t c) {
    // The no-break spaces 0xA0 and 0x202F count too, so they do not hold words together in a
    // description.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

constexpr int kLineWidth = 79;
constexpr int kMostNamesWidth = 50;
constexpr std::u16string_view kIndent = u"  ";

}  // namespace

bool isUtf8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int32_t>(bytes.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        // Moves i past one character or one ill-formed sequence, and sets c negative for the
        // latter. An empty text is valid.
        U8_NEXT(data, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::size_t utf16Length(std::string_view utf8) { return toUtf16(utf8).size(); }

OptionParser::OptionParser(std::vector<OptionSpec> options) : options_(std::move(options)), given_(options_.size()) {}

// Returns the index shared by options_ and given_, or -1. All names of an option lead to the same
// index, and the comparison is exact, with case.
int OptionParser::find(std::string_view name) const {
    for (std::size_t i = 0; i < options_.size(); ++i)
        for (const std::string& n : options_[i].names)
            if (n == name) return static_cast<int>(i);
    return -1;
}

// Handles one option; next is parse()'s own loop index, moved on when the value is the following
// argument. Returns false after noting an unknown name or a value error.
bool OptionParser::take(std::string_view name, const std::string& argument, std::size_t& next,
                        const std::vector<std::string>& arguments) {
    const int index = find(name);
    if (index < 0) {
        unknown_.emplace_back(name);
        return false;
    }
    Given& given = given_[static_cast<std::size_t>(index)];
    given.set = true;
    // The first "=" separates, so --data=a=b has the value "a=b", and --out= has an empty value,
    // which still counts as given.
    const std::size_t assign = argument.find('=');
    if (options_[static_cast<std::size_t>(index)].valueName.empty()) {
        if (assign == std::string::npos) return true;
        valueErrorAt_ = argument.substr(0, assign);
        return false;
    }
    if (assign != std::string::npos) {
        given.values.push_back(argument.substr(assign + 1));
        return true;
    }
    if (next + 1 >= arguments.size()) {
        valueErrorAt_ = argument;
        ++next;
        return false;
    }
    // Taken whatever it looks like, so "--batch -" and "--data -5" work without "=".
    given.values.push_back(arguments[++next]);
    return true;
}

bool OptionParser::parse(const std::vector<std::string>& arguments) {
    // Clears what an earlier call left, so one parser can read several argument lists.
    given_.assign(options_.size(), {});
    positional_.clear();
    unknown_.clear();
    valueErrorAt_.clear();
    bool ok = true;
    bool onlyArguments = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is too short to be an option and counts as positional, as does everything
        // after "--".
        if (onlyArguments || argument.size() < 2 || argument[0] != '-') {
            positional_.push_back(argument);
        } else if (argument == "--") {
            onlyArguments = true;
        } else {
            // One dash or two, the name runs to the first "=".
            const std::size_t dashes = argument[1] == '-' ? 2 : 1;
            const std::string_view rest = std::string_view(argument).substr(dashes);
            // take() stands before "&& ok" so that it still runs after an earlier error; the other
            // way round, later options would be skipped.
            ok = take(rest.substr(0, rest.find('=')), argument, i, arguments) && ok;
        }
    }
    return ok;
}

bool OptionParser::isSet(std::string_view name) const {
    const int index = find(name);
    return index >= 0 && given_[static_cast<std::size_t>(index)].set;
}

std::string OptionParser::value(std::string_view name) const {
    const int index = find(name);
    if (index < 0) return {};
    const Given& given = given_[static_cast<std::size_t>(index)];
    // The last value given wins. The default applies when there is none, which for a flag is the
    // empty text.
    return given.values.empty() ? options_[static_cast<std::size_t>(index)].defaultValue : given.values.back();
}

std::vector<std::string> OptionParser::values(std::string_view name) const {
    const int index = find(name);
    if (index < 0) return {};
    return given_[static_cast<std::size_t>(index)].values;
}

// Sets the names in a left column and the description, wrapped, beside it. An empty description
// leaves just the names, printed by the loop at the end.
std::string helpEntry(std::string_view names, int namesWidth, std::string_view description) {
    const std::u16string name = toUtf16(names);
    const std::u16string text = toUtf16(description);
    const auto width = static_cast<std::size_t>(namesWidth);
    // Names longer than their column go on over the lines that follow.
    std::size_t nameShown = 0;
    const auto nextNamePart = [&] {
        // Once the names are used up this yields blanks alone, which keeps the description's later
        // lines aligned.
        std::u16string part = name.substr(std::min(nameShown, name.size()), width);
        nameShown += part.size();
        if (part.size() < width) part.append(width - part.size(), u' ');
        return part;
    };
    std::u16string out;
    // The 1 is the space between the columns. At the greatest names width of 50 this leaves 79 -
    // 53 = 26 units for the description.
    const int room = kLineWidth - (static_cast<int>(kIndent.size()) + namesWidth + 1);
    std::size_t lineStart = 0;
    std::ptrdiff_t lastSpace = -1;
    int column = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        ++column;
        const char16_t c = text[i];
        if (isBreakable(c)) lastSpace = static_cast<std::ptrdiff_t>(i);
        std::size_t breakAt = 0, nextStart = 0;
        bool breaks = true;
        if (column > room && lastSpace != -1) {
            // Full: the line ends at its last space.
            breakAt = static_cast<std::size_t>(lastSpace);
            nextStart = breakAt + 1;
        } else if ((column > room - 1 && lastSpace == -1) || i == text.size() - 1) {
            // Full without a space to break at, or the end of the text.
            breakAt = nextStart = i + 1;
        } else if (c == u'\n') {
            breakAt = i;
            nextStart = i + 1;
        } else {
            breaks = false;
        }
        if (!breaks) continue;
        out += kIndent;
        out += nextNamePart();
        out += u' ';
        out += std::u16string_view(text).substr(lineStart, breakAt - lineStart);
        out += u'\n';
        column = 0;
        lastSpace = -1;
        lineStart = nextStart;
        // No line starts with a space. The character a line starts with
        // is never counted towards its width, nor looked at as a place to
        // break: the layout has always been so.
        if (lineStart < text.size() && isBreakable(text[lineStart])) ++lineStart;
        // Goes back to the start of the new line, so the characters after the last space are
        // scanned again and counted there.
        i = lineStart;
    }
    while (nameShown < name.size()) {
        out += kIndent;
        out += name.substr(nameShown, width);
        nameShown += width;
        out += u'\n';
    }
    return toUtf8(out);
}

std::string OptionParser::helpText(std::string_view program, std::string_view description) const {
    std::string text = "Aufruf: " + std::string(program);
    if (!options_.empty()) text += " [Optionen]";
    text += '\n';
    if (!description.empty()) text += std::string(description) + '\n';
    text += '\n';
    if (!options_.empty()) text += "Optionen:\n";
    // The names are put together first, because the column width depends on the longest of them.
    std::vector<std::string> names;
    std::size_t longest = 0;
    for (const OptionSpec& option : options_) {
        std::string shown;
        for (const std::string& name : option.names) {
            if (!shown.empty()) shown += ", ";
            shown += (name.size() == 1 ? "-" : "--") + name;
        }
        if (!option.valueName.empty()) shown += " <" + option.valueName + '>';
        longest = std::max(longest, utf16Length(shown));
        names.push_back(std::move(shown));
    }
    // One more than the longest name, up to 50; longer names are broken by helpEntry.
    const int width = std::min(kMostNamesWidth, static_cast<int>(longest) + 1);
    for (std::size_t i = 0; i < options_.size(); ++i) text += helpEntry(names[i], width, options_[i].description);
    return text;
}

}  // namespace tarvel::cli
