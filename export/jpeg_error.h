#pragma once
// libjpeg reports a fatal error by calling error_exit, which by default ends
// the process. With these error handlers it jumps back to the caller's setjmp
// instead, with the message kept. Between setjmp and the jump lie libjpeg's
// frames and our own destination callbacks (export/jpeg.cpp), which hold no
// object with a destructor, so that the jump skips no C++ clean-up; the
// setjmp itself has to stay in the function that drives libjpeg.

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace tarvel {

struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];

    // The error handlers for a compressor's or decompressor's err field:
    // fatal errors jump, warnings and traces stay quiet.
    jpeg_error_mgr* install();
};

namespace detail {

[[noreturn]] inline void jumpOnError(j_common_ptr cinfo) {
    auto* error = reinterpret_cast<ErrorJump*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, error->message);
    std::longjmp(error->jump, 1);
}

inline void keepQuiet(j_common_ptr) {}

}  // namespace detail

inline jpeg_error_mgr* ErrorJump::install() {
    jpeg_std_error(&manager);
    manager.error_exit = detail::jumpOnError;
    manager.output_message = detail::keepQuiet;
    return &manager;
}

}  // namespace tarvel
