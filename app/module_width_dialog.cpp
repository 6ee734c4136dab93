#include "app/module_width_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarvel {

ModuleWidthDialog::ModuleWidthDialog(int printerDpi, int micrometres, QWidget* parent)
    : QDialog(parent), dpi_(printerDpi) {
    setObjectName(QStringLiteral("moduleWidthDialog"));
    setWindowTitle(QStringLiteral("Modulbreite"));
    widthField = new QDoubleSpinBox(this);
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

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Drucken"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(widthField, &QDoubleSpinBox::valueChanged, this, &ModuleWidthDialog::showRounding);
    showRounding();
}

PrintModule ModuleWidthDialog::module() const {
    return printModule(static_cast<int>(std::lround(widthField->value() * 1000.0)), dpi_);
}

void ModuleWidthDialog::showRounding() {
    roundingLabel->setText(describe(module()));
}

}  // namespace tarvel
