#pragma once
// TARVEL_CORE_API marks the core's functions and classes that libtarvel.so
// exports for C++ callers: those of the headers it installs (core/text.h,
// core/symbol.h, core/errors.h, core/drawing.h, core/symbologies.h). The
// library builds the core with hidden visibility, so everything else of it
// stays inside; a program that links the core statically sees no
// difference.

#define TARVEL_CORE_API __attribute__((visibility("default")))
