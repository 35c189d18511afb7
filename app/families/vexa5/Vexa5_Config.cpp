/*
 * Reads the docked instrument's configuration into global records and sends it back. A read clears
 * nothing itself: V5_ReadUnitAndSensors asks for "UC", stores the unit block, then stores one
 * block per installed sensor in place order. Each block's image is kept in V5ConfigImagesRead
 * beside its decoded record. V5_UploadUnitAndSensors first checks every record with
 * V5_FieldOutOfRange. It then builds all frames and sends the unit frame before each sensor frame.
 * Each frame merges the read image with the re-encoded record through KeepUneditedBytes. Failures
 * end the session through V5_EndIfStopped or V5_FailStep, which report a stop before any failure
 * message.
 */
#include "families/vexa5/Vexa5_Config.h"

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_Link.h"
#include "link/Instrument_IO_Image.h"
#include "link/Instrument_IO_Serial.h"
#include "link/UploadWrites.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Beep.h"
#include "platform/Dialogs.h"
#include "platform/SerialPort.h"

#include <QDate>
#include <QStringList>

namespace fenlor {

namespace {

const QString ModelName = QStringLiteral("Vexa 5");
constexpr quint32 Black = 0, Red = 255;
// Polls allowed for the unit block; sensor blocks use the plan's sensorPolls instead.
constexpr int UnitPolls = 200;

// The texts of a sensor place while reading: the trace before its block,
// the status once in, the message and the red status when it did not come.
struct SensorReadTexts {
    // Indexes into UITexts.
    int trace, received, failure, failureStatus;
};
// Indexed by ConfigSlot: row 0 is O2 through row 4 TOX3, so a slot outside 0..4 has no row.
constexpr std::array<SensorReadTexts, 5> ReadTexts{{
    {683, 1011, 1012, 1013},
    {684, 1015, 1016, 1017},
    {685, 1018, 1019, 1020},
    {686, 1021, 1022, 1023},
    {687, 1024, 1025, 1026},
}};

// The fields the codec does not give back as read: the zeroed words and the
// serial of the unit; the unset texts and the capped words of a sensor.
constexpr std::array<ImageSpan, 3> UnitRewrittenSpans{{{160, 4}, {164, 4}, {232, 4}}};
// Passed to KeepUneditedBytes by V5_UnitFrame and V5_SensorFrame respectively.
constexpr std::array<ImageSpan, 5> SensorRewrittenSpans{{{5, 6}, {11, 10}, {21, 9}, {30, 2}, {32, 2}}};

// Copies the decoded clock into the dialog clock as a 12-hour hour with AmPmIndex 1 for PM. Second
// is not set here, so it keeps the value left by the last clear.
void StoreClock(const std::array<quint8, 8>& clock) {
    const V5ClockFields fields = V5_ClockFields(clock);
    DockedDialogClock& c = V5InstrumentClock;
    c.Minute = qint16(fields.Minute);
    c.Hour = qint16(fields.Hour12);
    c.AmPmIndex = fields.PM ? 1 : 0;
    c.Day = qint16(fields.Day);
    c.Month = qint16(fields.Month);
    c.Year = qint16(fields.Year);
}

// Normalises a sensor's service-due stamp for the dialog. The seconds field is the switch: 0 or 1
// are kept, and any other value becomes 0. A day of 0 becomes 1. Months 0, 1 and 13 all become 1,
// so month 13 reads as January. The year is stored as read.
void StoreServiceDue(const V5SensorData& sensor, int slot) {
    const UnpackedTimestamp due = UnpackTimestamp(sensor.ServiceDueStamp);
    const auto s = std::size_t(slot);
    const int seconds = due[StampField::Seconds];
    V5ServiceDueEnabled[s] = qint16(seconds == 0 || seconds == 1 ? seconds : 0);
    V5ServiceDueDay[s] = qint16(due[StampField::Day] == 0 ? 1 : due[StampField::Day]);
    const int month = due[StampField::Month];
    V5ServiceDueMonth[s] = qint16(month == 13 || month < 2 ? 1 : month);
    V5ServiceDueYear[s] = qint16(due[StampField::Year]);
}

// Shows the text on the status line and writes it to the trace with the given bracket pair.
void Status(frmDownload& window, quint32 colour, const QString& text, const QString& brackets) {
    window.DisplayStatusLine(true, colour, text);
    TraceLine(text, brackets);
}

QString FirmwareOptionMessage() {
    const QString crlf = QStringLiteral("\r\n");
    return UITexts[655] + ModelName + UITexts[656] + crlf + crlf + UITexts[657] + ModelName + UITexts[658] + crlf +
           UITexts[659];
}

// A read that failed: told, the session ended, the status red.
bool UnitBlockFailed(frmDownload& window) {
    // A stop (Cancel or lost line) has already been reported and the session ended, so no failure
    // message follows it.
    if (V5_EndIfStopped(window)) return false;
    Beep();
    TraceLine(UITexts[1008] + ModelName + UITexts[1006], "()");
    // Auto download reports through ReportDockedFailure instead of a blocking message box.
    if (AutoDownloadMode) ReportDockedFailure(FirmwareOptionMessage(), ModelName + " " + UITexts[959]);
    else MsgBox(FirmwareOptionMessage(), Mb::Information, ModelName + " " + UITexts[959]);
    V5_Disconnect(window);
    window.DisplayStatusLine(true, Red, " " + UITexts[991]);
    return false;
}

bool SensorBlockFailed(frmDownload& window, int slot) {
    const SensorReadTexts& t = ReadTexts[std::size_t(slot)];
    // Only the O2 failure text carries the model name and UITexts[1006]; the other places use
    // their failure text alone.
    const QString text = slot == ConfigSlot::O2 ? UITexts[t.failure] + ModelName + UITexts[1006] : UITexts[t.failure];
    return V5_FailStep(window, {text, UITexts[959], UITexts[t.failureStatus] + ModelName + UITexts[1014], {}, "()"});
}

// The texts of a sensor place while writing: the status before its frame,
// the trace once taken, the message and the red status when it was not.
struct SensorWriteTexts {
    int sending, taken, failure, failureStatus;
};
constexpr std::array<SensorWriteTexts, 5> WriteTexts{{
    {964, 637, 965, 967},
    {968, 636, 969, 970},
    {971, 638, 972, 973},
    {974, 639, 975, 976},
    {977, 640, 978, 979},
}};

// The try count is copied because ReceiveCheckedSerialBlock takes it by reference. Only a return
// of 1 counts as success, and `payload` is left untouched on failure.
bool ReceivePayload(QByteArray& payload, int size, int polls) {
    QByteArray block;
    int tries = polls;
    if (ReceiveCheckedSerialBlock(ModelName, block, size, tries) != 1) return false;
    payload = DockedReplyPayload(block);
    return true;
}

template <class Record>
bool SameLevels(const Record& a, const Record& b) {
    return a.LowAlarm == b.LowAlarm && a.CeilingAlarm == b.CeilingAlarm && a.STELAlarm == b.STELAlarm &&
           a.TWAAlarm == b.TWAAlarm && a.SensorOptions == b.SensorOptions && a.Words208 == b.Words208;
}

bool IsRealClock(const std::array<quint8, 8>& clock) {
    // Checks minute (byte 1), hour (byte 2), a two-digit year (byte 6), and that the month (byte
    // 4) and day (byte 3) form a real date. The year pivots at 90: byte 6 of 24 means 2024, and 95
    // means 1995. For example, day 30 with month 2 fails QDate::isValid.
    const int year = clock[6] < 90 ? 2000 + clock[6] : 1900 + clock[6];
    return clock[1] < 60 && clock[2] < 24 && clock[6] < 100 && QDate(year, clock[4], clock[3]).isValid();
}

}  // namespace

// Any slot other than 0 to 3 yields the TOX3 record.
V5SensorData& V5_SensorOfSlot(int slot) {
    switch (slot) {
        case ConfigSlot::O2: return V5O2Sensor;
        case ConfigSlot::LEL: return V5LELSensor;
        case ConfigSlot::TOX1: return V5TOX1Sensor;
        case ConfigSlot::TOX2: return V5TOX2Sensor;
        default: return V5TOX3Sensor;
    }
}

bool V5_IsSlotInstalled(int slot) {
    const V5FlagArray& flags = V5Unit.SensorFlags;
    switch (slot) {
        case ConfigSlot::O2: return V5_IsO2Installed(flags);
        case ConfigSlot::LEL: return V5_IsLELInstalled(flags);
        case ConfigSlot::TOX1: return V5_IsTOX1Installed(flags);
        case ConfigSlot::TOX2: return V5_IsTOX2Installed(flags);
        // TOX3 has no installed bit; it exists only when a dual sensor's name was seen.
        case ConfigSlot::TOX3: return V5TOX3Present;
        default: return false;
    }
}

std::vector<int> V5_InstalledSlots() {
    std::vector<int> installed;
    // Ascending place order O2 to TOX3 is the order blocks arrive and frames go out.
    for (int slot = ConfigSlot::O2; slot <= ConfigSlot::TOX3; ++slot)
        if (V5_IsSlotInstalled(slot)) installed.push_back(slot);
    return installed;
}

bool V5_ShortImages() { return V5_BlockSizes.Unit == V5UnitSizeOldFirmware; }

std::optional<int> V5_UnitFirmware() { return V5_DecodeFirmwareVersion(quint32(V5Unit.FirmwareWord)); }

// Called before every read so that no value from an earlier instrument or session leaks into the
// new one.
void V5_ClearConfigurationStores() {
    V5Unit = {};
    for (int slot = ConfigSlot::O2; slot <= ConfigSlot::TOX3; ++slot) V5_SensorOfSlot(slot) = {};
    V5Lists = {};
    V5TOX3Present = false;
    V5TOX3Slot = 0;
    V5SensorDisplay = {};
    V5InstrumentClock = {};
    V5ServiceDueEnabled = V5ServiceDueDay = V5ServiceDueMonth = V5ServiceDueYear = {};
    V5ConfigImagesRead = {};
    OTPVersion = 0;
    FirmwareVersion = 0;
}

void V5_StoreUnitBlock(const QByteArray& payload) {
    // The image is kept before decoding; V5_UnitFrame later compares against exactly these bytes.
    V5ConfigImagesRead.Unit = payload;
    V5Unit = V5_DecodeUnitData(payload, V5_ShortImages());
    StoreClock(V5Unit.Clock);
    // V5Unit must already be decoded, because V5_UnitFirmware reads its FirmwareWord. For example,
    // 148 hundredths becomes 1.48, and an unreadable word gives 0.
    const std::optional<int> firmware = V5_UnitFirmware();
    FirmwareVersion = firmware ? float(*firmware) / 100 : 0;
}

void V5_StoreSensorBlock(int slot, const QByteArray& payload) {
    V5ConfigImagesRead.Sensors[std::size_t(slot)] = payload;
    V5SensorData& sensor = V5_SensorOfSlot(slot);
    sensor = V5_DecodeSensorData(payload, V5_ShortImages());
    // Only ever set here, never cleared; V5_ClearConfigurationStores resets it before a read.
    V5TOX3Present = V5TOX3Present || V5_IsDualToxName(sensor.SensorName);
    StoreServiceDue(sensor, slot);
}

bool V5_ReadUnitAndSensors(frmDownload& window, const V5ReadPlan& plan, bool& refused) {
    refused = false;
    TraceLine(UITexts[692], "[]");
    // Any answer other than Ack sets `refused` so the caller can tell a refusal from a failed
    // block.
    if (ExchangeDockedRequest("UC", 75) != DockedAnswer::Ack) {
        refused = true;
        return false;
    }
    window.DisplayStatusLine(true, Black, " " + UITexts[1007]);
    window.UpdateDownloadProgressBar(ModelName, plan.unitBefore, plan.progressMax, {});
    if (!DockedWait(5000)) return !V5_EndIfStopped(window);
    QByteArray unit;
    if (!ReceivePayload(unit, V5_BlockSizes.Unit, UnitPolls)) return UnitBlockFailed(window);
    // Status, COM lights and progress are updated before the block is stored; the +10 matches the
    // plan's unit step.
    Status(window, Black, UITexts[1010] + ModelName + "...", "{}");
    window.ClearCOMLights();
    window.UpdateDownloadProgressBar(ModelName, plan.unitBefore + 10, plan.progressMax, {});
    V5_StoreUnitBlock(unit);

    // Each sensor shows `progress`, then `progress + 10`, then advances by 20. With
    // firstSensorProgress 30, O2 shows 30 and 40, and the next installed place shows 50 and 60.
    int progress = plan.firstSensorProgress;
    for (int slot = ConfigSlot::O2; slot <= ConfigSlot::TOX3; ++slot) {
        // The TOX3 check reads V5TOX3Present, which an earlier pass of this loop sets when TOX1 or
        // TOX2 carries a dual name. TOX3 is the last place, so its block is expected after the
        // holder's.
        if (!V5_IsSlotInstalled(slot)) continue;
        const SensorReadTexts& t = ReadTexts[std::size_t(slot)];
        TraceLine(UITexts[t.trace], "[]");
        window.UpdateDownloadProgressBar(ModelName, progress, plan.progressMax, {});
        QByteArray payload;
        // A missing sensor block ends the whole read; blocks stored before it stay in the records.
        if (!ReceivePayload(payload, V5_BlockSizes.Sensor, plan.sensorPolls)) return SensorBlockFailed(window, slot);
        Status(window, Black, UITexts[t.received], "{}");
        window.ClearCOMLights();
        window.UpdateDownloadProgressBar(ModelName, progress + 10, plan.progressMax, {});
        progress += 20;
        V5_StoreSensorBlock(slot, payload);
        // TOX1 wins: TOX2 marks itself the holder only when TOX1 did not.
        if (slot == ConfigSlot::TOX1 && V5TOX3Present) V5TOX3Slot = 1;
        if (slot == ConfigSlot::TOX2 && V5TOX3Slot == 0 && V5TOX3Present) V5TOX3Slot = 2;
    }
    return true;
}

QByteArray V5_UnitFrame() {
    const bool shortImages = V5_ShortImages();
    const QByteArray& read = V5ConfigImagesRead.Unit;
    // Bytes where the re-encoded read record equals the read image keep the read bytes; only bytes
    // the current record changes are new.
    const QByteArray payload =
        KeepUneditedBytes(read, V5_EncodeUnitPayload(V5_DecodeUnitData(read, shortImages), shortImages),
                     V5_EncodeUnitPayload(V5Unit, shortImages), UnitRewrittenSpans);
    // The unit frame ends with V5Etb when sensor frames follow and with V5Etx when it is the last.
    const bool sensorsFollow = !V5_InstalledSlots().empty();
    return DockedFrame("DC", payload, sensorsFollow ? V5Etb : V5Etx);
}

QByteArray V5_SensorFrame(int slot) {
    const bool shortImages = V5_ShortImages();
    const QByteArray& read = V5ConfigImagesRead.Sensors[std::size_t(slot)];
    const QByteArray payload =
        KeepUneditedBytes(read, V5_EncodeSensorPayload(V5_DecodeSensorData(read, shortImages), shortImages),
                     V5_EncodeSensorPayload(V5_SensorOfSlot(slot), shortImages), SensorRewrittenSpans);
    // Sensor frames always end with V5Etb.
    return DockedFrame("DC", payload, V5Etb);
}

std::optional<QString> V5_FieldOutOfRange() {
    const bool shortImages = V5_ShortImages();
    // Encoding then decoding the record shows which values the block's fields cannot hold; a
    // changed value after the round trip is out of range.
    const V5UnitData unit = V5_DecodeUnitData(V5_EncodeUnitPayload(V5Unit, shortImages), shortImages);
    if (unit.Word0 != V5Unit.Word0) return QStringLiteral("the unit ID");
    if (unit.SamplingInterval != V5Unit.SamplingInterval) return QStringLiteral("the datalogging interval");
    if (unit.SecurityBeepInterval != V5Unit.SecurityBeepInterval) return QStringLiteral("the security beep interval");
    const V5UnitData read = V5_DecodeUnitData(V5ConfigImagesRead.Unit, shortImages);
    // The clock is only checked when it differs from the one read, so an unreal clock that came
    // from the instrument goes back unchanged.
    if (V5Unit.Clock != read.Clock && !IsRealClock(V5Unit.Clock)) return QStringLiteral("the instrument clock");
    const char* names[] = {"O2", "LEL", "TOX1", "TOX2", "TOX3"};
    for (const int slot : V5_InstalledSlots()) {
        const V5SensorData& sensor = V5_SensorOfSlot(slot);
        // Only installed places are checked; their names index `names` by slot.
        if (!SameLevels(V5_DecodeSensorData(V5_EncodeSensorPayload(sensor, shortImages), shortImages), sensor))
            return "the " + QString::fromLatin1(names[slot]) + " sensor's levels";
    }
    return std::nullopt;
}

void V5_EndOperation(frmDownload& window) { EndDockedOperation(window, ModelName); }

bool V5_EndIfStopped(frmDownload& window) {
    // DockedStop::None means neither Cancel nor a lost line, so the operation goes on.
    if (DockedOperationStopped() == DockedStop::None) return false;
    V5_Disconnect(window);
    ReportDockedStop(window, UITexts[982]);
    return true;
}

bool V5_FailStep(frmDownload& window, const DockedFailure& failure) {
    // The disconnect runs inside FailDockedStep before the reason is told, as V5_FailStep's
    // contract requires.
    return FailDockedStep(window, failure, [&window] { V5_Disconnect(window); }, UITexts[982]);
}

bool V5_UploadUnitAndSensors(frmDownload& window, const V5UploadPlan& plan, UploadWrites& writes) {
    const QString crlf = QStringLiteral("\r\n");
    window.ShowDownloadProgressBar(ModelName, 1);
    window.UpdateDownloadProgressBar(ModelName, plan.firstSensorProgress - 20, plan.progressMax, {});
    Status(window, Black, UITexts[634] + ModelName + "...", "[]");
    // Nothing is sent when any field is out of range; the message names the field and includes
    // what `writes` already holds.
    if (const std::optional<QString> field = V5_FieldOutOfRange()) {
        const QString text = "The configuration was not sent: " + *field + " holds a value the " + ModelName +
                             " cannot store." + crlf + crlf + writes.Text();
        TraceLine(text, "{}");
        ReportDockedFailure(text, UITexts[966]);
        window.DisplayStatusLine(true, Red, " " + text);
        return false;
    }
    // Every frame is built before the first goes out.
    const QByteArray unitFrame = V5_UnitFrame();
    std::vector<std::pair<int, QByteArray>> sensorFrames;
    // Sensor frames are paired with their slot so that the send loop can choose the place's texts.
    for (const int slot : V5_InstalledSlots()) sensorFrames.emplace_back(slot, V5_SensorFrame(slot));

    if (!SendDockedUploadFrame(writes, QStringLiteral("the unit data"), unitFrame, plan.unitTries, plan.unitPolls,
                               1000)) {
        window.ClearCOMLights();
        // A true return means a stop was reported, so the failure message is skipped.
        if (ReportDockedStop(window, UITexts[982], writes.Text())) return false;
        // Set Time and Configure differ in both the message text and the title index, 959 against
        // 966.
        const QString box = plan.setTime ? UITexts[998] : UITexts[981] + ModelName + "...";
        TraceLine(UITexts[641] + ModelName + "...", "{}");
        ReportDockedFailure(box + crlf + crlf + writes.Text(), UITexts[plan.setTime ? 959 : 966]);
        window.DisplayStatusLine(true, Red, UITexts[982]);
        return false;
    }
    TraceLine(UITexts[635], "{}");
    window.ClearCOMLights();
    int progress = plan.firstSensorProgress;
    const char* names[] = {"O2", "LEL", "TOX1", "TOX2", "TOX3"};
    for (const auto& [slot, frame] : sensorFrames) {
        const SensorWriteTexts& t = WriteTexts[std::size_t(slot)];
        window.UpdateDownloadProgressBar(ModelName, progress, plan.progressMax, {});
        // Under Set Time the O2 status line uses text 1073, while the trace keeps the place's own
        // sending text.
        const int sending = plan.setTime && slot == ConfigSlot::O2 ? 1073 : t.sending;
        window.DisplayStatusLine(true, Black, UITexts[sending] + ModelName + "...");
        TraceLine(UITexts[t.sending] + ModelName + "...", "[]");
        const QString block = "the " + QString::fromLatin1(names[slot]) + " sensor data";
        // Sensor frames use a fixed 3 tries and 75 polls instead of the plan's unit values.
        if (!SendDockedUploadFrame(writes, block, frame, 3, 75, 0)) {
            if (ReportDockedStop(window, UITexts[982], writes.Text())) return false;
            TraceLine(UITexts[t.failure] + ModelName + "...", "{}");
            ReportDockedFailure(UITexts[t.failure] + crlf + crlf + writes.Text(), UITexts[plan.setTime ? 959 : 966]);
            window.DisplayStatusLine(true, Red, UITexts[t.failureStatus] + ModelName);
            return false;
        }
        TraceLine(UITexts[t.taken] + "...", "{}");
        window.UpdateDownloadProgressBar(ModelName, progress + 10, plan.progressMax, {});
        progress += 20;
    }
    window.ClearCOMLights();
    return true;
}

bool V5_SendUserLocationLists(frmDownload& window, UploadWrites& writes) {
    // Reports a stop if there was one; otherwise it shows the failure with the writes so far. It
    // returns false in both cases.
    const auto fail = [&window, &writes](int text) {
        if (ReportDockedStop(window, UITexts[982], writes.Text())) return false;
        const QString message = UITexts[text] + ModelName + "...";
        ReportDockedFailure(message + "\r\n\r\n" + writes.Text(), UITexts[966]);
        window.DisplayStatusLine(true, Red, message);
        return false;
    };
    // The wait must succeed before the location list goes out; a failed wait is reported with the
    // same text as a failed locations frame.
    if (!DockedWait(1000)) return fail(644);
    if (!SendDockedUploadFrame(writes, QStringLiteral("the location list"), V5_EncodeLocationsFrame(V5Lists), 2, 75,
                               2000)) {
        TraceLine(UITexts[642] + ModelName + "...", "{}");
        return fail(644);
    }
    TraceLine(UITexts[643] + "...", "{}");
    // Users go after locations; a failure here means the location list may already have been
    // taken, and `writes` records that.
    if (!SendDockedUploadFrame(writes, QStringLiteral("the user list"), V5_EncodeUsersFrame(V5Lists), 2, 75, 1000)) {
        TraceLine(UITexts[646] + ModelName + "...", "{}");
        return fail(647);
    }
    TraceLine(UITexts[645] + "...", "{}");
    return true;
}

}  // namespace fenlor
