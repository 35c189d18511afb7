/*
 * Prints Qt strings quoted, byte arrays as spaced hex and string lists as bracketed quoted items
 * when a test assertion fails.
 */
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable failure messages for Qt values in test assertions.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* os) { *os << "hex " << bytes.toHex(' ').toStdString(); }
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[';
    // Every item, the last one too, is followed by a blank.
    for (const QString& s : list) *os << '"' << s.toStdString() << "\" ";
    *os << ']';
}
