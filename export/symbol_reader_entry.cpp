// The loadable decoder's C entry (libtarvel-reader.so): readSymbol() of
// export/symbol_reader_zxing.cpp behind plain types, no exception let out.

#include <new>

#include "export/symbol_reader.h"

extern "C" __attribute__((visibility("default"))) int tarvel_read_symbol(const TarvelReaderQuery* query,
                                                                         TarvelReaderDeliver deliver, void* context) {
    if (!query || !deliver) return -1;
    try {
        const tarvel::ReaderAnswer answer =
            tarvel::readSymbol({query->pixels, query->width, query->height, query->rowBytes,
                                query->format ? query->format : "", query->withAddOn != 0, query->latin1 != 0});
        if (!answer.readable) return 0;
        deliver(context, answer.text.data(), answer.text.size(),
                reinterpret_cast<const unsigned char*>(answer.bytes.data()), answer.bytes.size());
        return 1;
    } catch (...) {
        return -1;
    }
}
