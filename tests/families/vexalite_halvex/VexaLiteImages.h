#pragma once
// Vexa Lite and Halvex 3 memory images written byte by byte at the offsets
// the instruments use, so that every value a test checks is one it wrote,
// not one the decoders computed.
#include <QByteArray>

#include "sim/lib/VexaLiteInstrument.h"
#include "support/ImageBytes.h"

namespace fenlor::test {


inline constexpr quint8 O2 = 1, LEL = 2, TOX1 = 4, TOX2 = 8;

inline QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (const int value : values) bytes.append(char(value & 0xFF));
    return bytes;
}

inline QByteArray Word(int value) { return Bytes({value >> 8, value}); }

// A packed stamp: years since 1990 in bits 26-31, month 22-25, day 17-21,
// seconds of the day 0-16, most significant byte first.
inline QByteArray Stamp(int year, int month, int day, int seconds) {
    const quint32 packed = (quint32(year - 1990) << 26) | (quint32(month) << 22) | (quint32(day) << 17) | quint32(seconds);
    return Bytes({int(packed >> 24), int(packed >> 16), int(packed >> 8), int(packed)});
}

// What a test chooses of a session header; the rest of the header is zero.
struct HeaderFields {
    int points = 0;
    quint8 logged = O2 | LEL;        // sensor options byte 4: the logged places
    const char* firmware = "1.30";  // the session's firmware text
    quint8 alarmFlags = 0;           // first alarm flag byte
    quint8 alarmFlags1 = 0;          // second alarm flag byte (0x20: the HC group is logged)
    quint8 structure = 0;            // Halvex 3 structure version
    int unitId = 0;
    const char* location = "";
    int o2Low = 0;
};

// Byte offsets in the header after "ACK": the Vexa Lite header has 191
// bytes; the Halvex 3 header 264, or 292 from flash 1.6 on (the HC members).
inline QByteArray Header(int model, bool withHC, const HeaderFields& fields) {
    const bool hvx3 = model == 3;
    QByteArray header(hvx3 ? (withHC ? 292 : 264) : 191, char(0));
    Put(header, 8, Word(fields.points));
    Put(header, 10, Word(fields.unitId));
    Put(header, 12, Word(60));  // interval
    Put(header, 16, QByteArray(fields.location).leftJustified(15, ' '));
    header[49] = char(fields.logged);
    Put(header, 50, Stamp(2026, 12, 13, 12 * 3600 + 30 * 60 + 45));
    Put(header, 54, Stamp(2026, 12, 14, 6 * 3600));
    Put(header, hvx3 ? 120 : 100, Word(fields.o2Low));
    Put(header, hvx3 ? 250 : 182, fields.firmware);
    header[hvx3 ? 254 : 186] = char(fields.alarmFlags);
    header[hvx3 ? 255 : 187] = char(fields.alarmFlags1);
    if (hvx3) header[263] = char(fields.structure);
    return header;
}

// A record: lead word n, temperature 72 °F with 9.0 V, alarm flags, for the
// Halvex 3 a second set of flags, a trail word, then `words` statistic words
// (group after group in the instrument's order), word i = 0x1000 + 0x100 i + n.
inline QByteArray Record(int model, int n, int words, quint8 alarm = 0) {
    QByteArray record = Word(n) + Word(0x5A48) + Bytes({alarm, 0, 0, 0});
    if (model == 3) record += QByteArray(4, char(0));
    record += Word(0x0A0B);
    for (int i = 0; i < words; ++i) record += Word(0x1000 + 0x100 * i + n);
    return record;
}

inline sim::VexaLiteImage::Session Session(int model, bool withHC, const HeaderFields& fields, int words,
                                    int alarmEvery = 0) {
    sim::VexaLiteImage::Session session;
    session.header = Header(model, withHC, fields);
    for (int n = 1; n <= fields.points; ++n)
        session.records << Record(model, n, words, alarmEvery && n % alarmEvery == 0 ? 0x04 : 0);
    return session;
}

inline QByteArray UnitBlock(int size, int unitId) {
    QByteArray unit(size, char(0));
    unit[0] = char(unitId & 0xFF);  // little-endian unit ID
    unit[1] = char(unitId >> 8);
    return unit;
}

// Vexa Lite, flash 1.30: session 1 of 120 O2/LEL records (three blocks of
// at most 51), session 2 logged nothing, session 3 of 5 LEL/TOX2 records.
inline sim::VexaLiteImage VexaLite() {
    sim::VexaLiteImage image;
    image.model = 1;
    image.flashVersion = "1.30";
    image.blocks[1] = UnitBlock(255, 417);
    image.sessions << Session(1, false, {120, O2 | LEL, "1.30", 0x01, 0, 0, 417, "SHAFT 3", 195}, 5, 10)
                   << Session(1, false, {0, O2 | LEL, "1.30", 0, 0, 0, 417, "YARD", 0}, 5)
                   << Session(1, false, {5, LEL | TOX2, "1.30", 0, 0, 0, 417, "TANK 7", 0}, 7);
    return image;
}

// Halvex 3 with flash 2.10 (long headers): session 1 of 50 O2/LEL/HC/TOX1
// records (46 a block), session 2 of 3 O2 records with structure version 2.
inline sim::VexaLiteImage Halvex3() {
    sim::VexaLiteImage image;
    image.model = 3;
    image.flashVersion = "2.10";
    image.blocks[1] = UnitBlock(511, 3003);
    image.sessions << Session(3, true, {50, O2 | LEL | TOX1, "2.10", 0x02, 0x20, 2, 3003, "PIT", 180}, 15, 7)
                   << Session(3, true, {3, O2, "2.10", 0, 0, 2, 3003, "DOCK", 0}, 3);
    return image;
}

// Halvex 3 with flash 1.55 (short headers): session 1 of 10 O2/LEL/TOX1
// records of firmware 1.45 (no HC group, 60 a block), session 2 empty.
inline sim::VexaLiteImage Halvex3Short() {
    sim::VexaLiteImage image;
    image.model = 3;
    image.flashVersion = "1.55";
    image.blocks[1] = UnitBlock(511, 3004);
    image.sessions << Session(3, false, {10, O2 | LEL | TOX1, "1.45", 0, 0x20, 0, 3004, "SILO", 170}, 10)
                   << Session(3, false, {0, O2, "1.45", 0, 0, 0, 3004, "SILO", 0}, 3);
    return image;
}

}  // namespace fenlor::test
