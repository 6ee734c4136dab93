#pragma once
// A field for a module width in millimetres, as the print and the save
// dialogs ask for it.

#include <QDoubleSpinBox>

namespace tarvel {

// Millimetres in the German form, and with a decimal point as well: "0.5"
// is what many type, and read with the German locale the point would be a
// thousands separator and make it 5 mm. A module width never needs one.
// The range is that printing offers, three decimals, the suffix " mm".
class MillimetreField : public QDoubleSpinBox {
public:
    explicit MillimetreField(QWidget* parent = nullptr);

    // The value in whole micrometres.
    int micrometres() const;

    QValidator::State validate(QString& text, int& pos) const override;
    double valueFromText(const QString& text) const override;
    void fixup(QString& text) const override;
};

}  // namespace tarvel
