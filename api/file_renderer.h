#pragma once
// The one place where the library turns a drawn symbol into a file's bytes:
// the painter and the export's writers, as tarvel-cli uses them (text laid
// out at 96 dpi, the raster files from the 1-bit picture, SVG and PDF from
// the symbol). Everything else of the library knows nothing of them.

#include <optional>
#include <string>

#include "core/print_module.h"
#include "core/symbol.h"
#include "export/file_formats.h"

namespace tarvel::library {

struct RenderedFile {
    std::string bytes;
    std::string refusal;  // German, UTF-8; set when the file cannot be made
};

// Throws std::bad_alloc when memory is short; every other failure comes
// back as the refusal.
RenderedFile renderFile(const Symbol& symbol, FileFormat format, const std::optional<PrintModule>& module);

}  // namespace tarvel::library
