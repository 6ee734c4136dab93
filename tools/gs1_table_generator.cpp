// Build-time generator of the GS1 Application Identifier table: reads the GS1
// Barcode Syntax Dictionary (data/gs1/gs1-syntax-dictionary.txt) and writes
// the constant data that core/gs1/ai_table.cpp includes, one row per AI (a
// range such as 3100-3105 becomes six rows sharing one component list).
//
//   gs1_table_generator <dictionary> <output.inc>
//
// The data holds no pointers, only numbers: every text lies in one char
// array (kGs1Texts) and is named by its offset and length; a row names its
// components as a range of kGs1Components, a component its linters as a
// range of kGs1ComponentLinters. So the table stays in read-only memory as
// the file holds it, with nothing for the loader to relocate when a
// position-independent program starts; ai_table.cpp makes the rows of
// string_views and spans from it on first use.
//
// Each entry of the dictionary: AIs [flags] components [attributes] [# title].
// The generator checks the form of every entry and stops with the line
// number of the first it cannot read, so a changed dictionary cannot pass
// into the program half understood. It knows nothing of what the linters
// mean; their names are carried as they stand.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Component {
    char type;  // N, X, Y, Z
    int minLength, maxLength;
    bool optional;
    std::vector<std::string> linters;
};

struct Entry {
    std::vector<std::string> ais;  // the range expanded
    bool predefinedLength = false, digitalLinkAttribute = false, primaryKey = false;
    std::vector<Component> components;
    std::string dlpkey, req, ex, title;
};

[[noreturn]] void fail(int line, const std::string& why) {
    std::cerr << "gs1-syntax-dictionary.txt:" << line << ": " << why << "\n";
    std::exit(1);
}

bool allDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::vector<std::string> expandRange(const std::string& token, int line) {
    const auto dash = token.find('-');
    const std::string first = token.substr(0, dash);
    const std::string last = dash == std::string::npos ? first : token.substr(dash + 1);
    if (!allDigits(first) || !allDigits(last) || first.size() != last.size() || first.size() < 2 || first.size() > 4 ||
        last < first)
        fail(line, "AI or range of AIs expected, not \"" + token + "\"");
    std::vector<std::string> out;
    for (int n = std::stoi(first); n <= std::stoi(last); ++n) {
        std::string ai = std::to_string(n);
        ai.insert(0, first.size() - ai.size(), '0');
        out.push_back(ai);
    }
    return out;
}

// "N13,csum,gcppos1", "[X..16]", "[N3],iso3166", "X..90".
Component readComponent(const std::string& token, int line) {
    Component c{};
    std::string spec = token;
    std::string rest;
    if (spec.front() == '[') {
        const auto close = spec.find(']');
        if (close == std::string::npos) fail(line, "\"]\" missing in \"" + token + "\"");
        c.optional = true;
        rest = spec.substr(close + 1);
        spec = spec.substr(1, close - 1);
    } else {
        const auto comma = spec.find(',');
        if (comma != std::string::npos) {
            rest = spec.substr(comma);
            spec = spec.substr(0, comma);
        }
    }
    if (spec.size() < 2 || std::string("NXYZ").find(spec[0]) == std::string::npos)
        fail(line, "component type N, X, Y or Z expected in \"" + token + "\"");
    c.type = spec[0];
    std::string length = spec.substr(1);
    const bool variable = length.rfind("..", 0) == 0;
    if (variable) length = length.substr(2);
    if (!allDigits(length) || length.size() > 2) fail(line, "component length expected in \"" + token + "\"");
    c.maxLength = std::stoi(length);
    c.minLength = variable ? 1 : c.maxLength;
    if (c.maxLength < 1) fail(line, "empty component in \"" + token + "\"");
    if (!rest.empty()) {
        if (rest.front() != ',') fail(line, "\",\" and linter expected after the component in \"" + token + "\"");
        std::stringstream linters(rest.substr(1));
        std::string name;
        while (std::getline(linters, name, ',')) {
            if (name.empty() || !std::all_of(name.begin(), name.end(), [](char ch) {
                    return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
                }))
                fail(line, "linter name expected in \"" + token + "\"");
            c.linters.push_back(name);
        }
    }
    return c;
}

void addAttribute(std::string& to, const std::string& value) {
    // A repeated key applies each of its instances; they are kept apart by a space.
    if (!to.empty()) to += ' ';
    to += value;
}

Entry readEntry(const std::string& text, int line) {
    Entry e;
    std::string body = text;
    const auto hash = text.find('#');
    if (hash != std::string::npos) {
        e.title = trim(text.substr(hash + 1));
        body = text.substr(0, hash);
    }
    std::stringstream tokens(body);
    std::string token;
    tokens >> token;
    e.ais = expandRange(token, line);
    static const std::string kFlagCharacters = "*!?\"$%&'()+,-./:;<=>@[\\]^_`{|}~";
    bool attributes = false;
    while (tokens >> token) {
        const bool flags = e.components.empty() && !attributes &&
                           token.find_first_not_of(kFlagCharacters) == std::string::npos;
        if (flags) {
            e.predefinedLength = token.find('*') != std::string::npos;
            e.digitalLinkAttribute = token.find('?') != std::string::npos;
        } else if (!attributes &&
                   (token.front() == '[' || std::string("NXYZ").find(token.front()) != std::string::npos)) {
            Component c = readComponent(token, line);
            if (!e.components.empty() && e.components.back().optional && !c.optional)
                fail(line, "a mandatory component follows an optional one");
            if (!e.components.empty() && e.components.back().minLength != e.components.back().maxLength)
                fail(line, "only the last component may have a variable length");
            e.components.push_back(c);
        } else {
            attributes = true;
            if (token == "dlpkey") {
                e.primaryKey = true;
            } else if (token.rfind("dlpkey=", 0) == 0) {
                e.primaryKey = true;
                addAttribute(e.dlpkey, token.substr(7));
            } else if (token.rfind("req=", 0) == 0) {
                addAttribute(e.req, token.substr(4));
            } else if (token.rfind("ex=", 0) == 0) {
                addAttribute(e.ex, token.substr(3));
            } else {
                fail(line, "unknown attribute \"" + token + "\"");
            }
        }
    }
    if (e.components.empty()) fail(line, "no components");
    return e;
}

// A C++ string literal; bytes outside printable ASCII (the UTF-8 of "m²")
// as octal escapes, which no following character can lengthen.
std::string literal(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\%03o", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

const char* characterSet(char type) {
    switch (type) {
    case 'N': return "Gs1CharacterSet::Numeric";
    case 'X': return "Gs1CharacterSet::Cset82";
    case 'Y': return "Gs1CharacterSet::Cset39";
    default: return "Gs1CharacterSet::Base64Url";
    }
}

// The texts of the table, each different text once, one after the other;
// a text is written as "{offset, length}" into them.
class TextPool {
public:
    std::string place(const std::string& text) {
        if (text.empty()) return "{0, 0}";
        auto [at, added] = offsets_.emplace(text, all_.size());
        if (added) {
            all_ += text;
            pieces_.push_back(text);
        }
        std::ostringstream written;
        written << "{" << at->second << ", " << text.size() << "}";
        return written.str();
    }
    std::size_t size() const { return all_.size(); }
    // The texts as adjoining string literals, a few to a line; C++ joins
    // them into one array (an escape ends with its literal).
    std::string literalLines() const {
        if (pieces_.empty()) return "    \"\"";
        std::string lines, line;
        for (const std::string& piece : pieces_) {
            const std::string l = literal(piece);
            if (!line.empty() && line.size() + 1 + l.size() > 112) {
                lines += "    " + line + "\n";
                line.clear();
            }
            if (!line.empty()) line += ' ';
            line += l;
        }
        return lines + "    " + line;
    }

private:
    std::map<std::string, std::size_t> offsets_;
    std::string all_;
    std::vector<std::string> pieces_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gs1_table_generator <gs1-syntax-dictionary.txt> <output.inc>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<Entry> entries;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        const std::string t = trim(text);
        if (t.empty() || t.front() == '#') continue;
        entries.push_back(readEntry(t, line));
    }
    if (entries.empty()) {
        std::cerr << argv[1] << ": no entries\n";
        return 1;
    }

    std::ostringstream out;
    out << "// Generated by tools/gs1_table_generator.cpp from data/gs1/gs1-syntax-dictionary.txt\n"
           "// (GS1 Barcode Syntax Dictionary, Apache License 2.0). Do not edit.\n\n";
    TextPool texts;
    std::ostringstream linterRows, componentRows, aiRows;
    std::size_t linterCount = 0, componentCount = 0;
    std::vector<std::size_t> firstComponentOf(entries.size());
    std::map<std::string, std::size_t> rowOf;  // AI -> entry, sorted
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        firstComponentOf[i] = componentCount;
        for (const Component& c : e.components) {
            componentRows << "    {" << characterSet(c.type) << ", " << c.minLength << ", " << c.maxLength << ", "
                          << (c.optional ? "true" : "false") << ", " << linterCount << ", " << c.linters.size()
                          << "},\n";
            for (const std::string& name : c.linters) {
                linterRows << "    " << texts.place(name) << ",  // " << name << "\n";
                ++linterCount;
            }
            ++componentCount;
        }
        for (const std::string& ai : e.ais)
            if (!rowOf.emplace(ai, i).second) {
                std::cerr << argv[1] << ": AI " << ai << " defined twice\n";
                return 1;
            }
    }
    for (const auto& [ai, i] : rowOf) {
        const Entry& e = entries[i];
        aiRows << "    {.ai = " << texts.place(ai) << ", .title = " << texts.place(e.title)
               << ", .firstComponent = " << firstComponentOf[i] << ", .componentCount = " << e.components.size()
               << ", .predefinedLength = " << (e.predefinedLength ? "true" : "false")
               << ", .digitalLinkAttribute = " << (e.digitalLinkAttribute ? "true" : "false")
               << ", .digitalLinkPrimaryKey = " << (e.primaryKey ? "true" : "false")
               << ", .dlpkeyQualifiers = " << texts.place(e.dlpkey) << ", .req = " << texts.place(e.req)
               << ", .ex = " << texts.place(e.ex) << "},\n";
    }
    // The numbers must fit the fields ai_table.cpp gives them.
    constexpr std::size_t kMostPerField = std::numeric_limits<std::uint16_t>::max();
    if (texts.size() > kMostPerField || linterCount > kMostPerField || componentCount > kMostPerField) {
        std::cerr << argv[1] << ": the table outgrows the 16-bit offsets of core/gs1/ai_table.cpp\n";
        return 1;
    }
    out << "constexpr char kGs1Texts[] =\n" << texts.literalLines() << ";\n\n";
    out << "constexpr Gs1TextPlace kGs1ComponentLinters[] = {\n" << linterRows.str() << "};\n\n";
    out << "constexpr Gs1ComponentData kGs1Components[] = {\n" << componentRows.str() << "};\n\n";
    out << "constexpr Gs1AiRowData kGs1AiRows[] = {\n" << aiRows.str() << "};\n";

    // Written only when changed, so that an unchanged table compiles nothing again.
    const std::string generated = out.str();
    std::ifstream old(argv[2], std::ios::binary);
    const std::string previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (previous == generated) return 0;
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << generated;
    if (!file) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
