/*
 * Turns a Vexa 5 session's raw channel readings into scaled numbers and display texts. Every
 * public function starts from V5_GasScale, which picks a divisor and a count of decimals for each
 * channel from the session header alone. For the combustible channel it looks at methane mode; for
 * a TOX channel it looks at the sensor serial's "X" and at the shown gas name. V5_ShownReading and
 * V5_ReadingText both follow that one scale, so a graphed number and its text use the same divisor
 * and decimals.
 */
#include "families/vexa5/Vexa5_Scaling.h"

#include "core/Utilities.h"
#include "platform/AnsiText.h"
#include "platform/Format.h"

namespace fenlor {

namespace {

QString StoredName(const QByteArray& stored) { return DecodeSensorNameUpToNul(FromAnsi(stored)); }

const QByteArray& StoredToxName(const V5SessionHeader& s, V5Gas gas) {
    switch (gas) {
        case V5Gas::TOX1: return s.TOX1Name;
        case V5Gas::TOX2: return s.TOX2Name;
        default: return s.TOX3Name;
    }
}

// The serial deciding a TOX channel's resolution.
const QByteArray& ToxSerial(const V5SessionHeader& s, V5Gas gas) {
    if (gas == V5Gas::TOX1) return s.TOX1Serial;
    if (gas == V5Gas::TOX2) return s.TOX2Serial;
    // With no dual sensor (slot 0), TOX3 falls back to TOX2's serial.
    return V5_DualToxSlot(s) == 1 ? s.TOX1Serial : s.TOX2Serial;
}

// This is a substring test, so any name containing these letters counts, not only an exact match.
bool ShowsWholePpm(const QString& name) { return name.contains("CO") || name.contains("H2S"); }

QString DecimalPattern(int decimals) {
    // For example, 2 decimals gives "0.00" and 0 gives "0".
    return decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
}

}  // namespace

int V5_DualToxSlot(const V5SessionHeader& session) {
    // Slot 2 is tested first, which makes it win when both names carry "X".
    if (session.TOX2Name.contains('X')) return 2;
    if (session.TOX1Name.contains('X')) return 1;
    return 0;
}

bool V5_ReadsMethane(const V5SessionHeader& session) {
    return V5_IsLELInstalled(session.SensorFlags) &&
           V5_IsCH4Enabled(session.SensorFlags, V5_DecodeFirmwareVersion(quint32(session.FirmwareWord)));
}

QString V5_GasName(const V5SessionHeader& session, V5Gas gas) {
    switch (gas) {
        case V5Gas::O2: return StoredName(session.O2Name).trimmed();
        case V5Gas::LEL: return StoredName(session.LELName).trimmed();
        default: break;
    }
    QString name = StoredName(StoredToxName(session, gas));
    // Only TOX1 and TOX2 drop the mark, and TOX3 keeps its "X". The chop comes before the trim, so
    // an "X" followed by blanks stays.
    if (gas != V5Gas::TOX3 && name.endsWith('X')) name.chop(1);
    return name.trimmed();
}

V5Scale V5_GasScale(const V5SessionHeader& session, V5Gas gas) {
    switch (gas) {
        case V5Gas::O2: return {10, 1};
        case V5Gas::LEL: return V5_ReadsMethane(session) ? V5Scale{200, 1} : V5Scale{10, 0};
        default: break;
    }
    // The serial is tested before the name, so a serial with "X" gives hundredths even for a gas
    // that would otherwise show whole ppm.
    if (ToxSerial(session, gas).contains('X')) return {100, 2};
    if (ShowsWholePpm(V5_GasName(session, gas))) return {10, 0};
    return {10, 1};
}

bool V5_HasReading(V5Gas gas, qint32 raw) { return raw >= (gas == V5Gas::LEL ? -989 : -998); }

double V5_ScaledReading(const V5SessionHeader& session, V5Gas gas, qint32 raw) {
    return double(raw) / V5_GasScale(session, gas).Divisor;
}

double V5_ShownReading(const V5SessionHeader& session, V5Gas gas, qint32 raw) {
    const V5Scale scale = V5_GasScale(session, gas);
    // Integer division truncates, so raw 999 with divisor 10 gives 99.
    if (gas == V5Gas::LEL && scale.Decimals == 0) return double(raw / scale.Divisor);
    // In units of the last shown digit, rounded in integers so that no
    // binary fraction moves a half.
    qint64 unit = 1;
    for (int d = 0; d < scale.Decimals; ++d) unit *= 10;
    const qint64 scaled = qint64(raw) * unit;
    // C++ integer division truncates toward zero, so adding a half of the value's own sign rounds
    // halves away from zero. With methane scale {200, 1}: raw 11 gives 110 + 100 = 210, then 210 /
    // 200 = 1, which is 0.1. Raw -11 gives -210 / 200 = -1, which is -0.1.
    const qint64 half = scaled < 0 ? -scale.Divisor / 2 : scale.Divisor / 2;
    return double((scaled + half) / scale.Divisor) / double(unit);
}

QString V5_ReadingText(const V5SessionHeader& session, V5Gas gas, qint32 raw) {
    if (!V5_HasReading(gas, raw)) return QStringLiteral("N/A");
    const V5Scale scale = V5_GasScale(session, gas);
    // This is the same truncation as V5_ShownReading, so the text and the graphed value agree.
    if (gas == V5Gas::LEL && scale.Decimals == 0) return QString::number(raw / scale.Divisor);
    return Format(double(raw) / scale.Divisor, DecimalPattern(scale.Decimals));
}

QString V5_RoundedLELPercent(qint32 raw) { return Format(raw / 10.0, QStringLiteral("#0")); }

// 1000 tenths is 100.0 % LEL.
bool V5_IsLELFullScale(qint32 raw) { return raw >= 1000; }

}  // namespace fenlor
