// Every window of Fenlor, opened as a user opens it (a session of each family
// loaded where it shows one), in each state that changes what it shows:
// Alt with a letter reaches only a visible, enabled control or menu whose
// caption shows that letter, and each that shows one; the items of its
// menus likewise take their letters. No hidden or disabled control or menu
// takes a key. Where the program's own captions give two controls of one
// page the same letter, Qt moves through them in turn: those clashes are
// listed below and kept.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

#include "config_editor/ConfigTestFamily.h"
#include "config_editor/frmKIROConfig.h"
#include "core/Global.h"
#include "core/OneLineEditors.h"
#include "core/SearchResultsWindow.h"
#include "core/UITexts.h"
#include "core/frmAbout.h"
#include "core/frmDetails.h"
#include "core/frmFileSaveStatus.h"
#include "core/frmMain.h"
#include "core/frmMessageBox.h"
#include "core/frmSearchOptions.h"
#include "core/frmSetup.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"
#include "families/vexa5/Vexa5_Summary.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "families/vexaultra_kiroultra/KiroUltraConfigFixtures.h"
#include "families/vexaultra_kiroultra/KiroUltra_Configure.h"
#include "families/vexaultra_kiroultra/KiroUltra_Summary.h"
#include "families/vexaultra_kiroultra/VexaUltra_Summary.h"
#include "graphs/frmGraphOptions.h"
#include "graphs/frmKIROGraph.h"
#include "graphs/frmVexaLiteGraphs.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "link/frmQCMessage.h"
#include "platform/Forms.h"
#include "platform/SingleInstance.h"
#include "support/AccessKeys.h"
#include "support/LongestSessions.h"
#include "support/Responders.h"
#include "views/frmEventTable.h"
#include "views/frmKIRODtable.h"
#include "views/frmSessionAlarmSummary.h"
#include "views/frmShowAlarmSymbols.h"
#include "views/frmVexaAlarms.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// The clashes the program's own captions make, kept: Qt gives each of the
// controls the focus in turn (Space then presses it), and moves through
// the menu items in turn (Return then runs one).
const QStringList KeptClashes = {
    // The options dialog's Printing and Data Export pages: "&Current
    // Session", "&Comma Delimited ...", the logo's "&Clear" and Cancel; in
    // French Cancel is "&Annuler", beside "&All Sessions".
    R"k(frmSearchOptions: Alt+C: opt_KIRO_Summary_Print(0) "&Current Session", CB(3) "&Clear", CB(1) "&Cancel")k",
    R"k(frmSearchOptions: Alt+C: opt_Data_Export_File_Format(2) "&Comma Delimited (Value in Quotes)", CB(1) "&Cancel")k",
    // The main window's context menu in French: "Vexa &Lite..." and
    // "Configuration &Liaison...".
    R"k(frmMain: menu mnuContext: L: mnuContextItem(8) "Vexa &Lite...", mnuContextItem(16) "Configuration &Liaison...")k",
    R"k(frmSearchOptions: Alt+A: opt_KIRO_Summary_Print(1) "&All Sessions", CB(1) "&Annuler")k",
    R"k(frmSearchOptions: Alt+C: opt_KIRO_Summary_Print(0) "&Current Session", CB(3) "&Clear")k",
    // The search results' context menu: "&Communcation Details" and "&Configure".
    R"k(frmDownload: menu mnuContext: C: mnuContextItem(3) "&Communcation Details", mnuContextItem(6) "&Configure")k",
    // The graph rows of TOX2 and TOX3 read name & " &Graph" (in French
    // " &Graph" & name); the widest sessions name both gases alike.
    R"k(frmVexaLiteGraphs: menu mnuGraphItem(1) "&Zoom...": G: mnuZoomItem(4) "WWWWW &Graph", mnuZoomItem(5) "WWWWW &Graph")k",
    R"k(frmVexaLiteGraphs: menu mnuGraphItem(2) "&Full Size...": G: mnuFullSizeItem(4) "WWWWW &Graph", mnuFullSizeItem(5) "WWWWW &Graph")k",
    R"k(frmVexaLiteGraphs: menu mnuGraphItem(4) "&Print...": G: mnuPrintItem(4) "WWWWW &Graph", mnuPrintItem(5) "WWWWW &Graph")k",
    R"k(frmVexaLiteGraphs: menu mnuGraphItem(1) "&Zoom...": G: mnuZoomItem(4) " &Graph WWWWW", mnuZoomItem(5) " &Graph WWWWW")k",
    R"k(frmVexaLiteGraphs: menu mnuGraphItem(2) "&Full Size...": G: mnuFullSizeItem(4) " &Graph WWWWW", mnuFullSizeItem(5) " &Graph WWWWW")k",
    R"k(frmVexaLiteGraphs: menu mnuGraphItem(4) "&Print...": G: mnuPrintItem(4) " &Graph WWWWW", mnuPrintItem(5) " &Graph WWWWW")k",
    // The graph options' "&Alarm Setting" and the French Cancel.
    R"k(frmGraphOptions: Alt+A: opt_Scaling(1) "&Alarm Setting", CB(1) "&Annuler")k",
    R"k(frmVexaLiteGraphs: menu mnuGraphItem(1) "&Zoom...": G: mnuZoomItem(4) "WWWW &Graph", mnuZoomItem(5) "WWWWW &Graph")k",
    R"k(frmVexaLiteGraphs: menu mnuGraphItem(2) "&Full Size...": G: mnuFullSizeItem(4) "WWWW &Graph", mnuFullSizeItem(5) "WWWWW &Graph")k",
    R"k(frmVexaLiteGraphs: menu mnuGraphItem(4) "&Print...": G: mnuPrintItem(4) "WWWW &Graph", mnuPrintItem(5) "WWWWW &Graph")k",
    // The locations' Edit and the users' New take texts 317 "&Edit..." and
    // 320 "N&ew...".
    R"k(frmVexaConfig: Alt+E: CB(5) "&Edit...", CB(8) "N&ew...")k",
    // The Kiro Ultra dialog's File menu: "&Open..." and "&Options...".
    R"k(frmKIROConfig: menu mnu_File "&File": O: mnu_FileItem(0) "&Open...", mnu_FileItem(4) "&Options...")k",
};

// Every window the walk must reach.
const QStringList EveryWindow = {
    "frmMain", "frmSetup", "frmSearchOptions", "frmDownload", "frmDebug", "frmDetails", "frmMessageBox",
    "frmAbout", "frmEditUserName", "frmEditLocation", "frmFileSaveStatus", "frmQCMessage",
    "frmQCDownloadDisplay", "QMessageBox", "frmVexaSummary", "frmSessionAlarmSummary", "frmVexaAlarms",
    "frmVexaLiteDtable", "frmAlarmLegend", "frmVexaLiteGraphs", "frmGraphDescription", "frmGraphOptions",
    "frmShowAlarmSymbols", "frmEventTable", "frmKIRODtable", "frmKIROGraph", "frmVexaConfig", "frmKIROConfig"};

// The program's tables, with the French texts over the English ones for
// "Francais", as start-up loads them.
void LoadTables(const QString& language) {
    LoadEnglishTables();
    Language = language;
    LoadUITexts();
}

class KeyWalk {
public:
    void Check(QWidget& window, const QString& name, const QList<QMenu*>& menus = {}) {
        const accesskeys::Findings found = accesskeys::CheckAccessKeys(window, name, menus);
        faults += found.faults;
        for (const QString& clash : found.clashes) {
            const QString kept = window.objectName() + ": " + clash;
            if (!clashes.contains(kept)) clashes << kept;
        }
        const QString kind = window.objectName().isEmpty() ? window.metaObject()->className() : window.objectName();
        if (!walked.contains(kind)) walked << kind;
    }
    // Each page of the tabs the user can show.
    void CheckPages(QWidget& window, QTabWidget* tabs, const QString& name) {
        const int shown = tabs->currentIndex();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (!tabs->isTabVisible(tab) || !tabs->isTabEnabled(tab)) continue;
            tabs->setCurrentIndex(tab);
            Check(window, QStringLiteral("%1 page \"%2\"").arg(name, tabs->tabText(tab)));
        }
        tabs->setCurrentIndex(shown);
    }
    QStringList faults;
    // Each clash once, by the window's object name, however many families
    // and languages show it.
    QStringList clashes;
    // The windows checked, by object name (class name when none).
    QStringList walked;
};

// ---- The main window and the windows of the search -----------------------------------

void WalkMainWindow(KeyWalk& walk) {
    TempAppDir app;
    app.write("Fenlor.ini", "");
    MsgBoxRecorder boxes;
    ASSERT_TRUE(Main(""));
    frmMain& main = LoadedForm<frmMain>();
    for (const QString language : {"English", "Francais"}) {
        LoadTables(language);
        main.LoadFormTranslation();
        const QString in = " (" + language + ")";
        walk.Check(main, "frmMain" + in, {main.mnuContext});
        // While the search results are up, the main window's menus are off.
        main.MenusDisabled();
        walk.Check(main, "frmMain with its menus off" + in);
        main.MenusEnabled();
        ModalResponderScope modal([&walk, &in](QDialog& dialog) {
            if (auto* options = dynamic_cast<frmSearchOptions*>(&dialog))
                walk.CheckPages(dialog, options->tbs_Options, "frmSearchOptions" + in);
            else
                walk.Check(dialog, dialog.objectName() + in);
            dialog.reject();
            return 0;
        });
        ShowComputerSetupDialog();
        ShowOptionsDialog();
    }
    LoadEnglishTables();
    main.hide();
    UnloadForm<frmMain>();
    ReleaseSingleInstance();
}

void WalkSearchWindows(KeyWalk& walk, const QString& language) {
    TempAppDir app;
    MsgBoxRecorder boxes;
    LoadTables(language);
    AppDirScope appDir(app.path());
    FoundInstrumentCount = 1;
    FoundInstruments[1] = {5, 2, "38400,N,8,1"};
    SearchResultsWindow.ListOneInstrument("Vexa 5 on COM2:", true);
    frmDownload& results = LoadedForm<frmDownload>();
    results.show();
    const QString in = " (" + language + ")";
    walk.Check(results, "frmDownload" + in, {results.mnuContext});
    results.mnuFileItem[4]->trigger();  // communication details: the port lamps and the trace window
    walk.Check(results, "frmDownload with communication details" + in, {results.mnuContext});
    walk.Check(LoadedForm<frmDebug>(), "frmDebug" + in);
    results.mnuFileItem[4]->trigger();
    // An operation running: its Cancel up, the rest off.
    results.CommandBtnDisable();
    results.FileMenuDisabled();
    results.CB_Cancel->show();
    walk.Check(results, "frmDownload while an operation runs" + in);
    results.CB_Cancel->hide();
    results.FileMenuEnabled();
    results.CommandBtnEnable();

    ModalResponderScope modal([&walk, &in](QDialog& dialog) {
        const auto* cancel = dialog.findChild<QPushButton*>("CB(1)");
        walk.Check(dialog, dialog.objectName() + (cancel && cancel->isVisible() ? " with Cancel" : "") + in);
        if (auto* message = dynamic_cast<frmMessageBox*>(&dialog)) message->CB[0]->click();
        else dialog.close();
        return 0;
    });
    ShowInstrumentDetails();
    SetMsgBoxResponder({});
    frmMessageBox& message = LoadedForm<frmMessageBox>();
    message.ShowMessage(nullptr, ProgramTitle, " TimeOut - Retrying Command - Retry# 10");
    message.CB[1]->show();
    message.ShowMessage(nullptr, ProgramTitle, " Enter the serial number");
    UnloadForm<frmMessageBox>();

    frmAbout about;
    about.show();
    walk.CheckPages(about, about.sst_About_Info, "frmAbout" + in);
    about.close();
    for (const bool user : {true, false}) {
        std::unique_ptr<OneLineEditor> editor;
        if (user) editor = std::make_unique<frmEditUserName>(5, nullptr);
        else editor = std::make_unique<frmEditLocation>(5, nullptr);
        editor->show();
        walk.Check(*editor, editor->objectName() + in);
    }
    auto& status = LoadedForm<frmFileSaveStatus>();
    status.DisplayStatusLine(true, 0, "Auto-Download begins at  07:30 PM");
    status.cmd_Cancel->show();
    status.show();
    walk.Check(status, "frmFileSaveStatus with Cancel" + in);
    UnloadForm<frmFileSaveStatus>();
    auto& qc = LoadedForm<frmQCMessage>();
    qc.show();
    walk.Check(qc, "frmQCMessage" + in);
    UnloadForm<frmQCMessage>();
    auto& listing = LoadedForm<frmQCDownloadDisplay>();
    listing.show();
    walk.Check(listing, "frmQCDownloadDisplay" + in);
    UnloadForm<frmQCDownloadDisplay>();
    // The message boxes, as MsgBox shows them, with each set of buttons.
    for (const int buttons :
         {Mb::OKOnly, Mb::OKCancel, Mb::AbortRetryIgnore, Mb::YesNoCancel, Mb::YesNo, Mb::RetryCancel}) {
        const auto box = MessageBoxFor({"Downloaded Session Data has not been saved.", buttons, "Unsaved Data"});
        box->show();
        walk.Check(*box, QStringLiteral("message box %1%2").arg(buttons).arg(in));
    }
    UnloadForm<frmDebug>();
    UnloadForm<frmDownload>();
    FoundInstrumentCount = 0;
    LoadEnglishTables();
}

// ---- The session windows of each family -----------------------------------------------

// The summary of the session loaded as `show` shows it, and every window it
// opens: each command, the File menu's graph options, the alarm symbols;
// the data table (first and last page) and its legend, the graphs and their
// comment, the event list.
void WalkSessionWindows(KeyWalk& walk, const QString& family, const std::function<void()>& show) {
    ModalResponderScope modal([&](QDialog& dialog) {
        const QString name = family + " " + dialog.objectName();
        if (auto* summary = qobject_cast<frmVexaSummary*>(&dialog)) {
            walk.Check(dialog, name);
            summary->CommandBtnDisable();
            walk.Check(dialog, name + " while a command runs");
            summary->CommandBtnEnable();
            for (int button : {0, 6, 3, 4, 8}) {
                QPushButton* command = summary->CB[std::size_t(button)];
                if (command->isVisible() && command->isEnabled()) command->click();
            }
            summary->mnuFileItem[7]->trigger();  // graph options
            ShowModal(LoadedForm<frmShowAlarmSymbols>());
        } else if (auto* table = qobject_cast<frmVexaLiteDtable*>(&dialog)) {
            walk.Check(dialog, name);
            table->TableBottom(CurrentInstrumentType);
            walk.Check(dialog, name + " last page");
            table->mnu_FileItem[0]->trigger();  // the alarm legend
        } else if (auto* graphs = qobject_cast<frmVexaLiteGraphs*>(&dialog)) {
            walk.Check(dialog, name);
            graphs->Graph_DblClick(GraphSlot::O2);
        } else if (auto* graph = qobject_cast<frmKIROGraph*>(&dialog)) {
            walk.Check(dialog, name);
            graph->Graph_DblClick();
        } else if (auto* options = qobject_cast<frmGraphOptions*>(&dialog)) {
            walk.CheckPages(dialog, options->sst_Graph_Options, name);
        } else {
            walk.Check(dialog, name);
        }
        dialog.hide();
        return 0;
    });
    show();
    UnloadForm<frmVexaLiteDtable>();
    UnloadForm<frmKIRODtable>();
    UnloadForm<frmEventTable>();
    UnloadForm<frmVexaAlarms>();
    UnloadForm<frmSessionAlarmSummary>();
    UnloadForm<frmShowAlarmSymbols>();
    UnloadForm<frmGraphOptions>();
    UnloadForm<frmVexaSummary>();
}

// Every family's in English; the texts the French table gives these windows
// (their OK and Cancel) are the same for every family: one family's in French.
void WalkEveryFamilysSessions(KeyWalk& walk) {
    TempAppDir app;
    MsgBoxRecorder boxes;
    LoadEnglishTables();
    ResetSummaryState();
    const QString iniPath = std::exchange(IniPath, app.file("Fenlor.ini"));
    const QString dataDir = std::exchange(DataDir, app.path() + "/");
    for (const auto& [family, model, show] :
         {std::tuple{"Vexa Lite", VexaLiteModel, &VL_ShowDownloadedSessions},
          std::tuple{"Halvex 3", Halvex3Model, &HVX3_ShowDownloadedSessions}}) {
        TableDataReady = false;
        ASSERT_TRUE(HVX3_VL_StoreDatalogger(LongestHVX3VLSession(model, false)));
        WalkSessionWindows(walk, family, show);
    }
    LoadTables("Francais");
    TableDataReady = false;
    WalkSessionWindows(walk, "Halvex 3 (Francais)", HVX3_ShowDownloadedSessions);
    LoadEnglishTables();

    TableDataReady = false;
    const V5Logged vexa5 = LongestVexa5Session();
    V5Sessions = vexa5.sessions;
    V5DataloggerRecords = vexa5.records;
    SessionCount = 1;
    CurrentInstrumentType = 5;
    WalkSessionWindows(walk, "Vexa 5", V5_ShowDownloadedSessions);

    TableDataReady = false;
    StoreLongestVexaUltraSession();
    SessionCount = 1;
    CurrentInstrumentType = 4;
    WalkSessionWindows(walk, "Vexa Ultra", VU_ShowDownloadedSessions);

    for (const auto& [family, model] : {std::pair{"Dorrun", 12}, {"Sableon", 8}}) {
        TableDataReady = false;
        StoreLongestDorrunSession(3);
        SessionCount = 1;
        CurrentInstrumentType = model;
        WalkSessionWindows(walk, family, [model = model] { DR_SB_ShowDownloadedSessions(model); });
    }
    for (const auto& [family, model] : {std::pair{"KiroPro", 9}, {"KiroVision EX", 13}, {"KiroVision IR", 14}}) {
        TableDataReady = false;
        StoreLongestKiroSession(3);
        SessionCount = 1;
        CurrentInstrumentType = model;
        WalkSessionWindows(walk, family, [model = model] { KP_KVL_KVR_ShowDownloadedSessions(model); });
    }

    const KUHeaderData header = LongestKiroUltraHeader(false);
    KUHeader = header;
    KU_NoteModel(header);
    TableDataReady = false;
    KUSessions = {LongestKiroUltraSession(header)};
    SessionCount = 1;
    CurrentInstrumentType = KUModelCode;
    WalkSessionWindows(walk, "Kiro Ultra", KU_ShowDownloadedSessions);

    DataDir = dataDir;
    IniPath = iniPath;
    TableDataReady = false;
    SessionPointCount = 0;
    CurrentInstrumentType = 0;
    ForgetLongestSessions();
    ResetSummaryState();
}

// ---- The configuration dialogs ---------------------------------------------------------

void WalkConfigurationDialogs(KeyWalk& walk) {
    TempAppDir app;
    MsgBoxRecorder boxes;
    for (const QString language : {"English", "Francais"}) {
        LoadTables(language);
        for (const QString& family : ConfigFamilyNames) {
            TestRecords records;
            ContractLog log;
            RegisterConfigFamily(family, TestFamily(records, log, family.startsWith("Kiro"), {}));
            SelectInstrument(ModelOfName(family));
            ModalResponderScope modal([&](QDialog& dialog) {
                if (auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) {
                    walk.CheckPages(*form, form->sst_Config_Tabs,
                                    QStringLiteral("frmVexaConfig %1 (%2)").arg(family, language));
                    form->CB[2]->click();
                }
                return 0;
            });
            LoadConfigurationForm();
            UnloadForm<frmVexaConfig>();
            RestoreFamilyRegistries();
        }
    }
    UnloadForm<frmDownload>();

    for (const QString language : {"English", "Francais"}) {
        LoadTables(language);
        for (KUHeaderData record : {CoConfiguration(), O2Configuration()}) {
            frmKIROConfig form(KU_ConfigBinding(record));
            form.show();
            walk.CheckPages(form, form.sst_KIROConfiguration,
                            QStringLiteral("frmKIROConfig %1 (%2)").arg(record.IsO2Model() ? "O2" : "CO", language));
        }
    }
    LoadEnglishTables();
}

}  // namespace

TEST(AccessKeys, EveryWindowTakesOnlyTheKeysItShows) {
    KeyWalk walk;
    WalkMainWindow(walk);
    WalkSearchWindows(walk, "English");
    WalkSearchWindows(walk, "Francais");
    WalkEveryFamilysSessions(walk);
    WalkConfigurationDialogs(walk);
    QStringList walked = walk.walked, every = EveryWindow;
    walked.sort();
    every.sort();
    EXPECT_EQ(walked, every);
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join("\n").toStdString();
    EXPECT_EQ(walk.clashes, KeptClashes) << walk.clashes.join("\n").toStdString();
}
