#pragma once
// A system library opened at run time (dlopen), for the painter's rarer
// needs: HarfBuzz for texts the built-in shaping table cannot compose,
// fontconfig for characters the built-in face lacks
// (render/harfbuzz_functions.*, render/fontconfig_functions.*). Linking
// them would have every start of the program load them and what they link.
// A library once opened stays for the process.

#include <string>

namespace tarvel {

class SharedLibrary {
public:
    // Opens the library by its file name (as "libharfbuzz.so.0"), its
    // symbols resolved at once and kept to itself. Throws ConvertError
    // naming the library and why it cannot be loaded.
    explicit SharedLibrary(const char* fileName);

    // Points `function` at the library's function of that name; throws
    // ConvertError when the library has none.
    template <typename Function>
    void bind(const char* name, Function& function) const {
        function = reinterpret_cast<Function>(symbol(name));
    }

private:
    void* symbol(const char* name) const;

    std::string fileName_;
    void* handle_;
};

}  // namespace tarvel
