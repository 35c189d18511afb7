#pragma once
// The clock bytes of the docked models' unit records (the Vexa 5's and the
// Vexa Ultra's alike): byte 1 minute, 2 hour (0-23), 3 day, 4 month, 6
// two-digit year; bytes 0, 5 and 7 are carried as read.
#include <QDateTime>
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "link/Instrument_IO_Codec.h"

namespace fenlor {

using DockedClockBytes = std::array<quint8, 8>;

// A docked instrument's clock as a configuration dialog edits it: hour 1..12
// with the AM/PM index (0 AM, 1 PM), and the year as read (two digits) until
// the dialog shows it in four.
struct DockedDialogClock {
    qint16 Hour = 12;
    qint16 Minute = 0;
    qint16 Second = 0;
    qint16 Day = 1;
    qint16 Month = 1;
    qint16 Year = 0;
    qint16 AmPmIndex = 0;
};

// A four-digit year as the two digits the instrument keeps.
inline int TwoDigitYear(int year) { return year - (year < 2000 ? 1900 : 2000); }

// Minute, hour, day, month and year of one reading of the PC clock.
inline void PutDockedClock(DockedClockBytes& clock, const QDateTime& now) {
    const QDate date = now.date();
    const QTime time = now.time();
    clock[1] = quint8(time.minute());
    clock[2] = quint8(time.hour());
    clock[3] = quint8(date.day());
    clock[4] = quint8(date.month());
    clock[6] = quint8(TwoDigitYear(date.year()));
}

// The clock a configuration dialog ends with (hour 1..12 with its AM/PM
// index, four-digit year), when it is not the one it showed: set by the
// user, or run on while the dialog was open. An unchanged clock keeps the
// bytes as read.
template <class DialogClock>
void PackEditedDialogClock(const DialogClock& c, const DialogClock& shown, DockedClockBytes& clock) {
    if (c.Hour == shown.Hour && c.Minute == shown.Minute && c.AmPmIndex == shown.AmPmIndex && c.Day == shown.Day &&
        c.Month == shown.Month && c.Year == shown.Year)
        return;
    clock[2] = quint8(c.AmPmIndex == 1 ? (c.Hour == 12 ? 12 : c.Hour + 12) : (c.Hour == 12 ? 0 : c.Hour));
    clock[1] = quint8(c.Minute);
    clock[3] = quint8(c.Day);
    clock[4] = quint8(c.Month);
    clock[6] = quint8(TwoDigitYear(c.Year));
}

// The service-due dates of the places given as the dialog left them
// (switch, day, month, four-digit year by place) against what it showed:
// a changed one goes into its stamp, the switch in the seconds place; an
// unchanged one keeps the stamp as read.
struct ServiceDueDates {
    std::span<const qint16> enabled, day, month, year;
};
template <class StampOf>
void PackEditedServiceDueDates(const std::vector<int>& places, const ServiceDueDates& now, const ServiceDueDates& shown,
                               StampOf stampOf) {
    for (const int place : places) {
        const auto s = std::size_t(place);
        if (now.enabled[s] == shown.enabled[s] && now.day[s] == shown.day[s] && now.month[s] == shown.month[s] &&
            now.year[s] == shown.year[s])
            continue;
        UnpackedTimestamp parts{quint8(now.enabled[s]), 0, 0, quint8(now.day[s]), quint8(now.month[s]), 0,
                                quint8(TwoDigitYear(now.year[s]))};
        if (const std::optional<PackedTimestamp> packed = PackTimestamp(parts)) stampOf(place) = *packed;
    }
}

}  // namespace fenlor
