/*
 * Reads the docked instrument's unit and sensor blocks, keeps them as the records the dialog
 * edits, and sends them back as frames. A read fills a VUConfigRead: from firmware 3.00 it first
 * sends "LS", then "UC" or "UE", waits, takes the unit block, and takes one block for each sensor
 * that the just-received unit flags mark as installed. VU_KeepConfiguration then replaces the
 * shared records and VUConfigImagesRead together. The frame builders merge each record's fresh
 * encoding with the bytes read. VU_ConfigurationUpload checks the records, builds every frame,
 * then sends them in order. A failure after the session opens goes through VU_FailStep, which also
 * ends the session.
 */
#include "families/vexaultra_kiroultra/VexaUltra_Config.h"

#include "config_editor/ConfigFamilies.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "link/Instrument_IO_Image.h"
#include "link/Instrument_IO_Serial.h"
#include "link/UploadWrites.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"

#include <QDate>
#include <QStringList>

namespace fenlor {

namespace {

using namespace ConfigSlot;

constexpr quint32 Black = 0, Red = 255;
// Poll counts handed to the serial receive calls; UploadMax is the upload bar's maximum, reached
// only by the final update after the last frame.
constexpr int RequestPolls = 75;
constexpr int BlockPolls = 200;
constexpr int LoadSensorsPolls = 12000;
constexpr int PauseBeforeUnitMs = 6000;
constexpr int UploadMax = 150;
// Indexed by ConfigSlot, so O2 is 0 and TOX2 is 3, matching the frame letters and text tables
// below.
const char* const SensorNames[] = {"O2", "LEL", "TOX1", "TOX2"};

// The fields the codec does not give back as read: the serial number of the
// unit; the erased texts and the capped words of a sensor.
constexpr std::array<ImageSpan, 1> UnitRewrittenSpans{{{60, 4}}};
// Offset and length pairs in the sensor image: the texts at 5, 11 and 21 and the two-byte words at
// 30 and 32, the ones VU_PrepareSensorForUpload may rewrite.
constexpr std::array<ImageSpan, 5> SensorRewrittenSpans{{{5, 6}, {11, 10}, {21, 9}, {30, 2}, {32, 2}}};

void Status(frmDownload& window, quint32 colour, const QString& text, const QString& brackets) {
    window.DisplayStatusLine(true, colour, text);
    TraceLine(text, brackets);
}

void Progress(frmDownload& window, const VUReadPlan& plan, int value) {
    window.UpdateDownloadProgressBar(plan.modelName, value, plan.progressMax, {});
}

// A step that failed once the session was open: the box (or why the
// operation stopped), the session ended, the status red as the last word.
bool Failed(frmDownload& window, const QString& box, const QString& status) {
    return VU_FailStep(window, {box, UITexts[959], status, {}, "()"});
}

// `tries` is a local copy because ReceiveCheckedSerialBlock takes it by reference. Only a result
// of 1 counts as received; on any other result `payload` is left as it was.
bool ReceivePayload(const QString& modelName, QByteArray& payload, int size) {
    QByteArray block;
    int tries = BlockPolls;
    if (ReceiveCheckedSerialBlock(modelName, block, size, tries) != 1) return false;
    payload = DockedReplyPayload(block);
    return true;
}

// From firmware 3.00 the instrument loads its sensors first: "LS" is
// acknowledged at once and again once they are loaded.
bool LoadSensors(frmDownload& window, const VUReadPlan& plan) {
    const QString& model = plan.modelName;
    Status(window, Black, "Sending Load Sensors command to " + model + "...", "[]");
    Progress(window, plan, 10);
    const QString noUnitData = UITexts[1008] + model + UITexts[1006];
    if (ExchangeDockedRequest("LS", RequestPolls) != DockedAnswer::Ack)
        return Failed(window, noUnitData, UITexts[991]);
    window.DisplayStatusLine(true, Black, model + " Received Load Sensors Command...");
    TraceLine(" " + model + " Received Load Sensors Command...", "<>");
    Progress(window, plan, 20);
    QByteArray second;
    const bool loaded = ReceiveSerialBytes(second, 1, LoadSensorsPolls) == SerialReceived &&
                        second == QByteArray(1, SerialAck);
    Status(window, Black, " " + model + " Sensors Loading...", "<>");
    Progress(window, plan, 30);
    if (!loaded) return Failed(window, noUnitData, UITexts[991]);
    Status(window, Black, " " + model + " Sensors Loaded...", "<>");
    window.ClearCOMLights();
    Progress(window, plan, 40);
    return true;
}

struct SensorReadTexts {
    int trace, received, failure, failureStatus;
};
// One row per place in slot order: the trace, received, failure box and failure status text
// indices.
constexpr std::array<SensorReadTexts, VUSensorPlaces> ReadTexts{{
    {683, 1011, 1012, 1013},
    {684, 1015, 1016, 1017},
    {685, 1018, 1019, 1020},
    {686, 1021, 1022, 1023},
}};

// The flags come from the unit block just received, not from VUUnit, because the read is not kept
// yet. Progress moves only for installed sensors. With O2 and TOX1 installed, O2 shows 50 then 60,
// and TOX1 shows 70 then 80.
bool ReadSensors(frmDownload& window, const VUReadPlan& plan, VUConfigRead& read) {
    const QString& model = plan.modelName;
    const VUFlagArray flags = VU_DecodeUnitData(read.Unit, VUFirmwareBelow300).SensorFlags;
    const bool installed[] = {VU_IsO2Installed(flags), VU_IsLELInstalled(flags), VU_IsTOX1Installed(flags),
                              VU_IsTOX2Installed(flags)};
    int progress = 50;
    for (int slot = O2; slot <= TOX2; ++slot) {
        if (!installed[slot]) continue;
        const SensorReadTexts& t = ReadTexts[std::size_t(slot)];
        TraceLine(UITexts[t.trace], "[]");
        Progress(window, plan, progress);
        if (!ReceivePayload(model, read.Sensors[std::size_t(slot)], VU_BlockSizes.Sensor)) {
            // Only the O2 failure box is built with the model name around it.
            const QString box = slot == O2 ? UITexts[t.failure] + model + UITexts[1006] : UITexts[t.failure];
            return Failed(window, box, UITexts[t.failureStatus] + model + UITexts[1014]);
        }
        const QString received = UITexts[t.received] + (slot == O2 && !plan.setTime ? "..." : "");
        Status(window, Black, received, "<>");
        window.ClearCOMLights();
        Progress(window, plan, progress + 10);
        progress += 20;
    }
    return true;
}

// A two-digit year below 90 counts as 20xx and any other as 19xx: 24 becomes 2024 and 95 becomes
// 1995. QDate rejects impossible days such as 30 February. The `clock[6] < 100` test is needed
// because 150 would still make the valid year 2050.
bool IsRealClock(const std::array<quint8, 8>& clock) {
    const int year = clock[6] < 90 ? 2000 + clock[6] : 1900 + clock[6];
    return clock[1] < 60 && clock[2] < 24 && clock[6] < 100 && QDate(year, clock[4], clock[3]).isValid();
}

// Compares only the alarm levels, options and auto-cal gas level, the sensor fields
// VU_FieldOutOfRange round-trips.
bool SameLevels(const VUSensorData& a, const VUSensorData& b) {
    return a.LowAlarm == b.LowAlarm && a.CeilingAlarm == b.CeilingAlarm && a.STELAlarm == b.STELAlarm &&
           a.TWAAlarm == b.TWAAlarm && a.SensorOptions == b.SensorOptions && a.AutoCalGasLevel == b.AutoCalGasLevel;
}

// One frame of the upload: what it carries, named for the messages.
struct UploadFrame {
    QByteArray frame;
    int sendingStatus;  // 0: none
    int takenTrace;
    int failureBox;
    QString name;  // how the messages name it
};

// Frames go in the order unit, installed sensors, locations, users. A sending status of 0 shows
// nothing for the unit, whose line the upload already showed; -1 and -2 select the list texts in
// SendingStatus.
std::vector<UploadFrame> UploadFrames(bool sendLists) {
    static constexpr int Sending[] = {964, 968, 971, 974};
    static constexpr int Taken[] = {637, 636, 638, 639};
    static constexpr int Failure[] = {965, 969, 972, 975};
    std::vector<UploadFrame> frames{{VU_UnitFrame(), 0, 635, 981, QStringLiteral("the unit data")}};
    for (const int slot : VU_InstalledSlots())
        frames.push_back({VU_SensorFrame(slot), Sending[slot], Taken[slot], Failure[slot],
                          "the " + QString::fromLatin1(SensorNames[slot]) + " sensor data"});
    if (sendLists) {
        frames.push_back({VU_EncodeLocationList(VULists), -1, 643, 644, QStringLiteral("the location list")});
        frames.push_back({VU_EncodeUserList(VULists), -2, 645, 647, QStringLiteral("the user list")});
    }
    return frames;
}

void SendingStatus(frmDownload& window, int sending) {
    if (sending == 0) return;
    const QString text = sending == -1   ? " Sending LOCATION List to " + VUModelName + "..."
                         : sending == -2 ? " Sending USER List to " + VUModelName + "..."
                                         : UITexts[sending] + VUModelName + "...";
    Status(window, Black, text, "[]");
}

// Returns false in every case. When ReportDockedStop reports a stop, that report replaces the
// failure box and the red line.
bool UploadFailed(frmDownload& window, const QString& box, const UploadWrites& writes) {
    window.ClearCOMLights();
    window.RemoveDownloadProgressBar(VUModelName);
    if (ReportDockedStop(window, UITexts[982], writes.Text())) return false;
    ReportDockedFailure(box + "\r\n\r\n" + writes.Text(), UITexts[966]);
    TraceLine(UITexts[641] + VUModelName + "...", "<>");
    window.DisplayStatusLine(true, Red, UITexts[982]);
    return false;
}

// Turns the 24-hour byte into a 12-hour clock: 0 becomes 12 AM (index 0), 12 becomes 12 PM and 13
// becomes 1 PM (index 1). Seconds are zeroed and the year stays two digits.
void StoreClock(const std::array<quint8, 8>& clock) {
    DockedDialogClock& c = VUInstrumentClock;
    const int hour = clock[2];
    c.Hour = qint16(hour % 12 == 0 ? 12 : hour % 12);
    c.AmPmIndex = hour >= 12 ? 1 : 0;
    c.Minute = qint16(clock[1]);
    c.Second = 0;
    c.Day = qint16(clock[3]);
    c.Month = qint16(clock[4]);
    c.Year = qint16(clock[6]);
}

void StoreServiceDue(const VUSensorData& sensor, int slot) {
    const VUServiceDue due = VU_ServiceDueFields(sensor.ServiceDueStamp);
    const auto s = std::size_t(slot);
    VUServiceDueEnabled[s] = qint16(due.Enabled);
    VUServiceDueDay[s] = qint16(due.Day);
    VUServiceDueMonth[s] = qint16(due.Month);
    VUServiceDueYear[s] = qint16(due.Year);
}

}  // namespace

// Any slot other than 0 to 2 falls to the TOX2 record.
VUSensorData& VU_SensorOfSlot(int slot) {
    switch (slot) {
        case O2: return VUO2Sensor;
        case LEL: return VULELSensor;
        case TOX1: return VUTOX1Sensor;
        default: return VUTOX2Sensor;
    }
}

bool VU_IsSlotInstalled(int slot) {
    const VUFlagArray& flags = VUUnit.SensorFlags;
    switch (slot) {
        case O2: return VU_IsO2Installed(flags);
        case LEL: return VU_IsLELInstalled(flags);
        case TOX1: return VU_IsTOX1Installed(flags);
        case TOX2: return VU_IsTOX2Installed(flags);
        default: return false;
    }
}

std::vector<int> VU_InstalledSlots() {
    std::vector<int> installed;
    for (int slot = O2; slot <= TOX2; ++slot)
        if (VU_IsSlotInstalled(slot)) installed.push_back(slot);
    return installed;
}

bool VU_ShortImages() { return VUFirmwareBelow300; }

// Every kept image, display field and service-due array is cleared first, so nothing of an earlier
// instrument survives. A place the new unit lacks gets an empty image and a default record.
void VU_KeepConfiguration(const VUConfigRead& read) {
    const bool shortImages = VU_ShortImages();
    VUConfigImagesRead = {};
    VUConfigImagesRead.Unit = read.Unit;
    VUUnit = VU_DecodeUnitData(read.Unit, shortImages);
    StoreClock(VUUnit.Clock);
    VUSensorDisplay = {};
    VUServiceDueEnabled = VUServiceDueDay = VUServiceDueMonth = VUServiceDueYear = {};
    for (int slot = O2; slot <= TOX2; ++slot) {
        const QByteArray& image = VU_IsSlotInstalled(slot) ? read.Sensors[std::size_t(slot)] : QByteArray();
        VUConfigImagesRead.Sensors[std::size_t(slot)] = image;
        VU_SensorOfSlot(slot) = image.isEmpty() ? VUSensorData{} : VU_DecodeSensorData(image, shortImages);
        StoreServiceDue(VU_SensorOfSlot(slot), slot);
    }
    VULists = read.Lists.isEmpty() ? VUNameLists{} : VU_DecodeUserLocationLists(read.Lists);
    VUConfigImagesRead.Lists = VULists;
}

// The lambda sends the session's end ("EX") through VU_Disconnect before FailDockedStep reports
// the failure.
bool VU_FailStep(frmDownload& window, const DockedFailure& failure) {
    return FailDockedStep(window, failure, [&window] { VU_Disconnect(window); }, UITexts[982]);
}

// `read` is reset first, and the shared records are untouched here, so a failed read changes only
// `read`. The unit block is awaited only after a PauseBeforeUnitMs wait. A false return from
// DockedWait fails the step like a missing block.
bool VU_ReadUnitAndSensors(frmDownload& window, const VUReadPlan& plan, VUConfigRead& read) {
    const QString& model = plan.modelName;
    read = {};
    Status(window, Black, UITexts[993] + model + "...", "[]");
    if (!VUFirmwareBelow300 && !LoadSensors(window, plan)) return false;
    const char* request = VUFirmwareBelow300 ? "UC" : "UE";
    if (!plan.setTime) TraceLine(UITexts[692], "[]");
    if (ExchangeDockedRequest(request, RequestPolls) != DockedAnswer::Ack) {
        TraceLine(UITexts[689], "()");
        return Failed(window, UITexts[998], UITexts[982]);
    }
    Progress(window, plan, 30);
    window.DisplayStatusLine(true, Black, " " + UITexts[1007]);
    if (!DockedWait(PauseBeforeUnitMs) || !ReceivePayload(model, read.Unit, VU_BlockSizes.Unit))
        return Failed(window, UITexts[1008] + model + UITexts[1006], UITexts[991]);
    Status(window, Black, UITexts[1010] + model + "...", "<>");
    window.ClearCOMLights();
    Progress(window, plan, 40);
    return ReadSensors(window, plan, read);
}

// KeepUneditedBytes receives the bytes read, the re-encoding of what was read, and the encoding of
// the edited record, so bytes the edit leaves unchanged go back as read. Below 3.00 the end byte
// is ETB when the edited unit flags show any installed sensor, because a sensor frame follows.
QByteArray VU_UnitFrame() {
    const bool shortImages = VU_ShortImages();
    const QByteArray& read = VUConfigImagesRead.Unit;
    const QByteArray payload =
        KeepUneditedBytes(read, VU_EncodeUnitPayload(VU_DecodeUnitData(read, shortImages), shortImages),
                          VU_EncodeUnitPayload(VUUnit, shortImages), UnitRewrittenSpans);
    if (!shortImages) return DockedFrame("DU", payload, SerialEtx);
    return DockedFrame("DC", payload, VU_InstalledSlots().empty() ? SerialEtx : SerialEtb);
}

QByteArray VU_SensorFrame(int slot) {
    const bool shortImages = VU_ShortImages();
    const QByteArray& read = VUConfigImagesRead.Sensors[std::size_t(slot)];
    const QByteArray payload =
        KeepUneditedBytes(read, VU_EncodeSensorPayload(VU_DecodeSensorData(read, shortImages), shortImages),
                          VU_EncodeSensorPayload(VU_SensorOfSlot(slot), shortImages), SensorRewrittenSpans);
    // Below 3.00 every sensor frame ends with ETB; from 3.00 the letters by slot select "NO",
    // "NL", "N1" or "N2".
    if (shortImages) return DockedFrame("DC", payload, SerialEtb);
    static const char* const letters[] = {"NO", "NL", "N1", "N2"};
    return DockedFrame(letters[slot], payload, SerialEtx);
}

// Encodes and decodes each record. A value that changes on the way is one its field cannot carry.
// For example, a unit ID beyond the field's width comes back different.
std::optional<QString> VU_FieldOutOfRange() {
    const bool shortImages = VU_ShortImages();
    const VUUnitData unit = VU_DecodeUnitData(VU_EncodeUnitPayload(VUUnit, shortImages), shortImages);
    if (unit.UnitID != VUUnit.UnitID) return QStringLiteral("the unit ID");
    if (unit.DatalogInterval != VUUnit.DatalogInterval) return QStringLiteral("the datalogging interval");
    if (unit.SecurityBeepInterval != VUUnit.SecurityBeepInterval) return QStringLiteral("the security beep interval");
    const VUUnitData read = VU_DecodeUnitData(VUConfigImagesRead.Unit, shortImages);
    // A clock left as read passes even when it is not a real date; only an edited clock must be
    // one.
    if (VUUnit.Clock != read.Clock && !IsRealClock(VUUnit.Clock)) return QStringLiteral("the instrument clock");
    for (const int slot : VU_InstalledSlots()) {
        const VUSensorData& sensor = VU_SensorOfSlot(slot);
        if (!SameLevels(VU_DecodeSensorData(VU_EncodeSensorPayload(sensor, shortImages), shortImages), sensor))
            return "the " + QString::fromLatin1(SensorNames[slot]) + " sensor's levels";
    }
    return std::nullopt;
}

bool VU_ConfigurationUpload(frmDownload& window, bool sendLists) {
    // Set Time, which sends no lists, stays cancellable.
    UploadWrites writes(window, sendLists ? CancelOnceWriting::HeldOff : CancelOnceWriting::Honoured);
    // The bar starts at 10 and adds 20 per frame. With the unit, four sensors and both lists that
    // is seven frames, so the last is sent at 130, and the bar is then set to UploadMax.
    window.ShowDownloadProgressBar(VUModelName, 1);
    Status(window, Black, " Sending UNIT and SENSOR Data to " + VUModelName + "...", "[]");
    if (const std::optional<QString> field = VU_FieldOutOfRange())
        return UploadFailed(window,
                            "The configuration was not sent: " + *field + " holds a value the " + VUModelName +
                                " cannot store.",
                            writes);
    // Every frame is built before the first goes out.
    const std::vector<UploadFrame> frames = UploadFrames(sendLists);
    TraceLine(UITexts[634] + VUModelName + "...", "[]");
    int progress = 10;
    for (const UploadFrame& f : frames) {
        window.UpdateDownloadProgressBar(VUModelName, progress, UploadMax, {});
        SendingStatus(window, f.sendingStatus);
        // Each frame is sent with 3 as an attempt count, RequestPolls polls and 1000 as a wait
        // value.
        if (!SendDockedUploadFrame(writes, f.name, f.frame, 3, RequestPolls, 1000))
            return UploadFailed(window, UITexts[f.failureBox] + VUModelName + "...", writes);
        TraceLine(UITexts[f.takenTrace] + "...", "<>");
        window.ClearCOMLights();
        progress += 20;
    }
    window.UpdateDownloadProgressBar(VUModelName, UploadMax, UploadMax, {});
    DockedWait(250);
    window.ClearCOMLights();
    window.RemoveDownloadProgressBar(VUModelName);
    return true;
}

bool VU_EndConfigSession(frmDownload& window) {
    // A session the user or a lost line stopped has told its reason already;
    // its red line stays the last word.
    if (DockedOperationStopped() != DockedStop::None) {
        VU_Disconnect(window);
        ShowDockedStopStatus(window, UITexts[982]);
        return true;
    }
    // VU_Disconnect returning 1 means the "EX" was answered; anything else is reported with the
    // red status line.
    if (VU_Disconnect(window) == 1) return true;
    ReportDockedFailure(UITexts[1037], UITexts[959]);
    window.DisplayStatusLine(true, Red, UITexts[1038] + VUModelName + UITexts[1039]);
    return false;
}

}  // namespace fenlor
