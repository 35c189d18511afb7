#pragma once
#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

#include "platform/StatusLabel.h"

class QAction;
class QFrame;
class QMenu;
class QToolBar;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;
class QVBoxLayout;

namespace fenlor {

class IrDASocket;
class SerialPort;

// A round status lamp with a dark rim, painted in its colour: relighting it
// costs one repaint, and the link relights its lamps on every delivery.
class StatusLamp : public QWidget {
public:
    explicit StatusLamp(QWidget* parent);
    void Light(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

// ---- Link globals (one set for the process) ---------------------------------

enum LinkStates { LinkConnecting = 0, LinkConnectedState = 1, LinkWaitResponse = 2, LinkWaitQuery = 3 };

inline int LinkState = LinkConnecting;
inline long ServerTimeout = 0;      // countdown of the state machine, in ticks
inline QString QueuedCommand;       // hex command waiting to be sent
inline bool CommandPending = false; // the queued command awaits its reply
inline QString LinkCommand;         // hex command of the operation's current step
inline quint64 LinkCommandSends = 0;  // times LinkCommand has been put on the line
inline bool LinkReplyReady = false;
inline QString LinkReplyText;       // the reply as characters (codes 0..255)
inline QString LinkReplyHex;        // the reply as hex digits
inline bool TimedOut = false;
inline bool NoResponse = false;
inline bool ByeSeen = false;
inline bool LinkConnected = false;
inline bool OperationInProgress = false;
inline bool CancelRequested = false;
// Frame being assembled across deliveries.
inline QString RxFrameText;
inline QString RxFrameHex;
// Failures of the running exchange and the last reply, for family loops.
inline bool NakReceived = false;  // never set by the link: a NAK is a failed try like any other
inline int LinkRetryCount = 0;
inline QString LinkReply;

// A Vexa Lite answered the download-format command: the standby then sends nothing.
inline bool DownloadModeConfirmed = false;

inline int IrDeviceIndex = -1;
inline int LastKeyAscii = 0;

// The state machine's tick.
constexpr int LinkTickMs = 50;
// Scales every link time (the 50 ms tick, settle and wake waits) in tests.
inline double LinkTimeScale = 1.0;
// Shortens further, for tests that only need them to pass, the link's pauses
// that wait for nothing: the first connect's, the settle after a connect and
// the moments before and after a mode command.
inline double LinkPauseScale = 1.0;
int ScaledMs(int milliseconds);
// A link pause at both scales.
int PauseLengthMs(int milliseconds);
// The silence that ends an unframed reply: the port's at the time scale, but
// never so short that pieces of one reply a few milliseconds apart come as two.
int UnframedReplySilenceMs();

// A framed reply that grows past this without its end byte is dropped.
constexpr int MaxFrameBytes = 64 * 1024;

// Model families on the infrared link.
bool IsFramedModel(int modelCode);   // Sableon, KiroPro, KiroLtd, Dorrun
bool UsesChecksum(int modelCode);    // Dorrun
int SettleTimeMs(int modelCode);

// ---- Wire encoding ----------------------------------------------------------

// Escapes E6, E7 and E8 in a hex body (E8 C6/C7/C8); with addFrame the result
// is wrapped in E6 ... E7.
QString EncodeCHRs2(const QString& hexMessage, bool addFrame);
// The same on characters (each character one byte).
QString EncodeCHRs(const QString& message, bool addFrame);
// The Dorrun checksum: the sum of the body bytes with end-around carry, as
// four hex digits high byte first; sum receives the value.
QString CalculateChecksum(const QString& hexMessage, qint32& sum);
// Undoes the escapes of a hex frame body; an E8 before anything but C6..C8
// drops both pairs.
QString UnstuffHex(const QString& hexBody);

// The search-results window refuses to close while this is set.
inline bool SearchInProgress = false;

// What a family offers the search-results window for one of its models,
// registered by model code from the family's own folder. Each operation gets
// the window (its link, status line and progress bars) and the model code of
// the selected entry, connects and talks through the window's link, and shows
// its own results. An operation left empty is refused with a message naming
// the model. Clear is only the docked models' own: the infrared models are
// cleared by the window's common link commands. The scheduled automatic
// download runs the docked models' Download with AutoDownloadMode set: it
// then shows no box (its instruction box included) and writes what it would
// say to the results file.
class frmDownload;
struct FamilyOperations {
    std::function<void(frmDownload&, int model)> Download;
    std::function<void(frmDownload&, int model)> Configure;
    std::function<void(frmDownload&, int model)> SetTime;
    std::function<void(frmDownload&, int model)> Clear;  // the docked models' own clear
};
void RegisterFamilyOperations(int modelCode, FamilyOperations operations);
void ClearFamilyOperations();
FamilyOperations FamilyOperationsOf(int modelCode);

// Lets the main window and start-up, below this layer, open this window and
// list an instrument in it (SearchResultsWindow). Called once at start-up.
void InstallSearchResultsWindow();

// ---- The search-results window ---------------------------------------------

// Hosts the infrared link, its status line, progress bars and lamps, and the
// list of found instruments from which operations start.
class frmDownload : public QMainWindow {
    Q_OBJECT
public:
    explicit frmDownload(QWidget* parent = nullptr);
    ~frmDownload() override;

    // Status, progress and lamps.
    void DisplayStatusLine(bool visible, quint32 colour, const QString& text);
    // The red line a failed operation ends on: shown now, and shown again as
    // the operation ends, so that nothing its ending shows later (the
    // standby's "Disconnected From PC" above all) reads as success. A later
    // failure of the same operation replaces it.
    void DisplayFailureStatus(const QString& text);
    void ShowDownloadProgressBar(const QString& instrumentName, int action);
    void UpdateDownloadProgressBar(const QString& instrumentName, int value, int maximum, const QString& toolTip);
    void RemoveDownloadProgressBar(const QString& instrumentName);
    void ShowSessionProgressBar();
    void UpdateSessionProgressBar(int value, int maximum, const QString& toolTip);
    void RemoveSessionProgressBar();
    void UpdateCOMLights(int direction);
    void ClearCOMLights();
    void EnableCOMLights();
    void DisableCOMLights();
    void Connection_Established();
    void Connection_Clear();
    static QString FormatProgramTime(qint32 now, qint32 start);

    // The infrared link.
    int IR_DEVICE_Connect(const QString& instrumentName, int suppressPrompt);
    void IR_DEVICE_Disconnect();
    void PowerWakeUp();
    void IR_DEVICE_LaunchMonitor();
    void QueueCommand(const QString& hexCommand);
    // A queued command nobody waits for any more is not sent later.
    void WithdrawQueuedCommand();
    // Lets a message already on its way (the link's own keep-alive) get its
    // answer, or run out, so that answer is not taken for the next message's.
    void WaitForOutstandingReply();
    void SendMessage(const QString& hexCommand);
    void ResetLinkState();
    void ProcessLinkReply();
    void StateTimer_Timer();  // one step of the 50 ms state machine
    void CommandBtnEnable();
    void CommandBtnDisable();
    // The colour of the instrument list's lines (&HBBGGRR).
    void SetListColour(quint32 bgr);
    // Reads "FAF.ABC" again and applies its switches.
    void ReapplyFunctionSwitches();
    void LoadFormTranslation();
    void FileMenuVisible();
    void FileMenuInvisible();
    void FileMenuEnabled();
    void FileMenuDisabled();
    void SetToolbarButtonAvailablity(const QString& key, bool state);
    void CheckFunctionAvailablity();
    void InitVarables();
    void GetFileName();
    void FileOpen(const QString& path);

    // The six buttons' operations.
    enum class Operation { Download, Configure, SetTime, Clear };
    void RunOperation(Operation operation);
    void ClearInstrument(int model);
    void Search();
    void ComputerSetupClick();
    // The scheduled automatic download: every docked instrument found, in
    // list order, downloaded without instruction boxes.
    void DownloadAllAvailableInstruments();

    // Link-level commands that work on any infrared instrument.
    bool IR_DEVICE_PutToSleep(const QString& instrumentName, const QString& modeCommand);
    void IR_DEVICE_JumpApplication(const QString& instrumentName);
    bool IR_DEVICE_ClearDatalogger(int& model, const QString& instrumentName);
    bool IR_DEVICE_ClearEventlogger(int model, const QString& instrumentName, bool dataloggerCleared);
    void ShowMessageBox(const QString& text, const QString& caption = QString());

    // The selected found-instruments entry (1-based); 0 when none.
    int SelectedEntry() const;
    int SelectedModel() const;

    // Received data of the two carriers (also called by their events).
    void Apax1_DataReceived(const QByteArray& bytes);
    void IrDASocket_DataAvailable(int byteCount);

    QListWidget* lst_Instruments = nullptr;
    QPushButton* CBDownload = nullptr;
    QPushButton* CBConfigure = nullptr;
    QPushButton* CBSetTime = nullptr;
    QPushButton* CBClearInstrument = nullptr;
    QPushButton* CBDetectAgain = nullptr;
    QPushButton* CBComputerSetup = nullptr;
    QToolBar* tlb_Actions = nullptr;
    QMenu* mnuFile = nullptr;
    std::array<QAction*, 7> mnuFileItem{};
    QMenu* mnuContext = nullptr;
    std::array<QAction*, 12> mnuContextItem{};
    bool WindowBusy = false;
    bool QcConfigureStarted = false;
    QTextEdit* rtbSendData = nullptr;
    QPushButton* CB_Cancel = nullptr;
    QFrame* fraProgress = nullptr;
    StatusLabel* lbl_Inprogress = nullptr;
    StatusLamp* shp_Connection_Status = nullptr;
    QFrame* fra_ComPort_Status = nullptr;
    std::array<StatusLamp*, 2> Shp_COM{};
    QProgressBar* prb_Total_Download = nullptr;
    QLabel* lbl_Total_Download = nullptr;
    QLabel* lbl_Total_Download_Percent = nullptr;
    QProgressBar* prb_Current_Session = nullptr;
    QLabel* lbl_Current_Session = nullptr;
    QLabel* lbl_Current_Session_Percent = nullptr;
    SerialPort* Apax1 = nullptr;
    fenlor::IrDASocket* IrDASocket = nullptr;
    QTimer* StateTimer = nullptr;
    bool FirstConnect = true;
    // Frame assembly flags, kept across deliveries.
    bool StartByteFound = false;
    bool EndByteFound = false;

    // Colours of the lamps, for tests and screenshots.
    quint32 ConnectionLampColour() const { return connectionLamp_; }
    quint32 ComLampColour(int index) const { return comLamps_[index]; }

    QAction* ToolbarButton(const QString& key) const;

signals:
    // Every status line as it is shown, however soon the next replaces it.
    void StatusLineShown(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildButtonsAndMenus(QVBoxLayout* layout);
    void Form_Activate();
    void FinishAutomaticDownload();
    void ToggleCommDetails(bool fromToolsMenu);
    void SetCommandButtons(bool enabled);
    void ShowSearchAndSetupKeys();
    void SetLamp(StatusLamp* lamp, quint32 colour);
    void CountdownStep();
    void ConnectSerialEvents();
    void ConnectSocketEvents();
    void ReceiveFrameBytes(const QByteArray& bytes);
    void FinishFrame();
    void TakeUnframedReply(const QByteArray& bytes);
    void AnswerPendingCommand();
    bool keepAliveSent_ = false;  // the message awaiting its reply is the link's own "ENQ"
    QTimer* socketQuiet_ = nullptr;
    QByteArray socketReply_;
    int ConnectError(int number, const QString& description, const QString& instrumentName);
    QString failureStatus_;  // the running operation's failure line; empty while none failed
    quint32 connectionLamp_ = 255;
    std::array<quint32, 2> comLamps_{0xFF00, 0xFF00};
};

// Delivers events until the condition turns false; sleeps in between.
void PumpWhile(const std::function<bool()>& condition);

}  // namespace fenlor
