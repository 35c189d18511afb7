/*
 * Tests the fixed lookup tables that InitInstrumentTables fills, and SetFormIconForType. The
 * tables cover model names by code, month lengths, AM/PM words, combustible gases with their LEL
 * values, and the two sensor gas lists with their default rows. KU_SensorListNumber chooses
 * between those two lists. The icon tests point the program folder at the shipped binaries or at a
 * temporary folder, then watch a window's icon cache key and the recorded message boxes. The files
 * found there decide whether the icon changes, stays or produces an error box.
 */
#include <gtest/gtest.h>

#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <numeric>

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/frmFileSaveStatus.h"
#include "support/Responders.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;

namespace {

class InstrumentTablesTest : public ::testing::Test {
protected:
    // Each table test rebuilds the tables, so a test that changes them cannot affect the next one.
    void SetUp() override { InitInstrumentTables(); }
};

TEST_F(InstrumentTablesTest, ModelNamesByCode) {
    // Slot 0 is unused and model code 2 has no name, so the array holds InstrumentTypeCount + 1
    // entries and the loop starts at code 1.
    const std::array<const char*, InstrumentTypeCount + 1> expected{
        "",           "Vexa Lite", "",        "Halvex 3",  "Vexa Ultra", "Vexa 5",        "Kiro/Ozvi Ultra",
        "Ozvi Ultra", "Sableon",   "KiroPro", "KiroLtd",   "Vexa Plus",  "Dorrun",        "KiroVision EX",
        "KiroVision IR"};
    for (int code = 1; code <= InstrumentTypeCount; ++code)
        EXPECT_EQ(InstrumentTypeNames[code].toStdString(), expected[code]) << "model code " << code;
    EXPECT_TRUE(InstrumentTypeNames[2].isEmpty());
}

TEST_F(InstrumentTablesTest, FebruaryHas29DaysInEveryYear) {
    EXPECT_EQ(DaysPerMonth[0], 31);
    // February is fixed at 29 days, so the twelve entries add up to 366 in any year.
    EXPECT_EQ(DaysPerMonth[1], 29);
    EXPECT_EQ(DaysPerMonth[3], 30);   // April
    EXPECT_EQ(DaysPerMonth[11], 31);  // December
    EXPECT_EQ(std::accumulate(DaysPerMonth.begin(), DaysPerMonth.end(), 0), 366);
}

TEST_F(InstrumentTablesTest, AmPmNames) {
    EXPECT_EQ(AmPmNames[0], "AM");
    EXPECT_EQ(AmPmNames[1], "PM");
}

TEST_F(InstrumentTablesTest, CombustibleGasesByIndex) {
    struct Case {
        int index;
        const char* name;
        qint32 lel;
    };
    // These are sample indices, not the whole table. Index 0 is the custom entry, and its LEL is
    // 0.
    const Case cases[] = {
        {0, "CUSTOM", 0},    {1, "Acetone", 260},  {9, "Hexane", 120},  {10, "Hydrogen", 400},
        {11, "Isopropyl Alcohol", 200}, {12, "Methane", 500}, {14, "Methyl Ethyl Ketone", 140},
        {18, "Toluene", 130},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CombustibleGases[c.index].Name.toStdString(), c.name) << "index " << c.index;
        EXPECT_EQ(CombustibleGases[c.index].LEL, c.lel) << "index " << c.index;
    }
}

TEST_F(InstrumentTablesTest, KiroUltraGasNamesOfBothLists) {
    // The two gas lists are indexed 1 and 2, and the same name can sit at different positions:
    // "CO+" is at 9 in list 1 and at 1 in list 2.
    EXPECT_EQ(KU_SensorGasLists[1][0], "CO");
    EXPECT_EQ(KU_SensorGasLists[1][1], "H2S");
    EXPECT_EQ(KU_SensorGasLists[1][9], "CO+");
    EXPECT_EQ(KU_SensorGasLists[1][11], "ALL TYPES");
    EXPECT_EQ(KU_SensorGasLists[2][1], "CO+");
    EXPECT_EQ(KU_SensorGasLists[2][3], "ClO2");
    EXPECT_EQ(KU_SensorGasLists[2][6], "TOX1");
    EXPECT_EQ(KU_SensorGasLists[2][9], "TOX4");
    EXPECT_EQ(KU_SensorGasLists[2][10], "O2");
}

TEST(KiroUltraSensorList, MarkOf170SelectsTheSecondList) {
    // Only the exact mark 170 gives list 2, and the neighbours 0 and 171 both give list 1.
    EXPECT_EQ(KU_SensorListNumber(170), 2);
    EXPECT_EQ(KU_SensorListNumber(0), 1);
    EXPECT_EQ(KU_SensorListNumber(171), 1);
}

TEST_F(InstrumentTablesTest, KiroUltraDefaultsOfBothLists) {
    struct Case {
        int list, type;
        KU_SensorDefaults expected;
    };
    // The default table is indexed by list number and then by sensor type, and each whole row is
    // compared with ==. Types 0 and 9 of list 1 and type 1 of list 2 share a row.
    const Case cases[] = {
        {1, 0, {10899673, 48, 3021, 350, 1000, 350, 500, 1000, 0}},  // CO
        {1, 2, {1981758, 80, 549, 250, 250, 250, 300, 150, 0}},      // NO
        {1, 3, {10899673, 48, 3078, 250, 350, 250, 500, 50, 0}},     // NH3
        {1, 4, {990879, 160, 274, 10, 10, 10, 50, 50, 1}},           // NO2
        {1, 7, {2945857, 32, 832, 47, 47, 47, 100, 100, 1}},         // HCN
        {1, 8, {1453289, 128, 410, 50, 50, 50, 100, 50, 0}},         // HCl
        {1, 9, {10899673, 48, 3021, 350, 1000, 350, 500, 1000, 0}},  // CO+
        {2, 1, {10899673, 48, 3021, 350, 1000, 350, 500, 1000, 0}},  // CO+
        {2, 2, {741131, 96, 205, 100, 150, 100, 250, 100, 0}},       // H2S
        {2, 3, {440883, 48, 3021, 3, 3, 3, 17, 10, 1}},              // ClO2
        {2, 4, {442674, 48, 3021, 3, 10, 3, 50, 20, 1}},             // PH3
        {2, 5, {990879, 160, 274, 5, 10, 5, 50, 50, 1}},             // Cl2
    };
    for (const Case& c : cases)
        EXPECT_EQ(KU_ConfigDefaultTables[c.list][c.type], c.expected) << "list " << c.list << " type " << c.type;

    // Types 6 to 9 of list 2 all hold the same row: 16777215 in the first field and zero in every
    // other field.
    const KU_SensorDefaults tox{16777215, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int type = 6; type <= 9; ++type) EXPECT_EQ(KU_ConfigDefaultTables[2][type], tox) << "TOX type " << type;
}

TEST(InitInstrumentTables, ClearsTheStartUpWindowFlags) {
    StatusWindowOpen = true;
    SummaryWindowOpen = true;
    SearchRequested = true;
    // Besides filling the tables, InitInstrumentTables resets the status-window, summary-window
    // and search-request flags to false.
    InitInstrumentTables();
    EXPECT_FALSE(StatusWindowOpen);
    EXPECT_FALSE(SummaryWindowOpen);
    EXPECT_FALSE(SearchRequested);
}

// ---- Window icons -------------------------------------------------------------

QIcon MarkerIcon() {
    // The icon is a solid red picture, so any icon loaded from a file gets a different cache key.
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

class FormIconTest : public ::testing::Test {
protected:
    // Each test starts with the marker icon already on the window, and iconUnchanged compares
    // cache keys against it. The recorder collects every message box instead of showing it.
    FormIconTest() { form.setWindowIcon(MarkerIcon()); marker = form.windowIcon().cacheKey(); }
    bool iconUnchanged() const { return form.windowIcon().cacheKey() == marker; }

    QWidget form;
    qint64 marker = 0;
    test::MsgBoxRecorder boxes;
};

// The icons shipped beside the program load for every model that has one.
TEST_F(FormIconTest, ShippedIconOfEachModelLoads) {
    // FENLOR_BIN_DIR gives the folder that holds the shipped icons, and AppDirScope uses it as the
    // program folder for the length of the test.
    test::AppDirScope dir(qEnvironmentVariable("FENLOR_BIN_DIR"));
    for (int code : {1, 3, 4, 5, 6, 8, 9, 10, 12, 13, 14}) {
        // The marker is renewed on every pass, so each model code is judged against a fresh icon
        // rather than the previous model's icon.
        form.setWindowIcon(MarkerIcon());
        marker = form.windowIcon().cacheKey();
        SetFormIconForType(&form, code);
        EXPECT_FALSE(iconUnchanged()) << "model code " << code;
        const QList<QSize> sizes = form.windowIcon().availableSizes();
        // The loaded icon must offer both the 32×32 and the 16×16 size.
        EXPECT_TRUE(sizes.contains(QSize(32, 32)) && sizes.contains(QSize(16, 16))) << "model code " << code;
    }
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(FormIconTest, ModelsWithoutAnIconKeepTheWindowIcon) {
    test::AppDirScope dir(qEnvironmentVariable("FENLOR_BIN_DIR"));
    // Codes 2, 7 and 11 have no icon, and 0 and 15 are outside the model range. All five leave the
    // icon alone without any message.
    for (int code : {2, 7, 11, 0, 15}) {
        SetFormIconForType(&form, code);
        EXPECT_TRUE(iconUnchanged()) << "model code " << code;
    }
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(FormIconTest, MissingIconFileIsIgnored) {
    // An empty temporary program folder holds no icon file, so the call changes nothing and
    // reports nothing.
    test::TempAppDir app;
    test::AppDirScope dir(app.path());
    SetFormIconForType(&form, 6);
    EXPECT_TRUE(iconUnchanged());
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(FormIconTest, IconFileWithoutPictureReportsTheError) {
    test::TempAppDir app;
    app.write("Kiro.Ico", "not a picture");
    test::AppDirScope dir(app.path());
    Language = "English";
    // The English texts are loaded first, because the box's title and prompt come from the UI text
    // table.
    LoadUITexts();
    SetFormIconForType(&form, 6);
    EXPECT_TRUE(iconUnchanged());
    // The error produces exactly one critical box, and the window keeps its marker icon.
    ASSERT_EQ(boxes.calls().size(), 1);
    const MsgBoxCall& box = boxes.calls().first();
    EXPECT_EQ(box.title, "Load Icon Error");
    EXPECT_EQ(box.buttons, Mb::Critical);
    EXPECT_EQ(box.prompt.toStdString(),
              "Error was #: 481\r\nDescription:  Invalid picture\r\n\r\n"
              "Please Contact Harnwick Customer Support for assistance");
}

}  // namespace
