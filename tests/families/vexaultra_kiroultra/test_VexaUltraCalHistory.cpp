// The calibration history of a docked Vexa Ultra: the grid texts, the date
// box of an entry, the export to a text file, the configuration dialog's
// grids and the rows of the printed configuration.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "config_editor/ConfigTestFamily.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexaultra_kiroultra/VexaUltraConfigImages.h"
#include "families/vexaultra_kiroultra/VexaUltra_CalHistory.h"
#include "families/vexaultra_kiroultra/VexaUltra_Config.h"
#include "families/vexaultra_kiroultra/VexaUltra_ConfigForm.h"
#include "platform/Dialogs.h"
#include "core/Utilities.h"
#include "platform/AnsiText.h"
#include "reports/ReportTestSupport.h"
#include "support/CalHistoryGrids.h"
#include "support/ConfigDialogScope.h"
#include "support/PrintedCalibrationRows.h"
#include "support/SeparatedText.h"

namespace fenlor::test {
namespace {

PackedTimestamp Packed(UnpackedTimestamp parts) { return *PackTimestamp(parts); }

// 0:05:09 on 5 January 1999, and 3:07:09 PM on 5 March 2004.
const UnpackedTimestamp Early{9, 5, 0, 5, 1, 0, 99};
const UnpackedTimestamp Late{9, 7, 15, 5, 3, 0, 104};

class VexaUltraCalHistory : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishTables();
        SelectInstrument(4);
        VUUnit = {};
        VUUnit.SensorFlags[3] = VUO2 | VULEL | VUTOX1;
        GasNameO2 = "O2";
        GasNameLEL = "LEL";
        GasNameTOX1 = "CO";
        GasNameTOX2 = "H2S";
        for (int slot = 0; slot < VUSensorPlaces; ++slot) {
            VUSensorData& s = VU_SensorOfSlot(slot);
            s = {};
            s.CalHistory[1] = {Packed(Early), Packed(Late)};
            for (int n = 2; n <= 8; ++n) s.CalHistory[std::size_t(n)] = {Packed(Late), PackedTimestamp{}};
        }
        exportType = FileExportType;
        WriteDirectory = dir.path() + "/";
    }
    void TearDown() override {
        FileExportType = exportType;
        VUUnit = {};
        UnloadForm<frmVexaConfig>();
        UnloadForm<frmDownload>();
    }
    QByteArray Export(const QString& name) {
        FileDialogScope files([&](const FileDialogRequest&) { return name.isEmpty() ? QString() : dir.filePath(name); });
        VU_ExportCalibrationHistory();
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempAppDir app;
    QTemporaryDir dir;
    MsgBoxRecorder boxes;
    int exportType = 2;
};

TEST_F(VexaUltraCalHistory, StampsReadWithTwelveHourClockAndInvalidDatesAsNA) {
    const struct {
        UnpackedTimestamp stamp;
        const char* text;
    } cases[] = {
        {{9, 5, 0, 5, 1, 0, 99}, "05 Jan 1999 12:05:09 AM"},   // midnight
        {{0, 30, 12, 28, 2, 0, 108}, "28 Feb 2008 12:30:00 PM"},  // noon
        {{59, 59, 23, 31, 12, 0, 120}, "31 Dec 2020 11:59:59 PM"},
        {{0, 0, 10, 13, 13, 0, 104}, "00 N/A 2000 10:00:00 AM"},  // month 13
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PackedTimestamp packed = Packed(c.stamp);
        VUO2Sensor.CalHistory[3].Zero = packed;
        EXPECT_EQ(VU_ZeroCalDateText(VUO2Sensor, 3), c.text);
        const bool invalid = QByteArray(c.text).contains("N/A");
        EXPECT_EQ(VU_CalHistoryEntryText(VUO2Sensor, CalibrationKind::Zero, 3),
                  invalid ? QString("N/A") : QString(c.text).section(' ', 0, 2));
    }
}

TEST_F(VexaUltraCalHistory, TheDateBoxesShowTheEntryWithTheirTitles) {
    VU_ShowZeroCalDate(VUO2Sensor, 1);
    VU_ShowSpanCalDate(VUO2Sensor, 1);
    ASSERT_EQ(boxes.calls().size(), 2);
    EXPECT_EQ(boxes.calls()[0].prompt, "05 Jan 1999 12:05:09 AM");
    EXPECT_EQ(boxes.calls()[0].title, UIText(1052));
    EXPECT_EQ(boxes.calls()[1].prompt, "05 Mar 2004 3:07:09 PM");
    EXPECT_EQ(boxes.calls()[1].title, UIText(992));
}

TEST_F(VexaUltraCalHistory, ExportsTheFittedSensorsInTabOrCommaForm) {
    const struct {
        int type;
        quint8 sensors;
        const char* heading;
        const char* lineEnd;
    } cases[] = {
        // Without TOX2 every line ends with a separator after the TOX1 span.
        {1, VUO2 | VUTOX1, "O2_Zero_Cal\tCO_Zero_Cal\tCO_Span_Cal\t\r\n", "05 Mar 2004 3:07:09 PM\t\r"},
        {2, VUO2 | VUTOX1, "O2 Zero Cal,CO Zero Cal,CO Span Cal,\r\n", "05 Mar 2004 3:07:09 PM,\r"},
        // With TOX2 the data lines end on its span; the tab heading keeps its tab.
        {1, VULEL | VUTOX2, "LEL_Zero_Cal\tLEL_Span_Cal\tH2S_Zero_Cal\tH2S_Span_Cal\t\r\n", "3:07:09 PM\r"},
        {2, VULEL | VUTOX2, "LEL Zero Cal,LEL Span Cal,H2S Zero Cal,H2S Span Cal\r\n", "3:07:09 PM\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        FileExportType = c.type;
        VUUnit.SensorFlags[3] = c.sensors;
        const QList<QByteArray> lines = Export("history.txt").split('\n');
        ASSERT_EQ(lines.size(), 10);  // heading, eight entries, nothing after the last CR LF
        EXPECT_EQ(lines[0] + "\n", QByteArray(c.heading));
        EXPECT_TRUE(lines[1].endsWith(c.lineEnd)) << lines[1].toStdString();
        EXPECT_TRUE(lines[1].startsWith("05 Jan 1999 12:05:09 AM")) << lines[1].toStdString();
        EXPECT_TRUE(lines[2].contains("00 N/A 2000 12:00:00 AM"));
        EXPECT_TRUE(boxes.calls().last().prompt.startsWith("Export Complete!"));
        EXPECT_EQ(boxes.calls().last().title, "Vexa Ultra " + UIText(1219));
    }
}

// A gas name as the instrument gives it may hold commas and quotes: in the
// comma form its heading is one column all the same.
TEST_F(VexaUltraCalHistory, AGasNameWithCommasAndQuotesKeepsItsColumn) {
    FileExportType = 2;
    VUUnit.SensorFlags[3] = VULEL | VUTOX2;
    GasNameTOX2 = PrintablePrefix("H2,\"S\", ppm");
    const auto lines = SeparatedLines(Export("history.csv"), ',');
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 9);
    EXPECT_EQ((*lines)[0], QStringList({"LEL Zero Cal", "LEL Span Cal", "H2,\"S\", ppm Zero Cal",
                                        "H2,\"S\", ppm Span Cal"}));
    for (const QStringList& line : *lines) EXPECT_EQ(line.size(), 4);
}

TEST_F(VexaUltraCalHistory, AReadOnlyTargetIsReportedByItsCauseAndKeptAsItWas) {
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

// The records of a read of these sensors (O2, LEL, then CO and NO2 in the
// toxic places) in the configuration dialog, which the scope answers while
// it shows; the number of dialogs shown.
int OpenConfiguration(quint8 sensors, const ConfigDialogScope& dialog) {
    VUConfigRead read;
    read.Unit = VUUnitImage(sensors);
    read.Sensors = {VUSensorImage("O2"), VUSensorImage("LEL"), VUSensorImage("CO"), VUSensorImage("NO2")};
    read.Lists = QByteArray(405, ' ');
    VU_KeepConfiguration(read);
    SetInputBoxResponder([](const InputBoxCall&) { return std::optional<QString>(); });
    VU_LoadConfigurationForm();
    SetInputBoxResponder({});
    return dialog.shown;
}

// Each fitted sensor's grid is headed "Last Zero Cal." and "Last Span Cal."
// in bold (the O2 sensor's zero column only), each column whole beside the
// scroll bar.
TEST_F(VexaUltraCalHistory, TheDialogsGridsShowTheirHeadingsAndEveryColumnWhole) {
    ConfigDialogScope dialog([](frmVexaConfig& form) {
        const QStringList faults = CalGridsFaults(form, MultiGasCalGrids(form), 8);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        form.CB[2]->click();
    });
    EXPECT_EQ(OpenConfiguration(VUO2 | VULEL | VUTOX1 | VUTOX2, dialog), 1);
}

// The printed report has a zero and a span row for each fitted sensor only
// (the O2 sensor's zero row alone), in the dialog's order and closed up, on
// its one page.
TEST_F(VexaUltraCalHistory, TheReportPrintsTheFittedSensorsClosedUp) {
    const struct {
        const char* name;
        quint8 sensors;
        QStringList printed;
    } cases[] = {
        {"every sensor", VUO2 | VULEL | VUTOX1 | VUTOX2, {"O2", "LEL", "CO", "NO2"}},
        {"O2 and NO2", VUO2 | VUTOX2, {"O2", "NO2"}},
        {"LEL alone", VULEL, {"LEL"}},
    };
    const ReportFolderScope folders{{"VexaConfig.rpt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigDialogScope dialog([](frmVexaConfig& form) { form.CB[0]->click(); }, dir.path());
        EXPECT_EQ(OpenConfiguration(c.sensors, dialog), 1);
        ASSERT_EQ(dialog.pdfs.size(), 1);
        EXPECT_TRUE(boxes.calls().isEmpty());
        QStringList withSpan = c.printed;
        withSpan.removeAll("O2");
        const QStringList faults = CalHistoryFaults(dialog.pdfs[0], c.printed, withSpan, 1);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        UnloadForm<frmVexaConfig>();
    }
}

}  // namespace
}  // namespace fenlor::test
