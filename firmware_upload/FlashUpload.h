/*
 * Declares the upload window. Its widgets, timers, link objects and upload state are public fields
 * shared by handlers split over the upload file and the dock file. Handlers run in the order the
 * flow needs: Start, then on-line, then Timer2, then each page sent, then the program command,
 * then off-line, then Timer3. Private helpers build the controls, send pages and choose the image.
 */
#pragma once
#include <QByteArray>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <array>

#include "Info.h"

// Forward declarations are enough here because the header holds only pointers to these types.
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QAction;
class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;

namespace romsmith {

class LedWidget;
class TForm2;
class TKiroVisionLEL;
class TOneWire;
class TTarnSysConfig;
class TVexaLink;

// The upload window: Start, two notices, the instrument on line, the image
// chosen, its pages written one by one, the program command, the outcome.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 405;
    static constexpr int ClientHeight = 345;
    inline static const QString FormCaption = QStringLiteral("KiroVisionEX Flash Upload Utility ");
    // Passed to ShowOpenFileDialog when an image is chosen.
    inline static const QString OpenDialogFilter = QStringLiteral("Binary File|*.bin");

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QLabel* StatusLabel = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Image1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Image2 = nullptr;
    QFrame* Bevel2 = nullptr;
    QPushButton* Start = nullptr;
    QPushButton* Stop = nullptr;
    QPushButton* Button1 = nullptr;
    QFrame* Panel1 = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Rev = nullptr;
    QFrame* Panel2 = nullptr;
    LedWidget* Led1 = nullptr;
    LedWidget* Led2 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* DebugWindow1 = nullptr;
    QAction* Exit1 = nullptr;
    // Timer1 ticks the elapsed clock, Timer2 runs the on-line turn, and Timer3 runs the off-line
    // turn.
    QTimer Timer1, Timer2, Timer3;
    TVexaLink* VexaLink1 = nullptr;
    TKiroVisionLEL* Sableon1 = nullptr;
    TEPInfoExe AppInfo;
    TForm2* Form2 = nullptr;

    // Window state.
    bool FileLoaded = false;
    // Set only when the program command succeeds. It chooses between the completed and closed
    // messages, and Stop clears it.
    bool UploadCompleted = false;
    // Always LoadBufferSize bytes. Pages are cut from it, and ChooseImage refills it on every file
    // chosen.
    QByteArray LoadBuffer;
    // Reset to FlashImageSize before each upload. Paging stops once FlashOffset reaches it.
    int FlashSize = 61186;
    int FlashOffset = 0;
    // Bytes advanced per page, equal to FlashPageDataSize.
    int PageDataSize = 126;
    // The page number given to SendEEPage. After each completion it also counts the pages already
    // sent.
    int PageNumber = 0;
    int ElapsedSeconds = 0;
    // Filled from the trailer of the last file read, even one that was rejected.
    QByteArray ImageVersionText, ImageDateText;
    quint8 ImageTypeCode = 0;
    // Read when the instrument comes on line and compared with ImageVersionText.
    QByteArray InstalledVersionText;
    QString AddressText;

    // Handlers, named after the control and its event.
    void FormShow();
    void StartClick();
    void StopClick();
    void Sableon1IsOnline(bool status);
    void Timer2Timer();
    void Sableon1SentEEPage(int error);
    void Sableon1ProgFlashSent(int error);
    void Timer3Timer();
    void Timer1Timer();
    void VexaLink1DebugSend(const QByteArray& data);
    void VexaLink1DebugReceive(const QByteArray& data);
    void DebugWindow1Click();
    void Exit1Click();
    void Button1Click() { LoadFlashFile(); }
    // The image for the instrument on line (`forLink`) is chosen only while
    // its link holds; the hidden button chooses one with no link.
    void LoadFlashFile(bool forLink = false);

    // The dock controls, never shown, and the 1-Wire dock system behind them.
    QComboBox* ComboBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* UseWeb = nullptr;
    TOneWire* OneWire1 = nullptr;
    TTarnSysConfig* TarnSysConfig1 = nullptr;
    // Zero means no dock has been selected yet, so there is no lamp to switch off.
    int SelectedDock = 0;
    void CheckBox1Click();
    void ComboBox1Change();
    void TarnSysConfig1DockSorted(int position);
    void TarnSysConfig1AllDocksSorted();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void ConnectHandlers();
    void ShowBusyCursor();
    void ShowNormalCursor();
    void SetCursorOnControls(const QCursor& cursor);
    void SendCurrentPage();
    void AddTraceLine(const QString& line);
    bool ChooseImage();
    bool ImageStillWanted() const;
    QMessageBox::StandardButton AskAboutImage(const QString& text, QMessageBox::StandardButtons buttons,
                                              QMessageBox::Icon icon);
    void BuildDockControls();
    void EndDockSetup(const QString& error, const QString& status);
    void SelectDock(int position);
    void ShowFrontMessage(const QString& text);
    // Set by the first FormShow so the caption is built only once.
    bool captionBuilt_ = false;
    // True while the image is being chosen for a link, which ties the dialogs to that link staying
    // up.
    bool imageForLink_ = false;
};

}  // namespace romsmith
