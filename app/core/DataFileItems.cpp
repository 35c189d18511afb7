#include "core/DataFileItems.h"

#include <QRegularExpression>

#include "platform/AnsiText.h"

namespace fenlor {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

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
    // firmware text reads as the same number (or as none) either way.
    QByteArray ansi = ToAnsi(text);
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

bool DataFileItemReader::AtEnd() {
    qsizetype p = position_;
    while (p < bytes_.size() && (IsBlank(bytes_[p]) || IsLineEnd(bytes_[p]))) ++p;
    return p >= bytes_.size();
}

// The next item: a quoted text up to its closing quote, or everything up to
// the next comma or line end, without surrounding blanks. The delimiter after
// the item is consumed.
std::optional<QByteArray> DataFileItemReader::Item() {
    if (Failed()) return std::nullopt;
    while (position_ < bytes_.size() && (IsBlank(bytes_[position_]) || IsLineEnd(bytes_[position_]))) ++position_;
    if (position_ >= bytes_.size()) {
        Fail(DataFileInputPastEnd, "Input past end of file");
        return std::nullopt;
    }
    QByteArray item;
    if (bytes_[position_] == '"') {
        const qsizetype close = bytes_.indexOf('"', position_ + 1);
        const qsizetype end = close < 0 ? bytes_.size() : close;
        item = bytes_.mid(position_ + 1, end - position_ - 1);
        position_ = close < 0 ? bytes_.size() : close + 1;
        while (position_ < bytes_.size() && IsBlank(bytes_[position_])) ++position_;
    } else {
        const qsizetype start = position_;
        while (position_ < bytes_.size() && bytes_[position_] != ',' && !IsLineEnd(bytes_[position_])) ++position_;
        item = bytes_.mid(start, position_ - start).trimmed();
    }
    if (position_ < bytes_.size() && bytes_[position_] == ',') {
        ++position_;
    } else if (position_ < bytes_.size() && bytes_[position_] == '\r') {
        ++position_;
        if (position_ < bytes_.size() && bytes_[position_] == '\n') ++position_;
    } else if (position_ < bytes_.size() && bytes_[position_] == '\n') {
        ++position_;
    }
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
