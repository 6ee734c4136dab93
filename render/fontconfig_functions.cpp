#include "render/fontconfig_functions.h"

#include "render/shared_library.h"

namespace tarvel {

namespace {

FontconfigFunctions load() {
    const SharedLibrary library("libfontconfig.so.1");
    FontconfigFunctions f;
    library.bind("FcNameParse", f.NameParse);
    library.bind("FcConfigSubstitute", f.ConfigSubstitute);
    library.bind("FcDefaultSubstitute", f.DefaultSubstitute);
    library.bind("FcFontSort", f.FontSort);
    library.bind("FcPatternDestroy", f.PatternDestroy);
    library.bind("FcPatternGetString", f.PatternGetString);
    library.bind("FcPatternGetInteger", f.PatternGetInteger);
    library.bind("FcPatternGetCharSet", f.PatternGetCharSet);
    library.bind("FcCharSetHasChar", f.CharSetHasChar);
    library.bind("FcStrCmpIgnoreCase", f.StrCmpIgnoreCase);
    return f;
}

}  // namespace

const FontconfigFunctions& fontconfig() {
    // A static's initialiser runs once, other threads waiting; when it
    // throws, the next call runs it again.
    static const FontconfigFunctions functions = load();
    return functions;
}

}  // namespace tarvel
