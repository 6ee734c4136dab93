#pragma once
// GS1 element strings (GS1 General Specifications, section 3 "GS1
// Application Identifier definitions" and 7.8 "GS1 Application Identifiers
// in data carriers"), typed in their human-readable form,
// "(01)04006381333931(17)261231(10)ABC123": each application identifier
// looked up in the AI table (core/gs1/ai_table.h) and its data checked
// against the table's components and their linters, and the element string
// a symbol carries, with a separator after every element whose length its
// AI does not predefine unless it is the last. Nothing here knows a
// symbology: GS1-128 (core/linear/gs1_128.h) and the GS1 matrix symbols read
// the same elements, and the messages name the symbology they are given.

#include <string_view>
#include <vector>

#include "core/gs1/ai_table.h"
#include "core/text.h"

namespace tarvel {

// What a scanner sends for a separating FNC1: GS.
inline constexpr char32_t kGs1Separator = 0x1D;

// One element: its identifier and data are views into the text that holds
// them (the element string's `shown` below).
struct Gs1Element {
    TextView ai;
    TextView value;
    const Gs1AiDefinition* definition;
    bool separatorFollows;  // FNC1 (GS in what a scanner sends) follows this element
};

// The elements and the two texts made of them. Each element's identifier
// and data are held once, in `shown` ("(" identifier ")" data, element after
// element), and the elements view into it; a copy or a move points them
// into its own `shown`.
struct Gs1ElementString {
    std::vector<Gs1Element> elements;
    Text shown;        // "(01)04006381333931(17)261231(10)ABC123"
    Text transmitted;  // identifiers and data, kGs1Separator for each separating FNC1

    Gs1ElementString() = default;
    Gs1ElementString(const Gs1ElementString& other);
    Gs1ElementString(Gs1ElementString&& other) noexcept;
    Gs1ElementString& operator=(const Gs1ElementString& other);
    Gs1ElementString& operator=(Gs1ElementString&& other) noexcept;
    ~Gs1ElementString() = default;

private:
    // Points the elements, which view into the `shown` that began at
    // `before`, to the same places in this one's.
    void viewIntoShown(const char32_t* before);
};

// The element string of checked elements whose identifiers and data lie
// anywhere (and need to last only for this call): the separators set
// (GS1 General Specifications, 7.8.5), `shown` and `transmitted` written,
// and the elements pointed into `shown`.
Gs1ElementString assembledGs1ElementString(std::vector<Gs1Element> elements);

// Reads the human-readable form. Refusals (InputRejected) begin with the
// symbology's name, then name the identifier and what is wrong with its
// data: "GS1-128 (17): Monat 13 gibt es nicht (Datum JJMMTT)".
Gs1ElementString parseGs1ElementString(TextView typed, std::string_view symbologyName);

// Checks one element's data against its AI's components (length, character
// set, linters); refusals as parseGs1ElementString's. For data that come in
// another form than the parenthesised one, GS1 Digital Link's among them.
void checkGs1ElementData(const Gs1AiDefinition& ai, TextView value, std::string_view symbologyName);

// Whether a character belongs to the GS1 AI encodable character set 82 (the
// "X" components).
bool isGs1Character(char32_t c);

// Whether a character belongs to the GS1 AI encodable character set 39 (the
// "Y" components): digits, capital letters, "#", "-" and "/".
bool isGs1Cset39Character(char32_t c);

}  // namespace tarvel
