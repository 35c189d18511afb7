/*
 * Reads a docked Vexa 5's configuration, lets the user edit it in the configuration dialog and,
 * when the dialog asks for it, writes it back. V5_ConfigurationDownload connects, clears the
 * configuration stores and runs ReadConfiguration. Its three reads run in order and stop at the
 * first failure, and only a finished read leads on to EditAndUpload. Reading and uploading use
 * separate progress scales, ReadMax and UploadMax, and each step sets the bar to a fixed point on
 * its scale. The results go to the shared globals OTPVersion, V5Lists and V5ConfigImagesRead.
 */
#include "families/vexa5/Vexa5_Configure.h"

#include "core/Global.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_Config.h"
#include "families/vexa5/Vexa5_Link.h"
#include "link/Instrument_IO_Serial.h"
#include "link/UploadWrites.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "platform/WaitCursor.h"

#include <QCoreApplication>

namespace fenlor {

namespace {

const QString ModelName = QStringLiteral("Vexa 5");
constexpr quint32 Black = 0, Green = 0x8000, Red = 255;
// The top of the read scale: the OTP read reaches 20, the name lists 160 and the finished read
// 170.
constexpr int ReadMax = 170;
constexpr int UploadMax = 150;

// Shows the line in the status area and traces it; brackets is passed on to TraceLine unchanged.
void Status(frmDownload& window, quint32 colour, const QString& text, const QString& brackets) {
    window.DisplayStatusLine(true, colour, text);
    TraceLine(text, brackets);
}

void Progress(frmDownload& window, int value, int maximum) {
    window.UpdateDownloadProgressBar(ModelName, value, maximum, {});
}

// A failed step: its message (or why the operation stopped), the session
// ended, the status red.
bool Failed(frmDownload& window, const QString& message, const QString& title, const QString& status) {
    return V5_FailStep(window, {message, title, status, {}, "()"});
}

// The failure used when a request gets no ACK.
bool LostContact(frmDownload& window) {
    return Failed(window, UITexts[998], UITexts[959], UITexts[982]);
}

// The OTP version; an instrument that refuses it goes on without one.
bool ReadOtpVersion(frmDownload& window) {
    Status(window, Black, " " + UITexts[1001], "[]");
    // A refusal is not an error. The result is the negation of V5_EndIfStopped, so the read goes
    // on without setting OTPVersion unless that call says the operation stopped.
    if (ExchangeDockedRequest("UO", 75) != DockedAnswer::Ack) return !V5_EndIfStopped(window);
    window.DisplayStatusLine(true, Black, UITexts[1002] + ModelName + UITexts[1003]);
    Progress(window, 10, ReadMax);
    // A failed 3000 ms wait is treated the same way as a refusal.
    if (!DockedWait(3000)) return !V5_EndIfStopped(window);
    QByteArray block;
    int tries = 200;
    // A 2-byte reply is expected within 200 polls; any result other than 1 is a failure.
    if (ReceiveCheckedSerialBlock(ModelName, block, 2, tries) != 1)
        return Failed(window, UITexts[1005] + ModelName + UITexts[1006], ModelName + " " + UITexts[959],
                      UITexts[991]);
    Status(window, Black, UITexts[1004] + ModelName + "...", "{}");
    window.ClearCOMLights();
    Progress(window, 20, ReadMax);
    const std::optional<int> otp = V5_DecodeOTPVersion(DockedReplyPayload(block));
    // The version is kept in hundredths, so a decoded 105 becomes 1.05; a payload that cannot be
    // decoded gives 0.
    OTPVersion = otp ? float(*otp) / 100 : 0;
    return true;
}

bool ReadUnitAndSensors(frmDownload& window) {
    bool refused = false;
    // refused is set when the instrument would not give its blocks, and that turns into a
    // lost-contact failure here; any other false is returned without a further message.
    if (V5_ReadUnitAndSensors(window, {ReadMax, 30, 100, 50, false}, refused)) return true;
    if (refused) {
        TraceLine(UITexts[689], "()");
        return LostContact(window);
    }
    return false;
}

// "UL" goes again only while nothing at all answers it; a NAK ends the read.
bool ReadNameLists(frmDownload& window) {
    Status(window, Black, UITexts[1027], "[]");
    TraceLine(UITexts[688], "[]");
    Progress(window, 150, ReadMax);
    DockedAnswer answer = DockedAnswer::None;
    // The first send comes after two 2000 ms waits, the outer one and the loop's. If the outer
    // wait fails, answer stays None and the read ends in LostContact.
    if (DockedWait(2000))
        for (int send = 0; send < 3 && answer == DockedAnswer::None && DockedWait(2000); ++send)
            answer = ExchangeDockedRequest("UL", 75);
    if (answer != DockedAnswer::Ack) return LostContact(window);
    QByteArray block;
    int tries = 100;
    if (ReceiveCheckedSerialBlock(ModelName, block, V5ListsSize, tries) != 1)
        return Failed(window, UITexts[1029], UITexts[959], UITexts[1030] + ModelName + UITexts[1014]);
    Status(window, Black, UITexts[1028] + ModelName + "...", "{}");
    window.ClearCOMLights();
    V5Lists = V5_DecodeUserLocationLists(DockedReplyPayload(block));
    V5ConfigImagesRead.Lists = V5Lists;
    Progress(window, 160, ReadMax);
    // A failed 750 ms pause fails the read only when V5_EndIfStopped says the operation stopped.
    return DockedWait(750) || !V5_EndIfStopped(window);
}

bool ReadConfiguration(frmDownload& window) {
    if (!ReadOtpVersion(window) || !ReadUnitAndSensors(window) || !ReadNameLists(window)) return false;
    if (DebugMode) MsgBox(QStringLiteral("Download Finished"));
    Progress(window, ReadMax, ReadMax);
    Status(window, Black, UITexts[1031] + ModelName + UITexts[1032], "{}");
    // Lets the final status line paint before the 750 ms wait.
    QCoreApplication::processEvents();
    if (!DockedWait(750)) return !V5_EndIfStopped(window);
    window.RemoveDownloadProgressBar(ModelName);
    return true;
}

// The dialog's answer carried out; the session ends in every case.
void EditAndUpload(frmDownload& window) {
    // 10 means Upload, and 20 only gets a red status line; any other value goes straight to
    // disconnecting.
    const int result = V5_LoadConfigurationForm();
    if (result == 10) {
        window.ClearCOMLights();
        window.activateWindow();
        if (V5_ConfigurationUpload(window)) {
            Status(window, Green, " " + ModelName + UITexts[1033], "{}");
        } else {
            // A stopped upload's red line (Cancel, lost line) stays the last word.
            if (DockedOperationStopped() == DockedStop::None)
                Status(window, Red, UITexts[1034] + ModelName + UITexts[1035], "{}");
            // Cleared only after an upload that failed.
            window.Connection_Clear();
        }
        window.ClearCOMLights();
    } else if (result == 20) {
        Status(window, Red, " " + ModelName + UITexts[1036], "()");
    }
    // When the operation was stopped, the result of V5_Disconnect is ignored. Otherwise any result
    // but 1 is reported, and success is followed by a 3000 ms pause.
    if (DockedOperationStopped() != DockedStop::None) {
        V5_Disconnect(window);
    } else if (V5_Disconnect(window) != 1) {
        ReportDockedFailure(UITexts[1037], UITexts[959]);
        window.DisplayStatusLine(true, Red, UITexts[1038] + ModelName + UITexts[1039]);
    } else {
        DockedWait(3000);
    }
}


}  // namespace

// Both upload steps share one UploadWrites. If the unit and sensor upload fails, the list frames
// are never sent. The return value is whether the lists were sent; the closing pauses cannot
// change it.
bool V5_ConfigurationUpload(frmDownload& window) {
    UploadWrites writes(window);
    if (!V5_UploadUnitAndSensors(window, {UploadMax, 2, 150, 30, false}, writes)) {
        window.RemoveDownloadProgressBar(ModelName);
        return false;
    }
    Progress(window, 120, UploadMax);
    Status(window, Black, UITexts[980] + ModelName + "...", "[]");
    Progress(window, 130, UploadMax);
    const bool sent = V5_SendUserLocationLists(window, writes);
    if (sent) Progress(window, 140, UploadMax);
    window.ClearCOMLights();
    // Every frame is in: only a lost line shortens the pauses.
    if (DockedWait(750)) {
        Progress(window, UploadMax, UploadMax);
        DockedWait(750);
    }
    window.RemoveDownloadProgressBar(ModelName);
    return sent;
}

void V5_ConfigurationDownload(frmDownload& window) {
    // Keeps the wait cursor until the function returns.
    WaitCursor hourglass;
    CommPort = LoadedForm<frmMain>().MhComm1;
    V5_ClearConfigurationStores();
    window.ShowDownloadProgressBar(ModelName, 0);
    if (V5_Connect(window) == 1) {
        window.ClearCOMLights();
        window.Connection_Established();
        if (ReadConfiguration(window)) EditAndUpload(window);
    }
    // Runs whether or not the connect succeeded.
    V5_EndOperation(window);
}

}  // namespace fenlor
