/*
 * Tests for the file and table helpers: the cell-mark functions that set a table cell's colour,
 * symbol and alarm flag, the sizing of the table model, default export file names, duration and
 * ppm-or-percent text, the instrument picture, storing a logo in an SQLite report database, grid
 * setup and the file error messages. The helpers are called directly, with globals such as
 * Language and the application folder set beforehand by each test. Message boxes go to a recorder,
 * and the database is read back through a connection owned by the test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "platform/MSFlexGrid.h"
#include "support/Responders.h"
#include "core/AlarmSymbols.h"
#include "views/frmVexaLiteDtable.h"  // the table model the marks fill

using namespace fenlor;

namespace {

// ---- Cell marks -----------------------------------------------------------------

struct MarkCase {
    const char* name;
    // This is the mark function under test, called on one cell.
    void (*mark)(TableCell&);
    // This is the ForeColor the cell must have after the mark.
    std::uint32_t color;
    std::optional<QString> symbol;  // nullopt: left as the builder had it
    std::optional<bool> alarm;      // nullopt: left as the builder had it
};

// The © sign is the needs-calibration symbol. It is also a text suffix that BareCellText keeps.
const QString Copyright = QString(QChar(0xA9));

// The expected result of each mark function. A colour is compared as a plain integer, so 255 and
// 0x8000 are exact ForeColor values.
const MarkCase MarkCases[] = {
    {"ClearCellMark", ClearCellMark, 0, QString(), false},
    {"MarkCellNotAvailable", MarkCellNotAvailable, 0xFF0000, "N/A", false},
    {"MarkCellPumpAttached", MarkCellPumpAttached, 0x8000, "P", std::nullopt},
    {"MarkCellPumpLowFlow", MarkCellPumpLowFlow, 255, "PLF", true},
    {"MarkCellPumpFailure", MarkCellPumpFailure, 255, "PF", true},
    {"MarkCellDilutionPumpFailure", MarkCellDilutionPumpFailure, 255, "DPF", true},
    {"MarkCellLeakDetection", MarkCellLeakDetection, 255, "L", std::nullopt},
    {"MarkCellNeedsCal", MarkCellNeedsCal, 255, Copyright, std::nullopt},
    {"MarkCellTWAAlarm", MarkCellTWAAlarm, 255, "*", true},
    {"MarkCellSTELAlarm", MarkCellSTELAlarm, 255, "*", true},
    {"MarkCellCeilingAlarm", MarkCellCeilingAlarm, 255, "*", true},
    {"MarkCellLELFault", MarkCellLELFault, 255, "LFX", true},
    {"MarkCellLELOverrange", MarkCellLELOverrange, 255, "ORX", true},
    {"MarkCellO2TooLowForLEL", MarkCellO2TooLowForLEL, 255, "O2LX", true},
    {"MarkCellAmbientO2TooLow", MarkCellAmbientO2TooLow, 255, "AO2L", true},
    {"MarkCellMissingSensor", MarkCellMissingSensor, 255, "MX", true},
    {"MarkCellTemperatureAlarm", MarkCellTemperatureAlarm, 255, "T", true},
    {"MarkCellOverrange", MarkCellOverrange, 255, "R", true},
    {"MarkCellLowBattery", MarkCellLowBattery, 255, "LB", true},
    {"MarkCellDeadBattery", MarkCellDeadBattery, 255, "DB", true},
    {"MarkCellDeadBatteryShutdown", MarkCellDeadBatteryShutdown, 255, "DBS", true},
    {"MarkCellSpanCalData", MarkCellSpanCalData, 255, "!", true},
    {"MarkCellAlarmD", MarkCellAlarmD, 255, "D", true},
    {"MarkCellWarning", MarkCellWarning, 255, "W", true},
    {"MarkCellPeakReset", MarkCellPeakReset, 0x8000, std::nullopt, true},
};

// The parameter is the value every alarm-symbol switch gets. The destructor turns them all back on
// so later tests are unaffected.
class CellMarks : public ::testing::TestWithParam<bool> {
protected:
    ~CellMarks() override { ShowAllAlarmSymbols(); }
};

// The builders decide which switch a rule tests (some mark overrange or
// needs-calibration cells with no switch at all), so a mark applies whatever
// the switches say; the run with every switch off shows no mark filters.
TEST_P(CellMarks, SetColourSymbolAndAlarmAndKeepTheRest) {
    // AlarmSymbolSwitches holds pointers to global flags, so this loop flips the real switches.
    for (bool* on : AlarmSymbolSwitches) *on = GetParam();
    // The count check fails if the table and the number 25 ever disagree.
    EXPECT_EQ(std::size(MarkCases), 25u);
    for (const MarkCase& c : MarkCases) {
        for (bool alarmBefore : {false, true}) {
            // Every case starts from the same cell, once with the alarm flag off and once with it
            // on. A mark that leaves the symbol or the flag alone then shows the old value.
            TableCell cell{"12.3*", 0x123456, "old", alarmBefore};
            c.mark(cell);
            // Only the peak-reset mark replaces the text, with "RESET". Every other mark keeps the
            // "12.3*" text.
            const bool peakReset = c.mark == MarkCellPeakReset;
            SCOPED_TRACE(std::string(c.name) + (alarmBefore ? " on an alarm cell" : " on a plain cell"));
            EXPECT_EQ(cell.Text, peakReset ? "RESET" : "12.3*");
            EXPECT_EQ(cell.ForeColor, c.color);
            // When the case's symbol is nullopt, the cell must still hold "old".
            EXPECT_EQ(cell.Symbol, c.symbol.value_or("old"));
            EXPECT_EQ(cell.Alarm, c.alarm.value_or(alarmBefore));
        }
    }
}

// The suite runs twice, named SwitchesOn and SwitchesOff after the parameter.
INSTANTIATE_TEST_SUITE_P(AlarmSymbolSwitches, CellMarks, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "SwitchesOn" : "SwitchesOff"; });

// The pump-attached mark does not touch the alarm flag. Only the clear before it turns off the
// alarm left over from the cell's last use.
TEST(CellMarks, BuilderSequenceClearsBeforeTheMark) {
    TableCell cell{"20.9", 255, "*", true};  // left from the cell's previous use
    ClearCellMark(cell);
    MarkCellPumpAttached(cell);
    EXPECT_EQ(cell, (TableCell{"20.9", 0x8000, "P", false}));
}

// Resetting to 4 points gives each slot from 1 to TableSlotCount five cells, one more than the
// count. The Runtimes, Times and Dates arrays get the same size. Slot 0 stays empty.
TEST(TableModel, ResetSizesEverySlotWithOneSpareCell) {
    // Slot 13 is filled with marked cells first, so the test shows the reset replaces old cells
    // with default ones.
    TableColumnCells[13].assign(3, TableCell{"x", 255, "*", true});
    TableDataReady = true;
    ResetTableModel(4);
    EXPECT_TRUE(TableColumnCells[0].empty());
    for (int slot = 1; slot <= TableSlotCount; ++slot) ASSERT_EQ(TableColumnCells[slot].size(), 5u) << slot;
    EXPECT_EQ(TableColumnCells[13][1], TableCell{});
    EXPECT_EQ(TableRuntimes.size(), 5u);
    EXPECT_EQ(TableTimes.size(), 5u);
    EXPECT_EQ(TableDates.size(), 5u);
}

// Each count is negative, above TableMaxPoints, near the 32-bit limit or one past it. Each is
// refused, and the model is emptied, not left at the size 4 set just before.
TEST(TableModel, ACountNoDataloggerHoldsSizesNothing) {
    for (qint64 count : {qint64(-1), qint64(TableMaxPoints) + 1, qint64(2'000'000'000), qint64(2'147'483'647),
                         qint64(2'147'483'648)}) {
        ResetTableModel(4);
        EXPECT_FALSE(ResetTableModel(count)) << count;
        for (int slot = 1; slot <= TableSlotCount; ++slot) ASSERT_TRUE(TableColumnCells[slot].empty()) << count;
        EXPECT_TRUE(TableRuntimes.empty()) << count;
        EXPECT_TRUE(SessionAlarmCodes.empty()) << count;
    }
    // TableMaxPoints itself is accepted, giving TableMaxPoints + 1 dates.
    EXPECT_TRUE(ResetTableModel(TableMaxPoints));
    EXPECT_EQ(TableDates.size(), std::size_t(TableMaxPoints) + 1);
    // A count of 0 fits 3600, while 3601 does not. A count above TableMaxPoints is refused when
    // the second argument is 20000.
    EXPECT_TRUE(TablePointCountFits(0, 3600));
    EXPECT_FALSE(TablePointCountFits(3601, 3600));
    EXPECT_FALSE(TablePointCountFits(TableMaxPoints + 1, 20000));
    // Resetting to 0 shrinks the model back after the largest size.
    ResetTableModel(0);
}

// Only the trailing "*" alarm mark is stripped. The © before it stays, and "N/A" is unchanged.
TEST(TableModel, BareTextDropsTheAlarmMark) {
    EXPECT_EQ(BareCellText({"12.4*", 255, "*", true}), "12.4");
    EXPECT_EQ(BareCellText({"12.4" + Copyright + "*", 255, "*", true}), "12.4" + Copyright);
    EXPECT_EQ(BareCellText({"N/A", 0xFF0000, "N/A", false}), "N/A");
}

// ---- Default export names ---------------------------------------------------

TEST(BuildDefaultExportFileName, FromTheOpenDataFile) {
    struct Case {
        const char* path;
        const char* suffix;
        const char* expected;
    } cases[] = {
        {"C:\\DB\\abc.vlt", "Export", "abc_Export"},
        {"/home/user/data/abc.vlt", "Session_3_Export", "abc_Session_3_Export"},
        {"/data/run.2024.vx5", "Export", "run_Export"},  // up to the first "."
        {"/data/abc.vlt", "", "abc_"},
        {"C:\\DB\\noext", "Export", "noext"},  // no "." in the name: as it is
        {"/data.d/noext", "Export", "noext"},  // a "." in a folder does not count
    };
    // The serial is passed by reference and trimmed in place even when a path is given. The name
    // is then the file name up to its first dot, then "_" and the suffix.
    for (const Case& c : cases) {
        QString serial = "  1234 ";
        EXPECT_EQ(BuildDefaultExportFileName(c.path, c.suffix, 1, serial, "O2"), c.expected) << c.path;
        EXPECT_EQ(serial, "1234");
    }
}

// This builds "_year_month_day_hour_minute" from plain integers with no zero padding, the same
// stamp the export name ends with.
QString StampOf(const QDateTime& t) {
    return QStringLiteral("_%1_%2_%3_%4_%5")
        .arg(t.date().year())
        .arg(t.date().month())
        .arg(t.date().day())
        .arg(t.time().hour())
        .arg(t.time().minute());
}

// With no path, the name is the model's name, "-#", the trimmed serial and the time stamp. Models
// 9 and 10 are named by sensor (O2 versus any other), and model 13 takes kiroUnitModel as its
// name.
TEST(BuildDefaultExportFileName, FromTheSerialNumberAndTheTime) {
    struct Case {
        int model;
        const char* sensor;
        const char* kiroUnitModel;
        const char* name;
    } cases[] = {
        {1, "O2", "", "Vexa Lite"},
        {5, "O2", "", "Vexa 5"},
        {9, "O2", "", "OzviPro"},
        {10, "O2", "", "OzviLtd"},
        {9, "CO", "", "KiroPro"},
        {10, "H2S", "", "KiroLtd"},
        {13, "CH4", "KiroVision IR", "KiroVision IR"},
        {13, "CH4", "KiroVision EX", "KiroVision EX"},
    };
    for (const Case& c : cases) {
        QString serial = " 00815\t";
        // The time is read before and after the call, so a minute that rolls over during the call
        // still matches one of the two stamps.
        const QDateTime before = QDateTime::currentDateTime();
        const QString name = BuildDefaultExportFileName("", "Export", c.model, serial, c.sensor, c.kiroUnitModel);
        const QDateTime after = QDateTime::currentDateTime();
        const QString prefix = QString(c.name) + "-#00815";
        EXPECT_TRUE(name == prefix + StampOf(before) || name == prefix + StampOf(after)) << name.toStdString();
        EXPECT_EQ(serial, "00815");
    }
}

// With no path and a blank serial there is nothing to build a name from, so the result is empty.
// The serial is still trimmed to "".
TEST(BuildDefaultExportFileName, NoFileAndNoSerialGivesNoName) {
    QString serial = "   ";
    EXPECT_EQ(BuildDefaultExportFileName("", "Export", 1, serial, "O2"), "");
    EXPECT_EQ(serial, "");
}

// ---- Calibration dates, durations, concentrations ---------------------------------

TEST(FormatDuration, LettersAndTranslatedUnits) {
    // English texts are loaded so the translated units come out as hr, min and sec.
    Language = "English";
    LoadUITexts();
    struct Case {
        qint32 seconds;
        const char* letters;
        const char* words;
    } cases[] = {
        {0, " 00 s", " 00 sec"},
        {5, " 05 s", " 05 sec"},
        {59, " 59 s", " 59 sec"},
        {60, " 1 m 00 s", " 1 min 00 sec"},
        {3599, " 59 m 59 s", " 59 min 59 sec"},
        {3600, " 1 h 0 m 00 s", " 1 hr 0 min 00 sec"},
        {3725, " 1 h 2 m 05 s", " 1 hr 2 min 05 sec"},
        {65535, " 18 h 12 m 15 s", " 18 hr 12 min 15 sec"},
        {360000, " 100 h 0 m 00 s", " 100 hr 0 min 00 sec"},
        {-5, " 00 s", " 00 sec"},  // a negative duration clamps to 0
    };
    // Seconds are always two digits. Minutes appear from 60 s and hours from 3600 s, both
    // unpadded. For example, 3725 is 1 h, 2 m and 5 s, which gives " 1 h 2 m 05 s". Hours are not
    // capped, so 360000 gives 100 h.
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDurationHMS(c.seconds), c.letters) << c.seconds;
        EXPECT_EQ(FormatDurationTranslated(c.seconds), c.words) << c.seconds;
    }
}

TEST(FormatPpmOrPercent, PpmBelowOnePercentPercentAbove) {
    struct Case {
        qint32 value;
        qint16 multiplier;
        const char* expected;
    } cases[] = {
        {9999, 1, "9999 ppm"},    {10000, 1, " 1.00 %"},    {-999, 1, "N/A"},
        {-998, 1, "-998 ppm"},    {0, 1, "0 ppm"},          {999, 10, "9990 ppm"},
        {1000, 10, " 1.00 %"},    {12345, 10, " 12.35 %"},  {5000, 0, "0 ppm"},
        {-500, 10, "-5000 ppm"}, {2000000, 30000, " 6000000.00 %"},  // no overflow
    };
    for (const Case& c : cases) EXPECT_EQ(FormatPpmOrPercent(c.value, c.multiplier), c.expected) << c.value;
}

// ---- Instrument picture ---------------------------------------------------------

TEST(LoadInstrumentPicture, LoadsTheModelIconFromTheApplicationFolder) {
    // The icon files are taken from the folder named by FENLOR_BIN_DIR.
    test::AppDirScope dir(qEnvironmentVariable("FENLOR_BIN_DIR"));
    QWidget window;
    // The label is a child of the window, so Qt deletes it with the window.
    auto* image = new QLabel(&window);
    LoadInstrumentPicture(image, "HVX3.Ico");
    EXPECT_FALSE(image->pixmap().isNull());
    // isVisibleTo is used because the window itself is never shown.
    EXPECT_TRUE(image->isVisibleTo(&window));
}

// An empty temporary folder has no icon, so the label is hidden with no picture and no error box.
TEST(LoadInstrumentPicture, HidesTheImageWhenTheFileIsMissing) {
    test::TempAppDir app;
    test::AppDirScope dir(app.path());
    QWidget window;
    auto* image = new QLabel(&window);
    LoadInstrumentPicture(image, "HVX3.Ico");
    EXPECT_FALSE(image->isVisibleTo(&window));
    EXPECT_TRUE(image->pixmap().isNull());
}

// ---- Logo in the report database -------------------------------------------------

class ReportLogo : public ::testing::Test {
protected:
    // Each test gets an 8 × 6 PNG built in memory and written out, a text file that is not a
    // picture, and a database path that does not exist yet.
    ReportLogo() {
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QBuffer buffer(&logoBytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        app.write("logo.png", logoBytes);
        app.write("notes.txt", "not a picture");
        dbPath = app.file("SumReport.db");
    }

    // Runs statements on the database with a connection of the test's own.
    template <class F>
    void WithDb(F work) {
        {
            // The connection has its own name so it does not touch the default connection. The
            // inner block destroys `db` before removeDatabase, since Qt warns if a connection is
            // removed while still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "logo-test");
            db.setDatabaseName(dbPath);
            ASSERT_TRUE(db.open());
            work(db);
            db.close();
        }
        QSqlDatabase::removeDatabase("logo-test");
    }

    void MakeTable(const QString& table, int rows, const QByteArray& oldLogo = {}) {
        WithDb([&](QSqlDatabase& db) {
            QSqlQuery q(db);
            // The table name is double-quoted so a name with a space works.
            ASSERT_TRUE(q.exec(QString(R"(CREATE TABLE "%1" ("Title" TEXT, "User_Logo" BLOB))").arg(table)));
            for (int i = 1; i <= rows; ++i) {
                q.prepare(QString(R"(INSERT INTO "%1" ("Title", "User_Logo") VALUES (?, ?))").arg(table));
                q.addBindValue(QString("row %1").arg(i));
                // An empty oldLogo stores SQL NULL, not an empty blob.
                q.addBindValue(oldLogo.isNull() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(oldLogo));
                ASSERT_TRUE(q.exec());
            }
        });
    }

    // Logos are read in rowid order. A NULL stays a null QVariant.
    QList<QVariant> Logos(const QString& table) {
        QList<QVariant> logos;
        WithDb([&](QSqlDatabase& db) {
            QSqlQuery q(QString(R"(SELECT "User_Logo" FROM "%1" ORDER BY rowid)").arg(table), db);
            while (q.next()) logos.append(q.value(0));
        });
        return logos;
    }

    test::TempAppDir app;
    QByteArray logoBytes;
    QString dbPath;
};

// Only the first row gets the logo, equal to the file's bytes. The second row stays NULL.
TEST_F(ReportLogo, StoresThePictureFileByteForByteInTheFirstRow) {
    MakeTable("SumTable", 2);
    ASSERT_TRUE(StoreUserLogoInReportDb(dbPath, "SumTable", app.file("logo.png")));
    const QList<QVariant> logos = Logos("SumTable");
    ASSERT_EQ(logos.size(), 2);
    EXPECT_EQ(logos[0].toByteArray(), logoBytes);
    EXPECT_TRUE(logos[1].isNull());
}

// A table name containing a space must also work.
TEST_F(ReportLogo, TableNamesAreQuotedIdentifiers) {
    MakeTable("Labels General", 1);
    ASSERT_TRUE(StoreUserLogoInReportDb(dbPath, "Labels General", app.file("logo.png")));
    EXPECT_EQ(Logos("Labels General").value(0).toByteArray(), logoBytes);
}

// "NONE" in either case clears an existing logo to NULL and succeeds. The database is deleted on
// each pass so the table starts fresh.
TEST_F(ReportLogo, NoneInAnyCaseClearsThePicture) {
    for (const char* none : {"NONE", "None"}) {
        QFile::remove(dbPath);
        MakeTable("SumTable", 1, "old logo");
        ASSERT_TRUE(StoreUserLogoInReportDb(dbPath, "SumTable", none)) << none;
        const QVariant logo = Logos("SumTable").value(0);
        EXPECT_TRUE(logo.isNull()) << none;
    }
}

// A missing file, a file that is not a picture and a missing table all fail, and the logo already
// stored stays as it was.
TEST_F(ReportLogo, FailuresLeaveTheDatabaseAsItWas) {
    MakeTable("SumTable", 1, "old logo");
    EXPECT_FALSE(StoreUserLogoInReportDb(dbPath, "SumTable", app.file("missing.bmp")));
    EXPECT_FALSE(StoreUserLogoInReportDb(dbPath, "SumTable", app.file("notes.txt")));
    EXPECT_FALSE(StoreUserLogoInReportDb(dbPath, "NoSuchTable", app.file("logo.png")));
    EXPECT_EQ(Logos("SumTable").value(0).toByteArray(), "old logo");
}

// A table with no rows fails. A missing database fails too, and is not created by the attempt.
TEST_F(ReportLogo, AnEmptyTableOrAMissingDatabaseStoresNothing) {
    MakeTable("SumTable", 0);
    EXPECT_FALSE(StoreUserLogoInReportDb(dbPath, "SumTable", app.file("logo.png")));
    EXPECT_TRUE(Logos("SumTable").isEmpty());
    const QString missing = app.file("Missing.db");
    EXPECT_FALSE(StoreUserLogoInReportDb(missing, "SumTable", app.file("logo.png")));
    EXPECT_FALSE(QFile::exists(missing));
}

// ---- Table grid ---------------------------------------------------------------

TEST(SetupTableGrid, ScrollBarsGridLinesResizingAndNoFocusRectangle) {
    // The grid starts from settings unlike the ones SetupTableGrid applies, so each expected value
    // is visibly its doing.
    MSFlexGrid grid;
    grid.SetScrollBars(MSFlexGrid::ScrollNone);
    grid.SetGridLines(MSFlexGrid::GridNone);
    SetupTableGrid(grid);
    EXPECT_EQ(grid.ScrollBars(), MSFlexGrid::ScrollBoth);
    EXPECT_EQ(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(grid.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(grid.GridLines(), MSFlexGrid::GridFlat);
    EXPECT_TRUE(grid.showGrid());
    EXPECT_EQ(grid.AllowUserResizing(), MSFlexGrid::ResizeBoth);
    EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(grid.verticalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(grid.FocusRect(), MSFlexGrid::FocusNone);
}

// ---- Messages -------------------------------------------------------------------

TEST(FileMessages, EndOfFileMessages) {
    // Each message gives one recorded box, and both share the same title and Critical style.
    test::MsgBoxRecorder boxes;
    ShowDataloggerEofMessage();
    ShowSessionEofMessage();
    ASSERT_EQ(boxes.calls().size(), 2);
    EXPECT_EQ(boxes.calls()[0].prompt,
              "The End of the File was reached before all Datalogger records were found.  DL Data is imcomplete.  "
              "The older sessions will be missing data!");
    EXPECT_EQ(boxes.calls()[1].prompt,
              "The End of the File was reached before all reported session data was found.  Session Data is "
              "imcomplete and no Datalogger records will be read!");
    for (const MsgBoxCall& call : boxes.calls()) {
        EXPECT_EQ(call.title, "File Read Error: EOF Incountered");
        EXPECT_EQ(call.buttons, Mb::Critical);
    }
}

// Error 57 and error 68 share one text. A number not in the table, such as 53, gets the general
// text with the number inside it.
TEST(FileMessages, ExportErrorByNumber) {
    Language = "English";
    LoadUITexts();
    const QString unavailable =
        "The selected drive is currently unavailable!  Please select a different file location to store the file!";
    struct Case {
        int number;
        QString text;
    } cases[] = {
        {57, unavailable},
        {68, unavailable},
        {61, "The selected drive or floppy disk is out of disk space!\r\n\r\nPlease select a different drive to "
             "store the file or place a empty floppy disk into drive and try again."},
        {70, "The select file is currently being used by another application!.\r\n\r\nPlease close the file in the "
             "another application or select a different filename."},
        {71, "The selected drive or floppy disk is NOT ready!\r\n\r\nPlease select a different drive to store the "
             "file or insert floppy disk into drive and try again."},
        {53, "Error:53\r\n\r\nAn error occurred file exporting the data!\r\n\r\nPlease try selecting a different "
             "filename and location and try again."},
    };
    for (const Case& c : cases) {
        test::MsgBoxRecorder boxes;
        // The wait cursor is pushed twice, and after the call none is left, so
        // ShowFileErrorMessage removes every override, not just one.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ShowFileErrorMessage(c.number);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the arrow is back";
        ASSERT_EQ(boxes.calls().size(), 1);
        EXPECT_EQ(boxes.calls()[0].prompt, c.text) << c.number;
        EXPECT_EQ(boxes.calls()[0].title, "Data NOT Exported!");
        EXPECT_EQ(boxes.calls()[0].buttons, Mb::Critical);
    }
}

}  // namespace
