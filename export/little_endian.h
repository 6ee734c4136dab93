#pragma once
// Little-endian fields, as the Windows file formats written here (BMP, EMF)
// lay them out.

#include <QByteArray>
#include <QtEndian>

namespace tarvel {

inline void put16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

inline void put32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

}  // namespace tarvel
