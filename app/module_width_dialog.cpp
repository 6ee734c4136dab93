#include "app/module_width_dialog.h"

#include "app/millimetre_field.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvel {


ModuleWidthDialog::ModuleWidthDialog(int printerDpi, int micrometres, QWidget* parent)
    : QDialog(parent), dpi_(printerDpi) {
    setObjectName(QStringLiteral("moduleWidthDialog"));
    setWindowTitle(QStringLiteral("Modulbreite"));
    widthField = new MillimetreField(this);
    widthField->setObjectName(QStringLiteral("moduleWidthField"));
    widthField->setAccessibleName(QStringLiteral("Modulbreite in Millimetern"));
    widthField->setValue(printModule(micrometres, dpi_).requestedMicrometres / 1000.0);

    roundingLabel = new QLabel(this);
    roundingLabel->setObjectName(QStringLiteral("moduleRoundingLabel"));
    roundingLabel->setAccessibleName(QStringLiteral("Gerundete Modulbreite"));

    sizeLabel = new QLabel(this);
    sizeLabel->setObjectName(QStringLiteral("moduleSizeLabel"));
    sizeLabel->setAccessibleName(QStringLiteral("Größe auf dem Papier"));

    auto* widthLabel = new QLabel(QStringLiteral("&Modulbreite:"), this);
    widthLabel->setBuddy(widthField);
    auto* form = new QFormLayout;
    form->addRow(widthLabel, widthField);
    form->addRow(QStringLiteral("Gedruckt:"), roundingLabel);
    form->addRow(QStringLiteral("Größe:"), sizeLabel);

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
    return printModule(static_cast<MillimetreField*>(widthField)->micrometres(), dpi_);
}

void ModuleWidthDialog::setModuleSymbol(const Symbol& symbol) {
    moduleSymbol_ = symbol;
    showRounding();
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
    sizeLabel->setText(moduleSymbol_ ? physicalSizeText(*moduleSymbol_, module()) : QString());
    // A new width may fit; whether it does is told at "Drucken".
    problemLabel->hide();
}

}  // namespace tarvel
