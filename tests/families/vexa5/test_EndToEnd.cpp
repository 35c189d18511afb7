// From the instrument to paper: a Vexa 5 is downloaded from the simulator
// over a pseudo-terminal, saved as ".vx5", opened again, and its summary and
// data table are printed; what the windows show is what the PDFs read back,
// and the graph draws the table's numbers at the table's times. The alarm
// settings window shows the levels the session was logged under.
#include "core/Global.h"
#include "core/Settings.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5TestBytes.h"
#include "families/vexa5/Vexa5TestLine.h"
#include "families/vexa5/Vexa5_FileCommands.h"
#include "families/vexa5/Vexa5_Graphs.h"
#include "graphs/SessionChart.h"
#include "graphs/frmVexaLiteGraphs.h"
#include "families/vexa5/Vexa5_Link.h"
#include "families/vexa5/Vexa5_Table.h"
#include "link/frmDownload.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "reports/ReportTestSupport.h"
#include "reports/SummaryPrint.h"
#include "sim/lib/Vexa5Instrument.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/SummaryFamilies.h"
#include "views/frmVexaAlarms.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

#include <QAction>
#include <QGroupBox>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace fenlor {
namespace {

using sim::Vexa5Instrument;

constexpr int Port = 19;
constexpr int Points = 6;  // five data records and the alarm record

using test::Put;

// Session 1: O2, LEL, CO in hundredths ("X" serial) and H2S, at a site with a
// comma in its name.
QByteArray SessionHeader() {
    QByteArray h = Vexa5Instrument::Header(1, 1201, 60, 0x38CAD49D, 0x38CAD89D);
    Put(h, 8, QByteArray("Bay 3, North").leftJustified(28, '\0'));
    Put(h, 36, QByteArray("J SMITH").leftJustified(28, '\0'));
    h[67] = 0x0F;  // O2, LEL, TOX1 and TOX2 installed
    // Serials of O2, LEL, TOX1 and TOX2, then the names (O2 and LEL 4 long, TOX 5).
    Put(h, 76, QByteArray("O20001") + "LE0001" + "10000X" + "200002" + "O2  " + "LEL " + "CO   " + "H2S  " + "     ");
    const qint32 readings[] = {195, 209, 571, 355, 47, 0, 61, 22, 0, 18, 9, 0, 201, 33, 120, 20, 0, 60, 85};
    for (int i = 0; i < int(std::size(readings)); ++i) Put(h, 124 + 2 * i, readings[i]);
    Put(h, 222, 0x1150);
    return h;
}

QByteArray DataRecord(int i) {
    QByteArray r = Vexa5Instrument::Record(1, qint16(209 - i));
    const qint32 readings[] = {195 + i, 201, 100 * i + 7, 40, 355 + i, 0, 120, 61, 18, 47 + i, 0, 20, 22, 9};
    for (int k = 0; k < int(std::size(readings)); ++k) Put(r, 4 + 2 * k, readings[k]);
    Put(r, 42, 0x2345);
    return r;
}

class Vexa5EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        AppDir = app.path() + "/";
        test::LoadEnglishTables();
        LinkTimeScale = 0.02;
        V5Sessions.assign(1, {});
        V5DataloggerRecords.assign(1, {});
        SessionCount = 0;
        CurrentDataFilePath.clear();
        PrintSummaryType = 0;
        window = &LoadedForm<frmDownload>();
        v5.registerAsComPort(Port);
        v5.setHeader(0, SessionHeader());
        v5.setRecord(0, Vexa5Instrument::Record(0xE001, 0));
        for (int i = 1; i < Points; ++i) v5.setRecord(i, DataRecord(i));
    }
    void TearDown() override {
        UnloadForm<frmVexaLiteDtable>();
        UnloadForm<frmVexaSummary>();
        UnloadForm<frmDownload>();
        V5Sessions.assign(1, {});
        V5DataloggerRecords.assign(1, {});
        SessionCount = 0;
        CurrentSessionIndex = 0;
        CurrentInstrumentType = 0;
        CurrentDataFilePath.clear();
        LinkTimeScale = 1.0;
    }

    frmVexaSummary& Summary() { return LoadedForm<frmVexaSummary>(); }

    // The texts of the summary a print repeats.
    QStringList Shown() {
        frmVexaSummary& f = Summary();
        QStringList texts;
        for (const QLineEdit* box : {f.txt_O2_Peak, f.txt_O2_Low, f.txt_LEL_Peak, f.txt_TOX1_Peak, f.txt_TOX1_Peak_Stel,
                                     f.txt_TOX2_Peak, f.txt_TOX2_Twa, f.txt_Location, f.txt_User_ID})
            texts << box->text().trimmed();
        texts << f.lbl_Serial_Num_Value->text().trimmed();
        return texts;
    }

    test::TempAppDir app;
    test::ReportFolderScope folders{{"Vexa5tab.rpt", "Vexa5Sum.rpt"}};
    test::MsgBoxRecorder boxes;
    frmDownload* window = nullptr;
    Vexa5Instrument v5;
};

TEST_F(Vexa5EndToEnd, ADownloadedSessionIsSavedOpenedAgainAndPrintedAsShown) {
    {
        test::ModalResponderScope modal([](QDialog&) { return 0; });
        test::ListVexa5(*window, Port);
        window->RunOperation(frmDownload::Operation::Download);
    }
    ASSERT_EQ(SessionCount, 1);
    const QStringList downloaded = Shown();
    EXPECT_EQ(downloaded[3], "3.55 ppm");  // hundredths by the "X" serial
    EXPECT_EQ(downloaded[7], "Bay 3, North");

    const QString path = app.path() + "/site.vx5";
    {
        test::FileDialogScope save([&path](const FileDialogRequest&) { return path; });
        ASSERT_TRUE(FindSummaryFamily("Vexa 5")->SaveDataFileAs());
    }
    V5Sessions.assign(1, {});
    V5DataloggerRecords.assign(1, {});
    SessionCount = 0;
    ASSERT_TRUE(V5_OpenDataFile(path));
    const QStringList shown = Shown();
    // The file format keeps no O2 low: it reads back as not available.
    QStringList expected = downloaded;
    expected[1] = "N/A";
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(SessionPointCount, Points);

    // The summary, printed.
    CurrentInstrumentType = V5ModelCode;
    QString summaryText;
    {
        test::PreviewToPdfScope previews;
        InitSummaryPrint(V5ModelCode);
        ASSERT_EQ(previews.pdfs.size(), 1);
        summaryText = test::PdfText(previews.pdfs[0]);
    }
    EXPECT_TRUE(summaryText.contains("site.vx5"));
    for (const QString& text : shown) EXPECT_TRUE(summaryText.contains(text)) << text.toStdString();

    // The data table, shown and printed from its Print button.
    const QString tablePdf = folders.file("table.pdf");
    QList<QStringList> rows;
    {
        test::FileDialogScope pdf([&tablePdf](const FileDialogRequest&) { return tablePdf; });
        test::ModalResponderScope user([&rows](QDialog& dialog) {
            if (auto* table = dynamic_cast<frmVexaLiteDtable*>(&dialog)) {
                const MSFlexGrid& grid = *table->grd_Sessions;
                for (int row = 1; row < grid.Rows(); ++row) {
                    QStringList cells;
                    // Run, time, O2, LEL, the TOX1 and TOX2 peak, average and STEL: what the print holds.
                    for (int col : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15}) cells << grid.TextMatrix(row, col).trimmed();
                    rows << cells;
                }
                table->CB[1]->click();
            }
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog)) {
                if (auto* save = preview->findChild<QAction*>(QStringLiteral("SaveAsPdf"))) save->trigger();
                preview->reject();
            }
            return 0;
        });
        FindSummaryFamily("Vexa 5")->ShowDataTable();
    }
    ASSERT_EQ(rows.size(), Points);
    const QString tableText = test::PdfText(tablePdf);
    EXPECT_TRUE(tableText.contains("Bay 3, North"));
    for (const QStringList& cells : rows) {
        for (const QString& cell : cells) {
            if (!cell.isEmpty()) {
                EXPECT_TRUE(tableText.contains(cell)) << cell.toStdString();
            }
        }
    }

    // The graph draws the numbers the table shows (the TOX1 peak, the grid's
    // ninth column).
    const GraphArrays graph = V5_BuildGraphArrays(V5Sessions[1], V5DataloggerRecords, 1);
    ASSERT_EQ(graph.PointCount, Points - 1);
    for (int k = 1; k <= graph.PointCount; ++k)
        EXPECT_EQ(graph.GraphTOX1Peak[std::size_t(k)], Val(rows[k - 1][7])) << k;
    // Only the docking instructions were shown.
    for (const MsgBoxCall& call : boxes.calls()) EXPECT_EQ(call.title, "Establishing Communication");
}

// ---- The session windows of a download ------------------------------------------------

// The same instrument with CO in tenths, an LEL peak of 0.7 % LEL and the
// levels it was set to while it logged; downloaded before each test, every
// window it then shows read while it is shown.
class Vexa5DownloadedViews : public Vexa5EndToEnd {
protected:
    void SetUp() override {
        Vexa5EndToEnd::SetUp();
        QByteArray h = SessionHeader();
        Put(h, 88, QByteArray("100001"));
        Put(h, 128, 7);
        const qint32 levels[] = {195, 235, 100, 350, 2000, 250, 100, 150, 100, 0, 0, 0};
        for (int i = 0; i < int(std::size(levels)); ++i) Put(h, 162 + 2 * i, levels[i]);
        v5.setHeader(0, h);
        test::ListVexa5(*window, Port);
        window->RunOperation(frmDownload::Operation::Download);
    }
    void TearDown() override {
        UnloadForm<frmVexaAlarms>();
        UnloadForm<frmVexaLiteGraphs>();
        SessionDataSaved = true;
        Vexa5EndToEnd::TearDown();
    }

    std::function<void(QDialog&)> whileShown;
    test::ModalResponderScope modal{[this](QDialog& dialog) {
        if (whileShown) whileShown(dialog);
        return 0;
    }};
};

constexpr int DataRecordCount = Points - 1;

TEST_F(Vexa5DownloadedViews, AlarmSettingsShowTheLevelsTheSessionWasLoggedUnder) {
    ASSERT_EQ(SessionCount, 1);
    Summary().CB_Click(6);
    ASSERT_TRUE(IsLoaded<frmVexaAlarms>());
    frmVexaAlarms& f = LoadedForm<frmVexaAlarms>();
    EXPECT_EQ(f.windowTitle(), " Vexa 5 Session Alarm Settings");

    struct Box {
        QLabel* label;
        const char* caption;
        QLineEdit* box;
        const char* value;
    };
    const Box shown[] = {
        {f.lbl_O2Low, "O2 Low", f.txt_O2_Low, " 19.5%"},
        {f.lbl_O2High, "O2 High", f.txt_O2_High, " 23.5%"},
        {f.lbl_LELCeiling, " LEL Ceiling", f.txt_LEL_Ceiling, " 10.0%"},
        {f.lbl_TOX1Ceiling, "CO Ceiling", f.txt_TOX1_Ceiling, " 35.0 ppm"},
        {f.lbl_TOX1Stel, "CO STEL", f.txt_TOX1_Stel, " 200.0 ppm"},
        {f.lbl_TOX1Twa, "CO TWA", f.txt_TOX1_Twa, " 25.0 ppm"},
        {f.lbl_TOX2Ceiling, "H2S Ceiling", f.txt_TOX2_Ceiling, " 10.0 ppm"},
        {f.lbl_TOX2Stel, "H2S STEL", f.txt_TOX2_Stel, " 15.0 ppm"},
        {f.lbl_TOX2Twa, "H2S TWA", f.txt_TOX2_Twa, " 10.0 ppm"},
    };
    for (const Box& b : shown) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(b.label->text(), b.caption);
        EXPECT_EQ(b.box->text(), b.value);
        EXPECT_EQ(b.box->palette().color(QPalette::Text), QColor(Qt::black));
        EXPECT_TRUE(b.box->isVisibleTo(&f));
    }
    EXPECT_EQ(f.fra_O2LELAlarms->title(), " O2/LEL Alarms");
    EXPECT_EQ(f.fra_TOX1Alarms->title(), "CO Alarms");
    EXPECT_EQ(f.fra_TOX2Alarms->title(), "H2S Alarms");
    for (QWidget* hidden : std::initializer_list<QWidget*>{f.txt_TOX1_Warning, f.txt_TOX2_Warning, f.txt_HC_Ceiling,
                                                           f.lbl_HC_Ceiling, f.fra_TOX3Alarms})
        EXPECT_FALSE(hidden->isVisibleTo(&f)) << hidden->objectName().toStdString();
    // The window ends under the last sensor's frame.
    EXPECT_GT(f.CB->y(), f.fra_TOX2Alarms->y() + f.fra_TOX2Alarms->height());
    EXPECT_LT(f.height(), f.fra_TOX3Alarms->y() + f.fra_TOX3Alarms->height());
}

TEST_F(Vexa5DownloadedViews, TheCombustiblePeakRoundsInTheSummaryAndItsPrint) {
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(Summary().txt_LEL_Peak->text(), " 1 %");
    test::PreviewToPdfScope previews;
    InitSummaryPrint(V5ModelCode);
    ASSERT_EQ(previews.pdfs.size(), 1);
    // The peak stands alone (the print may close up its blank): "20.1 %" and
    // "3.3 %" are other fields.
    const QString printed = test::PdfText(previews.pdfs[0]);
    EXPECT_TRUE(printed.contains(QRegularExpression("(^|\\s)1 ?%"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QRegularExpression("(^|\\s)0 ?%"))) << printed.toStdString();
}

// The table and the graph time every reading alike; the alarm record closes
// the table with a row of no readings and has no point of its own.
TEST_F(Vexa5DownloadedViews, EachReadingHasOneTimeInTheTableAndTheGraph) {
    ASSERT_EQ(SessionCount, 1);
    QStringList times, o2Maxima;
    whileShown = [&](QDialog& dialog) {
        if (auto* table = dynamic_cast<frmVexaLiteDtable*>(&dialog)) {
            const MSFlexGrid& grid = *table->grd_Sessions;
            for (int row = 1; row < grid.Rows(); ++row) {
                times << grid.TextMatrix(row, 2).trimmed();
                o2Maxima << grid.TextMatrix(row, 5).trimmed();
            }
        }
    };
    Summary().CB_Click(3);
    ASSERT_EQ(times.size(), DataRecordCount + 1);

    std::array<QString, ChartScene::LabelCount> labels;
    whileShown = [&](QDialog& dialog) {
        if (auto* graphs = dynamic_cast<frmVexaLiteGraphs*>(&dialog))
            labels = graphs->gra[GraphSlot::O2]->drawnScene().xLabels;
    };
    Summary().CB_Click(4);
    const GraphArrays& graph = SessionGraphArrays;
    ASSERT_EQ(graph.PointCount, DataRecordCount);
    for (int j = 1; j <= DataRecordCount; ++j) {
        EXPECT_EQ(GraphTimeText(graph.GraphSampleTime[std::size_t(j)]), times[j - 1]) << j;
        EXPECT_EQ(graph.GraphO2Max[std::size_t(j)], o2Maxima[j - 1].toDouble()) << j;
    }
    EXPECT_EQ(labels.front(), times.front());
    EXPECT_EQ(labels.back(), times[DataRecordCount - 1]);
}

}  // namespace
}  // namespace fenlor
