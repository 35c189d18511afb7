// The printed event logs of the Dorrun and the Kiro models set beside the
// event list window they are printed from: the list's Print button prints
// them, and the PDF read back must print each event's duration and readings
// as the list shows them (the "*" of an event too long to measure kept),
// in columns that stand apart, under the firmware the summary shows.
#include <gtest/gtest.h>

#include <QPushButton>
#include <array>

#include "core/Global.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "reports/ReportDatabase.h"
#include "reports/ReportTestSupport.h"
#include "support/LongestSessions.h"
#include "support/SummaryOnPaper.h"
#include "views/frmEventTable.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {


QString Cell(const frmEventTable& list, int row, int col) {
    list.grdEvents->SetRow(row);
    list.grdEvents->SetCol(col);
    return list.grdEvents->Text();
}

// The list's cells of a column, from its first event on, without the blanks
// around them.
QStringList ColumnOf(const frmEventTable& list, int col) {
    QStringList cells;
    for (int row = 1; row <= EventCount; ++row) cells << Cell(list, row, col).simplified();
    return cells;
}

class EventReportsOnPaper : public ::testing::Test {
protected:
    EventReportsOnPaper() : model_(CurrentInstrumentType), gases_{GasNameTOX1, GasNameTOX2} { LoadEnglishTables(); }
    ~EventReportsOnPaper() override {
        UnloadForm<frmEventTable>();
        CurrentInstrumentType = model_;
        GasNameTOX1 = gases_[0], GasNameTOX2 = gases_[1];
        ForgetLongestSessions();
        KPUnit = {};
        InstrumentSerialNumber = 0;
        SessionCount = 0;
        CurrentSessionIndex = 0;
    }

    // The list of the events in memory for `model`, printed by its Print
    // button, and the print read back from the design and its database.
    PrintedReport PrintFromList(int model, const QString& design, const QString& database) {
        CurrentInstrumentType = model;
        UnloadForm<frmEventTable>();
        frmEventTable& list = LoadedForm<frmEventTable>();
        PreviewToPdfScope previews;
        list.CB[1]->click();
        EXPECT_EQ(previews.pdfs.size(), 1) << "nothing was printed";
        return PrintForLayout(ReportsDir + design, ReportDatabase::PathOf(database), folders_.file("events.pdf"));
    }

    static void ExpectColumnsApart(const PrintedReport& paper) {
        const QStringList runs = FieldsRunTogether(paper, ColumnGapPoints);
        EXPECT_TRUE(runs.isEmpty()) << runs.join('\n').toStdString();
    }

    ReportFolderScope folders_{{"DREventsOnly.rpt", "KPEventsOnly.rpt"}};
    MsgBoxRecorder boxes_;

private:
    int model_;
    std::array<QString, 2> gases_;
};

// Events of the longest duration (marked "*") and short ones, at the largest
// readings and without any, for every Kiro model and sensor scaling.
TEST_F(EventReportsOnPaper, KiroEventsPrintTheListsDurationsAndReadings) {
    struct Case {
        const char* what;
        int model;
        qint32 sensorType;
        quint8 options;
    };
    const Case cases[] = {
        {"KiroPro CO", KiroProModel, 1, 0},
        {"KiroLtd hundredths", KiroLtdModel, 6, 0},
        {"KiroVision EX methane", KiroVisionEXModel, 13, 0x01},
        {"KiroVision IR carbon dioxide", KiroVisionIRModel, 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreLongestKiroSession(4);
        KPSessions[1].SensorType = c.sensorType;
        KPSessions[1].OptionBytes[0] = c.options;
        KPUnit = {};
        KPUnit.SensorType = c.sensorType;
        KPUnit.OptionBytes[0] = c.options;
        KPEvents[2].Duration = 4335;
        KPEvents[2].Peak = 365;
        KPEvents[3].Average = Longest::NoReading;
        SessionCount = 1;
        CurrentSessionIndex = 1;

        const PrintedReport paper = PrintFromList(c.model, "KPEventsOnly.rpt", "KPEventsOnly");
        const frmEventTable& list = LoadedForm<frmEventTable>();
        EXPECT_EQ(PrintedColumn(paper, "{Duration}"), ColumnOf(list, 3));
        EXPECT_TRUE(PrintedColumn(paper, "{Duration}").value(0).endsWith("*"));
        // The paper's columns name no unit: each reading carries its own.
        const QStringList peaks = PrintedColumn(paper, "{Peak}");
        const QStringList averages = PrintedColumn(paper, "{Avg}");
        const QStringList shownPeaks = ColumnOf(list, 4);
        const QStringList shownAverages = ColumnOf(list, 5);
        ASSERT_EQ(peaks.size(), shownPeaks.size());
        ASSERT_EQ(averages.size(), shownAverages.size());
        for (qsizetype i = 0; i < peaks.size(); ++i) {
            EXPECT_TRUE(peaks[i] == shownPeaks[i] || peaks[i].startsWith(shownPeaks[i] + " "))
                << peaks[i].toStdString() << " shown " << shownPeaks[i].toStdString();
            EXPECT_TRUE(averages[i] == shownAverages[i] || averages[i].startsWith(shownAverages[i] + " "))
                << averages[i].toStdString() << " shown " << shownAverages[i].toStdString();
        }
        ExpectColumnsApart(paper);
    }
}

// The Dorrun's report prints the firmware its summary shows for the session
// shown, and each event as the list shows it.
TEST_F(EventReportsOnPaper, DorrunEventsPrintTheListsTextsAndTheSessionsFirmware) {
    StoreLongestDorrunSession(4);
    DRSBSessions[1].FirmwareText = QStringLiteral("2.10");
    DREvents[2].Duration = 90;
    DREvents[3].TOX1Peak = Longest::LeastReading;
    DREvents[4].O2Average = Longest::NoReading;
    SessionCount = 1;
    CurrentSessionIndex = 1;
    InstrumentSerialNumber = Longest::SerialNumber;

    const PrintedReport paper = PrintFromList(DorrunModel, "DREventsOnly.rpt", "DREventsOnly");
    const frmEventTable& list = LoadedForm<frmEventTable>();
    EXPECT_EQ(PrintedAt(paper, "{Dorrun.FirmwareVersion}"), "2.10");
    EXPECT_EQ(PrintedColumn(paper, "{Duration}"), ColumnOf(list, 3));
    const char* readings[] = {"{O2_Peak}",   "{O2_Avg}",   "{LEL_Peak}",  "{LEL_Avg}",
                              "{TOX1_Peak}", "{TOX1_Avg}", "{TOX2_Peak}", "{TOX2_Avg}"};
    for (int column = 4; column < 12; ++column)
        EXPECT_EQ(PrintedColumn(paper, readings[column - 4]), ColumnOf(list, column)) << readings[column - 4];
    ExpectColumnsApart(paper);

    // With no session to name it, the firmware is not available.
    SessionCount = 0;
    CurrentSessionIndex = 0;
    EXPECT_EQ(PrintedAt(PrintFromList(DorrunModel, "DREventsOnly.rpt", "DREventsOnly"), "{Dorrun.FirmwareVersion}"),
              "N/A");
}

}  // namespace
