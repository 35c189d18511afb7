#include "families/vexalite_halvex/VexaLite_HVX3_AlarmViews.h"

namespace fenlor {

// Placeholders until the alarm windows land.
void HVX3_VL_ShowSessionAlarmSummary(const QString&, HVX3VLAlarmTexts& texts) { texts = {}; }
void HVX3_VL_ReadAlarmSettings(const QString&) {}

}  // namespace fenlor
