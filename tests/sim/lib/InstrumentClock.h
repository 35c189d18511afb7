#pragma once
#include <QByteArray>
#include <QDateTime>
#include <optional>

namespace fenlor::sim {

// The seven clock bytes of an infrared instrument: second, minute, hour
// (0-23), three date fields in the model's order and the year less 2000
// (less 1900 before 2000), each a plain binary byte. The weekday counts
// from 1, Sunday.
enum class DateOrder {
    DayMonthWeekday,  // Vexa Lite, Dorrun, Sableon and the Kiro models
    WeekdayDayMonth,  // Halvex 3
};
QByteArray ClockBytes(const QDateTime& time, DateOrder order);
// The time the bytes hold; none when they hold no real date and time.
std::optional<QDateTime> ClockTime(const QByteArray& bytes, DateOrder order);
// What a running clock that was set to `bytes` shows `elapsedMs` later.
// Bytes that hold no real time stay as they are: such a clock stands still.
QByteArray ClockRunOn(const QByteArray& bytes, DateOrder order, qint64 elapsedMs);

}  // namespace fenlor::sim
