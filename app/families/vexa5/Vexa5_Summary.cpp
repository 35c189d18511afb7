#include "families/vexa5/Vexa5_Summary.h"

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_Link.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/WaitCursor.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace fenlor {

namespace {

// A stored name: its characters up to the first NUL, at most `length`.
QString NameText(const QByteArray& stored, int length) {
    return DecodeSensorNameUpToNul(FromAnsi(stored)).left(length);
}

void ShowIdentity(frmVexaSummary& f, const V5SessionHeader& h, int index) {
    f.txt_SW_Version->setText(" " + V5_FormatVersion(V5_DecodeFirmwareVersion(quint32(h.FirmwareWord))));
    SessionStartedText = V5_DateText(h.StartStamp, V5RefDate);
    SessionCompletedText = V5_DateText(h.EndStamp, V5RefDate);
    f.txt_Started->setText(SessionStartedText);
    f.txt_Completed->setText(SessionCompletedText);
    const QString position = QString::number(index) + UITexts[574] + QString::number(SessionCount);
    f.fra_Selected_Session->setTitle(" " + UITexts[943] + " " + position);
    SessionCaption = UITexts[944] + " " + QString::number(h.SerialNumber) + " " + UITexts[943] + " " + position;
    f.lbl_Serial_Num_Value->setText(" " + QString::number(h.SerialNumber));
    f.txt_User_ID->setText(" " + NameText(h.User, 14));
    f.txt_Location->setText(" " + NameText(h.Location, 14));
    f.txt_User_ID->setVisible(true);
    f.txt_Location->setVisible(true);
}

void ShowTimes(frmVexaSummary& f, const V5SessionHeader& h) {
    const qint64 seconds = qint64(h.PointCount) * h.Interval;
    f.txt_Duration->setText(
        FormatDurationTranslated(qint32(std::min<qint64>(seconds, std::numeric_limits<qint32>::max()))));
    f.txt_DL_Interval->setText(FormatMinutes(h.Interval));
    f.txt_Session_Data_Points->setText(Format(h.PointCount, " ###0"));
    f.txt_Peak_Temp->setText(FormatTemperatureCF(h.PeakTemperature));
    f.txt_Low_Temp->setText(FormatTemperatureCF(h.LowTemperature));
    f.txt_Comments->setText(PadPrintable(h.Comment, 80));
    f.lblWrapInfo->setText(" ");
}

// This version shows no sensor statistics of a Vexa 5 session.
void HideSensorRows(frmVexaSummary& f) {
    f.RemoveO2Controls();
    f.RemoveLELControls();
    f.RemoveHCControls();
    f.RemoveTOX1Controls();
    f.RemoveTOX2Controls();
    f.RemoveTOX3Controls();
    O2Installed = LELInstalled = HCInstalled = TOX1Installed = TOX2Installed = TOX3Installed = false;
}

}  // namespace

void V5_LoadSessionList() {
    WaitCursor wait;
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    form.cbo_DL_Sessions->clear();
    for (int i = 1; i <= SessionCount; ++i)
        form.cbo_DL_Sessions->addItem(V5_SessionListLine(i, V5Sessions[i], V5RefDate));
    SessionListFilled = true;
    form.cbo_DL_Sessions->setCurrentIndex(0);
}

void V5_InitSessionSummaryForm(const V5SessionHeader& header, int index) {
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    V5CurrentSession = header;
    SessionPointCount = header.PointCount;
    CurrentInstrumentType = V5ModelCode;
    LoadInstrumentPicture(form.img_Instrument, QStringLiteral("Vexa5.ico"));
    form.UpdateALARMPanel(20, " ");
    form.CB[0]->setVisible(false);
    form.CB[8]->setVisible(false);
    ShowIdentity(form, header, index);
    ShowTimes(form, header);
    HideSensorRows(form);
}

void V5_ShowDownloadedSessions() {
    if (SessionCount < 1) return;
    V5_LoadSessionList();
    CurrentSessionIndex = 1;
    V5_InitSessionSummaryForm(V5Sessions[1], 1);
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    form.UpdateCaption(frmVexaSummary::ModelName());
    if (!form.isVisible()) ShowModal(form);
}

}  // namespace fenlor
