// A C++ program that embeds libtarvel through the core's C++ API, built
// against the installed library with
// `c++ -std=c++20 embed_example.cpp $(pkg-config --cflags --libs tarvel)`.
//
//   embed_example
//
// draws an EAN-13 and prints one line for each thing it tries:
//   completed 4006381333689
//   size WIDTH x HEIGHT
//   bars X1,X2,TOP,BOTTOM X1,X2,TOP,BOTTOM ...
//   refusal Prüfziffer 0 falsch, richtig wäre 9
//   rejected Diese Strichcodeart gibt es nicht.

#include <tarvel/core/drawing.h>
#include <tarvel/core/errors.h>
#include <tarvel/core/symbologies.h>

#include <iostream>

namespace {

tarvel::DrawRequest ean13(std::string_view digits) {
    tarvel::DrawRequest request;
    request.symbology = tarvel::Symbology::EAN13;
    request.data = tarvel::fromAscii(digits);
    request.barHeight = U"60";
    return request;
}

}  // namespace

int main() {
    int failed = 0;

    const tarvel::DrawOutcome drawn = tarvel::draw(ean13("400638133368"));
    if (drawn.symbol) {
        std::cout << "completed " << tarvel::toUtf8(drawn.data) << '\n';
        std::cout << "size " << drawn.symbol->width << " x " << drawn.symbol->height << '\n';
        std::cout << "bars";
        for (const tarvel::Bar& bar : drawn.symbol->bars)
            std::cout << ' ' << bar.x1 << ',' << bar.x2 << ',' << bar.top << ',' << bar.bottom;
        std::cout << '\n';
    } else {
        std::cout << "not drawn " << drawn.refusal->message << '\n';
        failed = 1;
    }

    // draw() completes a wrong check digit as the window does; a program
    // that takes no silent change refuses with the change's reason.
    const tarvel::DrawOutcome completed = tarvel::draw(ean13("4006381333680"));
    std::string refusal = completed.refusal ? completed.refusal->message : "";
    for (const tarvel::DataChange& change : completed.changes)
        if (refusal.empty()) refusal = change.refusal;
    std::cout << "refusal " << (refusal.empty() ? "(none)" : refusal) << '\n';

    // The core's exceptions reach the caller as themselves.
    try {
        tarvel::symbologyInfo(static_cast<tarvel::Symbology>(1000));
        std::cout << "rejected (nothing)\n";
    } catch (const tarvel::InputRejected& rejected) {
        std::cout << "rejected " << rejected.what() << '\n';
    }
    return failed;
}
