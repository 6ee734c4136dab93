#pragma once
// The options of a command line: a table of names, values and
// descriptions, the arguments read against it, and the help text laid out
// from it. Plain C++; arguments and texts are UTF-8.
//
// How arguments are read:
// - "--name" and "-name" are the same option (one dash reads a word as a
//   long name, never as letters run together); "-h" is the option of the
//   one-letter name "h".
// - An option with a value takes it after the first "=" ("--data=x") or as
//   the next argument, whatever that starts with ("--data -x"). A flag
//   given with "=" is an error, and so is an option with a value that
//   comes last without one.
// - "-" alone is an argument of its own (standard input); "--" alone makes
//   every argument after it one, options or not.
// - An option given twice keeps the value given last.
// - Reading goes on after an unknown option, so that every unknown one is
//   named.
//
// The help text: "Aufruf: PROGRAM [Optionen]", the description, then one
// entry per option: two spaces, the names ("-h, --help", "--out <DIR>")
// padded to the width of the longest (at most 50), a space, and the
// description wrapped to lines of at most 79 characters counted in UTF-16
// units, each continuation line under the first.

#include <string>
#include <string_view>
#include <vector>

namespace tarvel::cli {

struct OptionSpec {
    std::vector<std::string> names;  // "h", "help"; one letter for a short name
    std::string description;         // UTF-8
    std::string valueName;           // "DIR"; empty for a flag
    std::string defaultValue;        // value() of an option not given
};

class OptionParser {
public:
    explicit OptionParser(std::vector<OptionSpec> options);

    // Reads the arguments (the first is the program and is skipped). False
    // when an option is unknown, lacks its value or is a flag given a
    // value; what is known of the others is read all the same.
    bool parse(const std::vector<std::string>& arguments);

    bool isSet(std::string_view name) const;
    // The value given last, or the default.
    std::string value(std::string_view name) const;
    // Every value given, in their order (an option given for several
    // lines of text); empty when none was.
    std::vector<std::string> values(std::string_view name) const;
    const std::vector<std::string>& positionalArguments() const { return positional_; }
    // Unknown option names as given, without their dashes or value.
    const std::vector<std::string>& unknownOptionNames() const { return unknown_; }
    // The argument of the last option that lacks its value ("--data") or
    // is a flag given one ("--stdout" of "--stdout=1"); empty when none.
    const std::string& valueErrorAt() const { return valueErrorAt_; }

    std::string helpText(std::string_view program, std::string_view description) const;

private:
    struct Given {
        bool set = false;
        std::vector<std::string> values;
    };
    // The option's index in the table, or -1.
    int find(std::string_view name) const;
    // One option found by its name in an argument; false on an error.
    bool take(std::string_view name, const std::string& argument, std::size_t& next,
              const std::vector<std::string>& arguments);

    std::vector<OptionSpec> options_;
    std::vector<Given> given_;
    std::vector<std::string> positional_;
    std::vector<std::string> unknown_;
    std::string valueErrorAt_;
};

// Whether the bytes are well-formed UTF-8.
bool isUtf8(std::string_view bytes);

// The length of a UTF-8 text in UTF-16 units, as the help counts columns.
std::size_t utf16Length(std::string_view utf8);

// One option's entry in the help text, as helpText lays it out.
std::string helpEntry(std::string_view names, int namesWidth, std::string_view description);

}  // namespace tarvel::cli
