// The Kiro Ultra data table's Export and Print buttons: the export files
// against hand-written ones, what a cancel or a failed write leaves, and the
// printed table read back from PDF.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "families/vexaultra_kiroultra/KiroUltra_Table.h"
#include "families/vexaultra_kiroultra/KiroUltra_TableExport.h"
#include "families/vexaultra_kiroultra/KiroUltraTestSessions.h"
#include "platform/Forms.h"
#include "platform/AnsiText.h"
#include "reports/ReportTestSupport.h"
#include "support/SeparatedText.h"
#include "views/SessionViews.h"
#include "views/SummaryFamilies.h"
#include "views/frmKIRODtable.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;

namespace {

// Serial 1234 is what the proposed export name and the printed header show.
KUHeaderData Header(quint16 ceiling, quint16 stel, quint16 twa) {
    KUHeaderData h;
    h.CeilingAlarm = ceiling;
    h.StelAlarm = stel;
    h.TwaAlarm = twa;
    h.SerialNumber = 1234;
    return h;
}

// Three minutes of carbon monoxide, whole numbers, the second reading above
// a 10 ppm ceiling: "5", "10*", "3"; running averages 5, 8 and 6.
KUHeaderData CoHeader() { return Header(100, 350, 250); }
// Two minutes of oxygen, the second below a 19.5 % low level.
KUHeaderData O2Header() { return Header(195, 235, KUO2TwaMark); }

// Every session here is sampled once a minute, so three readings end at run time 00:03:00.
KUSession Session(std::vector<qint32> readings, const KUHeaderData& header) {
    return test::KUTestSession(std::move(readings), 60, header);
}

// A session shown in the summary window, and its table window, whose
// buttons the tests press while the window is shown.
class KiroUltraTableOutput : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        // The export settings are kept to be put back in TearDown. WriteDirectory is set to a
        // marker path so a test can see whether an export moved it. SessionDataSaved false makes
        // the file name read as downloaded, not saved.
        saved = {FileExportType, ExportAlarmLegend, WriteDirectory};
        WriteDirectory = "/nowhere/";
        SessionDataSaved = false;  // downloaded, not saved
    }
    void TearDown() override {
        // Every global a test may change is put back here. The forms are unloaded before the
        // header and sessions they show are cleared, and the name clock returns to the real time.
        SessionDataSaved = true;
        UnloadForm<frmKIRODtable>();
        UnloadForm<frmVexaSummary>();
        std::tie(FileExportType, ExportAlarmLegend, WriteDirectory) = saved;
        ProposedNameClock = [] { return QDateTime::currentDateTime(); };
        CurrentDataFilePath.clear();
        KUHeader = {};
        KU_NoteModel(KUHeader);
        KUSessions.clear();
    }

    // Shows the session, opens its table and presses a button of it.
    void Press(int button, const KUSession& s, const KUHeaderData& h) {
        SummaryFamily& family = test::ShowKUSessions(h, {s});
        if (!family.ShowLoadedTable()) family.ShowDataTable();
        // Buttons are indexed as on the form: 0 exports, 1 prints, 2 goes back. A table left
        // loaded by an earlier press is shown again rather than rebuilt.
        LoadedForm<frmKIRODtable>().CB[std::size_t(button)]->click();
    }
    void PressCo(int button) { Press(button, Session({50, 104, 30}, CoHeader()), CoHeader()); }
    void PressO2(int button) { Press(button, Session({209, 180}, O2Header()), O2Header()); }

    // Exports with the save dialog answering `path`; its one request.
    FileDialogRequest Export(const std::function<void()>& press, const QString& path) {
        // The save dialog is answered with `path`, and an empty answer stands for Cancel. value(0)
        // gives an empty request when no dialog was asked for, so the checks that follow fail
        // instead of crashing.
        test::FileDialogScope dialog([&](const FileDialogRequest&) { return path; });
        press();
        EXPECT_EQ(dialog.requests.size(), 1);
        return dialog.requests.value(0);
    }

    // The boxes titled so, of all the boxes shown.
    static QList<MsgBoxCall> Titled(const test::MsgBoxRecorder& boxes, const QString& title) {
        // Keeps the boxes in the order shown, so callers can count one title's boxes.
        QList<MsgBoxCall> titled;
        for (const MsgBoxCall& call : boxes.calls())
            if (call.title == title) titled << call;
        return titled;
    }

    QTemporaryDir folder;
    // Holds FileExportType, ExportAlarmLegend and WriteDirectory in the order std::tie restores
    // them.
    std::tuple<int, bool, QString> saved;
    // The table window and its warnings are answered at once.
    test::ModalResponderScope modal{[](QDialog&) { return 0; }};
};

TEST_F(KiroUltraTableOutput, ExportsMatchTheHandWrittenFiles) {
    struct Case {
        const char* fixture;
        bool oxygen;
        int type;
        bool legend;
        const char* dataFile;
        const char* format;
    } const cases[]{
        {"kiroultra_co_tab.txt", false, 1, false, "/data/unit7.fnl", "Tab Delimited"},
        {"kiroultra_co_comma_legend.csv", false, 2, true, "C:\\data\\unit7.fnl", "Comma Delimited"},
        {"ozviultra_tab.txt", true, 1, false, "", "Tab Delimited"},
        {"ozviultra_comma.csv", true, 2, false, "", "Comma Delimited"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        FileExportType = c.type;
        ExportAlarmLegend = c.legend;
        CurrentDataFilePath = c.dataFile;
        const QString path = folder.filePath(c.fixture);
        test::MsgBoxRecorder boxes;
        // The table is unloaded after each case, so the next one builds its own window with its
        // own header and settings.
        const FileDialogRequest request = Export([&] { c.oxygen ? PressO2(0) : PressCo(0); }, path);
        UnloadForm<frmKIRODtable>();

        EXPECT_EQ(test::ReportFolderScope::Read(path), test::Fixture(QStringLiteral("exports/") + c.fixture));
        // Type 2 is the comma form and proposes csv; type 1, the tab form, proposes txt.
        EXPECT_EQ(request.defaultExtension, c.type == 2 ? "csv" : "txt");
        const QList<MsgBoxCall> done =
            Titled(boxes, (c.oxygen ? "Ozvi Ultra" : "Kiro Ultra") + QString(" Session Data Export"));
        ASSERT_EQ(done.size(), 1);
        EXPECT_TRUE(done[0].prompt.endsWith(c.format)) << done[0].prompt.toStdString();
        // A written export moves WriteDirectory to the chosen file's folder, with a trailing
        // slash.
        EXPECT_EQ(WriteDirectory, folder.path() + "/");
        // An export is not a save.
        EXPECT_FALSE(SessionDataSaved);
    }
}

TEST_F(KiroUltraTableOutput, TheProposedNameCountsSessionsAsTheUserDoes) {
    ProposedNameClock = [] { return QDateTime(QDate(2026, 3, 4), QTime(9, 7, 30)); };
    struct Case {
        const char* dataFile;
        QString proposed;
    } const cases[]{
        {"", "Kiro Ultra-#1234_2026_3_4_9_7"},
        {"/data/unit7.fnl", "unit7_Session_1_Export"},
    };
    // Without a data file the name is the model, the serial, and the clock's year, month, day,
    // hour and minute without padding. With one it is the file's base name and the session number
    // counted from 1.
    for (const Case& c : cases) {
        CurrentDataFilePath = c.dataFile;
        test::MsgBoxRecorder boxes;
        const FileDialogRequest request = Export([&] { PressCo(0); }, QString());
        EXPECT_EQ(request.fileName, c.proposed);
        // Cancelled: nothing said, nothing written, the folder kept.
        EXPECT_TRUE(Titled(boxes, "Kiro Ultra Session Data Export").isEmpty());
        EXPECT_TRUE(Titled(boxes, "Data NOT Exported!").isEmpty());
        EXPECT_EQ(WriteDirectory, "/nowhere/");
        UnloadForm<frmKIRODtable>();
    }
    // The temporary folder stays empty across both cancelled cases.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(KiroUltraTableOutput, AReadOnlyTargetSaysWhyAndKeepsTheOldFile) {
    const QString path = folder.filePath("export.txt");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old export\r\n");
    }
    // Read-only permissions make the write fail while the old file stays readable for the check
    // below.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    test::MsgBoxRecorder boxes;
    Export([&] { PressCo(0); }, path);
    const QList<MsgBoxCall> failed = Titled(boxes, "Data NOT Exported!");
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].prompt.startsWith(UITexts[122])) << failed[0].prompt.toStdString();
    EXPECT_TRUE(Titled(boxes, "Kiro Ultra Session Data Export").isEmpty());
    EXPECT_EQ(test::ReportFolderScope::Read(path), "old export\r\n");
    // Hidden files are listed too, so a temporary file left behind by the failed write would show
    // here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"export.txt"});
    EXPECT_FALSE(SessionDataSaved);
}

TEST_F(KiroUltraTableOutput, AQuoteInsideACommaValueIsDoubled) {
    KU_BuildTableModel(Session({50}, CoHeader()), CoHeader());
    // In the comma form fields are quoted and an inner quote is doubled: unit "7".fnl is written
    // "unit ""7"".fnl", after the "Filename: " label field.
    const std::optional<QString> text = KU_TableExportText(false, "CO", "unit \"7\".fnl", 2, false);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->startsWith("\"Filename: \",\"unit \"\"7\"\".fnl\"\r\n")) << text->toStdString();
}

// A file or gas name holding line breaks, tabs, commas or quotes keeps its
// line and its column in either form.
TEST_F(KiroUltraTableOutput, NamesWithSeparatorsOrLineBreaksKeepTheirColumns) {
    KU_BuildTableModel(Session({50, 104}, CoHeader()), CoHeader());
    const QString fileName = "unit,\"7\"\r\n\tB.fnl";
    const QString gasName = "CO\r\n\t\"x\",y";
    for (const int type : {1, 2}) {
        SCOPED_TRACE(type);
        const std::optional<QString> text = KU_TableExportText(false, gasName, fileName, type, false);
        ASSERT_TRUE(text);
        const QChar separator = type == 1 ? QChar('\t') : QChar(',');
        // The text is turned into the bytes written, then split back by the test splitter. A
        // leaked separator or line break would change the line count of 6 or a row's 6 fields.
        const auto lines = test::SeparatedLines(ToAnsi(*text), separator);
        ASSERT_TRUE(lines);
        ASSERT_EQ(lines->size(), 6);
        const auto inField = [&](const QString& name) {
            // Line breaks are taken out of a name in both forms. The tab form also turns its tabs
            // into blanks, while the comma form keeps them inside the quoted field.
            const QString line = WithoutLineBreaks(name);
            return type == 2 ? line : QString(line).replace('\t', ' ');
        };
        EXPECT_EQ((*lines)[0], QStringList({"Filename: ", inField(fileName)}));
        ASSERT_EQ((*lines)[2].size(), 6);
        EXPECT_EQ((*lines)[2][2], inField(gasName) + "_Peak");
        EXPECT_EQ((*lines)[4].size(), 6);
        EXPECT_EQ((*lines)[5].size(), 6);
    }
}

TEST_F(KiroUltraTableOutput, ATableModelShortOfTheSessionWritesNothing) {
    KU_BuildTableModel(Session({50, 60}, CoHeader()), CoHeader());
    SessionPointCount = 4;  // past the model's two points and its spare cell
    // The export takes its row count from the global SessionPointCount, so a count beyond what the
    // model holds gives nullopt. At the model's own count the text is built.
    EXPECT_FALSE(KU_TableExportText(false, "CO", "", 1, false));
    SessionPointCount = 2;
    EXPECT_TRUE(KU_TableExportText(false, "CO", "", 1, false));
}

// ---- The printed table ---------------------------------------------------------------

QVariantList Column(const QString& databasePath, const QString& field) {
    QVariantList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "kiro-table-print");
        db.setDatabaseName(databasePath);
        EXPECT_TRUE(db.open());
        // Rows come back in rowid order. The field is quoted as a column name, since the STEL and
        // Reading columns are both read through it.
        QSqlQuery rows(QStringLiteral("SELECT \"%1\" FROM IntervalTable ORDER BY rowid").arg(field), db);
        while (rows.next()) values << rows.value(0);
    }
    QSqlDatabase::removeDatabase("kiro-table-print");
    return values;
}

// The PDF's lines as pdftotext lays the page out, blanks collapsed: a
// printed row reads as one line.
QStringList PdfLines(const QString& path) {
    QProcess tool;
    // -layout keeps each printed row on one line, and "-" sends the text to standard output. The
    // wait is capped at 60 s.
    tool.start(QStringLiteral("pdftotext"), {"-layout", "-enc", "UTF-8", path, "-"});
    tool.waitForFinished(60000);
    QStringList lines;
    for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split('\n')) lines << line.simplified();
    return lines;
}

class KiroUltraTablePrint : public KiroUltraTableOutput {
protected:
    // The scope provides both report designs, the sensor one and the O2 one, which a test may
    // print or remove.
    test::ReportFolderScope folders{{"KiroDT.rpt", "KiroDtO2.rpt"}};
    test::MsgBoxRecorder boxes;
};

TEST_F(KiroUltraTablePrint, ASensorTablePrintsEveryColumnWithItsMarks) {
    test::PreviewToPdfScope previews;
    PressCo(1);
    ASSERT_EQ(previews.pdfs.size(), 1);
    // The preview title has two blanks between the model and the words, and a trailing blank.
    EXPECT_EQ(previews.titles, QStringList{"Kiro Ultra  Session Data Table "});
    const QString text = test::PdfText(previews.pdfs[0]).simplified();
    for (const char* expected : {"Kiro Ultra Session Data Table", "Session 1 of 1", "Filename: Downloaded - Not Saved",
                                 "Serial #: 1234", "Acme Gas Safety"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    const QStringList lines = PdfLines(previews.pdfs[0]);
    // With three one-minute readings no STEL or TWA can be computed, so both columns read N/A
    // while the running average is filled.
    for (const char* row :
         {"Run Time CO Avg STEL TWA", "00:02:00 13:02:00 10* 8 N/A N/A", "00:03:00 13:03:00 3 6 N/A N/A"})
        EXPECT_TRUE(lines.contains(row)) << row << "\n" << lines.join('\n').toStdString();
    // The alarm mark is kept, values are whole.
    EXPECT_EQ(Column(DataDir + "Rtable.db", "Reading"), (QVariantList{"5", "10*", "3"}));
}

TEST_F(KiroUltraTablePrint, TheOxygenModelPrintsOnlyItsReading) {
    CurrentDataFilePath = "/data/ozvi.fnl";
    test::PreviewToPdfScope previews;
    PressO2(1);
    ASSERT_EQ(previews.pdfs.size(), 1);
    EXPECT_EQ(previews.titles, QStringList{"Ozvi Ultra  Session Data Table "});
    const QString text = test::PdfText(previews.pdfs[0]).simplified();
    EXPECT_TRUE(text.contains("Ozvi Ultra Session Data Table")) << text.toStdString();
    // Only the data file's name, not its folder, is printed.
    EXPECT_TRUE(text.contains("Filename: ozvi.fnl"));
    const QStringList lines = PdfLines(previews.pdfs[0]);
    for (const char* row : {"Run Time O2", "00:02:00 13:02:00 18.0*"})
        EXPECT_TRUE(lines.contains(row)) << row << "\n" << lines.join('\n').toStdString();
    for (const char* absent : {"STEL", "TWA", "Avg"}) EXPECT_FALSE(text.contains(absent)) << absent;
    // The O2 report still has a STEL column in its database, but each of its two rows holds NULL.
    const QVariantList stel = Column(DataDir + "Rtable.db", "STEL");
    ASSERT_EQ(stel.size(), 2);
    for (const QVariant& value : stel) EXPECT_TRUE(value.isNull());
}

TEST_F(KiroUltraTablePrint, AMissingDesignIsNamedAndNothingIsPrinted) {
    QFile::remove(ReportsDir + "KiroDtO2.rpt");
    test::PreviewToPdfScope previews;
    PressO2(1);
    EXPECT_TRUE(previews.pdfs.isEmpty());
    // The O2 table raises no warning of its own, so the one box is the missing-design one, and it
    // names the full design path.
    ASSERT_EQ(boxes.calls().size(), 1);  // the O2 model's table warns of nothing
    EXPECT_TRUE(boxes.calls()[0].prompt.contains(ReportsDir + "KiroDtO2.rpt")) << boxes.calls()[0].prompt.toStdString();
    // Nothing is printed and the report database is never created, so the design is looked for
    // before any data is written.
    EXPECT_FALSE(QFile::exists(DataDir + "Rtable.db"));
}

}  // namespace
