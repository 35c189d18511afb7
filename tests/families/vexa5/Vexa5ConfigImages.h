#pragma once
#include <QByteArray>

#include "families/vexa5/Vexa5TestBytes.h"

namespace fenlor::test {

// Offsets in the Vexa 5's unit and sensor images, and images with the
// values a configuration test reads back.
namespace V5UnitAt {
constexpr int Word0 = 0, SensorFlags = 62, Sampling = 66, Firmware = 68, SecurityBeep = 72, Clock = 74;
constexpr int Zeroed = 160, CalReminder = 229, Options = 230, Serial = 232;
}  // namespace V5UnitAt
namespace V5SensorAt {
constexpr int Name = 0, Serial = 5, Expiry = 32, Low = 42, Ceiling = 44, Stel = 46, Twa = 48, Options = 54;
constexpr int ServiceDue = 56, TypeCode = 68, CalHistory = 144, CalGas = 208 + 2 * 7, CalGasMin = 208 + 2 * 10,
              CalGasMax = 208 + 2 * 11;
}  // namespace V5SensorAt

// Installed-sensor bits of the fourth flag byte.
constexpr quint8 V5O2 = 1, V5LEL = 2, V5TOX1 = 4, V5TOX2 = 8;

// A unit image of firmware `firmwareWord` with these sensors, a running
// clock in 2030 and the bytes the codec would not give back as read: non-zero
// zeroed words, serial 123456, and a calibration reminder of 45 days.
inline QByteArray V5UnitImage(quint8 sensors, quint16 firmwareWord = 0x1317) {
    QByteArray unit(264, '\0');
    for (int i = 0; i < unit.size(); ++i) unit[i] = char(i * 7 + 3);  // every byte says where it came from
    PutBE(unit, V5UnitAt::Word0, 321, 2);
    unit[V5UnitAt::SensorFlags] = 0;
    unit[V5UnitAt::SensorFlags + 1] = 0;
    unit[V5UnitAt::SensorFlags + 2] = 0;
    unit[V5UnitAt::SensorFlags + 3] = char(sensors);
    PutBE(unit, V5UnitAt::Sampling, 60, 2);
    PutBE(unit, V5UnitAt::Firmware, firmwareWord, 2);
    PutBE(unit, V5UnitAt::SecurityBeep, 90, 2);
    const char clock[8] = {9, 41, 13, 17, 8, 4, 30, 77};  // 13:41 on 17 August 2030
    for (int i = 0; i < 8; ++i) unit[V5UnitAt::Clock + i] = clock[i];
    PutBE(unit, V5UnitAt::Zeroed, 0xA1B2C3D4, 4);
    PutBE(unit, V5UnitAt::Zeroed + 4, 0x01020304, 4);
    unit[V5UnitAt::CalReminder] = 45;
    unit[V5UnitAt::Options] = 0;
    unit[V5UnitAt::Options + 1] = 0x08;  // real-time clock
    PutBE(unit, V5UnitAt::Serial, 123456, 4);
    return unit;
}

// A sensor image named `name` (5 characters) with a serial that was never
// written (first byte FFh), a service-due stamp of day 0 and levels in tenths.
inline QByteArray V5SensorImage(const QByteArray& name, quint16 ceiling = 350, quint16 low = 195) {
    QByteArray sensor(254, '\0');
    for (int i = 0; i < sensor.size(); ++i) sensor[i] = char(i * 5 + 1);
    sensor.replace(V5SensorAt::Name, 5, name.leftJustified(5, '\0', true));
    sensor[V5SensorAt::Serial] = char(0xFF);
    PutBE(sensor, 30, 0xFFF0, 2);  // above 65500: the codec would send 0
    PutBE(sensor, V5SensorAt::Expiry, 0x0C1A, 2);
    PutBE(sensor, V5SensorAt::Low, low, 2);
    PutBE(sensor, V5SensorAt::Ceiling, ceiling, 2);
    PutBE(sensor, V5SensorAt::Stel, 100, 2);
    PutBE(sensor, V5SensorAt::Twa, 50, 2);
    PutBE(sensor, V5SensorAt::Options, 0, 2);
    PutBE(sensor, V5SensorAt::ServiceDue, 0x8A000001, 4);  // day 0, enabled
    PutBE(sensor, V5SensorAt::TypeCode, 1, 2);
    PutBE(sensor, V5SensorAt::CalGas, 500, 2);
    PutBE(sensor, V5SensorAt::CalGasMin, 100, 2);
    PutBE(sensor, V5SensorAt::CalGasMax, 990, 2);
    return sensor;
}

// The payload of a "DC" or "DL" frame as the instrument kept it.
inline QByteArray FramePayload(const QByteArray& frame) { return frame.mid(6, frame.size() - 7); }

}  // namespace fenlor::test
