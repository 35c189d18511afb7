// The QC station's listings of a Dorrun, Sableon and Kiro configuration,
// compared with golden files, and their saving in the QC folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextEdit>

#include "core/Global.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_QCDump.h"
#include "link/frmQCMessage.h"
#include "platform/AnsiText.h"
#include "platform/Forms.h"
#include "support/FullQcFolder.h"
#include "support/Responders.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// Fixed moment passed to the two ...QCDiagnosticsLines builders so their heads match the golden
// files. The Write functions take no time, so their heads differ, and AfterHead cuts those heads
// away.
const QDateTime Now(QDate(2026, 12, 14), QTime(9, 5, 7));

// Builds a packed stamp with only year, month and day set. The year is stored as an offset from
// 1900, so 2009 packs as 109. The dereference takes packing to succeed for every date used here.
PackedTimestamp Stamp(int year, int month, int day) {
    UnpackedTimestamp parts{};
    parts[StampField::Year] = quint8(year - 1900);
    parts[StampField::Month] = quint8(month);
    parts[StampField::Day] = quint8(day);
    return *PackTimestamp(parts);
}

// A Dorrun or Sableon with a PH3 and an SO2 sensor, every sensor field
// numbered, an invalid O2 zero stamp and a clock without a month.
void DorrunSableonRecords() {
    // Resets the shared unit record first, so fields set by an earlier test do not leak into this
    // listing.
    DRSBUnit = {};
    DRSBUnit.SerialNumber = 41234;
    DRSBUnit.OptionFlagsText = " 0380A000 ";
    DRSBUnit.OptionFlags = {0x00, 0x03, 0x80, 0x00};  // peak, STEL and TWA options
    DRSBUnit.Settings = 0x24;                          // demonstration mode, vibrator
    DRSBUnit.SecurityInterval = 30;
    DRSBUnit.SamplingInterval = 1;
    DRSBUnit.LastFullCalDate = Stamp(2009, 11, 5);
    // A stored -1 lists as "Alarm Freq1  =  65535", its 16-bit unsigned reading.
    DRSBUnit.AlarmFrequency1 = -1;
    DRSBUnit.O2Installed = 1;
    DRSBUnit.TOX1SensorType = 9;
    DRSBUnit.TOX2SensorType = 3;
    DRSBUnit.ActivationTime = {0xFF, 0xFF, 0xFF, 0xFF};
    // Each limit is its index minus two. The Sableon's "TOX2 Max Span =  13" therefore comes from
    // index 15, and the first two limits are negative.
    for (std::size_t i = 0; i < DRSBUnit.ZeroSpanLimits.size(); ++i) DRSBUnit.ZeroSpanLimits[i] = qint32(i) - 2;
    DRSBUnit.IrDAStandbyTime = 5;
    // Slots 1 to 4 hold O2, LEL, TOX1 and TOX2, as the expected lines show. Slot 1's warning alarm
    // 195 lists as "19.5 %" and slot 3's 302 as "PH3 Warning Alarm = 3.02 ppm". Slot 4's danger
    // alarm 403 lists as "40.3 ppm", and its counts of 409 list as "H2S Sensor Counts = 409" on
    // the Sableon.
    for (std::size_t slot = 1; slot <= 4; ++slot) {
        DRSBSensorData s;
        const qint32 base = qint32(slot) * 100;
        s.CalGasConcentration = base + 1;
        s.WarningAlarm = slot == 1 ? 195 : base + 2;
        s.DangerAlarm = base + 3;
        // The all-zero stamp in slot 1 lists as "O2 Last Zero Cal = N/A". The other slots list "05
        // Mar 2005".
        s.LastZeroCal = slot == 1 ? PackedTimestamp{0, 0, 0, 0} : Stamp(2005, 3, 5);
        s.LastSpanCal = Stamp(2006, 12, 31);
        s.TempX = -qint32(slot);
        s.SensorCounts = base + 9;
        DRSBSensors[slot] = s;
    }
    InstrumentClock = {};
    // Month 0 makes the Dorrun listing print "Date =  01 Jan 2000 ". The rules test checks that
    // the clock record itself is left as it was.
    InstrumentClock.Month = 0;
    InstrumentClock.Hour = 3;
    InstrumentClock.Minute = 4;
    InstrumentClock.AmPmIndex = 1;
    FirmwareVersion = 1.72f;
}

// A KiroPro CO unit whose last zero calibration reads as no date.
void KiroRecords() {
    // Reset before filling, so values from an earlier Kiro setup do not carry over into this
    // listing.
    KPUnit = {};
    KPUnit.ModelName = "KiroPro";
    KPUnit.SerialNumber = 5678;
    KPUnit.OptionText = "0102";
    KPUnit.ConfigFlags = 4;
    KPUnit.SensorType = 1;
    // The listing prints this as "Datalogger Status = BlackBox", with its own capitals.
    KPUnit.DataloggerStatus = "Blackbox";
    KPUnit.LastFullCalDate = QDateTime(QDate(2012, 1, 2), QTime(9, 0));
    // A stored -2 lists as "Alarm Freq2  =  65534".
    KPUnit.AlarmFrequency2 = -2;
    KPSensor = {};
    KPSensor.WarningAlarm = 350;
    KPSensor.StelAlarm = 1000;
    // A zero calibration at midnight on 1 Jan 2000 lists as "CO Last Zero Cal = N/A".
    KPSensor.LastZeroCalDate = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    KPSensor.LastSpanCalDate = QDateTime(QDate(2012, 1, 3), QTime(10, 0));
    KPSensor.ZeroCalCurrent = -12;
    KPSensor.Gain = 77;
    InstrumentClock = {};
    InstrumentClock.Day = 5;
    InstrumentClock.Month = 3;
    // Day 5, month 3 and year 5 list as "Date =  05 Mar 2005 ".
    InstrumentClock.Year = 5;
    InstrumentClock.Hour = 12;
    FirmwareVersion = 6.92f;
}

// Ends each line with CR LF and converts the result to ANSI bytes, so the comparison with a golden
// file is byte for byte.
QByteArray Joined(const std::vector<QcLine>& lines) {
    QString text;
    for (const QcLine& line : lines) text += line.Text + "\r\n";
    return ToAnsi(text);
}

// Maps each line's text to its colour. Where two lines share a text, the later line's colour wins,
// so checks by text cannot tell repeated lines apart.
QMap<QString, quint32> Colours(const std::vector<QcLine>& lines) {
    QMap<QString, quint32> colours;
    for (const QcLine& line : lines) colours[line.Text] = line.Colour;
    return colours;
}

class QcDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishTables();
        VersionString = "V8.35";
        // Each test writes to a QC folder inside its own temporary app folder, created here. The
        // folder tests then remove or block it on purpose.
        qcDir = app.file("QC-absent");
        QDir().mkpath(qcDir);
    }
    // Unloads the display form, so the IsLoaded check in the next test starts from nothing.
    void TearDown() override { UnloadForm<frmQCDownloadDisplay>(); }

    // Dumps and keeps what the window showed when the operator saw it.
    void Dump(const std::function<void()>& dump) {
        // Answers every modal dialog at once with 0. Only the QC display's text and caption are
        // kept, but every dialog is counted. shownText is replaced at each display, so after two
        // dumps it holds the second one's text.
        ModalResponderScope responder([this](QDialog& dialog) {
            if (auto* display = dynamic_cast<frmQCDownloadDisplay*>(&dialog)) {
                shownText = display->rtb_Display->toPlainText();
                captions << display->windowTitle();
            }
            ++windowsShown;
            return 0;
        });
        dump();
    }
    // The Dorrun and Kiro writers both save to this same file, so after both dumps it holds the
    // later listing.
    QByteArray Written() const { return app.read("QC-absent/LDiag.txt"); }
    // The listing's lines after its date and time.
    static QByteArray AfterHead(const QByteArray& text) { return text.mid(text.indexOf("__________Fenlor")); }

    TempAppDir app;
    MsgBoxRecorder boxes;
    QString qcDir;
    QString shownText;
    QStringList captions;
    int windowsShown = 0;
};

}  // namespace

// Each case sets its records just before listing. The Dorrun and Sableon cases share
// DorrunSableonRecords, and the Kiro case replaces the clock.
TEST_F(QcDumpTest, ListingsMatchTheirGoldenFiles) {
    struct Case {
        const char* fixture;
        std::function<std::vector<QcLine>()> lines;
    };
    const Case cases[] = {
        {"qc/Dorrun_LDiag.txt", [] { DorrunSableonRecords(); return DR_SB_QCDiagnosticsLines(DorrunModel, Now); }},
        {"qc/Sableon_LDiag.txt", [] { DorrunSableonRecords(); return DR_SB_QCDiagnosticsLines(SableonModel, Now); }},
        {"qc/KiroPro_LDiag.txt", [] { KiroRecords(); return KP_KVL_KVR_QCDiagnosticsLines(KiroProModel, Now); }},
    };
    // The fixture name goes into the failure message, so a mismatch says which listing differed.
    for (const Case& c : cases) EXPECT_EQ(Joined(c.lines()), Fixture(c.fixture)) << c.fixture;
}

TEST_F(QcDumpTest, LinesThatShowTheListingsRules) {
    DorrunSableonRecords();
    // A copy of the clock taken before listing. The checks after the loop use it to show that the
    // month and day stay untouched, even though a date is printed for month 0.
    const InstrumentClockData clock = InstrumentClock;
    const auto dorrun = Colours(DR_SB_QCDiagnosticsLines(DorrunModel, Now));
    const auto sableon = Colours(DR_SB_QCDiagnosticsLines(SableonModel, Now));
    struct Case {
        const QMap<QString, quint32>* listing;
        const char* line;
        quint32 colour;
    };
    // Each case pairs a line with its expected colour in one listing. The Dorrun and Sableon lines
    // come from the same records, so the differences show model rules. For example, the Sableon
    // has no TWA option line and names the TOX slots CO and H2S rather than PH3 and SO2.
    const Case cases[] = {
        {&dorrun, "Version = V8.35 Rev: 0", 255},
        {&dorrun, "Date =  01 Jan 2000 ", 0x8000},           // the clock had no month
        {&dorrun, "Security Interval =  30", 0x8000},         // a number with its sign place
        {&dorrun, "Alarm Freq1  =  65535", 0x8000},
        {&dorrun, "Activation Time = N/A", 0x8000},           // an invalid stamp
        {&dorrun, "DEMO Mode = True", 0x8000},
        {&dorrun, "Vibrator Installed = True", 0x8000},
        {&dorrun, "__________O2 Sensor____________", 0},
        {&dorrun, "O2 Warning Alarm = 19.5 %", 0x800000},
        {&dorrun, "O2 Last Zero Cal = N/A", 0x800000},
        {&dorrun, "O2 Temp X Value = -1", 0x800000},
        {&dorrun, "LEL Last Zero Cal = 05 Mar 2005", 0x808080},
        {&dorrun, "PH3 Warning Alarm = 3.02 ppm", 0x80},
        {&dorrun, "SO2 Danger Alarm = 40.3 ppm", 255},
        {&sableon, "Display TWA Alarms = False", 0x8000},   // the Sableon has no TWA option
        {&sableon, "TOX2 Max Span =  13", 0x8000},
        {&sableon, "CO Warning Alarm = 30 ppm", 0x80},
        {&sableon, "H2S Sensor Counts = 409", 255},
    };
    for (const Case& c : cases) {
        // Asserting stops at a missing line, since value() would return 0 for it and give a
        // misleading colour failure.
        ASSERT_TRUE(c.listing->contains(c.line)) << c.line;
        EXPECT_EQ(c.listing->value(c.line), c.colour) << c.line;
    }
    // The peak option is set in OptionFlags, yet the Sableon listing leaves this line out.
    EXPECT_FALSE(sableon.contains("Display Peak Readings = True"));
    EXPECT_EQ(InstrumentClock.Month, clock.Month);
    EXPECT_EQ(InstrumentClock.Day, clock.Day);

    KiroRecords();
    // The Kiro's warning alarm of 350 lists as 35 ppm, and its zero calibration current keeps its
    // sign.
    const auto kiro = Colours(KP_KVL_KVR_QCDiagnosticsLines(KiroProModel, Now));
    for (const auto& [line, colour] :
         {std::pair<const char*, quint32>{"CO Last Zero Cal = N/A", 0xFF0000}, {"CO Warning Alarm = 35 ppm", 0xFF0000},
          {"CO Zero Cal Current = -12", 0xFF0000}, {"Datalogger Status = BlackBox", 0x8000},
          {"Date =  05 Mar 2005 ", 0x8000}, {"Alarm Freq2  =  65534", 0x8000}}) {
        ASSERT_TRUE(kiro.contains(line)) << line;
        EXPECT_EQ(kiro.value(line), colour) << line;
    }
}

TEST_F(QcDumpTest, TheListingIsSavedAndShownInAnEmptyWindow) {
    DorrunSableonRecords();
    // The Dorrun dump runs first, so the file and window checked below are the Kiro dump's.
    Dump([] { DR_SB_WriteQCDiagnostics(DorrunModel); });
    KiroRecords();
    Dump([] { KP_KVL_KVR_WriteQCDiagnostics(KiroProModel); });
    EXPECT_EQ(windowsShown, 2);
    // Both windows carry the same caption, whichever model wrote them.
    EXPECT_EQ(captions, (QStringList{"QC Data", "QC Data"}));
    EXPECT_TRUE(boxes.calls().isEmpty());
    // The saved file matches the Kiro golden file from the company line on, so the second dump
    // replaced the Dorrun listing instead of appending to it.
    EXPECT_EQ(AfterHead(Written()), AfterHead(Fixture("qc/KiroPro_LDiag.txt")));
    // Exactly one serial line means the window started empty rather than keeping the earlier
    // listing.
    EXPECT_EQ(shownText.count("Serial # = "), 1);
    EXPECT_FALSE(IsLoaded<frmQCDownloadDisplay>());
}

TEST_F(QcDumpTest, AMissingOrUnwritableFolderIsSaidAndTheWindowStillShows) {
    DorrunSableonRecords();
    // With the folder gone, the writer shows the supervisor message and still opens the window
    // with the listing.
    QDir(qcDir).removeRecursively();
    Dump([] { DR_SB_WriteQCDiagnostics(DorrunModel); });
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt,
              "QC Directory NOT Available.  Contact your Supervisor for proper QC Installation");
    EXPECT_EQ(windowsShown, 1);
    EXPECT_TRUE(shownText.contains("Name = Dorrun"));

    // A folder where the file goes: the save fails, the window is shown.
    QDir().mkpath(qcDir + "/LDiag.txt");
    Dump([] { DR_SB_WriteQCDiagnostics(DorrunModel); });
    ASSERT_EQ(boxes.calls().size(), 2);
    EXPECT_EQ(boxes.calls()[1].title, "Dorrun QC File File");
    EXPECT_TRUE(boxes.calls()[1].prompt.endsWith(" Please Contact Your Supervisor for assistance"));
    EXPECT_EQ(windowsShown, 2);
    // The failed save leaves the blocking directory as it was.
    EXPECT_TRUE(QFileInfo(qcDir + "/LDiag.txt").isDir());
}

TEST_F(QcDumpTest, AFullDiskIsSaidAndTheLastListingStaysWhole) {
    DorrunSableonRecords();
    FullDisk disk;
    // An earlier listing is already on the disk, and the failed write must not cut it short.
    disk.write("LDiag.txt", "the last listing\r\n");
    DumpOntoFullDisk(disk, [this] { Dump([] { DR_SB_WriteQCDiagnostics(DorrunModel); }); });
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Dorrun QC File File");
    // Numbered as every other file error with no room is.
    EXPECT_EQ(boxes.calls()[0].prompt, QcFileErrorPrompt(61, disk.noSpaceReason()));
    EXPECT_EQ(windowsShown, 1);
    EXPECT_EQ(disk.read("LDiag.txt"), "the last listing\r\n");
    // Only the earlier file remains, so the write left no partial or extra file beside it.
    EXPECT_EQ(disk.entries(), QStringList{"LDiag.txt"});
}
