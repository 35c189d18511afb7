/*
 * Configures a docked unit in one pass. It connects, then reads the unit and sensor blocks through
 * VU_ReadUnitAndSensors and the name lists with a "UL" request. It keeps the complete read and
 * opens the dialog, and on Upload it sends the configuration back with VU_ConfigurationUpload. The
 * download window shows status lines and a progress bar scaled to ReadMax, with a trace line for
 * each status. A failing step reports through VU_FailStep and its false result stops the chain,
 * and every path still reaches EndDockedOperation.
 */
#include "families/vexaultra_kiroultra/VexaUltra_Configure.h"

#include "config_editor/frmVexaConfig.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "families/vexaultra_kiroultra/VexaUltra_Config.h"
#include "families/vexaultra_kiroultra/VexaUltra_ConfigForm.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "link/Instrument_IO_Serial.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "platform/WaitCursor.h"

#include <QCoreApplication>

namespace fenlor {

namespace {

constexpr quint32 Black = 0, Green = 0x8000, Red = 255;
// Scale of the progress bar: the name lists move it to 130 and then 140, and a finished read fills
// it to 150.
constexpr int ReadMax = 150;

void Status(frmDownload& window, quint32 colour, const QString& text, const QString& brackets) {
    window.DisplayStatusLine(true, colour, text);
    TraceLine(text, brackets);
}

void Progress(frmDownload& window, int value) { window.UpdateDownloadProgressBar(VUModelName, value, ReadMax, {}); }

bool Failed(frmDownload& window, const QString& box, const QString& status) {
    return VU_FailStep(window, {box, UITexts[959], status});
}

// "UL" goes again only while nothing at all answers it; a NAK ends the read.
bool ReadNameLists(frmDownload& window, VUConfigRead& read) {
    Status(window, Black, UITexts[1027], "[]");
    TraceLine(UITexts[688], "[]");
    Progress(window, 130);
    DockedAnswer answer = DockedAnswer::None;
    // No "UL" goes out unless a first 2000 ms wait succeeds; then it is sent at most three times,
    // each after its own wait, stopping on any answer.
    if (DockedWait(2000))
        for (int send = 0; send < 3 && answer == DockedAnswer::None && DockedWait(2000); ++send)
            answer = ExchangeDockedRequest("UL", 75);
    // Anything but an ACK fails here, a NAK included, and so does silence after the third send.
    if (answer != DockedAnswer::Ack) return Failed(window, UITexts[998], UITexts[982]);
    QByteArray block;
    int tries = 200;
    if (ReceiveCheckedSerialBlock(VUModelName, block, VUListsSize, tries) != 1) {
        TraceLine(UITexts[1029], "()");
        return Failed(window, UITexts[1029], UITexts[1030] + VUModelName + UITexts[1014]);
    }
    read.Lists = DockedReplyPayload(block);
    Status(window, Black, UITexts[1028] + VUModelName + "...", "<>");
    window.ClearCOMLights();
    Progress(window, 140);
    // A last 750 ms wait; if it fails, VU_FailStep gets empty texts.
    return DockedWait(750) || Failed(window, {}, {});
}

bool ReadConfiguration(frmDownload& window) {
    VUConfigRead read;
    if (!VU_ReadUnitAndSensors(window, {VUModelName, ReadMax, false}, read) || !ReadNameLists(window, read))
        return false;
    // The records are replaced only here, once both reads have succeeded.
    VU_KeepConfiguration(read);
    Progress(window, ReadMax);
    Status(window, Black, UITexts[1031] + VUModelName + UITexts[1032], "{}");
    QCoreApplication::processEvents();
    if (!DockedWait(500)) return Failed(window, {}, {});
    window.RemoveDownloadProgressBar(VUModelName);
    return true;
}

// The dialog's answer carried out; the session ends in every case, and the
// answer's status line is the last word unless the session would not end.
void EditAndUpload(frmDownload& window) {
    const int result = VU_LoadConfigurationForm();
    struct {
        quint32 colour;
        QString text, brackets;
    } outcome{Black, {}, {}};
    if (result == ConfigResult::Upload) {
        window.ClearCOMLights();
        const bool sent = VU_ConfigurationUpload(window, true);
        window.ClearCOMLights();
        // A stopped upload has told why; its red line stays the last word.
        if (sent) outcome = {Green, " " + VUModelName + UITexts[1033], "{}"};
        else if (DockedOperationStopped() == DockedStop::None)
            outcome = {Red, UITexts[1034] + VUModelName + UITexts[1035], "{}"};
    } else if (result == ConfigResult::Cancel) {
        outcome = {Red, " " + VUModelName + UITexts[1036], "()"};
    }
    if (!VU_EndConfigSession(window) || outcome.text.isEmpty()) return;
    Status(window, outcome.colour, outcome.text, outcome.brackets);
}

}  // namespace

void VU_ConfigurationDownload(frmDownload& window) {
    WaitCursor hourglass;
    CommPort = LoadedForm<frmMain>().MhComm1;
    window.ShowDownloadProgressBar(VUModelName, 0);
    if (VU_Connect(window) == 1) {
        window.ClearCOMLights();
        window.Connection_Established();
        if (ReadConfiguration(window)) EditAndUpload(window);
    }
    // Runs whether or not the connection and the read succeeded.
    EndDockedOperation(window, VUModelName);
}

}  // namespace fenlor
