#pragma once
// The cause of a failed file operation in the words of the messages around
// it: German, short, without the system's English text. Every errno value
// a message names goes through here.

#include <string>

namespace tarvel::cli {

// "kein Platz auf dem Datenträger" for ENOSPC and the like; a value without
// a German text of its own is named by its symbol ("Systemfehler EXDEV").
std::string errorCause(int error);

// Whether a write that failed for this cause would fail the same way for
// every line after it: the file system is full or read-only, the quota is
// used up, or the device fails. A batch ends at the first of these instead
// of trying every later line. Other causes (a name too long, a link
// standing at a line's folder) belong to the one line.
bool failsEveryLaterWrite(int error);

}  // namespace tarvel::cli
