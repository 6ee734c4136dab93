/*
 * Opens a library during construction and looks up its functions on request, turning failure of
 * either step into a ConvertError with a German message.
 */
#include "render/shared_library.h"

#include <dlfcn.h>

#include "core/errors.h"

namespace tarvel {

namespace {

[[noreturn]] void refuseLibrary(const std::string& why) {
    throw ConvertError("Der Text des Barcodes kann nicht gezeichnet werden: " + why);
}

std::string quoted(const std::string& name) { return "\xE2\x80\x9E" + name + "\xE2\x80\x9C"; }

}  // namespace

SharedLibrary::SharedLibrary(const char* fileName)
    : fileName_(fileName), handle_(dlopen(fileName, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) {
        // Kept in a variable because dlerror clears its message on return; a second call would
        // give null.
        const char* why = dlerror();
        refuseLibrary("die Bibliothek " + quoted(fileName_) + " l\xC3\xA4sst sich nicht laden" +
                      (why ? std::string(" (") + why + ")" : std::string()));
    }
}

void* SharedLibrary::symbol(const char* name) const {
    dlerror();
    void* found = dlsym(handle_, name);
    // A null address counts as missing, so bind never stores one.
    if (!found) refuseLibrary("der Bibliothek " + quoted(fileName_) + " fehlt die Funktion " + quoted(name));
    return found;
}

}  // namespace tarvel
