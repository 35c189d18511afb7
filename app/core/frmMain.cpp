/*
 * The program's main window: a gradient background with a drawn logo, the File, Instruments,
 * Computer and Help menus, and a right-click context menu that repeats the working entries. Menu
 * actions are built with empty texts and named by index; LoadFormTranslation fills their texts
 * from UITexts at start and again on each language change. A model entry in the Instruments menu
 * builds a single FoundInstruments entry from the chosen model and its port settings, then hands
 * it to the search-results window. Data files are opened by readers registered per file ending.
 * Closing the window writes the settings behind a status window and ends the program.
 */
#include "core/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "core/DataOperations.h"
#include "core/Global.h"
#include "core/AutoDownload.h"
#include "core/InstrumentTables.h"
#include "core/LanguageChange.h"
#include "core/PendingFeatures.h"
#include "core/SearchResultsWindow.h"
#include "platform/Desktop.h"
#include "platform/Format.h"
#include "platform/MenuBar.h"
#include "platform/RuntimeError.h"
#include "platform/SerialPort.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/frmAbout.h"
#include "core/frmFileSaveStatus.h"
#include "core/frmSetup.h"
#include "core/frmSearchOptions.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/IrDASocket.h"

namespace fenlor {

namespace {

// Registry of data-file readers, keyed by the upper-case four-character ending such as ".VX5";
// FileOpen looks endings up here.
QMap<QString, DataFileReader>& readers() {
    static QMap<QString, DataFileReader> table;
    return table;
}

}  // namespace

QPixmap CompanyLogo(const QString& company, const QSize& size) {
    // The pixmap is never smaller than 40 by 20 pixels, whatever size is asked for.
    QPixmap pixmap(size.expandedTo(QSize(40, 20)));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 70, 140, 220));
    // The rounded box is inset two pixels on each side so its antialiased edge is not cut off.
    painter.drawRoundedRect(pixmap.rect().adjusted(2, 2, -2, -2), 16, 16);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    // The text height is a third of the pixmap height and at least 12 pixels: 40 high gives 13,
    // and 30 high gives 12.
    font.setPixelSize(qMax(12, pixmap.height() / 3));
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, company);
    return pixmap;
}

QString DataFileFilter() {
    // The filter is a chain of description and pattern pieces separated by bars. Some of its
    // descriptions and patterns come from UITexts entries placed between the fixed pieces.
    return UITexts[247] + "Halvex 3" + UITexts[182] + "Dorrun" + " DL files (*.drr)|*.drr|" + "Sableon" +
           " DL files (*.sb1)|*.sb1|" + "Vexa 5" + UITexts[248] + "Vexa Lite" + UITexts[257] + "Vexa Ultra" +
           UITexts[249] + "KiroLtd" + " DL files (*.kxl)|*.kxl|" + "KiroPro" + " DL files (*.kxp)|*.kxp|" +
           "KiroVision EX" + " DL files (*.kvl)|*.kvl|" + "KiroVision IR" + " DL files (*.kir)|*.kir|" +
           "Kiro/Ozvi Ultra" + UITexts[250];
}

const QStringList& CommandLineDataFileEndings() {
    // These are the upper-case endings, dot included, that Form_Load looks for in the command line
    // and that FileOpen recognises even when no reader is registered.
    static const QStringList endings{".VX5", ".VLT", ".VXU", ".FNL", ".DRR", ".HX3", ".SB1", ".KXP", ".KXL", ".KIR"};
    return endings;
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    // Three serial ports are created, but only MhComm1 reports its traffic, through OnComm.
    irDASocket_ = new fenlor::IrDASocket(this);
    MhComm1 = new SerialPort(this);
    MhComm1->setObjectName("MhComm1");
    MSComm = new SerialPort(this);
    MSComm->setObjectName("MSComm");
    Apax1 = new SerialPort(this);
    Apax1->setObjectName("Apax1");
    connect(MhComm1, &SerialPort::OnComm, this, [this](int event) { MhComm1_OnComm(event); });

    img_Clouds = new QLabel(this);
    img_Clouds->setObjectName("img_Clouds");
    img_Clouds->setStyleSheet(
        "QLabel#img_Clouds { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7fb2e5, stop:1 #e8f1fa); }");
    // eventFilter catches right-clicks on the background to pop up the context menu.
    img_Clouds->installEventFilter(this);
    setCentralWidget(img_Clouds);

    img_Harnwick = new QLabel(img_Clouds);
    img_Harnwick->setObjectName("img_Harnwick");
    img_Harnwick->setScaledContents(true);
    img_Harnwick->installEventFilter(this);

    BuildMenus();
    // The menus must exist before Form_Load, which sets their texts.
    Form_Load();
    // On each language change, the texts are reloaded and the window is enabled again.
    OnLanguageChange(this, [this] {
        LoadFormTranslation();
        setEnabled(true);
    });
}

namespace {

QAction* AddItem(QMenu* menu, const QString& name, const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(QString());
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

QAction* AddSeparator(QMenu* menu, const QString& name) {
    QAction* action = menu->addSeparator();
    action->setObjectName(name);
    return action;
}

// Runs a menu action with the hourglass around it.
void WithHourglass(const std::function<void()>& action) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    action();
    QApplication::restoreOverrideCursor();
}

// Model codes of the model entries, as they stand in the Instruments menu.
struct ModelEntry {
    int menuIndex;  // -1: in the Vexa sub-menu
    int vexaIndex;
    int modelCode;
    const char* caption;  // a fixed caption, or empty for a text of the table
    // A nonzero textIndex selects a text from UITexts; zero means the fixed caption is used.
    int textIndex;
};
// Entry i of this table is also context item 5 + i, so its order fixes the context menu's order.
const std::array<ModelEntry, 10>& ModelEntries() {
    static const std::array<ModelEntry, 10> entries{{
        {3, -1, 3, "Halvex 3...", 0},
        {5, -1, 12, "Dorrun...", 0},
        {6, -1, 8, "Sableon...", 0},
        {-1, 0, 1, "Vexa &Lite...", 0},
        {-1, 1, 5, "", 238},
        {-1, 2, 4, "", 237},
        {10, -1, 9, "KiroPro/Ltd...", 0},
        {11, -1, 6, "", 236},
        {12, -1, 13, "KiroVision &EX...", 0},
        {13, -1, 14, "KiroVision &IR...", 0},
    }};
    return entries;
}

}  // namespace

void frmMain::BuildMenus() {
    setMenuBar(new MenuBar(this));
    mnuFile = menuBar()->addMenu(QString());
    mnuFile->setObjectName("mnuFile");
    // File menu: slots 1 and 3 are separators, so the working actions sit at 0, 2 and 4.
    mnuFileItem[0] = AddItem(mnuFile, "mnuFileItem(0)", QKeySequence("Ctrl+O"));
    mnuFileItem[1] = AddSeparator(mnuFile, "mnuFileItem(1)");
    mnuFileItem[2] = AddItem(mnuFile, "mnuFileItem(2)", QKeySequence("Ctrl+Z"));
    mnuFileItem[3] = AddSeparator(mnuFile, "mnuFileItem(3)");
    mnuFileItem[4] = AddItem(mnuFile, "mnuFileItem(4)");
    connect(mnuFileItem[0], &QAction::triggered, this, [this] { GetFileName(); });
    connect(mnuFileItem[2], &QAction::triggered, this, [] { WithHourglass(ShowOptionsDialog); });
    connect(mnuFileItem[4], &QAction::triggered, this, [this] {
        // Exit first tells the help viewer to quit, then closes the window, which runs closeEvent
        // and the shut-down.
        ShowHelp(DesktopRequest::HelpQuit, AppDir + HelpFileName);
        close();
    });

    mnuInstrument = menuBar()->addMenu(QString());
    mnuInstrument->setObjectName("mnuInstrument");
    for (int i = 0; i <= 13; ++i) {
        // Fourteen slots: 2, 4, 7 and 9 are separators, and slot 8 holds the mnuVexa sub-menu's
        // own action. Every slot therefore holds a QAction that the model table can address by
        // index.
        const bool separator = i == 2 || i == 4 || i == 7 || i == 9;
        const QString name = QStringLiteral("mnuInstrumentItem(%1)").arg(i);
        if (i == 8) {
            mnuVexa = mnuInstrument->addMenu(QString());
            mnuVexa->setObjectName("mnuVexa");
            mnuInstrumentItem[i] = mnuVexa->menuAction();
            mnuInstrumentItem[i]->setObjectName(name);
        } else {
            mnuInstrumentItem[i] = separator ? AddSeparator(mnuInstrument, name) : AddItem(mnuInstrument, name);
        }
    }
    mnuInstrumentItem[0]->setShortcut(QKeySequence("Ctrl+W"));
    mnuInstrumentItem[1]->setShortcut(QKeySequence("Ctrl+D"));
    mnuInstrumentItem[11]->setShortcut(QKeySequence("Ctrl+T"));
    connect(mnuInstrumentItem[0], &QAction::triggered, this, [this] { AutoDetect(); });
    // Instruments item 1 starts the automatic-download wait.
    connect(mnuInstrumentItem[1], &QAction::triggered, this, [] { StartAutoDownloadWait(); });
    for (int i = 0; i < 3; ++i) mnuVexaItem[i] = AddItem(mnuVexa, QStringLiteral("mnuVexaItem(%1)").arg(i));
    mnuVexaItem[0]->setShortcut(QKeySequence("Ctrl+L"));
    mnuVexaItem[1]->setShortcut(QKeySequence("Ctrl+H"));
    mnuVexaItem[2]->setShortcut(QKeySequence("Ctrl+U"));
    for (const ModelEntry& entry : ModelEntries()) {
        // A negative menuIndex selects mnuVexaItem[vexaIndex]; each model action calls
        // OpenModelEntry with its own model code.
        QAction* action = entry.menuIndex >= 0 ? mnuInstrumentItem[entry.menuIndex] : mnuVexaItem[entry.vexaIndex];
        const int model = entry.modelCode;
        connect(action, &QAction::triggered, this, [this, model] { OpenModelEntry(model); });
    }

    mnuComputer = menuBar()->addMenu(QString());
    mnuComputer->setObjectName("mnuComputer");
    mnuComputerItem = AddItem(mnuComputer, "mnuComputerItem", QKeySequence("Ctrl+C"));
    connect(mnuComputerItem, &QAction::triggered, this, [this] { WithHourglass([this] { ComputerSetup(); }); });

    mnuHelp = menuBar()->addMenu(QString());
    mnuHelp->setObjectName("mnuHelp");
    mnuHelpItem[0] = AddItem(mnuHelp, "mnuHelpItem(0)", QKeySequence("F1"));
    mnuHelpItem[1] = AddItem(mnuHelp, "mnuHelpItem(1)");
    mnuHelpItem[2] = AddSeparator(mnuHelp, "mnuHelpItem(2)");
    mnuInternet = mnuHelp->addMenu(QString());
    mnuInternet->setObjectName("mnuInternet");
    mnuHelpItem[3] = mnuInternet->menuAction();
    mnuHelpItem[3]->setObjectName("mnuHelpItem(3)");
    mnuHelpItem[4] = AddSeparator(mnuHelp, "mnuHelpItem(4)");
    mnuHelpItem[5] = AddItem(mnuHelp, "mnuHelpItem(5)");
    // Contents and Index start out disabled, and nothing in this file enables them.
    mnuHelpItem[0]->setEnabled(false);
    mnuHelpItem[1]->setEnabled(false);
    connect(mnuHelpItem[0], &QAction::triggered, this,
            [] { ShowHelp(DesktopRequest::HelpContents, AppDir + HelpFileName); });
    connect(mnuHelpItem[1], &QAction::triggered, this,
            [] { ShowHelp(DesktopRequest::HelpIndex, AppDir + HelpFileName); });
    connect(mnuHelpItem[5], &QAction::triggered, this, [] { WithHourglass(ShowAboutBox); });
    mnuInternetSupport[0] = AddItem(mnuInternet, "mnuInternetSupport(0)");
    mnuInternetSupport[1] = AddItem(mnuInternet, "mnuInternetSupport(1)");
    mnuInternetSupport[2] = AddSeparator(mnuInternet, "mnuInternetSupport(2)");
    mnuInternetSupport[3] = AddItem(mnuInternet, "mnuInternetSupport(3)");
    mnuInternetSupport[0]->setText("Harnwick Web Site");
    mnuInternetSupport[1]->setText("Morlace Web Site");
    mnuInternetSupport[3]->setText("Check for &Update");
    connect(mnuInternetSupport[0], &QAction::triggered, this, [] { OpenWebLink(MakerWebSite); });
    connect(mnuInternetSupport[1], &QAction::triggered, this, [] { OpenWebLink(ParentWebSite); });
    connect(mnuInternetSupport[3], &QAction::triggered, this, [] { OpenWebLink(UpdateWebSite); });

    // The context menu repeats the main entries, each with the hourglass.
    mnuContext = new QMenu(this);
    mnuContext->setObjectName("mnuContext");
    KeepKeysForUsableItems(mnuContext);
    for (int i = 0; i <= 17; ++i) {
        const QString name = QStringLiteral("mnuContextItem(%1)").arg(i);
        // Context slots 1, 4 and 15 are separators. Slot 0 repeats file item 0, 2 and 3 repeat the
        // first two Instruments items, 5 to 14 the ten model entries, 16 the computer setup and 17
        // file item 2.
        mnuContextItem[i] = (i == 1 || i == 4 || i == 15) ? AddSeparator(mnuContext, name) : AddItem(mnuContext, name);
    }
    QFont bold = mnuContextItem[0]->font();
    bold.setBold(true);
    mnuContextItem[0]->setFont(bold);
    // Item 0 is bold and set as the popup's default action.
    mnuContext->setDefaultAction(mnuContextItem[0]);
    auto repeat = [this](int contextIndex, QAction* source) {
        // A context item triggers the main menu's action, so both run the same handler. Qt stacks
        // override cursors, so an inner hourglass set by that handler is undone in pairs.
        connect(mnuContextItem[contextIndex], &QAction::triggered, this,
                [source] { WithHourglass([source] { source->trigger(); }); });
    };
    repeat(0, mnuFileItem[0]);
    repeat(2, mnuInstrumentItem[0]);
    repeat(3, mnuInstrumentItem[1]);
    for (int i = 0; i < int(ModelEntries().size()); ++i) {
        const ModelEntry& entry = ModelEntries()[i];
        repeat(5 + i, entry.menuIndex >= 0 ? mnuInstrumentItem[entry.menuIndex] : mnuVexaItem[entry.vexaIndex]);
    }
    repeat(16, mnuComputerItem);
    repeat(17, mnuFileItem[2]);
}

void frmMain::LoadFormTranslation() {
    mnuFile->setTitle(UITexts[225]);
    mnuFileItem[0]->setText(UITexts[226]);
    mnuFileItem[2]->setText(UITexts[230]);
    mnuFileItem[4]->setText(UITexts[232]);
    mnuInstrument->setTitle(UITexts[233]);
    mnuInstrumentItem[0]->setText(UITexts[234]);
    mnuInstrumentItem[1]->setText(UITexts[298]);
    mnuVexa->setTitle(UITexts[235]);
    for (const ModelEntry& entry : ModelEntries()) {
        QAction* action = entry.menuIndex >= 0 ? mnuInstrumentItem[entry.menuIndex] : mnuVexaItem[entry.vexaIndex];
        // The ampersand in a fixed caption marks its access key.
        action->setText(entry.textIndex ? UITexts[entry.textIndex] : QString::fromUtf8(entry.caption));
    }
    mnuComputer->setTitle(UITexts[239]);
    mnuComputerItem->setText(UITexts[240]);
    mnuHelp->setTitle(UITexts[241]);
    mnuHelpItem[0]->setText(UITexts[242]);
    mnuHelpItem[1]->setText(UITexts[243]);
    mnuInternet->setTitle(UITexts[1333]);
    mnuHelpItem[5]->setText(UITexts[245]);

    mnuContextItem[0]->setText(UITexts[226]);
    mnuContextItem[2]->setText(UITexts[234]);
    mnuContextItem[3]->setText(UITexts[298]);
    for (int i = 0; i < int(ModelEntries().size()); ++i) {
        const ModelEntry& entry = ModelEntries()[i];
        // The model context items copy the texts just set on the menu actions, so this loop must
        // run after the one above it.
        mnuContextItem[5 + i]->setText(
            (entry.menuIndex >= 0 ? mnuInstrumentItem[entry.menuIndex] : mnuVexaItem[entry.vexaIndex])->text());
    }
    mnuContextItem[16]->setText(UITexts[240]);
    mnuContextItem[17]->setText(UITexts[230]);
}

void frmMain::Form_Load() {
    setWindowTitle(ProgramTitle);
    LoadFormTranslation();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window opens at half the available screen size and is centred on the screen.
    resize(screen.width() / 2, screen.height() / 2);
    move(screen.center() - rect().center());
    PlaceLogo();

    const QString upper = CommandLineText.toUpper();
    for (const QString& ending : CommandLineDataFileEndings()) {
        // The ending may appear anywhere in the upper-cased command line, and only the first
        // ending found opens a file.
        if (!upper.contains(ending)) continue;
        // The path keeps the case it was typed in.
        const QString path = CommandLineText;
        // The command line is cleared before the open so the same text is not opened again.
        CommandLineText.clear();
        FileOpen(path);
        break;
    }
}

// File, Instruments and Computer: the menus that start work of their own.
void frmMain::SetWorkMenusEnabled(bool enabled) {
    // Help stays usable while a search or a setup is running.
    for (QMenu* menu : {mnuFile, mnuInstrument, mnuComputer}) menu->setEnabled(enabled);
}

void frmMain::MenusDisabled() {
    for (QMenu* menu : {mnuFile, mnuInstrument, mnuComputer, mnuHelp}) menu->setEnabled(false);
}

void frmMain::MenusEnabled() {
    for (QMenu* menu : {mnuFile, mnuInstrument, mnuComputer, mnuHelp}) menu->setEnabled(true);
}

void frmMain::AutoDetect() {
    // This method disables the work menus and does not turn them back on.
    SetWorkMenusEnabled(false);
    SearchRequested = true;
    ShowSearchResults();
}

void frmMain::ComputerSetup() {
    SetWorkMenusEnabled(false);
    ShowComputerSetupDialog();
    SetWorkMenusEnabled(true);
    // After the setup dialog closes, the current port is set back to MhComm1.
    CommPort = MhComm1;
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == img_Clouds || watched == img_Harnwick) && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            PopupContextMenu(mouse->globalPosition().toPoint());
            // The right press is consumed, so the label never sees it.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::mousePressEvent(QMouseEvent* event) {
    // Right presses that reach the main window itself also open the context menu, and the event
    // still goes on to the base class.
    if (event->button() == Qt::RightButton) PopupContextMenu(event->globalPosition().toPoint());
    QMainWindow::mousePressEvent(event);
}

void frmMain::PopupContextMenu(const QPoint& globalPos) { mnuContext->popup(globalPos); }

void frmMain::MhComm1_OnComm(int event) {
    if (!SearchResultsWindow.ShowPortTraffic) return;
    // A receive is reported as 1 and a send as 0; other events are ignored, and nothing is
    // reported while ShowPortTraffic is unset.
    if (event == SerialPort::EventReceive) SearchResultsWindow.ShowPortTraffic(1);
    if (event == SerialPort::EventSend) SearchResultsWindow.ShowPortTraffic(0);
}

void frmMain::PlaceLogo() {
    const int width = this->width(), height = this->height();
    // For example, at 800 by 600 the logo is 560 by 150, placed at x 120 and y 150, a third of the
    // way down the free height.
    const int logoWidth = width - int(width * 0.3);
    const int logoHeight = height - int(height * 0.75);
    img_Harnwick->setGeometry((width - logoWidth) / 2, (height - logoHeight) / 3, logoWidth, logoHeight);
    // The pixmap is redrawn at the new size rather than stretched.
    img_Harnwick->setPixmap(CompanyLogo(QStringLiteral("Harnwick"), img_Harnwick->size()));
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // No placement happens while StartingUp is set; Form_Load places the logo once itself.
    if (StartingUp) return;
    PlaceLogo();
    // Pending events, paints included, run before the resize handler returns.
    QCoreApplication::processEvents();
}

void frmMain::RegisterDataFileReader(const QString& ending, DataFileReader reader) {
    // Endings are stored upper-case, so lookups match however the ending was written; a second
    // reader for the same ending replaces the first.
    readers().insert(ending.toUpper(), std::move(reader));
}

void frmMain::ClearDataFileReaders() { readers().clear(); }

void frmMain::OpenModelEntry(int modelCode) {
    DataloggerDownloadFlag = false;
    if (modelCode == 3) InfraredTransferMode = false;
    // Codes 4, 5 and 6 are reached through a COM port, not through the infrared port.
    const bool docked = modelCode == 4 || modelCode == 5 || modelCode == 6;
    const QString name = modelCode == 9 ? QStringLiteral("KiroPro/Ltd") : InstrumentTypeNames[modelCode];
    // The first selected COM port is read from index 1; with no selection it is 0.
    const int firstSelected = SelectedComPorts.size() > 1 ? SelectedComPorts[1] : 0;
    // The infrared port number is the value of the port name's last character, so "COM4" gives 4.
    const int infraredPort = int(Val(InfraredPortName.right(1)));
    FoundInstrument entry{modelCode, 0, QString()};
    QString line;

    if (docked) {
        entry.ComPort = firstSelected;
        // Serial settings by model: 5 at 38400 baud, 4 at VexaUltraBaudRate, 6 at 4800, all with
        // no parity, 8 data bits and 1 stop bit.
        entry.PortSettings = modelCode == 5   ? QStringLiteral("38400,N,8,1")
                             : modelCode == 4 ? VexaUltraBaudRate.trimmed() + ",N,8,1"
                                              : QStringLiteral("4800,N,8,1");
        line = name + " on COM" + QString::number(firstSelected) + ":";
    } else if (!IsInfraredComPort(firstSelected) && WindowsName != "Windows_NT" && !UseIrSock) {
        // The infrared port is a COM port of its own.
        if (!InfraredInstalled) {
            MsgBox(UITexts[799] + "!", Mb::Critical, UITexts[800]);
            return;
        }
        try {
            // The infrared port is probed by opening it at 300 baud and closing it again. A
            // RuntimeError from SerialPort lands in the catch block, and no entry is built.
            if (Apax1->PortOpen()) Apax1->SetPortOpen(false);
            Apax1->SetSettings("300,N,8,1");
            Apax1->SetCommPort(infraredPort);
            Apax1->SetPortOpen(true);
            Apax1->SetPortOpen(false);
        } catch (const RuntimeError& error) {
            const bool vexa = modelCode == 1 || modelCode == 4 || modelCode == 5;
            // A port that could not be opened gets its own message; any other error shows its
            // number and description.
            if (error.Number == SerialPort::ErrorPortNotOpen)
                MsgBox(UITexts[801] + (vexa ? "Vexa Lite" : "the instrument") + "!\r\n\r\n" + UITexts[802], Mb::Critical,
                       UITexts[803]);
            else
                MsgBox(UITexts[397] + QString::number(error.Number) + "\r\n" + UITexts[398] + error.Description,
                       Mb::Critical, vexa ? "Vexa Lite" : "Communucation Problem");
            return;
        }
        entry.ComPort = infraredPort;
        entry.PortSettings = "38400,N,8,1";
        line = name + UITexts[256] + QString::number(infraredPort) + ":";
    } else if (UseIrSock) {
        // On the socket, no COM port is recorded and the settings hold the word IrSock.
        entry.PortSettings = "IrSock";
        line = name + " using IrSock";
    } else {
        entry.ComPort = infraredPort;
        entry.PortSettings = "38400,N,8,1";
        line = name + UITexts[256] + QString::number(firstSelected) + ":";
    }

    // The found list is reset to this single entry in slot 1; slot 0 is not used.
    FoundInstrumentCount = 1;
    FoundInstruments[1] = entry;
    SetWorkMenusEnabled(false);
    // The work menus stay off while the search-results window deals with the entry.
    ShowSearchResults(line, true);
}

void frmMain::ShowSearchResults(const QString& oneInstrument, bool enableCommands) {
    // Each call is skipped when the search-results window has not supplied that handler.
    if (!oneInstrument.isEmpty() && SearchResultsWindow.ListOneInstrument)
        SearchResultsWindow.ListOneInstrument(oneInstrument, enableCommands);
    if (SearchResultsWindow.Show) SearchResultsWindow.Show(this);
}

void frmMain::GetFileName() {
    const QString filter = DataFileFilter();
    // A cancelled dialog gives an empty path, which FileOpen ignores.
    const QString path = ShowFileDialog(this, LastDirectory, UITexts[246], "vx5", filter, 1, 6150, 1, QString());
    FileOpen(path);
}

void frmMain::FileOpen(const QString& path) {
    if (path.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MenusDisabled();
    // The status window is shown and given 100 ms to paint before the ending is looked up.
    auto& status = LoadedForm<frmFileSaveStatus>();
    status.show();
    PauseMs(100);

    // The ending is the last four characters, upper-cased, so "C:\Logs\run.vx5" gives ".VX5".
    const QString ending = path.right(4).toUpper();
    const auto reader = readers().constFind(ending);
    UnloadForm<frmFileSaveStatus>();
    // Known endings with no registered reader, and .KVL, get a message saying they cannot be
    // opened yet; an unknown ending does nothing.
    if (reader != readers().constEnd()) {
        // DataOperationNumber counts each open that is handed to a reader.
        ++DataOperationNumber;
        (*reader)(path);
    } else if (CommandLineDataFileEndings().contains(ending) || ending == ".KVL") {
        MsgBox(QStringLiteral("This version of %1 cannot open %2 data files yet:\n%3")
                   .arg(ProgramTitle, ending.mid(1), QFileInfo(path).fileName()),
               Mb::Information, ProgramTitle);
    }
    QApplication::restoreOverrideCursor();
    MenusEnabled();
    // The main window takes focus again only if it is visible.
    if (isVisible()) activateWindow();
}

void frmMain::closeEvent(QCloseEvent* event) {
    Form_Unload();
    // The close is always accepted, and the shut-down runs before the form slot is released.
    event->accept();
    ReleaseFormSlot(this);
}

// Shut-down: two status lines around the settings write, then the end.
void frmMain::Form_Unload() {
    // unloaded_ makes the shut-down run only once, even if the close path is entered again.
    if (unloaded_) return;
    unloaded_ = true;
    const QString title = ProgramTitle + " v" + ProgramVersion + " ";
    auto& status = LoadedForm<frmFileSaveStatus>();
    status.DisplayStatusLine(true, 0, title + ", Save Defaults ...");
    status.show();
    // Each status line is shown for half a second, and the settings are written between the two
    // lines.
    PauseMs(500);
    WriteIniFileOrSay();
    status.DisplayStatusLine(true, 0, title + " is shutting down, please wait ...");
    PauseMs(500);
    UnloadForm<frmFileSaveStatus>();
    EndProgram();
}

}  // namespace fenlor
