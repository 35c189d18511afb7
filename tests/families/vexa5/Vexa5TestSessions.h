#pragma once
#include "families/vexa5/Vexa5_Sessions.h"

namespace fenlor::test {

// A Vexa 5 session header with the sensors named, as the instrument stores
// them (names 5 bytes, serials 6).
struct V5SensorSetup {
    QByteArray TOX1Name = "CO   ", TOX1Serial = "100001";
    QByteArray TOX2Name = "H2S  ", TOX2Serial = "200002";
    QByteArray TOX3Name = "     ";
    bool Methane = false;
    qint32 FirmwareWord = 0x1150;
};

// Sensor flag bits of byte 3: O2, LEL, TOX1, TOX2 installed.
constexpr quint8 V5AllInstalled = 0x0F;

inline V5SessionHeader V5Session(const V5SensorSetup& s = {}) {
    V5SessionHeader h;
    h.SessionNumber = 1;
    h.SerialNumber = 4321;
    h.Interval = 60;
    h.O2Name = "O2  ";
    h.LELName = "LEL ";
    h.O2Serial = "O20001";
    h.LELSerial = "LE0001";
    h.TOX1Name = s.TOX1Name;
    h.TOX1Serial = s.TOX1Serial;
    h.TOX2Name = s.TOX2Name;
    h.TOX2Serial = s.TOX2Serial;
    h.TOX3Name = s.TOX3Name;
    h.SensorFlags = {quint8(s.Methane ? 1 : 0), 0, 0, V5AllInstalled};
    h.FirmwareWord = s.FirmwareWord;
    return h;
}

}  // namespace fenlor::test
