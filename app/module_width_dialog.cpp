#include "app/module_width_dialog.h"

#include "app/millimetre_field.h"
#include "core/symbologies.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace tarvel {

QCheckBox* makeStandardQuietZoneCheck(bool checked, QWidget* parent) {
    auto* check = new QCheckBox(QStringLiteral("&Ruhezone nach Norm"), parent);
    check->setObjectName(QStringLiteral("standardQuietZoneCheck"));
    check->setAccessibleName(QStringLiteral("Ruhezone nach Norm"));
    check->setToolTip(QStringLiteral("Links und rechts so viel Weiß, wie die Norm der Symbologie verlangt; "
                                     "das Bild im Fenster bleibt, wie es ist."));
    check->setChecked(checked);
    return check;
}

QCheckBox* makeNominalSizeCheck(bool checked, bool offered, QWidget* parent) {
    auto* check = new QCheckBox(QStringLiteral("Größe nach N&orm"), parent);
    check->setObjectName(QStringLiteral("nominalSizeCheck"));
    check->setAccessibleName(QStringLiteral("Größe nach Norm"));
    check->setToolTip(
        QStringLiteral("Das Nennmaß von EAN und UPC: ein Modul von 0,33 mm auf ganze Punkte gerundet, "
                       "Balkenhöhe und Ruhezonen, wie die Norm sie nennt."));
    check->setEnabled(offered);
    check->setChecked(offered && checked);
    return check;
}

void tieToNominalSize(QCheckBox* nominal, QDoubleSpinBox* widthField, QCheckBox* standardQuietZone) {
    struct Before {
        double width = 0;
        bool standard = false;
    };
    auto before = std::make_shared<Before>();
    const auto apply = [=](bool on) {
        if (on) {
            *before = {widthField->value(), standardQuietZone->isChecked()};
            widthField->setValue(kNominalEanModuleMicrometres / 1000.0);
            standardQuietZone->setChecked(true);
        } else {
            widthField->setValue(before->width);
            standardQuietZone->setChecked(before->standard);
        }
        widthField->setEnabled(!on);
        standardQuietZone->setEnabled(!on);
    };
    QObject::connect(nominal, &QCheckBox::toggled, widthField, apply);
    if (nominal->isChecked()) apply(true);
}

ModuleWidthDialog::ModuleWidthDialog(int printerDpi, int micrometres, bool standardQuietZone, QWidget* parent,
                                     bool nominalSize, bool nominalOffered)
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

    standardQuietZoneCheck = makeStandardQuietZoneCheck(standardQuietZone, this);
    nominalSizeCheck = makeNominalSizeCheck(nominalSize, nominalOffered, this);

    auto* widthLabel = new QLabel(QStringLiteral("&Modulbreite:"), this);
    widthLabel->setBuddy(widthField);
    auto* form = new QFormLayout;
    form->addRow(widthLabel, widthField);
    form->addRow(QStringLiteral("Gedruckt:"), roundingLabel);
    form->addRow(QString(), standardQuietZoneCheck);
    form->addRow(QString(), nominalSizeCheck);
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
    connect(standardQuietZoneCheck, &QCheckBox::toggled, this, &ModuleWidthDialog::showRounding);
    tieToNominalSize(nominalSizeCheck, widthField, standardQuietZoneCheck);
    connect(nominalSizeCheck, &QCheckBox::toggled, this, &ModuleWidthDialog::showRounding);
    showRounding();
}

PrintModule ModuleWidthDialog::module() const {
    return printModule(static_cast<MillimetreField*>(widthField)->micrometres(), dpi_);
}

bool ModuleWidthDialog::standardQuietZone() const { return standardQuietZoneCheck->isChecked(); }

bool ModuleWidthDialog::nominalSize() const { return nominalSizeCheck->isChecked(); }

void ModuleWidthDialog::setModuleSymbols(ModuleSymbols symbols) {
    moduleSymbols_ = std::move(symbols);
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
    const std::optional<Symbol>& symbol = moduleSymbols_.chosen(standardQuietZone(), nominalSize());
    sizeLabel->setText(symbol ? physicalSizeText(*symbol, module()) : QString());
    // A new width may fit; whether it does is told at "Drucken".
    problemLabel->hide();
}

}  // namespace tarvel
