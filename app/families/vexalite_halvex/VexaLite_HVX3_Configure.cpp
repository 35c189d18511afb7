// Configuration of the Vexa Lite and the Halvex 3 over the infrared link:
// the download of identity, versions, board, clock, unit data, one memory
// block per installed sensor and the name lists; the dialog (or, on a QC
// station, the QC dump) filled from them; and the upload of the edited
// records, clock first, then the blocks in the instrument's order.
//
// The download keeps what it reads apart from the family records and
// replaces them only when every block has arrived, so a failed or cancelled
// download leaves the records as they were. The upload encodes every block
// before it writes the first one, and once it has written it finishes or
// fails: a failure then names what the instrument took and the block it may
// have taken without answering.
#include <QApplication>
#include <QElapsedTimer>
#include <optional>
#include <vector>

#include "config_editor/ConfigFamilies.h"
#include "config_editor/frmVexaConfig.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Config.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Operations.h"
#include "families/vexalite_halvex/VexaLite_HVX3_StatusLine.h"
#include "families/vexalite_halvex/VexaLite_HVX3_QCDump.h"
#include "link/CommandExchange.h"
#include "link/Instrument_IO_Codec.h"
#include "link/UploadWrites.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"
#include "platform/WaitCursor.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

using namespace Bgr;
const QString CRLF = QStringLiteral("\r\n");

// One sensor's memory block: where it is kept, its number in the
// instrument, the states that read and write it, and its status texts.
struct SensorBlock {
    int slot;
    int block;
    int readState;
    int writeState;
    QString reading;
    QString written;
    QString name;
};

// What differs between the two models.
struct ConfigModel {
    int code;
    const char* downloadTrace;
    const char* uploadTrace;
    int downloadFinalState;
    int uploadFinalState;
    // Download states: BIM, WHO, VER, VFL, CKD, RTC, unit block, name lists.
    std::array<int, 8> states;
    int unitReplyLength;        // 0: 516, or 518 once the format is confirmed
    bool bimEchoConfirmsMode;   // "BIM" in the answer sets DownloadModeConfirmed
    bool acceptsNakToWho;       // a NAK to WHO skips the model check
    const char* resendTraceLabel;
    const char* uploadCancelledText;
    const char* uploadErrorStatus;  // status line of an upload's run-time error
    bool (*decodeUnit)(HVX3VLUnitData&, const QString&);
    std::optional<QString> (*encodeUnit)(const HVX3VLUnitData&);
};

const ConfigModel kVexaLite{
    VexaLiteModel, "VL_Configuration_Download.dat", "VL_Configuration_Upload.dat", 260, 170,
    {0, 40, 60, 80, 100, 120, 140, 240}, 0, true, true, "Resending: ", " Configuration Upload Cancelled!",
    "Error Uploading Configuration to ", &VL_DecodeUnitData, &VL_EncodeUnitData,
};

const ConfigModel kHalvex3{
    Halvex3Model, "HVX3_Configuration_Download.dat", "HVX3_Configuration_Upload.dat", 280, 210,
    {0, 20, 40, 60, 80, 100, 120, 260}, 1028, false, false, "Sending: ", "Configuration Upload Cancelled By User!",
    "Error Uploading Configuration To ", &HVX3_DecodeUnitData, &HVX3_EncodeUnitData,
};

const ConfigModel& ModelOf(int code) { return code == VexaLiteModel ? kVexaLite : kHalvex3; }

enum State : int { SetFormat, Identify, OtpVersion, FlashVersion, CheckBoard, ReadClock, UnitBlock, NameLists };

constexpr int SensorReplyLength = 516;
constexpr int ConfirmedReplyLength = 518;

bool Bit(quint8 byte, int bit) { return (byte >> bit) & 1; }

// The installed sensors' blocks in the order they are read and written: O2,
// LEL, (HC), TOX1, TOX2, (TOX3). The Halvex 3 HC channel follows the LEL
// block when the LEL record names the HC sensor, so a download, which has not
// read that record yet, asks with `hcOnLEL` and checks the record at its turn.
std::vector<SensorBlock> InstalledSensorBlocks(int model, const HVX3VLUnitData& unit, bool hcOnLEL) {
    const quint8 installed = unit.SensorOptions[3];
    const bool halvex = model == Halvex3Model;
    std::vector<SensorBlock> blocks;
    auto add = [&](bool present, SensorBlock block) {
        if (present) blocks.push_back(std::move(block));
    };
    using namespace SensorSlot;
    add(Bit(installed, 0), {O2, 3, halvex ? 140 : 160, 70, UITexts[1298], UITexts[1313], "O2"});
    add(Bit(installed, 1), {LEL, 4, halvex ? 160 : 180, 90, UITexts[1299], UITexts[1314], "LEL"});
    add(halvex && Bit(installed, 1) && hcOnLEL,
        {HC, 12, 180, 110, "Receiving HC Eeprom Data from", "Sending HC Eeprom Data to", "HC"});
    add(Bit(installed, 2), {TOX1, 2, 200, halvex ? 130 : 110, UITexts[1300], UITexts[1315], "TOX1"});
    add(Bit(installed, 3), {TOX2, halvex ? 0 : 5, 220, halvex ? 150 : 130, UITexts[1301], UITexts[1316], "TOX2"});
    const bool tox3OnTox1 = Bit(unit.SensorOptions[0], 3);
    add(halvex && Bit(installed, 4), {TOX3, tox3OnTox1 ? 10 : 8, 240, 170, UITexts[1329], UITexts[1330], "TOX3"});
    return blocks;
}

QString HexByte(int value) { return PadHexEven(QString::number(value, 16).toUpper()); }

QString ReadBlockCommand(int block) { return StrToHex("RAE") + HexByte(block) + "00"; }

// The instruments have spelt their write refusal more than one way.
bool IsEepromWriteError(const QString& replyHex) {
    const QString text = HexToText(replyHex).toUpper();
    return text.contains(QLatin1String("ERROR WRITING")) && text.contains(QLatin1String("EEPROM"));
}

// The loop shared by the download and the upload: the exchange, its trace
// file, the progress bar driven by the state numbers, and how it ended.
class ConfigOperation {
protected:
    enum class Ending { None, Success, Cancelled, LinkLost, Stopped };

    ConfigOperation(frmDownload& window, const ConfigModel& model, const char* traceFile, int finalState)
        : window_(window),
          model_(model),
          name_(HVX3_VL_ModelName(model.code)),
          trace_(QString::fromLatin1(traceFile)),
          exchange_(window, trace_.Sink()),
          finalState_(finalState),
          status_(window) {
        exchange_.SetResendTraceLabel(QString::fromLatin1(model.resendTraceLabel));
        exchange_.SetReplyObserver([this](const QString& hex) { trace_.Line(HVX3_VL_ReplyTraceLine(hex)); });
    }

    void Progress(int state) {
        if (DebugMode && CommDetailsEnabled) TraceLine("Program State: " + Str(state), "[]");
        window_.UpdateDownloadProgressBar(name_, state, finalState_, QString());
    }

    // One command of the state `state`. False when the exchange ended the
    // operation (cancel, lost link, ten failures).
    bool Exchange(int state, const QString& command, CommandExchange::Reply& reply, int minimumHexDigits = 7,
                  const std::function<bool(const QString&)>& isRefusal = {},
                  const std::function<bool(const QString&)>& isComplete = {}) {
        Progress(state);
        reply = exchange_.Run(command, minimumHexDigits, isRefusal, isComplete);
        switch (reply.status) {
            case CommandExchange::Replied:
            case CommandExchange::Refused: break;
            case CommandExchange::Cancelled: ending_ = Ending::Cancelled; return false;
            case CommandExchange::LinkLost: ending_ = Ending::LinkLost; return false;
            case CommandExchange::Failed: TenFailures(); return false;
        }
        Progress(state + 10);
        if (cancellable_ && CancelRequested) {
            ending_ = Ending::Cancelled;
            return false;
        }
        return true;
    }

    void TenFailures() {
        const QString text = " " + UITexts[1275] + " " + Str(CommandExchange::MaxFailures);
        status_.Show(Red, text);
        window_.ShowMessageBox(text);
        error_ = exchange_.FailedCommandText();
        ending_ = Ending::Stopped;
    }

    void LinkLost() {
        trace_.Line("!!!!!!Infrared Connection Terminated!!!!!!");
        trace_.Line(HexCommandToText(LinkCommand));
        status_.Show(DarkRed, " " + name_ + " Connection Terminated Unexpectedly!");
        error_ = "Instrument Connection was Terminated Unexpectedly, Please try again.";
    }

    // Runs the steps with the operation flags set; a run-time error is shown
    // in a box titled `errorTitle` and as the status `errorStatus`, and ends it.
    void RunSteps(const std::function<bool()>& steps, const QString& errorTitle, const QString& errorStatus) {
        OperationScope scope;
        RunReportingErrors(
            [&] {
                if (steps()) ending_ = Ending::Success;
            },
            [&](int number, const QString& description) {
                MsgBox(UITexts[442] + Str(number) + CRLF + UITexts[443] + description + CRLF + CRLF + UITexts[444],
                       Mb::Critical, errorTitle);
                status_.Failed(errorStatus);
                ending_ = Ending::Stopped;
            });
    }

    // Cancel is honoured until an upload's first write.
    void StopCancelling() {
        cancellable_ = false;
        exchange_.SetCancellable(false);
    }

    frmDownload& window_;
    const ConfigModel& model_;
    const QString name_;
    OperationTraceFile trace_;
    CommandExchange exchange_;
    const int finalState_;
    Ending ending_ = Ending::None;
    bool cancellable_ = true;
    QString error_;
    HVX3VLStatusLine status_;
};

class ConfigurationDownload : public ConfigOperation {
public:
    ConfigurationDownload(frmDownload& window, const ConfigModel& model)
        : ConfigOperation(window, model, model.downloadTrace, model.downloadFinalState) {}

    // True when every block arrived; the family records then hold them.
    bool Run() {
        WaitCursor hourglass;
        started_.start();
        window_.ShowDownloadProgressBar(name_, 0);
        RunSteps([this] { return ReadAll(); }, "Error Downloading Configuration from " + name_,
                 "Error Uploading Configuration from " + name_);
        Finish();
        return ending_ == Ending::Success;
    }

    bool AnySensorRead() const { return !sensors_.empty(); }

private:
    int StateOf(State state) const { return model_.states[state]; }

    bool ReadAll() {
        return ReadFormat() && ReadIdentity() && ReadVersions() && ReadBoardAndClock() && ReadUnit() &&
               ReadSensors() && ReadLists() && Complete();
    }

    bool ReadFormat() {
        status_.Sending(UITexts[69] + name_ + UITexts[70]);
        CommandExchange::Reply reply;
        if (!Exchange(StateOf(SetFormat), StrToHex("BIM"), reply, 6)) return false;
        if (model_.bimEchoConfirmsMode && reply.hex.mid(6).contains("42494D")) DownloadModeConfirmed = true;
        blockLength_ = DownloadModeConfirmed ? ConfirmedReplyLength : SensorReplyLength;
        status_.Received(UITexts[71]);
        return true;
    }

    bool ReadIdentity() {
        status_.Sending(UITexts[844]);
        std::function<bool(const QString&)> nakAccepted;
        if (model_.acceptsNakToWho)
            nakAccepted = [](const QString& text) { return !text.contains("ACK") && text.contains("NAK"); };
        CommandExchange::Reply reply;
        if (!Exchange(StateOf(Identify), StrToHex("WHO"), reply, 8, nakAccepted)) return false;
        if (reply.status == CommandExchange::Refused) return true;  // answered, model unknown
        const int found = ParseWhoReplyType(reply.hex);
        if (found != model_.code) {
            error_ = HVX3_VL_WrongModelText(name_, found);
            ending_ = Ending::Cancelled;
            return false;
        }
        status_.Received(name_ + UITexts[845]);
        return true;
    }

    bool ReadVersions() {
        // A version too big for any instrument is a garbled reply: asked again.
        const auto readable = [](const QString& hex) { return ParseHexDecimalValue(hex).has_value(); };
        CommandExchange::Reply reply;
        status_.Sending(UITexts[1001]);
        if (!Exchange(StateOf(OtpVersion), StrToHex("VER"), reply, 7, {}, readable)) return false;
        otp_ = ParseHexDecimalValue(reply.hex).value_or(0);
        status_.Received(UITexts[1004] + name_);
        status_.Sending(" " + UITexts[1326] + " " + name_ + " " + UITexts[1291]);
        if (!Exchange(StateOf(FlashVersion), StrToHex("VFL"), reply, 7, {}, readable)) return false;
        flash_ = ParseHexDecimalValue(reply.hex).value_or(0);
        status_.Received(" " + UITexts[1292] + " " + name_ + " " + UITexts[1293]);
        return true;
    }

    // A Vexa Lite without a datalogger board keeps its clock from flash 1.29
    // on; an older one has none to read and shows 1 January 2000.
    bool ReadBoardAndClock() {
        status_.Sending(UITexts[72] + name_ + UITexts[73]);
        CommandExchange::Reply reply;
        if (!Exchange(StateOf(CheckBoard), StrToHex("CKD"), reply)) return false;
        board_ = !HVX3_VL_IsNotDataloggerReply(reply.hex);
        if (!board_) {
            status_.Received(" " + name_ + " " + UITexts[76]);
            if (model_.code == VexaLiteModel && !FirmwareAtLeast(flash_, 1290)) {
                clock_ = {0, 0, 0, 1, 1, 1, 2000, 0};
                return true;
            }
        } else {
            status_.Received(" " + UITexts[1326] + " " + name_ + " " + UITexts[1294]);
        }
        const QString receiving = " " + UITexts[1295] + " " + name_ + " " + UITexts[1296];
        status_.Sending(receiving);
        const auto decodes = [this](const QString& hex) {
            InstrumentClockData clock;
            return HVX3_VL_DecodeRealTimeClock(hex, model_.code, clock);
        };
        if (!Exchange(StateOf(ReadClock), StrToHex("RTC"), reply, 7, {}, decodes)) return false;
        HVX3_VL_DecodeRealTimeClock(reply.hex, model_.code, clock_);
        status_.Received(receiving);
        return true;
    }

    bool ReadUnit() {
        const int length = model_.unitReplyLength ? model_.unitReplyLength : blockLength_;
        const auto complete = [this, length](const QString& hex) {
            HVX3VLUnitData unit;
            return hex.size() == length && model_.decodeUnit(unit, hex);
        };
        CommandExchange::Reply reply;
        if (!Exchange(StateOf(UnitBlock), ReadBlockCommand(1), reply, 6, {}, complete)) return false;
        model_.decodeUnit(unit_, reply.hex);
        status_.Received(" " + UITexts[1297] + " " + name_ + " ...");
        return true;
    }

    bool ReadSensors() {
        const auto complete = [this](const QString& hex) {
            HVX3VLSensorData sensor;
            return hex.size() == blockLength_ && HVX3_VL_DecodeSensorData(sensor, hex);
        };
        for (const SensorBlock& block : InstalledSensorBlocks(model_.code, unit_, true)) {
            if (block.slot == SensorSlot::HC && !IsHCSensorType(ReadSensor(SensorSlot::LEL).SensorTypeCode)) continue;
            CommandExchange::Reply reply;
            if (!Exchange(block.readState, ReadBlockCommand(block.block), reply, 6, {}, complete)) return false;
            status_.Received(" " + block.reading + " " + name_ + " ...");
            HVX3VLSensorData sensor;
            HVX3_VL_DecodeSensorData(sensor, reply.hex);
            sensors_.push_back({block.slot, sensor});
        }
        return true;
    }

    HVX3VLSensorData ReadSensor(int slot) const {
        for (const auto& [readSlot, sensor] : sensors_)
            if (readSlot == slot) return sensor;
        return {};
    }

    bool ReadLists() {
        const auto complete = [](const QString& hex) {
            HVX3VLNameLists lists;
            return hex.size() == NameListsReplyLength && HVX3_VL_DecodeUserLocationLists(lists, hex);
        };
        CommandExchange::Reply reply;
        if (!Exchange(StateOf(NameLists), StrToHex("RUL"), reply, 6, {}, complete)) return false;
        status_.Received(" " + UITexts[1302] + " " + name_ + " ...");
        HVX3_VL_DecodeUserLocationLists(lists_, reply.hex);
        return true;
    }

    bool Complete() {
        Progress(finalState_);
        trace_.Line("<<<<<<Configration Download Completed Normally>>>>>>");
        status_.Received(UITexts[1303] + " ");
        if (model_.code == VexaLiteModel) {
            const QString elapsed = frmDownload::FormatProgramTime(qint32(started_.elapsed() / 1000), 0);
            TraceLine(UITexts[1209] + " " + elapsed, "{}");
            trace_.Line("Configuration Download Complete");
        }
        return true;
    }

    // The records of this instrument replace the previous ones whole: a
    // sensor it lacks is left empty, not as another instrument had it.
    void Commit() const {
        OTPVersion = float(otp_);
        FirmwareVersion = float(flash_);
        DataloggerBoardPresent = board_;
        InstrumentClock = clock_;
        HVX3VLUnit = unit_;
        for (int slot = SensorSlot::O2; slot <= SensorSlot::HC; ++slot) {
            HVX3_VL_SensorOfSlot(slot) = {};
            const auto s = std::size_t(slot);
            SensorServiceDueEnabled[s] = SensorServiceDueDay[s] = SensorServiceDueMonth[s] = SensorServiceDueYear[s] = 0;
        }
        HVX3VLCO2Sensor = {};
        for (const auto& [slot, sensor] : sensors_) HVX3_VL_StoreSensorData(sensor, HVX3_VL_SensorOfSlot(slot), slot);
        HVX3VLLists = lists_;
    }

    void Finish() {
        window_.RemoveDownloadProgressBar(name_);
        if (ending_ == Ending::Cancelled) {
            trace_.Line("!!!!!!Configuration Download Cancelled!!!!!!!");
            status_.Show(DarkRed, " Configuration Download Cancelled!");
            if (model_.code == VexaLiteModel) trace_.Line(status_.LastText() + " CmdMes:" + HexCommandToText(LinkCommand));
        } else if (ending_ == Ending::LinkLost) {
            LinkLost();
            if (model_.code == VexaLiteModel) trace_.Line(error_);
        }
        if (!error_.isEmpty()) {
            TraceLine(error_, "[]");
            MsgBox("The configuration was NOT downloaded successfully!.  The following is a description of the "
                   "problem:" +
                       CRLF + CRLF + error_,
                   Mb::Critical, "Configuration Download Error");
            // The standby after it shows its own line; this one stands.
            if (ending_ != Ending::LinkLost) status_.Failed(" " + name_ + " Configuration Download Error");
        }
        if (ending_ == Ending::Success) {
            Commit();
            status_.Show(Green, " " + UITexts[1304] + " " + name_ + " " + UITexts[1305]);
        }
        trace_.Close();
    }

    QElapsedTimer started_;
    int blockLength_ = SensorReplyLength;
    double otp_ = 0;
    double flash_ = 0;
    bool board_ = true;
    InstrumentClockData clock_;
    HVX3VLUnitData unit_;
    std::vector<std::pair<int, HVX3VLSensorData>> sensors_;  // by slot, in the order read
    HVX3VLNameLists lists_;
};

class ConfigurationUpload : public ConfigOperation {
public:
    ConfigurationUpload(frmDownload& window, const ConfigModel& model)
        : ConfigOperation(window, model, model.uploadTrace, model.uploadFinalState) {}

    bool Run() {
        window_.ShowDownloadProgressBar(name_, 1);
        RunSteps([this] { return WriteAll(); }, "Error Uploading Configuration to " + name_,
                 model_.uploadErrorStatus + name_);
        Finish();
        return ending_ == Ending::Success && error_.isEmpty();
    }

private:
    struct Image {
        int state;
        QString command;
        QString sentText;  // status once acknowledged
        QString name;      // how a failure message names it
    };

    bool WriteAll() {
        std::vector<Image> images;
        if (!EncodeBlocks(images)) return false;
        bool sendClock = true;
        if (!CheckBoard(sendClock)) return false;
        if (sendClock && !WriteClock()) return false;
        for (const Image& image : images)
            if (!Write(image)) return false;
        Progress(finalState_);
        trace_.Line("<<<<<<Configration Upload Completed Normally>>>>>>");
        return true;
    }

    // Every block is encoded before anything is sent: a value its field
    // cannot hold fails the upload with the instrument untouched.
    bool EncodeBlocks(std::vector<Image>& images) {
        const auto refuse = [this](const QString& what) {
            error_ = "The " + what + " holds a value the instrument cannot store.";
            ending_ = Ending::Stopped;
            return false;
        };
        const std::optional<QString> unit = model_.encodeUnit(HVX3VLUnit);
        if (!unit) return refuse("unit data");
        images.push_back({50, WriteCommand(1, *unit), UITexts[1312], "block 1 (unit data)"});
        const bool hcOnLEL = IsHCSensorType(HVX3VLLELSensor.SensorTypeCode);
        for (const SensorBlock& block : InstalledSensorBlocks(model_.code, HVX3VLUnit, hcOnLEL)) {
            const std::optional<QString> sensor = HVX3_VL_EncodeSensorData(HVX3_VL_SensorOfSlot(block.slot));
            if (!sensor) return refuse(block.name + " sensor record");
            images.push_back({block.writeState, WriteCommand(block.block, *sensor), block.written,
                              "block " + QString::number(block.block) + " (" + block.name + ")"});
        }
        images.push_back({model_.uploadFinalState - 20, StrToHex("WUL") + HVX3_VL_EncodeUserLocationLists(),
                          UITexts[1317], "the user and location lists"});
        return true;
    }

    static QString WriteCommand(int block, const QString& image) { return StrToHex("WAE") + HexByte(block) + "FF" + image; }

    bool CheckBoard(bool& sendClock) {
        status_.Sending(UITexts[72] + name_ + UITexts[73]);
        CommandExchange::Reply reply;
        if (!Exchange(10, StrToHex("CKD"), reply)) return false;
        if (!HVX3_VL_IsNotDataloggerReply(reply.hex)) {
            status_.Received(" " + name_ + UITexts[1328]);
        } else if (model_.code == VexaLiteModel && FirmwareAtLeast(FirmwareVersion, 1290)) {
            status_.Received(" " + name_ + " " + "is a Blackbox (Non-DL) datalogger!");
        } else {
            status_.Received(" " + name_ + " " + UITexts[76]);
            sendClock = model_.code != VexaLiteModel;
        }
        return true;
    }

    // The clock goes as the instrument reported it or the user set it; one
    // that names no real moment fails the upload before anything is written.
    bool WriteClock() {
        const std::optional<QString> fields = HVX3_VL_EncodeInstrumentClock(model_.code, InstrumentClock);
        if (!fields) {
            const InstrumentClockData& c = InstrumentClock;
            error_ = "The instrument clock (" + QString::number(c.Month) + "/" + QString::number(c.Day) + "/" +
                     QString::number(c.Year) + " " + QString::number(c.Hour) + ":" +
                     QString::number(c.Minute).rightJustified(2, '0') + ") is not a real date and time.";
            ending_ = Ending::Stopped;
            return false;
        }
        return Write({30, StrToHex("STC") + *fields, UITexts[1310], "the clock"},
                     " " + UITexts[1310] + " " + name_ + " " + UITexts[1311]);
    }

    bool Write(const Image& image) { return Write(image, " " + image.sentText + " " + name_ + " ..."); }

    bool Write(const Image& image, const QString& acknowledgedStatus) {
        const auto taken = [](const QString& hex) { return !IsEepromWriteError(hex); };
        CommandExchange::Reply reply;
        StopCancelling();
        writes_.Writing();
        if (!Exchange(image.state, image.command, reply, 6, {}, taken)) {
            if (exchange_.CommandWentOut()) writes_.Unanswered(image.name);
            return false;
        }
        writes_.Acknowledged(image.name);
        status_.Received(acknowledgedStatus);
        return true;
    }

    void Finish() {
        if (ending_ == Ending::Cancelled) {
            trace_.Line("!!!!!!Configuration Upload Cancelled!!!!!!!");
            status_.Show(DarkRed, " Configuration Upload Cancelled!");
            error_ = QString::fromLatin1(model_.uploadCancelledText);
        } else if (ending_ == Ending::LinkLost) {
            LinkLost();
        }
        trace_.Close();
        if (error_.isEmpty()) return;
        error_ += CRLF + CRLF + writes_.Text();
        TraceLine(error_, "[]");
        if (model_.code == VexaLiteModel) status_.Show(status_.LastColour(), " " + error_ + " ...");
        MsgBox("The new configuration was NOT uploaded successfully!.  The following is a description of the problem:" +
                   CRLF + CRLF + error_,
               Mb::Critical, "Configuration Upload Error");
    }

    UploadWrites writes_{window_};
};

// The dialog filled from the downloaded records, and the upload the user asks for.
void EditAndUpload(frmDownload& window, const ConfigModel& model, bool anySensor) {
    const QString name = HVX3_VL_ModelName(model.code);
    if (!anySensor) MsgBox("No Sensors are installed in the Instrument!", Mb::Critical, "No Sensors!!!!");
    const int result = LoadConfigurationForm();
    if (result == ConfigResult::Upload) {
        WaitCursor hourglass;
        window.activateWindow();
        if (ConfigurationUpload(window, model).Run())
            window.DisplayStatusLine(true, Green, " " + name + " " + UITexts[1306]);
        else
            window.DisplayFailureStatus(" " + UITexts[1307] + " " + name + " " + UITexts[1308]);
    } else if (result == ConfigResult::Cancel) {
        window.DisplayStatusLine(true, Red, " " + name + " " + UITexts[1309]);
    }
    window.RemoveDownloadProgressBar(name);
}

void ConfigurationDownloadOf(frmDownload& window, const ConfigModel& model) {
    ConfigurationDownload download(window, model);
    if (!download.Run()) return;
    if (QcEdition)
        HVX3_VL_WriteQCDiagnostics(HVX3_VL_ModelName(model.code));
    else
        EditAndUpload(window, model, download.AnySensorRead());
}

}  // namespace

void HVX3_VL_Configure(frmDownload& window, int model) {
    const QString name = HVX3_VL_ModelName(model);
    if (window.IR_DEVICE_Connect(name, 0) != 0) return;
    ConfigurationDownloadOf(window, ModelOf(model));
    window.IR_DEVICE_PutToSleep(name, StrToHex("STB"));
    // A QC station ends once its one instrument is done, however it went.
    if (QcEdition) {
        PauseMs(500);
        EndProgram();
    }
}

}  // namespace fenlor
