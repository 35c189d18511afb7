/*
 * Builds the search-results window's controls and keeps its status line, two progress bars and
 * three lamps up to date. StatusLamp paints each lamp from a BGR value converted by BgrToColor,
 * and SetLamp keeps that value so tests can read the colour back. The progress methods show,
 * update and hide each bar together with its caption and percent label, and process events after
 * each change so the window repaints while a blocking operation runs. Link waits are scaled for
 * tests through LinkTimeScale and LinkPauseScale.
 */
#include "link/frmDownload.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Global.h"
#include "core/LanguageChange.h"
#include "core/UITexts.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/IrDASocket.h"
#include "platform/SerialPort.h"
#include "platform/StatusLabel.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {
// BGR values as SetLamp takes them: 255 is red, 0xFF00 is green.
constexpr quint32 Red = 255;
constexpr quint32 Green = 0xFF00;  // lamps are lit bright green

StatusLamp* MakeLamp(QWidget* parent, const QString& name) {
    auto* lamp = new StatusLamp(parent);
    lamp->setObjectName(name);
    return lamp;
}
}  // namespace

StatusLamp::StatusLamp(QWidget* parent) : QWidget(parent) { setFixedSize(14, 14); }

// An unchanged colour costs no repaint, which matters because the lamps are relit on every
// delivery.
void StatusLamp::Light(const QColor& colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

void StatusLamp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    painter.setBrush(colour_);
    // The half-pixel inset keeps the antialiased rim inside the widget.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// Rounded to the nearest millisecond and never below 1: 50 ms at scale 0.1 gives int(5.5) = 5, and
// at scale 0.001 gives int(0.55) = 0, which is raised to 1.
int ScaledMs(int milliseconds) { return qMax(1, int(milliseconds * LinkTimeScale + 0.5)); }

// The pause scale is applied first and truncates; the time scale and the 1 ms floor follow, so
// 1000 ms at pause scale 0.5 and time scale 1 gives 500.
int PauseLengthMs(int milliseconds) { return ScaledMs(int(milliseconds * LinkPauseScale)); }

// The 10 ms floor applies only when the time scale would bring the port's silence below it.
int UnframedReplySilenceMs() {
    constexpr int ShortestReplySilenceMs = 10;
    return qMax(ScaledMs(SerialPort::ReplySilenceMs), ShortestReplySilenceMs);
}

// Each new window starts with the link globals marked unconnected and the first connect still to
// come, and it reloads its texts on every language change.
frmDownload::frmDownload(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmDownload");
    BuildControls();
    LoadFormTranslation();
    LinkConnected = false;
    FirstConnect = true;
    QcConfigureStarted = false;
    Apax1->Caption.clear();
    OnLanguageChange(this, [this] { LoadFormTranslation(); });
}

frmDownload::~frmDownload() = default;

void frmDownload::BuildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);

    lst_Instruments = new QListWidget(central);
    lst_Instruments->setObjectName("lst_Instruments");
    lst_Instruments->setToolTip("Instrument List");
    QFont bold = lst_Instruments->font();
    bold.setBold(true);
    lst_Instruments->setFont(bold);
    layout->addWidget(lst_Instruments);

    rtbSendData = new QTextEdit(central);
    rtbSendData->setObjectName("rtbSendData");
    rtbSendData->setToolTip("Last Command Sent to Instrument");
    rtbSendData->setReadOnly(true);
    rtbSendData->setMaximumHeight(40);
    layout->addWidget(rtbSendData);

    BuildButtonsAndMenus(layout);

    CB_Cancel = new QPushButton(CancelCaption, central);
    CB_Cancel->setObjectName("CB_Cancel");
    CB_Cancel->setToolTip("Cancel Connection");
    CB_Cancel->setVisible(false);
    // Setting TimedOut as well as CancelRequested lets a loop that waits on the link end at once;
    // the button then hides itself.
    connect(CB_Cancel, &QPushButton::clicked, this, [this] {
        CancelRequested = true;
        TimedOut = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CB_Cancel->setVisible(false);
        QApplication::restoreOverrideCursor();
    });
    layout->addWidget(CB_Cancel, 0, Qt::AlignRight);

    fraProgress = new QFrame(central);
    fraProgress->setObjectName("fraProgress");
    fraProgress->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(fraProgress);
    // Two lines hold the longest of the usual texts (a clock set, named in
    // full); however long a failure's text (a whole command, the blocks
    // written), the status line shows what fits and the window keeps its size.
    lbl_Inprogress = new StatusLabel(fraProgress, 2);
    lbl_Inprogress->setObjectName("lbl_Inprogress");
    lbl_Inprogress->setToolTip("Current Communication Status");
    lbl_Inprogress->setFrameShape(QFrame::Box);
    lbl_Inprogress->setFont(bold);
    shp_Connection_Status = MakeLamp(fraProgress, "shp_Connection_Status");
    grid->addWidget(shp_Connection_Status, 0, 0);
    grid->addWidget(lbl_Inprogress, 0, 1, 1, 3);

    fra_ComPort_Status = new QFrame(fraProgress);
    fra_ComPort_Status->setObjectName("fra_ComPort_Status");
    auto* lamps = new QHBoxLayout(fra_ComPort_Status);
    // Index 0 is the TX lamp and index 1 the RX lamp; UpdateCOMLights relies on this order.
    for (int i = 0; i < 2; ++i) {
        Shp_COM[i] = MakeLamp(fra_ComPort_Status, QStringLiteral("Shp_COM(%1)").arg(i));
        lamps->addWidget(new QLabel(i == 0 ? "TX" : "RX", fra_ComPort_Status));
        lamps->addWidget(Shp_COM[i]);
    }
    fra_ComPort_Status->setVisible(false);
    grid->addWidget(fra_ComPort_Status, 0, 4);

    // Each bar row puts its caption in columns 0–1, the bar in columns 2–3 and the percent label
    // in column 4, and stays hidden until its Show method is called.
    auto addBar = [&](int row, QProgressBar*& bar, QLabel*& label, QLabel*& percent, const QString& name,
                      const QString& caption) {
        label = new QLabel(caption, fraProgress);
        label->setObjectName("lbl_" + name);
        bar = new QProgressBar(fraProgress);
        bar->setObjectName("prb_" + name);
        bar->setTextVisible(false);
        percent = new QLabel("0%", fraProgress);
        percent->setObjectName("lbl_" + name + "_Percent");
        grid->addWidget(label, row, 0, 1, 2);
        grid->addWidget(bar, row, 2, 1, 2);
        grid->addWidget(percent, row, 4);
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(bar), static_cast<QWidget*>(percent)})
            w->setVisible(false);
    };
    addBar(1, prb_Total_Download, lbl_Total_Download, lbl_Total_Download_Percent, "Total_Download", "Download:");
    addBar(2, prb_Current_Session, lbl_Current_Session, lbl_Current_Session_Percent, "Current_Session", "Session:");
    layout->addWidget(fraProgress);

    // Starting state: connection lamp red, both COM lamps green.
    SetLamp(shp_Connection_Status, Red);
    SetLamp(Shp_COM[0], Green);
    SetLamp(Shp_COM[1], Green);

    Apax1 = new SerialPort(this);
    Apax1->setObjectName("Apax1");
    IrDASocket = new fenlor::IrDASocket(this);
    StateTimer = new QTimer(this);
    StateTimer->setObjectName("StateTimer");
    connect(StateTimer, &QTimer::timeout, this, [this] { StateTimer_Timer(); });
    ConnectSerialEvents();
    ConnectSocketEvents();
    resize(480, 380);
}


// Entries are 1-based so that they match FoundInstruments indices; no selection (row −1) gives 0.
int frmDownload::SelectedEntry() const {
    const int row = lst_Instruments->currentRow();
    return row < 0 ? 0 : row + 1;
}

// An entry outside 1..MaxFoundInstruments, including 0, gives model 0.
int frmDownload::SelectedModel() const {
    const int entry = SelectedEntry();
    return entry >= 1 && entry <= MaxFoundInstruments ? FoundInstruments[entry].InstrumentType : 0;
}

// ---- Status, progress and lamps -------------------------------------------

void frmDownload::SetLamp(StatusLamp* lamp, quint32 colour) {
    if (lamp == shp_Connection_Status) connectionLamp_ = colour;
    for (int i = 0; i < 2; ++i)
        if (lamp == Shp_COM[i]) comLamps_[i] = colour;
    lamp->Light(BgrToColor(colour));
}

void frmDownload::DisplayStatusLine(bool visible, quint32 colour, const QString& text) {
    ShowStatusText(lbl_Inprogress, visible, colour, text);
    emit StatusLineShown(text);
}

// failureStatus_ keeps the text so that it can be shown again in red as the operation ends.
void frmDownload::DisplayFailureStatus(const QString& text) {
    failureStatus_ = text;
    DisplayStatusLine(true, 255, text);
}

// Only actions 0 and 1 set the caption; any other value leaves the previous caption in place.
void frmDownload::ShowDownloadProgressBar(const QString& instrumentName, int action) {
    prb_Total_Download->setRange(0, 100);
    prb_Total_Download->setValue(0);
    prb_Total_Download->setVisible(true);
    if (action == 0) lbl_Total_Download->setText(UITexts[268]);
    if (action == 1) lbl_Total_Download->setText(UITexts[269]);
    lbl_Total_Download->setVisible(true);
    lbl_Total_Download_Percent->setText("0%");
    lbl_Total_Download_Percent->setVisible(true);
    setWindowTitle(instrumentName + " - " + "0%" + " Completed");
    QCoreApplication::processEvents();
}

namespace {
// Raises the maximum to the value when needed; the percent is cut, not rounded.
QString UpdateBar(QProgressBar* bar, QLabel* percentLabel, int value, int maximum, const QString& toolTip) {
    // The bar never falls below the value it shows: value 150 with maximum 0 on a 0–100 bar gives
    // a maximum of 150 and 100%; value 1 of 3 gives 33%, and 33 of 200 gives 16%.
    if (value > bar->maximum()) bar->setMaximum(value);
    if (maximum > 0) bar->setMaximum(qMax(maximum, value));
    bar->setValue(value);
    // Multiplying in 64 bits keeps value × 100 from overflowing; a maximum of 0 shows 0%.
    const int percent = bar->maximum() > 0 ? int(qint64(value) * 100 / bar->maximum()) : 0;
    const QString text = QString::number(percent) + "%";
    percentLabel->setText(text);
    percentLabel->setToolTip(toolTip);
    return text;
}
}  // namespace

void frmDownload::UpdateDownloadProgressBar(const QString& instrumentName, int value, int maximum,
                                            const QString& toolTip) {
    const QString percent = UpdateBar(prb_Total_Download, lbl_Total_Download_Percent, value, maximum, toolTip);
    // The title follows the percent only while the download bar is visible.
    if (!prb_Total_Download->isHidden()) setWindowTitle(instrumentName + " - " + percent + " Completed");
    QCoreApplication::processEvents();
}

// The instrument name is ignored; the title goes back to "Search Results".
void frmDownload::RemoveDownloadProgressBar(const QString&) {
    prb_Total_Download->setVisible(false);
    lbl_Total_Download->setVisible(false);
    lbl_Total_Download_Percent->setVisible(false);
    lbl_Total_Download_Percent->setText(QString());
    lbl_Total_Download_Percent->setToolTip(QString());
    setWindowTitle("Search Results");
    QCoreApplication::processEvents();
}

void frmDownload::ShowSessionProgressBar() {
    prb_Current_Session->setRange(0, 100);
    prb_Current_Session->setValue(0);
    for (QWidget* w : {static_cast<QWidget*>(prb_Current_Session), static_cast<QWidget*>(lbl_Current_Session),
                       static_cast<QWidget*>(lbl_Current_Session_Percent)})
        w->setVisible(true);
    QCoreApplication::processEvents();
}

void frmDownload::UpdateSessionProgressBar(int value, int maximum, const QString& toolTip) {
    UpdateBar(prb_Current_Session, lbl_Current_Session_Percent, value, maximum, toolTip);
    QCoreApplication::processEvents();
}

void frmDownload::RemoveSessionProgressBar() {
    for (QWidget* w : {static_cast<QWidget*>(prb_Current_Session), static_cast<QWidget*>(lbl_Current_Session),
                       static_cast<QWidget*>(lbl_Current_Session_Percent)})
        w->setVisible(false);
    // Unlike the download bar's label, which is emptied, the session label is reset to "0%".
    lbl_Current_Session_Percent->setText("0%");
    lbl_Current_Session_Percent->setToolTip(QString());
    QCoreApplication::processEvents();
}

// Does nothing while the lamp frame is hidden; direction 0 turns TX red and RX green, and any
// other value does the reverse.
void frmDownload::UpdateCOMLights(int direction) {
    if (fra_ComPort_Status->isHidden()) return;
    SetLamp(Shp_COM[0], direction == 0 ? Red : Green);
    SetLamp(Shp_COM[1], direction == 0 ? Green : Red);
}

void frmDownload::ClearCOMLights() {
    SetLamp(Shp_COM[0], Green);
    SetLamp(Shp_COM[1], Green);
}

void frmDownload::EnableCOMLights() { fra_ComPort_Status->setVisible(true); }
void frmDownload::DisableCOMLights() { fra_ComPort_Status->setVisible(false); }
void frmDownload::Connection_Established() { SetLamp(shp_Connection_Status, Green); }
void frmDownload::Connection_Clear() { SetLamp(shp_Connection_Status, Red); }

// Elapsed time between two second counts as "hh:mm:ss". A span that crosses
// midnight (seconds-of-day counts) is taken modulo one day.
QString frmDownload::FormatProgramTime(qint32 now, qint32 start) {
    // Example: now 10, start 86390 gives −86380 + 86400 = 20, shown as "00:00:20".
    qint64 elapsed = qint64(now) - start;
    if (elapsed < 0) elapsed += 86400;
    const qint64 hours = elapsed / 3600, minutes = (elapsed % 3600) / 60, seconds = elapsed % 60;
    return Format(double(hours), "00") + ":" + Format(double(minutes), "00") + ":" + Format(double(seconds), "00");
}


}  // namespace fenlor
