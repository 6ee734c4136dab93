// The main window's handlers and its one drawing step. Each handler changes
// at most one setting and then redraws through drawChecked(), or not at all
// where the checked symbology does not read that setting; a drawing that is
// refused leaves the setting changed and the picture as it was. A change of
// symbology draws as a keystroke does (drawAsTyped): it neither completes
// the data in the field nor shows a box.

#include "app/main_window.h"

#include <algorithm>
#include <cmath>

#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QButtonGroup>
#include <QClipboard>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>

#include "app/about_dialog.h"
#include "app/background_export.h"
#include "app/label_sheet_dialog.h"
#include "app/module_width_dialog.h"
#include "app/output_drawing.h"
#include "app/picture_view.h"
#include "app/platform.h"
#include "app/save_as_dialog.h"
#include "app/scan_checker.h"
#include "app/status_line.h"
#include "core/linear/ean.h"
#include "core/errors.h"
#include "core/symbologies.h"
#include "export/printing.h"
#include "export/picture_export.h"
#include "render/painter.h"

namespace tarvel {

namespace {

const QString kProductTitle = QStringLiteral("Tarvel");

// The bar height typed with Enter is capped here, and only here: a drawing
// reads whatever the field holds.
constexpr int kMaxEnteredBarHeight = 500;

// The stepper's position (0..100) and the quiet zone drift apart at the
// limits: the zone stays within 0..99 however far the position goes.
constexpr int kMaxSteppedQuietZone = 99;

// Above this bar height the window grows to the bar height + 250.
constexpr int kTallBars = 170;
constexpr int kTallBarsExtraHeight = 250;

constexpr const char* kModuleWidthKey = "drucken/modulbreiteMikrometer";
constexpr const char* kPrintStandardQuietZoneKey = "drucken/ruhezoneNachNorm";
constexpr const char* kPrintNominalSizeKey = "drucken/groesseNachNorm";

// What the status line names of a drawing's changes to the data.
QStringList changeDescriptions(const DrawOutcome& outcome) {
    QStringList out;
    for (const DataChange& change : outcome.changes) out << QString::fromStdString(change.description);
    return out;
}

bool allDigits(TextView text) {
    return std::all_of(text.begin(), text.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
}

// Why typed data cannot be drawn as it stands, or nothing when it can: a
// drawing that would only add a check digit shows it, one that would cut,
// replace or pad the data waits for the user (or for Enter).
QString whyNotDrawableAsTyped(Symbology symbology, const QString& caption, TextView typed, const DrawOutcome& outcome) {
    // An emptied field is the start of new data, not a barcode of nothing.
    if (typed.empty()) return QStringLiteral("keine Daten");
    if (outcome.refusal) {
        const bool ean = symbology == Symbology::EAN13 || symbology == Symbology::EAN8;
        const std::size_t needed = ean ? eanDataLength(symbology == Symbology::EAN13 ? EANKind::EAN13 : EANKind::EAN8) : 0;
        if (ean && allDigits(typed) && typed.size() < needed) {
            const std::size_t missing = needed - typed.size();
            return missing == 1 ? QStringLiteral("%1: noch 1 Ziffer").arg(caption)
                                : QStringLiteral("%1: noch %2 Ziffern").arg(caption).arg(missing);
        }
        return QString::fromStdString(outcome.refusal->message);
    }
    for (const DataChange& change : outcome.changes)
        if (!change.refusal.empty()) return QString::fromStdString(change.refusal);
    return {};
}

}  // namespace

MainWindow::~MainWindow() = default;

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The frame is known only once the window exists on screen: the outer
    // size and the centring are applied again at the first showing.
    if (!shownOnce_) {
        shownOnce_ = true;
        setOuterSize(this, 590, 351);
        centreOnScreen(this);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == dataEdit || watched == addOnEdit || watched == barHeightEdit)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            handle([this, watched] { watched == barHeightEdit ? barHeightEntered() : dataEntered(); });
    }
    // The field handles every key itself as usual.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The first activation only: run again (on return from the Info dialog,
    // say) it would reset the settings and draw Code 39 while the controls
    // still show the user's other choices.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activated_) {
        activated_ = true;
        handle([this] { firstActivation(); });
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    export_->wait();
    QMainWindow::closeEvent(event);
}

void MainWindow::handle(const std::function<void()>& body) { runHandler(this, body); }

void MainWindow::firstActivation() {
    activated_ = true;
    factor = 1;
    quietZone = 1;
    textSize = 0;
    barHeight = strToInt(barHeightEdit->text());
    textOnButton->setChecked(true);
    setWindowTitle(kProductTitle);
    draw(Symbology::Code39);
}

void MainWindow::symbologyChosen() {
    menuSymbology_.reset();
    const Symbology symbology = checkedSymbology();
    if (QAction* action = symbologyAction(symbology)) action->setChecked(true);
    else if (QAction* checked = symbologyActions->checkedAction()) checked->setChecked(false);
    switchSymbology();
}

void MainWindow::switchSymbology() {
    const Symbology symbology = checkedSymbology();
    enableSettingsOf(symbology);
    // A click must not take what the user typed: the data is drawn as it
    // stands, as with a keystroke, and never completed into the field.
    if (!drawAsTyped()) return;
    // After an EAN-8 the user goes on typing the next number.
    if (symbology == Symbology::EAN8) dataEdit->setFocus();
}

void MainWindow::symbologyPicked(Symbology symbology) {
    if (QRadioButton* button = selectorOf(symbology)) {
        // Its toggle draws; a button already checked has drawn already,
        // unless a menu symbology stood in for it.
        if (!button->isChecked()) {
            button->setChecked(true);
            return;
        }
        if (!menuSymbology_) return;
        symbologyChosen();
        return;
    }
    menuSymbology_ = symbology;
    // The radio group stays as it is, exclusive, with none of its buttons
    // checked: a click on one of them checks it and draws again.
    if (QButtonGroup* group = code39Button->group()) {
        group->setExclusive(false);
        for (QAbstractButton* button : group->buttons()) button->setChecked(false);
        group->setExclusive(true);
    }
    switchSymbology();
}

QAction* MainWindow::symbologyAction(Symbology symbology) const {
    for (QAction* action : symbologyActions->actions())
        if (action->data().toInt() == static_cast<int>(symbology)) return action;
    return nullptr;
}

QString MainWindow::captionOf(Symbology symbology) const {
    return toQString(std::string(symbologyInfo(symbology).caption));
}

void MainWindow::textOnChosen() {
    textSize = 8;
    drawChecked();
}

void MainWindow::textOffChosen() {
    textSize = 0;
    drawChecked();
}

void MainWindow::factorChosen(int chosen) {
    factor = chosen;
    drawChecked();
}

void MainWindow::errorCorrectionChosen() {
    if (symbologyInfo(checkedSymbology()).readsSetting(Reads::ErrorCorrection)) drawChecked();
}

void MainWindow::shapeChosen() {
    if (symbologyInfo(checkedSymbology()).readsSetting(Reads::Shape)) drawChecked();
}

void MainWindow::ratioChosen() {
    if (readsRatio(checkedSymbology())) drawChecked();
}

void MainWindow::textSizeStepped(UpDownStepper::Direction direction) {
    // With the text line off the size is kept for when it comes back; "ja"
    // sets it to 8 anyway.
    if (textOffButton->isChecked()) return;
    // Below 0 the text line would eat into the bars: at 0 a step down keeps
    // 0 while the stepper's position moves on.
    if (direction == UpDownStepper::Direction::Up) ++textSize;
    else if (textSize > 0) --textSize;
    if (readsTextSize(checkedSymbology())) drawChecked();
}

void MainWindow::quietZoneStepped(UpDownStepper::Direction direction) {
    if (direction == UpDownStepper::Direction::Up) quietZone = std::min(quietZone + 1, kMaxSteppedQuietZone);
    else if (quietZone > 0) --quietZone;
    quietZoneEdit->setText(QString::number(quietZone));
    drawChecked();
}

void MainWindow::dataEntered() {
    // A bar height that is no integer stops here, before anything changes.
    if (strToInt(barHeightEdit->text()) > kMaxEnteredBarHeight)
        barHeightEdit->setText(QString::number(kMaxEnteredBarHeight));
    drawChecked();
}

void MainWindow::dataTyped() {
    if (writingDataBack_ || !activated_) return;
    drawAsTyped();
}

bool MainWindow::drawAsTyped() {
    const Symbology symbology = checkedSymbology();
    DrawRequest request = requestFor(symbology);
    // The bar height field redraws on Enter only: a window that changes its
    // size with every keystroke would jump.
    if (shown_) request.barHeight = shown_->request.barHeight;
    const DrawOutcome outcome = tarvel::draw(request);
    const QString why = whyNotDrawableAsTyped(symbology, captionOf(symbology), request.data, outcome);
    if (!why.isEmpty()) {
        pictureView->setCurrent(false);
        statusLine->showNotDrawable(why);
        return false;
    }
    const Text typed = request.data;
    showDrawing(std::move(request), typed, outcome);
    noteInputPending();
    return true;
}

bool MainWindow::makePictureCurrent() {
    const bool dataPending = !shown_ || dataText() != shown_->typed || addOnText() != shown_->request.addOn;
    const bool barHeightPending = shown_ && toText(barHeightEdit->text()) != shown_->request.barHeight;
    if (pictureView->isCurrent() && !dataPending && !barHeightPending) return true;
    if (barHeightPending) barHeightEntered();
    else dataEntered();
    return pictureView->isCurrent();
}

void MainWindow::barHeightEntered() {
    // A text that is no integer stops here, before anything changes.
    const int entered = strToInt(barHeightEdit->text());
    // A low bar height brings the window back to the size that shows it
    // with every control; tall bars grow it again.
    // This program's rule for the window and tall bars: 761 × 403 is the
    // window that shows bars of up to 150 pixels with every control, so
    // entering such a height brings it back to that size. A height below
    // 150 centres it as well; exactly 150 keeps its place, as users of the
    // program have always seen it.
    if (entered < 151) setOuterSize(this, 761, 403);
    if (entered < 150) centreOnScreen(this);
    if (entered > kMaxEnteredBarHeight) barHeightEdit->setText(QString::number(kMaxEnteredBarHeight));
    drawChecked();
}

void MainWindow::exportPicture() {
    // The button is disabled meanwhile; a click already queued when it was
    // disabled still arrives here.
    if (export_->running()) return;
    if (!makePictureCurrent()) return;
    // Absolute, so that the files land where the export started however the
    // current directory changes meanwhile, and a failed flush names it.
    exportDirectory_ = QDir::currentPath();
    picturesShownAtExport_ = picturesShown_;
    // A second export while this one runs would write the same five names
    // again, and the window could not tell which picture they ended up
    // with; "Speichern unter…" may aim at one of them. Both wait, visibly.
    setExportControlsEnabled(false);
    export_->start(pictureView->picture(), metafileReference(screen()), exportDirectory_);
}

bool MainWindow::exporting() const { return export_->running(); }

void MainWindow::exportEnded(const std::exception_ptr& error) {
    setExportControlsEnabled(true);
    handle([this, error] {
        if (error) std::rethrow_exception(error);
        // Only once every file is in place, and on this thread as QClipboard
        // wants it; the picture is the one the files hold.
        QGuiApplication::clipboard()->setImage(export_->picture());
        if (picturesShown_ == picturesShownAtExport_)
            statusLine->showSaved(
                QStringLiteral("5 Dateien gespeichert in %1").arg(QDir::toNativeSeparators(exportDirectory_)));
    });
    emit exportFinished();
}

void MainWindow::setExportControlsEnabled(bool enabled) {
    if (!enabled) {
        const bool hadFocus = exportButton->hasFocus();
        exportButton->setEnabled(false);
        // Qt moves the focus on from a disabled button; a keyboard user who
        // pressed Space on it gets it back when the export is done.
        focusTakenFromExport_ = hadFocus ? focusWidget() : nullptr;
        if (hadFocus && !focusTakenFromExport_) focusTakenFromExport_ = exportButton;
    } else {
        exportButton->setEnabled(true);
        if (focusTakenFromExport_ && (focusWidget() == focusTakenFromExport_ || !focusWidget()))
            exportButton->setFocus(Qt::OtherFocusReason);
        focusTakenFromExport_ = nullptr;
    }
    saveAsAction->setEnabled(enabled);
}

void MainWindow::saveAs() {
    if (shown_ && !makePictureCurrent()) return;
    if (!shown_) throw InputRejected("Es ist kein Barcode zum Speichern da; es wurde nichts gespeichert.");
    // The data makes the suggested name, with whatever a file name cannot
    // hold replaced.
    QString baseName = toQString(shown_->request.data).left(40);
    for (QChar& c : baseName)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_')) c = QLatin1Char('_');
    if (baseName.isEmpty()) baseName = QStringLiteral("Barcode");
    const std::optional<SaveChoice> choice = askSaveAs(this, baseName, moduleSymbols(shown_->request));
    if (!choice) return;
    const QString where = QDir::toNativeSeparators(choice->path);
    if (!choice->module) {
        const OutputDrawing file = drawForOutput(shown_->request, choice->standardQuietZone);
        if (file.outcome.refusal) {
            showRefusal(this, *file.outcome.refusal);
            return;
        }
        // The quiet zone as set is the drawing on show itself.
        const bool onShow = !choice->standardQuietZone;
        const QImage picture = onShow ? pictureView->picture() : paintSymbol(*file.outcome.symbol, shown_->dpi);
        tarvel::saveAs(choice->path, choice->format,
                       PictureOnShow{picture, onShow ? shown_->symbol : *file.outcome.symbol, shown_->dpi,
                                     metafileReference(screen())});
        statusLine->showSaved(
            QStringLiteral("Gespeichert: %1 – %2").arg(where, outputVerdict(picture, file, std::nullopt)));
        return;
    }
    const OutputDrawing file =
        drawForOutput(atOnePixelPerModule(shown_->request), choice->standardQuietZone, choice->nominalSize);
    if (file.outcome.refusal) {
        showRefusal(this, *file.outcome.refusal);
        return;
    }
    const Symbol& symbol = *file.outcome.symbol;
    tarvel::saveAs(choice->path, choice->format, SizedDrawing{symbol, shown_->dpi, *choice->module});
    // Read at one pixel per module: the file holds the same bars, each
    // module whole pixels.
    statusLine->showSaved(QStringLiteral("Gespeichert: %1 (%2) – %3")
                              .arg(where, physicalSizeText(symbol, *choice->module),
                                   outputVerdict(paintSymbol(symbol, shown_->dpi), file,
                                             choice->module->printedMicrometres)));
}

QPrinter& MainWindow::printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void MainWindow::print() {
    if (shown_ && !makePictureCurrent()) return;
    if (!shown_) throw InputRejected("Es ist kein Barcode zum Drucken da.");
    QPrinter& target = printer();
    QPrintDialog printDialog(&target, this);
    printDialog.setObjectName(QStringLiteral("printDialog"));
    printDialog.setWindowTitle(QStringLiteral("Drucken"));
    if (printDialog.exec() != QDialog::Accepted) return;

    // Drawn before the width is asked for, so that a width too large for
    // the page is told in the dialog, where the user can correct it, and is
    // never remembered.
    const OutputDrawing asSet = drawForOutput(atOnePixelPerModule(shown_->request), false);
    const OutputDrawing standard = drawForOutput(atOnePixelPerModule(shown_->request), true);
    const bool nominalOffered = nominalSize(shown_->request.symbology).has_value();
    const OutputDrawing nominal = drawForOutput(shown_->request, true, nominalOffered);

    // The dots a module gets depend on the printer chosen, so the width is
    // asked for once the printer is known.
    QSettings settings;
    ModuleWidthDialog widthDialog(target.resolution(),
                                  settings.value(QLatin1String(kModuleWidthKey), kDefaultModuleMicrometres).toInt(),
                                  settings.value(QLatin1String(kPrintStandardQuietZoneKey), false).toBool(), this,
                                  settings.value(QLatin1String(kPrintNominalSizeKey), false).toBool(), nominalOffered);
    widthDialog.setFont(font());
    widthDialog.setModuleSymbols(
        {asSet.outcome.symbol, standard.outcome.symbol, nominalOffered ? nominal.outcome.symbol : std::nullopt});
    const auto chosen = [&]() -> const OutputDrawing& {
        if (widthDialog.nominalSize()) return nominal;
        return widthDialog.standardQuietZone() ? standard : asSet;
    };
    widthDialog.setPrintCheck([&](const PrintModule& m) {
        const std::optional<Symbol>& symbol = chosen().outcome.symbol;
        return symbol ? pageMisfit(target, *symbol, m) : QString();
    });
    if (widthDialog.exec() != QDialog::Accepted) return;
    const PrintModule module = widthDialog.module();
    const OutputDrawing& printout = chosen();
    // The width and quiet zone the nominal size fixed are not remembered
    // as the user's own.
    if (nominalOffered) settings.setValue(QLatin1String(kPrintNominalSizeKey), widthDialog.nominalSize());
    widthDialog.nominalSizeCheck->setChecked(false);
    settings.setValue(QLatin1String(kModuleWidthKey), widthDialog.module().requestedMicrometres);
    settings.setValue(QLatin1String(kPrintStandardQuietZoneKey), widthDialog.standardQuietZone());

    if (printout.outcome.refusal) {
        showRefusal(this, *printout.outcome.refusal);
        return;
    }
    const Symbol& symbol = *printout.outcome.symbol;
    printSymbol(target, symbol, shown_->dpi, module);
    statusLine->showSaved(
        QStringLiteral("Gedruckt: %1 – %2")
            .arg(describe(module), outputVerdict(paintSymbol(symbol, shown_->dpi), printout, module.printedMicrometres)));
}

void MainWindow::makeLabelSheet() {
    if (shown_ && !makePictureCurrent()) return;
    if (!shown_) throw InputRejected("Es ist kein Barcode f\u00FCr den Etikettenbogen da.");
    LabelSheetDialog dialog(shown_->request, printer(), this);
    dialog.setFont(font());
    dialog.exec();
}

AboutDialog* MainWindow::aboutDialog() {
    if (!aboutDialog_) aboutDialog_ = new AboutDialog(this);
    return aboutDialog_;
}

void MainWindow::showAbout() { aboutDialog()->showInfo(); }

std::array<std::pair<Symbology, QRadioButton*>, 8> MainWindow::selectors() const {
    return {{{Symbology::Code39, code39Button},
             {Symbology::Interleaved2of5, interleavedButton},
             {Symbology::EAN13, ean13Button},
             {Symbology::EAN8, ean8Button},
             {Symbology::Code128A, code128AButton},
             {Symbology::Code128B, code128BButton},
             {Symbology::Code128C, code128CButton},
             {Symbology::Code128GS1, code128GS1Button}}};
}

Symbology MainWindow::checkedSymbology() const {
    if (menuSymbology_) return *menuSymbology_;
    for (const auto& [symbology, button] : selectors())
        if (button->isChecked()) return symbology;
    return Symbology::Code128B;
}

QRadioButton* MainWindow::selectorOf(Symbology symbology) const {
    for (const auto& [s, button] : selectors())
        if (s == symbology) return button;
    return nullptr;
}

DrawRequest MainWindow::requestFor(Symbology symbology) const {
    DrawRequest request;
    request.symbology = symbology;
    request.data = dataText();
    request.barHeight = toText(barHeightEdit->text());
    request.factor = factor;
    request.quietZone = quietZone;
    request.textSize = textSize;
    request.ratio12 = ratio12Button->isChecked();
    request.eanDigits = textOnButton->isChecked();
    request.addOn = addOnText();
    request.errorCorrection = static_cast<char>(errorCorrectionBox->currentData().toChar().unicode());
    request.shape = static_cast<MatrixShape>(shapeBox->currentData().toInt());
    return request;
}

void MainWindow::drawChecked() { draw(checkedSymbology()); }

void MainWindow::enableSettingsOf(Symbology symbology) {
    const SymbologyInfo& info = symbologyInfo(symbology);
    ratioBox->setEnabled(info.readsSetting(Reads::Ratio));
    barHeightLabel->setEnabled(info.readsSetting(Reads::BarHeight));
    barHeightEdit->setEnabled(info.readsSetting(Reads::BarHeight));
    textBox->setEnabled(info.readsSetting(Reads::TextLine) || info.readsSetting(Reads::EanDigits));
    errorCorrectionLabel->setVisible(info.readsSetting(Reads::ErrorCorrection));
    errorCorrectionBox->setVisible(info.readsSetting(Reads::ErrorCorrection));
    shapeLabel->setVisible(info.readsSetting(Reads::Shape));
    shapeBox->setVisible(info.readsSetting(Reads::Shape));
    const bool matrixSettingsShown = info.readsSetting(Reads::ErrorCorrection) || info.readsSetting(Reads::Shape);
    addOnLabel->setVisible(!matrixSettingsShown);
    addOnEdit->setVisible(!matrixSettingsShown);
    addOnLabel->setEnabled(info.readsSetting(Reads::AddOn));
    addOnEdit->setEnabled(info.readsSetting(Reads::AddOn));
}

void MainWindow::draw(Symbology symbology) {
    enableSettingsOf(symbology);
    DrawRequest request = requestFor(symbology);
    const DrawOutcome outcome = tarvel::draw(request);
    if (outcome.data != dataText()) writeDataBack(outcome.data);
    if (outcome.refusal) {
        // The picture stays the earlier one, greyed; the status line says so.
        pictureView->setCurrent(false);
        noteInputPending();
        statusLine->showChanges(changeDescriptions(outcome));
        showRefusal(this, *outcome.refusal);
        return;
    }
    showDrawing(std::move(request), outcome.data, outcome);
    // After an EAN-8 the user goes on typing the next number.
    if (symbology == Symbology::EAN8) dataEdit->setFocus();
}

void MainWindow::showDrawing(DrawRequest request, const Text& typed, const DrawOutcome& outcome) {
    showSymbol(*outcome.symbol, outcome.barHeight);
    // A matrix symbol says what it is: its version, level and modules.
    const QString caption = outcome.description.empty() ? captionOf(request.symbology) : toQString(outcome.description);
    // A GS1 Digital Link shows the address it carries, a symbol with an
    // add-on its number and the add-on's.
    const bool carried = (symbologyInfo(request.symbology).showsCarriedText || !request.addOn.empty()) &&
                         outcome.encoded;
    request.data = outcome.data;
    shown_ = ShownDrawing{std::move(request), typed, *outcome.symbol, displayDpi()};
    pictureView->setCurrent(true);
    statusLine->showPicture(caption, toQString(carried ? *outcome.encoded : outcome.data),
                            pictureView->picture().size());
    statusLine->showChanges(changeDescriptions(outcome));
    ++picturesShown_;
    statusLine->showScanCheck(StatusLine::kScanCheckPending);
    scanChecker_->check(picturesShown_, pictureView->picture(), shown_->request, outcome);
}

void MainWindow::noteInputPending() {
    statusLine->showInputPending(!shown_ || dataText() != shown_->typed || addOnText() != shown_->request.addOn ||
                                 toText(barHeightEdit->text()) != shown_->request.barHeight);
}

std::vector<QWidget*> MainWindow::tabStops() const {
    const auto checkedIn = [](const QGroupBox* box) -> QWidget* {
        QWidget* first = nullptr;
        for (QRadioButton* b : box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
            if (!b->isVisible()) continue;
            if (b->isChecked()) return b;
            if (!first) first = b;
        }
        return first;
    };
    const std::vector<QWidget*> candidates = {
        dataEdit,
        addOnEdit,
        barHeightEdit,
        checkedIn(symbologyBox),
        checkedIn(ratioBox),
        checkedIn(factorBox),
        checkedIn(textBox),
        textSizeStepper,
        exportButton,
        errorCorrectionBox,
        shapeBox,
        quietZoneStepper,
        pictureScroll,
    };
    std::vector<QWidget*> stops;
    for (QWidget* w : candidates)
        if (w && w->isVisible() && w->isEnabled()) stops.push_back(w);
    return stops;
}

bool MainWindow::focusNextPrevChild(bool next) {
    const std::vector<QWidget*> stops = tabStops();
    QWidget* focus = focusWidget();
    // A radio button reached by the arrow keys stands for its group.
    const auto sameStop = [focus](QWidget* stop) {
        if (stop == focus) return true;
        return focus && qobject_cast<QRadioButton*>(focus) && qobject_cast<QRadioButton*>(stop) &&
               focus->parentWidget() == stop->parentWidget();
    };
    const auto at = std::find_if(stops.begin(), stops.end(), sameStop);
    if (at == stops.end()) return QMainWindow::focusNextPrevChild(next);
    const auto index = static_cast<std::size_t>(at - stops.begin());
    const std::size_t count = stops.size();
    QWidget* target = stops[next ? (index + 1) % count : (index + count - 1) % count];
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

Text MainWindow::dataText() const { return toText(dataEdit->text()); }

Text MainWindow::addOnText() const {
    if (!symbologyInfo(checkedSymbology()).readsSetting(Reads::AddOn)) return {};
    return toText(addOnEdit->text());
}

void MainWindow::writeDataBack(TextView text) {
    // Replacing the selection is one step of the field's undo stack, where
    // setText would clear it.
    writingDataBack_ = true;
    dataEdit->selectAll();
    dataEdit->insert(toQString(text));
    writingDataBack_ = false;
}

int MainWindow::displayDpi() const {
    const QScreen* s = screen();
    const int dpi = s ? static_cast<int>(std::lround(s->logicalDotsPerInchY())) : 0;
    return dpi > 0 ? dpi : 96;
}

void MainWindow::growForTallBars(int drawnBarHeight) {
    if (drawnBarHeight <= kTallBars) return;
    // Never beyond the screen: the controls must stay within reach, and the
    // picture scrolls instead.
    const QScreen* s = screen();
    const int room = s ? s->availableGeometry().height() : drawnBarHeight + kTallBarsExtraHeight;
    setOuterSize(this, outerSize(this).width(), std::min(drawnBarHeight + kTallBarsExtraHeight, room));
    centreOnScreen(this);
}

void MainWindow::showSymbol(const Symbol& symbol, int drawnBarHeight) {
    QImage picture = paintSymbol(symbol, displayDpi());
    growForTallBars(drawnBarHeight);
    pictureView->setPicture(std::move(picture));
    barHeight = drawnBarHeight;
}

}  // namespace tarvel
