#pragma once
#include <QMainWindow>
#include <QMap>
#include <QPixmap>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QMenu;

namespace fenlor {

class IrDASocket;
class SerialPort;

// A family's reader of one kind of data file, registered by its ending (such
// as ".VLT") from the family's own folder: it reads the file, shows its
// sessions and says itself what went wrong. The main window's Open, the
// command line and the search-results window's Open route every file by its
// ending; an ending without a reader is answered with a message that this
// version cannot open such files yet.
using DataFileReader = std::function<void(const QString& path)>;

// The program's desktop window: background, logo, the four menus, and the
// controls other windows use (serial ports, the infrared socket probed at
// start-up).
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    void FileOpen(const QString& path);
    void GetFileName();
    void MenusDisabled();
    void MenusEnabled();
    void LoadFormTranslation();
    void AutoDetect();
    void ComputerSetup();

    // Adds or replaces the reader of an ending (any case).
    static void RegisterDataFileReader(const QString& ending, DataFileReader reader);
    static void ClearDataFileReaders();

    // A model entry of the Instruments menu (or the context menu): fills the
    // found-instruments list with that model and opens the search results.
    void OpenModelEntry(int modelCode);
    // Shows the search-results window owned by this window, first listing one
    // instrument when a line is given.
    void ShowSearchResults(const QString& oneInstrument = QString(), bool enableCommands = false);

    fenlor::IrDASocket& IrDASocket() { return *irDASocket_; }

    QLabel* img_Clouds = nullptr;
    QLabel* img_Harnwick = nullptr;
    SerialPort* MhComm1 = nullptr;
    SerialPort* MSComm = nullptr;
    SerialPort* Apax1 = nullptr;
    int HelpContextID = 0;

    QMenu* mnuFile = nullptr;
    QMenu* mnuInstrument = nullptr;
    QMenu* mnuVexa = nullptr;
    QMenu* mnuComputer = nullptr;
    QMenu* mnuHelp = nullptr;
    QMenu* mnuInternet = nullptr;
    QMenu* mnuContext = nullptr;
    std::array<QAction*, 5> mnuFileItem{};
    std::array<QAction*, 14> mnuInstrumentItem{};
    std::array<QAction*, 3> mnuVexaItem{};
    QAction* mnuComputerItem = nullptr;
    std::array<QAction*, 6> mnuHelpItem{};
    std::array<QAction*, 4> mnuInternetSupport{};
    std::array<QAction*, 18> mnuContextItem{};

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void Form_Load();
    void Form_Unload();
    void PlaceLogo();
    void PopupContextMenu(const QPoint& globalPos);
    void SetWorkMenusEnabled(bool enabled);
    void MhComm1_OnComm(int event);

    fenlor::IrDASocket* irDASocket_ = nullptr;
    bool unloaded_ = false;
};

// The filter of the open dialogs: all data files, then one entry per model.
QString DataFileFilter();

// The data-file endings that start-up opens from the command line.
const QStringList& CommandLineDataFileEndings();

// A company's logo, drawn as the program ships no pictures of its own.
QPixmap CompanyLogo(const QString& company, const QSize& size);

// The web pages of the Internet Support entries.
inline const QString MakerWebSite = QStringLiteral("https://www.harnwick.com/");
inline const QString ParentWebSite = QStringLiteral("https://www.morlace.com/");
inline const QString UpdateWebSite = QStringLiteral("https://www.harnwick.com/support/updates/");

}  // namespace fenlor
