#pragma once
// The output directory of a tarvel-cli run (--out), made where it is
// missing, and the words for a file that cannot be written into it.

#include <string>

#include "export/atomic_files.h"

namespace tarvel::cli {

// Makes the output directory and the ones above it; says the cause of a
// failure and returns false.
bool makeOutDirectory(const std::string& directory);

// A file that cannot be written, with its cause: "Datei 17.bmp kann nicht
// erstellt werden: kein Platz auf dem Datenträger".
std::string withCause(const FileSystemError& e);

}  // namespace tarvel::cli
