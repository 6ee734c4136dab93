#include "cli/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>

#include <algorithm>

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

int integerOption(const QCommandLineParser& parser, const QString& name, int min, int max) {
    const QString text = parser.value(name);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw UsageError{QStringLiteral("--%1: »%2« ist keine ganze Zahl (erlaubt: %3 bis %4)")
                             .arg(name, shownSafely(text)).arg(min).arg(max)};
    if (value < min || value > max)
        throw UsageError{QStringLiteral("--%1: %2 liegt nicht im erlaubten Bereich %3 bis %4")
                             .arg(name).arg(value).arg(min).arg(max)};
    return value;
}

// The resolutions tarvel-cli draws files at: from a screen's to well
// beyond a label printer's.
constexpr int kMinFileDpi = 72, kMaxFileDpi = 2400;

// A module width as typed, with a decimal point or comma and up to a
// micrometre: "0.33", "0,33", "1".
int micrometresOption(const QCommandLineParser& parser) {
    const QString text = parser.value(QStringLiteral("module-width"));
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{0,6})(?:[.,](\\d{1,3}))?\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(2).isEmpty()))
        throw UsageError{QStringLiteral("--module-width: »%1« ist keine Breite in Millimetern "
                                        "(erlaubt: %2 bis %3, z. B. 0.33 oder 0,33)")
                             .arg(shownSafely(text), millimetresText(kMinModuleMicrometres),
                                  millimetresText(kMaxModuleMicrometres))};
    const long long micrometres =
        match.captured(1).toLongLong() * 1000 + match.captured(2).leftJustified(3, u'0').toLongLong();
    if (micrometres < kMinModuleMicrometres || micrometres > kMaxModuleMicrometres)
        throw UsageError{QStringLiteral("--module-width: %1 liegt nicht im erlaubten Bereich %2 bis %3")
                             .arg(millimetresText(static_cast<int>(std::min<long long>(micrometres, 1000000000))),
                                  millimetresText(kMinModuleMicrometres), millimetresText(kMaxModuleMicrometres))};
    return static_cast<int>(micrometres);
}

// --module-width and --dpi, which only make sense together; the module
// width rounded to whole pixels the way printing rounds it to dots.
std::optional<PrintModule> moduleOptions(const QCommandLineParser& parser) {
    const bool hasWidth = parser.isSet(QStringLiteral("module-width"));
    const bool hasDpi = parser.isSet(QStringLiteral("dpi"));
    if (!hasWidth && !hasDpi) return std::nullopt;
    if (hasWidth != hasDpi)
        throw UsageError{QStringLiteral("--module-width und --dpi gehören zusammen: die Modulbreite in Millimetern "
                                        "und die Auflösung der Dateien, z. B. --module-width 0.33 --dpi 300")};
    if (parser.isSet(QStringLiteral("factor")))
        throw UsageError{QStringLiteral("--factor gilt nicht mit --module-width: die Modulbreite bestimmt, "
                                        "wie viele Pixel ein Modul bei --dpi breit ist")};
    const int micrometres = micrometresOption(parser);
    const int dpi = integerOption(parser, QStringLiteral("dpi"), kMinFileDpi, kMaxFileDpi);
    const PrintModule module = printModule(micrometres, dpi);
    // printModule keeps at least one and at most kMaxDotsPerModule pixels;
    // here a width that needs either is refused, not silently changed.
    const long long exact = (2LL * micrometres * dpi + 25400) / 50800;
    if (exact < 1)
        throw UsageError{QStringLiteral("--module-width: %1 ist bei %2 dpi schmaler als ein halbes Pixel; "
                                        "bitte eine größere Modulbreite oder Auflösung wählen")
                             .arg(millimetresText(micrometres))
                             .arg(dpi)};
    if (exact > kMaxDotsPerModule)
        throw UsageError{QStringLiteral("--module-width: %1 ergäbe bei %2 dpi %3 Pixel je Modul, höchstens %4 "
                                        "sind möglich; bitte eine kleinere Modulbreite oder Auflösung wählen")
                             .arg(millimetresText(micrometres))
                             .arg(dpi)
                             .arg(exact)
                             .arg(kMaxDotsPerModule)};
    return module;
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

// --size standard: the nominal size of EAN and UPC, not a Data Matrix's.
bool asksNominalSize(const QCommandLineParser& parser) {
    return parser.isSet(QStringLiteral("size")) &&
           parser.value(QStringLiteral("size")).trimmed().compare(QLatin1String("standard"), Qt::CaseInsensitive) == 0;
}

// --size standard sets what the standard calls nominal: the module nearest
// 0.33 mm in whole pixels at --dpi, the bar height and the quiet zones; so
// it takes no option that sets one of them.
void readNominalSize(const QCommandLineParser& parser, const SymbologyInfo& info, Invocation& run) {
    const std::optional<NominalSize> nominal = nominalSize(info.symbology);
    if (!nominal)
        throw UsageError{QStringLiteral("--size standard gilt nur für %1: nur ihre Norm nennt ein Nennmaß")
                             .arg(QString::fromStdString(namesWithNominalSize()))};
    for (const char* option : {"module-width", "factor", "bar-height"})
        if (parser.isSet(QString::fromLatin1(option)))
            throw UsageError{QStringLiteral("--%1 gilt nicht mit --size standard: das Nennmaß legt Modulbreite "
                                            "und Balkenhöhe fest")
                                 .arg(QLatin1String(option))};
    if (parser.isSet(QStringLiteral("quiet-zone")) &&
        parser.value(QStringLiteral("quiet-zone")).trimmed().compare(QLatin1String("standard"), Qt::CaseInsensitive) !=
            0)
        throw UsageError{
            QStringLiteral("--quiet-zone gilt nicht mit --size standard: das Nennmaß hat die Ruhezonen "
                           "der Norm")};
    if (!parser.isSet(QStringLiteral("dpi")))
        throw UsageError{
            QStringLiteral("--size standard braucht --dpi: das Modul von 0,33 mm wird auf ganze Pixel "
                           "bei dieser Auflösung gerundet, z. B. --size standard --dpi 300")};
    const int dpi = integerOption(parser, QStringLiteral("dpi"), kMinFileDpi, kMaxFileDpi);
    run.module = printModule(nominal->moduleMicrometres, dpi);
    run.standardQuietZone = true;
    DrawRequest& r = run.request;
    r.factor = 1;
    r.barHeight = QString::number(nominal->barHeightModules).toStdU32String();
}

// --shape square|rect|dmre and --size ROWSxCOLUMNS of a Data Matrix; the
// core refuses a size that does not exist, naming the sizes.
void readDataMatrixOptions(const QCommandLineParser& parser, DrawRequest& r) {
    const QString shape = parser.value(QStringLiteral("shape")).trimmed().toLower();
    if (shape == QLatin1String("square")) r.shape = MatrixShape::Square;
    else if (shape == QLatin1String("rect")) r.shape = MatrixShape::Rectangle;
    else if (shape == QLatin1String("dmre")) r.shape = MatrixShape::Dmre;
    else
        throw UsageError{QStringLiteral("--shape: »%1« ist keine Form (erlaubt: square, rect oder dmre)")
                             .arg(shownSafely(parser.value(QStringLiteral("shape"))))};
    if (!parser.isSet(QStringLiteral("size")) || asksNominalSize(parser)) return;
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,3})\\s*[xX\u00D7]\\s*(\\d{1,3})\\s*$"));
    const QRegularExpressionMatch match = form.match(parser.value(QStringLiteral("size")));
    if (!match.hasMatch())
        throw UsageError{QStringLiteral("--size: »%1« ist keine Größe der Form ZEILENxSPALTEN (z. B. 16x48)")
                             .arg(shownSafely(parser.value(QStringLiteral("size"))))};
    r.symbolRows = match.captured(1).toInt();
    r.symbolColumns = match.captured(2).toInt();
}

// --ec, --qr-version, the Data Matrix's shape and size and the GS1 Digital
// Link's domain, for the symbologies that read them.
void readMatrixOptions(const QCommandLineParser& parser, const SymbologyInfo& info, DrawRequest& r) {
    const auto onlyFor = [&](const char* option, Reads setting) {
        if (parser.isSet(QString::fromLatin1(option + 2)) && !info.readsSetting(setting))
            throw UsageError{QStringLiteral("%1 gilt nur für %2")
                                 .arg(QLatin1String(option), QString::fromStdString(namesReading(setting)))};
    };
    onlyFor("--ec", Reads::ErrorCorrection);
    onlyFor("--qr-version", Reads::QrVersion);
    onlyFor("--shape", Reads::Shape);
    if (!asksNominalSize(parser)) onlyFor("--size", Reads::MatrixSize);
    onlyFor("--dl-base", Reads::DigitalLink);
    onlyFor("--dl-uppercase", Reads::DigitalLink);
    const QString level = parser.value(QStringLiteral("ec")).trimmed().toUpper();
    if (level.size() != 1 || !QStringLiteral("LMQH").contains(level))
        throw UsageError{QStringLiteral("--ec: »%1« ist keine Stufe der Fehlerkorrektur (erlaubt: L, M, Q oder H)")
                             .arg(shownSafely(parser.value(QStringLiteral("ec"))))};
    r.errorCorrection = static_cast<char>(level.at(0).unicode());
    if (parser.isSet(QStringLiteral("qr-version")))
        r.symbolVersion = integerOption(parser, QStringLiteral("qr-version"), 1, 40);
    readDataMatrixOptions(parser, r);
    if (parser.isSet(QStringLiteral("dl-base"))) {
        const QString base = parser.value(QStringLiteral("dl-base")).trimmed();
        static const QRegularExpression form(QStringLiteral("^https?://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/-]*)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
        if (!form.match(base).hasMatch())
            throw UsageError{QStringLiteral("--dl-base: »%1« ist keine Adresse der Form https://example.com "
                                            "(oder mit einem Pfad)")
                                 .arg(shownSafely(base))};
        r.digitalLinkBase = base.endsWith(u'/') ? base.chopped(1).toStdString() : base.toStdString();
    }
    r.digitalLinkUppercase = parser.isSet(QStringLiteral("dl-uppercase"));
}

Symbology symbologyOption(const QCommandLineParser& parser) {
    const QString symbology = parser.value(QStringLiteral("symbology"));
    const std::optional<Symbology> known = symbologyByCommandLineName(symbology.toStdString());
    if (!known)
        throw UsageError{QStringLiteral("--symbology: unbekannte Symbologie »%1« (erlaubt: %2)")
                             .arg(shownSafely(symbology), symbologyNames())};
    return *known;
}

// The settings of the drawing: sizes, quiet zone, text, add-on, ratio and
// the matrix symbols' own.
void readDrawingOptions(const QCommandLineParser& parser, const SymbologyInfo& info, Invocation& run) {
    DrawRequest& r = run.request;
    const int barHeight = integerOption(parser, QStringLiteral("bar-height"), kMinBarHeight, kMaxBarHeight);
    r.barHeight = QString::number(barHeight).toStdU32String();
    r.factor =
        integerOption(parser, QStringLiteral("factor"), kMinFactor, info.isMatrix() ? kMaxMatrixFactor : kMaxFactor);
    if (asksNominalSize(parser)) {
        readNominalSize(parser, info, run);
    } else {
        run.module = moduleOptions(parser);
        // A drawing at a module width on paper starts from one pixel per module.
        if (run.module) r.factor = 1;
        // "standard": each symbol gets the quiet zone its standard asks for; a
        // matrix symbol gets it unless another is given.
        const QString quietZone = parser.value(QStringLiteral("quiet-zone")).trimmed();
        run.standardQuietZone = quietZone.compare(QLatin1String("standard"), Qt::CaseInsensitive) == 0 ||
                                (info.isMatrix() && !parser.isSet(QStringLiteral("quiet-zone")));
        if (!run.standardQuietZone)
            r.quietZone = integerOption(parser, QStringLiteral("quiet-zone"), kMinQuietZone, kMaxQuietZone);
    }
    r.textSize = integerOption(parser, QStringLiteral("text-size"), kMinTextSize, kMaxTextSize);
    // As the window's "ja" and "nein": EAN digits are on exactly when there
    // is a text size.
    r.eanDigits = r.textSize > 0;
    // Checked by the drawing, which names what is wrong with it.
    r.addOn = parser.value(QStringLiteral("addon")).toStdU32String();

    readMatrixOptions(parser, info, r);

    const QString ratio = parser.value(QStringLiteral("ratio"));
    if (ratio == QLatin1String("1:2")) r.ratio12 = true;
    else if (ratio != QLatin1String("1:3"))
        throw UsageError{QStringLiteral("--ratio: »%1« ist kein Verhältnis (erlaubt: 1:3 oder 1:2)").arg(shownSafely(ratio))};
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
void readDataSource(const QCommandLineParser& parser, const SymbologyInfo& info, Invocation& run) {
    DrawRequest& r = run.request;
    const bool hasHex = parser.isSet(QStringLiteral("data-hex"));
    const bool hasData = parser.isSet(QStringLiteral("data")) || hasHex;
    const bool hasBatch = parser.isSet(QStringLiteral("batch"));
    if (parser.isSet(QStringLiteral("data")) && hasHex)
        throw UsageError{QStringLiteral("--data und --data-hex schließen einander aus")};
    if (hasData && hasBatch)
        throw UsageError{QStringLiteral("%1 und --batch schließen einander aus").arg(hasHex ? "--data-hex" : "--data")};
    if (!hasData && !hasBatch) throw UsageError{QStringLiteral("Es fehlt --data TEXT oder --batch DATEI")};
    if (hasHex && !info.readsSetting(Reads::Bytes))
        throw UsageError{
            QStringLiteral("--data-hex gilt nur für %1").arg(QString::fromStdString(namesReading(Reads::Bytes)))};
    if (hasData) r.data = parser.value(QString::fromLatin1(hasHex ? "data-hex" : "data")).toStdU32String();
    r.dataIsHex = hasHex;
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

Invocation invocationFrom(const QCommandLineParser& parser, const QStringList& notUtf8) {
    for (const char* option : {"data", "data-hex", "name"}) refuseIfNotUtf8(parser, option, notUtf8);
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{QStringLiteral("Unerwartetes Argument »%1«; die Daten gehören hinter --data")
                             .arg(shownSafely(parser.positionalArguments().first()))};
    Invocation run;
    run.request.symbology = symbologyOption(parser);
    const SymbologyInfo& info = symbologyInfo(run.request.symbology);
    readDrawingOptions(parser, info, run);

    run.outDirectory = parser.value(QStringLiteral("out"));
    if (run.outDirectory.isEmpty()) throw UsageError{QStringLiteral("--out: das Verzeichnis fehlt")};
    run.formats = formatList(parser.value(QStringLiteral("formats")));
    run.toStdout = parser.isSet(QStringLiteral("stdout"));

    readDataSource(parser, info, run);
    const bool hasBatch = run.batchFile.has_value();
    if (run.toStdout) {
        if (hasBatch) throw UsageError{QStringLiteral("--stdout gilt nur ohne --batch")};
        if (run.formats.size() != 1)
            throw UsageError{QStringLiteral("--stdout schreibt genau ein Format; --formats muss eines nennen (z. B. --formats png)")};
    }
    run.header = parser.isSet(QStringLiteral("header"));
    if (run.header && !hasBatch) throw UsageError{QStringLiteral("--header gilt nur mit --batch")};
    run.complete = parser.isSet(QStringLiteral("complete"));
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
        if (!defaultValue.isEmpty()) o.setDefaultValue(defaultValue);
        return o;
    };
    parser.addOptions({
        help,
        version,
        withValue("symbology", QStringLiteral("Symbologie: %1 (Vorgabe: code39).").arg(symbologyNames()), "NAME",
                  QStringLiteral("code39")),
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
                  "N", QStringLiteral("50")),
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
                  "N", QStringLiteral("1")),
        withValue("ec",
                  QStringLiteral("Stufe der Fehlerkorrektur für %1: L, M, Q oder H (Vorgabe: M).")
                      .arg(QString::fromStdString(namesReading(Reads::ErrorCorrection))),
                  "STUFE", QStringLiteral("M")),
        withValue("qr-version",
                  QStringLiteral("Feste Version des QR-Codes, 1 bis 40 (Vorgabe: die kleinste, "
                                 "die die Daten fasst)."),
                  "N"),
        withValue("shape",
                  QStringLiteral("Form des Data Matrix: square (quadratisch), rect (rechteckig) oder dmre "
                                 "(rechteckig, mit den Größen nach ISO/IEC 21471) (Vorgabe: square)."),
                  "FORM", QStringLiteral("square")),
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
                  "V", QStringLiteral("1:3")),
        withValue("quiet-zone",
                  QStringLiteral("Ruhezone links und rechts (bei 2D-Codes auf allen Seiten) in Pixeln, %1 bis %2, "
                                 "oder »standard« für die Ruhezone, die die Norm der Symbologie verlangt "
                                 "(Vorgabe: 1, bei 2D-Codes standard).")
                      .arg(kMinQuietZone)
                      .arg(kMaxQuietZone),
                  "N", QStringLiteral("1")),
        withValue("text-size",
                  QStringLiteral("Textgröße in Punkt, %1 bis %2, 0 ohne Textzeile (Vorgabe: 8); "
                                 "bei EAN schaltet sie die Ziffern ein oder aus wie »ja«/»nein«.")
                      .arg(kMinTextSize)
                      .arg(kMaxTextSize),
                  "N", QStringLiteral("8")),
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
    if (parser.isSet(version)) {
        out.message = QStringLiteral("tarvel-cli %1\nLizenz: MIT (siehe LICENSE)\n").arg(QStringLiteral(TARVEL_VERSION));
        return out;
    }
    try {
        out.invocation = invocationFrom(parser, notUtf8);
    } catch (const UsageError& e) {
        out.exitCode = kExitUsage;
        out.message = e.message + QStringLiteral("\nMehr mit --help.");
    }
    return out;
}

}  // namespace tarvel::cli
