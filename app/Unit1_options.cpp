// The option controls of the main window: factor, ratio, text size, quiet
// zone, Enter in the data and bar-height fields, and the Info command.
//
// Each handler changes at most one setting and then redraws through the
// drawer that uses that setting; a drawer that fails leaves the setting
// changed and the picture as it was.

#include "app/Unit1.h"

#include <QLineEdit>
#include <QRadioButton>

#include "app/Unit2.h"

using namespace tarvel;

namespace {

// Only an Enter confirms a field; every other key is the field's own.
constexpr char16_t kEnter = 13;

// The bar height typed with Enter is capped here, and only here: the
// drawers read whatever the field holds.
constexpr int kMaxEnteredBarHeight = 500;

constexpr int kMaxQuietZone = 99;

}  // namespace

void TForm1::RadioButton1Click() {
    Faktor = 1;
    drawCurrent();
}

void TForm1::RadioButton2Click() {
    Faktor = 2;
    drawCurrent();
}

void TForm1::RadioButton3Click() {
    Faktor = 3;
    drawCurrent();
}

// Only Code 39 and Interleaved 2 of 5 have wide elements; the other
// symbologies would draw the same picture again.
void TForm1::Ratio13Click() {
    if (C39->isChecked()) ZarnC39();
    else if (Interleaved->isChecked()) ZarnI25();
}

void TForm1::Ratio12Click() { Ratio13Click(); }

void TForm1::UpDown1Click(TUpDown::Direction direction) {
    // With the text line off the size is kept for when it comes back; "ja"
    // sets it to 8 anyway.
    if (RadioButton13->isChecked()) return;
    // A size below 0 would shrink the picture under the bars; at 0 a step
    // down keeps 0 (no text line) while the button's position moves on.
    if (direction == TUpDown::Direction::Up) ++TextSize;
    else if (TextSize > 0) --TextSize;
    // The EAN drawers print their digits in sizes of their own.
    if (C39->isChecked()) ZarnC39();
    else if (Interleaved->isChecked()) ZarnI25();
    else if (C128A->isChecked() || C128B->isChecked() || C128C->isChecked() || C128ean->isChecked())
        Zarn128();
}

void TForm1::UpDown2Click(TUpDown::Direction direction) {
    // The button's position (0..100) and the quiet zone drift apart at the
    // limits: the zone stays within 0..99 however far the position goes.
    if (direction == TUpDown::Direction::Up) QuietZone = std::min(QuietZone + 1, kMaxQuietZone);
    else if (QuietZone > 0) --QuietZone;
    Edit3->setText(QString::number(QuietZone));
    drawCurrent();
}

void TForm1::Edit1KeyPress(QChar key) {
    if (key != QChar(kEnter)) return;
    // A bar height that is no integer stops here, before anything changes.
    if (StrToInt(Edit2->text()) > kMaxEnteredBarHeight)
        Edit2->setText(QString::number(kMaxEnteredBarHeight));
    drawCurrent();
}

void TForm1::Edit2KeyPress(QChar key) {
    if (key != QChar(kEnter)) return;
    // Nothing changes the field before the cap below, so one reading serves
    // every test; a text that is no integer stops here, before anything
    // changes.
    const int entered = StrToInt(Edit2->text());
    // A low bar height brings the window back to the size that shows it with
    // every control; the drawer grows it again for heights above 170.
    if (entered < 151) setOuterSize(this, 761, 403);
    if (entered < 150) centreOnScreen(this);
    if (entered > kMaxEnteredBarHeight) Edit2->setText(QString::number(kMaxEnteredBarHeight));
    drawCurrent();
}

void TForm1::About1Click() { AboutBox->showInfo(); }
