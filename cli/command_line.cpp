#include "cli/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>

#include <algorithm>

#include "core/drawing_options.h"
#include "core/sheet_layouts.h"
#include "core/symbologies.h"

namespace tarvel::cli {

namespace {

QString symbologyNames() {
    QStringList names;
    for (const SymbologyInfo& s : symbologyTable()) names << QString::fromLatin1(s.commandLineName);
    return names.join(QStringLiteral(", "));
}

QString allFormatNames() {
    QStringList names;
    for (FileFormat f : kAllFileFormats) names << formatName(f);
    return names.join(u',');
}

QString windowFormatNames() {
    QStringList names;
    for (FileFormat f : kExportFormats) names << formatName(f);
    return names.join(u',');
}

// The reason a run cannot start; becomes exit code 2.
struct UsageError {
    QString message;
};

// The drawing options as given, for the reader they share with the
// library (core/drawing_options.h); a flag given has the value "".
OptionValues drawingOptionValues(const QCommandLineParser& parser) {
    OptionValues values;
    for (std::string_view name : drawingOptionNames()) {
        const QString option = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        if (!parser.isSet(option)) continue;
        const bool flag = name == "dl-uppercase" || name == "complete";
        values.emplace(name, flag ? std::string() : parser.value(option).toStdString());
    }
    return values;
}

int integerOption(const QCommandLineParser& parser, const QString& name, int min, int max) {
    try {
        return integerOptionValue(name.toStdString(), parser.value(name).toStdString(), min, max);
    } catch (const OptionError& e) {
        throw UsageError{QString::fromStdString(e.what())};
    }
}

std::vector<FileFormat> formatList(const QString& text) {
    std::vector<FileFormat> wanted;
    for (const QString& part : text.split(u',')) {
        const std::optional<FileFormat> f = formatFromName(part.trimmed().toLower());
        if (!f)
            throw UsageError{QStringLiteral("--formats: unbekanntes Format »%1« (erlaubt: %2)")
                                 .arg(shownSafely(part), allFormatNames())};
        wanted.push_back(*f);
    }
    // Always the window's order, each format once, whatever order was typed.
    std::vector<FileFormat> ordered;
    for (FileFormat f : kAllFileFormats)
        if (std::find(wanted.begin(), wanted.end(), f) != wanted.end()) ordered.push_back(f);
    return ordered;
}

QString helpText(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    text.replace(QLatin1String("Usage:"), QLatin1String("Aufruf:"));
    text.replace(QLatin1String("Options:"), QLatin1String("Optionen:"));
    text.replace(QLatin1String("[options]"), QLatin1String("[Optionen]"));
    return text;
}

// Whether an option's value was decoded from bytes that are no UTF-8:
// they became replacement characters, and the argument ends with it.
void refuseIfNotUtf8(const QCommandLineParser& parser, const char* option, const QStringList& notUtf8) {
    const QString name = QString::fromLatin1(option);
    if (!parser.isSet(name)) return;
    const QString value = parser.value(name);
    if (!value.contains(QChar::ReplacementCharacter)) return;
    if (std::any_of(notUtf8.begin(), notUtf8.end(), [&](const QString& argument) { return argument.endsWith(value); }))
        throw UsageError{QStringLiteral("--%1: kein gültiger UTF-8-Text").arg(name)};
}

void readBatchOptions(const QCommandLineParser& parser, bool hasBatch, Invocation& run);

// One data text (--data or --data-hex) or a batch file, and how the
// batch's lines are read.
void readDataSource(const QCommandLineParser& parser, Invocation& run) {
    const bool hasHex = parser.isSet(QStringLiteral("data-hex"));
    const bool hasData = parser.isSet(QStringLiteral("data")) || hasHex;
    const bool hasBatch = parser.isSet(QStringLiteral("batch"));
    if (parser.isSet(QStringLiteral("data")) && hasHex)
        throw UsageError{QStringLiteral("--data und --data-hex schließen einander aus")};
    if (hasData && hasBatch)
        throw UsageError{QStringLiteral("%1 und --batch schließen einander aus").arg(hasHex ? "--data-hex" : "--data")};
    if (!hasData && !hasBatch) throw UsageError{QStringLiteral("Es fehlt --data TEXT oder --batch DATEI")};
    DrawingOptions options{run.request, run.standardQuietZone, run.module, run.complete};
    try {
        readDataOption(drawingOptionValues(parser), options);
    } catch (const OptionError& e) {
        throw UsageError{QString::fromStdString(e.what())};
    }
    run.request = options.request;
    if (hasBatch) {
        run.batchFile = parser.value(QStringLiteral("batch"));
        if (run.batchFile->isEmpty()) throw UsageError{QStringLiteral("--batch: die Datei fehlt (oder - für die Standardeingabe)")};
    }
    readBatchOptions(parser, hasBatch, run);
}

// How a batch's lines are read: the CSV column and its separator, the
// encoding, the spaces.
void readBatchOptions(const QCommandLineParser& parser, bool hasBatch, Invocation& run) {
    if (parser.isSet(QStringLiteral("column"))) {
        if (!hasBatch) throw UsageError{QStringLiteral("--column gilt nur mit --batch")};
        run.column = integerOption(parser, QStringLiteral("column"), 1, 100000);
    }
    if (parser.isSet(QStringLiteral("separator"))) {
        const QString sep = parser.value(QStringLiteral("separator"));
        if (!parser.isSet(QStringLiteral("column"))) throw UsageError{QStringLiteral("--separator gilt nur mit --column")};
        if (sep.size() != 1 || sep == QLatin1String("\"") || sep.at(0).unicode() == '\n' || sep.at(0).unicode() == '\r')
            throw UsageError{QStringLiteral("--separator: »%1« ist kein einzelnes Trennzeichen").arg(shownSafely(sep))};
        run.separator = sep.at(0);
        run.separatorGiven = true;
    }
    if (parser.isSet(QStringLiteral("encoding"))) {
        if (!hasBatch) throw UsageError{QStringLiteral("--encoding gilt nur mit --batch")};
        const QString name = parser.value(QStringLiteral("encoding")).trimmed();
        if (name.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0) run.encoding = TextEncoding::Utf8;
        else if (name.compare(QLatin1String("windows-1252"), Qt::CaseInsensitive) == 0)
            run.encoding = TextEncoding::Windows1252;
        else
            throw UsageError{QStringLiteral("--encoding: »%1« ist keine der Kodierungen utf-8 und windows-1252")
                                 .arg(shownSafely(name))};
    }
    run.trim = parser.isSet(QStringLiteral("trim"));
    if (run.trim && !hasBatch) throw UsageError{QStringLiteral("--trim gilt nur mit --batch")};
}

// Data that are digits, or a GS1 element string (which starts with the
// digits of an application identifier): a spreadsheet's number in
// scientific notation is never such data. Code 39, Code 128 A, B and its
// automatic choice, QR Code and Data Matrix take free text, where "4E+12"
// may be meant as it stands.
bool refusesScientificNumbers(Symbology symbology) {
    switch (symbology) {
    case Symbology::Code39:
    case Symbology::Code128A:
    case Symbology::Code128B:
    case Symbology::Code128Auto:
    case Symbology::QRCode:
    case Symbology::DataMatrix: return false;
    case Symbology::Interleaved2of5:
    case Symbology::EAN13:
    case Symbology::EAN8:
    case Symbology::Code128C:
    case Symbology::Code128GS1:
    case Symbology::GS1_128:
    case Symbology::UPCA:
    case Symbology::UPCE:
    case Symbology::ISBN:
    case Symbology::ITF14:
    case Symbology::GS1QRCode:
    case Symbology::GS1DataMatrix:
    case Symbology::DigitalLink:
    case Symbology::IfaPpn: return true;
    }
    return false;
}

// A --label-text: text with {N} for the batch's column N; every brace
// belongs to such a place.
void checkLabelText(const QString& text) {
    static const QRegularExpression place(QStringLiteral("\\{([0-9]+)\\}"));
    QString rest = text;
    for (auto match = place.globalMatch(text); match.hasNext();) {
        const auto m = match.next();
        if (m.captured(1).toInt() < 1)
            throw UsageError{QStringLiteral("--label-text: »%1«: die Spalten zählen ab {1}").arg(shownSafely(text))};
    }
    rest.remove(place);
    if (rest.contains(u'{') || rest.contains(u'}'))
        throw UsageError{QStringLiteral("--label-text: »%1«: Klammern nur um eine Spaltennummer, z. B. »{4} €«")
                             .arg(shownSafely(text))};
}

// The options of --sheet, which draws every batch line as a label of a
// sheet: the label decides the module width, the bar height and the quiet
// zones, and the one file is the PDF at --out.
SheetRun readSheetOptions(const QCommandLineParser& parser) {
    SheetRun sheet;
    const auto optional = [&](const char* name) -> std::optional<std::string> {
        if (!parser.isSet(QString::fromLatin1(name))) return std::nullopt;
        return parser.value(QString::fromLatin1(name)).toStdString();
    };
    const std::optional<std::string> margins = optional("sheet-margins"), pitch = optional("sheet-pitch");
    try {
        sheet.layout = readSheetLayout(parser.value(QStringLiteral("sheet")).toStdString(), margins, pitch);
    } catch (const SheetLayoutError& e) {
        throw UsageError{QString::fromStdString(e.what())};
    }
    for (const char* option : {"factor", "bar-height", "quiet-zone", "size", "formats", "name", "stdout"})
        if (parser.isSet(QString::fromLatin1(option)))
            throw UsageError{QStringLiteral("--%1 gilt nicht mit --sheet: das Etikett bestimmt Modulbreite, "
                                            "Balkenhöhe und Ruhezonen, und --out nennt die eine PDF-Datei")
                                 .arg(QString::fromLatin1(option))};
    if (!parser.isSet(QStringLiteral("batch")))
        throw UsageError{QStringLiteral("--sheet braucht --batch: ein Etikett je Zeile")};
    if (const std::optional<std::string> width = optional("module-width")) {
        const std::optional<int> micrometres = micrometresFromText(*width);
        if (!micrometres || *micrometres < kMinModuleMicrometres || *micrometres > kMaxModuleMicrometres)
            throw UsageError{QStringLiteral("--module-width: »%1« ist keine Modulbreite von %2 bis %3")
                                 .arg(shownSafely(QString::fromStdString(*width)),
                                      millimetresText(kMinModuleMicrometres), millimetresText(kMaxModuleMicrometres))};
        sheet.moduleMicrometres = micrometres;
    }
    if (parser.isSet(QStringLiteral("dpi")))
        sheet.dpi = integerOption(parser, QStringLiteral("dpi"), kMinFileDpi, kMaxFileDpi);
    sheet.labelText = parser.values(QStringLiteral("label-text"));
    for (const QString& text : sheet.labelText) checkLabelText(text);
    sheet.textAbove = parser.isSet(QStringLiteral("label-text-above"));
    if (parser.isSet(QStringLiteral("start")))
        sheet.start = integerOption(parser, QStringLiteral("start"), 0, sheet.layout.labelsPerSheet() - 1);
    if (parser.isSet(QStringLiteral("copies")))
        sheet.copies = integerOption(parser, QStringLiteral("copies"), 1, 10000);
    return sheet;
}

// The options that belong to --sheet, refused without it.
void refuseSheetOptionsWithoutSheet(const QCommandLineParser& parser) {
    for (const char* option : {"sheet-margins", "sheet-pitch", "label-text", "label-text-above", "start", "copies"})
        if (parser.isSet(QString::fromLatin1(option)))
            throw UsageError{QStringLiteral("--%1 gilt nur mit --sheet").arg(QString::fromLatin1(option))};
}

Invocation invocationFrom(const QCommandLineParser& parser, const QStringList& notUtf8) {
    for (const char* option : {"data", "data-hex", "name"}) refuseIfNotUtf8(parser, option, notUtf8);
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{QStringLiteral("Unerwartetes Argument »%1«; die Daten gehören hinter --data")
                             .arg(shownSafely(parser.positionalArguments().first()))};
    Invocation run;
    OptionValues drawingValues = drawingOptionValues(parser);
    if (parser.isSet(QStringLiteral("sheet"))) {
        run.sheet = readSheetOptions(parser);
        // The label's module: read with the sheet, in millimetres alone.
        drawingValues.erase("module-width");
        drawingValues.erase("dpi");
    } else {
        refuseSheetOptionsWithoutSheet(parser);
    }
    try {
        const DrawingOptions drawing = readDrawingOptions(drawingValues);
        run.request = drawing.request;
        run.standardQuietZone = drawing.standardQuietZone;
        run.module = drawing.module;
        run.complete = drawing.complete;
    } catch (const OptionError& e) {
        throw UsageError{QString::fromStdString(e.what())};
    }

    run.outDirectory = parser.value(QStringLiteral("out"));
    if (run.outDirectory.isEmpty()) throw UsageError{QStringLiteral("--out: das Verzeichnis fehlt")};
    if (run.sheet && !parser.isSet(QStringLiteral("out")))
        throw UsageError{QStringLiteral("--sheet braucht --out DATEI.pdf: die Datei der Etikettenbögen")};
    run.formats = formatList(parser.value(QStringLiteral("formats")));
    run.toStdout = parser.isSet(QStringLiteral("stdout"));

    readDataSource(parser, run);
    const bool hasBatch = run.batchFile.has_value();
    if (run.toStdout) {
        if (hasBatch) throw UsageError{QStringLiteral("--stdout gilt nur ohne --batch")};
        if (run.formats.size() != 1)
            throw UsageError{QStringLiteral("--stdout schreibt genau ein Format; --formats muss eines nennen (z. B. --formats png)")};
    }
    run.header = parser.isSet(QStringLiteral("header"));
    if (run.header && !hasBatch) throw UsageError{QStringLiteral("--header gilt nur mit --batch")};
    run.verify = parser.isSet(QStringLiteral("verify"));
    if (parser.isSet(QStringLiteral("name"))) {
        QString error;
        run.name = NameTemplate::parse(parser.value(QStringLiteral("name")), &error);
        if (!run.name) throw UsageError{error};
    }
    return run;
}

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
    return format;
}

Parsed parseCommandLine(const QStringList& arguments, const QStringList& notUtf8) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Zeichnet Strichcodes wie das Tarvel-Fenster und schreibt sie als Dateien: "
                       "einen mit --data, viele mit --batch (eine Zeile je Strichcode)."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Zeigt diese Hilfe."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Zeigt die Version."));
    const auto withValue =
        [](const char* name, const QString& description, const char* valueName, const QString& defaultValue = {}) {
        QCommandLineOption o(QString::fromLatin1(name), description, QString::fromUtf8(valueName));
        // The drawing options' defaults are the reader's.
        const std::string_view drawingDefault = drawingOptionDefault(name);
        if (!defaultValue.isEmpty()) o.setDefaultValue(defaultValue);
        else if (!drawingDefault.empty())
            o.setDefaultValue(QString::fromUtf8(drawingDefault.data(), static_cast<qsizetype>(drawingDefault.size())));
        return o;
    };
    parser.addOptions({
        help,
        version,
        withValue("symbology", QStringLiteral("Symbologie: %1 (Vorgabe: code39).").arg(symbologyNames()), "NAME"),
        withValue("data", QStringLiteral("Die Daten eines Strichcodes (ohne Vorgabe; oder --batch)."), "TEXT"),
        withValue("addon",
                  QStringLiteral("Zusatzzahl mit 2 oder 5 Ziffern rechts neben EAN-13, UPC-A oder ISBN "
                                 "(Vorgabe: keine)."),
                  "ZIFFERN"),
        withValue("bar-height",
                  QStringLiteral("Balkenhöhe in Pixeln (bei --module-width in Modulen), %1 bis %2 "
                                 "(Vorgabe: 50); die Textzeile kommt darunter hinzu. Bei EAN und UPC ist es die "
                                 "Höhe der Randzeichen, die die Ziffern einschließt: die Datenbalken enden 13 "
                                 "Pixel (Module) darüber.")
                      .arg(kMinBarHeight)
                      .arg(kMaxBarHeight),
                  "N"),
        withValue("data-hex",
                  QStringLiteral("Binäre Daten eines Strichcodes als Hexadezimalziffern, zwei je Byte, "
                                 "Leerzeichen zwischen Bytes erlaubt; nur für %1 (ohne Vorgabe).")
                      .arg(QString::fromStdString(namesReading(Reads::Bytes))),
                  "HEX"),
        withValue("factor",
                  QStringLiteral("Faktor (Modulbreite in Pixeln), %1 bis %2, bei %3 bis %4 (Vorgabe: 1).")
                      .arg(kMinFactor)
                      .arg(kMaxFactor)
                      .arg(QString::fromStdString(namesReading(Reads::ErrorCorrection)))
                      .arg(kMaxMatrixFactor),
                  "N"),
        withValue("ec",
                  QStringLiteral("Stufe der Fehlerkorrektur für %1: L, M, Q oder H (Vorgabe: M).")
                      .arg(QString::fromStdString(namesReading(Reads::ErrorCorrection))),
                  "STUFE"),
        withValue("qr-version",
                  QStringLiteral("Feste Version des QR-Codes, 1 bis 40 (Vorgabe: die kleinste, "
                                 "die die Daten fasst)."),
                  "N"),
        withValue("shape",
                  QStringLiteral("Form des Data Matrix: square (quadratisch), rect (rechteckig) oder dmre "
                                 "(rechteckig, mit den Größen nach ISO/IEC 21471) (Vorgabe: square)."),
                  "FORM"),
        withValue("size",
                  QStringLiteral("Feste Größe des Data Matrix in Modulen, ZEILENxSPALTEN, z. B. 16x48 "
                                 "(Vorgabe: die kleinste der Form, die die Daten fasst); oder »standard« für das "
                                 "Nennmaß von EAN und UPC, mit --dpi: ein Modul von 0,33 mm auf ganze Pixel "
                                 "gerundet, die Balkenhöhe der Norm (EAN-13: Datenbalken von 69,24 Modulen) und "
                                 "ihre Ruhezonen."),
                  "GRÖSSE"),
        withValue("dl-base",
                  QStringLiteral("Schema und Domain der GS1-Digital-Link-Adresse, z. B. https://marke.example "
                                 "(Vorgabe: https://id.gs1.org)."),
                  "URL"),
        QCommandLineOption(QStringLiteral("dl-uppercase"),
                           QStringLiteral("Schreibt Schema und Domain der GS1-Digital-Link-Adresse in Großbuchstaben: "
                                          "mehr der Adresse passt in den alphanumerischen Modus (Vorgabe: aus).")),
        withValue("module-width",
                  QStringLiteral("Modulbreite auf Papier in Millimetern, %1 bis %2, mit Punkt oder Komma (z. B. 0.33); "
                                 "nur zusammen mit --dpi und ohne --factor. Die Rasterdateien bekommen ganze Pixel je "
                                 "Modul bei --dpi und nennen die Auflösung, SVG und PDF sind in Millimetern bemessen; "
                                 "Ruhezone, Balkenhöhe und Text zählen dann in Modulen statt Pixeln (ohne Vorgabe).")
                      .arg(millimetresText(kMinModuleMicrometres), millimetresText(kMaxModuleMicrometres)),
                  "MM"),
        withValue("dpi",
                  QStringLiteral("Auflösung der Dateien für --module-width in dpi, %1 bis %2 (ohne Vorgabe).")
                      .arg(kMinFileDpi)
                      .arg(kMaxFileDpi),
                  "N"),
        withValue("ratio",
                  QStringLiteral("Verhältnis schmal zu breit, 1:3 oder 1:2 (Vorgabe: 1:3); "
                                 "nur für Code 39 und 2/5 Interleaved."),
                  "V"),
        withValue("quiet-zone",
                  QStringLiteral("Ruhezone links und rechts (bei 2D-Codes auf allen Seiten) in Pixeln, %1 bis %2, "
                                 "oder »standard« für die Ruhezone, die die Norm der Symbologie verlangt "
                                 "(Vorgabe: 1, bei 2D-Codes standard).")
                      .arg(kMinQuietZone)
                      .arg(kMaxQuietZone),
                  "N"),
        withValue("text-size",
                  QStringLiteral("Textgröße in Punkt, %1 bis %2, 0 ohne Textzeile (Vorgabe: 8); "
                                 "bei EAN schaltet sie die Ziffern ein oder aus wie »ja«/»nein«.")
                      .arg(kMinTextSize)
                      .arg(kMaxTextSize),
                  "N"),
        withValue("out",
                  QStringLiteral("Zielverzeichnis, wird bei Bedarf angelegt (Vorgabe: das aktuelle Verzeichnis)."),
                  "DIR", QStringLiteral(".")),
        withValue("formats",
                  QStringLiteral("Formate, durch Komma getrennt, aus %1 (Vorgabe: %2, die Dateien des Fensters).")
                      .arg(allFormatNames(), windowFormatNames()),
                  "LISTE", windowFormatNames()),
        QCommandLineOption(QStringLiteral("stdout"),
                           QStringLiteral(
                               "Schreibt das eine Format von --formats auf die Standardausgabe statt in eine Datei "
                               "(Vorgabe: aus).")),
        withValue("batch",
                  QStringLiteral("Liest die Daten zeilenweise aus DATEI, - für die Standardeingabe (UTF-8 oder "
                                 "Windows-1252, siehe --encoding); "
                                 "die Dateien jeder Zeile landen in DIR/NNNNNN/ (Zeilennummer) (ohne Vorgabe)."),
                  "DATEI"),
        withValue("column",
                  QStringLiteral("Nimmt aus jeder Zeile die Spalte N einer CSV-Datei, gezählt ab 1 "
                                 "(Vorgabe: die ganze Zeile)."),
                  "N"),
        withValue("separator",
                  QStringLiteral("Trennzeichen der CSV-Spalten für --column (Vorgabe: das von ; , und Tabulator, "
                                 "das in der ersten Zeile am häufigsten vorkommt, sonst ,)."),
                  "ZEICHEN"),
        withValue("encoding",
                  QStringLiteral("Kodierung der --batch-Datei: utf-8 oder windows-1252 (Vorgabe: UTF-8, mit oder "
                                 "ohne BOM; Windows-1252, wenn die Datei kein gültiges UTF-8 ist)."),
                  "KODIERUNG"),
        QCommandLineOption(QStringLiteral("trim"),
                           QStringLiteral("Entfernt Leerzeichen am Anfang und am Ende jeder Zeile bzw. Spalte der "
                                          "--batch-Datei, statt die Zeile abzulehnen (Vorgabe: aus).")),
        withValue("name",
                  QStringLiteral("Dateinamen statt Bar bzw. NNNNNN/Bar: Vorlage mit {n} (Zeilennummer), "
                                 "{data} (Daten wie angegeben) und {completed} (Daten wie gezeichnet, mit "
                                 "Prüfziffer), beide für Dateinamen bereinigt, z. B. »{n}-{data}«; "
                                 "die Dateien landen dann direkt in DIR (Vorgabe: Bar)."),
                  "VORLAGE"),
        QCommandLineOption(QStringLiteral("header"),
                           QStringLiteral(
                               "Überspringt die erste Zeile der --batch-Datei (Spaltenüberschriften einer CSV-Datei) "
                               "(Vorgabe: aus).")),
        QCommandLineOption(QStringLiteral("complete"),
                           QStringLiteral(
                               "Vervollständigt Daten wie das Fenster (kürzt, ersetzt eine falsche Prüfziffer, "
                               "ergänzt eine 0) und meldet jede Änderung, statt sie abzulehnen (Vorgabe: aus).")),
        withValue("sheet",
                  QStringLiteral("Schreibt jede --batch-Zeile als Etikett auf Etikettenbögen in die eine PDF-Datei "
                                 "--out: ein Format aus »--sheet list« (z. B. a4-3x8-70x37) oder SEITE "
                                 "SPALTENxZEILEN BREITExHÖHE in Millimetern, z. B. 'A4 3x8 70x37' (mittig, ohne "
                                 "Abstände); »--sheet list« zeigt die Formate (ohne Vorgabe)."),
                  "FORMAT"),
        withValue("sheet-margins",
                  QStringLiteral("Rand oben und links des ersten Etiketts in Millimetern, z. B. 15.15,7.25 "
                                 "(Vorgabe: mittig)."),
                  "OBEN,LINKS"),
        withValue("sheet-pitch",
                  QStringLiteral("Abstand von Etikett zu Etikett waagerecht und senkrecht in Millimetern, "
                                 "z. B. 66,38.1 (Vorgabe: die Etikettengröße)."),
                  "H,V"),
        withValue("label-text",
                  QStringLiteral("Eine Textzeile unter dem Strichcode, {N} für die Spalte N der Zeile, z. B. "
                                 "'{4} €'; mehrmals für mehrere Zeilen (ohne Vorgabe)."),
                  "TEXT"),
        QCommandLineOption(QStringLiteral("label-text-above"),
                           QStringLiteral("Setzt die Textzeilen über den Strichcode (Vorgabe: darunter).")),
        withValue("start",
                  QStringLiteral("Lässt die ersten N Etiketten des ersten Bogens frei, für einen angebrochenen "
                                 "Bogen (Vorgabe: 0)."),
                  "N"),
        withValue("copies", QStringLiteral("Etiketten je Zeile, 1 bis 10000 (Vorgabe: 1)."), "N"),
        QCommandLineOption(QStringLiteral("verify"),
                           QStringLiteral("Liest jeden Strichcode so, wie er gezeichnet ist (ohne zusätzlichen Rand), "
                                          "zurück und schreibt nur, was sich als seine Daten liest (Vorgabe: aus).")),
    });

    Parsed out;
    if (!parser.parse(arguments)) {
        out.exitCode = kExitUsage;
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().first();
            out.message = QStringLiteral("Unbekannte Option »%1%2«").arg(name.size() == 1 ? "-" : "--", shownSafely(name));
        } else {
            // The parser's only other complaint is an option without its
            // value: "Missing value after '--data'."
            const QString text = parser.errorText();
            const qsizetype open = text.indexOf(u'\''), close = text.lastIndexOf(u'\'');
            const QString option = open >= 0 && close > open ? text.mid(open + 1, close - open - 1) : text;
            out.message = QStringLiteral("%1: der Wert fehlt").arg(shownSafely(option));
        }
        out.message += QStringLiteral("\nMehr mit --help.");
        return out;
    }
    if (parser.isSet(help)) {
        out.message = helpText(parser);
        return out;
    }
    if (parser.isSet(QStringLiteral("sheet")) &&
        parser.value(QStringLiteral("sheet")).trimmed().compare(QLatin1String("list"), Qt::CaseInsensitive) == 0) {
        out.message = QString::fromStdString(sheetLayoutTable());
        return out;
    }
    if (parser.isSet(version)) {
        out.message = QStringLiteral("tarvel-cli %1\nLizenz: MIT (siehe LICENSE)\n").arg(QStringLiteral(TARVEL_VERSION));
        return out;
    }
    try {
        out.invocation = invocationFrom(parser, notUtf8);
        // The batch draws its lines as files; the labels of a sheet come
        // with its next version. Until then a sheet is refused after its
        // options are checked, rather than its lines written as files.
        if (out.invocation->sheet)
            throw UsageError{
                QStringLiteral("--sheet: Etikettenbögen schreibt diese Fassung von tarvel-cli noch "
                               "nicht; »--sheet list« zeigt die Formate")};
    } catch (const UsageError& e) {
        out.invocation.reset();
        out.exitCode = kExitUsage;
        out.message = e.message + QStringLiteral("\nMehr mit --help.");
    }
    return out;
}

}  // namespace tarvel::cli
