#pragma once
#include <gtest/gtest.h>

#include <QMap>
#include <QString>

#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_AlarmSymbols.h"

namespace fenlor::test {

// Where each record letter of a model lives: found by setting one flag bit at
// a time and asking the model's own letter routine, so the fixture names
// letters and never bit positions.
struct FlagBit {
    bool second;  // the Halvex 3's second flag array
    int byte;
    int bit;
};

inline QMap<QChar, FlagBit> LetterBits(int model) {
    QMap<QChar, FlagBit> bits;
    for (bool second : {false, true}) {
        if (second && model == VexaLiteModel) break;
        for (int byte = 0; byte < 4; ++byte)
            for (int bit = 0; bit < 8; ++bit) {
                HVX3VLDataloggerRecord r;
                (second ? r.AlarmFlags2 : r.AlarmFlags)[std::size_t(byte)] = quint8(1u << bit);
                const QString letters = HVX3_VL_RecordAlarmSymbols(model, r);
                for (QChar letter : letters)
                    if (letter != QLatin1Char('z') || letters.size() == 1) bits.insert(letter, {second, byte, bit});
            }
    }
    return bits;
}

inline QString HexOf(const Bytes4& bytes) {
    QString hex;
    for (quint8 b : bytes) hex += QString("%1").arg(b, 2, 16, QChar('0')).toUpper();
    return hex;
}

// Sets the flag bits that give `letters` and the flags' hex texts.
inline void SetLetters(int model, HVX3VLDataloggerRecord& r, const QString& letters) {
    static const QMap<QChar, FlagBit> vexaLite = LetterBits(VexaLiteModel);
    static const QMap<QChar, FlagBit> halvex = LetterBits(Halvex3Model);
    const QMap<QChar, FlagBit>& bits = model == VexaLiteModel ? vexaLite : halvex;
    for (QChar letter : letters) {
        EXPECT_TRUE(bits.contains(letter)) << "no flag gives " << letter.toLatin1();
        const FlagBit f = bits.value(letter);
        (f.second ? r.AlarmFlags2 : r.AlarmFlags)[std::size_t(f.byte)] |= quint8(1u << f.bit);
    }
    r.AlarmFlagsText = HexOf(r.AlarmFlags).toLower();
    r.AlarmFlags2Text = HexOf(r.AlarmFlags2).toLower();
}

}  // namespace fenlor::test
