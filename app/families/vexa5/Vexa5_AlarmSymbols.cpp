/*
 * Turns the alarm flag bits of a point record or a session's alarm record into a letter string
 * and, for sessions, into one text per sensor naming its alarms. kLetters maps each letter to a
 * byte and bit; FlagBytes reads that byte from the two arrays given or from FlagByteA, and Letters
 * walks the table in order. Point records use flag arrays 1 and 2, and session alarm records use
 * arrays 3 and 4.
 */
#include "families/vexa5/Vexa5_AlarmSymbols.h"

#include "core/UITexts.h"

namespace fenlor {

namespace {

// Where a flag sits: byte b of the first (point) or third (session) flag
// array, of the second or fourth array, or of FlagByteA.
enum class Source { First, Second, ByteA };

// Values 0 to 6 index V5AlarmTexts in its order; NoSensor marks a letter that adds no text.
enum Sensor { O2, LEL, TOX1, TOX2, TOX3, Pump, Battery, NoSensor };

struct Letter {
    char letter;
    Source source;
    int byte;
    int bit;
    Sensor sensor;
    int text;  // UI text of its meaning; 0 for "z"
};

// The TOX alarms of one sensor: ceiling, downscale, overrange, temperature,
// missing sensor, STEL, TWA (bits 0-6 of its byte).
constexpr int kToxTexts[] = {1075, 1076, 1081, 1077, 1078, 1084, 1085};

// Table order is the order the letters come out in. 'z' must stay first, because Letters tests it
// as the gate before walking the table. ByteA entries ignore their byte field.
constexpr Letter kLetters[] = {
    {'z', Source::First, 3, 0, NoSensor, 0},
    {'A', Source::First, 3, 1, O2, 1075},   {'B', Source::First, 3, 2, O2, 1076},
    {'f', Source::First, 3, 3, O2, 1081},   {'D', Source::First, 3, 4, O2, 1077},
    {'E', Source::First, 3, 5, O2, 1078},   {'n', Source::ByteA, 0, 0, O2, 1074},
    {'F', Source::First, 2, 0, LEL, 1075},  {'G', Source::First, 2, 1, LEL, 1076},
    {'K', Source::First, 2, 2, LEL, 1081},  {'I', Source::First, 2, 3, LEL, 1077},
    {'J', Source::First, 2, 4, LEL, 1078},  {'L', Source::First, 2, 5, LEL, 1082},
    {'H', Source::First, 2, 6, LEL, 1080},  {'M', Source::First, 2, 7, LEL, 1079},
    {'o', Source::ByteA, 0, 1, LEL, 1074},
    {'X', Source::First, 0, 0, Pump, 693},  {'Y', Source::First, 0, 1, Pump, 1088},
    {'Z', Source::First, 0, 2, Battery, 1090}, {'a', Source::First, 0, 3, Battery, 1091},
    {'b', Source::First, 0, 4, Battery, 1092},
    {'N', Source::Second, 3, 0, TOX1, kToxTexts[0]}, {'O', Source::Second, 3, 1, TOX1, kToxTexts[1]},
    {'P', Source::Second, 3, 2, TOX1, kToxTexts[2]}, {'Q', Source::Second, 3, 3, TOX1, kToxTexts[3]},
    {'R', Source::Second, 3, 4, TOX1, kToxTexts[4]}, {'C', Source::Second, 3, 5, TOX1, kToxTexts[5]},
    {'d', Source::Second, 3, 6, TOX1, kToxTexts[6]}, {'p', Source::ByteA, 0, 2, TOX1, 1074},
    {'S', Source::Second, 2, 0, TOX2, kToxTexts[0]}, {'T', Source::Second, 2, 1, TOX2, kToxTexts[1]},
    {'U', Source::Second, 2, 2, TOX2, kToxTexts[2]}, {'V', Source::Second, 2, 3, TOX2, kToxTexts[3]},
    {'W', Source::Second, 2, 4, TOX2, kToxTexts[4]}, {'c', Source::Second, 2, 5, TOX2, kToxTexts[5]},
    {'e', Source::Second, 2, 6, TOX2, kToxTexts[6]}, {'q', Source::ByteA, 0, 3, TOX2, 1074},
    {'g', Source::Second, 1, 0, TOX3, kToxTexts[0]}, {'h', Source::Second, 1, 1, TOX3, kToxTexts[1]},
    {'i', Source::Second, 1, 2, TOX3, kToxTexts[2]}, {'j', Source::Second, 1, 3, TOX3, kToxTexts[3]},
    {'k', Source::Second, 1, 4, TOX3, kToxTexts[4]}, {'l', Source::Second, 1, 5, TOX3, kToxTexts[5]},
    {'m', Source::Second, 1, 6, TOX3, kToxTexts[6]}, {'r', Source::ByteA, 0, 4, TOX3, 1074},
};

struct FlagBytes {
    // Both arrays are held by reference, so a FlagBytes must not outlive the record it was built
    // from.
    const std::array<quint8, 4>& first;
    const std::array<quint8, 4>& second;
    quint8 byteA;

    bool isSet(const Letter& l) const {
        const quint8 byte = l.source == Source::First ? first[l.byte] : l.source == Source::Second ? second[l.byte] : byteA;
        return (byte >> l.bit) & 1;
    }
};

// The meaning as a session text: "Pump Attached" whole, the others trimmed
// and without the "(" that ends them.
QString MeaningText(const Letter& l) {
    const QString text = UIText(l.text).trimmed();
    return l.letter == 'X' ? text : text.chopped(text.isEmpty() ? 0 : 1);
}

QString Letters(const FlagBytes& flags, V5AlarmTexts* texts) {
    // Texts are cleared first, so nothing from an earlier decode survives.
    if (texts) texts->fill(QString());
    QString letters;
    // Without the 'z' bit no letter is collected, even if other bits are set, and every text ends
    // up as UI text 1083.
    if (flags.isSet(kLetters[0])) {
        for (const Letter& l : kLetters) {
            if (!flags.isSet(l)) continue;
            letters += QLatin1Char(l.letter);
            if (!texts || l.sensor == NoSensor) continue;
            QString& text = (*texts)[l.sensor];
            // Several alarms of one sensor join in table order: with O2's 'A' and 'D' set, the
            // letters read "zAD" and the O2 text reads A's meaning, " | ", then D's meaning.
            text = text.isEmpty() ? MeaningText(l) : text + " | " + MeaningText(l);
        }
    }
    if (texts)
        for (QString& text : *texts)
            if (text.isEmpty()) text = UIText(1083);
    return letters;
}

const V5DataloggerRecord* AlarmRecordOf(const V5SessionHeader& session, const std::vector<V5DataloggerRecord>& records) {
    // The word sought is the session's masked number with the alarm-record kind bits ORed in.
    const qint32 word = (session.SessionNumber & V5SessionNumberMask) | V5AlarmRecordKind;
    // Index 0 is skipped because records are 1-based. The first record whose word matches wins,
    // and no match gives nullptr.
    for (std::size_t i = 1; i < records.size(); ++i)
        if (records[i].RecordWord == word) return &records[i];
    return nullptr;
}

}  // namespace

QString V5_GetRecordAlarmSymbols(const V5DataloggerRecord& record) {
    return Letters({record.AlarmFlags1, record.AlarmFlags2, record.FlagByteA}, nullptr);
}

QString V5_DecodeSessionAlarmRecord(const V5DataloggerRecord& alarmRecord, V5AlarmTexts& texts) {
    return Letters({alarmRecord.AlarmFlags3, alarmRecord.AlarmFlags4, alarmRecord.FlagByteA}, &texts);
}

bool V5_LogsAlarmLetters(const V5SessionHeader& session) {
    // Versions compare in hundredths, so 133 means 1.33; an unreadable firmware word counts as 0
    // and logs no letters.
    return V5_DecodeFirmwareVersion(quint32(session.FirmwareWord)).value_or(0) >= 133;
}

QString V5_GetSessionAlarmSymbols(const V5SessionHeader& session, const std::vector<V5DataloggerRecord>& records,
                                  V5AlarmTexts& texts) {
    const V5DataloggerRecord* alarm = V5_LogsAlarmLetters(session) ? AlarmRecordOf(session, records) : nullptr;
    if (alarm) return V5_DecodeSessionAlarmRecord(*alarm, texts);
    // Old firmware or a missing record gives an empty string, with every text set to UI text 1083.
    texts.fill(UIText(1083));
    return {};
}

QString V5_GetSessionAlarmSymbols(const V5SessionHeader& session, const std::vector<V5DataloggerRecord>& records) {
    // The texts are computed and thrown away.
    V5AlarmTexts texts;
    return V5_GetSessionAlarmSymbols(session, records, texts);
}

}  // namespace fenlor
