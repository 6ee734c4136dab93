#pragma once
// The two kinds of refusal a drawing or an export can end with. Both carry
// the German text the user sees; they are thrown before anything is painted
// or written, so whoever catches them finds the picture as it was.

#include <stdexcept>
#include <string>

#include "core/library_export.h"
#include "core/text.h"

namespace tarvel {

// A failure the user must correct before anything goes on: shown in the
// default error box (error icon, application title, full stop appended).
// Used for texts that are no integer and for files that cannot be written.
class TARVEL_CORE_API ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Input that a drawing cannot use: shown in a warning box titled "Warnung".
class TARVEL_CORE_API InputRejected : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "'%s' ist kein gültiger Integerwert" for the given text, its characters
// without a visible form named by their code (see shownText).
TARVEL_CORE_API std::string notAnIntegerMessage(TextView text);

}  // namespace tarvel
