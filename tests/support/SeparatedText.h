#pragma once
// Reads an export back as a spreadsheet reads it, to show that no text broke
// a line or a column.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/AnsiText.h"

namespace fenlor::test {

// The fields of each CR LF line of a Windows-1252 file, parted by `separator`.
// With a comma, a field that starts with a double quote runs to its closing
// quote ("" inside is one quote), as a spreadsheet reads it. Nothing when a
// CR or LF stands outside a line end, or a quoted field does not close on its
// own line: a record the text broke.
inline std::optional<QList<QStringList>> SeparatedLines(const QByteArray& file, QChar separator) {
    QList<QStringList> lines;
    for (qsizetype start = 0; start < file.size();) {
        const qsizetype end = file.indexOf("\r\n", start);
        if (end < 0) return std::nullopt;
        const QString line = FromAnsi(file.mid(start, end - start));
        start = end + 2;
        if (line.contains('\r') || line.contains('\n')) return std::nullopt;
        QStringList fields{QString()};
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.last() += c;
                ++i;
            } else if (quoted && c == '"') {
                quoted = false;
            } else if (!quoted && c == '"' && separator == ',' && fields.last().isEmpty()) {
                quoted = true;
            } else if (!quoted && c == separator) {
                fields << QString();
            } else {
                fields.last() += c;
            }
        }
        if (quoted) return std::nullopt;
        lines << fields;
    }
    return lines;
}

}  // namespace fenlor::test
