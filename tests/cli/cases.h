#pragma once
// One drawing asked of tarvel-cli, as its options and as the request the
// window's drawing core gets for the same settings.

#include <QString>
#include <QStringList>

#include "core/drawing.h"

namespace clitest {

struct Drawing {
    const char* symbology;  // as --symbology spells it
    tarvel::Symbology kind;
    QString data;
    int barHeight = 50, factor = 1, quietZone = 1, textSize = 8;
    bool ratio12 = false;

    QStringList arguments() const {
        return {QStringLiteral("--symbology"), QString::fromLatin1(symbology),
                QStringLiteral("--data"),       data,
                QStringLiteral("--bar-height"), QString::number(barHeight),
                QStringLiteral("--factor"),     QString::number(factor),
                QStringLiteral("--quiet-zone"), QString::number(quietZone),
                QStringLiteral("--text-size"),  QString::number(textSize),
                QStringLiteral("--ratio"),      ratio12 ? QStringLiteral("1:2") : QStringLiteral("1:3")};
    }

    tarvel::DrawRequest request() const {
        tarvel::DrawRequest r;
        r.symbology = kind;
        r.data = data.toStdU32String();
        r.barHeight = QString::number(barHeight).toStdU32String();
        r.factor = factor;
        r.quietZone = quietZone;
        r.textSize = textSize;
        r.ratio12 = ratio12;
        r.eanDigits = textSize > 0;
        return r;
    }
};

using tarvel::Symbology;

// Every symbology, each setting away from its default somewhere.
inline const Drawing kDrawings[] = {
    {"code39", Symbology::Code39, QStringLiteral("400638133368")},
    {"code39", Symbology::Code39, QStringLiteral("TARVEL-39 $/+%"), 80, 2, 10, 12, true},
    {"i25", Symbology::Interleaved2of5, QStringLiteral("12345"), 40, 3, 0, 8, true},
    {"i25", Symbology::Interleaved2of5, QStringLiteral("400638133368"), 50, 1, 5, 0},
    {"ean13", Symbology::EAN13, QStringLiteral("400638133368")},
    {"ean13", Symbology::EAN13, QStringLiteral("4006381333931"), 70, 2, 3, 0},
    {"ean8", Symbology::EAN8, QStringLiteral("9638507"), 120, 3, 1, 8},
    {"code128a", Symbology::Code128A, QStringLiteral("TARVEL 128")},
    {"code128b", Symbology::Code128B, QStringLiteral("Tarvel 128"), 60, 2, 4, 10},
    {"code128c", Symbology::Code128C, QStringLiteral("123456")},
    {"code128-gs1", Symbology::Code128GS1, QStringLiteral("0140063813336891"), 50, 1, 10, 8},
};

}  // namespace clitest
