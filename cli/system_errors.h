#pragma once
// The cause of a failed file operation in the words of the messages around
// it: German, short, without the system's English text where a German one
// is known.

#include <QString>

namespace tarvel::cli {

QString errorCause(int error);

}  // namespace tarvel::cli
