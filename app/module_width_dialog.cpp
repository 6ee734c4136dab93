#include "app/module_width_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarvel {

namespace {

// Millimetres in the German form, and with a decimal point as well: "0.5"
// is what many type, and read with the German locale the point would be a
// thousands separator and make it 5 mm. A module width never needs one.
class MillimetreField : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    QValidator::State validate(QString& text, int& pos) const override {
        text.replace(QLatin1Char('.'), locale().decimalPoint());
        return QDoubleSpinBox::validate(text, pos);
    }
    double valueFromText(const QString& text) const override {
        QString german = text;
        german.replace(QLatin1Char('.'), locale().decimalPoint());
        return QDoubleSpinBox::valueFromText(german);
    }
    void fixup(QString& text) const override {
        text.replace(QLatin1Char('.'), locale().decimalPoint());
        QDoubleSpinBox::fixup(text);
    }
};

}  // namespace

ModuleWidthDialog::ModuleWidthDialog(int printerDpi, int micrometres, QWidget* parent)
    : QDialog(parent), dpi_(printerDpi) {
    setObjectName(QStringLiteral("moduleWidthDialog"));
    setWindowTitle(QStringLiteral("Modulbreite"));
    widthField = new MillimetreField(this);
    widthField->setObjectName(QStringLiteral("moduleWidthField"));
    widthField->setAccessibleName(QStringLiteral("Modulbreite in Millimetern"));
    widthField->setLocale(QLocale(QLocale::German, QLocale::Germany));
    widthField->setDecimals(3);
    widthField->setRange(kMinModuleMicrometres / 1000.0, kMaxModuleMicrometres / 1000.0);
    widthField->setSingleStep(0.01);
    widthField->setSuffix(QStringLiteral(" mm"));
    widthField->setValue(printModule(micrometres, dpi_).requestedMicrometres / 1000.0);

    roundingLabel = new QLabel(this);
    roundingLabel->setObjectName(QStringLiteral("moduleRoundingLabel"));
    roundingLabel->setAccessibleName(QStringLiteral("Gerundete Modulbreite"));

    auto* widthLabel = new QLabel(QStringLiteral("&Modulbreite:"), this);
    widthLabel->setBuddy(widthField);
    auto* form = new QFormLayout;
    form->addRow(widthLabel, widthField);
    form->addRow(QStringLiteral("Gedruckt:"), roundingLabel);

    problemLabel = new QLabel(this);
    problemLabel->setObjectName(QStringLiteral("moduleProblemLabel"));
    problemLabel->setAccessibleName(QStringLiteral("Problem mit der Modulbreite"));
    problemLabel->setWordWrap(true);
    problemLabel->setTextFormat(Qt::PlainText);
    problemLabel->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Drucken"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(problemLabel);
    layout->addWidget(buttons);

    connect(widthField, &QDoubleSpinBox::valueChanged, this, &ModuleWidthDialog::showRounding);
    showRounding();
}

PrintModule ModuleWidthDialog::module() const {
    return printModule(static_cast<int>(std::lround(widthField->value() * 1000.0)), dpi_);
}

void ModuleWidthDialog::setPrintCheck(std::function<QString(const PrintModule&)> check) {
    check_ = std::move(check);
}

void ModuleWidthDialog::accept() {
    // The value as typed, also when the field has not yet taken it.
    widthField->interpretText();
    const QString problem = check_ ? check_(module()) : QString();
    if (problem.isEmpty()) {
        QDialog::accept();
        return;
    }
    problemLabel->setText(problem);
    problemLabel->show();
    widthField->setFocus(Qt::OtherFocusReason);
    widthField->selectAll();
}

void ModuleWidthDialog::showRounding() {
    roundingLabel->setText(describe(module()));
    // A new width may fit; whether it does is told at "Drucken".
    problemLabel->hide();
}

}  // namespace tarvel
