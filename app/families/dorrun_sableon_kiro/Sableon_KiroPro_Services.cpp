/*
 * Runs the family's factory services over an infrared link that is already connected: ship mode
 * and ultra sleep, the alarm test, diagnostic mode and battery calibration. Each service builds
 * one ServiceRun, which starts through the download-run base and calls Identify to check the
 * reported model. The service then chains its steps, each going on only while Running() holds, and
 * ends with Close, which writes the ending, disconnects and shows the result. Values the user
 * types come through AskNumber, which checks them with DR_SB_KP_EnteredNumber and a range set by
 * each service. Ultra sleep writes back the unit block read with RAE, with one option bit set,
 * before the ship command goes out.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Services.h"

#include <QApplication>
#include <QRegularExpression>
#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_DownloadRun.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroCodec.h"
#include "link/Instrument_IO_Codec.h"
#include "link/Instrument_IO_Config.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"

namespace fenlor {

namespace {

using namespace Bgr;

const QString CRLF = QStringLiteral("\r\n");

bool IsKiroProOrLtd(int model) { return model == KiroProModel || model == KiroLtdModel; }

// What a service says as it ends.
struct ServiceTexts {
    QString completed;        // trace file line of a success
    QString cancelled;        // trace file line of a cancel
    QString cancelledStatus;  // status line of a cancel
    QString success;          // box and trace window text of a success; none when empty
    QString successTitle;
    QString failure;          // the failure box's first sentence
    QString failureTitle;
};

// One service over the connected link: the family's command steps with the
// service's own ending, which always closes the link and sends no standby.
class ServiceRun : public DR_SB_KP_DownloadRun {
public:
    // title_ starts as the caller's name and is replaced in Identify by the reported model's name
    // once that model is accepted.
    ServiceRun(frmDownload& window, const QString& traceFileName, const QString& startName)
        : DR_SB_KP_DownloadRun(window, traceFileName), startName_(startName) {
        title_ = startName;
        Begin();
    }

    // WHO: the model reported, taken by the selected entry; the wrong-model
    // text ends the run when `serves` does not take it.
    bool Identify(std::initializer_list<int> serves, int& model) {
        Status(UITexts[844]);
        CommandExchange::Reply reply;
        // A reply counts as complete at 7 or more hex digits.
        if (!Exchange(StrToHex("WHO"), reply, [](const QString& hex) { return hex.size() >= 7; })) return false;
        // The model is read as text from hex digits 6 to 9, which are two characters: "3432" there
        // reads as "42", giving model 42.
        model = HexToText(reply.hex.mid(6, 4)).toInt();
        const int entry = window_.SelectedEntry();
        // The selected entry takes the reported model before the model is checked, so even a model
        // this service refuses is recorded; entries outside 1..MaxFoundInstruments are left alone.
        if (entry >= 1 && entry <= MaxFoundInstruments) FoundInstruments[std::size_t(entry)].InstrumentType = model;
        const QString reported = GetIrInstrumentName(model);
        // The wrong-model text names the service's start name, then the reported name and its
        // number.
        if (std::find(serves.begin(), serves.end(), model) == serves.end())
            return Fail(UITexts[846] + startName_ + "!" + UITexts[847] + reported + "(" + QString::number(model) +
                        ")!" + CRLF + CRLF + UITexts[848] + reported + UITexts[849]);
        title_ = reported;
        Status(title_ + UITexts[845]);
        return true;
    }

    bool ReadFirmware() {
        double version = 0;
        if (!ReadFlashVersion(version)) return false;
        // Kept in the shared FirmwareVersion, which the unit-block decoding in the ship and alarm
        // services reads.
        FirmwareVersion = float(version);
        return true;
    }

    // RAE 01: the unit block's reply, exactly `hexLength` digits long.
    std::optional<QString> ReadUnitBlock(int hexLength) {
        CommandExchange::Reply reply;
        // The exchange waits for exactly hexLength digits: the callers pass 134 for the Kiro
        // models and 262 for the others; UltraSleepBlock skips the first 6 digits before
        // comparing.
        const auto complete = [hexLength](const QString& hex) { return hex.size() == hexLength; };
        if (!Exchange(StrToHex("RAE") + PadHexEven(QString::number(1, 16)), reply, complete)) return std::nullopt;
        Status(" " + UITexts[1297] + " " + title_ + " ...");
        return reply.hex;
    }

    // A command that needs only the acknowledgement; an instrument that
    // reports an EEPROM error has not done it.
    bool Send(const QString& command) {
        CommandExchange::Reply reply;
        // No completion predicate is passed; IsRefusalText decides whether the reply is a refusal,
        // and a refusal's text becomes the failure message.
        if (!Exchange(command, reply, {}, IsRefusalText)) return false;
        if (reply.status == CommandExchange::Refused) return Fail(HexToText(reply.hex).trimmed());
        return true;
    }

    bool Succeed(const QString& status) {
        Status(" " + title_ + " " + status);
        // Close treats any ending other than this one as not successful.
        ending_ = Ending::Success;
        return true;
    }
    // A plain cancel: Close writes the cancel trace and status lines and still shows the failure
    // box.
    bool Cancel() { return Stop(Ending::Cancelled); }
    // The user left a value entry empty: no failure box.
    bool UserCancelled() {
        // The flag makes Close write the cancel lines and "User Cancelled!", but no failure box.
        userCancelled_ = true;
        return Stop(Ending::Stopped);
    }
    bool Running() const { return DR_SB_KP_DownloadRun::Running(); }
    using DR_SB_KP_DownloadRun::Fail;
    const QString& Name() const { return title_; }

    // Closes the run: trace file, status, link, then the success or failure
    // box. `lead` opens the failure box's text in place of its sentence.
    // True on success.
    bool Close(const ServiceTexts& texts, const std::optional<QString>& lead = std::nullopt) {
        // The operation is released before the trace file is closed and the link is dropped.
        ReleaseOperation();
        const bool success = ending_ == Ending::Success;
        if (success) {
            trace_.Line(texts.completed);
        } else if (ending_ == Ending::Cancelled || userCancelled_) {
            trace_.Line(texts.cancelled);
            Status(texts.cancelledStatus, DarkRed);
        } else if (ending_ == Ending::LinkLost) {
            trace_.Line("!!!!!!Infrared Connection Terminated!!!!!!");
            trace_.Line(HexCommandToText(LinkCommand));
            Status(" " + title_ + " Connection Terminated Unexpectedly!", DarkRed);
            // Replaces any earlier error, so the failure box explains the lost link.
            error_ = "Instrument Connection was Terminated Unexpectedly, Please try again.";
        }
        trace_.Close();
        QApplication::restoreOverrideCursor();
        // The link is dropped whenever it is still connected, on success as well, and no standby
        // goes out first.
        if (LinkConnected) window_.IR_DEVICE_Disconnect();
        if (success) {
            // An empty success text means the service closes with no box and no trace window line.
            if (!texts.success.isEmpty()) {
                TraceLine(texts.success, "[]");
                DR_SB_KP_Tell(texts.success, Mb::Information, texts.successTitle);
            }
        } else if (userCancelled_) {
            TraceLine(QStringLiteral("User Cancelled!"), "[]");
        } else {
            TraceLine(texts.failure, "[]");
            // When lead is given, it replaces the failure sentence at the head of the box; error_
            // follows after a blank line.
            DR_SB_KP_Tell(lead.value_or(texts.failure) + CRLF + CRLF + error_, Mb::Critical, texts.failureTitle);
            // A lost link keeps its own line.
            if (ending_ != Ending::LinkLost) window_.DisplayFailureStatus(" " + texts.failureTitle);
        }
        return success;
    }

private:
    QString startName_;
    bool userCancelled_ = false;
};

// Asks for a number until one that `accepts` takes; none when the entry is
// left empty. A text that is no number is named once a time.
std::optional<double> AskNumber(const QString& prompt, const QString& title, const QString& defaultText,
                                const std::function<bool(double)>& accepts) {
    // A dismissed or blank entry ends the loop with nothing. A number outside `accepts` is asked
    // for again with no message, while a text that is not a number first gets the error box.
    while (true) {
        const std::optional<QString> entry = InputBox(prompt, title, defaultText, SignedDecimalField());
        if (!entry || entry->trimmed().isEmpty()) return std::nullopt;
        const std::optional<double> value = DR_SB_KP_EnteredNumber(*entry);
        if (!value) {
            MsgBox(QStringLiteral("The value must be numeric!"), Mb::Critical, QStringLiteral("Input Error"));
            continue;
        }
        if (accepts(*value)) return value;
    }
}

// A single-precision entry as typed: six digits, "." and no grouping.
QString NumberText(float value) { return QString::number(double(value), 'g', 6); }

// ---- Ultra sleep --------------------------------------------------------------------------------

// The firmware floor of ultra sleep, in the model's own units; the
// version's text names it.
struct UltraSleepFloor {
    bool met;
    QString version;
};

// The Kiro models compare a firmware code; Dorrun and the other models compare the version times
// 100, so a Dorrun at 165 misses its floor of 170 and a Sableon at 360 meets its floor.
UltraSleepFloor UltraSleepFirmware(int model, qint32 kiroFirmwareCode, qint32 dorrunFirmware100) {
    if (IsKiroProOrLtd(model)) return {kiroFirmwareCode >= 69, "6.9"};
    if (model == DorrunModel) return {dorrunFirmware100 >= 170, "1.70"};
    return {dorrunFirmware100 >= 360, "3.60"};
}

// The block with bit 3 of its options set, encoded in the reported model's
// own form, and checked to differ from the block read in that one bit only.
std::optional<QString> UltraSleepBlock(int model, const QString& readHex, KPUnitData& kiro, DRSBUnitData& drsb) {
    QString block;
    if (IsKiroProOrLtd(model)) {
        // Both unit records are changed in place, so the caller's decoded copies hold the set bit
        // afterwards.
        kiro.OptionBytes[0] |= 0x08;
        block = KP_KVL_EncodeUnitData(kiro);
    } else {
        drsb.Settings |= 0x08;
        block = DR_SB_EncodeUnitData(model, drsb);
    }
    // The first 6 hex digits of the read reply are skipped: a 134-digit read leaves 128 digits, 64
    // bytes, and the new block must match that length.
    const QByteArray was = QByteArray::fromHex(readHex.mid(6).toLatin1());
    const QByteArray now = QByteArray::fromHex(block.toLatin1());
    if (was.size() != now.size()) return std::nullopt;
    int changed = 0;
    // Counts the differing bits over all bytes. Exactly one means the encoding reproduced the read
    // block apart from the option bit. A block whose bit 3 was already set differs in no bit and
    // gets no result.
    for (qsizetype i = 0; i < was.size(); ++i) changed += std::popcount(quint8(was[i] ^ now[i]));
    return changed == 1 ? std::optional<QString>(block) : std::nullopt;
}

}  // namespace

std::optional<double> DR_SB_KP_EnteredNumber(const QString& text) {
    // Digits must stand on both sides of a point: "+3.0" and "12" pass, while ".5", "1." and "1,5"
    // do not.
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+(\\.\\d+)?$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch()) return std::nullopt;
    return trimmed.toDouble();
}

bool DR_SB_KP_SetToSHIPMode(frmDownload& window, int& model, QString& modelName, int& mode) {
    ServiceRun run(window, QStringLiteral("DR_SB_KP_SetToSHIPMode.dat"), modelName);
    // A step that fails stops the run, and each later step checks Running() first.
    if (run.Identify({SableonModel, KiroProModel, KiroLtdModel, DorrunModel}, model)) run.ReadFirmware();
    if (run.Running()) modelName = run.Name();
    const bool kiro = IsKiroProOrLtd(model);
    // Months to expiration allowed for a Kiro model; raised to 36 when the unit block shows the
    // gas indicator on a unit that is not NewGeneration.
    int limit = 24;
    // A KiroPro going into plain ship mode needs no unit block; the other models read it, and
    // ultra sleep always reads it.
    if (run.Running() && (model != KiroProModel || mode == UltraSleepMode)) {
        const std::optional<QString> reply = run.ReadUnitBlock(kiro ? 134 : 262);
        KPUnitData kiroUnit;
        DRSBUnitData drsbUnit;
        if (reply && kiro) {
            KP_KVL_KVR_DecodeUnitData(model, FirmwareVersion, kiroUnit, *reply);
            if (IsGasIndicatorEnabled(model, kiroUnit.OptionBytes) && !kiroUnit.NewGeneration) limit = 36;
        } else if (reply) {
            DR_SB_DecodeUnitData(model, drsbUnit, *reply);
        }
        if (reply && mode == UltraSleepMode) {
            // For the family not decoded, kiroUnit or drsbUnit stays default; UltraSleepFirmware
            // reads only the field of the reported family.
            const UltraSleepFloor floor = UltraSleepFirmware(model, kiroUnit.FirmwareCode, drsbUnit.FirmwareVersion100);
            std::optional<QString> block;
            if (!floor.met) {
                MsgBox("The instrument's firmware does not Support 'ULTRA SLEEP' mode!  Version " + floor.version +
                           " or higher is required",
                       Mb::Critical, QStringLiteral("Wrong Firmware Version"));
                // mode falls back to ShipMode before Close runs, so the closing texts speak of
                // ship mode.
                mode = ShipMode;
                run.Cancel();
            } else if (!(block = UltraSleepBlock(model, *reply, kiroUnit, drsbUnit))) {
                run.Fail(QStringLiteral("The UNIT data read from the instrument cannot be written back unchanged."));
            } else {
                TraceLine(QStringLiteral("Sending Created UNIT Data String"), "{}");
                window.DisplayStatusLine(true, Green, QStringLiteral("Sending New UNIT Data String..."));
                // The new block goes out as unit block 01. Once it is acknowledged, the run goes
                // on to the SHP command below, so ultra sleep is this write followed by SHP.
                if (run.Send(StrToHex("WAE") + "01" + *block))
                    window.DisplayStatusLine(true, Green, " " + UITexts[1312] + " " + run.Name() + " ...");
            }
        }
    }
    if (run.Running()) {
        if (kiro) {
            // The Kiro models append the months as one byte: an entry of 12.6 rounds to 13 and
            // goes out as 0D.
            const std::optional<double> months =
                AskNumber(QStringLiteral("Enter Expiration Months"), QStringLiteral("Number of Months to expiration"),
                          QString::number(limit), [limit](double v) { return v > 0 && v <= limit; });
            if (!months)
                run.Cancel();
            else if (run.Send(StrToHex("SHP") + ByteToHex2(quint8(std::lround(*months)))))
                run.Succeed(QStringLiteral("is in SHIP Mode"));
        } else if (run.Send(StrToHex("SHP"))) {
            run.Succeed(QStringLiteral("is in SHIP Mode"));
        }
    }
    // The texts follow mode as it stands after the run, including the fallback to ship mode.
    const bool ultra = mode == UltraSleepMode;
    const QString word = ultra ? QStringLiteral("ULTRA SLEEP") : QStringLiteral("SHIP");
    return run.Close({ultra ? "<<<<<<Set To ULTRA SLEEP Completed Normally>>>>>>" : "<<<<<<Set To Ship Completed Normally>>>>>>",
                      ultra ? "!!!!!!Set To ULTRA SLEEP Mode Cancelled!!!!!!!" : "!!!!!!Set To Ship Mode Cancelled!!!!!!!",
                      QStringLiteral(" Ship Mode Cancelled!"), run.Name() + " is in " + word + " Mode", word + " Mode",
                      "The " + word + " Mode was NOT set successfully!",
                      "Error Setting Instrument's To " + word + " Mode"});
}

bool DR_KP_SetAlarm(frmDownload& window, QString& modelName) {
    // "KiroPro/Ltd" serves as the start name in the wrong-model text until Identify replaces it.
    modelName = QStringLiteral("KiroPro/Ltd");
    ServiceRun run(window, QStringLiteral("DR_KP_SetAlarm.dat"), modelName);
    int model = 0;
    if (run.Identify({KiroProModel, KiroLtdModel, DorrunModel}, model)) run.ReadFirmware();
    if (run.Running()) modelName = run.Name();
    bool newGeneration = false;
    // A Dorrun is not read, so it keeps the older frequency range.
    if (run.Running() && model != DorrunModel) {
        // The unit block is read for its generation only: the loaded unit record stays as it is.
        if (const std::optional<QString> reply = run.ReadUnitBlock(134)) {
            KPUnitData unit;
            KP_KVL_KVR_DecodeUnitData(model, FirmwareVersion, unit, *reply);
            newGeneration = unit.NewGeneration;
        }
    }
    if (run.Running()) {
        // New generation takes 150 to 300, with 225 offered; otherwise the range is 2000 to 3500,
        // with 2115 offered.
        const double low = newGeneration ? 150 : 2000, high = newGeneration ? 300 : 3500;
        const std::optional<double> frequency =
            AskNumber(QStringLiteral("Enter Alarm Frequency "), QStringLiteral("Alarm Frequency"),
                      newGeneration ? QStringLiteral("225") : QStringLiteral("2115"),
                      [low, high](double v) { return v >= low && v <= high; });
        // An empty entry is a user cancel and closes without a failure box; otherwise the
        // frequency is rounded before LongToHex4, so 2115.4 goes out as 2115.
        if (!frequency)
            run.UserCancelled();
        else if (run.Send(StrToHex("ALM") + LongToHex4(qint32(std::lround(*frequency)))))
            run.Succeed(QStringLiteral("is in SET ALARM Mode"));
    }
    return run.Close({"<<<<<<Set Alarm Completed Normally>>>>>>", "!!!!!!Set Alarm Cancelled!!!!!!!",
                      " Set Alarm Cancelled!", QString(), QString(),
                      "The SET ALARM Message was NOT sent successfully!", "Error Sending SET ALARM Command"});
}

bool DR_KP_SetDiagnosticMode(frmDownload& window, QString& modelName) {
    ServiceRun run(window, QStringLiteral("DR_KP_SetDiagnosticMode.dat"), modelName);
    int model = 0;
    if (run.Identify({KiroProModel, KiroLtdModel, DorrunModel}, model)) {
        modelName = run.Name();
        // Only the acknowledgement is checked.
        if (run.Send(StrToHex("DIA"))) run.Succeed(QStringLiteral("is in Diagnostic Mode"));
    }
    const QString failure = QStringLiteral("The Diagnostic Mode was NOT set successfully!");
    // The note takes the failure sentence's place at the head of the box and names the firmware
    // floor for the Kiro models and for Dorrun.
    const QString note = IsKiroProOrLtd(model) ? failure + "  Note: The firmware must be 3.4 or higher!"
                         : model == DorrunModel ? failure + "  Note: The firmware must be 1.24 or higher!"
                                                : QString();
    return run.Close({"<<<<<<Set To Diagnostic Mode Completed Normally>>>>>>",
                      "!!!!!!Set To Diagnostic Mode Cancelled!!!!!!!", " Diagnostic Mode Cancelled!",
                      run.Name() + " is in Diagnostic Mode", "Diagnostic Mode", failure,
                      "Error Setting Instrument's To Diagnostic Mode"},
                     note);
}

bool KP_CalBattery(frmDownload& window, QString& modelName, float& voltage, float& temperature) {
    // -999 marks an entry not made; the caller sees it when identification fails or the user
    // cancels before that entry.
    voltage = temperature = -999;
    MsgBox(QStringLiteral("Verify voltage level from power source is correct before continuing!"), Mb::Information,
           QStringLiteral("Verify Voltage Level"));
    modelName = QStringLiteral("KiroPro/Ltd");
    ServiceRun run(window, QStringLiteral("KP_CalBattery.dat"), modelName);
    int model = 0;
    if (run.Identify({KiroProModel, KiroLtdModel}, model)) {
        modelName = run.Name();
        const std::optional<double> volts =
            AskNumber(QStringLiteral("Enter Battery Voltage"), QStringLiteral("Battery Voltage for Calibration"),
                      model == KiroLtdModel ? QStringLiteral("3.6") : QStringLiteral("3.0"),
                      [](double v) { return v > 2.5 && v < 3.8; });
        // The temperature is asked for only when a voltage was given.
        const std::optional<double> degrees =
            volts ? AskNumber(QString::fromUtf8("Enter Temperature (°F)"), QStringLiteral("Temperature for Calibration"),
                              QStringLiteral("68"), [](double v) { return v > 50 && v < 100; })
                  : std::nullopt;
        if (volts) voltage = float(*volts);
        if (degrees) temperature = float(*degrees);
        // Cancelling either entry is a user cancel. Otherwise the voltage goes in hundredths and
        // the temperature in tenths: 3.0 V and 68 °F go out as 300 and 680.
        if (!degrees)
            run.UserCancelled();
        else if (run.Send(StrToHex("SET") + LongToHex4(qint32(std::lround(*volts * 100))) +
                          LongToHex4(qint32(std::lround(*degrees * 10)))))
            run.Succeed(QStringLiteral("is in CAL BATTERY Mode"));
    }
    return run.Close({"<<<<<<Cal Battery Completed Normally>>>>>>", "!!!!!!Cal Battery Cancelled!!!!!!!",
                      " Calibration Battery Cancelled!", QString(), QString(),
                      "The Battery Calibration Message was NOT sent successfully!", "Error Battery Calibration"});
}

void KP_CalBatteryRounds(frmDownload& window) {
    QString name = GetInstrumentName(window.SelectedModel());
    // Each round connects anew; a connect result other than 0 ends the rounds.
    while (window.IR_DEVICE_Connect(name, 0) == 0) {
        float voltage = 0, temperature = 0;
        // A failed or cancelled calibration ends the rounds; Close has already disconnected the
        // link.
        if (!KP_CalBattery(window, name, voltage, temperature)) return;
        // The box shows the values just sent, each to six significant digits.
        const int answer = MsgBox("Calibrate another instrument with the following?" + CRLF + CRLF +
                                      "Battery Voltage: " + NumberText(voltage) + CRLF +
                                      "Temperature: " + NumberText(temperature),
                                  Mb::YesNo | Mb::Information, QStringLiteral("Calibrate Another"));
        if (answer != Mb::Yes) return;
    }
}

}  // namespace fenlor
