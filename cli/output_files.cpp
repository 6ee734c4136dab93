#include "cli/output_files.h"

#include <algorithm>

#include "export/mono_bmp.h"
#include "export/sized_files.h"
#include "core/text.h"
#include "render/painter.h"

namespace tarvel::cli {

namespace {

// Room kept for the longest ending and the writer's temporary suffix within
// the 255 bytes most file systems allow for a name.
constexpr qsizetype kMaxStemBytes = 200;

// The resolution the raster files state without a module width: the
// screen's 96 dots per inch, as pictures painted for it always stated it,
// whether or not Qt has a screen in this run.
constexpr int kScreenDotsPerMetre = 3780;

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control; }

}  // namespace

QImage paintForFiles(const Symbol& symbol, const FileRequest& request) {
    if (request.module) return paintSized({symbol, kDpi, *request.module});
    // Straight to the 1-bit picture every raster file is made from, where
    // the text allows it.
    if (QImage mono = paintSymbolMonochrome(symbol, kDpi); !mono.isNull()) return mono;
    return paintSymbol(symbol, kDpi);
}

std::vector<ExportFile> makeFiles(const Symbol& symbol, const FileRequest& request, const QImage* painted) {
    FileSource source{{}, &symbol, kDpi, request.reference, request.module};
    for (FileFormat f : request.formats)
        if (!drawnFromSymbol(f)) {
            source.mono = toMonochrome(painted ? *painted : paintForFiles(symbol, request));
            if (!request.module) {
                source.mono.setDotsPerMeterX(kScreenDotsPerMetre);
                source.mono.setDotsPerMeterY(kScreenDotsPerMetre);
            }
            break;
        }
    // The PDF is the one of "Speichern unter…": without a module width one
    // pixel of the symbol is one dot at the text's resolution.
    std::vector<ExportFile> files;
    files.reserve(request.formats.size());
    for (FileFormat f : request.formats) files.push_back({request.stem + fileEnding(f), fileBytes(f, source)});
    return files;
}

std::optional<NameTemplate> NameTemplate::parse(const QString& text, QString* error) {
    // The literal parts must already be a safe name on their own; the
    // fields are checked when they are filled in.
    QString literal = text;
    literal.replace(QLatin1String("{n}"), QLatin1String("1"))
        .replace(QLatin1String("{data}"), QLatin1String("x"))
        .replace(QLatin1String("{completed}"), QLatin1String("x"));
    if (literal.contains(u'{') || literal.contains(u'}')) {
        *error = QStringLiteral("--name kennt nur die Felder {n}, {data} und {completed}: »%1«").arg(shownSafely(text));
        return std::nullopt;
    }
    if (!stemIsSafe(literal)) {
        *error = QStringLiteral("--name muss einen Dateinamen ohne Pfad ergeben (kein /, kein \\, "
                                "kein Punkt am Anfang, keine Steuerzeichen, höchstens %1 Bytes): »%2«")
                     .arg(kMaxStemBytes)
                     .arg(shownSafely(text));
        return std::nullopt;
    }
    NameTemplate t;
    t.text_ = text;
    return t;
}

QString NameTemplate::stem(long long lineNumber, const QString& data, const QString& completed) const {
    // Each field only where the template has it: a batch makes a name per line.
    QString out = text_;
    if (out.contains(QLatin1String("{n}"))) out.replace(QLatin1String("{n}"), QString::number(lineNumber));
    if (out.contains(QLatin1String("{data}"))) out.replace(QLatin1String("{data}"), safeForFileName(data));
    if (out.contains(QLatin1String("{completed}")))
        out.replace(QLatin1String("{completed}"), safeForFileName(completed));
    return stemIsSafe(out) ? out : QString();
}

bool NameTemplate::setsLinesApart() const {
    const qsizetype field = text_.indexOf(u'{');
    if (field < 0 || !QStringView(text_).mid(field).startsWith(QLatin1String("{n}"))) return false;
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (std::any_of(text_.begin(), text_.begin() + field, isDigit)) return false;
    const qsizetype after = field + 3;
    return after == text_.size() || (text_[after] != u'{' && !isDigit(text_[after]));
}

QString safeForFileName(const QString& data) {
    QString out = data;
    for (QChar& c : out)
        if (c == u'/' || c == u'\\' || isControl(c)) c = u'_';
    for (QChar& c : out) {
        if (c != u'.') break;
        c = u'_';
    }
    return out;
}

bool stemIsSafe(const QString& stem) {
    if (stem.isEmpty() || stem.startsWith(u'.')) return false;
    // At most three UTF-8 bytes for each UTF-16 unit: short names need no count.
    if (stem.size() * 3 > kMaxStemBytes && stem.toUtf8().size() > kMaxStemBytes) return false;
    for (QChar c : stem)
        if (c == u'/' || c == u'\\' || isControl(c)) return false;
    return true;
}

QString shownSafely(const QString& text) {
    return QString::fromStdString(shownText(text.toStdU32String()));
}

QString oneLine(const QString& text) {
    const auto breaksLine = [](QChar c) {
        return isControl(c) || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph;
    };
    if (std::none_of(text.begin(), text.end(), breaksLine)) return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (breaksLine(c)) out += QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        else out += c;
    }
    return out;
}

}  // namespace tarvel::cli
