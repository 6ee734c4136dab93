#pragma once
// Qt strings in test failure messages as text, not as bytes. Included in
// every test translation unit by the build (-include for all that link
// tarvel_test_support): GTest finds these overloads only where they are
// declared ahead of the comparison, and a suite that forgot the include
// would print "2-byte object <41-00>" instead of the text.

#include <ostream>

#include <QString>
#include <QStringList>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) *os << (i ? ", " : "") << '"' << list[i].toStdString() << '"';
    *os << '}';
}
