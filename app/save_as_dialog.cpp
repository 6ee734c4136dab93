#include "app/save_as_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>

namespace tarvel {

SaveFormat formatOfChoice(const QString& path, SaveFormat filterFormat) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("jpg")) return SaveFormat::Jpeg;
    for (const SaveFormatInfo& info : saveFormats())
        if (info.suffix == suffix) return info.format;
    return filterFormat;
}

std::optional<SaveChoice> askSaveAs(QWidget* parent, const QString& baseName) {
    QSettings settings;
    QString folder = settings.value(QLatin1String(kLastSaveFolderKey)).toString();
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    const SaveFormatInfo& last = formatForKey(settings.value(QLatin1String(kLastSaveFormatKey)).toString());

    QFileDialog dialog(parent, QStringLiteral("Speichern unter"));
    dialog.setObjectName(QStringLiteral("saveAsDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const SaveFormatInfo& info : saveFormats()) filters << info.filter;
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(last.filter);
    dialog.setDirectory(folder);
    // The suggestion goes straight into the name field: selectFile() would
    // select it again once the folder has been read, over what the user
    // typed meanwhile.
    auto* nameField = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const auto suggest = [&dialog, nameField](const QString& name) {
        if (nameField) nameField->setText(name);
        else dialog.selectFile(name);
    };
    suggest(baseName + QLatin1Char('.') + last.suffix);
    // A change of format changes the suffix of the name in the field.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [nameField, suggest, baseName](const QString& filter) {
        const SaveFormatInfo& chosen = formatForFilter(filter);
        const QString typed = nameField ? nameField->text() : QString();
        const QString base = typed.isEmpty() ? baseName : QFileInfo(typed).completeBaseName();
        suggest(base + QLatin1Char('.') + chosen.suffix);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;

    const SaveFormatInfo& filtered = formatForFilter(dialog.selectedNameFilter());
    QString path = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    // A name typed without a suffix gets the chosen format's.
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + filtered.suffix;
    const SaveChoice choice{path, formatOfChoice(path, filtered.format)};
    settings.setValue(QLatin1String(kLastSaveFolderKey), QFileInfo(path).absolutePath());
    settings.setValue(QLatin1String(kLastSaveFormatKey), formatInfo(choice.format).key);
    return choice;
}

}  // namespace tarvel
