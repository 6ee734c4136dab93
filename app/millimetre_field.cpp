#include "app/millimetre_field.h"

#include <cmath>

#include "export/printing.h"

namespace tarvel {

MillimetreField::MillimetreField(QWidget* parent) : QDoubleSpinBox(parent) {
    setLocale(QLocale(QLocale::German, QLocale::Germany));
    setDecimals(3);
    setRange(kMinModuleMicrometres / 1000.0, kMaxModuleMicrometres / 1000.0);
    setSingleStep(0.01);
    setSuffix(QStringLiteral(" mm"));
}

int MillimetreField::micrometres() const { return static_cast<int>(std::lround(value() * 1000.0)); }

QValidator::State MillimetreField::validate(QString& text, int& pos) const {
    text.replace(QLatin1Char('.'), locale().decimalPoint());
    return QDoubleSpinBox::validate(text, pos);
}

double MillimetreField::valueFromText(const QString& text) const {
    QString german = text;
    german.replace(QLatin1Char('.'), locale().decimalPoint());
    return QDoubleSpinBox::valueFromText(german);
}

void MillimetreField::fixup(QString& text) const {
    text.replace(QLatin1Char('.'), locale().decimalPoint());
    QDoubleSpinBox::fixup(text);
}

}  // namespace tarvel
