#include "core/DataFileItems.h"

#include <QRegularExpression>

#include "core/File_IO.h"
#include "platform/AnsiText.h"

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

// ---- Writer -------------------------------------------------------------------

void DataFileItemWriter::Separate() {
    if (lineStarted_) bytes_ += ',';
    lineStarted_ = true;
}

void DataFileItemWriter::Number(qint64 value) {
    Separate();
    bytes_ += QByteArray::number(value);
}

void DataFileItemWriter::Text(const QString& text) {
    Separate();
    // A quote inside would end the text early and put every later item out
    // of step, so it is written as an apostrophe, a character the text
    // filters keep: the file stays in the syntax every reader knows, and a
    // firmware text reads as the same number (or as none) either way. A line
    // break would split the item's line, so it is written as a blank.
    QByteArray ansi = ToAnsi(WithoutLineBreaks(text));
    ansi.replace('"', '\'');
    bytes_ += '"' + ansi + '"';
}

void DataFileItemWriter::Bytes(const std::array<quint8, 4>& bytes) {
    for (quint8 b : bytes) Number(b);
}

void DataFileItemWriter::EndLine() {
    bytes_ += "\r\n";
    lineStarted_ = false;
}

// ---- Reader -------------------------------------------------------------------

void DataFileItemReader::Fail(int number, const QString& description) {
    if (errorNumber_ == 0) {
        errorNumber_ = number;
        errorDescription_ = description;
    }
}

bool DataFileItemReader::AtEnd() { return DataFileItemsEnded(bytes_, position_); }

std::optional<QByteArray> DataFileItemReader::Item() {
    if (Failed()) return std::nullopt;
    std::optional<QByteArray> item = NextDataFileItem(bytes_, position_, false);
    if (!item) Fail(DataFileInputPastEnd, "Input past end of file");
    return item;
}

qint64 DataFileItemReader::Number(qint64 minimum, qint64 maximum) {
    const std::optional<QByteArray> item = Item();
    if (!item) return 0;
    if (item->isEmpty()) return 0;  // an empty item reads as zero
    bool ok = false;
    const qint64 value = item->toLongLong(&ok);
    if (!ok) {
        // Digits beyond 64 bits are a number too big, anything else no number.
        static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
        if (digits.match(QString::fromLatin1(*item)).hasMatch())
            Fail(DataFileOverflow, "Overflow");
        else
            Fail(DataFileTypeMismatch, "Type mismatch");
        return 0;
    }
    if (value < minimum || value > maximum) {
        Fail(DataFileOverflow, "Overflow");
        return 0;
    }
    return value;
}

QString DataFileItemReader::Text() {
    const std::optional<QByteArray> item = Item();
    return item ? FromAnsi(*item) : QString();
}

std::array<quint8, 4> DataFileItemReader::Bytes() {
    std::array<quint8, 4> bytes{};
    for (quint8& b : bytes) b = quint8(Number(0, 255));
    return bytes;
}

}  // namespace fenlor
