// The C API of libtarvel (tarvel.h): the options by the command line's
// names into the shared option reader (core/drawing_options.h), the
// drawing under tarvel-cli's rules, the file through api/file_renderer.h.
// No C++ exception leaves a function here.

#include "api/tarvel.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>

#include "api/file_renderer.h"
#include "core/drawing_options.h"
#include "core/errors.h"

struct tarvel_request {
    tarvel::OptionValues values;
};

struct tarvel_result {
    bool ok = false;
    std::string bytes;
    std::string completed;
    std::string refusal;
    // Said when the refusal's text could not be made (memory was short, or
    // something went wrong that names no reason).
    const char* fixedRefusal = nullptr;
};

namespace {

constexpr const char* kOutOfMemory = "Zu wenig Speicher für diese Zeichnung";
constexpr const char* kUnexpected = "Die Zeichnung ist unerwartet fehlgeschlagen";

std::string formatNames() {
    std::string names;
    for (tarvel::FileFormat f : tarvel::kAllFileFormats) {
        if (!names.empty()) names += ", ";
        names += tarvel::fileFormatInfo(f).name;
    }
    return names;
}

// A format by tarvel-cli's name of it, blanks around it and case aside.
std::optional<tarvel::FileFormat> formatByName(std::string_view name) {
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    for (tarvel::FileFormat f : tarvel::kAllFileFormats)
        if (lower == tarvel::fileFormatInfo(f).name) return f;
    return std::nullopt;
}

// The drawing of a request in a format; a refusal in the result's text.
void drawInto(const tarvel_request& request, std::string_view formatName, tarvel_result& result) {
    const std::optional<tarvel::FileFormat> format = formatByName(formatName);
    if (!format) {
        result.refusal = "Unbekanntes Format »" + tarvel::shownValue(formatName) + "« (erlaubt: " + formatNames() + ")";
        return;
    }
    tarvel::DrawingOptions options;
    try {
        options = tarvel::readDrawingOptions(request.values);
        tarvel::readDataOption(request.values, options);
    } catch (const tarvel::OptionError& e) {
        result.refusal = e.what();
        return;
    }
    const tarvel::DataDrawing drawing = tarvel::drawData(options);
    if (!drawing.drawn()) {
        result.refusal = drawing.refusal;
        return;
    }
    tarvel::library::RenderedFile file = tarvel::library::renderFile(*drawing.outcome.symbol, *format, options.module);
    if (!file.refusal.empty()) {
        result.refusal = std::move(file.refusal);
        return;
    }
    result.bytes = std::move(file.bytes);
    result.completed = drawing.completed;
    result.ok = true;
}

}  // namespace

extern "C" {

tarvel_request* tarvel_request_new(void) {
    try {
        return new tarvel_request;
    } catch (...) {
        return nullptr;
    }
}

int tarvel_request_set(tarvel_request* request, const char* option, const char* value) {
    if (!request || !option) return -1;
    try {
        const std::string_view name(option);
        if (!tarvel::isDrawingOption(name)) return 1;
        if (!value) {
            request->values.erase(std::string(name));
            return 0;
        }
        request->values.insert_or_assign(std::string(name), std::string(value));
        return 0;
    } catch (...) {
        return -1;
    }
}

tarvel_result* tarvel_draw(const tarvel_request* request, const char* format) {
    auto* result = new (std::nothrow) tarvel_result;
    if (!result) return nullptr;
    try {
        if (!request) result->refusal = "Kein Auftrag zum Zeichnen (NULL)";
        else if (!format) result->refusal = "Kein Format (NULL)";
        else drawInto(*request, format, *result);
    } catch (const std::bad_alloc&) {
        *result = tarvel_result{};
        result->fixedRefusal = kOutOfMemory;
    } catch (const std::exception& e) {
        *result = tarvel_result{};
        result->fixedRefusal = kUnexpected;
        try {
            result->refusal = e.what();
        } catch (...) {
            result->refusal.clear();
        }
    } catch (...) {
        *result = tarvel_result{};
        result->fixedRefusal = kUnexpected;
    }
    return result;
}

int tarvel_result_ok(const tarvel_result* result) { return result && result->ok ? 1 : 0; }

const unsigned char* tarvel_result_bytes(const tarvel_result* result, size_t* size) {
    const bool ok = result && result->ok;
    if (size) *size = ok ? result->bytes.size() : 0;
    return ok ? reinterpret_cast<const unsigned char*>(result->bytes.data()) : nullptr;
}

const char* tarvel_result_completed(const tarvel_result* result) {
    return result && result->ok ? result->completed.c_str() : nullptr;
}

const char* tarvel_result_refusal(const tarvel_result* result) {
    if (!result || result->ok) return nullptr;
    if (!result->refusal.empty()) return result->refusal.c_str();
    return result->fixedRefusal ? result->fixedRefusal : kUnexpected;
}

void tarvel_result_free(tarvel_result* result) { delete result; }

void tarvel_request_free(tarvel_request* request) { delete request; }

}  // extern "C"
