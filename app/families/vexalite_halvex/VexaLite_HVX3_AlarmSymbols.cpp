/*
 * Turns alarm flag bytes into a string of one-character alarm codes, using a fixed table for each
 * model that maps every code to a bit in a flag array or in the session flag byte. Symbols walks a
 * table in order and appends the code of each set bit, so the table order decides the order of the
 * codes. Session-byte codes appear only when the level asked for is the session level. The public
 * functions pick the Vexa Lite or Halvex 3 table and supply a session header's or a datalogger
 * record's flags.
 */
#include "families/vexalite_halvex/VexaLite_HVX3_AlarmSymbols.h"

namespace fenlor {

namespace {

// Where a letter's flag lives: one of the flag arrays (byte, bit) or the
// session flag byte (bit only, session level only).
enum class Source { A, B, Session };

// `byte` indexes a Bytes4 (0..3) and `bit` a bit within it (0..7). Session entries use only `bit`.
struct AlarmBit {
    char code;
    Source source;
    int byte;
    int bit;
};

// Vexa Lite: one array, taken as "A" here.
constexpr AlarmBit kVexaLiteBits[] = {
    {'z', Source::A, 3, 0}, {'N', Source::A, 3, 1}, {'O', Source::A, 3, 2}, {'P', Source::A, 3, 3},
    {'Q', Source::A, 3, 4}, {'R', Source::A, 3, 5}, {'C', Source::A, 2, 0}, {'d', Source::A, 0, 6},
    {'p', Source::Session, 0, 2}, {'A', Source::A, 3, 6}, {'B', Source::A, 3, 7}, {'D', Source::A, 2, 1},
    {'E', Source::A, 2, 2}, {'n', Source::Session, 0, 0}, {'F', Source::A, 2, 3}, {'G', Source::A, 2, 4},
    {'H', Source::A, 2, 5}, {'I', Source::A, 2, 6}, {'J', Source::A, 2, 7}, {'K', Source::A, 1, 5},
    {'M', Source::A, 1, 6}, {'L', Source::A, 1, 7}, {'o', Source::Session, 0, 1}, {'S', Source::A, 1, 0},
    {'T', Source::A, 1, 1}, {'U', Source::A, 1, 2}, {'V', Source::A, 1, 3}, {'W', Source::A, 1, 4},
    {'c', Source::A, 0, 5}, {'e', Source::A, 0, 7}, {'q', Source::Session, 0, 3}, {'X', Source::A, 0, 0},
    {'Y', Source::A, 0, 1}, {'Z', Source::A, 0, 2}, {'a', Source::A, 0, 3}, {'b', Source::A, 0, 4},
};

// Halvex 3. Bit A1.1 (ambient O2 too low) has no letter.
constexpr AlarmBit kHalvex3Bits[] = {
    {'z', Source::B, 3, 0}, {'S', Source::B, 3, 1}, {'T', Source::B, 3, 2}, {'U', Source::B, 3, 3},
    {'V', Source::B, 3, 4}, {'W', Source::B, 3, 5}, {'c', Source::A, 3, 5}, {'e', Source::A, 3, 6},
    {'q', Source::Session, 0, 3}, {'N', Source::B, 3, 6}, {'O', Source::B, 3, 7}, {'P', Source::B, 2, 0},
    {'Q', Source::B, 2, 1}, {'R', Source::B, 2, 2}, {'C', Source::A, 3, 3}, {'d', Source::A, 3, 4},
    {'p', Source::Session, 0, 2}, {'A', Source::B, 2, 3}, {')', Source::B, 2, 4}, {'B', Source::B, 2, 5},
    {'D', Source::B, 2, 6}, {'E', Source::B, 2, 7}, {'n', Source::Session, 0, 0}, {'F', Source::B, 1, 0},
    {'G', Source::B, 1, 1}, {'H', Source::B, 1, 2}, {'I', Source::B, 1, 3}, {'J', Source::B, 1, 4},
    {'K', Source::A, 3, 0}, {'M', Source::A, 3, 1}, {'L', Source::A, 3, 2}, {'o', Source::Session, 0, 1},
    {'!', Source::A, 1, 6}, {'@', Source::A, 1, 7}, {'*', Source::A, 0, 0}, {'?', Source::Session, 0, 6},
    {'s', Source::B, 1, 5}, {'t', Source::B, 1, 6}, {'u', Source::B, 1, 7}, {'v', Source::B, 0, 0},
    {'w', Source::B, 0, 1}, {'#', Source::A, 2, 1}, {'$', Source::A, 2, 2}, {'%', Source::Session, 0, 5},
    {'g', Source::B, 0, 2}, {'h', Source::B, 0, 3}, {'i', Source::B, 0, 4}, {'j', Source::B, 0, 5},
    {'k', Source::B, 0, 6}, {'l', Source::A, 3, 7}, {'m', Source::A, 2, 0}, {'r', Source::Session, 0, 4},
    {'Y', Source::A, 2, 3}, {'-', Source::A, 1, 2}, {'^', Source::A, 2, 4}, {'&', Source::A, 2, 5},
    {'=', Source::A, 1, 3}, {'Z', Source::A, 2, 6}, {'a', Source::A, 2, 7}, {'b', Source::A, 1, 0},
};

// The table is taken by array reference, so N is deduced and each model's table, whatever its
// length, is walked whole.
template <std::size_t N>
QString Symbols(const AlarmBit (&bits)[N], int level, const Bytes4& flagsA, const Bytes4& flagsB,
                quint8 sessionFlags) {
    QString symbols;
    for (const AlarmBit& bit : bits) {
        const quint8 mask = quint8(1u << bit.bit);
        bool set = false;
        switch (bit.source) {
            case Source::A: set = (flagsA[bit.byte] & mask) == mask; break;
            case Source::B: set = (flagsB[bit.byte] & mask) == mask; break;
            // Session-byte bits are skipped at any other level, so a record string never carries
            // codes such as 'n', 'o', 'p' or 'q' even if the byte has them set.
            case Source::Session: set = level == AlarmLevelSession && (sessionFlags & mask) == mask; break;
        }
        // Codes follow table order, not bit order. Vexa Lite flags with byte 3 = 0x03 give "zN".
        // On the Halvex 3, B byte 3 bit 0 plus A byte 3 bit 5 give "zc".
        if (set) symbols += QLatin1Char(bit.code);
    }
    return symbols;
}

}  // namespace

QString VL_GetAlarmSymbols(int level, const Bytes4& flags, quint8 sessionFlags) {
    // The Vexa Lite table holds only A and session entries, so the empty B array passed here is
    // never read.
    return Symbols(kVexaLiteBits, level, flags, Bytes4{}, sessionFlags);
}

QString HVX3_GetAlarmSymbols(int level, const Bytes4& flagsA, const Bytes4& flagsB, quint8 sessionFlags) {
    return Symbols(kHalvex3Bits, level, flagsA, flagsB, sessionFlags);
}

QString HVX3_VL_SessionAlarmSymbols(int model, const HVX3VLSessionHeader& header) {
    // Any model other than the Vexa Lite is read with the Halvex 3 table, taking AlarmFlags as
    // array A and AlarmFlags2 as array B.
    if (model == VexaLiteModel) return VL_GetAlarmSymbols(AlarmLevelSession, header.AlarmFlags, header.SessionAlarmByte);
    return HVX3_GetAlarmSymbols(AlarmLevelSession, header.AlarmFlags, header.AlarmFlags2, header.SessionAlarmByte);
}

QString HVX3_VL_RecordAlarmSymbols(int model, const HVX3VLDataloggerRecord& record) {
    // A record has no session byte, so 0 is passed. At record level, session entries would be
    // skipped anyway.
    if (model == VexaLiteModel) return VL_GetAlarmSymbols(AlarmLevelRecord, record.AlarmFlags, 0);
    return HVX3_GetAlarmSymbols(AlarmLevelRecord, record.AlarmFlags, record.AlarmFlags2, 0);
}

}  // namespace fenlor
