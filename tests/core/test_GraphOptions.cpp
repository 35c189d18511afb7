/*
 * Tests GraphOptionsKeys, which builds the INI keys for a GraphOptionsRecord. Each key can write
 * its own "key=value" lines and read a value back into the record it was made from. One
 * parameterised suite checks how the two scale flags fold into the single GraphScale word. A
 * second test checks that there are 69 distinct keys and that each Boolean key writes into its own
 * field.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GraphOptions.h"

using namespace fenlor;

namespace {

// Finds the key by name among all keys built for the record. EXPECT_NE records a failure when the
// key is absent.
IniKey GraphScale(GraphOptionsRecord& record) {
    auto keys = GraphOptionsKeys(record);
    auto found = std::find_if(keys.begin(), keys.end(), [](const IniKey& k) { return k.key == "GraphScale"; });
    EXPECT_NE(found, keys.end());
    return *found;
}

// One row of the table: the two record flags, and the word that GraphScale should then write.
struct ScaleCase {
    bool highPoint;
    bool userDefined;
    const char* written;
};

class GraphScaleKey : public ::testing::TestWithParam<ScaleCase> {};

// The highest point wins when both flags are set; neither means the alarm setting.
TEST_P(GraphScaleKey, WritesOneWordForTheTwoFlags) {
    GraphOptionsRecord record;
    record.HighPoint = GetParam().highPoint;
    record.UserDefined = GetParam().userDefined;

    // lines() for this key must return exactly one line, "GraphScale=" followed by the chosen
    // word.
    EXPECT_EQ(GraphScale(record).lines(), QStringList{QString("GraphScale=") + GetParam().written});
}

// The four combinations of the two flags: HighPoint wins whenever it is set, UserDefined counts
// only on its own, and neither gives AlarmSetting.
INSTANTIATE_TEST_SUITE_P(Flags, GraphScaleKey,
                         ::testing::Values(ScaleCase{true, false, "HighPoint"}, ScaleCase{true, true, "HighPoint"},
                                           ScaleCase{false, true, "UserDefined"},
                                           ScaleCase{false, false, "AlarmSetting"}));

TEST(GraphOptionsKeys, EveryStoredFieldHasOneKeyAndTheRecordOnlyChangesThroughItsOwnKeys) {
    GraphOptionsRecord record;
    const auto keys = GraphOptionsKeys(record);
    QStringList names;
    for (const IniKey& key : keys) names << key.key;
    EXPECT_EQ(names.size(), 69);
    // removeDuplicates returns the number of names it dropped, so 0 means all 69 names are
    // different.
    EXPECT_EQ(names.removeDuplicates(), 0);

    // Each Boolean key reaches a field of its own: switching them all on in
    // turn leaves only the unstored fields at their defaults.
    for (const IniKey& key : keys)
        if (key.lines().first().endsWith("=False")) key.read("True");
    GraphOptionsRecord expected;
    // This is the list of stored Boolean fields. Each one is expected true, and every other field
    // keeps the value of a default record.
    for (bool GraphOptionsRecord::*field :
         {&GraphOptionsRecord::ShowO2MaxData, &GraphOptionsRecord::ShowO2Average,
          &GraphOptionsRecord::ShowO2FahrenheitTemperature, &GraphOptionsRecord::ShowO2CelsiusTemperature,
          &GraphOptionsRecord::ShowO2Voltage, &GraphOptionsRecord::ShowLELMin, &GraphOptionsRecord::ShowLELAverage,
          &GraphOptionsRecord::ShowLELFahrenheitTemperature, &GraphOptionsRecord::ShowLELCelsiusTemperature,
          &GraphOptionsRecord::ShowLELVoltage, &GraphOptionsRecord::ShowHCMin, &GraphOptionsRecord::ShowHCAverage,
          &GraphOptionsRecord::ShowHCFahrenheitTemperature, &GraphOptionsRecord::ShowHCCelsiusTemperature,
          &GraphOptionsRecord::ShowHCVoltage, &GraphOptionsRecord::ViewHCDataByVolume,
          &GraphOptionsRecord::ShowTOX1Min, &GraphOptionsRecord::ShowTOX1Average, &GraphOptionsRecord::ShowTOX1STEL,
          &GraphOptionsRecord::ShowTOX1TWA, &GraphOptionsRecord::ShowTOX1FahrenheitTemperature,
          &GraphOptionsRecord::ShowTOX1CelsiusTemperature, &GraphOptionsRecord::ShowTOX1Voltage,
          &GraphOptionsRecord::ShowTOX2Min, &GraphOptionsRecord::ShowTOX2Average, &GraphOptionsRecord::ShowTOX2STEL,
          &GraphOptionsRecord::ShowTOX2TWA, &GraphOptionsRecord::ShowTOX2FahrenheitTemperature,
          &GraphOptionsRecord::ShowTOX2CelsiusTemperature, &GraphOptionsRecord::ShowTOX2Voltage,
          &GraphOptionsRecord::ShowTOX3Min, &GraphOptionsRecord::ShowTOX3Average, &GraphOptionsRecord::ShowTOX3STEL,
          &GraphOptionsRecord::ShowTOX3TWA, &GraphOptionsRecord::ShowTOX3FahrenheitTemperature,
          &GraphOptionsRecord::ShowTOX3CelsiusTemperature, &GraphOptionsRecord::ShowTOX3Voltage,
          &GraphOptionsRecord::ShowGrid})
        expected.*field = true;
    // The whole-record comparison catches a key that writes into the wrong field or into a field
    // no key should reach.
    EXPECT_TRUE(record == expected);
}

}  // namespace
