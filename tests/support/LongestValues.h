#pragma once
// The longest value each kind of field can hold, for the checks that fill the
// windows and the printed reports with them: a new longest value belongs here,
// so that it reaches the screens and the paper alike.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace fenlor::test::Longest {

// ---- What the instruments store -------------------------------------------------------

// The largest a signed word holds, and the least reading that is still one
// (below it there is none).
constexpr qint32 Word = 32767;
constexpr qint32 LeastReading = -998;
constexpr qint32 NoReading = -999;
// The largest O2 reading the program takes for one: 300.0 % and more is
// left out of the graphs as no reading.
constexpr qint32 Oxygen = 2999;
// The coldest temperature a signed byte of degrees Fahrenheit holds, and the
// temperature and battery word that carries it with the highest battery
// (12.7 V).
constexpr qint32 Coldest = -256;
constexpr qint32 ColdestWithFullBattery = 0x8000 | 0x7F00;
// A word's longest interval, in seconds.
constexpr qint32 Interval = 65535;
// The longest event the instruments count: an unsigned word of seconds.
constexpr qint32 EventSeconds = 65535;
// The longest serial the families keep: nine digits.
constexpr qint32 SerialNumber = 999999999;
// The widest session caption, "Session 9999 of 9999".
constexpr int LastSession = 9999;

// The latest moment the instruments keep, and a Wednesday in September for
// the widest weekday and month of a print date.
inline const QDateTime LastMoment(QDate(2053, 12, 31), QTime(12, 59, 59));
inline const QDateTime PrintMoment(QDate(2053, 9, 24), QTime(12, 59, 59));

// A text field of `size` characters filled with the widest letter.
inline QString Widest(int size) { return QString(size, QLatin1Char('W')); }
inline QByteArray WidestBytes(int size) { return QByteArray(size, 'W'); }

// ---- What the windows show of them ------------------------------------------------------

inline const QString DateTime = QStringLiteral("12/31/2053 12:59:59 PM");
inline const QString EndDateTime = QStringLiteral("12/30/2053 11:58:58 PM");
inline const QString Date = QStringLiteral("12/29/2053");
inline const QString Time = QStringLiteral("12:59:59 PM");
inline const QString RunTime = QStringLiteral("9999:59:59");
inline const QString Serial = QString::number(SerialNumber);
inline const QString User = Widest(14);
inline const QString Gas = QStringLiteral("CO/H2S");
inline const QString Caption = QStringLiteral("Session %1 of %1").arg(LastSession);
inline const QString FileName = QStringLiteral("Tank farm north 2053-12-31 afternoon.vlt");
// The company's description: 25 characters at most.
inline const QString Description = QStringLiteral("Harbour Gas Safety Works");
// The event duration of EventSeconds as the event reports print it.
inline const QString EventDuration = QStringLiteral("18 hr 12 min 15 sec");

}  // namespace fenlor::test::Longest
