// The summary window's commands reach the family of the data shown through
// its registry entry alone: a test family fills each slot the later families
// fill, under the model names the commands dispatch on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "platform/Forms.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/SummaryFamilies.h"
#include "views/frmSessionAlarmSummary.h"
#include "views/frmVexaAlarms.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// An event list window as the families load it: a File menu and the caption
// its own loading gave it.
class TrialEventList : public QDialog {
public:
    TrialEventList() {
        setObjectName("frmEventTable");
        setWindowTitle("Caption of its own loading");
        auto* bar = new QMenuBar(this);
        bar->addMenu("&File")->setObjectName("mnuFile");
        auto* layout = new QVBoxLayout(this);
        layout->setMenuBar(bar);
    }
    bool FileMenuShown() const { return findChild<QMenu*>("mnuFile")->menuAction()->isVisible(); }
};

class SummaryCommands : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishTables();
        SessionCount = 1;
        CurrentSessionIndex = 1;
        SessionPointCount = 10;
        EventCount = 0;
        SessionDataSaved = true;
        CurrentDataFilePath.clear();
    }
    void TearDown() override {
        SessionDataSaved = true;
        SessionCommentsModified = false;
        UnloadForm<frmVexaSummary>();
        UnloadForm<frmSessionAlarmSummary>();
        UnloadForm<frmVexaAlarms>();
        RestoreFamilyRegistries();
        CurrentDataFilePath.clear();
        SessionPointCount = 0;
        EventCount = 0;
    }

    // The summary window of model `code`, whose family is `family`.
    frmVexaSummary& Show(int code, SummaryFamily family) {
        RegisterSummaryFamily(InstrumentTypeNames[code], std::move(family));
        CurrentInstrumentType = code;
        return LoadedForm<frmVexaSummary>();
    }

    MsgBoxRecorder boxes;
};

TEST_F(SummaryCommands, PrintAsksForTheCodeOfTheModelName) {
    const std::pair<int, int> cases[] = {
        {1, 1},   {3, 3},   {4, 4},  {5, 5},  {6, 6},  {8, 8},  {9, 9},
        {10, 9},  // the KiroLtd prints as the KiroPro
        {12, 12}, {13, 13}, {14, 14},
        {7, 0},   {11, 0},  // names the printed summary does not know
    };
    for (const auto& [code, printCode] : cases) {
        QList<int> asked;
        SummaryFamily family;
        family.PrintSummary = [&](int c) { asked << c; };
        frmVexaSummary& form = Show(code, family);
        form.CB[5]->click();
        EXPECT_EQ(asked, printCode ? QList<int>{printCode} : QList<int>{}) << code;
        EXPECT_TRUE(form.CB[5]->isEnabled());
        UnloadForm<frmVexaSummary>();
    }
    // Neither an unknown name nor a model without a family says anything.
    CurrentInstrumentType = 2;
    LoadedForm<frmVexaSummary>().CB[5]->click();
    EXPECT_TRUE(boxes.calls().isEmpty());
    // A known name whose family cannot print yet says so.
    Show(5, SummaryFamily{}).CB[5]->click();
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("not available"));
}

TEST_F(SummaryCommands, EventsChecksTheCountHidesTheListsMenuAndSetsItsCaption) {
    TrialEventList list;
    int loads = 0;
    QString caption = "Dorrun Event List - (Serial #: 0012345)";
    SummaryFamily family;
    // Each load runs the list's own loading again, which sets its caption.
    family.LoadEventList = [&]() -> QDialog* {
        ++loads;
        list.setWindowTitle("Caption of its own loading");
        return &list;
    };
    family.EventListCaption = [&] { return caption; };
    frmVexaSummary& form = Show(12, family);
    QStringList shown;
    ModalResponderScope modal([&](QDialog& dialog) {
        shown << dialog.windowTitle();
        EXPECT_FALSE(list.FileMenuShown());
        return 0;
    });

    form.CB[8]->click();
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt, "There are no logged events for this instrument");
    EXPECT_EQ(boxes.calls()[0].title, "No Events Logged");
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::Exclamation);
    EXPECT_EQ(loads, 0);

    EventCount = 3;
    form.CB[8]->click();
    // A family that names no caption keeps the one the list's loading set.
    caption.clear();
    form.CB[8]->click();
    EXPECT_EQ(shown, QStringList({"Dorrun Event List - (Serial #: 0012345)", "Caption of its own loading"}));
    EXPECT_EQ(boxes.calls().size(), 1);
}

TEST_F(SummaryCommands, FamiliesWithoutAnEventListGetThePeakResetNote) {
    EventCount = 0;
    frmVexaSummary& form = Show(5, SummaryFamily{});
    QStringList shown;
    ModalResponderScope modal([&](QDialog& dialog) {
        shown << dialog.windowTitle();
        EXPECT_EQ(form.stb_Panels[1]->text(), UITexts[181]);
        return 0;
    });
    form.CB[8]->click();
    EXPECT_EQ(shown, QStringList{"Peak Reset Information"});
    EXPECT_EQ(AlarmSummaryMode, 20);
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(SummaryCommands, AnOwnTableWindowStillLoadedIsShownUnchanged) {
    QStringList ran;
    bool tableLoaded = true;
    int points = 0;
    SummaryFamily family;
    family.SessionPoints = [&] { return points; };
    family.ShowLoadedTable = [&] { return ran << "kept", tableLoaded; };
    family.ShowDataTable = [&] { ran << "built"; };
    family.ShowGraphs = [&] { ran << "graphs"; };
    frmVexaSummary& form = Show(6, family);

    // The count comes from the family, not from what was shown before.
    form.CB[3]->click();
    form.CB[4]->click();
    ASSERT_EQ(boxes.calls().size(), 2);
    EXPECT_EQ(boxes.calls()[0].title, "Data Table Error");
    EXPECT_EQ(boxes.calls()[1].prompt, UITexts[786]);
    EXPECT_TRUE(ran.isEmpty());

    points = 2;
    form.CB[3]->click();
    tableLoaded = false;
    form.CB[3]->click();
    form.CB[4]->click();
    EXPECT_EQ(ran, QStringList({"kept", "kept", "built", "graphs"}));
    EXPECT_EQ(SessionPointCount, 2);
}

TEST_F(SummaryCommands, AnOpenThatLeavesNoSessionClosesTheSummary) {
    for (const int sessionsLeft : {2, 0}) {
        SummaryFamily family;
        family.CloseWhenOpenLeavesNoSession = true;
        family.OpenDataFile = [&] {
            SessionCount = qint16(sessionsLeft);
            CurrentDataFilePath = "/data/events.drn";
        };
        frmVexaSummary& form = Show(12, family);
        form.mnuFileItem[0]->trigger();
        EXPECT_EQ(IsLoaded<frmVexaSummary>(), sessionsLeft > 0) << sessionsLeft;
        if (sessionsLeft) {
            EXPECT_EQ(form.windowTitle(), "Dorrun Session Summary - events.drn");
        }
        UnloadForm<frmVexaSummary>();
    }
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(SummaryCommands, CaptionWordsAfterOpenSaveAsAndInTheAlarmsText) {
    SummaryFamily ultra;
    ultra.ModelWord = [] { return QStringLiteral("Ozvi Ultra "); };
    ultra.OpenCaptionText = 777;
    ultra.OpenDataFile = [] { CurrentDataFilePath = "/data/k.kux"; };
    frmVexaSummary& form = Show(6, ultra);
    EXPECT_EQ(form.windowTitle(), "Ozvi Ultra  Session Summary");
    form.mnuFileItem[0]->trigger();
    EXPECT_EQ(form.windowTitle(), "Ozvi Ultra Session Summary Information - k.kux");
    QString action;
    ModalResponderScope modal([&](QDialog& dialog) {
        if (dialog.objectName() == "frmVexaAlarms") action = LoadedForm<frmVexaSummary>().stb_Panels[1]->text();
        return 0;
    });
    form.CB[6]->click();
    EXPECT_EQ(action, " Showing Ozvi Ultra  Alarm Settings...");
    UnloadForm<frmVexaSummary>();
    // The KiroLtd is captioned with the KiroPro, but its alarms are its own.
    frmVexaSummary& kiro = Show(10, SummaryFamily{});
    EXPECT_EQ(kiro.windowTitle(), "KiroPro/Ltd Session Summary");
    kiro.CB[6]->click();
    EXPECT_EQ(action, " Showing KiroLtd Alarm Settings...");
    UnloadForm<frmVexaSummary>();

    SummaryFamily vexaUltra;
    vexaUltra.SaveAsCaptionText = 753;
    vexaUltra.SaveDataFileAs = [] { return CurrentDataFilePath = "/data/v.vu", true; };
    frmVexaSummary& other = Show(4, vexaUltra);
    SessionDataSaved = false;
    other.mnuFileItem[3]->trigger();
    EXPECT_EQ(other.windowTitle(), "Vexa Ultra" + UITexts[753] + " - v.vu");
    EXPECT_TRUE(SessionDataSaved);
    EXPECT_TRUE(other.mnuFileItem[2]->isEnabled());
}

// Unattended, each File > Save of the Vexa Lite's own writer adds one entry
// to the results file, the saved path or the failure, and asks nothing.
TEST_F(SummaryCommands, AnUnattendedSaveLogsOneEntryAndShowsNoBox) {
    TempAppDir app;
    AppDirScope appDir(app.path());
    AutoDownloadMode = true;
    CurrentInstrumentType = 1;
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    const QString saved = app.file("PFX_3_4_2026.vlt");
    const QString unwritable = app.file("no such folder/PFX_3_4_2026.vlt");
    // A name that holds a line break (a prefix read so) is named on one line,
    // by the rule of every one-line box: CR LF is one blank.
    const QString broken = app.file("P\r\nFX_3_4_2026.vlt");
    for (const QString& path : {saved, unwritable, broken}) {
        CurrentDataFilePath = path;
        SessionDataSaved = false;
        form.mnuFileItem[2]->setEnabled(true);
        form.mnuFileItem[2]->trigger();
        EXPECT_EQ(SessionDataSaved, path != unwritable);
    }
    AutoDownloadMode = false;
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_EQ(app.read(AutoDLResultsFileName),
              ("\r\nNew Data file: " + saved + "\r\n\r\n" + unwritable + " is an invalid filename\r\n" +
               "\r\nNew Data file: " + app.file("P FX_3_4_2026.vlt") + "\r\n")
                  .toLatin1());
}

}  // namespace
