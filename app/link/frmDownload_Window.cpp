// The search-results window itself: its buttons, toolbar and menus, the frame
// every operation runs in, and its activation and unload rules.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/AutoDownload.h"
#include "core/DataOperations.h"
#include "core/Global.h"
#include "core/PendingFeatures.h"
#include "core/SearchResultsWindow.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/InstrumentTables.h"
#include "core/frmDetails.h"
#include "core/frmMain.h"
#include "core/frmSetup.h"
#include "core/frmSearchOptions.h"
#include "link/Instrument_IO_Codec.h"
#include "link/PortScan.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/IrDASocket.h"
#include "platform/MenuBar.h"
#include "platform/SerialPort.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

// Registry of per-model operation sets, keyed by model code. It is a function-local static, so it
// exists on first use whatever the static initialisation order, and is shared by RunOperation and
// the three free functions below.
QMap<int, FamilyOperations>& families() {
    static QMap<int, FamilyOperations> table;
    return table;
}

// The toolbar keys with their positions (1-based) and tool tip texts.
struct ToolbarKey {
    // position is the 1-based slot used in the action's object name and, in SetCommandButtons, to
    // leave the first two keys alone; tipText is an index into UITexts for the tool tip, with zero
    // meaning no tip.
    int position;
    const char* key;
    int tipText;
};
// Keys whose text is a single character ("3", "8") are hidden place holders with no tip; they only
// hold the positions of the keys around them.
constexpr ToolbarKey kToolbarKeys[] = {{1, "Connect", 285},  {2, "Disconnect", 286}, {3, "3", 0},
                                       {4, "Download", 287}, {5, "Configuration", 288}, {6, "Set Time", 289},
                                       {7, "Clear", 290},    {8, "8", 0},            {9, "Search", 291},
                                       {10, "Setup", 292}};

}  // namespace

// Registering a model code again replaces its earlier set, since QMap keeps one value per key.
void RegisterFamilyOperations(int modelCode, FamilyOperations operations) {
    families().insert(modelCode, std::move(operations));
}

void ClearFamilyOperations() { families().clear(); }

// An unregistered model code yields a default-constructed FamilyOperations, whose empty functions
// RunOperation treats as an operation not served.
FamilyOperations FamilyOperationsOf(int modelCode) { return families().value(modelCode); }

// Fills the SearchResultsWindow hooks with lambdas that reach this window through LoadedForm, so
// other code drives the list without this form's header. This must run before any hook is called.
void InstallSearchResultsWindow() {
    // Replaces the whole list with the one line and selects it; the command buttons are turned on
    // only when enableCommands is set.
    SearchResultsWindow.ListOneInstrument = [](const QString& line, bool enableCommands) {
        frmDownload& results = LoadedForm<frmDownload>();
        results.lst_Instruments->clear();
        results.lst_Instruments->addItem(line);
        results.SetListColour(0x8000);
        results.lst_Instruments->setCurrentRow(0);
        if (enableCommands) results.CommandBtnEnable();
    };
    SearchResultsWindow.Show = [](QWidget* owner) {
        frmDownload& results = LoadedForm<frmDownload>();
        // Reparents only when a different owner is given; adding Qt::Window keeps it a top-level
        // window rather than a child embedded in the owner.
        if (owner && results.parentWidget() != owner) results.setParent(owner, results.windowFlags() | Qt::Window);
        results.show();
        results.raise();
    };
    // Unlike the two hooks above, this and SelectedEntry never load the form: when it is not
    // loaded, traffic is not shown and the entry reads as 0.
    SearchResultsWindow.ShowPortTraffic = [](int direction) {
        if (IsLoaded<frmDownload>()) LoadedForm<frmDownload>().UpdateCOMLights(direction);
    };
    SearchResultsWindow.SelectedEntry = [] {
        return IsLoaded<frmDownload>() ? LoadedForm<frmDownload>().SelectedEntry() : 0;
    };
}

// Builds the toolbar, the six command buttons, the Tools menu and the list's context menu. Item
// texts are left empty here and are set by LoadFormTranslation, so that must run after this.
void frmDownload::BuildButtonsAndMenus(QVBoxLayout* layout) {
    tlb_Actions = addToolBar("Actions");
    tlb_Actions->setObjectName("tlb_Actions");
    for (const ToolbarKey& key : kToolbarKeys) {
        QAction* button = tlb_Actions->addAction(QString::fromLatin1(key.key));
        button->setObjectName(QStringLiteral("tlb_Actions(%1)").arg(key.position));
        // The key is stored as the action's data so ToolbarButton can find the action by key
        // later, whatever text translation gives it.
        button->setData(QString::fromLatin1(key.key));
        if (QString(key.key).size() == 1) button->setVisible(false);  // place holders
        const QString name = QString::fromLatin1(key.key);
        // Dispatch is by key text, so "Connect", "Disconnect" and the place holders are connected
        // but do nothing here.
        connect(button, &QAction::triggered, this, [this, name] {
            if (name == "Download") RunOperation(Operation::Download);
            else if (name == "Configuration") RunOperation(Operation::Configure);
            else if (name == "Set Time") RunOperation(Operation::SetTime);
            else if (name == "Clear") RunOperation(Operation::Clear);
            else if (name == "Search") Search();
            else if (name == "Setup") ComputerSetupClick();
        });
    }

    auto* buttons = new QHBoxLayout;
    // Each button gets this window as its event filter, so key presses on it reach eventFilter and
    // update LastKeyAscii.
    auto makeButton = [&](QPushButton*& button, const QString& name, const QString& tip) {
        button = new QPushButton(centralWidget());
        button->setObjectName(name);
        button->setToolTip(tip);
        button->installEventFilter(this);
        buttons->addWidget(button);
    };
    makeButton(CBDownload, "CBDownload", "Download Instrument Datalogger");
    makeButton(CBConfigure, "CBConfigure", "Modify Instrument Configuration");
    makeButton(CBSetTime, "CBSetTime", "Set Instrument's Date to Computer Time");
    makeButton(CBClearInstrument, "CBClearInstrument", "Clear Instrument Datalogger");
    makeButton(CBDetectAgain, "CBDetectAgain", "Search for Instruments with a Serial Interface");
    makeButton(CBComputerSetup, "CBComputerSetup", "Modify Computer Setup");
    connect(CBDownload, &QPushButton::clicked, this, [this] { RunOperation(Operation::Download); });
    connect(CBConfigure, &QPushButton::clicked, this, [this] { RunOperation(Operation::Configure); });
    connect(CBSetTime, &QPushButton::clicked, this, [this] { RunOperation(Operation::SetTime); });
    connect(CBClearInstrument, &QPushButton::clicked, this, [this] { RunOperation(Operation::Clear); });
    connect(CBDetectAgain, &QPushButton::clicked, this, [this] { Search(); });
    connect(CBComputerSetup, &QPushButton::clicked, this, [this] { ComputerSetupClick(); });
    layout->addLayout(buttons);

    setMenuBar(new MenuBar(this));
    mnuFile = menuBar()->addMenu("Tools");
    mnuFile->setObjectName("mnuFile");
    // Seven slots: even indexes are actions and odd indexes separators, so items 0, 2, 4 and 6 are
    // the usable ones. Item 2 stays disabled and only item 4 is checkable.
    for (int i = 0; i < 7; ++i) {
        const QString name = QStringLiteral("mnuFileItem(%1)").arg(i);
        mnuFileItem[i] = (i % 2 == 1) ? mnuFile->addSeparator() : mnuFile->addAction(QString());
        mnuFileItem[i]->setObjectName(name);
    }
    mnuFileItem[2]->setEnabled(false);
    mnuFileItem[4]->setCheckable(true);
    // WindowBusy is held during the dialog so RunOperation and the right-click menu ignore
    // requests meanwhile.
    connect(mnuFileItem[0], &QAction::triggered, this, [this] {
        WindowBusy = true;
        ShowOptionsDialog();
        WindowBusy = false;
    });
    connect(mnuFileItem[4], &QAction::triggered, this, [this] { ToggleCommDetails(true); });
    connect(mnuFileItem[6], &QAction::triggered, this, [this] { close(); });

    mnuContext = new QMenu(this);
    mnuContext->setObjectName("mnuContext");
    KeepKeysForUsableItems(mnuContext);
    // Twelve slots with separators at 1, 4 and 9. The nine actions are in the order of the
    // context[] text table in LoadFormTranslation.
    for (int i = 0; i < 12; ++i) {
        const QString name = QStringLiteral("mnuContextItem(%1)").arg(i);
        mnuContextItem[i] = (i == 1 || i == 4 || i == 9) ? mnuContext->addSeparator() : mnuContext->addAction(QString());
        mnuContextItem[i]->setObjectName(name);
    }
    mnuContextItem[3]->setCheckable(true);
    QFont bold = mnuContextItem[0]->font();
    bold.setBold(true);
    mnuContextItem[0]->setFont(bold);
    mnuContext->setDefaultAction(mnuContextItem[0]);
    connect(mnuContextItem[0], &QAction::triggered, this, [this] { GetFileName(); });
    // Triggers the Tools menu's options item, so the busy-flag handling around the dialog stays in
    // one place.
    connect(mnuContextItem[2], &QAction::triggered, this, [this] { mnuFileItem[0]->trigger(); });
    // false means no wait cursor while the debug window is shown, unlike the Tools menu route.
    connect(mnuContextItem[3], &QAction::triggered, this, [this] { ToggleCommDetails(false); });
    connect(mnuContextItem[5], &QAction::triggered, this, [this] { RunOperation(Operation::Download); });
    connect(mnuContextItem[6], &QAction::triggered, this, [this] { RunOperation(Operation::Configure); });
    connect(mnuContextItem[7], &QAction::triggered, this, [this] { RunOperation(Operation::SetTime); });
    connect(mnuContextItem[8], &QAction::triggered, this, [this] { RunOperation(Operation::Clear); });
    connect(mnuContextItem[10], &QAction::triggered, this, [this] { Search(); });
    connect(mnuContextItem[11], &QAction::triggered, this, [this] { ComputerSetupClick(); });

    // The viewport needs the filter too, since mouse presses land there; eventFilter uses them for
    // the right-click menu.
    lst_Instruments->installEventFilter(this);
    lst_Instruments->viewport()->installEventFilter(this);
    // Details open only when the list has entries and the first line does not contain
    // UITexts[919]. The test looks at row 0 whichever row was double-clicked.
    connect(lst_Instruments, &QListWidget::itemDoubleClicked, this, [this] {
        if (lst_Instruments->count() > 0 && !lst_Instruments->item(0)->text().contains(UITexts[919]))
            ShowInstrumentDetails();
    });
}

void frmDownload::LoadFormTranslation() {
    setWindowTitle(UITexts[10]);
    CBDownload->setText(UITexts[12]);
    CBConfigure->setText(UITexts[13]);
    CBSetTime->setText(UITexts[14]);
    CBClearInstrument->setText(UITexts[15]);
    CBDetectAgain->setText(UITexts[16]);
    CBComputerSetup->setText(UITexts[17]);
    CB_Cancel->setText(CancelCaption);
    mnuFileItem[0]->setText(UITexts[21]);
    mnuFileItem[2]->setText(UITexts[22]);
    mnuFileItem[4]->setText(UITexts[273]);
    mnuFileItem[6]->setText(UITexts[23]);
    // UITexts index per context slot, with 0 marking a separator slot that is skipped. For
    // example, slot 5 gets UITexts[12], the same text as CBDownload.
    const int context[] = {19, 0, 21, 273, 0, 12, 13, 14, 15, 0, 16, 17};
    for (int i = 0; i < 12; ++i)
        if (context[i]) mnuContextItem[i]->setText(UITexts[context[i]]);
    // ToolbarButton is used without a null check, so the keys must already exist:
    // BuildButtonsAndMenus runs first.
    for (const ToolbarKey& key : kToolbarKeys)
        if (key.tipText) ToolbarButton(key.key)->setToolTip(UITexts[key.tipText]);
}

// Linear search over the toolbar's actions by the data key set in BuildButtonsAndMenus; returns
// nullptr when no action has that key.
QAction* frmDownload::ToolbarButton(const QString& key) const {
    for (QAction* action : tlb_Actions->actions())
        if (action->data().toString() == key) return action;
    return nullptr;
}

// The six buttons and the toolbar keys from the third on; Cancel shows only
// while they are off.
void frmDownload::SetCommandButtons(bool enabled) {
    for (QPushButton* b : {CBDownload, CBConfigure, CBSetTime, CBClearInstrument, CBDetectAgain, CBComputerSetup})
        b->setEnabled(enabled);
    CB_Cancel->setVisible(!enabled);
    // Positions 1 and 2 (Connect, Disconnect) keep their state; position 3 onward includes the
    // hidden place holders.
    for (const ToolbarKey& key : kToolbarKeys)
        if (key.position >= 3) ToolbarButton(key.key)->setEnabled(enabled);
}

void frmDownload::CommandBtnDisable() { SetCommandButtons(false); }
void frmDownload::CommandBtnEnable() { SetCommandButtons(true); }

void frmDownload::SetListColour(quint32 bgr) { SetForeColour(lst_Instruments, QPalette::Text, bgr); }

// Rereads the availability file from the application folder each time, then turns off whatever it
// switches off. Callers run this after CommandBtnEnable, so a switched-off function stays off.
void frmDownload::ReapplyFunctionSwitches() {
    ReadFunctionAvailabilityFile(ApplicationPath() + "/FAF.ABC");
    CheckFunctionAvailablity();
}

void frmDownload::ShowSearchAndSetupKeys() {
    SetToolbarButtonAvailablity("Search", true);
    SetToolbarButtonAvailablity("Setup", true);
}

// Visible and Invisible show or hide the whole Tools menu in the bar; Enabled and Disabled keep it
// shown but make it inert.
void frmDownload::FileMenuVisible() { mnuFile->menuAction()->setVisible(true); }
void frmDownload::FileMenuInvisible() { mnuFile->menuAction()->setVisible(false); }
void frmDownload::FileMenuEnabled() { mnuFile->setEnabled(true); }
void frmDownload::FileMenuDisabled() { mnuFile->setEnabled(false); }

// Hides rather than disables the key; an unknown key is ignored.
void frmDownload::SetToolbarButtonAvailablity(const QString& key, bool state) {
    if (QAction* button = ToolbarButton(key)) button->setVisible(state);
}

// Only ever turns things off: an enabled switch is skipped, so a button that is off for another
// reason is never turned back on here.
void frmDownload::CheckFunctionAvailablity() {
    const struct {
        bool enabled;
        QPushButton* button;
        const char* key;
    } switches[] = {
        {FunctionAvailability.DownloadingEnabled, CBDownload, "Download"},
        {FunctionAvailability.ConfigurationEnabled, CBConfigure, "Configuration"},
        {FunctionAvailability.SetTimeEnabled, CBSetTime, "Set Time"},
        {FunctionAvailability.ClearDataloggerEnabled, CBClearInstrument, "Clear"},
        {FunctionAvailability.SearchEnabled, CBDetectAgain, "Search"},
        {FunctionAvailability.ComputerSetupEnabled, CBComputerSetup, "Setup"},
    };
    for (const auto& s : switches) {
        if (s.enabled) continue;
        s.button->setEnabled(false);
        SetToolbarButtonAvailablity(s.key, false);
    }
}

// Zero marks a version not yet read, and RunOperation relies on this to restore the versions shown
// before it.
void frmDownload::InitVarables() {
    FirmwareVersion = 0;
    OTPVersion = 0;
}

void frmDownload::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Activation work runs once the window is on screen, not inside the show.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

// Runs on each show, deferred from showEvent. When SearchRequested is set it first scans the
// ports, and in auto-download mode it hands over to FinishAutomaticDownload and stops there.
void frmDownload::Form_Activate() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int model = SelectedModel();
    // Models 4, 5, 6 and 11 hide the send-data box and skip taking the port from the
    // found-instruments table.
    const bool docked = model == 4 || model == 5 || model == 6 || model == 11;
    rtbSendData->setVisible(!docked);
    // Entry 0 means no selection, so the port is taken only from entries 1 and up.
    if (!docked && !UseIrSock && SelectedEntry() > 0) Apax1->SetCommPort(FoundInstruments[SelectedEntry()].ComPort);
    if (SearchRequested) {
        WindowBusy = SearchInProgress = true;
        CommandBtnDisable();
        ScanSerialPortsForInstruments();
        SearchRequested = SearchInProgress = false;
        if (AutoDownloadMode) {
            QApplication::restoreOverrideCursor();
            FinishAutomaticDownload();
            return;
        }
        // Only Search and Setup come back on after the scan; the other command buttons stay off
        // until something enables them.
        CBDetectAgain->setEnabled(true);
        CBComputerSetup->setEnabled(true);
    }
    WindowBusy = false;
    FirstConnect = true;
    // In the QC edition, Configure starts on the first activation only; QcConfigureStarted keeps
    // later activations from starting it again.
    if (QcEdition && !QcConfigureStarted) {
        QcConfigureStarted = true;
        RunOperation(Operation::Configure);
    }
    ReapplyFunctionSwitches();
    QApplication::restoreOverrideCursor();
}

// Single entry point for the four instrument operations. WindowBusy makes repeated requests from
// buttons, toolbar or menus return at once. It looks up the model's FamilyOperations, runs the
// chosen one, then restores buttons, menu and lights.
void frmDownload::RunOperation(Operation operation) {
    if (WindowBusy) return;
    WindowBusy = true;
    DownloadModeConfirmed = false;
    // A Cancel or a failure of an earlier operation does not carry into this one.
    CancelRequested = false;
    failureStatus_.clear();
    // Nor does a line an earlier operation lost: the port is closed, and the
    // waits this one may start with must not read the old loss as a new one.
    if (IsLoaded<frmMain>())
        for (SerialPort* port : {LoadedForm<frmMain>().MSComm, LoadedForm<frmMain>().MhComm1})
            if (port && !port->PortOpen()) port->SetPortOpen(false);
    CommandBtnDisable();
    FileMenuInvisible();
    EnableCOMLights();
    // The versions also describe the data shown (the Vexa Lite's methane
    // display reads them): an operation that does not read new ones leaves
    // them as they were, so a failed download changes nothing shown.
    const float firmwareShown = FirmwareVersion;
    const float otpShown = OTPVersion;
    InitVarables();

    const int model = SelectedModel();
    const FamilyOperations ops = families().value(model);
    std::function<void(frmDownload&, int)> run;
    // Only Download and Configure count as data operations, and the counter rises even when the
    // model has no function registered.
    if (operation == Operation::Download || operation == Operation::Configure) ++DataOperationNumber;
    switch (operation) {
        case Operation::Download: run = ops.Download; break;
        case Operation::Configure: run = ops.Configure; break;
        case Operation::SetTime: run = ops.SetTime; break;
        case Operation::Clear:
            // Infrared models are cleared by ClearInstrument in this window, whatever their family
            // registered for Clear.
            run = IsInfraredModel(model) ? [](frmDownload& w, int m) { w.ClearInstrument(m); } : ops.Clear;
            break;
    }
    // Example: a model with no Download registered gets the message, while models 0 and 11 stay
    // silent.
    if (run) {
        run(*this, model);
    } else if (model != 0 && model != 11) {
        // A model whose family this version cannot serve yet says so.
        ShowMessageBox(QStringLiteral("This version of %1 cannot do that for the %2 yet.")
                           .arg(ProgramTitle, GetInstrumentName(model)));
    }

    // A failure status recorded by the family function is shown after it returns, in the colour
    // ClearInstrument uses for failure.
    if (!failureStatus_.isEmpty()) DisplayStatusLine(true, 255, failureStatus_);
    if (FirmwareVersion == 0) FirmwareVersion = firmwareShown;
    if (OTPVersion == 0) OTPVersion = otpShown;
    // Once QcConfigureStarted is set, every later Configure leaves the command buttons off.
    if (!(operation == Operation::Configure && QcConfigureStarted)) CommandBtnEnable();
    FileMenuVisible();
    DisableCOMLights();
    ReapplyFunctionSwitches();
    DownloadModeConfirmed = false;
    WindowBusy = false;
    // Brings the window back to the front after a download.
    if (operation == Operation::Download) activateWindow();
}

// Asks first with No as default, connects over infrared, clears the datalogger and, for models
// with an event log, the event logger, then puts the instrument to sleep and reports. The model
// the instrument reports drives every step after the connect.
void frmDownload::ClearInstrument(int model) {
    const QString name = GetInstrumentName(model);
    QString question;
    if (model == 9 || model == 12 || model == 13 || model == 14)
        question = "Clear " + name + " Datalogger and Eventlogger?";
    else if (model == 10)
        question = "Clear " + name + " Eventlogger?";
    else
        question = UITexts[1040] + name + UITexts[1041];
    // Any answer but Yes, or a nonzero connect result, leaves without touching the instrument.
    if (MsgBox(question, Mb::YesNo | Mb::Question | Mb::DefaultButton2, UITexts[1043]) != Mb::Yes) return;
    if (IR_DEVICE_Connect(name, 0) != 0) return;

    int reported = model;
    // reported is passed in so the call can replace it with the model the instrument states.
    const bool dataloggerCleared = IR_DEVICE_ClearDatalogger(reported, name);
    bool eventsCleared = false;
    const bool hasEventLog = reported == 9 || reported == 10 || reported == 12 || reported == 13 || reported == 14;
    // The datalogger result is handed to the event-logger clear.
    if (hasEventLog) eventsCleared = IR_DEVICE_ClearEventlogger(reported, name, dataloggerCleared);
    // The sleep command is sent whether or not the clears succeeded.
    IR_DEVICE_PutToSleep(name, StrToHex("STB"));

    QString text;
    bool success = false;
    // Models 1, 3 and 8 have only a datalogger, 10 only an event logger, and 9, 12, 13 and 14
    // both. Example: model 12 with the datalogger cleared but not the events gets the "Cleared,
    // but Clearing Eventlogger FAILED" text.
    if (reported == 1 || reported == 3 || reported == 8) {
        success = dataloggerCleared;
        text = success ? " The Datalogger was Cleared Successfully!" : " The Datalogger was NOT Cleared!";
    } else if (reported == 10) {
        success = eventsCleared;
        text = success ? " The Eventlogger was Cleared Successfully!" : " The Eventlogger was NOT Cleared!";
    } else if (hasEventLog) {
        success = dataloggerCleared && eventsCleared;
        if (success) text = " The Datalogger and Eventlogger Were Cleared Successfully!";
        else if (dataloggerCleared) text = " The Datalogger was Cleared, but Clearing Eventlogger FAILED!";
        else if (eventsCleared) text = " The Eventlogger was Cleared, but Clearing Datalogger FAILED!";
        else text = " Clearing Datalogger and the Eventlogger FAILED!";
    } else {
        // The instrument reported a model this window does not know: the
        // result is still reported, never left unsaid.
        text = " The instrument reported an unknown model (" + QString::number(reported) + "); nothing was cleared.";
    }
    // The result goes to the status line, then the trace, then a box titled with the instrument
    // name.
    DisplayStatusLine(true, success ? 0x8000 : 255, success ? text : text + " ");
    TraceLine(text, "{}");
    MsgBox(text, Mb::Information, name);
}

// Scans the ports with everything but the lights off and WindowBusy held. The list starts cleared
// in colour 255 until the scan fills it.
void frmDownload::Search() {
    WindowBusy = true;
    lst_Instruments->clear();
    SetListColour(255);
    CommandBtnDisable();
    FileMenuInvisible();
    EnableCOMLights();
    // Command buttons are not turned back on here; the scan, through ListOneInstrument's
    // enableCommands, decides that.
    ScanSerialPortsForInstruments();
    CBDetectAgain->setText(UITexts[24]);
    FileMenuVisible();
    DisableCOMLights();
    WindowBusy = false;
    ShowSearchAndSetupKeys();
    ReapplyFunctionSwitches();
}

void frmDownload::ComputerSetupClick() {
    lst_Instruments->clear();
    SetListColour(0);
    // Setting the count to 0 drops the earlier results together with the cleared list; Cancel is
    // disabled for the time of the dialog.
    FoundInstrumentCount = 0;
    WindowBusy = true;
    CommandBtnDisable();
    CB_Cancel->setEnabled(false);
    FileMenuInvisible();
    ShowComputerSetupDialog();
    // After setup only Search and Setup come back on, as in Form_Activate.
    CBDetectAgain->setEnabled(true);
    CBComputerSetup->setEnabled(true);
    CB_Cancel->setEnabled(true);
    FileMenuVisible();
    WindowBusy = false;
    DisableCOMLights();
    ShowSearchAndSetupKeys();
    ReapplyFunctionSwitches();
    activateWindow();
}

// Flips the shared CommDetailsEnabled flag and keeps both menus' check marks in step. The debug
// window is loaded on demand when shown, and only hidden, not unloaded, when turned off.
void frmDownload::ToggleCommDetails(bool fromToolsMenu) {
    WindowBusy = true;
    CommDetailsEnabled = !CommDetailsEnabled;
    mnuFileItem[4]->setChecked(CommDetailsEnabled);
    mnuContextItem[3]->setChecked(CommDetailsEnabled);
    if (CommDetailsEnabled) {
        if (fromToolsMenu) QApplication::setOverrideCursor(Qt::WaitCursor);
        LoadedForm<frmDebug>().show();
        if (fromToolsMenu) QApplication::restoreOverrideCursor();
    } else if (IsLoaded<frmDebug>()) {
        LoadedForm<frmDebug>().hide();
    }
    WindowBusy = false;
}

void frmDownload::GetFileName() {
    const QString filter = DataFileFilter();
    // An empty path makes FileOpen return at once.
    FileOpen(ShowFileDialog(this, LastDirectory, UITexts[246], "vx5", filter, 1, 6150, 1, QString()));
}

// Opening a file changes nothing that a later operation talks to: the found
// instrument stays as it was, the data keep their own model.
void frmDownload::FileOpen(const QString& path) {
    if (path.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CommandBtnDisable();
    FileMenuDisabled();
    const int entry = SelectedEntry();
    // The selected found-instrument record is copied before frmMain opens the file and written
    // back afterwards, so any change the open makes to that entry, such as its ComPort, is undone.
    const FoundInstrument kept = entry > 0 ? FoundInstruments[entry] : FoundInstrument{};
    if (IsLoaded<frmMain>()) LoadedForm<frmMain>().FileOpen(path);
    if (entry > 0) FoundInstruments[entry] = kept;
    // A single space blanks the status line.
    DisplayStatusLine(true, 0, " ");
    CommandBtnEnable();
    FileMenuEnabled();
    QApplication::restoreOverrideCursor();
}

// Records the first character of each key press on any watched widget, then pops up the context
// menu on a right press in the list viewport when not busy. Returning true stops the list from
// handling that press.
bool frmDownload::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) LastKeyAscii = text.front().unicode();
    }
    if (watched == lst_Instruments->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton && !WindowBusy) {
            mnuContext->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The QC edition always closes and ends the program. Otherwise closing is refused while a search
// or an operation is running.
void frmDownload::closeEvent(QCloseEvent* event) {
    if (QcEdition) {
        event->accept();
        ReleaseFormSlot(this);
        EndProgram();
        return;
    }
    if (SearchInProgress || WindowBusy) {
        event->ignore();
        return;
    }
    // Re-enables the main window and its menus, and shows it unless start-up or shutdown is under
    // way.
    if (IsLoaded<frmMain>()) {
        frmMain& main = LoadedForm<frmMain>();
        main.MenusEnabled();
        main.setEnabled(true);
        if (!main.isVisible() && !StartingUp && !ProgramEnded) main.show();
    }
    // Unloads the debug window, stops the state timer and closes the infrared socket or serial
    // port before this form's slot is released.
    if (IsLoaded<frmDebug>()) UnloadForm<frmDebug>();
    StateTimer->stop();
    if (UseIrSock) IrDASocket->Close();
    if (Apax1->PortOpen()) Apax1->SetPortOpen(false);
    ReleaseFormSlot(this);
    event->accept();
}

}  // namespace fenlor
