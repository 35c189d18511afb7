/*
 * Runs the upload window. Start asks two confirmations and opens the link. The on-line callback
 * defers to Timer2, which reads the installed version, lets the user pick an image, and sends the
 * first page. Each page-sent callback advances the offset and sends the next page until the image
 * is covered, then sends the program command. That command's callback records the outcome in
 * UploadCompleted and closes the link. The off-line callback hands over to Timer3, which waits for
 * link dialogs to close, resets the window and reports the outcome. Timer1 counts elapsed seconds
 * throughout.
 */
#include "FlashUpload.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSvgRenderer>
#include <cmath>

#include "DebugWindow.h"
#include "FlashImage.h"
#include "VexaLink.h"
#include "VexaLink_KiroVisionLEL.h"
#include "platform/Boxes.h"
#include "platform/FittedText.h"
#include "platform/LedWidget.h"
#include "platform/Timing.h"

// The pictures are built into the library; a static library must ask for them.
static void InitPictures() { Q_INIT_RESOURCE(romsmith); }

namespace romsmith {

namespace {

// A short delay so the on-line and off-line work runs on a later event-loop turn, after the link's
// callback has returned.
constexpr int kTurnMs = 100;
// Ticks once a second for the elapsed-time label.
constexpr int kTickMs = 1000;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QPoint& at) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(QRect(at, QSize(105, 25)));
    return button;
}

QFrame* MakeBevel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(geometry);
    return frame;
}

// Renders the SVG resource onto a transparent pixmap exactly the label's size, so nothing is
// stretched from a different resolution.
QPixmap Picture(const QString& resource, const QSize& size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QSvgRenderer(resource).render(&painter);
    return pixmap;
}

QLabel* MakePicture(QWidget* parent, const char* name, const QString& resource, const QRect& geometry) {
    auto* picture = MakeLabel(parent, name, QString(), geometry);
    picture->setPixmap(Picture(resource, geometry.size()));
    picture->setScaledContents(true);
    return picture;
}

// Whole percentages round halves to even, as everywhere in the program.
int ProgressPercent(int done, int total) { return int(std::nearbyint(double(done) / total * 100.0)); }

}  // namespace

// LoadBuffer starts as LoadBufferSize zeros before any file is read. Controls are built before
// ConnectHandlers, which needs their pointers. The link object must exist before Sableon1 refers
// to it, and both must exist before their callbacks are set.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent), LoadBuffer(LoadBufferSize, '\0') {
    setObjectName("TForm1");
    setWindowTitle(FormCaption);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    InitPictures();
    BuildControls();
    Form2 = new TForm2(this);
    VexaLink1 = new TVexaLink(this);
    VexaLink1->InstrumentType = TVexaType::tpKiroVisionLEL;
    VexaLink1->RS232Port = 1;
    VexaLink1->RS232BaudRate = 115200;
    VexaLink1->DefaultTimeOut = 0;
    Sableon1 = new TKiroVisionLEL(this);
    Sableon1->VexaLink = VexaLink1;
    AppInfo.LangId = "0409";
    ConnectHandlers();
    BuildDockControls();
}

TForm1::~TForm1() = default;

void TForm1::BuildControls() {
    StatusLabel = MakeLabel(this, "StatusLabel", "Waiting", QRect(8, 8, 377, 24));
    StatusLabel->setAlignment(Qt::AlignCenter);
    QFont statusFont = StatusLabel->font();
    statusFont.setPixelSize(19);
    StatusLabel->setFont(statusFont);
    StatusLabel->setStyleSheet("color: #0000FF");

    GroupBox1 = new QGroupBox("Instrument Information", this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(232, 48, 153, 169);
    Label1 = MakeLabel(GroupBox1, "Label1", "Flash Version:", QRect(8, 24, 140, 16));
    Label2 = MakeLabel(GroupBox1, "Label2", "Upgrading to:", QRect(8, 56, 140, 16));
    Label6 = MakeLabel(GroupBox1, "Label6", "(Flash Date)", QRect(8, 88, 140, 16));

    Bevel1 = MakeBevel(this, "Bevel1", QRect(136, 80, 73, 73));
    Image1 = MakePicture(this, "Image1", ":/romsmith/instrument.svg", QRect(137, 81, 71, 71));
    Bevel2 = MakeBevel(this, "Bevel2", QRect(24, 80, 73, 73));
    Image2 = MakePicture(this, "Image2", ":/romsmith/infrared.svg", QRect(25, 81, 71, 71));
    Bevel2->hide();
    Image2->hide();

    Start = MakeButton(this, "Start", "Start", QPoint(160, 240));
    Stop = MakeButton(this, "Stop", "Stop", QPoint(280, 240));
    // Stop stays disabled until Timer2Timer sees the instrument on line.
    Stop->setEnabled(false);
    Button1 = MakeButton(this, "Button1", "Load File", QPoint(56, 240));
    // Button1 stays hidden. Its handler chooses an image without a link.
    Button1->hide();
    Start->setFocus();

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(16, 280, 369, 17);
    Gauge1 = new QProgressBar(Panel1);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setGeometry(1, 1, 367, 15);
    // The range 0..100 matches the whole percentages ProgressPercent returns.
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(false);
    Gauge1->setStyleSheet("QProgressBar { background: palette(button); } QProgressBar::chunk { background: #000080; }");

    Label4 = MakeLabel(this, "Label4", "Sending PAGE", QRect(72, 310, 140, 16));
    Label3 = MakeLabel(this, "Label3", "Address:", QRect(224, 310, 100, 16));
    Label5 = MakeLabel(this, "Label5", "Time", QRect(328, 310, 70, 16));
    Rev = MakeLabel(this, "Rev", "Revision", QRect(168, 328, 120, 16));
    QFont italic = Rev->font();
    italic.setItalic(true);
    Rev->setFont(italic);

    Panel2 = new QFrame(this);
    Panel2->setObjectName("Panel2");
    Panel2->setGeometry(16, 308, 34, 17);
    Led1 = new LedWidget(Panel2);
    Led1->setObjectName("Led1");
    Led1->setGeometry(1, 1, 15, 15);
    Led2 = new LedWidget(Panel2);
    Led2->setObjectName("Led2");
    Led2->setGeometry(18, 1, 15, 15);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    DebugWindow1 = PopupMenu1->addAction("Debug Window");
    DebugWindow1->setObjectName("DebugWindow1");
    Exit1 = PopupMenu1->addAction("Exit");
    Exit1->setObjectName("Exit1");
    // With a custom policy a right-click emits customContextMenuRequested, which opens PopupMenu1
    // at the click.
    setContextMenuPolicy(Qt::CustomContextMenu);

    // The intervals pass through ScaledMs. Timer2 and Timer3 run the deferred turns, and Timer1
    // keeps the clock.
    Timer1.setInterval(ScaledMs(kTickMs));
    Timer2.setInterval(ScaledMs(kTurnMs));
    Timer3.setInterval(ScaledMs(kTurnMs));
}

void TForm1::ConnectHandlers() {
    connect(Start, &QPushButton::clicked, this, &TForm1::StartClick);
    connect(Stop, &QPushButton::clicked, this, &TForm1::StopClick);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(&Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    connect(&Timer3, &QTimer::timeout, this, &TForm1::Timer3Timer);
    connect(DebugWindow1, &QAction::triggered, this, &TForm1::DebugWindow1Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
    // The link and instrument objects report through callback members set here, not through Qt
    // signals.
    VexaLink1->OnDebugSend = [this](const QByteArray& data) { VexaLink1DebugSend(data); };
    VexaLink1->OnDebugReceive = [this](const QByteArray& data) { VexaLink1DebugReceive(data); };
    Sableon1->OnSentEEPage = [this](int error) { Sableon1SentEEPage(error); };
    Sableon1->OnProgFlashSent = [this](int error) { Sableon1ProgFlashSent(error); };
    Sableon1->OnIsOnline = [this](bool status) { Sableon1IsOnline(status); };
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

// showEvent calls this on every show, but the caption is built only once because captionBuilt_ is
// set.
void TForm1::FormShow() {
    if (captionBuilt_) return;
    captionBuilt_ = true;
    AppInfo.ExeName = QCoreApplication::applicationFilePath();
    AppInfo.ReadVersionInfo();
    // FormCaption ends in a space, so the first two version fields follow it as "major.minor". The
    // third field goes to the Rev label.
    setWindowTitle(FormCaption + AppInfo.GetVersionField(AppInfo.FileVersion, 1) + "." +
                   AppInfo.GetVersionField(AppInfo.FileVersion, 2));
    Rev->setText("Revision " + AppInfo.GetVersionField(AppInfo.FileVersion, 3));
}

// The loaded flag, the trace window and the elapsed time are reset even when the user then cancels
// the warning.
void TForm1::StartClick() {
    FileLoaded = false;
    Form2->Clear();
    ElapsedSeconds = 0;
    if (MsgBox("This operation will erase the Instrument's Datalogger data. Cancel if you want to download the data "
               "before performing this operation.",
               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Warning) != QMessageBox::Ok)
        return;
    MsgBox("Please turn the KiroVisionEX on and place it in front of the IrDA(Infrared) port. Then Click OK.",
           QMessageBox::Ok, QMessageBox::Information);
    StatusLabel->setText("Connecting to KiroVisionEX");
    // Success is reported later through Sableon1IsOnline, not by this call.
    Sableon1->Connect(true);
    // The port the registry names is missing or would not open: say so and wait.
    if (VexaLink1->OpenFailed()) StatusLabel->setText("Waiting");
}

// Clearing UploadCompleted makes the off-line path report a closed connection, not a completed
// upload.
void TForm1::StopClick() {
    UploadCompleted = false;
    Sableon1->Connect(false);
}

// Both outcomes are handled by a timer, so neither the upload nor the reset runs inside the link's
// own callback.
void TForm1::Sableon1IsOnline(bool status) {
    if (status) {
        Timer2.start();
        return;
    }
    // An image chosen now could not be sent: the file dialog and every box
    // about the image go with the link, before the off-line path says the
    // connection closed.
    CloseLinkDialogs();
    // Timer3 keeps firing until no link dialog is open.
    Timer3.start();
}

void TForm1::ShowBusyCursor() { SetCursorOnControls(QCursor(Qt::BusyCursor)); }

void TForm1::ShowNormalCursor() { SetCursorOnControls(QCursor(Qt::ArrowCursor)); }

// The list includes the dock controls, so BuildDockControls must have run before either cursor
// helper is called.
void TForm1::SetCursorOnControls(const QCursor& cursor) {
    for (QWidget* control : {static_cast<QWidget*>(this), static_cast<QWidget*>(GroupBox1), static_cast<QWidget*>(Stop),
                             static_cast<QWidget*>(Gauge1), static_cast<QWidget*>(Panel2),
                             static_cast<QWidget*>(CheckBox1), static_cast<QWidget*>(ComboBox1)})
        control->setCursor(cursor);
}

void TForm1::Timer2Timer() {
    // Stopping first makes this handler run once per start.
    Timer2.stop();
    // A link gone before this turn leaves by the off-line path alone.
    if (!Sableon1->OnLine()) return;
    StatusLabel->setText("Connected");
    ShowBusyCursor();
    Start->setEnabled(false);
    Stop->setEnabled(true);
    // Kept for the whole connection so ChooseImage can compare the image version against it.
    InstalledVersionText = Sableon1->FlashVersionText();
    ShowFitted(Label1, "Flash Version: " + QString::fromLatin1(InstalledVersionText));
    // Lets the label repaint before a modal box or the file dialog can block.
    ProcessMessages();
    // For example, "0.18" (180000) is refused, while "0.19" or an unreadable version is not.
    // Closing the link sends the window down the off-line path.
    if (RefusesInfraredUpload(InstalledVersionText)) {
        MsgBox("Sorry but the current Flash version (" + QString::fromLatin1(InstalledVersionText) +
                   ") does not support Flash Upload via Infrared! Please contact Harnwick.",
               QMessageBox::Ok, QMessageBox::Warning);
        Sableon1->Connect(false);
        return;
    }
    // Blocks in the file dialog and its boxes until an image is accepted, the user cancels, or the
    // link drops.
    LoadFlashFile(true);
    // Cancelled, or the link went while the user chose (closing it again
    // does nothing; its off-line path says it closed).
    if (!FileLoaded) {
        UploadCompleted = false;
        Sableon1->Connect(false);
        return;
    }
    StatusLabel->setText("Uploading Flash to KiroVisionEX");
    // The page state is reset for this image: 61186 bytes in steps of 126 give 486 pages, numbered
    // from 0.
    FlashOffset = 0;
    FlashSize = FlashImageSize;
    PageDataSize = FlashPageDataSize;
    PageNumber = 0;
    Gauge1->setValue(0);
    Timer1.start();
    // Only the first page is sent here. Each later page is sent from Sableon1SentEEPage when the
    // previous one completes.
    SendCurrentPage();
}

void TForm1::SendCurrentPage() {
    AddressText = FlashAddressText(FlashOffset);
    // The page holds the 126 bytes at FlashOffset plus their two sum bytes, taken from the buffer
    // ChooseImage filled.
    Sableon1->SendEEPage(PageNumber, BuildFlashPage(LoadBuffer, FlashOffset));
    Label3->setText("Address: " + AddressText);
}

// The error code is ignored, so every completion advances to the next page.
void TForm1::Sableon1SentEEPage(int) {
    ++PageNumber;
    FlashOffset += PageDataSize;
    // PageNumber now counts the pages sent, so the label ends at "Sending PAGE 486".
    Label4->setText("Sending PAGE " + QString::number(PageNumber));
    // After page 486 the offset is 61236, which is at least 61186, so the program command goes out
    // instead of another page.
    if (FlashOffset >= FlashSize) {
        Sableon1->SendProgFlash();
        return;
    }
    // The gauge moves only between pages. For example, after 485 pages, 61110 of 61186 bytes
    // rounds to 100.
    Gauge1->setValue(ProgressPercent(FlashOffset, FlashSize));
    SendCurrentPage();
}

void TForm1::Sableon1ProgFlashSent(int error) {
    // The outcome is settled before the link closes: a dock can report the
    // instrument gone while its disconnect command is still on its way.
    if (error <= 0) UploadCompleted = true;
    Sableon1->Connect(false);
    // This message shows after the close is requested. The off-line path later adds its own
    // report.
    if (error > 0) MsgBox("Program Command Failed!", QMessageBox::Ok, QMessageBox::Warning);
}

// Reached on every Timer3 tick until the link's dialogs are closed. Only then does the reset below
// run.
void TForm1::Timer3Timer() {
    // The closing message shows alone: a dialog the link took is gone first.
    if (LinkDialogOpen()) return;
    Timer3.stop();
    ShowNormalCursor();
    StatusLabel->setText("Waiting");
    Start->setEnabled(true);
    Stop->setEnabled(false);
    // Stopping Timer1 freezes the time label at the session's final value.
    Timer1.stop();
    ShowFitted(Label1, "Flash Version:");
    ShowFitted(Label2, "Upgrading to:");
    ShowFitted(Label6, "(Flash Date)");
    // The flag is cleared so the next session starts with no outcome recorded.
    if (UploadCompleted) {
        UploadCompleted = false;
        MsgBox("Flash Upload Completed!", QMessageBox::Ok, QMessageBox::Information);
    } else {
        MsgBox("Connection to KiroVisionEX Closed!", QMessageBox::Ok, QMessageBox::Information);
    }
    Gauge1->setValue(0);
}

void TForm1::Timer1Timer() {
    ++ElapsedSeconds;
    // Minutes are unpadded and seconds are two digits: 75 seconds gives "Time: 1:15" and 5 seconds
    // gives "Time: 0:05".
    Label5->setText(QString("Time: %1:%2").arg(ElapsedSeconds / 60).arg(ElapsedSeconds % 60, 2, 10, QChar('0')));
}

void TForm1::AddTraceLine(const QString& line) {
    Form2->AddLine(line);
    // The two lamps take turns on every message.
    Led2->SetLit(!Led2->Lit());
    // Led1 takes the opposite of Led2's new state, so exactly one of the two is lit after each
    // message.
    Led1->SetLit(!Led2->Lit());
}

// Bytes are shown as Latin-1 between '#' marks, so any byte value maps to one character.
void TForm1::VexaLink1DebugSend(const QByteArray& data) { AddTraceLine("SND#" + QString::fromLatin1(data) + "#"); }

void TForm1::VexaLink1DebugReceive(const QByteArray& data) { AddTraceLine("RCV#" + QString::fromLatin1(data) + "#"); }

void TForm1::DebugWindow1Click() {
    Form2->show();
    Form2->raise();
}

void TForm1::Exit1Click() { QApplication::quit(); }

// The flag is recorded before the loop so ImageStillWanted knows whether the link matters for this
// choice.
void TForm1::LoadFlashFile(bool forLink) {
    imageForLink_ = forLink;
    // ChooseImage returns true after a rejected or declined file, so the dialog reopens. It
    // returns false on cancel or a lost link, which ends the loop.
    while (!FileLoaded && ImageStillWanted() && ChooseImage()) {
    }
    // A link lost during the last answer cancels even an accepted image.
    if (!ImageStillWanted()) FileLoaded = false;
    if (!FileLoaded) return;
    ShowFitted(Label2, "Upgrading to: " + QString::fromLatin1(ImageVersionText));
    ShowFitted(Label6, "(" + QString::fromLatin1(ImageDateText) + ")");
}

// An image chosen for the connected instrument is wanted only while its
// link holds: nothing is asked of a file that can no longer be sent, and
// the dialog does not open again.
bool TForm1::ImageStillWanted() const { return !imageForLink_ || Sableon1->OnLine(); }

// One turn of the file dialog; false when the user cancelled it, or when
// the link went down before the choice came.
bool TForm1::ChooseImage() {
    // An empty path means the dialog was cancelled.
    const QString path = ShowOpenFileDialog(this, OpenDialogFilter);
    if (path.isEmpty() || !ImageStillWanted()) return false;
    activateWindow();
    raise();
    QString unreadable;
    // Every choice overwrites LoadBuffer and the image fields, even for a file that is then
    // rejected.
    const qint64 count = ReadFlashFile(path, LoadBuffer, &unreadable);
    const FlashTrailer trailer = ReadFlashTrailer(LoadBuffer);
    ImageVersionText = trailer.versionText;
    ImageDateText = trailer.dateText;
    ImageTypeCode = trailer.typeCode;
    // A name that is no file at all is told as such, not as a damaged image.
    const QStringList problems =
        count < 0 && !unreadable.isEmpty() ? QStringList{unreadable + "."} : FlashImageProblems(count, trailer);
    for (const QString& problem : problems) AskAboutImage(problem, QMessageBox::Ok, QMessageBox::Warning);
    // Any problem returns true, which reopens the file dialog.
    if (!problems.isEmpty()) return true;
    if (AskAboutImage("Upgrade To Version " + QString::fromLatin1(ImageVersionText),
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) != QMessageBox::Yes)
        return true;
    // Asked only when both versions parse to positive numbers and the installed one is higher.
    if (IsOlderThanInstalled(InstalledVersionText, ImageVersionText) &&
        AskAboutImage("The flash version you are loading is older then the existing one!\rProceed anyway?",
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) != QMessageBox::Yes)
        return true;
    // The last answer may have crossed the link going.
    if (!ImageStillWanted()) return false;
    FileLoaded = true;
    return true;
}

// A box about the image chosen, as the file dialog, goes with the link it
// was chosen for: none is shown once the link has gone, and one showing
// closes when it goes, answering nothing.
QMessageBox::StandardButton TForm1::AskAboutImage(const QString& text, QMessageBox::StandardButtons buttons,
                                                  QMessageBox::Icon icon) {
    // NoButton matches neither Yes nor Ok, so the callers take it as a refusal.
    if (!ImageStillWanted()) return QMessageBox::NoButton;
    return LinkedMsgBox(text, buttons, icon);
}

}  // namespace romsmith
