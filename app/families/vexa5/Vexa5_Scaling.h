#pragma once
#include "families/vexa5/Vexa5_Sessions.h"

#include <QString>

namespace fenlor {

// How a Vexa 5 session's readings become numbers and texts. Every view of a
// session (summary, table, alarm texts, report, graph, export) scales through
// these functions, so one reading shows the same value everywhere.
//
// O2 is in tenths of a percent. The combustible channel is in tenths of a
// percent of LEL, or, when the session reads methane, in 200ths of a percent
// by volume. A TOX channel is in hundredths of a ppm when its sensor's serial
// holds "X", else in tenths; carbon monoxide and hydrogen sulphide then show
// whole ppm. The third TOX channel (the second gas of a dual sensor) follows
// the serial of the slot holding the dual sensor.

enum class V5Gas { O2, LEL, TOX1, TOX2, TOX3 };

struct V5Scale {
    int Divisor = 10;
    int Decimals = 1;  // digits shown after the point
};

// The slot (1 or 2) holding a dual TOX sensor, 0 when there is none. A stored
// TOX name containing "X" marks it; slot 2 wins when both names do.
int V5_DualToxSlot(const V5SessionHeader& session);

// The combustible channel reads methane: LEL installed, the methane switch on
// and the session's own firmware new enough for it.
bool V5_ReadsMethane(const V5SessionHeader& session);

// A channel's stored name as shown: up to the first NUL, a trailing "X"
// (the dual-sensor mark) blanked and trimmed.
QString V5_GasName(const V5SessionHeader& session, V5Gas gas);

V5Scale V5_GasScale(const V5SessionHeader& session, V5Gas gas);

// A raw reading holds a value: -998 and above, the combustible channel from
// -989.
bool V5_HasReading(V5Gas gas, qint32 raw);

// The reading in display units (percent, percent LEL, %vol CH4 or ppm).
double V5_ScaledReading(const V5SessionHeader& session, V5Gas gas, qint32 raw);

// The reading as a number, exactly as its text shows it: rounded to the
// shown decimals (halves away from zero), whole percent LEL cut. The graphs
// draw this, so a point and its table cell agree.
double V5_ShownReading(const V5SessionHeader& session, V5Gas gas, qint32 raw);

// The reading as shown, without unit: "N/A" when it holds no value. Whole
// percent LEL is cut, not rounded (999 shows 99), so a reading under 100 %
// never shows as 100.
QString V5_ReadingText(const V5SessionHeader& session, V5Gas gas, qint32 raw);

// The summary and its print show the combustible peak in whole percent LEL
// rounded (99.9 % LEL shows 100), where the table cuts; from 100 % LEL on
// they show their own full-scale text instead.
QString V5_RoundedLELPercent(qint32 raw);
bool V5_IsLELFullScale(qint32 raw);

}  // namespace fenlor
