#include "core/linear/itf14.h"

#include <string>

#include "core/linear/interleaved2of5.h"
#include "core/linear/upc.h"

namespace tarvel {

Text completeITF14(TextView data) { return completeWithCheckDigit(data, "ITF-14", 13); }

std::string itf14Pattern(TextView number) {
    std::string p(InterleavedPatterns[kInterleavedStartRow]);
    for (std::size_t i = 0; i + 1 < number.size(); i += 2) p += interleavedPair(number[i], number[i + 1]);
    p += InterleavedPatterns[kInterleavedStopRow];
    return p;
}

Symbol encodeITF14(TextView number, const DrawSettings& s) {
    const std::string pattern = itf14Pattern(number);
    // Start 4, seven pairs of 18, stop 5 (its last space lies outside).
    const long long barModules = 4 + 7 * 18 + 5;
    const long long f = s.factor;
    const long long frame = (2 * kITF14Bearer + 2 * kITF14QuietZone + barModules) * f;
    PictureSize size;
    size.quietZones = s.quietZone + s.whiteRight();
    size.width = frame + size.quietZones;
    size.textLine = s.textSize != 0 ? s.textSize + 7LL : 0;
    size.height = static_cast<long long>(s.barHeight) + 2LL * kITF14Bearer * f + size.textLine;
    requirePictureSize(size);

    const int b = static_cast<int>(kITF14Bearer * f);
    const int x1 = s.quietZone, x2 = static_cast<int>(s.quietZone + frame);
    const int barsBottom = b + s.barHeight;
    SymbolBuilder builder(s.factor, x1 + b + kITF14QuietZone * s.factor);
    builder.rectangle(x1, x2, 0, b);
    builder.rectangle(x1, x1 + b, b, barsBottom);
    // The bars start below the top bearer.
    for (std::size_t i = 0; i + 1 < pattern.size(); i += 2) {
        const int w = (pattern[i] - '0') * s.factor;
        builder.rectangle(builder.x(), builder.x() + w, b, barsBottom);
        builder.advance(w + (pattern[i + 1] - '0') * s.factor);
    }
    builder.rectangle(x2 - b, x2, b, barsBottom);
    builder.rectangle(x1, x2, barsBottom, barsBottom + b);
    std::vector<TextItem> texts;
    if (s.textSize != 0) texts.push_back(TextItem{s.quietZone, barsBottom + b, s.textSize, Text(number)});
    return builder.build(size, std::move(texts));
}

}  // namespace tarvel
