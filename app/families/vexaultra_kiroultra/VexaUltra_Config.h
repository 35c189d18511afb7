#pragma once
// The docked Vexa Ultra's configuration records, as Configure, Set Time and
// the QC download read them (the unit block, then one block per installed
// sensor, after "LS" and "UE" from firmware 3.00 or "UC" below it), as the
// configuration dialog edits them, and as they go back (the unit, sensor and
// list frames).
//
// A read fills records of its own and hands them over only when every block
// came, so a failed read leaves the records of the last good one and nothing
// of an earlier instrument survives a good one. The images are kept as the
// instrument sent them: a frame sent back takes, byte for byte, what was read
// wherever the record still encodes as it did when read, so an unedited
// record goes back exactly as it came.
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "link/Instrument_IO_Serial.h"

#include "families/vexaultra_kiroultra/VexaUltra_Codec.h"
#include "link/DockedClock.h"

namespace fenlor {

class frmDownload;

// The records by place (ConfigSlot: 0 O2, 1 LEL, 2 TOX1, 3 TOX2).
inline VUUnitData VUUnit;
inline VUSensorData VUO2Sensor;
inline VUSensorData VULELSensor;
inline VUSensorData VUTOX1Sensor;
inline VUSensorData VUTOX2Sensor;
inline VUNameLists VULists;

constexpr int VUSensorPlaces = 4;

// The payloads as the last good read received them (empty: not read).
struct VUImagesRead {
    QByteArray Unit;
    std::array<QByteArray, VUSensorPlaces> Sensors;
    VUNameLists Lists;
};
inline VUImagesRead VUConfigImagesRead;

// What the configuration dialog edits beside the records, set by every read.
// How a sensor's levels are shown, set by the dialog fill for each place.
struct VUDisplayFields {
    float Resolution = 10;
    QString Format = QStringLiteral("0.0");
    double Increment = 0.1;
    qint16 Decimals = 1;
    QString Unit;
};
inline std::array<VUDisplayFields, VUSensorPlaces> VUSensorDisplay;

// The instrument clock as the dialog edits it.
inline DockedDialogClock VUInstrumentClock;

// The sensors' service-due dates by place: switch (0/1), day, month and
// year (as read, four digits once the dialog shows them).
inline std::array<qint16, VUSensorPlaces> VUServiceDueEnabled{};
inline std::array<qint16, VUSensorPlaces> VUServiceDueDay{};
inline std::array<qint16, VUSensorPlaces> VUServiceDueMonth{};
inline std::array<qint16, VUSensorPlaces> VUServiceDueYear{};

VUSensorData& VU_SensorOfSlot(int slot);
bool VU_IsSlotInstalled(int slot);
// The installed places in the order the instrument sends and takes them.
std::vector<int> VU_InstalledSlots();
// The images are the short ones of the firmware below 3.00.
bool VU_ShortImages();

// What one read received, not yet handed to the records.
struct VUConfigRead {
    QByteArray Unit;
    std::array<QByteArray, VUSensorPlaces> Sensors;
    QByteArray Lists;  // empty: the lists were not read
};
// Replaces the records (and the images read) by those of a complete read;
// a sensor the unit does not have is left empty.
void VU_KeepConfiguration(const VUConfigRead& read);

// How a read of the unit and sensor blocks reports: the model named in its
// texts (the QC download reads a Vexa Plus the same way), the progress bar's
// maximum and Set Time's own texts.
struct VUReadPlan {
    QString modelName;
    int progressMax;
    bool setTime;
};

// A step that failed once the session was open: the session ended ("EX"),
// then the reason told (Cancel, a lost line, or `failure`). Always false.
bool VU_FailStep(frmDownload& window, const DockedFailure& failure);

// Connected and awake: asks for the unit and sensor blocks and receives
// them into `read`. A failure has been reported (box and red status line)
// and the session ended ("EX"); false.
bool VU_ReadUnitAndSensors(frmDownload& window, const VUReadPlan& plan, VUConfigRead& read);

// The frames of the records as they stand. Unedited bytes are the bytes read.
QByteArray VU_UnitFrame();
QByteArray VU_SensorFrame(int slot);

// A record value its field cannot carry, named for the message; nullopt
// when every frame can be sent as it stands.
std::optional<QString> VU_FieldOutOfRange();

// Checks every field and builds every frame, then sends the unit frame,
// each installed sensor's frame and, with `sendLists`, the locations and
// users frames. A value out of its field sends nothing. With the lists (a
// configuration upload) Cancel is held off from the first frame until the
// upload ends; without (Set Time) it counts throughout. A frame not
// acknowledged ends the upload with a message naming what the instrument
// took and what it may have taken, and the status line red; false.
bool VU_ConfigurationUpload(frmDownload& window, bool sendLists);

// Ends the session with "EX"; when it goes unanswered, says so: false. A
// session that Cancel or a lost line stopped is ended without a word.
bool VU_EndConfigSession(frmDownload& window);

}  // namespace fenlor
