#include "core/gs1/digital_link.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "core/errors.h"

namespace tarvel {

namespace {

using Sequence = std::vector<std::string_view>;

[[noreturn]] void refuse(std::string_view symbology, std::string_view ai, const std::string& why) {
    std::string message(symbology);
    if (!ai.empty()) message += " (" + std::string(ai) + ")";
    throw InputRejected(message + ": " + why);
}

std::string inParentheses(std::string_view ai) { return "(" + std::string(ai) + ")"; }

std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t to = text.find(at, from);
        parts.push_back(text.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
        if (to == std::string_view::npos) return parts;
        from = to + 1;
    }
}

std::vector<TextView> split(TextView text, char32_t at) {
    std::vector<TextView> parts;
    for (std::size_t from = 0;;) {
        const std::size_t to = text.find(at, from);
        parts.push_back(text.substr(from, to == TextView::npos ? TextView::npos : to - from));
        if (to == TextView::npos) return parts;
        from = to + 1;
    }
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

bool allDigits(TextView t) { return !t.empty() && std::all_of(t.begin(), t.end(), isDigit); }

char32_t lowerAscii(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

// The length of the "http://" or "https://" a text starts with (any case), or 0.
std::size_t schemeLength(TextView t) {
    for (const TextView scheme : {TextView(U"https://"), TextView(U"http://")}) {
        if (t.size() >= scheme.size() && std::equal(scheme.begin(), scheme.end(), t.begin(),
                                                    [](char32_t s, char32_t c) { return s == lowerAscii(c); }))
            return scheme.size();
    }
    return 0;
}

// The key qualifier sequences of a primary key, "22,10,21|235" as
// {{"22", "10", "21"}, {"235"}}; none for a key that takes no qualifiers.
std::vector<Sequence> qualifierSequences(const Gs1AiDefinition& key) {
    std::vector<Sequence> sequences;
    if (key.dlpkeyQualifiers.empty()) return sequences;
    for (const std::string_view alternative : split(key.dlpkeyQualifiers, '|'))
        sequences.push_back(split(alternative, ','));
    return sequences;
}

bool isQualifier(const std::vector<Sequence>& sequences, std::string_view ai) {
    return std::any_of(sequences.begin(), sequences.end(),
                       [&](const Sequence& s) { return std::find(s.begin(), s.end(), ai) != s.end(); });
}

// "(22) (10) (21) oder (235), in dieser Reihenfolge".
std::string sequencesText(const std::vector<Sequence>& sequences) {
    std::string text;
    bool ordered = false;
    for (const Sequence& s : sequences) {
        if (!text.empty()) text += " oder ";
        for (std::size_t i = 0; i < s.size(); ++i) text += (i > 0 ? " " : "") + inParentheses(s[i]);
        ordered = ordered || s.size() > 1;
    }
    return ordered ? text + ", in dieser Reihenfolge" : text;
}

std::string aisText(const std::vector<const Gs1Element*>& elements) {
    std::string text;
    for (const Gs1Element* e : elements) text += (text.empty() ? "" : " ") + inParentheses(e->definition->ai);
    return text;
}

void refuseRepeats(const std::vector<Gs1Element>& elements, std::string_view symbology) {
    for (auto e = elements.begin(); e != elements.end(); ++e)
        if (std::any_of(elements.begin(), e, [&](const Gs1Element& before) { return before.ai == e->ai; }))
            refuse(symbology, e->definition->ai,
                   "steht zweimal; in einem GS1 Digital Link kommt jeder Datenbezeichner nur einmal vor");
}

// The key qualifiers in the key's order: the first of its sequences that
// holds them all gives it (GS1 Digital Link Standard: URI Syntax, the key
// qualifiers of each primary key in their fixed order).
std::vector<const Gs1Element*> inKeyOrder(const Gs1Element& key, std::vector<const Gs1Element*> qualifiers,
                                          std::string_view symbology) {
    if (qualifiers.empty()) return qualifiers;
    const std::vector<Sequence> sequences = qualifierSequences(*key.definition);
    for (const Sequence& s : sequences) {
        const auto position = [&](const Gs1Element* e) { return std::find(s.begin(), s.end(), e->definition->ai); };
        if (!std::all_of(qualifiers.begin(), qualifiers.end(),
                         [&](const Gs1Element* e) { return position(e) != s.end(); }))
            continue;
        std::sort(qualifiers.begin(), qualifiers.end(),
                  [&](const Gs1Element* a, const Gs1Element* b) { return position(a) < position(b); });
        return qualifiers;
    }
    refuse(symbology, key.definition->ai,
           "die Qualifikatoren " + aisText(qualifiers) + " passen nicht zusammen; erlaubt sind " +
               sequencesText(sequences));
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Every byte (UTF-8) outside the unreserved characters of URIs as "%" and
// two capital hexadecimal digits.
std::string percentEncoded(TextView value) {
    static constexpr std::string_view hex = "0123456789ABCDEF";
    std::string out;
    for (const char byte : toUtf8(value)) {
        const auto c = static_cast<unsigned char>(byte);
        if (isUnreserved(c)) {
            out += byte;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// The base as the URI begins: checked to be "http(s)://" and a host, no
// query or fragment, the scheme and the host in capitals if asked.
std::string uriBase(const DigitalLinkOptions& options, std::string_view symbology) {
    std::string base = options.base;
    while (!base.empty() && base.back() == '/') base.pop_back();
    const Text asText(base.begin(), base.end());
    const std::size_t scheme = schemeLength(asText);
    const std::size_t hostEnd = std::min(base.find('/', scheme), base.size());
    if (scheme == 0 || hostEnd == scheme || base.find_first_of("?#") != std::string::npos)
        refuse(symbology, "",
               "die Adresse \xE2\x80\x9E" + base +
                   "\xE2\x80\x9C ist keine Basis eines GS1 Digital Link (https:// oder http://, ein Rechnername, "
                   "kein \xE2\x80\x9E?\xE2\x80\x9C und kein \xE2\x80\x9E#\xE2\x80\x9C)");
    if (options.uppercase)
        std::transform(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(hostEnd), base.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return base;
}

// ---- Reading a URI ----

// The short names of keys and key qualifiers that GS1 Digital Link URIs of
// the standard's earlier versions use in the path in place of the AI.
// ASCII names in char arrays, no string_views: nothing of the table is
// relocated when the program starts.
struct ShortName {
    char name[8];
    char ai[8];
};
constexpr std::array<ShortName, 18> kShortNames = {{
    {"gtin", "01"},
    {"itip", "8006"},
    {"gmn", "8013"},
    {"cpid", "8010"},
    {"gln", "414"},
    {"party", "417"},
    {"gsrnp", "8017"},
    {"gsrn", "8018"},
    {"gcn", "255"},
    {"sscc", "00"},
    {"gdti", "253"},
    {"ginc", "401"},
    {"gsin", "402"},
    {"grai", "8003"},
    {"giai", "8004"},
    {"cpv", "22"},
    {"lot", "10"},
    {"ser", "21"},
}};

// The AI a path segment names: its digits, or a short name.
const Gs1AiDefinition* namedAi(TextView segment) {
    if (allDigits(segment)) return findGs1Ai(std::string(segment.begin(), segment.end()));
    for (const auto& [name, ai] : kShortNames)
        if (std::ranges::equal(std::string_view(name), segment)) return findGs1Ai(ai);
    return nullptr;
}

bool namesPrimaryKey(TextView segment) {
    const Gs1AiDefinition* d = namedAi(segment);
    return d != nullptr && d->digitalLinkPrimaryKey;
}

int hexValue(char32_t c) {
    if (isDigit(c)) return static_cast<int>(c - U'0');
    const char32_t lower = lowerAscii(c);
    return lower >= U'a' && lower <= U'f' ? static_cast<int>(lower - U'a') + 10 : -1;
}

// The number of continuation bytes after a UTF-8 lead byte, or -1 for a byte
// that leads nothing.
int continuationBytes(unsigned char lead) {
    if (lead < 0x80) return 0;
    if ((lead & 0xE0) == 0xC0) return 1;
    if ((lead & 0xF0) == 0xE0) return 2;
    if ((lead & 0xF8) == 0xF0) return 3;
    return -1;
}

// UTF-8 bytes as characters; a broken sequence as U+FFFD, which no GS1
// character set holds, so the data check names it.
void appendUtf8(Text& out, std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const int more = continuationBytes(lead);
        if (more < 0 || (more > 0 && i + static_cast<std::size_t>(more) >= bytes.size())) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        char32_t c = more == 0 ? lead : lead & (0x3F >> more);
        bool broken = false;
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            broken = broken || (next & 0xC0) != 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        out += broken ? U'\uFFFD' : c;
        i += broken ? 1 : static_cast<std::size_t>(more) + 1;
    }
}

// A path segment or a query part with its percent-encoding undone (the
// bytes read as UTF-8).
Text percentDecoded(TextView part, std::string_view symbology) {
    Text out;
    std::string bytes;
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (part[i] != U'%') {
            appendUtf8(out, bytes);
            bytes.clear();
            out += part[i];
            continue;
        }
        const int high = i + 1 < part.size() ? hexValue(part[i + 1]) : -1;
        const int low = i + 2 < part.size() ? hexValue(part[i + 2]) : -1;
        if (high < 0 || low < 0)
            refuse(symbology, "",
                   "\xE2\x80\x9E" + shownText(part.substr(i, 3)) +
                       "\xE2\x80\x9C ist keine Prozentkodierung (auf \xE2\x80\x9E%\xE2\x80\x9C folgen zwei "
                       "Hexadezimalziffern)");
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    appendUtf8(out, bytes);
    return out;
}

// The elements read from a URI, and the decoded texts their identifiers
// and data view into (a deque keeps each text in its place as more come).
struct ReadElements {
    std::deque<Text> texts;
    std::vector<Gs1Element> elements;

    void add(const Gs1AiDefinition& d, Text value, std::string_view symbology) {
        // A GTIN-8, GTIN-12 or GTIN-13 stands in a URI as it is; the element
        // string holds it in 14 digits.
        if (d.ai == "01" && allDigits(value) && (value.size() == 8 || value.size() == 12 || value.size() == 13))
            value.insert(0, 14 - value.size(), U'0');
        checkGs1ElementData(d, value, symbology);
        const Text& ai = texts.emplace_back(d.ai.begin(), d.ai.end());
        elements.push_back({ai, texts.emplace_back(std::move(value)), &d, false});
    }
};

struct UriParts {
    TextView path, query;
};

UriParts uriParts(TextView uri, std::string_view symbology) {
    const std::size_t scheme = schemeLength(uri);
    if (scheme == 0) refuse(symbology, "", "ein GS1 Digital Link beginnt mit https:// oder http://");
    // The fragment is no part of the identifier.
    TextView rest = uri.substr(scheme);
    rest = rest.substr(0, rest.find(U'#'));
    const std::size_t hostEnd = std::min(rest.find_first_of(U"/?"), rest.size());
    if (hostEnd == 0) refuse(symbology, "", "nach " + toUtf8(uri.substr(0, scheme)) + " fehlt der Rechnername");
    const TextView afterHost = rest.substr(hostEnd);
    const std::size_t question = afterHost.find(U'?');
    if (question == TextView::npos) return {afterHost, {}};
    return {afterHost.substr(0, question), afterHost.substr(question + 1)};
}

// Where the primary key stands among the path segments: the first segment
// that names a key and is followed by pairs of AI and value to the end, so
// that a path prefix of the host's own may hold any segments.
std::size_t primaryKeyAt(const std::vector<TextView>& segments, std::string_view symbology) {
    std::size_t firstKey = segments.size();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!namesPrimaryKey(segments[i])) continue;
        if ((segments.size() - i) % 2 == 0) return i;
        firstKey = std::min(firstKey, i);
    }
    if (firstKey < segments.size())
        refuse(symbology, "",
               "im Pfad ab /" + toUtf8(segments[firstKey]) + "/ fehlt zu einem Datenbezeichner sein Wert");
    refuse(symbology, "", "der URI enth\xC3\xA4lt keinen Prim\xC3\xA4rschl\xC3\xBCssel (z. B. /01/ mit einer GTIN)");
}

// The primary key and its key qualifiers, from the path.
void readPathElements(TextView path, std::string_view symbology, ReadElements& read) {
    std::vector<TextView> segments = split(path, U'/');
    if (!segments.empty() && segments.front().empty()) segments.erase(segments.begin());
    if (!segments.empty() && segments.back().empty()) segments.pop_back();  // a trailing "/"
    const std::size_t at = primaryKeyAt(segments, symbology);
    const Gs1AiDefinition& key = *namedAi(segments[at]);
    const std::vector<Sequence> sequences = qualifierSequences(key);
    read.add(key, percentDecoded(segments[at + 1], symbology), symbology);
    for (std::size_t i = at + 2; i + 1 < segments.size(); i += 2) {
        const Text name = percentDecoded(segments[i], symbology);
        const Gs1AiDefinition* d = namedAi(name);
        if (d == nullptr) refuse(symbology, toUtf8(name), "diesen Datenbezeichner kennt das Programm nicht");
        if (!isQualifier(sequences, d->ai))
            refuse(symbology, d->ai,
                   "steht im Pfad, ist aber kein Qualifikator von " + inParentheses(key.ai) +
                       (d->digitalLinkAttribute ? "; als Attribut geh\xC3\xB6rt es in die Abfrage (?" +
                                                      std::string(d->ai) + "=\xE2\x80\xA6)"
                                                : std::string()));
        read.add(*d, percentDecoded(segments[i + 1], symbology), symbology);
    }
}

// The data attributes: the query parameters whose names are AIs. Others
// ("linkType", a resolver's own) are left aside.
void readQueryElements(TextView query, std::string_view symbology, ReadElements& read) {
    const Gs1AiDefinition& key = *read.elements.front().definition;
    const std::vector<Sequence> sequences = qualifierSequences(key);
    for (const TextView parameter : split(query, U'&')) {
        const std::size_t equals = parameter.find(U'=');
        const Text name = percentDecoded(parameter.substr(0, equals), symbology);
        if (!allDigits(name)) continue;
        const Gs1AiDefinition* d = findGs1Ai(std::string(name.begin(), name.end()));
        if (d == nullptr) refuse(symbology, toUtf8(name), "diesen Datenbezeichner kennt das Programm nicht");
        if (isQualifier(sequences, d->ai))
            refuse(symbology, d->ai,
                   "ist ein Qualifikator von " + inParentheses(key.ai) + " und geh\xC3\xB6rt in den Pfad (/" +
                       std::string(d->ai) + "/\xE2\x80\xA6), nicht in die Abfrage");
        if (!d->digitalLinkAttribute)
            refuse(symbology, d->ai, "darf in einem GS1 Digital Link nicht als Attribut stehen");
        const TextView value = equals == TextView::npos ? TextView() : parameter.substr(equals + 1);
        read.add(*d, percentDecoded(value, symbology), symbology);
    }
}

bool isSubsequence(const std::vector<const Gs1Element*>& qualifiers, const Sequence& s) {
    auto next = s.begin();
    for (const Gs1Element* q : qualifiers) {
        next = std::find(next, s.end(), q->definition->ai);
        if (next == s.end()) return false;
        ++next;
    }
    return true;
}

// The qualifiers of the path in one of the key's sequences, in its order.
void checkQualifierOrder(const std::vector<Gs1Element>& elements, std::size_t qualifierCount,
                         std::string_view symbology) {
    const Gs1AiDefinition& key = *elements.front().definition;
    const std::vector<Sequence> sequences = qualifierSequences(key);
    std::vector<const Gs1Element*> qualifiers;
    for (std::size_t i = 1; i <= qualifierCount; ++i) qualifiers.push_back(&elements[i]);
    if (qualifiers.empty() || std::any_of(sequences.begin(), sequences.end(),
                                          [&](const Sequence& s) { return isSubsequence(qualifiers, s); }))
        return;
    refuse(symbology, key.ai,
           "die Qualifikatoren " + aisText(qualifiers) + " stehen nicht in erlaubter Reihenfolge; erlaubt sind " +
               sequencesText(sequences));
}

}  // namespace

std::string digitalLinkFromElementString(TextView typed, const DigitalLinkOptions& options,
                                         std::string_view symbologyName) {
    const Gs1ElementString g = parseGs1ElementString(typed, symbologyName);
    refuseRepeats(g.elements, symbologyName);
    const auto key = std::find_if(g.elements.begin(), g.elements.end(),
                                  [](const Gs1Element& e) { return e.definition->digitalLinkPrimaryKey; });
    if (key == g.elements.end())
        refuse(symbologyName, "",
               "der Elementstring enth\xC3\xA4lt keinen Prim\xC3\xA4rschl\xC3\xBCssel (z. B. (01) GTIN)");
    const std::string_view keyAi = key->definition->ai;
    const std::vector<Sequence> sequences = qualifierSequences(*key->definition);
    std::vector<const Gs1Element*> qualifiers, attributes;
    for (const Gs1Element& e : g.elements) {
        const std::string_view ai = e.definition->ai;
        if (&e == &*key) continue;
        if (isQualifier(sequences, ai)) qualifiers.push_back(&e);
        else if (e.definition->digitalLinkAttribute) attributes.push_back(&e);
        else if (e.definition->digitalLinkPrimaryKey)
            refuse(symbologyName, ai,
                   "ist ein zweiter Prim\xC3\xA4rschl\xC3\xBCssel neben " + inParentheses(keyAi) +
                       " und darf nicht als Attribut stehen");
        else
            refuse(symbologyName, ai,
                   "darf in einem GS1 Digital Link nicht als Attribut stehen und ist kein Qualifikator von " +
                       inParentheses(keyAi));
    }
    std::string uri = uriBase(options, symbologyName) + "/" + std::string(keyAi) + "/" + percentEncoded(key->value);
    for (const Gs1Element* q : inKeyOrder(*key, qualifiers, symbologyName))
        uri += "/" + std::string(q->definition->ai) + "/" + percentEncoded(q->value);
    char separator = '?';
    for (const Gs1Element* a : attributes) {
        uri += separator + std::string(a->definition->ai) + "=" + percentEncoded(a->value);
        separator = '&';
    }
    return uri;
}

Gs1ElementString elementStringFromDigitalLink(TextView uri, std::string_view symbologyName) {
    const UriParts parts = uriParts(uri, symbologyName);
    ReadElements read;
    readPathElements(parts.path, symbologyName, read);
    const std::size_t qualifierCount = read.elements.size() - 1;
    readQueryElements(parts.query, symbologyName, read);
    refuseRepeats(read.elements, symbologyName);
    checkQualifierOrder(read.elements, qualifierCount, symbologyName);
    return assembledGs1ElementString(std::move(read.elements));
}

bool looksLikeDigitalLink(TextView text) { return schemeLength(text) > 0; }

}  // namespace tarvel
