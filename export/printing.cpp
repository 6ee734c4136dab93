#include "export/printing.h"

#include <QPainter>
#include <QPaintDevice>

#include <algorithm>

#include "export/device_painter.h"
#include "core/errors.h"

namespace tarvel {

QString millimetresText(int micrometres) { return QString::fromStdString(millimetresUtf8(micrometres)); }

QString physicalSizeText(const Symbol& moduleSymbol, const PrintModule& m) {
    const auto tenths = [&](int pixels) {
        const long long t = roundedQuotient(static_cast<long long>(pixels) * m.printedMicrometres, 100);
        return QStringLiteral("%1,%2").arg(t / 10).arg(t % 10);
    };
    return QStringLiteral("%1 × %2 mm bei %3 Modulbreite")
        .arg(tenths(moduleSymbol.width), tenths(moduleSymbol.height), millimetresText(m.printedMicrometres));
}

QString describe(const PrintModule& m) {
    const QString dots = m.dots == 1 ? QStringLiteral("1 Punkt") : QStringLiteral("%1 Punkte").arg(m.dots);
    return QStringLiteral("%1 → %2 = %3 bei %4 dpi")
        .arg(millimetresText(m.requestedMicrometres), dots, millimetresText(m.printedMicrometres))
        .arg(m.dpi);
}

QString pageMisfit(const QPaintDevice& device, const Symbol& moduleSymbol, const PrintModule& module) {
    const long long width = static_cast<long long>(moduleSymbol.width) * module.dots;
    const long long height = static_cast<long long>(moduleSymbol.height) * module.dots;
    if (width <= device.width() && height <= device.height()) return {};
    const auto mm = [&](long long dots) {
        return millimetresText(static_cast<int>(roundedQuotient(dots * kMicrometresPerInch, module.dpi)));
    };
    return QStringLiteral("Der Strichcode ist bei %1 Modulbreite %2 × %3 groß und passt nicht "
                          "auf die Seite (%4 × %5). Bitte eine kleinere Modulbreite wählen.")
        .arg(millimetresText(module.printedMicrometres), mm(width), mm(height), mm(device.width()),
             mm(device.height()));
}

void printSymbol(QPaintDevice& device, const Symbol& moduleSymbol, int textDpi, const PrintModule& module) {
    if (const QString misfit = pageMisfit(device, moduleSymbol, module); !misfit.isEmpty())
        throw InputRejected(misfit.toStdString());
    QPainter painter;
    if (!painter.begin(&device)) throw ConvertError("Der Drucker kann nicht angesprochen werden");
    paintSymbolOnDevice(painter, moduleSymbol, textDpi, module.dots);
    if (!painter.end()) throw ConvertError("Der Druck konnte nicht abgeschlossen werden");
}

}  // namespace tarvel
