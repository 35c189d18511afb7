/*
 * Readies a header record for sending as configuration: the security-beep flag is set to follow
 * the beep interval, and the off name is re-encoded from its text. It also names the record's gas,
 * which is "O2" for an O2 model and otherwise comes from the sensor list chosen by the sensor
 * code.
 */
#include "families/vexaultra_kiroultra/KiroUltra_Config.h"

#include "core/InstrumentTables.h"
#include "families/vexaultra_kiroultra/KiroUltra_Segment.h"

namespace fenlor {

namespace {

constexpr quint8 SecurityBeepBit = 2;
constexpr int ShortestSecurityBeep = 2;

}  // namespace

void KU_PrepareConfiguration(KUHeaderData& record, const QString& offNameText) {
    // A beep interval of 2 or more sets flag value 2 in OptionFlags; a shorter or disabled (0)
    // interval clears it.
    if (record.BeepInterval >= ShortestSecurityBeep) record.OptionFlags |= SecurityBeepBit;
    else record.OptionFlags &= quint8(~SecurityBeepBit);
    record.OffName = KU_EncodeOffName(offNameText);
}

QString KU_ConfigGasName(const KUHeaderData& record) {
    if (record.IsO2Model()) return QStringLiteral("O2");
    const auto& list = KU_SensorGasLists[std::size_t(KU_SensorListNumber(record.SensorCode))];
    // A type index outside the chosen list gives an empty name.
    return record.SensorTypeIndex < list.size() ? list[record.SensorTypeIndex] : QString();
}

}  // namespace fenlor
