// The data table's export, whatever family's layout it writes: the layout
// descriptor, the proposed name, the failures by their cause and what an
// export leaves alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <cerrno>
#include <optional>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/Utilities.h"
#include "platform/AnsiText.h"
#include "platform/Forms.h"
#include "support/FullDisk.h"
#include "support/Responders.h"
#include "support/SeparatedText.h"
#include "views/SessionViews.h"
#include "views/SummaryFamilies.h"
#include "views/TableExport.h"
#include "views/frmVexaLiteDtable.h"

using namespace fenlor;

namespace {

constexpr int TrialModel = 14;  // a family registered by these tests only
const QString TrialName = QStringLiteral("KiroVision IR");

// A layout using what the later families need: compact labels, a padded run
// time, points from index 0, an absent group and groups out of slot order.
TableExportLayout TrialLayout() {
    TableExportLayout layout;
    layout.TypeName = TrialName;
    layout.CompactLabels = true;
    layout.RuntimePadded = true;
    layout.IndexBase = 0;
    layout.Groups = {
        {false, {{"O2_Min", 2, 6}}},
        {true, {{"Batt (V)", 35, 4, false}}},
        {true, {{"CO_Max", 13, 7}, {"CO_Min", 14, 7}, {"CO_Avg", 16, 6}}},
    };
    return layout;
}

// Two points at indexes 0 and 1, with twelve-hour times; index 2 is the
// model's spare cell and must not be written.
void TrialSession() {
    CurrentInstrumentType = TrialModel;
    CurrentDataFilePath.clear();
    SessionStartedText = "05/06/26 01:02:03 PM";
    SessionCompletedText = "05/06/26 01:02:23 PM";
    SessionPointCount = 2;
    ResetTableModel(2);
    const char* times[] = {"01:02:03 PM", "01:02:13 PM", "01:02:23 PM"};
    const char* runtimes[] = {"00:00:10", "00:00:20", "00:00:30"};
    const char* battery[] = {"LB", "DBS", "SPARE"};
    const char* peak[] = {"7*", "8", "SPARE"};
    for (std::size_t i = 0; i < 3; ++i) {
        TableDates[i] = "05/06/26";
        TableTimes[i] = times[i];
        TableRuntimes[i] = runtimes[i];
        TableColumnCells[35][i].Text = battery[i];
        TableColumnCells[13][i].Text = peak[i];
        TableColumnCells[14][i].Text = QString::number(i);
        TableColumnCells[16][i].Text = QString::number(i + 3);
        TableColumnCells[2][i].Text = "20.9";
    }
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class TableExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        saved = {FileExportType, ExportAlarmLegend, WriteDirectory};
        FileExportType = 1;
        ExportAlarmLegend = false;
        WriteDirectory = "/nowhere/";
        TrialSession();
    }
    void TearDown() override {
        UnloadForm<frmVexaLiteDtable>();
        std::tie(FileExportType, ExportAlarmLegend, WriteDirectory) = saved;
        ProposedNameClock = [] { return QDateTime::currentDateTime(); };
        CurrentDataFilePath.clear();
        SessionPointCount = 0;
        ResetTableModel(0);
        SessionDataSaved = true;
        test::RestoreFamilyRegistries();
    }

    // Runs the export; the dialog answers `answer`. Returns its one request.
    FileDialogRequest Export(const QString& serial, std::function<QString()> answer, int session = 1) {
        test::FileDialogScope dialog([&](const FileDialogRequest&) { return answer(); });
        ExportSessionTable(TrialLayout(), TrialModel, serial, session);
        EXPECT_EQ(dialog.requests.size(), 1);
        return dialog.requests.value(0);
    }

    QTemporaryDir folder;
    std::tuple<int, bool, QString> saved;
};

TEST_F(TableExportTest, TheLayoutDescriptorGivesTheHandWrittenFile) {
    test::MsgBoxRecorder boxes;
    const QString path = folder.filePath("trial.txt");
    Export("555", [&] { return path; });
    EXPECT_EQ(ReadAll(path), test::Fixture("exports/trial_compact_tab.txt"));
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, TrialName + " Session Data Export");
}

TEST_F(TableExportTest, TheLegendFollowsTheLastPointLine) {
    const QString separator = ExportSeparator(1);
    const QString plain = TableExportText(TrialLayout(), "555", separator, false);
    const QString withLegend = TableExportText(TrialLayout(), "555", separator, true);
    ASSERT_TRUE(withLegend.startsWith(plain));
    const QStringList legend = withLegend.mid(plain.size()).split("\r\n");
    ASSERT_EQ(legend.size(), 44);  // 43 lines, each ended
    EXPECT_EQ(legend[0], "");
    EXPECT_EQ(legend[1], "Alarm Legend");
    EXPECT_EQ(legend[2], QString(39, '-'));
    EXPECT_EQ(legend[42], "!: Data Logged During SPAN Cal");
    EXPECT_EQ(legend[43], "");
}

TEST_F(TableExportTest, TheProposedName) {
    ProposedNameClock = [] { return QDateTime(QDate(2026, 3, 4), QTime(9, 7, 30)); };
    struct Case {
        const char* dataFile;
        const char* serial;
        int session;
        QString proposed;
    };
    const Case cases[] = {
        // Downloaded and not saved: model, serial and the time of day.
        {"", "1234", 1, "KiroVision IR-#1234_2026_3_4_9_7"},
        {"", "  1234 ", 1, "KiroVision IR-#1234_2026_3_4_9_7"},
        // A serial cannot lead out of the folder chosen.
        {"", "12/../34", 1, "KiroVision IR-#1234_2026_3_4_9_7"},
        {"", "..\\..\\x", 1, "KiroVision IR-#x_2026_3_4_9_7"},
        {"", "", 1, ""},
        // From a data file, whatever its extension.
        {"/data/unit7.vlt", "1234", 2, "unit7_Session_2_Export"},
        {"C:\\data\\unit7.hx3", "", 2, "unit7_Session_2_Export"},
    };
    for (const Case& c : cases) {
        CurrentDataFilePath = c.dataFile;
        const FileDialogRequest request = Export(c.serial, [] { return QString(); }, c.session);
        EXPECT_EQ(request.fileName, c.proposed) << c.dataFile << " / " << c.serial;
    }
}

TEST_F(TableExportTest, ACancelWritesNothingSaysNothingAndKeepsTheFolder) {
    test::MsgBoxRecorder boxes;
    const FileDialogRequest request = Export("555", [] { return QString(); });
    EXPECT_EQ(request.initialDirectory, "/nowhere/");
    EXPECT_EQ(request.flags, 0x806);
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_EQ(WriteDirectory, "/nowhere/");
}

TEST_F(TableExportTest, FileNamesOutsideTheCodePageStayReadable) {
    // Commas and characters Windows-1252 lacks in the data file's name.
    CurrentDataFilePath = folder.filePath(QString::fromUtf8("Ωunit,7 €.vlt"));
    test::MsgBoxRecorder boxes;
    const QString path = folder.filePath("names.csv");
    Export("555", [&] { return path; });
    const QList<QByteArray> lines = ReadAll(path).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[2], QByteArray("Filename:\t?unit,7 \x80.vlt\r"));
}

// A serial, a file name or a gas name holding the separator, quotes or line
// breaks breaks no line and no column, in either form; each reads back as
// its one line.
TEST_F(TableExportTest, TextsWithSeparatorsOrLineBreaksKeepTheirColumns) {
    const QString serial = "7,\"8\"\r\n9\t0";
    CurrentDataFilePath = folder.filePath("Site, \"North\"\r\nB\t1.vlt");
    TableExportLayout layout = TrialLayout();
    layout.Groups[2].Columns[0].Heading = "CO \"ppm\",\tmax\n";
    for (const QString& separator : {QStringLiteral(","), QStringLiteral("\t")}) {
        SCOPED_TRACE(separator == "," ? "comma" : "tab");
        const QString text = TableExportText(layout, serial, separator, false);
        const auto lines = test::SeparatedLines(ToAnsi(text), separator[0]);
        ASSERT_TRUE(lines);
        ASSERT_EQ(lines->size(), 9);
        const auto inField = [&](const QString& text) {
            const QString line = WithoutLineBreaks(text);
            return separator == "," ? line : QString(line).replace('\t', ' ');
        };
        EXPECT_EQ((*lines)[1], QStringList({"Serial#:", inField(serial)}));
        EXPECT_EQ((*lines)[2], QStringList({"Filename:", inField(FileNameFromPath(CurrentDataFilePath))}));
        ASSERT_EQ((*lines)[6].size(), 6);
        EXPECT_EQ((*lines)[6][3], inField(layout.Groups[2].Columns[0].Heading));
        EXPECT_EQ((*lines)[7].size(), 6);
        EXPECT_EQ((*lines)[8].size(), 6);
    }
}

TEST_F(TableExportTest, AFailedWriteSaysWhyAndKeepsTheOldFile) {
    struct Case {
        const char* name;
        int number;
        QString text;
    };
    const QString gap = "\r\n\r\n";
    const Case cases[] = {
        {"read-only", 70,
         "The select file is currently being used by another application!." + gap +
             "Please close the file in the another application or select a different filename."},
        {"folder gone", 68,
         "The selected drive is currently unavailable!  Please select a different file location to store the file!"},
        {"disk full", 61,
         "The selected drive or floppy disk is out of disk space!" + gap +
             "Please select a different drive to store the file or place a empty floppy disk into drive and try "
             "again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The disk that fills up is a real one: the export is smaller than a
        // page, so the system finds no room only when the file is flushed.
        std::optional<test::FullDisk> disk;
        if (c.number == 61) disk.emplace();
        const QString dir = disk ? disk->file(c.name) : folder.filePath(c.name);
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString path = dir + "/export.txt";
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old export\r\n");
        }
        std::function<QString()> answer = [&] { return path; };
        if (c.number == 70) QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (c.number == 68)
            answer = [&] {
                QDir(dir).removeRecursively();
                return path;
            };
        SessionDataSaved = false;
        test::MsgBoxRecorder boxes;
        {
            std::optional<test::FullDisk::Full> full;
            if (disk) full.emplace(disk->fill());
            Export("555", answer);
        }

        ASSERT_EQ(boxes.calls().size(), 1);
        EXPECT_EQ(boxes.calls()[0].title, "Data NOT Exported!");
        EXPECT_EQ(boxes.calls()[0].prompt, c.text);
        EXPECT_FALSE(SessionDataSaved);
        // The folder chosen is kept for the next dialog all the same.
        EXPECT_EQ(WriteDirectory, dir + "/");
        if (c.number != 68) {
            EXPECT_EQ(ReadAll(path), "old export\r\n");
            EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList{"export.txt"});
        }
    }
}

// An export longer than the room left on its disk, shorter than the write
// buffer (nothing fails before the last flush): no "Export Complete!",
// the old file whole; with room again the same export is written whole.
TEST_F(TableExportTest, AnExportLongerThanTheRoomLeftIsNoExport) {
    constexpr int Points = 200;  // about 13 KB: less than the write buffer holds
    SessionPointCount = Points;
    ResetTableModel(Points);
    for (int i = 0; i <= Points; ++i) {
        TableDates[i] = "05/06/26";
        TableTimes[i] = "01:02:03 PM";
        TableRuntimes[i] = "00:00:10";
        for (const int slot : {2, 13, 14, 16, 35}) TableColumnCells[slot][i].Text = QString::number(100 + i);
    }
    test::FullDisk disk;
    disk.write("export.txt", "old export\r\n");
    const auto answer = [&] { return disk.file("export.txt"); };
    test::MsgBoxRecorder boxes;
    {
        const auto full = disk.fill(4096);
        Export("555", answer);
    }
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Data NOT Exported!");
    EXPECT_TRUE(boxes.calls()[0].prompt.startsWith("The selected drive or floppy disk is out of disk space!"));
    EXPECT_EQ(disk.read("export.txt"), "old export\r\n");
    EXPECT_EQ(disk.entries(), QStringList{"export.txt"});

    Export("555", answer);
    ASSERT_EQ(boxes.calls().size(), 2);
    EXPECT_EQ(boxes.calls()[1].title, TrialName + " Session Data Export");
    const QByteArray written = disk.read("export.txt");
    EXPECT_GT(written.size(), 4096);
    EXPECT_TRUE(written.endsWith(QByteArray::number(100 + Points - 1) + "\r\n")) << written.right(80).toStdString();
}

TEST(FileErrorNumberTest, EachSystemReasonGivesItsMessageNumber) {
    const std::pair<int, int> cases[] = {
        {ENOSPC, 61}, {EDQUOT, 61}, {EFBIG, 61}, {EACCES, 70}, {EPERM, 70}, {EROFS, 70}, {ETXTBSY, 70}, {EBUSY, 70},
        {ENOENT, 68}, {ENOTDIR, 68}, {ENODEV, 68}, {ENXIO, 68}, {EIO, 57},       {ENOMEDIUM, 71},
        {0, 75},      {EINVAL, 75},  {ENAMETOOLONG, 75},
    };
    for (const auto& [reason, number] : cases) EXPECT_EQ(FileErrorNumber(reason), number) << reason;
}

// The data table's Export button reaches the family's layout through the
// registry, or says the export is not there.
TEST_F(TableExportTest, TheExportButtonUsesTheFamilysLayout) {
    SummaryFamily family;
    family.ZeroBasedSessions = true;
    family.ExportLayout = [](int model) {
        EXPECT_EQ(model, TrialModel);
        return TrialLayout();
    };
    RegisterSummaryFamily(TrialName, family);
    CurrentDataFilePath = "/data/log.kvr";
    CurrentSessionIndex = 2;
    test::MsgBoxRecorder boxes;
    test::FileDialogScope dialog;
    LoadedForm<frmVexaLiteDtable>().CB[0]->click();
    ASSERT_EQ(dialog.requests.size(), 1);
    // A family counting sessions from 0 names the session as the user counts it.
    EXPECT_EQ(dialog.requests[0].fileName, "log_Session_3_Export");

    RegisterSummaryFamily(TrialName, SummaryFamily{});
    LoadedForm<frmVexaLiteDtable>().CB[0]->click();
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("not available"));
    EXPECT_EQ(dialog.requests.size(), 1);
}

}  // namespace
