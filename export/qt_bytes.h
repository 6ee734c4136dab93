#pragma once
// The bytes of the writers without Qt (std::string) as Qt's byte array, for
// the Qt forms of the writers and their callers.

#include <string>

#include <QByteArray>

namespace tarvel {

inline QByteArray byteArray(const std::string& bytes) { return QByteArray::fromStdString(bytes); }

}  // namespace tarvel
