#include "views/frmSessionAlarmSummary.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

#include "core/Global.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/Twips.h"
#include "views/SessionViews.h"

namespace fenlor {

namespace {

constexpr int SummaryMode = 10;
constexpr int PeakResetMode = 20;

}  // namespace

frmSessionAlarmSummary::frmSessionAlarmSummary(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmSessionAlarmSummary");
    setWindowTitle("Session Alarm Summary");
    setFixedSize(TwipsToPixels(5520), TwipsToPixels(5388));

    rtb_Session_Alarms = new QTextEdit(this);
    rtb_Session_Alarms->setObjectName("rtb_Session_Alarms");
    rtb_Session_Alarms->setReadOnly(true);
    rtb_Session_Alarms->setAcceptRichText(false);
    rtb_Session_Alarms->setGeometry(TwipsToPixels(120), 0, TwipsToPixels(5292), TwipsToPixels(4812));

    CB = new QPushButton(this);
    CB->setObjectName("CB");
    CB->setGeometry(TwipsToPixels(2040), TwipsToPixels(4920), TwipsToPixels(1200), TwipsToPixels(372));
    connect(CB, &QPushButton::clicked, this, [this] { CB_Click(); });

    Form_Load();
}

void frmSessionAlarmSummary::Form_Load() {
    if (AlarmSummaryMode == SummaryMode) {
        setFixedHeight(TwipsToPixels(5700));
        rtb_Session_Alarms->resize(rtb_Session_Alarms->width(), TwipsToPixels(4800));
        CB->move(CB->x(), TwipsToPixels(4900));
    } else if (AlarmSummaryMode == PeakResetMode) {
        setFixedHeight(TwipsToPixels(2000));
        rtb_Session_Alarms->resize(rtb_Session_Alarms->width(), TwipsToPixels(1200));
        CB->move(CB->x(), TwipsToPixels(1300));
    }
    LoadFormTranslation();
    if (HelpFileExists) HelpContextID = 1038;
}

void frmSessionAlarmSummary::LoadFormTranslation() {
    if (AlarmSummaryMode == SummaryMode)
        setWindowTitle(UIText(810));
    else if (AlarmSummaryMode == PeakResetMode)
        setWindowTitle("Peak Reset Information");
    CB->setText(OkCaption);
}

void frmSessionAlarmSummary::showEvent(QShowEvent* event) {
    // The window may have been loaded by a fill in the other mode (the
    // summary prepares its alarm text without showing it), so the size and
    // caption follow the mode it is shown in.
    Form_Load();
    CenterForm(this);
    QDialog::showEvent(event);
    // The lines were written with the caret at their end; the reader starts
    // with the first heading.
    rtb_Session_Alarms->moveCursor(QTextCursor::Start);
    rtb_Session_Alarms->verticalScrollBar()->setValue(0);
}

void frmSessionAlarmSummary::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    if (event->isAccepted()) ReleaseFormSlot(this);
}

void frmSessionAlarmSummary::CB_Click() {
    done(Accepted);
    ReleaseFormSlot(this);
    deleteLater();
}

// The box keeps a line break as one character; the text it holds counts each
// as the CR LF that ends the line written.
QString frmSessionAlarmSummary::BoxText() const {
    return rtb_Session_Alarms->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void frmSessionAlarmSummary::DisplayData(const QString& text, quint32 colour) {
    QTextCursor cursor(rtb_Session_Alarms->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(BgrToColor(colour));
    cursor.insertText(text + QLatin1String("\r\n"), format);

    const QString all = BoxText();
    if (all.size() > MaxTextLength) {
        // The kept part is written without the colours of its lines.
        rtb_Session_Alarms->setCurrentCharFormat(QTextCharFormat());
        rtb_Session_Alarms->setPlainText(all.right(KeptTextLength));
    }
    rtb_Session_Alarms->moveCursor(QTextCursor::End);
}

}  // namespace fenlor
