#pragma once
#include "families/vexaultra_kiroultra/VexaUltraTestBytes.h"

#include <QByteArray>

namespace fenlor::test {

// Where the fields the tests look at lie in the Vexa Ultra's unit and
// sensor images.
namespace VUUnitAt {
constexpr int UnitID = 0, Flags = 36, Interval = 40, Firmware = 42, Beep = 46, Clock = 48, Serial = 60;
}
namespace VUSensorAt {
constexpr int Name = 0, Serial = 5, Expiry = 32, Low = 42, Ceiling = 44, Stel = 46, Twa = 48, ServiceDue = 56;
constexpr int CalHistory = 144, AutoCal = 222;
}

// Installed-sensor bits of the unit's fourth flag byte.
constexpr quint8 VUO2 = 0x01, VULEL = 0x02, VUTOX1 = 0x04, VUTOX2 = 0x08;

// A 70-byte unit image with these sensors, firmware word (1300h is 3.00)
// and a clock of 2019-06-14 08:30 whose bytes 0, 5 and 7 hold 11, 22, 33.
inline QByteArray VUUnitImage(quint8 sensors, quint32 firmware = 0x1300) {
    QByteArray image(70, '\0');
    PutWord(image, VUUnitAt::UnitID, 1234);
    image.replace(6, 15, "Plant 4        ");
    image.replace(21, 15, "J. Operator    ");
    image[VUUnitAt::Flags + 3] = char(sensors);
    PutWord(image, VUUnitAt::Interval, 60);
    PutWord(image, VUUnitAt::Firmware, firmware);
    PutWord(image, VUUnitAt::Beep, 30);
    const char clock[] = {11, 30, 8, 14, 6, 22, 19, 33};
    image.replace(VUUnitAt::Clock, 8, QByteArray(clock, 8));
    PutWord(image, VUUnitAt::Serial, 4321, 4);
    image[69] = 7;  // past the last field: the codec writes 0 there
    return image;
}

// A 254-byte sensor image named `name`, with an erased serial, a capped
// word and random calibration history, as an instrument sends them.
inline QByteArray VUSensorImage(const QByteArray& name, unsigned seed = 1) {
    QByteArray image = RandomImage(254, seed);
    image.replace(VUSensorAt::Name, 5, name.leftJustified(5, '\0', true));
    image.replace(VUSensorAt::Serial, 6, QByteArray(6, char(0xFF)));
    PutWord(image, 30, 0xFFF0);
    PutWord(image, VUSensorAt::Low, 195);
    PutWord(image, VUSensorAt::Ceiling, 235);
    PutWord(image, VUSensorAt::Stel, 350);
    PutWord(image, VUSensorAt::Twa, 250);
    PutWord(image, VUSensorAt::AutoCal, 500);
    return image;
}

// The payload of a frame: after the letters, length and sum, before the end byte.
inline QByteArray VUFramePayload(const QByteArray& frame) { return frame.mid(6, frame.size() - 7); }

}  // namespace fenlor::test
