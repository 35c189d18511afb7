// Alarm and calibration levels: which record field each spinner writes for
// each family, untouched values going back unchanged, the limits that move
// between partner alarms, the decimal-point check, and the text-box members.
#include <gtest/gtest.h>

#include "config_editor/ConfigTestFamily.h"
#include "platform/WidgetColours.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

using LevelEditingTest = ConfigDialogFixture;
using S = TestSensor;

// The record fields a level spinner may write, by name.
const std::pair<const char*, qint32 TestSensor::*> LevelFields[] = {
    {"LowAlarm", &S::LowAlarm},       {"CeilingAlarm", &S::CeilingAlarm},
    {"FirstLevel", &S::FirstLevel},   {"SecondLevel", &S::SecondLevel},
    {"StelAlarm", &S::StelAlarm},     {"TwaAlarm", &S::TwaAlarm},
    {"DilutionLowAlarm", &S::DilutionLowAlarm}, {"DilutionCeilingAlarm", &S::DilutionCeilingAlarm},
    {"AutoCalLevel", &S::AutoCalLevel}};

// Indexed by slot number. SlotOf and Changes both treat position i as Sensors[i], so this order
// must follow the ConfigSlot numbering, and ConfigSlot::Count must not exceed these six names.
const char* const SlotNames[] = {"O2", "LEL", "TOX1", "TOX2", "TOX3", "HC"};

// The place a "SLOT.Field=value" write names.
int SlotOf(const QString& write) {
    // Takes the text before the first dot, so "TOX1.StelAlarm=500" gives "TOX1".
    const QString slot = write.section('.', 0, 0);
    for (int i = 0; i < ConfigSlot::Count; ++i)
        if (slot == SlotNames[i]) return i;
    // A name that matches no slot falls back to slot 0, the first sensor.
    return 0;
}

// "slot.field=value" for every level that differs between the two records.
QStringList Changes(const TestRecords& before, const TestRecords& after) {
    // Each entry takes the form "TOX1.StelAlarm=500". The loop order is slot, then LevelFields
    // order, so when several levels differ the joined result always lists them in that order.
    QStringList changes;
    for (int slot = 0; slot < ConfigSlot::Count; ++slot)
        for (const auto& [name, field] : LevelFields)
            if (before.Sensors[slot].*field != after.Sensors[slot].*field)
                changes << QString("%1.%2=%3").arg(SlotNames[slot], name).arg(after.Sensors[slot].*field);
    return changes;
}

// Every level spinner the first test types into, including the ones a family does not write. A
// name that is missing from that family's table must change no field at all.
const char* const SpinnerNames[] = {
    "Sspn_O2_Low_Alarm",       "Sspn_O2_Ceiling_Alarm",   "Sspn_Dilution_Low_Alarm", "Sspn_Dilution_Ceiling_Alarm",
    "Sspn_LEL_Warning_Alarm",  "Sspn_LEL_Ceiling_Alarm",  "Sspn_LEL_Autocal",        "Sspn_HC_Ceiling_Alarm",
    "Sspn_HC_Autocal",         "Sspn_TOX1_Warning_Alarm", "Sspn_TOX1_Ceiling_Alarm", "Sspn_TOX1_Stel_Alarm",
    "Sspn_TOX1_Twa_Alarm",     "Sspn_TOX1_Autocal",       "Sspn_TOX2_Warning_Alarm", "Sspn_TOX2_Ceiling_Alarm",
    "Sspn_TOX2_Stel_Alarm",    "Sspn_TOX2_Twa_Alarm",     "Sspn_TOX2_Autocal",       "Sspn_TOX3_Ceiling_Alarm",
    "Sspn_TOX3_Stel_Alarm",    "Sspn_TOX3_Twa_Alarm",     "Sspn_TOX3_Autocal"};

// What typing 50 into each spinner writes, family by family ("" writes nothing).
// Resolution 10 everywhere: 50 is raw 500, or 5 where the Halvex 3 HC
// spinners divide by the resolution.
using Writes = std::map<QString, QString>;

// Shared by the Vexa Lite and Vexa Ultra, and the base that the Vexa 5 and Halvex 3 rows extend.
// Each spinner writes the field of the same name in its own slot. The Warning spinners are absent,
// so in these families they must write nothing.
const Writes MultiGas = {
    {"Sspn_O2_Low_Alarm", "O2.LowAlarm=500"},          {"Sspn_O2_Ceiling_Alarm", "O2.CeilingAlarm=500"},
    {"Sspn_LEL_Ceiling_Alarm", "LEL.CeilingAlarm=500"}, {"Sspn_LEL_Autocal", "LEL.AutoCalLevel=500"},
    {"Sspn_TOX1_Ceiling_Alarm", "TOX1.CeilingAlarm=500"}, {"Sspn_TOX1_Stel_Alarm", "TOX1.StelAlarm=500"},
    {"Sspn_TOX1_Twa_Alarm", "TOX1.TwaAlarm=500"},      {"Sspn_TOX1_Autocal", "TOX1.AutoCalLevel=500"},
    {"Sspn_TOX2_Ceiling_Alarm", "TOX2.CeilingAlarm=500"}, {"Sspn_TOX2_Stel_Alarm", "TOX2.StelAlarm=500"},
    {"Sspn_TOX2_Twa_Alarm", "TOX2.TwaAlarm=500"},      {"Sspn_TOX2_Autocal", "TOX2.AutoCalLevel=500"}};

// Takes the first table by value and inserts the second into it. std::map::insert never overwrites
// an existing key, so where both tables name a spinner, the first table's write is kept.
Writes With(Writes writes, const Writes& more) {
    writes.insert(more.begin(), more.end());
    return writes;
}

// The third toxic slot, which only the Vexa 5 and Halvex 3 rows add.
const Writes TOX3 = {{"Sspn_TOX3_Ceiling_Alarm", "TOX3.CeilingAlarm=500"},
                     {"Sspn_TOX3_Stel_Alarm", "TOX3.StelAlarm=500"},
                     {"Sspn_TOX3_Twa_Alarm", "TOX3.TwaAlarm=500"},
                     {"Sspn_TOX3_Autocal", "TOX3.AutoCalLevel=500"}};

// The dilution alarms land in the O2 record's dilution fields. The HC spinners write 5, from 50
// divided by resolution 10.
const Writes Halvex3Only = {{"Sspn_Dilution_Low_Alarm", "O2.DilutionLowAlarm=500"},
                            {"Sspn_Dilution_Ceiling_Alarm", "O2.DilutionCeilingAlarm=500"},
                            {"Sspn_HC_Ceiling_Alarm", "HC.CeilingAlarm=5"},
                            {"Sspn_HC_Autocal", "HC.AutoCalLevel=5"}};

// Unlike MultiGas, here the O2 low spinner writes SecondLevel and the O2 ceiling spinner writes
// FirstLevel. The LEL and TOX warning and ceiling spinners map the other way round, to FirstLevel
// and SecondLevel. There are no TOX3 or HC entries.
const Writes DorrunSableon = {
    {"Sspn_O2_Low_Alarm", "O2.SecondLevel=500"},        {"Sspn_O2_Ceiling_Alarm", "O2.FirstLevel=500"},
    {"Sspn_LEL_Warning_Alarm", "LEL.FirstLevel=500"},   {"Sspn_LEL_Ceiling_Alarm", "LEL.SecondLevel=500"},
    {"Sspn_LEL_Autocal", "LEL.AutoCalLevel=500"},       {"Sspn_TOX1_Warning_Alarm", "TOX1.FirstLevel=500"},
    {"Sspn_TOX1_Ceiling_Alarm", "TOX1.SecondLevel=500"}, {"Sspn_TOX1_Stel_Alarm", "TOX1.StelAlarm=500"},
    {"Sspn_TOX1_Twa_Alarm", "TOX1.TwaAlarm=500"},       {"Sspn_TOX1_Autocal", "TOX1.AutoCalLevel=500"},
    {"Sspn_TOX2_Warning_Alarm", "TOX2.FirstLevel=500"}, {"Sspn_TOX2_Ceiling_Alarm", "TOX2.SecondLevel=500"},
    {"Sspn_TOX2_Stel_Alarm", "TOX2.StelAlarm=500"},     {"Sspn_TOX2_Twa_Alarm", "TOX2.TwaAlarm=500"},
    {"Sspn_TOX2_Autocal", "TOX2.AutoCalLevel=500"}};

// The Kiro's one sensor is registered at every place and reads as "O2" here.
const Writes KiroAnySensor = {{"Sspn_TOX1_Stel_Alarm", "O2.StelAlarm=500"},
                              {"Sspn_TOX1_Twa_Alarm", "O2.TwaAlarm=500"},
                              {"Sspn_TOX1_Autocal", "O2.AutoCalLevel=500"}};
// Uses the same swapped O2 order as the Dorrun table, with the writes going to the single "O2"
// record.
const Writes KiroO2 = {{"Sspn_O2_Low_Alarm", "O2.SecondLevel=500"}, {"Sspn_O2_Ceiling_Alarm", "O2.FirstLevel=500"}};
// The LEL spinners of a sensor type 13 Kiro also write into the "O2" record.
const Writes KiroLEL = {{"Sspn_LEL_Warning_Alarm", "O2.FirstLevel=500"},
                        {"Sspn_LEL_Ceiling_Alarm", "O2.SecondLevel=500"},
                        {"Sspn_LEL_Autocal", "O2.AutoCalLevel=500"}};
// Only the KiroLtd row, with sensor type 2, adds these two TOX1 spinners.
const Writes KiroTox = {{"Sspn_TOX1_Warning_Alarm", "O2.FirstLevel=500"},
                        {"Sspn_TOX1_Ceiling_Alarm", "O2.SecondLevel=500"}};

// One row per family and SensorTypeCode pair. A family can appear in several rows with different
// sensor types, as the KiroVision EX does with 0 and 13.
struct FamilyWrites {
    const char* family;
    int sensorType;
    Writes writes;
};

// Rows are matched on both the family name and the sensor type. The first test runs every row, and
// any pair not listed here expects every spinner to write nothing.
const FamilyWrites WritesByFamily[] = {
    {"Vexa Lite", 0, MultiGas},
    {"Vexa Ultra", 0, MultiGas},
    {"Vexa 5", 0, With(MultiGas, TOX3)},
    {"Halvex 3", 0, With(With(MultiGas, TOX3), Halvex3Only)},
    {"Dorrun", 0, DorrunSableon},
    {"Sableon", 0, DorrunSableon},
    {"KiroPro", 0, With(KiroAnySensor, KiroO2)},
    {"KiroVision EX", 0, With(KiroAnySensor, KiroO2)},
    {"KiroVision IR", 0, KiroAnySensor},  // the IR has no O2 sensor to edit
    {"KiroVision EX", 13, With(KiroAnySensor, KiroLEL)},
    {"KiroVision IR", 13, With(KiroAnySensor, KiroLEL)},
    {"KiroPro", 13, KiroAnySensor},
    {"KiroLtd", 2, With(KiroAnySensor, KiroTox)},
};

// Returns the first row that matches. The empty table is a static, so the returned reference stays
// valid after the call.
const Writes& WritesOf(const QString& family, int sensorType) {
    for (const FamilyWrites& f : WritesByFamily)
        if (family == f.family && sensorType == f.sensorType) return f.writes;
    static const Writes none;
    return none;
}

// The record field a "SLOT.Field=value" write names.
qint32& FieldOf(TestRecords& records, const QString& write) {
    // section('.', 1) gives "LowAlarm=500", then section('=', 0, 0) cuts that to "LowAlarm".
    const QString field = write.section('.', 1).section('=', 0, 0);
    TestSensor& sensor = records.Sensors[SlotOf(write)];
    for (const auto& [name, member] : LevelFields)
        if (field == name) return sensor.*member;
    // An unknown field records a non-fatal failure and hands back a shared static, so the caller
    // can go on. Any writes through it land in that one variable.
    static qint32 none = 0;
    ADD_FAILURE() << write.toStdString();
    return none;
}

}  // namespace

TEST_F(LevelEditingTest, EachSpinnerWritesItsFamilysField) {
    for (const FamilyWrites& c : WritesByFamily) {
        // Clearing the records for each row stops one family's setup from carrying over into the
        // next.
        records = {};
        records.SensorTypeCode = c.sensorType;
        // The snapshot is restored before every spinner, so each comparison sees only the write
        // made by that one spinner.
        const TestRecords asRead = records;
        UseFamily(c.family);
        Run([&](frmVexaConfig& form) {
            for (const char* name : SpinnerNames) {
                NumericSpinner* spinner = Spinner(form, name);
                // Widening the range to -1000..1000 puts 50 inside it whatever limits the family's
                // fill set, so the typing itself is always accepted.
                spinner->SetMin(-1000);
                spinner->SetMax(1000);
                records = asRead;
                const TestRecords before = records;
                ASSERT_TRUE(TypeAndLeave(spinner, "50")) << name;
                // A spinner missing from the table expects an empty change list, and an empty list
                // joins to "".
                const auto expected = c.writes.find(name);
                EXPECT_EQ(Changes(before, records).join(" "), expected == c.writes.end() ? "" : expected->second)
                    << c.family << " type " << c.sensorType << " " << name;
            }
            form.CB[2]->click();
        });
        RestoreFamilyRegistries();
    }
}

TEST_F(LevelEditingTest, UntouchedLevelsGoBackUnchangedWhateverTheirValues) {
    // Zero, negative, far beyond the limits, more precise than shown, at the
    // edge of the field; the methane display and the Halvex 3 HC ppm scale.
    const qint32 edgeValues[] = {0, -15, 3700, 1234, 33, 7, 195, 2147483, 1};
    const struct {
        const char* family;
        int sensorType;
        bool methane;  // the family shows its combustible channel as methane
    } cases[] = {{"Vexa Lite", 0, true}, {"Halvex 3", 0, true},       {"Vexa 5", 0, true}, {"Vexa Ultra", 0, true},
                 {"Dorrun", 0, false},   {"KiroVision EX", 13, true}, {"KiroLtd", 2, false}};
    for (const auto& c : cases) {
        records = {};
        records.SensorTypeCode = c.sensorType;
        // The methane bit is set for every case. The methane flag only decides how the fill below
        // scales the LEL spinners.
        records.OptionBytes[records.CH4Byte] = records.CH4Mask;  // methane display on
        for (TestSensor& sensor : records.Sensors) {
            int i = 0;
            // i restarts for each sensor, so every slot gets the same nine values.
            for (const auto& field : LevelFields) sensor.*(field.second) = edgeValues[i++];
        }
        // Gives TOX1 a resolution of 100, so one slot is on a different scale from the rest.
        records.Sensors[ConfigSlot::TOX1].DisplayResolution = 100;
        const TestRecords asRead = records;
        // Only spinners that the family writes are filled. The others keep whatever the form
        // itself shows.
        const Writes& writes = WritesOf(c.family, c.sensorType);
        UseFamily(c.family, [&](frmVexaConfig& form) {
            // The fill shows each level in its spinner, limited to 0 to 20.
            for (const auto& [name, write] : writes) {
                NumericSpinner* spinner = Spinner(form, name.toLatin1().constData());
                const int slot = SlotOf(write);
                const TestSensor& sensor = records.Sensors[slot];
                // Reads the field that the spinner's write names, for example O2.SecondLevel for a
                // Dorrun O2 low spinner.
                const qint32 level = FieldOf(records, write);
                // Limits of 0 to 20 leave values such as 3700 or -15 outside the spinner's range.
                // The record must still come back unchanged.
                ShowLevel(spinner, sensor, level, 0, 20);
                // HC spinners are refilled at level times resolution, which overrides the value
                // just shown.
                if (slot == ConfigSlot::HC) spinner->SetValue(level * sensor.DisplayResolution);
                // Methane LEL spinners are refilled at level / 20 / resolution. HC names never
                // start with "Sspn_LEL", so at most one of these two overrides applies to a
                // spinner.
                if (c.methane && name.startsWith("Sspn_LEL")) spinner->SetValue(level / 20.0 / sensor.DisplayResolution);
            }
        });
        // Each spinner is entered and left without an edit, then Upload.
        Run([](frmVexaConfig& form) {
            // This includes spinners the fill never set. Every one must commit without an edit.
            for (NumericSpinner* spinner : form.findChildren<NumericSpinner*>()) EXPECT_TRUE(spinner->CommitEdit());
            // Focus sits on a spinner when the final click runs, so the click happens while a
            // spinner holds focus.
            form.Sspn_TOX1_Ceiling_Alarm->setFocus();
            form.CB[1]->click();
        });
        // Out-of-range values such as 3700 and 2147483 must also survive untouched.
        EXPECT_EQ(records, asRead) << c.family << ": " << Changes(asRead, records).join(" ").toStdString();
        // The same read-back result as the typed-number test expects.
        EXPECT_EQ(log.ReadBackResults.last(), 10);
        RestoreFamilyRegistries();
    }
}

// Each case types into one spinner, then checks the limits of its partner. The O2 pairs stay one
// 0.1 step apart: a low alarm of 19.5 moves the ceiling's minimum to 19.6.
TEST_F(LevelEditingTest, CommittingMovesThePartnerLimit) {
    const struct {
        const char* family;
        int sensorType;
        const char* committed;
        const char* typed;
        const char* partner;
        double min;
        double max;
    } cases[] = {
        // The O2 alarms keep one step apart, in every family.
        {"Vexa 5", 0, "Sspn_O2_Low_Alarm", "19.5", "Sspn_O2_Ceiling_Alarm", 19.6, 100},
        {"Vexa Ultra", 0, "Sspn_O2_Ceiling_Alarm", "23.5", "Sspn_O2_Low_Alarm", -100, 23.4},
        {"Dorrun", 0, "Sspn_O2_Low_Alarm", "19.5", "Sspn_O2_Ceiling_Alarm", 19.6, 100},
        {"KiroPro", 0, "Sspn_O2_Ceiling_Alarm", "23.5", "Sspn_O2_Low_Alarm", -100, 23.4},
        // The other pairs may meet.
        {"Sableon", 0, "Sspn_LEL_Warning_Alarm", "10", "Sspn_LEL_Ceiling_Alarm", 10, 100},
        {"Dorrun", 0, "Sspn_LEL_Ceiling_Alarm", "20", "Sspn_LEL_Warning_Alarm", -100, 20},
        {"Dorrun", 0, "Sspn_TOX1_Warning_Alarm", "35", "Sspn_TOX1_Ceiling_Alarm", 35, 100},
        {"Sableon", 0, "Sspn_TOX2_Ceiling_Alarm", "10", "Sspn_TOX2_Warning_Alarm", -100, 10},
        {"KiroLtd", 2, "Sspn_TOX1_Ceiling_Alarm", "50", "Sspn_TOX1_Warning_Alarm", -100, 50},
        {"KiroVision IR", 13, "Sspn_LEL_Warning_Alarm", "10", "Sspn_LEL_Ceiling_Alarm", 10, 100},
        // A pair with one side the family does not write moves nothing.
        {"Vexa Lite", 0, "Sspn_TOX1_Ceiling_Alarm", "50", "Sspn_TOX1_Warning_Alarm", -100, 100},
        {"Vexa Lite", 0, "Sspn_LEL_Ceiling_Alarm", "10", "Sspn_LEL_Warning_Alarm", -100, 100},
        {"KiroPro", 13, "Sspn_TOX1_Ceiling_Alarm", "10", "Sspn_TOX1_Warning_Alarm", -100, 100},
    };
    for (const auto& c : cases) {
        records = {};
        records.SensorTypeCode = c.sensorType;
        // Every spinner gets one decimal, a 0.1 step and the range -100..100. A limit that differs
        // from -100 or 100 afterwards was therefore moved by the commit, and the last three cases
        // expect both limits untouched.
        UseFamily(c.family, [](frmVexaConfig& form) {
            for (NumericSpinner* spinner : form.findChildren<NumericSpinner*>()) {
                spinner->SetDecimals(1);
                spinner->SetIncrement(0.1);
                spinner->SetMin(-100);
                spinner->SetMax(100);
            }
        });
        Run([&](frmVexaConfig& form) {
            ASSERT_TRUE(TypeAndLeave(Spinner(form, c.committed), c.typed));
            const NumericSpinner* partner = Spinner(form, c.partner);
            EXPECT_DOUBLE_EQ(partner->Min(), c.min) << c.family << " " << c.committed;
            EXPECT_DOUBLE_EQ(partner->Max(), c.max) << c.family << " " << c.committed;
            form.CB[2]->click();
        });
        RestoreFamilyRegistries();
    }
}

TEST_F(LevelEditingTest, AMovedLimitHoldsTheUsersEditsAndSteps) {
    UseFamily("Vexa 5", [this](frmVexaConfig& form) {
        const TestSensor& o2 = records.Sensors[ConfigSlot::O2];
        // Low alarm 195 is shown in 0..20.8, and ceiling 235 in 19.6..30.
        ShowLevel(form.Sspn_O2_Low_Alarm, o2, 195, 0, 20.8);
        ShowLevel(form.Sspn_O2_Ceiling_Alarm, o2, 235, 19.6, 30);
    });
    BeepCounter beeps;
    Run([&](frmVexaConfig& form) {
        NumericSpinner* low = form.Sspn_O2_Low_Alarm;
        NumericSpinner* ceiling = form.Sspn_O2_Ceiling_Alarm;
        // Committing 21.0 on the ceiling moves the low alarm's maximum to 20.9, one step below.
        ASSERT_TRUE(TypeAndLeave(ceiling, "21.0"));
        EXPECT_DOUBLE_EQ(low->Max(), 20.9);
        // Below, at and above the moved bound.
        EXPECT_TRUE(TypeAndLeave(low, "20.8"));
        EXPECT_TRUE(TypeAndLeave(low, "20.9"));
        // 21.0 is above the moved bound, so it is refused with the single beep counted below. The
        // record keeps the last accepted value, 20.9, stored as 209.
        EXPECT_FALSE(TypeAndLeave(low, "21.0"));
        EXPECT_EQ(beeps.count, 1);
        EXPECT_EQ(records.Sensors[ConfigSlot::O2].LowAlarm, 209);
        // With the low alarm at 20.9, the ceiling's minimum moves up one step, to 21.0.
        EXPECT_DOUBLE_EQ(ceiling->Min(), 21.0);
        // Steps stop at the limit.
        low->stepBy(1);
        EXPECT_DOUBLE_EQ(low->Value(), 20.9);
        EXPECT_FALSE(TypeAndLeave(ceiling, "20.9"));
        EXPECT_TRUE(TypeAndLeave(ceiling, "21.0"));
        // Three steps down from 21.0 are held at the minimum of 21.0.
        ceiling->stepBy(-3);
        EXPECT_DOUBLE_EQ(ceiling->Value(), 21.0);
        // Two steps up from 21.0 give 21.2, which commits as 212.
        ceiling->stepBy(2);
        ASSERT_TRUE(ceiling->CommitEdit());
        EXPECT_EQ(records.Sensors[ConfigSlot::O2].CeilingAlarm, 212);
        form.CB[1]->click();
    });
}

TEST_F(LevelEditingTest, ATypedNumberIsTakenByUploadAndARefusedOneKeepsTheDialogOpen) {
    UseFamily("Vexa Lite", [this](frmVexaConfig& form) {
        ShowLevel(form.Sspn_TOX1_Twa_Alarm, records.Sensors[ConfigSlot::TOX1], 100, 0, 50);
    });
    BeepCounter beeps;
    Run([](frmVexaConfig& form) {
        form.Sspn_TOX1_Twa_Alarm->setFocus();
        form.Sspn_TOX1_Twa_Alarm->selectAll();
        // 99 is above this spinner's maximum of 50.
        QTest::keyClicks(form.Sspn_TOX1_Twa_Alarm, "99");
        form.CB[1]->click();
        // The refused value keeps the dialog open with ConfigFormResult at 0, and gives the one
        // beep checked afterwards.
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(ConfigFormResult, 0);
        form.Sspn_TOX1_Twa_Alarm->selectAll();
        QTest::keyClicks(form.Sspn_TOX1_Twa_Alarm, "25.5");
        form.CB[1]->click();
    });
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(records.Sensors[ConfigSlot::TOX1].TwaAlarm, 255);
    // Only one read-back result is logged, so the refused attempt logged none.
    EXPECT_EQ(log.ReadBackResults, QList<int>({10}));
}

TEST_F(LevelEditingTest, LevelsRoundHalvesToTheEvenRawUnit) {
    records.Sensors[ConfigSlot::TOX1].DisplayResolution = 5;
    UseFamily("Vexa Ultra", [](frmVexaConfig& form) {
        form.Sspn_TOX1_Stel_Alarm->SetDecimals(1);
        form.Sspn_TOX1_Stel_Alarm->SetMax(100);
    });
    Run([this](frmVexaConfig& form) {
        // With resolution 5, 2.5 gives 12.5 and rounds to 12. 2.7 gives 13.5 and rounds to 14, 2.9
        // gives 14.5 and rounds to 14, and 3.1 gives 15.5 and rounds to 16. Each half goes to the
        // even neighbour.
        for (const auto& [typed, raw] : {std::pair{"2.5", 12}, {"2.7", 14}, {"2.9", 14}, {"3.1", 16}}) {
            ASSERT_TRUE(TypeAndLeave(form.Sspn_TOX1_Stel_Alarm, typed));
            EXPECT_EQ(records.Sensors[ConfigSlot::TOX1].StelAlarm, raw) << typed;
        }
        form.CB[2]->click();
    });
}

TEST_F(LevelEditingTest, ARecordWithoutAResolutionOrAFieldThatCannotHoldTheValueWritesNothing) {
    // A TOX2 resolution of 0 must leave its ceiling at 77.
    records.Sensors[ConfigSlot::TOX2].DisplayResolution = 0;
    records.Sensors[ConfigSlot::TOX2].CeilingAlarm = 77;
    // With a TOX1 resolution of 1e9, 10 scales to 1e10, which is beyond the qint32 maximum of
    // 2147483647. The ceiling must therefore keep 88.
    records.Sensors[ConfigSlot::TOX1].DisplayResolution = 1e9;
    records.Sensors[ConfigSlot::TOX1].CeilingAlarm = 88;
    UseFamily("Vexa Lite", [](frmVexaConfig& form) {
        for (NumericSpinner* spinner : {form.Sspn_TOX1_Ceiling_Alarm, form.Sspn_TOX2_Ceiling_Alarm}) spinner->SetMax(1000);
    });
    Run([](frmVexaConfig& form) {
        TypeAndLeave(form.Sspn_TOX2_Ceiling_Alarm, "10");
        TypeAndLeave(form.Sspn_TOX1_Ceiling_Alarm, "10");
        form.CB[1]->click();
    });
    EXPECT_EQ(records.Sensors[ConfigSlot::TOX2].CeilingAlarm, 77);
    EXPECT_EQ(records.Sensors[ConfigSlot::TOX1].CeilingAlarm, 88);
}

TEST_F(LevelEditingTest, SmallToxAlarmsAskForTheDecimalPointExceptForCarbonMonoxide) {
    const struct {
        const char* family;
        const char* gas;
        const char* spinner;
        const char* typed;
        bool startsEnabled;
        bool endsEnabled;
    } cases[] = {
        {"Vexa Lite", "H2S", "Sspn_TOX1_Ceiling_Alarm", "1.5", false, true},
        {"Vexa Lite", "H2S", "Sspn_TOX1_Twa_Alarm", "2.2", false, false},
        {"Vexa Lite", "H2S", "Sspn_TOX1_Ceiling_Alarm", "0", true, true},
        {"Vexa Lite", "H2S", "Sspn_TOX1_Ceiling_Alarm", "10", true, true},
        {"Vexa Ultra", "CO", "Sspn_TOX2_Stel_Alarm", "1.5", true, false},
        {"Halvex 3", "CO+", "Sspn_TOX3_Twa_Alarm", "200", true, false},
        {"Vexa 5", "SO2", "Sspn_TOX3_Ceiling_Alarm", "0.5", false, true},
        // The Dorrun has no decimal-point choice.
        {"Dorrun", "H2S", "Sspn_TOX1_Ceiling_Alarm", "1.5", false, false},
        // The calibration level decides nothing.
        {"Vexa Lite", "H2S", "Sspn_TOX1_Autocal", "1.5", false, false},
    };
    for (const auto& c : cases) {
        // All three slots get the same gas, so whichever slot the case's spinner belongs to sees
        // it.
        GasNameTOX1 = GasNameTOX2 = GasNameTOX3 = c.gas;
        UseFamily(c.family, [](frmVexaConfig& form) {
            for (NumericSpinner* spinner : form.findChildren<NumericSpinner*>()) {
                spinner->SetDecimals(1);
                spinner->SetMax(1000);
            }
        });
        Run([&](frmVexaConfig& form) {
            // All three boxes start in the case's state, so the check afterwards shows only what
            // the commit changed.
            for (QCheckBox* box : {form.chk_TOX1_Dec_Pt_Enabled, form.chk_TOX2_Dec_Pt_Enabled,
                                   form.chk_TOX3_Dec_Pt_Enabled})
                box->setEnabled(c.startsEnabled);
            ASSERT_TRUE(TypeAndLeave(Spinner(form, c.spinner), c.typed));
            // Skips the five characters "Sspn_" and takes four, so "Sspn_TOX1_Ceiling_Alarm" gives
            // "TOX1".
            const QString slot = QString(c.spinner).mid(5, 4);
            EXPECT_EQ(Find<QCheckBox>(form, "chk_" + slot + "_Dec_Pt_Enabled")->isEnabled(), c.endsEnabled)
                << c.family << " " << c.gas << " " << c.typed;
            form.CB[2]->click();
        });
        RestoreFamilyRegistries();
    }
}

// The slot argument 3 acts on the TOX2 box. The calls run in order, so each check depends on the
// state the previous call left.
TEST_F(LevelEditingTest, CLAMPCheckReadsTheValueAndTheCaption) {
    UseFamily("Vexa Lite");
    frmVexaConfig& form = LoadedForm<frmVexaConfig>();
    QCheckBox* box = form.chk_TOX2_Dec_Pt_Enabled;
    box->setEnabled(false);
    form.CLAMPCheck(3, 2.19f, "NH3 Sensor");
    EXPECT_TRUE(box->isEnabled());
    // The box was already enabled. Lower-case "co" does not count as carbon monoxide, so this call
    // does not disable it.
    form.CLAMPCheck(3, 2.2f, "co Sensor");  // the test is case-sensitive
    EXPECT_TRUE(box->isEnabled());
    // An upper-case "CO" caption disables the box.
    form.CLAMPCheck(3, 50, "CO Sensor");
    EXPECT_FALSE(box->isEnabled());
    // A call with slot 5 leaves the TOX2 box disabled, as it was before.
    form.CLAMPCheck(5, 1, "H2S Sensor");
    EXPECT_FALSE(box->isEnabled());
}

TEST_F(LevelEditingTest, VerifyValueBringsAValueInsideTheLimits) {
    UseFamily("Vexa Lite");
    frmVexaConfig& form = LoadedForm<frmVexaConfig>();
    // The arguments are maximum 1.0, then minimum 0.0. -1.0 is raised to 0.0 and 1.5 is lowered to
    // 1.0, and the result is both returned and written back through the reference.
    for (const auto& [value, expected] : {std::pair{-1.0, 0.0}, {0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}, {1.5, 1.0}}) {
        double v = value;
        EXPECT_EQ(form.VerifyValue(1.0, 0.0, v), expected);
        EXPECT_EQ(v, expected);
    }
}

TEST_F(LevelEditingTest, ToolTipMembersSetTheFirstText) {
    UseFamily("KiroPro");
    frmVexaConfig& form = LoadedForm<frmVexaConfig>();
    // Only the first text appears on the spinners. The second text is not checked.
    form.SetO2SpinToolTips("Hold Down Spin button to Scroll Faster", "unused");
    form.SetTOX1SpinToolTips("Hold Down Spin button to Scroll Faster", "unused");
    for (const char* name : {"Sspn_O2_Low_Alarm", "Sspn_O2_Ceiling_Alarm", "Sspn_TOX1_Autocal",
                             "Sspn_TOX1_Ceiling_Alarm", "Sspn_TOX1_Warning_Alarm", "Sspn_TOX1_Stel_Alarm",
                             "Sspn_TOX1_Twa_Alarm"})
        EXPECT_EQ(Spinner(form, name)->toolTip(), "Hold Down Spin button to Scroll Faster") << name;
    // A spinner neither setter touches keeps an empty tooltip.
    EXPECT_TRUE(form.Sspn_TOX2_Twa_Alarm->toolTip().isEmpty());
}

// ---- Levels shown in text boxes ------------------------------------------------------------

TEST_F(LevelEditingTest, TextBoxMembersShowLevelsAndKeepThemToWhatIsShown) {
    UseFamily("Vexa Lite");
    frmVexaConfig& form = LoadedForm<frmVexaConfig>();
    QLineEdit box;
    const QColor red(255, 0, 0), green(0, 128, 0), blue(0, 0, 255);
    auto colour = [&] { return box.palette().color(QPalette::Text); };

    qint32 level = 0;
    // Level 0 shows "Disabled" in green, whatever colour is passed.
    form.DisplayInitAlarmSetting(box, level, "O2", " %", 10, "0.0", Bgr::Blue);
    EXPECT_EQ(box.text(), "Disabled");
    EXPECT_EQ(colour(), green);
    level = 1234;
    // 1234 at resolution 100 is 12.34, which the "0.0" format shows as 12.3. The level is then
    // written back as 1230, the value that is shown.
    form.DisplayInitAlarmSetting(box, level, "TOX1", " ppm", 100, "0.0", Bgr::Blue);
    EXPECT_EQ(box.text(), "12.3 ppm");
    EXPECT_EQ(colour(), blue);
    EXPECT_EQ(level, 1230);

    // At 1500 the HC box switches to the "% by Vol." form.
    form.DisplayAutoCalLevel(box, 1500, "HC", " ppm", 10, "0", Bgr::Blue);
    EXPECT_EQ(box.text(), "1.50% by Vol.");
    // 999 at resolution 10 is 99.9, which the "0" format shows as 100.
    form.DisplayAutoCalLevel(box, 999, "HC", " ppm", 10, "0", Bgr::Blue);
    EXPECT_EQ(box.text(), "100 ppm");
    form.DisplayAutoCalLevel(box, 0, "LEL", " %", 10, "0", Bgr::Blue);
    EXPECT_EQ(box.text(), "Disabled");
}

TEST_F(LevelEditingTest, TextBoxStepsStopAtTheirLimitsWithABeep) {
    UseFamily("Vexa Lite");
    frmVexaConfig& form = LoadedForm<frmVexaConfig>();
    QLineEdit box;
    BeepCounter beeps;
    qint32 level = 199;
    // One step from 199 reaches the maximum of 200. That shows 20.0 % in red and beeps once.
    form.AlarmLevelIncrement(box, level, 1, 10, 200, 0, "0.0", " %");
    EXPECT_EQ(level, 200);
    EXPECT_EQ(box.text(), "20.0 %");
    EXPECT_EQ(box.palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(beeps.count, 1);
    // A step at the maximum keeps 200 and beeps again.
    form.AlarmLevelIncrement(box, level, 5, 10, 200, 0, "0.0", " %");
    EXPECT_EQ(level, 200);
    EXPECT_EQ(beeps.count, 2);
    level = 3;
    // 3 minus 5 is held at the minimum of 0, which shows "Disabled" and beeps.
    form.AlarmLevelDecrement(box, level, 5, 10, 200, 0, "0.0", " %");
    EXPECT_EQ(level, 0);
    EXPECT_EQ(box.text(), "Disabled");
    EXPECT_EQ(beeps.count, 3);
    // A level is rounded to what is shown: 105 shows as 1.1 and becomes 110.
    level = 100;
    form.AlarmLevelIncrement(box, level, 4.6f, 100, 1000, 0, "0.0", " ppm");
    EXPECT_EQ(box.text(), "1.1 ppm");
    EXPECT_EQ(level, 110);

    level = 950;
    // 950 plus 50 gives 1000, within the limits and with no beep. At resolution 10 it is shown in
    // the "% by Vol." form.
    form.AutoCalLevelIncrement(box, "HC", level, 50, 10, 5000, 10, "0", " ppm");
    EXPECT_EQ(box.text(), "1.00% by Vol.");
    EXPECT_EQ(beeps.count, 3);
    // 1000 minus 995 gives 5, which is below the minimum of 10. It is held at 10, shown as 1.0
    // ppm, with a beep.
    form.AutoCalLevelDecrement(box, "TOX1", level, 995, 10, 5000, 10, "0.0", " ppm");
    EXPECT_EQ(level, 10);
    EXPECT_EQ(box.text(), "1.0 ppm");
    EXPECT_EQ(beeps.count, 4);
}
