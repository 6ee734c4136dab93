#pragma once
// Reading the system's font configuration (some fifty XML files and the font
// caches) is the largest single step of Qt's first text: several
// milliseconds before a caption can be measured. The painter needs none of
// it (its text is the built-in face, render/text_raster.h); Qt's font
// database does, for the windows' captions and for the SVG, PDF and
// metafile writers. A FontWarmUp made first thing in main() does that
// reading on a thread of its own while Qt loads its platform plugin; Qt
// then finds the configuration ready. Make one only where Qt will draw or
// measure text. Call wait() as soon as the application object exists:
// before the first widget or picture is made, and before anything can end
// the program, since Qt releases the font configuration when the
// application object goes.

#include <thread>

namespace tarvel {

class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Returns once the configuration is loaded; later calls return at once.
    void wait();

private:
    std::thread thread_;
};

}  // namespace tarvel
