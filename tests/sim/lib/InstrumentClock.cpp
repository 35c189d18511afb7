/*
 * Converts between a QDateTime and the seven clock bytes in either date order. It runs a stored
 * clock forward by decoding the bytes, adding the elapsed time and encoding again. Decoding
 * ignores the weekday byte.
 */
#include "sim/lib/InstrumentClock.h"

namespace fenlor::sim {

namespace {

// Qt counts Monday as 1 through Sunday as 7; this maps Sunday to 1, Monday to 2 and Saturday to 7.
int Weekday(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

}  // namespace

QByteArray ClockBytes(const QDateTime& time, DateOrder order) {
    const QDate d = time.date();
    const QTime t = time.time();
    const int year = d.year() >= 2000 ? d.year() - 2000 : d.year() - 1900;
    QByteArray bytes;
    bytes.append(char(t.second())).append(char(t.minute())).append(char(t.hour()));
    if (order == DateOrder::DayMonthWeekday)
        bytes.append(char(d.day())).append(char(d.month())).append(char(Weekday(d)));
    else
        bytes.append(char(Weekday(d))).append(char(d.day())).append(char(d.month()));
    return bytes.append(char(year));
}

std::optional<QDateTime> ClockTime(const QByteArray& bytes, DateOrder order) {
    if (bytes.size() != 7) return std::nullopt;
    const auto at = [&](int i) { return int(quint8(bytes[i])); };
    const bool dayFirst = order == DateOrder::DayMonthWeekday;
    const int day = dayFirst ? at(3) : at(4);
    const int month = dayFirst ? at(4) : at(5);
    // Year bytes of 90 and above read as the 1990s, all others as 2000 onward; 2010 encodes as 10
    // and decodes back to 2010.
    const int year = at(6) >= 90 ? 1900 + at(6) : 2000 + at(6);
    const QDate date(year, month, day);
    const QTime time(at(2), at(1), at(0));
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time);
}

QByteArray ClockRunOn(const QByteArray& bytes, DateOrder order, qint64 elapsedMs) {
    const std::optional<QDateTime> set = ClockTime(bytes, order);
    return set ? ClockBytes(set->addMSecs(elapsedMs), order) : bytes;
}

}  // namespace fenlor::sim
