#include "families/dorrun_sableon_kiro/Sableon_KiroPro_FileItems.h"

#include <algorithm>

#include "core/DataFileItems.h"
#include "platform/AnsiText.h"

namespace fenlor {

namespace {

// The date part of a date item that holds only a time.
const QDate NoDate(1899, 12, 30);

// "^[+-]?[0-9]+$": a sign, digits, and at most a line feed after them.
bool IsWholeNumber(QByteArrayView item) {
    if (item.endsWith('\n')) item.chop(1);
    if (item.startsWith('+') || item.startsWith('-')) item = item.sliced(1);
    return !item.isEmpty() && std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of `count` digits from `from`, or -1 when one of them is no digit.
int DigitsAt(QByteArrayView text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "yyyy-MM-dd" at `from`, a valid date of a year after 0; an invalid date otherwise.
QDate WrittenDate(QByteArrayView text, qsizetype from) {
    if (text[from + 4] != '-' || text[from + 7] != '-') return {};
    const int year = DigitsAt(text, from, 4), month = DigitsAt(text, from + 5, 2), day = DigitsAt(text, from + 8, 2);
    return QDate::isValid(year, month, day) ? QDate(year, month, day) : QDate();
}

// "HH:mm:ss" at `from`, a valid time of day; an invalid time otherwise.
QTime WrittenTime(QByteArrayView text, qsizetype from) {
    if (text[from + 2] != ':' || text[from + 5] != ':') return {};
    const int hour = DigitsAt(text, from, 2), minute = DigitsAt(text, from + 3, 2), second = DigitsAt(text, from + 6, 2);
    return QTime::isValid(hour, minute, second) ? QTime(hour, minute, second) : QTime();
}

// A date item's text in one of the three forms the writer writes, read
// directly (a file holds thousands); nullopt for any other text.
std::optional<QDateTime> WrittenStamp(QByteArrayView text) {
    if (text.size() == 19 && text[10] == ' ') {
        const QDate date = WrittenDate(text, 0);
        const QTime time = WrittenTime(text, 11);
        if (date.isValid() && time.isValid()) return QDateTime(date, time, Qt::UTC);
    } else if (text.size() == 10) {
        const QDate date = WrittenDate(text, 0);
        if (date.isValid()) return QDateTime(date, QTime(0, 0), Qt::UTC);
    } else if (text.size() == 8) {
        const QTime time = WrittenTime(text, 0);
        if (time.isValid()) return time == QTime(0, 0) ? QDateTime() : QDateTime(NoDate, time, Qt::UTC);
    }
    return std::nullopt;
}

}  // namespace

// ---- Writer -------------------------------------------------------------------

void DRKPItemWriter::Separate() {
    if (started_) bytes_ += ',';
    started_ = true;
}

void DRKPItemWriter::Number(qint64 value) {
    Separate();
    bytes_ += QByteArray::number(value);
}

void DRKPItemWriter::Date(const QDateTime& value) {
    Separate();
    const QDate date = value.isValid() ? value.date() : NoDate;
    const QTime time = value.isValid() ? value.time() : QTime(0, 0);
    QString text;
    if (date == NoDate)
        text = time.toString(QStringLiteral("HH:mm:ss"));
    else if (time == QTime(0, 0))
        text = date.toString(QStringLiteral("yyyy-MM-dd"));
    else
        text = date.toString(QStringLiteral("yyyy-MM-dd")) + ' ' + time.toString(QStringLiteral("HH:mm:ss"));
    bytes_ += '#' + text.toLatin1() + '#';
}

void DRKPItemWriter::Text(const QString& text) {
    Separate();
    QByteArray ansi = ToAnsi(text);
    for (char& c : ansi)
        if (c == '"' || quint8(c) < 32 || c == 127) c = ' ';
    bytes_ += '"' + ansi + '"';
}

void DRKPItemWriter::EndStatement() {
    bytes_ += "\r\n";
    started_ = false;
}

// ---- Reader -------------------------------------------------------------------

void DRKPItemReader::FailItem(int number, const QString& description) {
    if (errorNumber_ == 0) {
        errorNumber_ = number;
        errorDescription_ = description;
    }
}

bool DRKPItemReader::AtEnd() const { return DataFileItemsEnded(bytes_, position_); }

std::optional<QByteArray> DRKPItemReader::Item() {
    std::optional<QByteArray> item = NextDataFileItem(bytes_, position_, true);
    if (!item) pastEnd_ = true;
    return item;
}

std::optional<qint64> DRKPItemReader::OptionalNumber(qint64 minimum, qint64 maximum, bool* overflow) {
    if (overflow) *overflow = false;
    const std::optional<QByteArray> item = Item();
    if (!item) return std::nullopt;
    if (!IsWholeNumber(*item)) return std::nullopt;
    bool ok = false;
    const qint64 value = item->toLongLong(&ok);
    if (!ok || value < minimum || value > maximum) {
        if (overflow) *overflow = true;
        return std::nullopt;
    }
    return value;
}

qint64 DRKPItemReader::Number(qint64 minimum, qint64 maximum, qint64 fallback) {
    bool overflow = false;
    const std::optional<qint64> value = OptionalNumber(minimum, maximum, &overflow);
    if (value) return *value;
    if (overflow)
        FailItem(DRKPItem::Overflow, QStringLiteral("Overflow"));
    else if (!pastEnd_)
        FailItem(DRKPItem::TypeMismatch, QStringLiteral("Type mismatch"));
    return fallback;
}

QDateTime DRKPItemReader::Date() {
    const std::optional<QByteArray> item = Item();
    if (!item) return {};
    if (item->startsWith('#')) {
        if (const std::optional<QDateTime> stamp = WrittenStamp(QByteArrayView(*item).sliced(1))) return *stamp;
        // Any other spelling is left to the general date reading.
        const QString text = QString::fromLatin1(item->mid(1));
        const QDateTime both = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (both.isValid()) return QDateTime(both.date(), both.time(), Qt::UTC);
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (date.isValid()) return QDateTime(date, QTime(0, 0), Qt::UTC);
        const QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        // No date and no time of day is the empty date.
        if (time.isValid()) return time == QTime(0, 0) ? QDateTime() : QDateTime(NoDate, time, Qt::UTC);
    }
    FailItem(DRKPItem::TypeMismatch, QStringLiteral("Type mismatch"));
    return {};
}

QString DRKPItemReader::Text() {
    const std::optional<QByteArray> item = Item();
    return item ? FromAnsi(*item) : QString();
}

}  // namespace fenlor
