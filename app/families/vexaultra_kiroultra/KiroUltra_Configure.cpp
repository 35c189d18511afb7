/*
 * Reads a Kiro Ultra's configuration header over the serial link, lets the user edit a copy in the
 * configuration dialog, and writes the edited settings back as a new header image.
 * KU_ConfigurationDownload drives the sequence. KU_ReadHeader fills KUConfiguration,
 * KU_EditConfiguration shows the dialog through a KU_ConfigBinding of pointers into the copy, and
 * KU_ConfigurationUpload builds the image with KU_UploadImage and sends it through WriteImage and
 * SendImage. The shared KUConfigSource marks a configuration opened from a file; uploading such a
 * configuration reads the instrument's header again and checks its gas first. UploadWrites tracks
 * the write, so a failure can say whether the instrument may already hold the image.
 */
#include "families/vexaultra_kiroultra/KiroUltra_Configure.h"

#include "config_editor/frmKIROConfig.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/frmMain.h"
#include "families/vexaultra_kiroultra/KiroUltra_Config.h"
#include "families/vexaultra_kiroultra/KiroUltra_ConfigFile.h"
#include "families/vexaultra_kiroultra/KiroUltra_ConfigReport.h"
#include "families/vexaultra_kiroultra/KiroUltra_Download.h"
#include "families/vexaultra_kiroultra/KiroUltra_Link.h"
#include "families/vexaultra_kiroultra/KiroUltra_Segment.h"
#include "link/Instrument_IO_Serial.h"
#include "link/UploadWrites.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"
#include "platform/SerialPort.h"
#include "platform/WaitCursor.h"

#include <QDateTime>
#include <functional>

namespace fenlor {

namespace {

constexpr quint32 Black = 0, Green = 0x8000, Red = 255;
constexpr int HeaderReplySize = 96;
constexpr int ReplyPolls = 200;
constexpr int UploadAnswerSize = 2;
constexpr quint8 ReadHeaderCommand = 75;
constexpr quint8 WriteConfigurationCommand = 93;

// A failed clear is ignored, and InputLen is set to 0 either way.
void EmptyInput() {
    if (!CommPort) return;
    try {
        CommPort->ClearInBuffer();
    } catch (const RuntimeError&) {
    }
    CommPort->InputLen = 0;
}

// Shows the text in the window and writes it to the trace with the given bracket pair.
void Status(frmDownload& window, quint32 colour, const QString& text, const QString& brackets) {
    window.DisplayStatusLine(true, colour, text);
    TraceLine(text, brackets);
}

// The "From File" checks: a configuration of another kind than the sensor in
// the dock is refused, with the reason.
bool FitsInstrument(const KUHeaderData& edited, const KUHeaderData& instrument) {
    const QString uploadGas = KU_ConfigGasName(edited).trimmed();
    const QString model = instrument.ModelName();
    // The checks run in order and the first refusal wins. A non-HCN file is refused for an
    // instrument whose gas is HCN, an O2 file for a model that is not O2, and any other gas for an
    // O2 model.
    if (KU_ConfigGasName(instrument).trimmed() == "HCN" && uploadGas != "HCN") {
        MsgBox(UITexts[1142] + model + " " + UITexts[1151] + "\r\n\r\n" + ProgramTitle + UITexts[1152] + "\r\n" +
                   UITexts[1153],
               Mb::Critical, UITexts[1150]);
        return false;
    }
    if (uploadGas == "O2" && !instrument.IsO2Model()) {
        MsgBox(UITexts[1142] + model + " " + UITexts[1154] + "\r\n\r\n" + ProgramTitle + UITexts[1152], Mb::Critical,
               uploadGas + UITexts[1155]);
        return false;
    }
    if (uploadGas != "O2" && instrument.IsO2Model()) {
        MsgBox(UITexts[1142] + model + " " + UITexts[1156] + "\r\n\r\n" + ProgramTitle + UITexts[1152], Mb::Critical,
               UITexts[1157]);
        return false;
    }
    return true;
}

void FailUpload(frmDownload& window, const QString& model) {
    KU_EndOperation(window);
    // A stopped upload has told why already.
    if (DockedOperationStopped() == DockedStop::None) window.DisplayStatusLine(true, Red, UITexts[998] + model + "...");
}

// The image goes out after the command's waits, packed at that moment with
// the PC's clock read then, so the clock it sets is the PC's as it arrives.
// Cancel counts until the image goes; the instrument's answer decides
// whether it counts as written.
bool SendImage(frmDownload& window, UploadWrites& writes, const std::function<std::optional<QByteArray>()>& packNow,
               const QString& model) {
    // A false wait returns before the command or the image has been sent.
    window.Connection_Established();
    Status(window, Black, UITexts[1158] + model + "...", "[]");
    if (!DockedWait(2000)) return false;
    KU_SendCommand(WriteConfigurationCommand);
    window.ClearCOMLights();
    if (!DockedWait(500)) return false;
    // Input is emptied after the command so that the answer read below follows the image.
    EmptyInput();
    // Packed after both waits, so the clock it carries is read just before sending; a failed pack
    // returns before Writing is called.
    const std::optional<QByteArray> image = packNow();
    if (!image) return false;
    // Called before the bytes go out, so UploadWrites hears that a write started even if no answer
    // comes.
    writes.Writing();
    SendSerialBytes(*image, int(image->size()));
    QByteArray answer;
    // Any two bytes that arrive within the polls count as the answer; their content is not
    // checked.
    const bool answered = ReceiveSerialBytes(answer, UploadAnswerSize, ReplyPolls) == SerialReceived;
    EmptyInput();
    const QString block = QStringLiteral("the configuration");
    if (answered) writes.Acknowledged(block);
    else writes.Unanswered(block);
    return answered;
}

// Wakes the instrument and writes the image. A failure is told, with what
// the instrument may now hold, and the port closed.
KUUploadResult WriteImage(frmDownload& window, const std::function<std::optional<QByteArray>()>& packNow,
                          const QString& model) {
    // Any result but 1 ends the upload before anything is sent.
    if (KU_Connect(window) != 1) {
        FailUpload(window, model);
        return KUUploadResult::NothingWritten;
    }
    UploadWrites writes(window);
    if (SendImage(window, writes, packNow, model)) {
        TraceLine(model + " " + UITexts[710] + "...", "<>");
        KU_EndOperation(window);
        return KUUploadResult::Uploaded;
    }
    // The failure is reported here, with UploadWrites' account of what was sent, only when
    // KU_StopOperation returns false.
    if (!KU_StopOperation(window, writes.Text())) {
        ReportDockedFailure(UITexts[998] + "\r\n\r\n" + writes.Text(), ProgramTitle);
        FailUpload(window, model);
    }
    // The result rests on whether UploadWrites recorded a write, not on the answer.
    // KU_ConfigurationDownload leaves no red line of its own for MayBeWritten.
    return writes.AnyWritten() ? KUUploadResult::MayBeWritten : KUUploadResult::NothingWritten;
}

}  // namespace

// The binding holds pointers into r and lambdas that capture r by reference, so r must outlive the
// dialog that uses it; KU_EditConfiguration keeps it alive for the whole modal run. InstTime,
// HeaderWord1, HeaderWord2, Checksum and TimeBase get no pointer.
KIROConfigBinding KU_ConfigBinding(KUHeaderData& r) {
    KIROConfigBinding b;
    b.UnitID = &r.UnitID;
    b.SensorCode = &r.SensorCode;
    b.OffName = &r.OffName;
    b.TwaAlarm = &r.TwaAlarm;
    b.DataLogInterval = &r.DataLogInterval;
    b.BeepInterval = &r.BeepInterval;
    b.OptionFlags = &r.OptionFlags;
    b.OptionFlags2 = &r.OptionFlags2;
    b.SensorTypeIndex = &r.SensorTypeIndex;
    b.OperatingMode = &r.OperatingMode;
    b.StelAlarm = &r.StelAlarm;
    b.CeilingAlarm = &r.CeilingAlarm;
    b.SerialNumber = &r.SerialNumber;
    b.SensorSetupWord1 = &r.SensorSetupWord1;
    b.SensorSetupBytes = &r.SensorSetupBytes;
    b.SensorSetupWord2 = &r.SensorSetupWord2;
    b.AutoCalLevel = &r.AutoCalLevel;
    b.ZeroCalTime = &r.ZeroCalTime;
    b.SpanCalTime = &r.SpanCalTime;
    // Reads r.TimeBase at each call, not at binding time.
    b.FormatTime = [&r](const KUClock& clock) {
        const KUTimeText text = KU_FormatHeaderTime(clock, r.TimeBase);
        return text.Date + "  " + text.Time;
    };
    b.DecodeOffName = KU_DecodeOffName;
    b.UnitIDField = CapitalsInCodePageField();
    b.OffNameField = KU_OffNameField();
    b.Prepare = [&r](const QString& offNameText) { KU_PrepareConfiguration(r, offNameText); };
    // A file opened through the dialog sets the source to From File, and the next upload then
    // checks it against the instrument.
    b.OpenFile = [&r](QWidget* parent) -> std::optional<QString> {
        if (!KU_GetConfigFromFile(parent, r)) return std::nullopt;
        KUConfigSource = KUFromFile;
        return KUConfigFileTitle;
    };
    b.SaveFile = [&r](QWidget* parent) -> std::optional<QString> {
        if (!KU_SaveConfigToFile(parent, r)) return std::nullopt;
        return KUConfigFileTitle;
    };
    b.Print = [&r](const frmKIROConfig& form) { KU_PrintCurrentConfiguration(form, r); };
    // Taken at binding time; opening a file later changes KUConfigSource but not this field.
    b.FromFile = KUConfigSource == KUFromFile;
    return b;
}

// Returns 1 for a full reply whose checksum over the bytes up to KUHeaderSumEnd equals the word
// KU_ReadComplementedWord reads at KUHeaderSumEnd + 1. It returns 255 for a short reply or a
// mismatch, and only a short reply shows the read error.
quint8 KU_CheckHeaderReply(QByteArray& reply) {
    quint8 result = 255;
    if (ReceiveSerialBytes(reply, HeaderReplySize, ReplyPolls) != SerialReceived) {
        KU_ShowReadError();
    } else {
        int sumAt = KUHeaderSumEnd + 1;
        if (KU_ComputeHeaderChecksum(reply, KUHeaderSumEnd) == KU_ReadComplementedWord(reply, sumAt)) result = 1;
    }
    // Input is emptied in both cases so that leftovers do not reach the next command.
    EmptyInput();
    return result;
}

bool KU_ReadHeader(frmDownload& window, KUHeaderData& header) {
    WaitCursor wait;
    CommPort = LoadedForm<frmMain>().MhComm1;
    window.ShowDownloadProgressBar(KUFamilyName, 0);
    if (KU_Connect(window) != 1) {
        KU_EndOperation(window);
        return false;
    }
    window.UpdateDownloadProgressBar(KUFamilyName, 10, 30, {});
    window.Connection_Established();
    window.DisplayStatusLine(true, Black, UITexts[993] + KUFamilyName + "...");
    TraceLine(UITexts[709] + KUFamilyName + "...", "[]");
    if (!DockedWait(2500)) return !KU_StopOperation(window);
    KU_SendCommand(ReadHeaderCommand);
    window.DisplayStatusLine(true, Black, UITexts[1141] + KUFamilyName + "...");
    QByteArray reply;
    if (KU_CheckHeaderReply(reply) != 1) {
        // When KU_StopOperation returns true the read ends here with nothing more shown; otherwise
        // the failure is reported, the link dropped and a red line left.
        if (KU_StopOperation(window)) return false;
        ReportDockedFailure(UITexts[1008] + KUFamilyName + UITexts[1006], KUFamilyName + " " + UITexts[959]);
        KU_Disconnect(window);
        KU_EndOperation(window);
        window.DisplayStatusLine(true, Red, UITexts[1008] + KUFamilyName + UITexts[1006]);
        return false;
    }
    TraceLine(UITexts[1141] + KUFamilyName + "...", "<>");
    window.UpdateDownloadProgressBar(KUFamilyName, 20, 30, {});
    // Decoded only after the checksum has matched.
    header = KU_AssignHeaderData(reply);
    Status(window, Black, UITexts[1031] + KUFamilyName + UITexts[1032], "{}");
    // Success closes only the port; the lights and the connection mark are cleared here, and the
    // bar is shown full before it is removed.
    KU_ClosePort();
    window.ClearCOMLights();
    window.Connection_Clear();
    window.UpdateDownloadProgressBar(KUFamilyName, 30, 30, {});
    DockedWait(1000);
    window.RemoveDownloadProgressBar(KUFamilyName);
    return true;
}

int KU_EditConfiguration(KUHeaderData& edited) {
    // The dialog edits `edited` in place through the binding; its parent is the main window when
    // one is loaded.
    frmKIROConfig form(KU_ConfigBinding(edited), IsLoaded<frmMain>() ? &LoadedForm<frmMain>() : nullptr);
    ShowModal(form);
    return form.Result();
}

void KU_ConfigurationDownload(frmDownload& window) {
    // Set to Cancel first, so a failed read leaves Cancel.
    KUConfigDialogResult = KUConfigResult::Cancel;
    CommPort = LoadedForm<frmMain>().MhComm1;
    KUHeaderData read;
    if (KU_ReadHeader(window, read)) {
        // A configuration read comes from the instrument, whatever came before.
        KUConfiguration = read;
        KUConfigSource.clear();
        // The dialog works on a copy, so KUConfiguration keeps what the instrument sent through
        // any edit or upload.
        KUHeaderData edited = KUConfiguration;
        KUConfigDialogResult = KU_EditConfiguration(edited);
        KUUploadResult result = KUUploadResult::NothingWritten;
        if (KUConfigDialogResult == KUConfigResult::Upload) {
            WaitCursor wait;
            result = KU_ConfigurationUpload(window, edited);
        }
        // An image that may have been written leaves its failure's red line:
        // the configuration cannot be said to be unchanged.
        if (result == KUUploadResult::Uploaded) window.DisplayStatusLine(true, Green, UITexts[1125]);
        else if (result == KUUploadResult::NothingWritten && DockedOperationStopped() == DockedStop::None)
            window.DisplayStatusLine(true, Red, " " + KUFamilyName + UITexts[1036]);
    }
    // Runs on every path, after a failed read as well.
    KU_EndOperation(window);
}

std::optional<QByteArray> KU_UploadImage(const KUHeaderData& edited, const KUHeaderData& instrument,
                                         const QDateTime& now) {
    // Fields not copied below keep the instrument's values: the sensor code, calibration times,
    // header words, sensor setup values and checksum.
    KUHeaderData wire = instrument;
    // When KU_SetToCurrentDateTime fails, no image is made.
    if (!KU_SetToCurrentDateTime(wire.InstTime, now)) return std::nullopt;
    // The instrument counts its intervals from 0.
    wire.DataLogInterval = edited.DataLogInterval > 0 ? edited.DataLogInterval - 1 : edited.DataLogInterval;
    wire.BeepInterval = edited.BeepInterval > 0 ? edited.BeepInterval - 1 : edited.BeepInterval;
    // Example: an edited 60 goes out as 59 and 0 stays 0; a value still above 0xFFFF gives no
    // image.
    if (wire.DataLogInterval > 0xFFFF || wire.BeepInterval > 0xFFFF) return std::nullopt;
    wire.UnitID = edited.UnitID;
    wire.OffName = edited.OffName;
    wire.TwaAlarm = edited.TwaAlarm;
    wire.OptionFlags = edited.OptionFlags;
    wire.OptionFlags2 = edited.OptionFlags2;
    wire.SensorTypeIndex = edited.SensorTypeIndex;
    wire.OperatingMode = edited.OperatingMode;
    wire.StelAlarm = edited.StelAlarm;
    wire.CeilingAlarm = edited.CeilingAlarm;
    wire.SerialNumber = edited.SerialNumber;
    wire.AutoCalLevel = edited.AutoCalLevel;
    return KU_EncodeHeaderData(wire);
}

KUUploadResult KU_ConfigurationUpload(frmDownload& window, const KUHeaderData& edited) {
    // Read and cleared before anything else, so every attempt, failed or not, ends with the source
    // cleared.
    const bool fromFile = KUConfigSource == KUFromFile;
    KUConfigSource.clear();
    const QString model = edited.ModelName();
    // In KU_ConfigurationDownload the edited copy began as the header just read, so without a file
    // it also serves as the base.
    KUHeaderData base = edited;
    if (fromFile) {
        KUHeaderData instrument;
        if (!KU_ReadHeader(window, instrument)) {
            // A read the user or a lost line stopped has told why.
            if (DockedOperationStopped() == DockedStop::None) {
                ReportDockedFailure(UITexts[1135], UITexts[966]);
                window.DisplayStatusLine(true, Red, " " + UITexts[1135]);
            }
            return KUUploadResult::NothingWritten;
        }
        if (!FitsInstrument(edited, instrument)) return KUUploadResult::NothingWritten;
        // Fields that the image does not take from the file come from the instrument now read.
        base = instrument;
    }
    // The whole image is checked, clock included, before the instrument is
    // woken; it is packed again with the clock of the moment it is sent.
    const auto packNow = [&edited, &base] { return KU_UploadImage(edited, base, QDateTime::currentDateTime()); };
    // A dry run: this image is thrown away and packed again inside SendImage.
    if (!packNow()) {
        ReportDockedFailure("The configuration cannot be written: the computer's clock or an interval is out of "
                            "range.\r\n\r\n" + UploadWrittenText({}, {}),
                            ProgramTitle);
        FailUpload(window, model);
        return KUUploadResult::NothingWritten;
    }
    window.DisplayStatusLine(true, Black, " " + UITexts[963]);
    const KUUploadResult result = WriteImage(window, packNow, model);
    if (result != KUUploadResult::Uploaded) return result;
    // The time is set only after a confirmed upload and only when the setting asks for it; a
    // failed KU_SetTime does not change the Uploaded result.
    if (SetKiroTimeDuringConfigurationUpload && KU_SetTime(window)) window.DisplayStatusLine(true, Black, UITexts[1125]);
    return KUUploadResult::Uploaded;
}

}  // namespace fenlor
