// The scheduled automatic download from the wait to the results file: two
// docked test instruments are found, downloaded and saved under the
// automatic file names, and every step is logged.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTextEdit>
#include <memory>

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/frmFileSaveStatus.h"
#include "core/frmMain.h"
#include "link/DockedTestFamily.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "desktop/Waits.h"
#include "support/Responders.h"

using namespace fenlor;

namespace {

// Each entry is wrapped in CRLF on both sides, so two entries in a row are separated by two CRLFs,
// as the literal log in AnsweringNoShowsNoDetails spells out.
QString Entry(const QString& text) { return "\r\n" + text + "\r\n"; }

class AutoDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDir = app.path() + "/";
        IniPath = app.file("Fenlor.ini");  // the main window writes it when it closes
        test::LoadEnglishTables();
        // Scaled down for the tests and set back to 1.0 in TearDown.
        LinkTimeScale = 0.02;
        WindowsName = "Linux";
        InfraredInstalled = false;
        InfraredPortName.clear();
        Vexa5Detect = true;
        MinimizeFenlor = false;
        QDir(app.path()).mkdir("data");
        WriteDirectory = app.path() + "/data/";
        AutoDLPrefix = "SITE";
        // No docked instrument unless a test places one.
        SelectedComPorts = {0};
        SelectedComPortCount = 0;
    }
    void TearDown() override {
        // The clock is cleared so later tests read the real time again.
        frmFileSaveStatus::SetClock({});
        AutoDownloadMode = false;
        UnloadForm<frmDownload>();
        UnloadForm<frmMain>();
        SelectedComPorts = {0};
        SelectedComPortCount = 0;
        LinkTimeScale = 1.0;
    }

    // The time is captured by value, so frmFileSaveStatus reads the same fixed time until At is
    // called again.
    void At(const QTime& time) {
        frmFileSaveStatus::SetClock([time] { return time; });
    }
    // The automatic file name of today with a suffix.
    QString DataFile(const QString& suffix) const {
        const QDate today = QDate::currentDate();
        // Month and day come out without zero padding, because arg of an int adds none. An empty
        // suffix gives the plain name.
        return WriteDirectory +
               QString("SITE_%1_%2_%3%4.vx5").arg(today.month()).arg(today.day()).arg(today.year()).arg(suffix);
    }

    test::TempAppDir app;
};

// hours, minutes and amPm go into the auto-download settings. before is the clock while waiting
// and at is the clock once the download starts. waitText, selected and started are the texts
// expected for those times.
struct TimedRun {
    const char* name;
    int hours, minutes, amPm;
    QTime before, at;
    QList<int> ports;  // a docked instrument on each
    QString waitText, selected, started;
};

void PrintTo(const TimedRun& run, std::ostream* out) { *out << run.name; }

// In Midnight the set time is 12:00 AM and the clock jumps from 23:59:59 to 0:00:07, so the log
// shows the clock time 12:00:07 AM and not the set time. NoPortsChosen logs only the selected,
// started and completed entries.
const TimedRun TimedRuns[] = {
    {"Evening", 7, 30, 1, QTime(19, 29, 59), QTime(19, 30, 0), {1, 2},
     "Auto-Download begins at  07:30 PM    Current Time: 7:29:59 PM", "7:29:59 PM", "7:30:00 PM"},
    {"Midnight", 12, 0, 0, QTime(23, 59, 59), QTime(0, 0, 7), {1, 2},
     "Auto-Download begins at  12:00 AM    Current Time: 11:59:59 PM", "11:59:59 PM", "12:00:07 AM"},
    {"NoPortsChosen", 9, 5, 0, QTime(9, 4, 0), QTime(9, 5, 30), {},
     "Auto-Download begins at  09:05 AM    Current Time: 9:04:00 AM", "9:04:00 AM", "9:05:30 AM"},
};

class AutoDownloadAtTheSetTime : public AutoDownloadTest, public ::testing::WithParamInterface<TimedRun> {};

}  // namespace

TEST_P(AutoDownloadAtTheSetTime, DownloadsEveryDockedInstrument) {
    const TimedRun& c = GetParam();
    test::DockedTestFamily family;
    // The simulated instruments stay registered on their COM ports only while this vector holds
    // them.
    std::vector<std::unique_ptr<sim::DockedInstrument>> docked;
    for (int port : c.ports)
        docked.push_back(test::DockedTestFamily::Instrument(port, "log of COM" + QByteArray::number(port)));
    // A leading 0 goes in front of the chosen ports, and the count leaves it out, as SetUp does
    // with {0} and 0.
    SelectedComPorts = QList<int>{0} + c.ports;
    SelectedComPortCount = int(c.ports.size());
    AutoDLHours = c.hours;
    AutoDLMinutes = c.minutes;
    AutoDLAMPM = c.amPm;
    // A download earlier today already took the plain name.
    const QDate today = QDate::currentDate();
    // The plain name already exists, so the downloads are expected to be saved with suffixes "a"
    // then "b". The removals make the later reads see only files this run wrote.
    app.write("data/" + QFileInfo(DataFile("")).fileName(), "earlier");
    QFile::remove(DataFile("a"));
    QFile::remove(DataFile("b"));
    At(c.before);
    test::MsgBoxRecorder boxes;

    QString waitText, results;
    bool menusOffWhileWaiting = false;
    // For the wait dialog this records the label and whether the instrument menu was disabled,
    // ticks once while the clock is still before the set time, moves the clock to the set time and
    // ticks again to start. For the results dialog it captures the text. Every dialog returns 0.
    test::ModalResponderScope modals([&](QDialog& dialog) {
        if (auto* status = qobject_cast<frmFileSaveStatus*>(&dialog)) {
            waitText = status->lbl_Status->text();
            menusOffWhileWaiting = !LoadedForm<frmMain>().mnuInstrument->isEnabled();
            status->tmr_Auto_Download_Timer();  // one tick before the time
            At(c.at);
            status->tmr_Auto_Download_Timer();
        } else if (dialog.objectName() == "AutoDLResults") {
            results = dialog.findChild<QTextEdit*>("txtDebug")->toPlainText();
        }
        return 0;
    });
    StartAutoDownloadWait();
    // Waits up to 60000 ms for the run to clear AutoDownloadMode.
    ASSERT_TRUE(desktop::WaitUntil([] { return !AutoDownloadMode; }, 60000, desktop::LookAgainMs));
    // DataFile depends on today's date, so a run that crosses midnight cannot be checked.
    if (QDate::currentDate() != today) GTEST_SKIP() << "the date changed during the run";

    EXPECT_EQ(waitText, c.waitText);
    EXPECT_TRUE(menusOffWhileWaiting);
    EXPECT_TRUE(LoadedForm<frmMain>().mnuInstrument->isEnabled());
    EXPECT_FALSE(IsLoaded<frmDownload>());
    QString expected =
        Entry("Auto Download Selected at: " + c.selected) + Entry("Auto Download Started at: " + c.started);
    for (int port : c.ports) expected += Entry(QString("Vexa 5 FOUND on COM%1: at 9600,N,8,1").arg(port));
    const QStringList suffixes{"a", "b"};
    // Suffixes follow port order: the first port gets "a", the second "b".
    for (int i = 0; i < c.ports.size(); ++i) expected += Entry("New Data file: " + DataFile(suffixes[i]));
    expected += Entry("Auto Download Completed at " + c.started + "!");
    EXPECT_EQ(app.read(AutoDLResultsFileName), expected.toLatin1());
    EXPECT_EQ(family.savedFiles.size(), c.ports.size());
    for (int i = 0; i < c.ports.size(); ++i) {
        QFile saved(DataFile(suffixes[i]));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        // 16 is LogLength, so each saved file holds that port's log padded with NUL bytes.
        EXPECT_EQ(saved.readAll(), ("log of COM" + QByteArray::number(c.ports[i])).leftJustified(16, '\0'));
    }
    // The file that already existed under the plain name is left untouched.
    EXPECT_EQ(app.read("data/" + QFileInfo(DataFile("")).fileName()), "earlier");

    // The one message box is the closing question, and its prompt uses the clock time at, not the
    // set time.
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Show Details");
    EXPECT_EQ(boxes.calls()[0].prompt,
              "Auto Download Completed at " + MediumTimeText(c.at) + ".  Show Download Details?");
    // The results dialog shows the same log, with LF line ends instead of CRLF.
    EXPECT_EQ(results, QString(expected).replace("\r\n", "\n"));
}

INSTANTIATE_TEST_SUITE_P(AutoDownloadTest, AutoDownloadAtTheSetTime, ::testing::ValuesIn(TimedRuns),
                         [](const ::testing::TestParamInfo<TimedRun>& info) { return info.param.name; });

TEST_F(AutoDownloadTest, AFailedSaveIsLoggedAndTheNextInstrumentFollows) {
    test::DockedTestFamily family;
    // Only the first save attempt fails; later ones write normally.
    family.failingSaves = 1;
    const auto first = test::DockedTestFamily::Instrument(1, "first");
    const auto second = test::DockedTestFamily::Instrument(2, "second");
    SelectedComPorts = {0, 1, 2};
    SelectedComPortCount = 2;
    At(QTime(13, 0, 0));
    // 1:00 PM matches the clock set to 13:00, so the first tick starts the download.
    AutoDLHours = 1;
    AutoDLMinutes = 0;
    AutoDLAMPM = 1;
    const QDate today = QDate::currentDate();
    test::MsgBoxRecorder boxes;
    boxes.queueAnswers({Mb::No});
    test::ModalResponderScope modals([&](QDialog& dialog) {
        if (auto* status = qobject_cast<frmFileSaveStatus*>(&dialog)) status->tmr_Auto_Download_Timer();
        return 0;
    });
    StartAutoDownloadWait();
    ASSERT_TRUE(desktop::WaitUntil([] { return !AutoDownloadMode; }, 60000, desktop::LookAgainMs));
    if (QDate::currentDate() != today) GTEST_SKIP() << "the date changed during the run";
    const QString log = QString::fromLatin1(app.read(AutoDLResultsFileName));
    // The failed save writes nothing and leaves the plain name free, so the next instrument's
    // successful save takes that name.
    EXPECT_TRUE(log.contains(Entry(DataFile("") + " is an invalid filename") + Entry("New Data file: " + DataFile(""))))
        << log.toStdString();
    EXPECT_EQ(family.savedFiles, QStringList{DataFile("")});
    ASSERT_EQ(boxes.calls().size(), 1);  // only the question at the end: nobody is asked about the failed save
    EXPECT_EQ(boxes.calls()[0].title, "Show Details");
}

// No family and no ports are set up, so the log has only the selected, started and completed
// entries, and answering No means the results dialog never opens.
TEST_F(AutoDownloadTest, AnsweringNoShowsNoDetails) {
    At(QTime(13, 0, 0));
    AutoDLHours = 1;
    AutoDLMinutes = 0;
    AutoDLAMPM = 1;
    test::MsgBoxRecorder boxes;
    boxes.queueAnswers({Mb::No});
    bool resultsShown = false;
    test::ModalResponderScope modals([&](QDialog& dialog) {
        if (auto* status = qobject_cast<frmFileSaveStatus*>(&dialog)) status->tmr_Auto_Download_Timer();
        // The flag is OR-ed across every modal, so any appearance of the results dialog is caught.
        resultsShown |= dialog.objectName() == "AutoDLResults";
        return 0;
    });
    StartAutoDownloadWait();
    ASSERT_TRUE(desktop::WaitUntil([] { return !AutoDownloadMode; }, 60000, desktop::LookAgainMs));
    EXPECT_FALSE(resultsShown);
    EXPECT_EQ(app.read(AutoDLResultsFileName),
              "\r\nAuto Download Selected at: 1:00:00 PM\r\n\r\nAuto Download Started at: 1:00:00 PM\r\n"
              "\r\nAuto Download Completed at 1:00:00 PM!\r\n");
}
