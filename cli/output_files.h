#pragma once
// The files of one drawing: which formats, under which names, and their
// bytes, made by the same writers the window's export uses. Names and
// texts are UTF-8.

#include <optional>
#include <string>
#include <vector>

#include "core/symbol.h"
#include "export/atomic_files.h"
#include "export/emf.h"
#include "export/file_formats.h"
#include "render/picture.h"

namespace tarvel::cli {

// The resolution text is drawn at: that of a screen at 96 dots per inch,
// the window's resolution on an ordinary desktop.
inline constexpr int kDpi = 96;

// Everything a drawing needs to become files.
struct FileRequest {
    std::vector<FileFormat> formats;  // in kAllFileFormats order, no repeats
    std::string stem;
    MetafileReference reference = kOffscreenReference;
    // --module-width and --dpi: the files at that module width on paper
    // (export/sized_files.h); the symbol is then drawn at factor 1.
    std::optional<PrintModule> module;
};

// The picture the raster files of a drawing are made from:
// paintPicture(symbol, kDpi), or with a module width paintSizedPicture.
MonoPicture paintForFiles(const Symbol& symbol, const FileRequest& request);

// The bytes of every requested format of one drawing. `painted` is
// paintForFiles(symbol, request) where it is already made (for --verify);
// an empty one is painted here when a format needs it.
std::vector<OutputFile> makeFiles(const Symbol& symbol, const FileRequest& request, MonoPicture painted = {});

// A --name template: literal text with the fields {n} (the line number),
// {data} (the line's text as given) and {completed} (the text as drawn,
// check digit and all), both made safe for a file name.
class NameTemplate {
public:
    // Empty optional with a German reason in *error when the template
    // itself could name something outside the output directory.
    static std::optional<NameTemplate> parse(const std::string& text, std::string* error);

    // The stem for one line; empty when none can be made (see stemIsSafe).
    std::string stem(long long lineNumber, const std::string& data, const std::string& completed) const;

    // Whether the names of two lines can never be the same, whatever their
    // data: the template begins with text without digits, then {n}, then
    // the end or a character that is no digit. Every name then begins with
    // that text and the line's own number, ended by a character that is no
    // digit (a format's ending begins with "." or "-"), so the number is
    // read back from any name of the line, case-folded or not. The files of
    // one line differ in their endings.
    bool setsLinesApart() const;

private:
    std::string text_;
};

// {data} made safe for a file name: path separators and control characters
// become "_", and so do leading dots.
std::string safeForFileName(const std::string& data);

// A stem names a plain file inside the output directory: not empty, no path
// separator, no control character, no leading dot, and short enough for
// every file system's name limit once the longest ending is added.
bool stemIsSafe(const std::string& stem);

// A text the user gave, as a message may echo it: characters without a
// visible form (an escape, a tab) named by their code, never sent raw to
// the terminal.
std::string shownSafely(const std::string& text);

// A message or a result line as written to standard error or output: each
// control character and line or paragraph separator named by its code in
// angle brackets, as shownSafely names it ("<U+000A>"), so that the line
// stays one line whatever the data holds.
std::string oneLine(const std::string& text);

}  // namespace tarvel::cli
