#include "render/font_warm_up.h"

#include <fontconfig/fontconfig.h>

namespace tarvel {

// FcInit loads the default configuration once per process and keeps it as
// the current one, which Qt's font database uses. Should Qt ask for it while
// this thread is still reading, fontconfig lets both finish and keeps one;
// the program only loses the time saved. A failure here is left for Qt to
// meet and report as it always does.
FontWarmUp::FontWarmUp() : thread_([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() { wait(); }

void FontWarmUp::wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace tarvel
