#pragma once
// Vexa Lite and Halvex 3 session headers built by hand, for the tests of the
// session list, the summary fill and the summary window.
#include <QColor>
#include <QLineEdit>
#include <QPalette>

#include "core/Global.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "link/Instrument_IO_Codec.h"
#include "support/Responders.h"
#include "views/SessionViews.h"

namespace fenlor::test {

// Installed-channel bits of sensor-option byte 3.
namespace Logged {
constexpr quint8 O2 = 0x01, LEL = 0x02, TOX1 = 0x04, TOX2 = 0x08, TOX3 = 0x10;
constexpr quint8 VexaLiteAll = O2 | LEL | TOX1 | TOX2;
constexpr quint8 Halvex3All = O2 | LEL | TOX1 | TOX2 | TOX3;
}  // namespace Logged

inline PackedTimestamp Stamp(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    UnpackedTimestamp parts{quint8(second), quint8(minute), quint8(hour), quint8(day),
                            quint8(month),  0,              quint8(year - 1900)};
    return *PackTimestamp(parts);
}

// A session without alarms that logged every channel of its model, with
// values that show plainly ("JSMITH", O2 20.9 % ...). `n` makes texts and
// times differ between sessions.
inline HVX3VLSessionHeader MakeSession(int model, int n = 1) {
    HVX3VLSessionHeader h;
    const bool halvex = model == Halvex3Model;
    h.UnitID = 12345;
    h.PointCount = 120;
    h.DataloggerInterval = 60;
    h.UserIDText = QStringLiteral("USER%1").arg(n);
    h.LocationText = QStringLiteral("TANK %1").arg(n);
    h.SensorOptions = {0, 0, 0, halvex ? Logged::Halvex3All : Logged::VexaLiteAll};
    h.StartStamp = Stamp(2025, 3, n, 13, 2, 3);
    h.StopStamp = Stamp(2025, 3, n, 15, 2, 3);
    h.FirmwareText = halvex ? QStringLiteral("3.10") : QStringLiteral("1.40");
    h.StructureVersion = 2;
    h.O2GasName = QStringLiteral("O2");
    h.TOX1GasName = QStringLiteral("NO2");
    h.TOX2GasName = QStringLiteral("SO2");
    h.TOX3GasName = QStringLiteral("NH3");
    h.O2SerialNumber = QStringLiteral("O2S001");
    h.LELSerialNumber = QStringLiteral("LEL001");
    h.TOX1SerialNumber = QStringLiteral("T1S001");
    h.TOX2SerialNumber = QStringLiteral("T2S001");
    h.TOX3SerialNumber = QStringLiteral("T3S001");
    h.O2Peak = 209;
    h.O2Low = 195;
    h.LELPeak = 50;
    h.HCPeak = 150;
    h.HCMin = 20;
    h.TOX1Peak = 35;
    h.TOX1Min = 0;
    h.TOX1Average = 12;
    h.TOX1STEL = 20;
    h.TOX1TWA = 10;
    h.TOX2Peak = 44;
    h.TOX2Min = 1;
    h.TOX2Average = 5;
    h.TOX2STEL = 6;
    h.TOX2TWA = 7;
    h.TOX3Peak = 250;
    h.TOX3Min = 0;
    h.TOX3Average = 30;
    h.TOX3STEL = 40;
    h.TOX3TWA = 50;
    h.PeakTemperature = 80;
    h.LowTemperature = 60;
    for (PackedTimestamp* zero : {&h.O2ZeroCalStamp, &h.LELZeroCalStamp, &h.HCZeroCalStamp, &h.TOX1ZeroCalStamp,
                                  &h.TOX2ZeroCalStamp, &h.TOX3ZeroCalStamp})
        *zero = Stamp(2025, 2, 1, 8, 30, 0);
    for (PackedTimestamp* span : {&h.LELSpanCalStamp, &h.HCSpanCalStamp, &h.TOX1SpanCalStamp, &h.TOX2SpanCalStamp,
                                  &h.TOX3SpanCalStamp})
        *span = Stamp(2025, 2, 2, 9, 0, 0);
    h.RecordCount = 0;
    h.Comment = QStringLiteral("Comment of session %1").arg(n);
    return h;
}

// Puts the sessions into the store as a download or a file open leaves them.
inline void LoadSessions(const std::vector<HVX3VLSessionHeader>& sessions) {
    for (std::size_t i = 0; i < sessions.size(); ++i) HVX3VLSessions[i + 1] = sessions[i];
    SessionCount = qint16(sessions.size());
    TotalRecordCount = 0;
}

// The texts and tables, the family's reference date and a flash version that
// knows every session option; the data counts as saved with no comment typed.
inline void ResetSummaryState() {
    LoadEnglishTables();
    VLHVX3RefDate = QDate(1998, 9, 17);
    FirmwareVersion = 1.40f;
    SessionDataSaved = true;
    SessionCommentsModified = false;
    DataFileAvailable = false;
    CurrentDataFilePath.clear();
    AutoDownloadMode = false;
}

// Colours as the fill writes them (&HBBGGRR).
inline const QColor Black(0, 0, 0);
inline const QColor Red(255, 0, 0);
inline const QColor Green(0, 128, 0);
inline const QColor Grey(0xC0, 0xC0, 0xC0);

inline QColor TextColour(const QLineEdit* box) { return box->palette().color(QPalette::Text); }

}  // namespace fenlor::test
