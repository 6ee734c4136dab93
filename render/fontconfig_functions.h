#pragma once
// The fontconfig functions the painter calls (render/text_raster.cpp) to
// find the font of a character the built-in face lacks, from
// libfontconfig.so.1 loaded when the first such character is drawn. Each
// is named as in fontconfig without its "Fc".

#include <fontconfig/fontconfig.h>

namespace tarvel {

struct FontconfigFunctions {
    decltype(&::FcNameParse) NameParse = nullptr;
    decltype(&::FcConfigSubstitute) ConfigSubstitute = nullptr;
    decltype(&::FcDefaultSubstitute) DefaultSubstitute = nullptr;
    decltype(&::FcFontSort) FontSort = nullptr;
    decltype(&::FcPatternDestroy) PatternDestroy = nullptr;
    decltype(&::FcPatternGetString) PatternGetString = nullptr;
    decltype(&::FcPatternGetInteger) PatternGetInteger = nullptr;
    decltype(&::FcPatternGetCharSet) PatternGetCharSet = nullptr;
    decltype(&::FcCharSetHasChar) CharSetHasChar = nullptr;
    decltype(&::FcStrCmpIgnoreCase) StrCmpIgnoreCase = nullptr;
};

// Loads the library the first time, once for all threads. Throws
// ConvertError ("Der Text des Barcodes kann nicht gezeichnet werden: …")
// when it cannot be loaded or lacks a function; a later call tries again.
const FontconfigFunctions& fontconfig();

}  // namespace tarvel
