// The calibration history of a docked Vexa 5: the grid texts, the date box
// of an entry, the export to a text file, the configuration dialog's grids
// and the rows of the printed configuration.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "config_editor/ConfigTestFamily.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5ConfigImages.h"
#include "families/vexa5/Vexa5_CalHistory.h"
#include "families/vexa5/Vexa5_Config.h"
#include "platform/Dialogs.h"
#include "reports/ReportTestSupport.h"
#include "support/CalHistoryGrids.h"
#include "support/ConfigDialogScope.h"
#include "support/PrintedCalibrationRows.h"

namespace fenlor::test {
namespace {

// 0:05:09 on 5 January 1999, and 3:07:09 PM on 5 March 2004.
const UnpackedTimestamp Early{9, 5, 0, 5, 1, 0, 99};
const UnpackedTimestamp Late{9, 7, 15, 5, 3, 0, 104};

PackedTimestamp Packed(UnpackedTimestamp parts) { return *PackTimestamp(parts); }

class Vexa5CalHistory : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishTables();
        SelectInstrument(5);
        V5_ClearConfigurationStores();
        V5Unit.SensorFlags[3] = V5O2 | V5LEL | V5TOX1;
        GasNameO2 = "O2";
        GasNameLEL = "LEL";
        GasNameTOX1 = "H2S";
        GasNameTOX3 = "SO2";
        for (V5SensorData* s : {&V5O2Sensor, &V5LELSensor, &V5TOX1Sensor, &V5TOX3Sensor}) {
            s->CalHistory[1] = {Packed(Early), Packed(Late)};
            for (int n = 2; n <= 8; ++n) s->CalHistory[n] = {Packed(Late), PackedTimestamp{}};
        }
        exportType = FileExportType;
        WriteDirectory = dir.path() + "/";
    }
    void TearDown() override {
        FileExportType = exportType;
        UnloadForm<frmVexaConfig>();
        UnloadForm<frmDownload>();
    }
    QByteArray Export(const QString& name) {
        FileDialogScope files([&](const FileDialogRequest&) { return name.isEmpty() ? QString() : dir.filePath(name); });
        V5_ExportCalibrationHistory();
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempAppDir app;
    QTemporaryDir dir;
    MsgBoxRecorder boxes;
    int exportType = 2;
};

TEST_F(Vexa5CalHistory, GridCellsShowTheDateAndTheBoxTheTimeWithMidnightAsTwelve) {
    EXPECT_EQ(V5_CalHistoryEntryText(V5O2Sensor, CalibrationKind::Zero, 1), "05 Jan 1999");
    EXPECT_EQ(V5_CalHistoryEntryText(V5O2Sensor, CalibrationKind::Span, 1), "05 Mar 2004");
    EXPECT_EQ(V5_CalHistoryEntryText(V5O2Sensor, CalibrationKind::Span, 2), "N/A");
    V5_ShowZeroCalDate(V5O2Sensor, 1);
    V5_ShowSpanCalDate(V5O2Sensor, 1);
    ASSERT_EQ(boxes.calls().size(), 2);
    EXPECT_EQ(boxes.calls()[0].prompt, "05 Jan 1999 12:05:09 AM");
    EXPECT_EQ(boxes.calls()[0].title, UIText(1052));
    EXPECT_EQ(boxes.calls()[1].prompt, "05 Mar 2004 3:07:09 PM");
    EXPECT_EQ(boxes.calls()[1].title, UIText(992));
}

TEST_F(Vexa5CalHistory, ExportsTheInstalledSensorsInTabOrCommaForm) {
    const struct {
        int type;
        const char* heading;
    } cases[] = {{1, "O2_Zero_Cal\tLEL_Zero_Cal\tLEL_Span_Cal\tH2S_Zero_Cal\tH2S_Span_Cal\t\r\n"},
                 {2, "O2 Zero Cal,LEL Zero Cal,LEL Span Cal,H2S Zero Cal,H2S Span Cal,\r\n"},
                 {7, "O2 Zero Cal,LEL Zero Cal,LEL Span Cal,H2S Zero Cal,H2S Span Cal,\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        FileExportType = c.type;
        const QList<QByteArray> lines = Export("history.txt").split('\n');
        ASSERT_EQ(lines.size(), 10);  // heading, eight entries, nothing after the last CR LF
        EXPECT_EQ(lines[0] + "\n", QByteArray(c.heading));
        const char sep = c.type == 1 ? '\t' : ',';
        EXPECT_EQ(lines[1], QByteArray("05 Jan 1999 12:05:09 AM") + sep + "05 Jan 1999 12:05:09 AM" + sep +
                                "05 Mar 2004 3:07:09 PM" + sep + "05 Jan 1999 12:05:09 AM" + sep +
                                "05 Mar 2004 3:07:09 PM" + sep + "\r");
        EXPECT_TRUE(lines[2].contains("00 N/A 2000 12:00:00 AM"));
        EXPECT_TRUE(boxes.calls().last().prompt.startsWith("Export Complete!"));
        EXPECT_TRUE(boxes.calls().last().prompt.contains(c.type == 1 ? UIText(492) : UIText(493)));
    }
}

TEST_F(Vexa5CalHistory, ADualSensorAddsTox3WithoutASeparatorAfterItsLastCell) {
    V5TOX3Present = true;
    FileExportType = 1;
    const QList<QByteArray> lines = Export("dual.txt").split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith("SO2_Zero_Cal\tSO2_Span_Cal\r"));
    EXPECT_TRUE(lines[1].endsWith("05 Mar 2004 3:07:09 PM\r"));
}

TEST_F(Vexa5CalHistory, AReadOnlyTargetIsReportedByItsCauseAndKeptAsItWas) {
    const QString path = dir.filePath("locked.txt");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old history");
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    EXPECT_EQ(Export("locked.txt"), "old history");
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt, UITexts[122] + "\r\n\r\n" + UITexts[123]);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"locked.txt"});
}

TEST_F(Vexa5CalHistory, ACancelledDialogWritesNothing) {
    EXPECT_TRUE(Export(QString()).isEmpty());
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// The records of a read of these sensors (with a dual sensor in TOX1 whose
// second gas, when named, is TOX3) in the configuration dialog, which the
// scope answers while it shows; the number of dialogs shown.
int OpenConfiguration(quint8 sensors, const QByteArray& dual, const ConfigDialogScope& dialog) {
    V5_BlockSizes = {264, 254};
    V5_ClearConfigurationStores();
    V5_StoreUnitBlock(V5UnitImage(sensors));
    const std::pair<int, const char*> names[] = {{ConfigSlot::O2, "O2"},
                                                 {ConfigSlot::LEL, "LEL"},
                                                 {ConfigSlot::TOX1, dual.isEmpty() ? "H2S" : "H2SX"},
                                                 {ConfigSlot::TOX2, "CO"}};
    for (const auto& [slot, name] : names)
        if (V5_IsSlotInstalled(slot)) V5_StoreSensorBlock(slot, V5SensorImage(name, 100));
    V5TOX3Slot = dual.isEmpty() ? 0 : 1;
    if (!dual.isEmpty()) V5_StoreSensorBlock(ConfigSlot::TOX3, V5SensorImage(dual, 20));
    SetInputBoxResponder([](const InputBoxCall&) { return std::optional<QString>(); });
    V5_LoadConfigurationForm();
    SetInputBoxResponder({});
    return dialog.shown;
}

// Each fitted sensor's grid is headed "Last Zero Cal." and "Last Span Cal."
// in bold (the O2 sensor's zero column only), each column whole beside the
// scroll bar.
TEST_F(Vexa5CalHistory, TheDialogsGridsShowTheirHeadingsAndEveryColumnWhole) {
    ConfigDialogScope dialog([](frmVexaConfig& form) {
        const QStringList faults = CalGridsFaults(form, MultiGasCalGrids(form, true), 8);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    });
    EXPECT_EQ(OpenConfiguration(V5O2 | V5LEL | V5TOX1 | V5TOX2, "SO2", dialog), 1);
}

// The printed report has a zero and a span row for each fitted sensor only
// (the O2 sensor's zero row alone), in the dialog's order and closed up, and
// ends on the page its content ends on.
TEST_F(Vexa5CalHistory, TheReportPrintsTheFittedSensorsClosedUp) {
    const struct {
        const char* name;
        quint8 sensors;
        QByteArray dual;
        QStringList printed;
        int pages;
    } cases[] = {
        {"O2, LEL and H2S", V5O2 | V5LEL | V5TOX1, "", {"O2", "LEL", "H2S"}, 1},
        {"LEL and CO", V5LEL | V5TOX2, "", {"LEL", "CO"}, 1},
        {"every sensor and a dual one", V5O2 | V5LEL | V5TOX1 | V5TOX2, "SO2", {"O2", "LEL", "H2SX", "CO", "SO2"}, 2},
    };
    const ReportFolderScope folders{{"VexaConfig.rpt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigDialogScope dialog([](frmVexaConfig& form) { form.CB[0]->click(); }, dir.path());
        EXPECT_EQ(OpenConfiguration(c.sensors, c.dual, dialog), 1);
        ASSERT_EQ(dialog.pdfs.size(), 1);
        EXPECT_TRUE(boxes.calls().isEmpty());
        QStringList withSpan = c.printed;
        withSpan.removeAll("O2");
        const QStringList faults = CalHistoryFaults(dialog.pdfs[0], c.printed, withSpan, c.pages);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        UnloadForm<frmVexaConfig>();
    }
}

}  // namespace
}  // namespace fenlor::test
