// The Vexa Lite and Halvex 3 table exports, driven through the data table's
// Export button and compared byte for byte with files written by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <map>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "platform/Forms.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;

namespace {

// One point of the table model: its date, time, run time and slot texts.
struct Point {
    const char* date;
    const char* time;
    const char* runtime;
    // Cell texts keyed by table column slot; slots left out keep whatever ResetTableModel left
    // there.
    std::map<int, QString> cells;
};

// Points fill table rows 1.. in order: the first point's slot 2 text lands in
// TableColumnCells[2][1]; the model is reset to the point count first, so old rows do not remain.
void FillTableModel(const std::vector<Point>& points) {
    SessionPointCount = int(points.size());
    ResetTableModel(SessionPointCount);
    for (std::size_t k = 1; k <= points.size(); ++k) {
        const Point& p = points[k - 1];
        TableDates[k] = p.date;
        TableTimes[k] = p.time;
        TableRuntimes[k] = p.runtime;
        for (const auto& [slot, text] : p.cells) TableColumnCells[std::size_t(slot)][k].Text = text;
    }
}

// Slots first .. first + 4 of a toxic-gas group: peak, min, STEL, avg, TWA.
void Tox(std::map<int, QString>& cells, int first, const QStringList& texts) {
    // texts needs at least five entries; with first = 13 it fills slots 13 to 17, and groups start
    // at 13, 18, 23 and 28.
    for (int i = 0; i < 5; ++i) cells[first + i] = texts[i];
}

// Session 2 of "unit7.vlt": O2, LEL and TOX1 (CO); the TOX2 slots hold
// values that must not be written, since the session has no TOX2 sensor.
void VexaLiteSession(const QString& folder) {
    CurrentInstrumentType = 1;
    CurrentSessionIndex = 2;
    SessionCount = 3;
    // The data file's base name and the session index give the proposed export name, e.g. "unit7"
    // and 2 give "unit7_Session_2_Export".
    CurrentDataFilePath = folder + "/unit7.vlt";
    SessionStartedText = "03/04/26 13:00:00";
    SessionCompletedText = "03/04/26 13:03:00";
    O2Installed = LELInstalled = TOX1Installed = true;
    TOX2Installed = HCInstalled = TOX3Installed = CO2Installed = false;
    GasNameO2 = "O2";
    GasNameTOX1 = "CO";
    GasNameTOX2 = "H2S";
    // Clears sensor options left by an earlier session so the export only sees what this setup
    // sets.
    HVX3VLCurrentSession = {};
    Point p1{"03/04/26", "13:01:00", "00:01:00",
             {{1, ""}, {2, "20.9"}, {3, "20.9"}, {4, "20.9"}, {5, "0"}, {7, "0"}, {33, "72"}, {34, "22"}, {35, "3.9"}}};
    Tox(p1.cells, 13, {"12.5*", "0", "3.2", "1.1", "0.4"});
    Point p2{"03/04/26", "13:02:00", "00:02:00",
             {{1, "P"}, {2, "19.0*"}, {3, "20.9"}, {4, "20.1"}, {5, "12"}, {7, "4"}, {33, "-40"}, {34, "-40"},
              {35, "3.1LB"}}};
    Tox(p2.cells, 13, {"12.5©*", "1", "5.0", "6.5", "2.0"});
    Point p3{"03/04/26", "13:03:00", "00:03:00",
             {{1, "DPLF"}, {2, "20.9"}, {3, "21.0"}, {4, "20.9"}, {5, "LFX"}, {7, "N/A"}, {33, "100"}, {34, "38"},
              {35, "2.9DBS"}}};
    Tox(p3.cells, 13, {"0", "0", "0", "1234.56*", "0"});
    // Every point gets 99 in slots 18 to 22, values the fixtures must not contain because TOX2 is
    // not installed.
    for (Point* p : {&p1, &p2, &p3}) Tox(p->cells, 18, {"99", "99", "99", "99", "99"});
    FillTableModel({p1, p2, p3});
}

// A downloaded, unsaved Halvex 3 session with every channel, the combustible
// one showing methane.
void HalvexSession(const QString&) {
    CurrentInstrumentType = 3;
    CurrentSessionIndex = 1;
    SessionCount = 1;
    CurrentDataFilePath.clear();
    SessionStartedText = "12/31/26 23:59:00";
    SessionCompletedText = "01/01/27 00:00:00";
    O2Installed = LELInstalled = HCInstalled = TOX1Installed = TOX2Installed = TOX3Installed = CO2Installed = true;
    GasNameO2 = "O2";
    GasNameTOX1 = "H2S";
    GasNameTOX2 = "CO";
    GasNameTOX3 = "NO2";
    GasNameCO2 = "CO2";
    HVX3VLCurrentSession = {};
    HVX3VLCurrentSession.SensorOptions[1] = 0x20;  // CH4
    Point p1{"12/31/26", "23:59:30", "00:00:30",
             {{1, ""}, {2, "20.8"}, {3, "20.9"}, {4, "20.9"}, {5, "1.50"}, {7, "0.50"}, {8, "0.12"}, {12, "0.05"},
              {33, "75"}, {34, "24"}, {35, "4.1"}}};
    Tox(p1.cells, 13, {"3", "0", "1", "2", "0"});
    Tox(p1.cells, 18, {"35*", "0", "10", "8", "1"});
    Tox(p1.cells, 23, {"0.5", "0.0", "0.2", "0.1", "0.0"});
    Tox(p1.cells, 28, {"5000", "400", "900", "800", "600"});
    Point p2{"01/01/27", "00:00:00", "00:01:00",
             {{1, "PF"}, {2, "18.5"}, {3, "20.9"}, {4, "19.7"}, {5, "5.00"}, {7, "2.50"}, {8, "1.20"}, {12, "0.60"},
              {33, "77"}, {34, "25"}, {35, "4.0"}}};
    Tox(p2.cells, 13, {"250", "0", "26", "30", "4"});
    Tox(p2.cells, 18, {"1200", "1", "300", "250", "40"});
    Tox(p2.cells, 23, {"0.5©", "0.0", "0.2", "0.1", "0.0"});
    Tox(p2.cells, 28, {"50000", "400", "9000", "8000", "6000"});
    FillTableModel({p1, p2});
}

struct ExportCase {
    const char* name;
    void (*session)(const QString& folder);
    const char* serial;
    // 1 means tab-delimited with a .txt default, 2 comma-delimited with .csv, as the assertions
    // below check.
    int fileExportType;
    bool legend;
    // Names both the hand-written file under exports/ and the file written into the temporary
    // folder.
    const char* fixture;
};

class VexaLiteHalvexExport : public ::testing::TestWithParam<ExportCase> {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        // The three export settings are saved here and restored in TearDown, since each test
        // changes them.
        saved = {FileExportType, ExportAlarmLegend, WriteDirectory};
    }
    void TearDown() override {
        UnloadForm<frmVexaLiteDtable>();
        SessionDataSaved = true;
        UnloadForm<frmVexaSummary>();
        std::tie(FileExportType, ExportAlarmLegend, WriteDirectory) = saved;
        CurrentDataFilePath.clear();
        SessionPointCount = 0;
        // Empties the global table model so no points carry over into later tests.
        ResetTableModel(0);
    }

    // Presses Export in the data table of the session shown; the dialog
    // answers `answer`. Returns the dialog requests made.
    QList<FileDialogRequest> PressExport(const QString& serial, const QString& answer) {
        // The summary's serial label is set with surrounding spaces, as the exporter reads the
        // serial from it.
        LoadedForm<frmVexaSummary>().lbl_Serial_Num_Value->setText(" " + serial + " ");
        // Each file-dialog request gets `answer`; an empty answer acts as cancel.
        test::FileDialogScope dialog([&](const FileDialogRequest&) { return answer; });
        LoadedForm<frmVexaLiteDtable>().CB[0]->click();
        return dialog.requests;
    }

    QTemporaryDir folder;
    std::tuple<int, bool, QString> saved;
};

TEST_P(VexaLiteHalvexExport, WritesTheWholeSessionAsTheHandWrittenFile) {
    const ExportCase& c = GetParam();
    c.session(folder.path());
    FileExportType = c.fileExportType;
    ExportAlarmLegend = c.legend;
    SessionDataSaved = false;
    const QString path = folder.filePath(c.fixture);
    test::MsgBoxRecorder boxes;

    const QList<FileDialogRequest> requests = PressExport(c.serial, path);

    ASSERT_EQ(requests.size(), 1);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray expected = test::Fixture(QStringLiteral("exports/") + c.fixture);
    // Guards against a missing fixture, which would otherwise compare equal to an empty written
    // file.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(written.readAll(), expected);
    // An empty pump cell now reads "N/A" in the table model, for the grid too.
    EXPECT_EQ(TableColumnCells[1][1].Text, "N/A");
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, GetInstrumentName(CurrentInstrumentType) + " Session Data Export");
    const QString format = c.fileExportType == 1 ? "Tab Delimited" : "Comma Delimited";
    // For the tab case the prompt ends "Format:   Tab Delimited" after the chosen path.
    EXPECT_EQ(boxes.calls()[0].prompt, "Export Complete!\r\n\r\nFile:        " + path + "\r\n\r\nFormat:   " + format);
    // An export is not a save.
    EXPECT_FALSE(SessionDataSaved);
    // The folder of the chosen file, with a trailing slash, becomes the next proposed directory.
    EXPECT_EQ(WriteDirectory, folder.path() + "/");
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, VexaLiteHalvexExport,
    ::testing::Values(ExportCase{"VexaLiteCommaLegend", VexaLiteSession, "1234", 2, true, "vexalite_comma_legend.csv"},
                      ExportCase{"VexaLiteTab", VexaLiteSession, "1234", 1, false, "vexalite_tab.txt"},
                      ExportCase{"HalvexTabLegend", HalvexSession, "98765", 1, true, "halvex3_tab_legend.txt"},
                      ExportCase{"HalvexComma", HalvexSession, "98765", 2, false, "halvex3_comma.csv"}),
    [](const ::testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });

TEST_F(VexaLiteHalvexExport, TheDialogProposesTheDataFileSessionAndTheChosenFormat) {
    VexaLiteSession(folder.path());
    // Runs once per format; each pass cancels the dialog, so only the request itself is checked.
    for (const int type : {1, 2}) {
        FileExportType = type;
        WriteDirectory = folder.path() + "/";
        test::MsgBoxRecorder boxes;
        const QList<FileDialogRequest> requests = PressExport("1234", QString());
        ASSERT_EQ(requests.size(), 1);
        const FileDialogRequest& r = requests[0];
        EXPECT_EQ(r.fileName, "unit7_Session_2_Export");
        EXPECT_EQ(r.initialDirectory, folder.path() + "/");
        EXPECT_EQ(r.title, "Save As");
        EXPECT_EQ(r.action, 2);
        EXPECT_EQ(r.filterIndex, 1);
        EXPECT_EQ(r.defaultExtension, type == 2 ? "csv" : "txt");
        // The filter is pipe-separated description and pattern pairs: the comma format offers csv
        // then txt, the tab format only txt.
        EXPECT_EQ(r.filter, type == 2 ? "Excel Comma Delimited File (*.csv)|*.csv|Text File (*.txt)|*.txt"
                                      : "Text Files (*.txt)|*.txt");
        // The cancel wrote nothing and said nothing.
        EXPECT_TRUE(boxes.calls().isEmpty());
        // The temporary folder stays empty after a cancel in either format.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    }
}

}  // namespace
