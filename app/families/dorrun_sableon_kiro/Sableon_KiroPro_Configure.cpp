// Configuration of a Dorrun, Sableon or Kiro over the infrared link: the
// download of identity, versions, clock and memory blocks; the dialog filled
// from them (or, on a QC station, nothing shown); and the upload of the
// edited blocks and the clock.
//
// The download keeps what it reads apart from the family records and
// replaces them only when everything has arrived. The upload encodes every
// block and the clock before it writes the first block; once it has written
// one it finishes or fails, and a failure names what the instrument took and
// the block it may have taken without answering.
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Configure.h"

#include <QApplication>
#include <cmath>
#include <optional>
#include <vector>

#include "config_editor/frmVexaConfig.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Config.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_DownloadRun.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroCodec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_QCDump.h"
#include "link/CommandExchange.h"
#include "link/Instrument_IO_Codec.h"
#include "link/UploadWrites.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/RuntimeError.h"
#include "platform/WaitCursor.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

using namespace Bgr;
// Joins the lines of message boxes and error texts, and the parts of the wrong-model and clock
// error texts.
const QString CRLF = QStringLiteral("\r\n");

// Gives two upper-case hex digits, zero-padded: 5 gives "05" and 26 gives "1A"; a value above 255
// gives more than two digits.
QString HexByte(int value) { return QStringLiteral("%1").arg(value, 2, 16, QChar('0')).toUpper(); }
// The read command is the hex of "RAE" followed by the block number as two hex digits, so block 3
// ends in "03".
QString ReadBlockCommand(int block) { return StrToHex("RAE") + HexByte(block); }
// The write command has the same form as the read, with the encoded block image appended after the
// block number.
QString WriteBlockCommand(int block, const QString& image) { return StrToHex("WAE") + HexByte(block) + image; }

// The instruments have spelt their write refusal more than one way.
bool IsEepromWriteError(const QString& replyHex) {
    // The reply is decoded to text, upper-cased and stripped of spaces, so "Error Writing EEPROM"
    // and "ERRORWRITING EEPROM" both match.
    const QString text = HexToText(replyHex).toUpper().remove(' ');
    // Both words must appear; a reply holding only one of them is not taken as a refusal.
    return text.contains(QLatin1String("ERRORWRITING")) && text.contains(QLatin1String("EEPROM"));
}

// Replies are compared as hex strings, so a length counts hex characters, two for each byte.
bool IsLength(const QString& hex, int length) { return hex.size() == length; }

// One memory block of a Dorrun or Sableon sensor: its number, the record
// it fills and its texts.
struct SensorBlock {
    // The instrument's block number, sent in the RAE and WAE commands.
    int block;
    int record;  // index into DRSBSensors
    // Index into UITexts of the status shown once the block has been read; writtenText is the one
    // shown once it has been written.
    int readText;
    int writtenText;
    // The name used in trace banners, image names and failure texts.
    const char* name;
};

// The fitted sensors' blocks in the instruments' order: O2, LEL, TOX1, TOX2.
std::vector<SensorBlock> FittedBlocks(const DRSBUnitData& unit) {
    std::vector<SensorBlock> blocks;
    // The order is fixed whatever the block numbers: a unit with only LEL and TOX1 fitted gives
    // blocks 4 then 2, and progress states follow this order.
    if (unit.O2Installed != 0) blocks.push_back({3, 1, 1298, 1313, "O2"});
    if (unit.LELInstalled != 0) blocks.push_back({4, 2, 1299, 1314, "LEL"});
    if (unit.TOX1Installed != 0) blocks.push_back({2, 3, 1300, 1315, "TOX1"});
    if (unit.TOX2Installed != 0) blocks.push_back({5, 4, 1301, 1316, "TOX2"});
    return blocks;
}

// The loop shared by both families' downloads and uploads: the exchange,
// its trace file, the progress bar, the status line and how a run ended.
class ConfigRun {
protected:
    // Stays None until a step sets it; only RunSteps sets Success, and only when every step
    // returned true.
    enum class Ending { None, Success, Cancelled, LinkLost, Stopped };

    // The reply observer traces each reply twice: as its hex length and hex, then as text.
    // lastState is the progress bar's full value.
    ConfigRun(frmDownload& window, const QString& name, const QString& traceFile, int lastState)
        : window_(window), name_(name), trace_(traceFile), exchange_(window, trace_.Sink()), lastState_(lastState) {
        exchange_.SetReplyObserver([this](const QString& hex) {
            trace_.Line("HEX Len=" + Str(int(hex.size())) + "MES=" + hex);
            trace_.Line(HexToText(hex));
        });
    }

    // The status line is also copied to the trace when comm details are enabled.
    void Status(const QString& text, quint32 colour = Green) {
        window_.DisplayStatusLine(true, colour, text);
        if (CommDetailsEnabled) TraceLine(text, "[]");
    }

    // One command of state `state`; false when the run ended (Cancel, a lost
    // link, ten failed tries). `isComplete` turns down replies of the wrong
    // length or content: each is a failed try, asked again.
    bool Exchange(int state, const QString& command, CommandExchange::Reply& reply,
                  const std::function<bool(const QString&)>& isComplete) {
        if (DebugMode && CommDetailsEnabled) TraceLine("Program State: " + Str(state), "[]");
        // The progress bar shows this state out of lastState_.
        window_.UpdateDownloadProgressBar(name_, state, lastState_, QString());
        reply = exchange_.Run(command, 6, {}, isComplete);
        switch (reply.status) {
            case CommandExchange::Replied: break;
            // A refused command and a cancelled one both end the run as cancelled.
            case CommandExchange::Refused:
            case CommandExchange::Cancelled: ending_ = Ending::Cancelled; return false;
            case CommandExchange::LinkLost: ending_ = Ending::LinkLost; return false;
            // After the failed tries, the failure count is shown in red and in a box, and the
            // failed command's text becomes the error.
            case CommandExchange::Failed: {
                const QString text = " " + UITexts[1275] + " " + Str(exchange_.Failures());
                Status(text, Red);
                window_.ShowMessageBox(text);
                error_ = exchange_.FailedCommandText();
                ending_ = Ending::Stopped;
                return false;
            }
        }
        // A cancel is checked only after a good reply and only while cancellable_ holds. WriteAll
        // clears it, so a cancel cannot stop an upload between two writes.
        if (cancellable_ && CancelRequested) {
            ending_ = Ending::Cancelled;
            return false;
        }
        return true;
    }

    // Because this sets error_, a lost link during a download also raises the download error box.
    void LinkLost() {
        trace_.Line("!!!!!!Infrared Connection Terminated!!!!!!");
        Status(" " + name_ + " Connection Terminated Unexpectedly!", DarkRed);
        error_ = "Instrument Connection was Terminated Unexpectedly, Please try again.";
        trace_.Line(error_);
    }

    // Runs the steps with the operation flags set; a run-time error ends the
    // run with its box titled `errorTitle`.
    void RunSteps(const std::function<bool()>& steps, const QString& errorTitle) {
        // The operation flags stay set for as long as the steps run.
        OperationScope scope;
        RunReportingErrors(
            [&] {
                // When the steps return false, the ending is left as the failing step set it.
                if (steps()) ending_ = Ending::Success;
            },
            [&](int number, const QString& description) {
                const QString text =
                    UITexts[442] + Str(number) + CRLF + UITexts[443] + description + CRLF + CRLF + UITexts[444];
                MsgBox(text, Mb::Critical, errorTitle);
                window_.DisplayFailureStatus(errorTitle);
                ending_ = Ending::Stopped;
            });
    }

    // The trace file's heading of the command about to go.
    void Banner(const QString& command) { trace_.Line("**** Sending " + command + " Command ****"); }

    // WHO: the model found, which `serves` must take, else the wrong-model text.
    bool Identify(const QString& selectedName, const std::function<bool(int)>& serves, int& model) {
        Status(UITexts[844]);
        Banner(QStringLiteral("WHO"));
        CommandExchange::Reply reply;
        // The WHO reply must hold at least 10 hex characters, which is enough for the model digits
        // read below.
        if (!Exchange(0, StrToHex("WHO"), reply, [](const QString& hex) { return hex.size() >= 10; })) return false;
        // The model is the text of hex characters 6 to 9, that is the fourth and fifth bytes, read
        // as a decimal number; the bytes "1" and "2" give model 12, and text that is not a number
        // gives 0.
        model = HexToText(reply.hex.mid(6, 4)).toInt();
        // For a wrong model the run ends as cancelled but with error_ set, so FinishDownload shows
        // the error box and not the cancelled line.
        if (!serves(model)) {
            error_ = UITexts[846] + selectedName + "!" + UITexts[847] + GetIrInstrumentName(model) + "!" + CRLF + CRLF +
                     UITexts[848] + GetIrInstrumentName(model) + UITexts[849];
            trace_.Line(error_);
            ending_ = Ending::Cancelled;
            return false;
        }
        // From here name_ names the model that answered and no longer the one selected.
        name_ = GetInstrumentName(model);
        Status(name_ + UITexts[845]);
        return true;
    }

    bool ReadFlashVersion(int state, double& version) {
        Status(" " + UITexts[1326] + " " + name_ + " " + UITexts[1291]);
        Banner(QStringLiteral("FLASH VERSION"));
        CommandExchange::Reply reply;
        // A reply whose text after the first three bytes is not a number counts as a failed try
        // and is asked again.
        const auto readable = [](const QString& hex) {
            bool ok = false;
            HexToText(hex.mid(6)).trimmed().toDouble(&ok);
            return ok;
        };
        if (!Exchange(state, StrToHex("VFL"), reply, readable)) return false;
        Status(" " + UITexts[1292] + " " + name_ + " " + UITexts[1293]);
        // The version is rounded to two decimals: 2.3456 becomes 234.56, rounds to 235 and gives
        // 2.35.
        version = std::round(HexToText(reply.hex.mid(6)).trimmed().toDouble() * 100) / 100;
        return true;
    }

    bool ReadClock(int state, QString& clockReply) {
        Status(" " + UITexts[1295] + " " + name_ + " " + UITexts[1296]);
        Banner(QStringLiteral("REAL TIME CLOCK"));
        CommandExchange::Reply reply;
        // The clock reply must be exactly 20 hex characters, which is 10 bytes.
        if (!Exchange(state, StrToHex("RTC"), reply, [](const QString& hex) { return IsLength(hex, 20); })) return false;
        clockReply = reply.hex;
        return true;
    }

    bool ReadBlock(int state, int block, int length, QString& image, const QString& banner) {
        Banner(banner);
        CommandExchange::Reply reply;
        // A block reply of any length other than the family's is a failed try.
        if (!Exchange(state, ReadBlockCommand(block), reply, [length](const QString& hex) { return IsLength(hex, length); }))
            return false;
        image = reply.hex;
        return true;
    }

    void Complete() {
        // Sets the progress bar to full before the closing status.
        window_.UpdateDownloadProgressBar(name_, lastState_, lastState_, QString());
        trace_.Line("<<<<<<Configration Download Completed Normally>>>>>>");
        Status(" " + UITexts[1303]);
    }

    // The download's closing steps; true when everything arrived.
    bool FinishDownload() {
        // The bar is removed first, whatever the ending.
        window_.RemoveDownloadProgressBar(name_);
        // Only a plain cancel shows the cancelled line; a wrong model also ends as cancelled, but
        // with error_ set, so it shows the error box instead.
        if (ending_ == Ending::Cancelled && error_.isEmpty()) {
            trace_.Line("!!!!!!Configuration Download Cancelled!!!!!!!");
            Status(" Configuration Download Cancelled!", DarkRed);
        } else if (ending_ == Ending::LinkLost) {
            LinkLost();
        }
        if (!error_.isEmpty()) {
            TraceLine(error_, "[]");
            MsgBox("The configuration was NOT downloaded successfully!.  The following is a description of the "
                   "problem:" + CRLF + CRLF + error_,
                   Mb::Critical, "Configuration Download Error");
            // The standby after it shows its own line; this one stands.
            if (ending_ != Ending::LinkLost) window_.DisplayFailureStatus(" " + name_ + " Configuration Download Error");
        }
        trace_.Close();
        // Only Success gives true; ConfigDownload::Run commits the records only then.
        if (ending_ != Ending::Success) return false;
        Status(" " + UITexts[1304] + " " + name_ + " " + UITexts[1305]);
        return true;
    }

    // ---- Upload -------------------------------------------------------------------

    struct Image {
        // The progress state shown while the image is being written.
        int state;
        // The full hex command, with the block image or clock encoded in it.
        QString command;
        QString acknowledged;  // status once written
        QString name;          // how a failure names it
        QString contents;      // what the trace calls its data ("UNIT", "O2 Sensor" ...)
        QString banner;        // the trace file's name of the command
    };

    // The clock goes as the instrument reported it or the user set it; one
    // that names no real moment fails the upload with nothing sent.
    bool EncodeClock(std::vector<Image>& images, int state) {
        // No value comes back when the clock does not name a real moment; the error then quotes
        // the clock's fields as they stand.
        const std::optional<QString> clock = DR_SB_KP_EncodeRealTimeClock(0);
        if (!clock) {
            const InstrumentClockData& c = InstrumentClock;
            // A month from 1 to 13 is looked up in MonthNames; any other month is shown as its
            // number.
            const QString month = c.Month >= 1 && c.Month <= 13 ? MonthNames[std::size_t(c.Month - 1)] : Str(c.Month);
            error_ = "The instrument's clock (" + Format(c.Day, "00") + " " + month + " " + QString::number(c.Year) + " " +
                     QString::number(c.Hour) + ":" + Format(c.Minute, "00") + ":" + Format(c.Second, "00") +
                     (c.AmPmIndex == 1 ? " PM" : " AM") +
                     ") is not a real date and time.  Please set the date and time before uploading.";
            Status(" " + name_ + " Clock Not Valid - Nothing Uploaded", Red);
            // The run stops before WriteAll, so writes_ has recorded nothing.
            ending_ = Ending::Stopped;
            return false;
        }
        // The clock image is appended after the blocks in both uploads, so it is always written
        // last.
        images.push_back({state, StrToHex("STC") + *clock, " " + UITexts[1310] + " " + name_ + " " + UITexts[1311],
                          "the clock", "DATE/TIME", "SET REAL TIME CLOCK"});
        return true;
    }

    // Writes the images in order. Cancel counts only before the first one.
    bool WriteAll(const std::vector<Image>& images) {
        // A cancel that comes before the first write leaves nothing sent.
        if (CancelRequested) {
            ending_ = Ending::Cancelled;
            return false;
        }
        // From here on neither this loop nor the exchange honours a cancel, so the writes either
        // all go or stop at a failure.
        cancellable_ = false;
        exchange_.SetCancellable(false);
        for (const Image& image : images) {
            TraceLine("Sending Created " + image.contents + " Data String", "{}");
            TraceLine(image.contents + " Data (Hex):" + image.command, "{}");
            Banner(image.banner);
            writes_.Writing();
            CommandExchange::Reply reply;
            if (!Exchange(image.state, image.command, reply,
                          [](const QString& hex) { return !IsEepromWriteError(hex); })) {
                // If the command went out but no accepted reply came back, the block is named as
                // one the instrument may have taken without answering.
                if (exchange_.CommandWentOut()) writes_.Unanswered(image.name);
                return false;
            }
            // Recorded so that a later failure can name every block that was acknowledged.
            writes_.Acknowledged(image.name);
            Status(image.acknowledged);
        }
        window_.UpdateDownloadProgressBar(name_, lastState_, lastState_, QString());
        trace_.Line("<<<<<<Configration Upload Completed Normally>>>>>>");
        TraceLine(QStringLiteral("Configuration Upload Successful"), "{}");
        return true;
    }

    bool FinishUpload() {
        // A cancel becomes the error text, so it also shows the upload error box.
        if (ending_ == Ending::Cancelled) {
            trace_.Line("!!!!!!Configuration Upload Cancelled!!!!!!!");
            Status(" Configuration Upload Cancelled!", DarkRed);
            error_ = "Configuration Upload Cancelled By User";
        } else if (ending_ == Ending::LinkLost) {
            LinkLost();
        }
        trace_.Close();
        if (ending_ == Ending::Success) return true;
        // The record of which writes were acknowledged and which went unanswered is appended to
        // the error, both in the trace and in the box.
        error_ += CRLF + CRLF + writes_.Text();
        TraceLine(error_, "[]");
        MsgBox("The new configuration was NOT uploaded successfully!.  The following is a description of the problem:" +
                   CRLF + CRLF + error_,
               Mb::Critical, name_ + " Configuration Upload Error");
        return false;
    }

    frmDownload& window_;
    QString name_;
    OperationTraceFile trace_;
    CommandExchange exchange_;
    // The progress bar's full value: 160 for Dorrun and Sableon downloads, 130 and 150 for the two
    // uploads, and 180 for Kiro downloads.
    const int lastState_;
    Ending ending_ = Ending::None;
    // Cleared by WriteAll before the first write.
    bool cancellable_ = true;
    // A non-empty error makes FinishDownload and FinishUpload show their error boxes.
    QString error_;
    // Built from window_, which is declared before it and so is already constructed.
    UploadWrites writes_{window_};
};

// A download: what it reads is kept apart until everything has arrived.
class ConfigDownload : public ConfigRun {
public:
    // True when everything arrived; the family records then hold it.
    bool Run() {
        WaitCursor hourglass;
        // Kept because Identify replaces name_ with the name of the model that answered, and the
        // wrong-model text needs the selected name.
        const QString selected = name_;
        window_.ShowDownloadProgressBar(name_, 0);
        RunSteps([this, &selected] { return ReadAll(selected); }, "Error Downloading Configuration from " + name_);
        // Commit runs only after a full success, so a partial or failed run leaves the family
        // records as they were.
        if (!FinishDownload()) return false;
        Commit();
        return true;
    }
    // The model that answered; 0 before it did.
    int Model() const { return model_; }

protected:
    ConfigDownload(frmDownload& window, int selected, const QString& traceFile, int lastState)
        : ConfigRun(window, GetInstrumentName(selected), traceFile, lastState) {}
    // Returns true only when every read arrived; it fills the subclass's own members and never the
    // family records.
    virtual bool ReadAll(const QString& selected) = 0;
    // Writes everything read into the family's global records.
    virtual void Commit() = 0;

    // Set by Identify; stays 0 if WHO never answered.
    int model_ = 0;
    double flash_ = 0;
    QString clock_;
};

// ---- Dorrun and Sableon --------------------------------------------------------------------

class DorrunSableonDownload : public ConfigDownload {
public:
    // The states are WHO 0, version 20, clock 40, unit 60 and the sensors from 80 in steps of 20;
    // with four sensors the last is at 140, below the full 160.
    DorrunSableonDownload(frmDownload& window, int selected)
        : ConfigDownload(window, selected, "DR_SB_Configuration_Download.dat", 160) {}

private:
    bool ReadAll(const QString& selected) override {
        const auto serves = [](int model) { return model == DorrunModel || model == SableonModel; };
        // Short-circuiting stops at the first step that fails, and each failing step has already
        // set the ending.
        if (!Identify(selected, serves, model_) || !ReadFlashVersion(20, flash_) || !ReadClock(40, clock_)) return false;
        QString unitImage;
        if (!ReadBlock(60, 1, DRSBBlockReplyLength, unitImage, QStringLiteral("UNIT EEPROM"))) return false;
        Status(" " + UITexts[1297] + " " + name_ + " ...");
        // The global serial is saved before the decode and put back after it, so any change the
        // decoder makes to it is discarded.
        const qint32 shownSerial = InstrumentSerialNumber;
        DR_SB_DecodeUnitData(model_, unit_, unitImage);
        InstrumentSerialNumber = shownSerial;  // the data shown keep their serial
        int state = 80;
        // The fitted flags of the unit just decoded decide which sensor blocks are read.
        for (const SensorBlock& block : FittedBlocks(unit_)) {
            QString image;
            if (!ReadBlock(state, block.block, DRSBBlockReplyLength, image, QString(block.name) + " DATA EEPROM"))
                return false;
            Status(" " + UITexts[block.readText] + " " + name_ + " ...");
            // Records 1 to 4 are filled here; slot 0 of sensors_ is never filled.
            DR_SB_DecodeSensorData(sensors_[std::size_t(block.record)], image);
            state += 20;
        }
        Complete();
        return true;
    }

    // The records of this instrument replace the previous ones whole.
    void Commit() override {
        FirmwareVersion = float(flash_);
        DR_SB_KP_DecodeRealTimeClock(clock_);
        // The unit record and all five sensor slots replace the globals whole, including the
        // value-initialised slot 0.
        DRSBUnit = unit_;
        DRSBSensors = sensors_;
    }

    DRSBUnitData unit_;
    std::array<DRSBSensorData, 5> sensors_{};
};

class DorrunSableonUpload : public ConfigRun {
public:
    // The upload states are unit 10, sensors from 30 in steps of 20 (at most 90), and the clock at
    // 110, out of a full 130.
    DorrunSableonUpload(frmDownload& window, int model, const QString& name)
        : ConfigRun(window, name, "DR_SB_Configuration_Upload.dat", 130), model_(model) {}

    bool Run() {
        WaitCursor hourglass;
        window_.ShowDownloadProgressBar(name_, 1);
        // Encode finishes before WriteAll starts; if it fails, nothing is written.
        RunSteps([this] { return Encode() && WriteAll(images_); }, "Error Uploading Configuration to " + name_);
        return FinishUpload();
    }

private:
    // Every block and the clock are encoded before anything is sent.
    bool Encode() {
        // The edited global unit record is encoded with the model passed in, which the download
        // found.
        images_.push_back({10, WriteBlockCommand(1, DR_SB_EncodeUnitData(model_, DRSBUnit)),
                           " " + UITexts[1312] + " " + name_ + " ...", "block 1 (unit data)", "UNIT", "UNIT EEPROM"});
        int state = 30;
        // The fitted flags of the edited record decide which sensor blocks are written, so
        // changing a flag changes the blocks sent.
        for (const SensorBlock& block : FittedBlocks(DRSBUnit)) {
            const QString sensor = QString::fromLatin1(block.name);
            images_.push_back({state, WriteBlockCommand(block.block, DR_SB_EncodeSensorData(DRSBSensors[std::size_t(block.record)])),
                               " " + UITexts[block.writtenText] + " " + name_ + " ...",
                               "block " + QString::number(block.block) + " (" + sensor + ")", sensor + " Sensor",
                               sensor + " EEPROM"});
            state += 20;
        }
        // The clock keeps state 110 however many sensors are fitted.
        return EncodeClock(images_, 110);
    }

    const int model_;
    std::vector<Image> images_;
};

// ---- Kiro ------------------------------------------------------------------------------------

bool IsKiro(int model) {
    return model == KiroProModel || model == KiroLtdModel || model == KiroVisionEXModel || model == KiroVisionIRModel;
}

class KiroDownload : public ConfigDownload {
public:
    // The states are WHO 0, version 20, FLV 40, RSC 60, clock 80, CKD 100, and blocks 1 and 2 at
    // 120 and 140, out of a full 180.
    KiroDownload(frmDownload& window, int selected)
        : ConfigDownload(window, selected, "KP_KVL_Configuration_Download.dat", 180) {}

private:
    bool ReadAll(const QString& selected) override {
        if (!Identify(selected, IsKiro, model_) || !ReadFlashVersion(20, flash_)) return false;
        CommandExchange::Reply reply;
        // FLV is asked only of a KiroPro or KiroLtd whose VersionThousandths of the flash version
        // is at least 7500; for any other, flavor_ stays empty.
        if ((model_ == KiroProModel || model_ == KiroLtdModel) && VersionThousandths(flash_) >= 7500) {
            Status(" " + UITexts[1326] + " " + name_ + "  FLAVOR command");
            if (!Exchange(40, StrToHex("FLV"), reply, [](const QString& hex) { return hex.size() >= 6; })) return false;
            flavor_ = HexToText(reply.hex.mid(6)).trimmed();
        }
        Status(" " + UITexts[1326] + " " + name_ + " Read Seconds Counter");
        if (!Exchange(60, StrToHex("RSC"), reply, [](const QString& hex) { return IsLength(hex, 14); })) return false;
        Status(" " + UITexts[1292] + " " + name_ + " Seconds Counter...");
        // The four bytes after the three-byte header come least significant first: "10270000"
        // becomes "00002710", which is 10000.
        counter_ = qint64((reply.hex.mid(12, 2) + reply.hex.mid(10, 2) + reply.hex.mid(8, 2) + reply.hex.mid(6, 2)).toUInt(nullptr, 16));
        const QDateTime now = DR_SB_KP_PCClock();
        // The PC time is cut to whole seconds and labelled UTC while keeping the same date and
        // clock fields.
        pcTime_ = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()), Qt::UTC);
        if (!ReadClock(80, clock_)) return false;
        Status(UITexts[72] + name_ + UITexts[73]);
        // A CKD reply of at least 7 hex characters is accepted, and its text decides whether the
        // unit is a blackbox.
        if (!Exchange(100, StrToHex("CKD"), reply, [](const QString& hex) { return hex.size() >= 7; })) return false;
        blackbox_ = DR_SB_KP_SaysNotDatalogger(reply.text);
        // Both block images are kept raw and decoded only in Commit, after the download has
        // succeeded.
        if (!ReadBlock(120, 1, KPBlockReplyLength, unitImage_, QStringLiteral("UNIT EEPROM"))) return false;
        Status(" " + UITexts[1297] + " " + name_ + " ...");
        if (!ReadBlock(140, 2, KPBlockReplyLength, sensorImage_, QStringLiteral("SENSOR DATA EEPROM"))) return false;
        Status(" " + UITexts[1298] + " " + name_ + " ...");
        Complete();
        return true;
    }

    void Commit() override {
        FirmwareVersion = float(flash_);
        FirmwareFlavor = flavor_;
        DownloadSecondsCounter = counter_;
        DownloadPCTime = pcTime_;
        DR_SB_KP_DecodeRealTimeClock(clock_);
        // Counter dates convert by the time base read just now.
        KPUnit = {};
        // The unit image is decoded with the model and flash version read in this run.
        KP_KVL_KVR_DecodeUnitData(model_, float(flash_), KPUnit, unitImage_);
        // Overrides whatever data-logger status the decode may have left.
        KPUnit.DataloggerStatus = blackbox_ ? QStringLiteral("Blackbox") : QStringLiteral("Datalogger");
        // The sensor record is also reset, so no field from an earlier instrument survives the
        // decode.
        KPSensor = {};
        KP_KVL_KVR_DecodeSensorData(model_, KPSensor, sensorImage_);
    }

    QString flavor_;
    qint64 counter_ = 0;
    QDateTime pcTime_;
    bool blackbox_ = false;
    QString unitImage_;
    QString sensorImage_;
};

class KiroUpload : public ConfigRun {
public:
    KiroUpload(frmDownload& window, const QString& name)
        : ConfigRun(window, name, "KP_KVL_Configuration_Upload.dat", 150) {}

    bool Run() {
        WaitCursor hourglass;
        // The bar, the statuses and the error title use the record's ModelName, while name_ from
        // the caller names the trace lines and the failure box.
        window_.ShowDownloadProgressBar(KPUnit.ModelName, 1);
        RunSteps(
            [this] {
                // The encoders take the date form from the model of the record.
                images_.push_back({10, WriteBlockCommand(1, KP_KVL_EncodeUnitData(KPUnit)),
                                   " " + UITexts[1312] + " " + KPUnit.ModelName + " ...", "block 1 (unit data)",
                                   "UNIT", "UNIT EEPROM"});
                // Both blocks are encoded inside RunSteps, so a run-time error during encoding
                // ends the run before any write.
                images_.push_back({30, WriteBlockCommand(2, KP_KVL_EncodeSensorData(KPSensor)),
                                   " " + UITexts[1313] + " " + KPUnit.ModelName + " ...", "block 2 (sensor data)",
                                   "SENSOR", "SENSOR EEPROM"});
                // A bad clock fails here, before WriteAll, so nothing is sent.
                return EncodeClock(images_, 110) && WriteAll(images_);
            },
            "Error Uploading Configuration to " + KPUnit.ModelName);
        return FinishUpload();
    }

private:
    std::vector<Image> images_;
};

// What the dialog's answer leads to, the same for both families.
void ReportUpload(frmDownload& window, const QString& name, bool uploaded) {
    // FinishUpload does not remove the bar, so it is removed here whatever the outcome.
    window.RemoveDownloadProgressBar(name);
    if (uploaded)
        window.DisplayStatusLine(true, Green, " " + name + " " + UITexts[1306]);
    else
        window.DisplayFailureStatus(" " + UITexts[1307] + " " + name + " " + UITexts[1308]);
}

void ReportUnchanged(frmDownload& window, const QString& name) {
    window.RemoveDownloadProgressBar(name);
    // The instrument keeps its configuration; the line shows in red.
    window.DisplayStatusLine(true, Red, " " + name + " " + UITexts[1309]);
}

// The found instrument's model replaces the one listed, as the instrument says.
void ListFoundModel(frmDownload& window, int model) {
    const int entry = window.SelectedEntry();
    // An entry outside 1 to MaxFoundInstruments, including 0, leaves the list as it was.
    if (entry >= 1 && entry <= MaxFoundInstruments) FoundInstruments[std::size_t(entry)].InstrumentType = model;
}

void EndQcStation(frmDownload& window, const QString& name) {
    // The instrument is put on standby before the program ends.
    window.IR_DEVICE_PutToSleep(name, StrToHex("STB"));
    PauseMs(500);
    EndProgram();
}

}  // namespace

void DR_SB_ConfigurationDownload(frmDownload& window, int selectedModel) {
    DorrunSableonDownload download(window, selectedModel);
    const bool read = download.Run();
    // A QC station lists what it read instead of showing the dialog, then ends
    // once its one instrument is done, however it went.
    if (QcEdition) {
        if (read) DR_SB_WriteQCDiagnostics(download.Model());
        // The QC station names the instrument by the selected model, not the one that answered.
        EndQcStation(window, GetInstrumentName(selectedModel));
        return;
    }
    if (!read) return;
    const int model = download.Model();
    const QString name = GetInstrumentName(model);
    ListFoundModel(window, model);
    // Upload leads to the upload and Cancel to the unchanged line; any other result does nothing
    // further here.
    const int result = DR_SB_LoadConfigurationForm(model, name);
    if (result == ConfigResult::Upload) {
        // The download window is brought forward again before the upload reports to it.
        window.activateWindow();
        ReportUpload(window, name, DR_SB_ConfigurationUpload(window, model, name));
    } else if (result == ConfigResult::Cancel) {
        ReportUnchanged(window, name);
    }
}

bool DR_SB_ConfigurationUpload(frmDownload& window, int model, const QString& name) {
    return DorrunSableonUpload(window, model, name).Run();
}

void KP_KVL_KVR_ConfigurationDownload(frmDownload& window, int& model, QString& name, int& outcome) {
    // Every early return leaves the outcome as Cancel.
    outcome = ConfigResult::Cancel;
    KiroDownload download(window, model);
    const bool read = download.Run();
    // Once WHO has answered, model and name follow the instrument even if a later step failed, so
    // the caller's standby names the model found.
    if (download.Model() != 0) {
        model = download.Model();
        name = GetInstrumentName(model);
    }
    if (QcEdition) {
        if (read) KP_KVL_KVR_WriteQCDiagnostics(model);
        EndQcStation(window, name);
        return;
    }
    if (!read) return;
    ListFoundModel(window, model);
    // The form's shared result is reset before the form opens.
    ConfigFormResult = ConfigResult::Unchanged;
    outcome = KP_KVL_KVR_LoadConfigurationForm(model, name, true);
    if (outcome == ConfigResult::Upload) {
        window.activateWindow();
        ReportUpload(window, name, KP_KVL_ConfigurationUpload(window, model, name));
    } else if (outcome != ConfigResult::TurnOff) {
        outcome = ConfigResult::Cancel;
        ReportUnchanged(window, name);
    }
}

// Runs the Kiro upload for the records as edited, under the name given.
bool KP_KVL_ConfigurationUpload(frmDownload& window, int, const QString& name) { return KiroUpload(window, name).Run(); }

void DR_SB_Configure(frmDownload& window, int selectedModel) {
    const QString name = GetInstrumentName(selectedModel);
    // A non-zero result from Connect means no link; nothing is read and no standby is sent.
    if (window.IR_DEVICE_Connect(name, 0) != 0) return;
    DR_SB_ConfigurationDownload(window, selectedModel);
    // Standby is sent whatever the download's outcome.
    window.IR_DEVICE_PutToSleep(name, StrToHex("STB"));
}

void KP_KVL_KVR_Configure(frmDownload& window, int selectedModel) {
    if (window.IR_DEVICE_Connect(GetInstrumentName(selectedModel), 0) != 0) return;
    int model = selectedModel;
    QString name = GetInstrumentName(selectedModel);
    int outcome = ConfigResult::Cancel;
    // The download may replace model and name with those of the instrument that answered.
    KP_KVL_KVR_ConfigurationDownload(window, model, name, outcome);
    // Only the KiroPro and KiroLtd switch off; every other answer is standby.
    const bool off = outcome == ConfigResult::TurnOff && (model == KiroProModel || model == KiroLtdModel);
    // A KiroPro or KiroLtd told to turn off gets OFF under the label "KiroPro/Ltd"; every other
    // case gets STB under its own name.
    window.IR_DEVICE_PutToSleep(off ? QStringLiteral("KiroPro/Ltd") : name, StrToHex(off ? "OFF" : "STB"));
}

}  // namespace fenlor
