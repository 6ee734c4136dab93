#include "cli/command_line.h"

#include <algorithm>
#include <type_traits>

#include "cli/option_parser.h"
#include "cli/sheet_options.h"
#include "cli/utf8_text.h"
#include "core/drawing_options.h"
#include "core/print_module.h"
#include "core/symbologies.h"

namespace tarvel::cli {

namespace {

template <std::size_t N>
std::string formatNames(const FileFormat (&formats)[N]) {
    std::string names;
    for (FileFormat f : formats) {
        if (!names.empty()) names += ',';
        names += fileFormatInfo(f).name;
    }
    return names;
}

std::string allFormatNames() { return formatNames(kAllFileFormats); }
std::string windowFormatNames() { return formatNames(kExportFormats); }

std::string number(long long value) { return std::to_string(value); }

// The most workers a batch may be given.
constexpr int kMaxBatchThreads = 256;

// The reason a run cannot start; becomes exit code 2.
struct UsageError {
    std::string message;
};

// The drawing options as given, for the reader they share with the
// library (core/drawing_options.h); a flag given has the value "".
OptionValues drawingOptionValues(const OptionParser& parser) {
    OptionValues values;
    for (std::string_view name : drawingOptionNames()) {
        if (!parser.isSet(name)) continue;
        const bool flag = name == "dl-uppercase" || name == "complete";
        values.emplace(name, flag ? std::string() : parser.value(name));
    }
    return values;
}

int integerOption(const OptionParser& parser, std::string_view name, int min, int max) {
    try {
        return integerOptionValue(name, parser.value(name), min, max);
    } catch (const OptionError& e) {
        throw UsageError{e.what()};
    }
}

std::string asciiLowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::vector<FileFormat> formatList(const std::string& text) {
    std::vector<FileFormat> wanted;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::string name = asciiLowered(withoutWhiteSpaceAround(part));
        const auto* found = std::find_if(std::begin(kAllFileFormats), std::end(kAllFileFormats),
                                         [&](FileFormat f) { return name == fileFormatInfo(f).name; });
        if (found == std::end(kAllFileFormats))
            throw UsageError{"--formats: unbekanntes Format »" + shownValue(part) + "« (erlaubt: " + allFormatNames() +
                             ")"};
        wanted.push_back(*found);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Always the window's order, each format once, whatever order was typed.
    std::vector<FileFormat> ordered;
    for (FileFormat f : kAllFileFormats)
        if (std::find(wanted.begin(), wanted.end(), f) != wanted.end()) ordered.push_back(f);
    return ordered;
}

// Data and names are taken as they are typed, byte for byte: bytes that
// are no UTF-8 are refused, never turned into other characters.
void refuseIfNotUtf8(const OptionParser& parser, const char* option) {
    if (parser.isSet(option) && !isUtf8(parser.value(option)))
        throw UsageError{"--" + std::string(option) + ": kein gültiger UTF-8-Text"};
}

void readBatchOptions(const OptionParser& parser, bool hasBatch, Invocation& run);

// One data text (--data or --data-hex) or a batch file, and how the
// batch's lines are read.
void readDataSource(const OptionParser& parser, Invocation& run) {
    const bool hasHex = parser.isSet("data-hex");
    const bool hasData = parser.isSet("data") || hasHex;
    const bool hasBatch = parser.isSet("batch");
    if (parser.isSet("data") && hasHex) throw UsageError{"--data und --data-hex schließen einander aus"};
    if (hasData && hasBatch)
        throw UsageError{std::string(hasHex ? "--data-hex" : "--data") + " und --batch schließen einander aus"};
    if (!hasData && !hasBatch) throw UsageError{"Es fehlt --data TEXT oder --batch DATEI"};
    DrawingOptions options{run.request, run.standardQuietZone, run.module, run.complete};
    try {
        readDataOption(drawingOptionValues(parser), options);
    } catch (const OptionError& e) {
        throw UsageError{e.what()};
    }
    run.request = options.request;
    if (hasBatch) {
        const std::string file = parser.value("batch");
        if (file.empty()) throw UsageError{"--batch: die Datei fehlt (oder - für die Standardeingabe)"};
        run.batchFile = file;
    }
    readBatchOptions(parser, hasBatch, run);
}

// How a batch's lines are read: the CSV column and its separator, the
// encoding, the spaces.
void readBatchOptions(const OptionParser& parser, bool hasBatch, Invocation& run) {
    if (parser.isSet("column")) {
        if (!hasBatch) throw UsageError{"--column gilt nur mit --batch"};
        run.column = integerOption(parser, "column", 1, 100000);
    }
    if (parser.isSet("separator")) {
        const std::string given = parser.value("separator");
        if (!parser.isSet("column")) throw UsageError{"--separator gilt nur mit --column"};
        // One character of the Basic Multilingual Plane, neither a quote
        // nor a line break.
        const Text sep = decodedUtf8(given);
        if (sep.size() != 1 || sep[0] > 0xFFFF || sep[0] == U'"' || sep[0] == U'\n' || sep[0] == U'\r')
            throw UsageError{"--separator: »" + shownValue(given) + "« ist kein einzelnes Trennzeichen"};
        run.separator = sep[0];
        run.separatorGiven = true;
    }
    if (parser.isSet("encoding")) {
        if (!hasBatch) throw UsageError{"--encoding gilt nur mit --batch"};
        const std::string name = withoutWhiteSpaceAround(parser.value("encoding"));
        if (asciiLowered(name) == "utf-8") run.encoding = TextEncoding::Utf8;
        else if (asciiLowered(name) == "windows-1252") run.encoding = TextEncoding::Windows1252;
        else
            throw UsageError{"--encoding: »" + shownValue(name) + "« ist keine der Kodierungen utf-8 und windows-1252"};
    }
    run.trim = parser.isSet("trim");
    if (run.trim && !hasBatch) throw UsageError{"--trim gilt nur mit --batch"};
    if (parser.isSet("threads")) {
        if (!hasBatch) throw UsageError{"--threads gilt nur mit --batch"};
        run.threads = integerOption(parser, "threads", 1, kMaxBatchThreads);
    }
}

Invocation invocationFrom(const OptionParser& parser) {
    for (const char* option : {"data", "data-hex", "name"}) refuseIfNotUtf8(parser, option);
    if (!parser.positionalArguments().empty())
        throw UsageError{"Unerwartetes Argument »" + shownValue(parser.positionalArguments().front()) +
                         "«; die Daten gehören hinter --data"};
    Invocation run;
    OptionValues drawingValues = drawingOptionValues(parser);
    try {
        run.sheet = readSheetOptions(parser);
    } catch (const SheetOptionError& e) {
        throw UsageError{e.what()};
    }
    // A label's module is the sheet's own, in millimetres alone.
    if (run.sheet)
        for (const char* option : kSheetModuleOptions) drawingValues.erase(option);
    try {
        const DrawingOptions drawing = readDrawingOptions(drawingValues);
        run.request = drawing.request;
        run.standardQuietZone = drawing.standardQuietZone;
        run.module = drawing.module;
        run.complete = drawing.complete;
    } catch (const OptionError& e) {
        throw UsageError{e.what()};
    }

    const std::string outDirectory = parser.value("out");
    if (outDirectory.empty()) throw UsageError{"--out: das Verzeichnis fehlt"};
    run.outDirectory = outDirectory;
    run.formats = formatList(parser.value("formats"));
    run.toStdout = parser.isSet("stdout");

    readDataSource(parser, run);
    const bool hasBatch = run.batchFile.has_value();
    if (run.toStdout) {
        if (hasBatch) throw UsageError{"--stdout gilt nur ohne --batch"};
        if (run.formats.size() != 1)
            throw UsageError{"--stdout schreibt genau ein Format; --formats muss eines nennen (z. B. --formats png)"};
    }
    run.header = parser.isSet("header");
    if (run.header && !hasBatch) throw UsageError{"--header gilt nur mit --batch"};
    run.verify = parser.isSet("verify");
    if (parser.isSet("name")) {
        std::string error;
        run.name = NameTemplate::parse(parser.value("name"), &error);
        if (!run.name) throw UsageError{error};
    }
    return run;
}

enum class Descriptions { Written, Omitted };

// tarvel-cli's options in the order the help lists them.
// Their descriptions are written only for the help: a run that draws does
// not spend its start putting them together.
std::vector<OptionSpec> commandLineOptions(Descriptions descriptions) {
    // A description is a text, or a function that puts it together.
    const auto described = [descriptions](const auto& description) -> std::string {
        if (descriptions == Descriptions::Omitted) return {};
        if constexpr (std::is_invocable_v<decltype(description)>) return description();
        else return description;
    };
    // The drawing options' defaults are the reader's.
    const auto withValue =
        [&](const char* name, const auto& describe, const char* valueName, std::string defaultValue = {}) {
        if (defaultValue.empty()) defaultValue = std::string(drawingOptionDefault(name));
        return OptionSpec{{name}, described(describe), valueName, std::move(defaultValue)};
    };
    const auto flag = [&](const char* name, const auto& describe) {
        return OptionSpec{{name}, described(describe), {}, {}};
    };
    const auto errorCorrecting = [] { return namesReading(Reads::ErrorCorrection); };
    return {
        OptionSpec{{"h", "help"}, "Zeigt diese Hilfe.", {}, {}},
        OptionSpec{{"v", "version"}, "Zeigt die Version.", {}, {}},
        withValue(
            "symbology", [&] { return std::string("Symbologie: " + commandLineNames() + " (Vorgabe: code39)."); },
            "NAME"),
        withValue("data", "Die Daten eines Strichcodes (ohne Vorgabe; oder --batch).", "TEXT"),
        withValue("addon",
                  "Zusatzzahl mit 2 oder 5 Ziffern rechts neben EAN-13, UPC-A oder ISBN "
                  "(Vorgabe: keine).",
                  "ZIFFERN"),
        withValue(
            "bar-height",
            [&] {
        return std::string("Balkenhöhe in Pixeln (bei --module-width in Modulen), " + number(kMinBarHeight) + " bis " +
                           number(kMaxBarHeight) +
                           " (Vorgabe: 50); die Textzeile kommt darunter hinzu. Bei EAN und UPC ist es die "
                           "Höhe der Randzeichen, die die Ziffern einschließt: die Datenbalken enden 13 "
                           "Pixel (Module) darüber.");
            },
            "N"),
        withValue(
            "data-hex",
            [&] {
        return std::string(
            "Binäre Daten eines Strichcodes als Hexadezimalziffern, zwei je Byte, "
            "Leerzeichen zwischen Bytes erlaubt; nur für " +
            namesReading(Reads::Bytes) + " (ohne Vorgabe).");
            },
            "HEX"),
        withValue(
            "factor",
            [&] {
        return std::string("Faktor (Modulbreite in Pixeln), " + number(kMinFactor) + " bis " + number(kMaxFactor) +
                           ", bei " + errorCorrecting() + " bis " + number(kMaxMatrixFactor) + " (Vorgabe: 1).");
            },
            "N"),
        withValue(
            "ec",
            [&] {
        return std::string("Stufe der Fehlerkorrektur für " + errorCorrecting() + ": L, M, Q oder H (Vorgabe: M).");
            },
            "STUFE"),
        withValue("qr-version",
                  "Feste Version des QR-Codes, 1 bis 40 (Vorgabe: die kleinste, "
                  "die die Daten fasst).",
                  "N"),
        withValue("shape",
                  "Form des Data Matrix: square (quadratisch), rect (rechteckig) oder dmre "
                  "(rechteckig, mit den Größen nach ISO/IEC 21471) (Vorgabe: square).",
                  "FORM"),
        withValue("size",
                  "Feste Größe des Data Matrix in Modulen, ZEILENxSPALTEN, z. B. 16x48 "
                  "(Vorgabe: die kleinste der Form, die die Daten fasst); oder »standard« für das "
                  "Nennmaß von EAN und UPC, mit --dpi: ein Modul von 0,33 mm auf ganze Pixel "
                  "gerundet, die Balkenhöhe der Norm (EAN-13: Datenbalken von 69,24 Modulen) und "
                  "ihre Ruhezonen.",
                  "GRÖSSE"),
        withValue("dl-base",
                  "Schema und Domain der GS1-Digital-Link-Adresse, z. B. https://marke.example "
                  "(Vorgabe: https://id.gs1.org).",
                  "URL"),
        flag("dl-uppercase",
             "Schreibt Schema und Domain der GS1-Digital-Link-Adresse in Großbuchstaben: "
             "mehr der Adresse passt in den alphanumerischen Modus (Vorgabe: aus)."),
        withValue(
            "module-width",
            [&] {
        return std::string("Modulbreite auf Papier in Millimetern, " + millimetresUtf8(kMinModuleMicrometres) +
                           " bis " + millimetresUtf8(kMaxModuleMicrometres) +
                           ", mit Punkt oder Komma (z. B. 0.33); "
                           "nur zusammen mit --dpi und ohne --factor. Die Rasterdateien bekommen ganze Pixel je "
                           "Modul bei --dpi und nennen die Auflösung, SVG und PDF sind in Millimetern bemessen; "
                           "Ruhezone, Balkenhöhe und Text zählen dann in Modulen statt Pixeln (ohne Vorgabe).");
            },
            "MM"),
        withValue(
            "dpi",
            [&] {
        return std::string("Auflösung der Dateien für --module-width in dpi, " + number(kMinFileDpi) + " bis " +
                           number(kMaxFileDpi) + " (ohne Vorgabe).");
            },
            "N"),
        withValue("ratio",
                  "Verhältnis schmal zu breit, 1:3 oder 1:2 (Vorgabe: 1:3); "
                  "nur für Code 39 und 2/5 Interleaved.",
                  "V"),
        withValue(
            "quiet-zone",
            [&] {
        return std::string("Ruhezone links und rechts (bei 2D-Codes auf allen Seiten) in Pixeln, " +
                           number(kMinQuietZone) + " bis " + number(kMaxQuietZone) +
                           ", oder »standard« für die Ruhezone, die die Norm der Symbologie verlangt "
                           "(Vorgabe: 1, bei 2D-Codes standard).");
            },
            "N"),
        withValue(
            "text-size",
            [&] {
        return std::string("Textgröße in Punkt, " + number(kMinTextSize) + " bis " + number(kMaxTextSize) +
                           ", 0 ohne Textzeile (Vorgabe: 8); "
                           "bei EAN schaltet sie die Ziffern ein oder aus wie »ja«/»nein«.");
            },
            "N"),
        withValue("out", "Zielverzeichnis, wird bei Bedarf angelegt (Vorgabe: das aktuelle Verzeichnis).", "DIR", "."),
        withValue(
            "formats",
            [&] {
        return std::string("Formate, durch Komma getrennt, aus " + allFormatNames() +
                           " (Vorgabe: " + windowFormatNames() + ", die Dateien des Fensters).");
            },
            "LISTE", windowFormatNames()),
        flag("stdout",
             "Schreibt das eine Format von --formats auf die Standardausgabe statt in eine Datei "
             "(Vorgabe: aus)."),
        withValue("batch",
                  "Liest die Daten zeilenweise aus DATEI, - für die Standardeingabe (UTF-8 oder "
                  "Windows-1252, siehe --encoding); "
                  "die Dateien jeder Zeile landen in DIR/NNNNNN/ (Zeilennummer) (ohne Vorgabe).",
                  "DATEI"),
        withValue("column",
                  "Nimmt aus jeder Zeile die Spalte N einer CSV-Datei, gezählt ab 1 "
                  "(Vorgabe: die ganze Zeile).",
                  "N"),
        withValue("separator",
                  "Trennzeichen der CSV-Spalten für --column (Vorgabe: das von ; , und Tabulator, "
                  "das in der ersten Zeile am häufigsten vorkommt, sonst ,).",
                  "ZEICHEN"),
        withValue("encoding",
                  "Kodierung der --batch-Datei: utf-8 oder windows-1252 (Vorgabe: UTF-8, mit oder "
                  "ohne BOM; Windows-1252, wenn die Datei kein gültiges UTF-8 ist).",
                  "KODIERUNG"),
        flag("trim",
             "Entfernt Leerzeichen am Anfang und am Ende jeder Zeile bzw. Spalte der "
             "--batch-Datei, statt die Zeile abzulehnen (Vorgabe: aus)."),
        withValue("name",
                  "Dateinamen statt Bar bzw. NNNNNN/Bar: Vorlage mit {n} (Zeilennummer), "
                  "{data} (Daten wie angegeben) und {completed} (Daten wie gezeichnet, mit "
                  "Prüfziffer), beide für Dateinamen bereinigt, z. B. »{n}-{data}«; "
                  "die Dateien landen dann direkt in DIR (Vorgabe: Bar).",
                  "VORLAGE"),
        withValue(
            "threads",
            [&] {
        return std::string("Anzahl der Threads, die die Zeilen von --batch zeichnen und schreiben, 1 bis " +
                           number(kMaxBatchThreads) + " (Vorgabe: einer je Prozessor des Rechners).");
            },
            "N"),
        flag("header",
             "Überspringt die erste Zeile der --batch-Datei (Spaltenüberschriften einer CSV-Datei) "
             "(Vorgabe: aus)."),
        flag("complete",
             "Vervollständigt Daten wie das Fenster (kürzt, ersetzt eine falsche Prüfziffer, "
             "ergänzt eine 0) und meldet jede Änderung, statt sie abzulehnen (Vorgabe: aus)."),
        withValue("sheet",
                  "Schreibt jede --batch-Zeile als Etikett auf Etikettenbögen in die eine PDF-Datei "
                  "--out: ein Format aus »--sheet list« (z. B. a4-3x8-70x37) oder SEITE "
                  "SPALTENxZEILEN BREITExHÖHE in Millimetern, z. B. 'A4 3x8 70x37' (mittig, ohne "
                  "Abstände); »--sheet list« zeigt die Formate (ohne Vorgabe).",
                  "FORMAT"),
        withValue("sheet-margins",
                  "Rand oben (O) und links (L) des ersten Etiketts in Millimetern, z. B. "
                  "15.15,7.25 (Vorgabe: mittig).",
                  "O,L"),
        withValue("sheet-pitch",
                  "Abstand von Etikett zu Etikett waagerecht und senkrecht in Millimetern, "
                  "z. B. 66,38.1 (Vorgabe: die Etikettengröße).",
                  "MM,MM"),
        withValue("label-text",
                  "Eine Textzeile unter dem Strichcode, {N} für die Spalte N der Zeile, z. B. "
                  "'{4} €'; mehrmals für mehrere Zeilen (ohne Vorgabe).",
                  "TEXT"),
        flag("label-text-above", "Setzt die Textzeilen über den Strichcode (Vorgabe: darunter)."),
        withValue("start",
                  "Lässt die ersten N Etiketten des ersten Bogens frei, für einen angebrochenen "
                  "Bogen (Vorgabe: 0).",
                  "N"),
        withValue("copies", "Etiketten je Zeile, 1 bis 10000 (Vorgabe: 1).", "N"),
        flag("verify",
             "Liest jeden Strichcode so, wie er gezeichnet ist (ohne zusätzlichen Rand), "
             "zurück und schreibt nur, was sich als seine Daten liest (Vorgabe: aus)."),
        };
}

constexpr std::string_view kDescription =
    "Zeichnet Strichcodes wie das Tarvel-Fenster und schreibt sie als Dateien: "
    "einen mit --data, viele mit --batch (eine Zeile je Strichcode).";

}  // namespace

BatchFormat batchFormat(const Invocation& run) {
    BatchFormat format;
    format.column = run.column;
    format.separator = run.separator;
    format.header = run.header;
    format.findSeparator = run.column != 0 && !run.separatorGiven;
    format.encoding = run.encoding;
    format.trim = run.trim;
    format.refuseScientificNumbers = refusesScientificNumbers(run.request.symbology);
    format.keepFields = run.sheet && !run.sheet->labelText.empty();
    return format;
}

Parsed parseCommandLine(const std::vector<std::string>& arguments) {
    OptionParser parser(commandLineOptions(Descriptions::Omitted));
    Parsed out;
    if (!parser.parse(arguments)) {
        out.exitCode = kExitUsage;
        if (!parser.unknownOptionNames().empty()) {
            const std::string& name = parser.unknownOptionNames().front();
            out.message =
                "Unbekannte Option »" + std::string(utf16Length(name) == 1 ? "-" : "--") + shownValue(name) + "«";
        } else {
            // The only other complaint: an option without its value, or
            // a flag given one.
            out.message = shownValue(parser.valueErrorAt()) + ": der Wert fehlt";
        }
        out.message += "\nMehr mit --help.";
        return out;
    }
    if (parser.isSet("help")) {
        out.message =
            OptionParser(commandLineOptions(Descriptions::Written))
                .helpText(arguments.empty() ? std::string_view("tarvel-cli") : arguments.front(), kDescription);
        return out;
    }
    if (asksForSheetList(parser)) {
        out.message = sheetLayoutTable();
        return out;
    }
    if (parser.isSet("version")) {
        out.message = "tarvel-cli " TARVEL_VERSION "\nLizenz: MIT (siehe LICENSE)\n";
        return out;
    }
    try {
        out.invocation = invocationFrom(parser);
    } catch (const UsageError& e) {
        out.exitCode = kExitUsage;
        out.message = e.message + "\nMehr mit --help.";
    }
    return out;
}

}  // namespace tarvel::cli
