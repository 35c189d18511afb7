// The printed Vexa Ultra session summary: the values of its row, with their
// marks and "N/A", and the report itself read back from PDF, for the session
// shown and for all sessions, which leaves the session shown as it was.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "core/Global.h"
#include "core/Settings.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltraTestBytes.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "families/vexaultra_kiroultra/VexaUltra_Report.h"
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"
#include "families/vexaultra_kiroultra/VexaUltra_Summary.h"
#include "families/vexaultra_kiroultra/VexaUltra_Table.h"
#include "platform/Forms.h"
#include "reports/ReportTestSupport.h"
#include "reports/SummaryPrint.h"
#include "views/SessionViews.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

namespace fenlor {
namespace {

// Returns the first field named field as text, scanning the row in order. A missing field records
// a non-fatal failure and yields an empty string, so the caller's comparison fails too.
QString Value(const ReportRow& row, const QString& field) {
    for (const auto& [name, value] : row)
        if (name == field) return value.toString();
    ADD_FAILURE() << "no field " << field.toStdString();
    return QString();
}

// Builds session n with one fixed identity, every name and serial padded as stored. The end stamp
// lies n hours after the 08:00 start, so a higher number ends later. The LEL serial of blanks and
// NULs and the O2 peak 209 over low 195 are the baselines the cases change or read.
VUSessionHeader Session(int n, VUFlagArray flags) {
    VUSessionHeader h;
    h.SessionNumber = n;
    h.SerialNumber = 4321;
    h.DatalogInterval = 60;
    h.SensorFlags = flags;
    h.StartStamp = test::StampAt(2024, 3, 5, 8, 0);
    h.EndStamp = test::StampAt(2024, 3, 5, 8 + n, 0);
    h.User = "ANN SMITH      ";
    h.Location = "TANK 7         ";
    h.O2Name = "O2  ";
    h.O2Serial = "O10001";
    h.LELSerial = QByteArray("  \0\0  ", 6);
    h.TOX1Name = "H2S  ";
    h.TOX1Serial = "T10001";
    h.TOX2Name = "SO2  ";
    h.TOX2Serial = "T20002";
    h.O2Peak = 209, h.O2Low = 195;
    h.Comment = QByteArray("session ") + QByteArray::number(n);
    return h;
}

// The cases "no TOX2 fitted" (0x07) and "no O2 fitted" (0x0E) each clear one of these four bits in
// the fourth byte.
constexpr VUFlagArray AllFour{0, 0, 0, 0x0F};
// The same with TOX2's decimal flag: its readings in tenths.
constexpr VUFlagArray TOX2Tenths{0, 0, 0, 0x8F};

TEST(VexaUltraSummaryRow, ReadingsMarksAndNotAvailable) {
    test::LoadEnglishTables();  // the session and alarm labels are texts of the tables
    // Each case names a change to a fresh session 1, the row field to read and its expected text;
    // a null text selects the temperature check below.
    struct Case {
        const char* what;
        VUFlagArray flags;
        std::function<void(VUSessionHeader&)> set;
        const char* field;
        const char* text;
    };
    // O2 and LEL values are tenths: 230 is " 23.0 %" and LEL 300 is " 30 %". With 0x20 in the
    // third byte the same 300 reads as CH4 " 1.5 %". LEL 1005 prints "100+ %*" marked even in the
    // case without a level, while exactly 1000 is marked only against a level. A TOX1 TWA keeps
    // tenths with no decimal flag, unlike the TOX peaks: 52 gives " 5.2 ppm*".
    const Case cases[] = {
        {"O2 peak under its level", AllFour, [](auto& h) { h.O2Peak = 230, h.O2HighAlarm = 235; }, "O2_Peak", " 23.0 %"},
        {"O2 peak over it", AllFour, [](auto& h) { h.O2Peak = 230, h.O2HighAlarm = 225; }, "O2_Peak", " 23.0 %*"},
        {"O2 peak without a level", AllFour, [](auto& h) { h.O2Peak = 230; }, "O2_Peak", " 23.0 %"},
        {"O2 min under its low level", AllFour, [](auto& h) { h.O2Low = 180, h.O2LowAlarm = 195; }, "O2_Min",
         " 18.0 %*"},
        {"LEL over 100 without a level", AllFour, [](auto& h) { h.LELPeak = 1005; }, "LEL_Peak", "100+ %*"},
        {"LEL over 100 with one", AllFour, [](auto& h) { h.LELPeak = 1005, h.LELAlarm = 100; }, "LEL_Peak", "100+ %*"},
        {"LEL at 100", AllFour, [](auto& h) { h.LELPeak = 1000; }, "LEL_Peak", " 100 %"},
        {"LEL at 100 in alarm", AllFour, [](auto& h) { h.LELPeak = 1000, h.LELAlarm = 500; }, "LEL_Peak", " 100 %*"},
        {"LEL 30 over 20", AllFour, [](auto& h) { h.LELPeak = 300, h.LELAlarm = 200; }, "LEL_Peak", " 30 %*"},
        {"CH4 1.5 over 1", {0, 0, 0x20, 0x0F}, [](auto& h) { h.LELPeak = 300, h.LELAlarm = 200; }, "LEL_Peak",
         " 1.5 %*"},
        {"CH4 name", {0, 0, 0x20, 0x0F}, [](auto&) {}, "LEL_Name", "CH4"},
        {"H2S in whole ppm", AllFour, [](auto& h) { h.TOX1Peak = 123; }, "TOX1_Peak", " 12 ppm"},
        {"SO2 in tenths", TOX2Tenths, [](auto& h) { h.TOX2Peak = 12; }, "TOX2_Peak", " 1.2 ppm"},
        {"SO2 without the decimal flag in whole ppm, as the window shows it", AllFour,
         [](auto& h) { h.TOX2Peak = 12; }, "TOX2_Peak", " 1 ppm"},
        {"TOX peak without a reading", AllFour, [](auto& h) { h.TOX1Peak = -999; }, "TOX1_Peak", "N/A"},
        {"TOX STEL without a reading", AllFour, [](auto& h) { h.TOX2STEL = -999; }, "TOX2_Peak_STEL", "N/A"},
        {"TOX TWA over its level", TOX2Tenths, [](auto& h) { h.TOX2TWA = 60, h.TOX2TWAAlarm = 50; }, "TOX2_TWA",
         " 6.0 ppm*"},
        {"a TOX1 TWA over its level in tenths, as the window shows it", AllFour,
         [](auto& h) { h.TOX1TWA = 52, h.TOX1TWAAlarm = 50; }, "TOX1_TWA", " 5.2 ppm*"},
        {"a serial of blanks and NULs", AllFour, [](auto&) {}, "LEL_Serial_Num", "N/A"},
        {"a stored serial", AllFour, [](auto&) {}, "TOX1_Serial_Num", "T10001"},
        {"no TOX2 fitted", {0, 0, 0, 0x07}, [](auto& h) { h.TOX2Peak = 50; }, "TOX2_Peak", "  "},
        {"no O2 fitted", {0, 0, 0, 0x0E}, [](auto&) {}, "O2_Name", "  "},
        {"user whole, as the window shows it", AllFour, [](auto&) {}, "User_ID", " ANN SMITH      "},
        {"low temperature as a file keeps it", AllFour, [](auto& h) { h.LowTemperature = 65531; }, "Low_Temp",
         nullptr},
    };
    // Both globals feed VU_SummaryRow, and the row's "of M" takes M from SessionCount, so they are
    // set before any row is built.
    SessionCount = 3;
    VURefDate = QDate(1990, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an unchanged session, so one case's change cannot leak into the
        // next.
        VUSessionHeader h = Session(1, c.flags);
        c.set(h);
        // Position 0, so the row reads as the first of SessionCount sessions.
        const ReportRow row = VU_SummaryRow(h, {}, 0);
        // Checked before any lookup, so a short row fails once per case rather than through Value.
        ASSERT_EQ(row.size(), 68u);  // all but the logo and the firmware
        if (c.text) {
            EXPECT_EQ(Value(row, c.field).toStdString(), c.text);
        } else {
            // 65531 read as a signed 16-bit value is -5, so the row must hold the text
            // FormatTemperatureCF gives for -5.
            EXPECT_EQ(Value(row, c.field), FormatTemperatureCF(-5));
        }
    }
    // The third argument is the zero-based list position, so 1 prints as "Session 2 of 3".
    const ReportRow row = VU_SummaryRow(Session(1, AllFour), {}, 1);
    EXPECT_EQ(Value(row, "Session_Num"), "Session 2 of 3");
    EXPECT_EQ(Value(row, "Serial_Num"), " 4321");
    // The 9-character comment comes back padded with blanks to 80.
    EXPECT_EQ(Value(row, "Comments"), QStringLiteral("session 1").leftJustified(80));
    EXPECT_EQ(Value(row, "lbl_Alarm_Condition"), "* = Alarm Condition");
    // Restores the shared global for later tests.
    SessionCount = 0;
}

// Pins the count of 70 and a few fixed positions, two more fields than the 68 a row carries.
TEST(VexaUltraSummaryRow, TheTableHoldsItsSeventyFieldsInOrder) {
    const ReportTable& table = VU_SummaryTable();
    EXPECT_EQ(table.Name, "SumTable2");
    ASSERT_EQ(table.Fields.size(), 70u);
    EXPECT_EQ(table.Fields[0].Name, "lbl_File_Name");
    EXPECT_EQ(table.Fields[25].Name, "lbl_Alarm_Condition");
    EXPECT_EQ(table.Fields[26].Type, FieldType::LongBinary);
    EXPECT_EQ(table.Fields[31].Name, "FW_Version");
    EXPECT_EQ(table.Fields[43].Name, "O2_Name");
    EXPECT_EQ(table.Fields[60].Name, "TOX1_Average");
    EXPECT_EQ(table.Fields[69].Name, "Comments");
}

// Two downloaded sessions sit in the ring: session n's start record at slot 10n, then three
// records of word n, four records each. Session 2 ends an hour after session 1. The list, latest
// end first, is therefore {1, 0}, and position 1 shows header 0, which is session 1.
class VexaUltraSummaryReport : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        VURefDate = QDate(1990, 1, 1);
        VUSessions.assign(45, {});
        VUDataloggerRecords.assign(VURecordSlots, {});
        for (auto& r : VUDataloggerRecords) r.RecordWord = VUUnusedWord;
        VUSessions[0] = Session(1, AllFour);
        VUSessions[0].LELPeak = 1005;
        VUSessions[0].TOX1Peak = 123;
        // Flags 0x05 keep two of the four sensor bits. Its TOX1 peak 45 prints in whole ppm as " 5
        // ppm".
        VUSessions[1] = Session(2, {0, 0, 0, 0x05});
        VUSessions[1].TOX1Peak = 45;
        for (int n = 1; n <= 2; ++n) {
            VUDataloggerRecords[std::size_t(10 * n)].RecordWord = VUStartRecordKind | n;
            for (int k = 1; k <= 3; ++k) VUDataloggerRecords[std::size_t(10 * n + k)].RecordWord = n;
        }
        // The "of 2" printed later comes from this list, not from the 45 slots.
        VUSessionList = VU_BuildSessionList(VUSessions, VUDataloggerRecords);
        SessionCount = qint16(VUSessionList.size());
        CurrentInstrumentType = VUModelCode;
        CurrentSessionIndex = 1;
        // Loads the list, then shows VUSessions[VUSessionList[1]], so a summary window is open
        // before any print.
        VU_LoadSessionList();
        VU_InitSessionSummaryForm(VUSessions[VUSessionList[1]]);
        // 0 prints only the session shown; the all-sessions test sets 1.
        PrintSummaryType = 0;
    }
    // Unloads the window and empties the shared session globals so no state reaches the next test.
    void TearDown() override {
        UnloadForm<frmVexaSummary>();
        VUSessions.clear();
        VUDataloggerRecords.clear();
        VUSessionList.clear();
        SessionCount = 0;
        PrintSummaryType = 0;
    }
    // Places both report designs in the reports folder for the test's lifetime; the missing-design
    // test deletes one.
    test::ReportFolderScope folder{{QStringLiteral("VexaSum.rpt"), QStringLiteral("Vexatable.rpt")}};
    // Records message boxes so a test can require none or check the one shown.
    test::MsgBoxRecorder boxes;
};

// Collapses runs of whitespace in the PDF text to single blanks, so expected strings with one
// leading blank still match.
QString Words(const QString& text) { return text.simplified(); }

TEST_F(VexaUltraSummaryReport, TheSessionShownPrintsAsTheSummaryShowsIt) {
    test::PreviewToPdfScope previews;
    InitSummaryPrint(VUModelCode);
    ASSERT_TRUE(boxes.calls().isEmpty()) << boxes.calls()[0].title.toStdString() << boxes.calls()[0].prompt.toStdString();
    ASSERT_EQ(previews.pdfs.size(), 1);
    // Two blanks before 2: position 1 plus one, of the list's two sessions.
    EXPECT_EQ(previews.titles, QStringList{"Vexa Ultra Session Summary - Session  2 of 2"});
    const QString text = Words(test::PdfText(previews.pdfs[0]));
    // The older session: session 1, its LEL over 100 and H2S in whole ppm.
    EXPECT_TRUE(text.contains("100+ %*")) << text.toStdString();
    // Session 1's TOX1 peak 123 in whole ppm. "N/A" matches the LEL serial of blanks and NULs, as
    // in the row test.
    EXPECT_TRUE(text.contains(" 12 ppm"));
    EXPECT_TRUE(text.contains("N/A"));
    EXPECT_TRUE(text.contains("* = Alarm Condition"));
    EXPECT_TRUE(text.contains("Acme Gas Safety"));
    EXPECT_TRUE(text.contains("Downloaded - Not Saved"));
}

// Snapshots what the all-sessions print could touch: the headers, the current session, its point
// count, the window's user text and a GasNameTOX1 sentinel. Each must be unchanged after printing.
TEST_F(VexaUltraSummaryReport, AllSessionsPrintInTurnAndChangeNothing) {
    PrintSummaryType = 1;
    const std::vector<VUSessionHeader> sessions = VUSessions;
    const VUSessionHeader shown = VUCurrentSession;
    const int points = SessionPointCount;
    const QString user = LoadedForm<frmVexaSummary>().txt_User_ID->text();
    GasNameTOX1 = QStringLiteral("kept");
    test::PreviewToPdfScope previews;
    InitSummaryPrint(VUModelCode);
    // One PDF per listed session, in list order: position 0 is session 2 (TOX1 45 as " 5 ppm"),
    // position 1 is session 1 (LEL "100+ %*").
    ASSERT_EQ(previews.pdfs.size(), 2);
    EXPECT_TRUE(Words(test::PdfText(previews.pdfs[0])).contains(" 5 ppm"));
    EXPECT_TRUE(Words(test::PdfText(previews.pdfs[1])).contains("100+ %*"));
    // The session shown is still position 1, its header encoded byte for byte as before.
    EXPECT_EQ(CurrentSessionIndex, 1);
    EXPECT_EQ(VU_EncodeSessionHeader(VUCurrentSession), VU_EncodeSessionHeader(shown));
    EXPECT_EQ(SessionPointCount, points);
    EXPECT_EQ(GasNameTOX1, "kept");
    EXPECT_EQ(LoadedForm<frmVexaSummary>().txt_User_ID->text(), user);
    for (std::size_t i = 0; i < sessions.size(); ++i)
        EXPECT_EQ(VU_EncodeSessionHeader(VUSessions[i]), VU_EncodeSessionHeader(sessions[i])) << i;
    // Clears the sentinel, since no fixture resets it.
    GasNameTOX1.clear();
}

TEST_F(VexaUltraSummaryReport, AMissingDesignPrintsNothingAndSaysWhichFile) {
    // With the summary design gone, the print must stop before any preview and name the file in
    // its one box.
    QFile::remove(ReportsDir + "VexaSum.rpt");
    test::PreviewToPdfScope previews;
    InitSummaryPrint(VUModelCode);
    EXPECT_TRUE(previews.pdfs.isEmpty());
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("VexaSum.rpt"));
}

// The table window's Print button prints the rows the table shows.
TEST_F(VexaUltraSummaryReport, TheDataTablePrintsItsRows) {
    // Slot 11 is the first record after session 1's start record at slot 10; this reading of 123
    // must print as 12.
    VUDataloggerRecords[11].Readings[4] = 123;
    // VUSessionList[1] is header 0, session 1, the session the fixture shows.
    const VUSessionHeader& shown = VUSessions[VUSessionList[1]];
    VUCurrentSession = shown;
    // Builds the table model from the session's records found by the ring walk; the table window
    // prints those rows.
    VU_BuildTableModel(shown, VUDataloggerRecords, *VU_SessionRingWalk(shown, VUDataloggerRecords, 4));
    test::PreviewToPdfScope previews;
    LoadedForm<frmVexaLiteDtable>().InitalTablePrint(VUModelCode);
    // Unloaded at once so the window does not outlive the test.
    UnloadForm<frmVexaLiteDtable>();
    ASSERT_TRUE(boxes.calls().isEmpty()) << boxes.calls()[0].prompt.toStdString();
    ASSERT_EQ(previews.pdfs.size(), 1);
    const QString text = Words(test::PdfText(previews.pdfs[0]));
    EXPECT_TRUE(text.contains("Vexa Ultra Session Data Table")) << text.toStdString();
    EXPECT_TRUE(text.contains("TOX1"));
    // Four records at a 60-second interval run from 00:00:00 to 00:03:00, so no row may read
    // 00:04:00.
    EXPECT_TRUE(text.contains("00:03:00"));
    EXPECT_FALSE(text.contains("00:04:00"));
    EXPECT_TRUE(text.contains(" 12 ") || text.contains("12 ")) << text.toStdString();
}

}  // namespace
}  // namespace fenlor
