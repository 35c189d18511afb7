#include "families/dorrun_sableon_kiro/Sableon_KiroPro_FileItems.h"

#include <QRegularExpression>

#include "core/DataFileItems.h"
#include "platform/AnsiText.h"

namespace fenlor {

namespace {

// The date part of a date item that holds only a time.
const QDate NoDate(1899, 12, 30);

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
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(QString::fromLatin1(*item)).hasMatch()) return std::nullopt;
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
    const QString text = QString::fromLatin1(item->mid(1));
    if (item->startsWith('#')) {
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
