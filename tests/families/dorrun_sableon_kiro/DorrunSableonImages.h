#pragma once
// Dorrun and Sableon memory images for the window tests and the simulator
// program, packed byte by byte at the instruments' offsets.
#include <QByteArray>

#include "sim/lib/DorrunSableonInstrument.h"

namespace fenlor::test {

namespace drsb = fenlor::sim::drsb;

// Sensor flag bytes as received: fitted sensors, then TWA (bit 7), then the
// TOX1 and TOX2 gas bits.
inline QByteArray SensorFlags(quint8 fitted, quint8 options = 0, quint8 tox1Gas = 0, quint8 tox2Gas = 0) {
    return QByteArray().append(char(fitted)).append(char(options)).append(char(tox1Gas)).append(char(tox2Gas));
}

constexpr quint8 AllFour = 0x0F;
constexpr int Serial = 41234;

// A unit block: the serial number and the fitted sensors.
inline QByteArray UnitBlock(quint8 fitted = AllFour) {
    drsb::Block unit;
    unit.put(44, drsb::Le32(Serial));
    for (int bit = 0; bit < 4; ++bit) unit.byte(61 + bit, (fitted >> bit) & 1);
    return unit;
}

// `count` records whose O2 minimum counts 200, 201, ...
inline QList<QByteArray> Records(int count, int status = 0) {
    QList<QByteArray> records;
    for (int i = 0; i < count; ++i) records << drsb::Record(209, 200 + i, 50, 0, 30, 0, 10, 5, 0, 2, 0x4848, status);
    return records;
}

// A Dorrun with four sensors, two sessions (the first with a low O2 alarm,
// 12 records; the second 3 records) and three events.
inline sim::DorrunSableonImage Dorrun() {
    sim::DorrunSableonImage image;
    image.model = 12;
    image.flashVersion = "1.50";
    image.unitBlock = UnitBlock();
    drsb::Block first = drsb::SessionHeader(12, 60, SensorFlags(AllFour, 0x80, 0x10, 0x01), drsb::Stamp(2010, 3, 4, 10, 0, 0),
                                            drsb::Stamp(2010, 3, 4, 10, 12, 0), "1.50");
    first.word(24, 195).word(26, 209).word(30, 0).word(32, 500);                 // O2 low, peak; LEL min, peak
    first.word(36, 0).word(40, 250).word(44, 120).word(48, 80).word(122, 300);   // TOX1 min, peak, TWA, average, STEL
    first.word(38, 0).word(42, 52).word(46, 21).word(50, 13).word(124, 40);      // TOX2
    first.word(52, 60).word(54, 75);                                             // temperatures
    first.word(56, 195).word(58, 235).word(60, 100).word(114, 50);               // O2 low/high, LEL danger/warning
    first.word(62, 350).word(64, 250).word(112, 1000).word(116, 0);              // TOX1 danger, TWA, STEL, warning
    first.word(66, 100).word(68, 0).word(118, 50).word(120, 150);                // TOX2 danger, TWA, warning, STEL
    first.byte(106, 0x41);                                                       // z: alarms; A: O2 ceiling or low
    image.sessions << sim::DorrunSableonImage::Session{first, Records(12)};
    drsb::Block second = drsb::SessionHeader(3, 30, SensorFlags(AllFour, 0, 0x10, 0x01), drsb::Stamp(2010, 3, 5, 8, 0, 0),
                                             drsb::Stamp(2010, 3, 5, 8, 1, 30), "1.50");
    image.sessions << sim::DorrunSableonImage::Session{second, Records(3)};
    image.events << drsb::Event(drsb::Stamp(2010, 3, 4, 10, 5, 0), 180, 200, 400, 0, 45)
                 << drsb::Event(drsb::Stamp(2010, 3, 6, 9, 0, 0), 209, 0, 0, 120, 10)
                 << drsb::Event(drsb::Stamp(2010, 3, 7, 9, 0, 0), 209, 0, 0, 0, 5);
    return image;
}

// A Sableon with firmware `firmware` and one session of 5 records (O2, LEL, TOX1).
inline sim::DorrunSableonImage Sableon(const QByteArray& firmware) {
    sim::DorrunSableonImage image;
    image.model = 8;
    image.flashVersion = firmware;
    image.unitBlock = UnitBlock(0x07);
    drsb::Block header = drsb::SessionHeader(5, 60, SensorFlags(0x07, 0, 0x80), drsb::Stamp(2011, 1, 2, 14, 0, 0),
                                             drsb::Stamp(2011, 1, 2, 14, 5, 0), firmware);
    header.word(26, 209).word(24, 200).word(32, 80).word(30, 0).word(40, 35).word(36, 0).word(122, 20);
    image.sessions << sim::DorrunSableonImage::Session{header, Records(5)};
    return image;
}

}  // namespace fenlor::test
