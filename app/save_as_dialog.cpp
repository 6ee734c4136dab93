#include "app/save_as_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "app/millimetre_field.h"

namespace tarvel {

SaveSizePanel::SaveSizePanel(ModuleSymbols moduleSymbols, QWidget* parent)
    : QWidget(parent), moduleSymbols_(std::move(moduleSymbols)) {
    setObjectName(QStringLiteral("saveSizePanel"));
    const QSettings settings;
    sizedCheck = new QCheckBox(QStringLiteral("In Originalgröße mit &Modulbreite speichern"), this);
    sizedCheck->setObjectName(QStringLiteral("saveSizedCheck"));
    sizedCheck->setChecked(settings.value(QLatin1String(kSaveSizedKey), false).toBool());
    standardQuietZoneCheck =
        makeStandardQuietZoneCheck(settings.value(QLatin1String(kSaveStandardQuietZoneKey), false).toBool(), this);
    nominalSizeCheck = makeNominalSizeCheck(settings.value(QLatin1String(kSaveNominalSizeKey), false).toBool(),
                                            moduleSymbols_.nominal.has_value(), this);

    fields_ = new QWidget(this);
    widthField = new MillimetreField(fields_);
    widthField->setObjectName(QStringLiteral("saveModuleWidthField"));
    widthField->setAccessibleName(QStringLiteral("Modulbreite in Millimetern"));
    widthField->setValue(
        printModule(settings.value(QLatin1String(kSaveModuleWidthKey), kDefaultModuleMicrometres).toInt(), 1)
            .requestedMicrometres /
        1000.0);
    dpiField = new QSpinBox(fields_);
    dpiField->setObjectName(QStringLiteral("saveDpiField"));
    dpiField->setAccessibleName(QStringLiteral("Auflösung in dpi"));
    dpiField->setRange(kMinSaveDpi, kMaxSaveDpi);
    dpiField->setSuffix(QStringLiteral(" dpi"));
    dpiField->setValue(settings.value(QLatin1String(kSaveDpiKey), kDefaultSaveDpi).toInt());
    roundingLabel = new QLabel(fields_);
    roundingLabel->setObjectName(QStringLiteral("saveRoundingLabel"));
    sizeLabel = new QLabel(fields_);
    sizeLabel->setObjectName(QStringLiteral("saveSizeLabel"));
    sizeLabel->setAccessibleName(QStringLiteral("Größe auf dem Papier"));

    auto* widthLabel = new QLabel(QStringLiteral("Modul&breite:"), fields_);
    widthLabel->setBuddy(widthField);
    auto* dpiLabel = new QLabel(QStringLiteral("&Auflösung:"), fields_);
    dpiLabel->setBuddy(dpiField);
    auto* form = new QFormLayout(fields_);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(widthLabel, widthField);
    form->addRow(dpiLabel, dpiField);
    form->addRow(QStringLiteral("Gerundet:"), roundingLabel);
    form->addRow(QStringLiteral("Größe:"), sizeLabel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(standardQuietZoneCheck);
    layout->addWidget(nominalSizeCheck);
    layout->addWidget(sizedCheck);
    layout->addWidget(fields_);

    connect(sizedCheck, &QCheckBox::toggled, fields_, &QWidget::setEnabled);
    connect(widthField, &QDoubleSpinBox::valueChanged, this, &SaveSizePanel::showRounding);
    connect(dpiField, &QSpinBox::valueChanged, this, &SaveSizePanel::showRounding);
    connect(standardQuietZoneCheck, &QCheckBox::toggled, this, &SaveSizePanel::showRounding);
    // The nominal size is a size on paper: the choice of one is then made.
    const bool sizedBefore = sizedCheck->isChecked();
    connect(nominalSizeCheck, &QCheckBox::toggled, this, [this, sizedBefore](bool on) {
        sizedCheck->setChecked(on || sizedBefore);
        sizedCheck->setEnabled(!on);
    });
    tieToNominalSize(nominalSizeCheck, widthField, standardQuietZoneCheck);
    connect(nominalSizeCheck, &QCheckBox::toggled, this, &SaveSizePanel::showRounding);
    if (nominalSizeCheck->isChecked()) {
        sizedCheck->setChecked(true);
        sizedCheck->setEnabled(false);
    }
    fields_->setEnabled(sizedCheck->isChecked());
    showRounding();
}

PrintModule SaveSizePanel::typedModule() const { return printModule(widthField->micrometres(), dpiField->value()); }

std::optional<PrintModule> SaveSizePanel::module() const {
    if (!sizedCheck->isChecked()) return std::nullopt;
    return typedModule();
}

void SaveSizePanel::showRounding() {
    const PrintModule m = typedModule();
    roundingLabel->setText(describe(m));
    const std::optional<Symbol>& symbol =
        moduleSymbols_.chosen(standardQuietZoneCheck->isChecked(), nominalSizeCheck->isChecked());
    sizeLabel->setText(symbol ? physicalSizeText(*symbol, m) : QString());
}

FileFormat formatOfChoice(const QString& path, FileFormat filterFormat) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("jpg")) return FileFormat::Jpeg;
    for (FileFormat format : kSaveAsFormats)
        if (saveAsSuffix(format) == suffix) return format;
    return filterFormat;
}

std::optional<SaveChoice> askSaveAs(QWidget* parent, const QString& baseName, ModuleSymbols moduleSymbols) {
    QSettings settings;
    QString folder = settings.value(QLatin1String(kLastSaveFolderKey)).toString();
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    const FileFormat last = saveAsFormatForName(settings.value(QLatin1String(kLastSaveFormatKey)).toString());

    QFileDialog dialog(parent, QStringLiteral("Speichern unter"));
    dialog.setObjectName(QStringLiteral("saveAsDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (FileFormat format : kSaveAsFormats) filters << saveAsFilter(format);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(saveAsFilter(last));
    dialog.setDirectory(folder);
    // The suggestion goes straight into the name field: selectFile() would
    // select it again once the folder has been read, over what the user
    // typed meanwhile.
    auto* nameField = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const auto suggest = [&dialog, nameField](const QString& name) {
        if (nameField) nameField->setText(name);
        else dialog.selectFile(name);
    };
    suggest(baseName + QLatin1Char('.') + saveAsSuffix(last));
    // A change of format changes the suffix of the name in the field.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [nameField, suggest, baseName](const QString& filter) {
        const FileFormat chosen = saveAsFormatForFilter(filter);
        const QString typed = nameField ? nameField->text() : QString();
        const QString base = typed.isEmpty() ? baseName : QFileInfo(typed).completeBaseName();
        suggest(base + QLatin1Char('.') + saveAsSuffix(chosen));
    });
    // Qt's own dialog lays itself out on a grid; the size on paper goes
    // below it, across.
    auto* sizePanel = new SaveSizePanel(std::move(moduleSymbols), &dialog);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(sizePanel, grid->rowCount(), 0, 1, grid->columnCount());
    else if (dialog.layout())
        dialog.layout()->addWidget(sizePanel);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The value as typed, also when the field has not yet taken it.
    sizePanel->widthField->interpretText();
    sizePanel->dpiField->interpretText();

    const FileFormat filtered = saveAsFormatForFilter(dialog.selectedNameFilter());
    QString path = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    // A name typed without a suffix gets the chosen format's.
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + saveAsSuffix(filtered);
    const SaveChoice choice{path, formatOfChoice(path, filtered), sizePanel->module(),
                            sizePanel->standardQuietZoneCheck->isChecked(), sizePanel->nominalSizeCheck->isChecked()};
    settings.setValue(QLatin1String(kLastSaveFolderKey), QFileInfo(path).absolutePath());
    settings.setValue(QLatin1String(kLastSaveFormatKey), formatName(choice.format));
    // What the fields held before "Größe nach Norm" fixed them is what is
    // remembered of them.
    if (sizePanel->nominalSizeCheck->isEnabled())
        settings.setValue(QLatin1String(kSaveNominalSizeKey), choice.nominalSize);
    if (choice.nominalSize) sizePanel->nominalSizeCheck->setChecked(false);
    settings.setValue(QLatin1String(kSaveSizedKey), sizePanel->sizedCheck->isChecked());
    settings.setValue(QLatin1String(kSaveStandardQuietZoneKey), sizePanel->standardQuietZoneCheck->isChecked());
    const PrintModule typed = sizePanel->typedModule();
    settings.setValue(QLatin1String(kSaveModuleWidthKey), typed.requestedMicrometres);
    settings.setValue(QLatin1String(kSaveDpiKey), typed.dpi);
    return choice;
}

}  // namespace tarvel
