#include "core/DataFileItems.h"

namespace fenlor {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

bool DataFileItemsEnded(const QByteArray& bytes, qsizetype position) {
    while (position < bytes.size() && (IsBlank(bytes[position]) || IsLineEnd(bytes[position]))) ++position;
    return position >= bytes.size();
}

std::optional<QByteArray> NextDataFileItem(const QByteArray& bytes, qsizetype& position, bool dates) {
    while (position < bytes.size() && (IsBlank(bytes[position]) || IsLineEnd(bytes[position]))) ++position;
    if (position >= bytes.size()) return std::nullopt;
    QByteArray item;
    const char open = bytes[position];
    if (open == '"' || (dates && open == '#')) {
        const qsizetype close = bytes.indexOf(open, position + 1);
        const qsizetype end = close < 0 ? bytes.size() : close;
        item = bytes.mid(position + 1, end - position - 1);
        if (open == '#') item.prepend('#');
        position = close < 0 ? bytes.size() : close + 1;
        while (position < bytes.size() && IsBlank(bytes[position])) ++position;
    } else {
        const qsizetype start = position;
        while (position < bytes.size() && bytes[position] != ',' && !IsLineEnd(bytes[position])) ++position;
        item = bytes.mid(start, position - start).trimmed();
    }
    if (position < bytes.size() && bytes[position] == ',') {
        ++position;
    } else if (position < bytes.size() && bytes[position] == '\r') {
        ++position;
        if (position < bytes.size() && bytes[position] == '\n') ++position;
    } else if (position < bytes.size() && bytes[position] == '\n') {
        ++position;
    }
    return item;
}

}  // namespace fenlor
