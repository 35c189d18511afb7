#pragma once
// The docked Vexa 5's configuration records, as Configure and Set Time read
// them ("UC": the unit block, then one block per installed sensor), as the
// configuration dialog edits them, and as they go back ("DC" and "DL"
// frames). Every read starts from cleared records, so nothing of another
// instrument (or of a session viewed before) survives into it.
//
// The images are kept as the instrument sent them. A frame sent back takes,
// byte for byte, what was read wherever the record still encodes as it did
// when read: an unedited field goes back exactly as it came, the bytes the
// codec would rewrite (zeroed words, unset texts, a serial above 99999)
// included, and only what the user or the clock changed is new.
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "config_editor/ConfigFamilies.h"
#include "link/Instrument_IO_Serial.h"
#include "families/vexa5/Vexa5_Codec.h"
#include "link/DockedClock.h"

namespace fenlor {

class frmDownload;
class UploadWrites;

// The sensor records by place (ConfigSlot: 0 O2, 1 LEL, 2 TOX1, 3 TOX2, 4
// TOX3) and the name lists.
inline V5SensorData V5O2Sensor;
inline V5SensorData V5LELSensor;
inline V5SensorData V5TOX1Sensor;
inline V5SensorData V5TOX2Sensor;
inline V5SensorData V5TOX3Sensor;
inline V5NameLists V5Lists;
// A dual TOX sensor gives a third channel; the TOX place (1 or 2) holding it.
inline bool V5TOX3Present = false;
inline int V5TOX3Slot = 0;

// How a sensor's levels are shown, set by the dialog fill for each place.
struct V5DisplayFields {
    float Resolution = 10;
    QString Format = QStringLiteral("0.0");
    double Increment = 0.1;
    qint16 Decimals = 1;
    QString Unit;
};
inline std::array<V5DisplayFields, 5> V5SensorDisplay;

// The instrument clock as the dialog edits it.
inline DockedDialogClock V5InstrumentClock;

// The sensors' service-due dates by place: switch (0/1), day, month and
// year (years since 1900 as read, four digits once the dialog shows them).
inline std::array<qint16, 5> V5ServiceDueEnabled{};
inline std::array<qint16, 5> V5ServiceDueDay{};
inline std::array<qint16, 5> V5ServiceDueMonth{};
inline std::array<qint16, 5> V5ServiceDueYear{};

// The payloads as the last read received them (empty: not read).
struct V5ImagesRead {
    QByteArray Unit;
    std::array<QByteArray, 5> Sensors;
    V5NameLists Lists;
};
inline V5ImagesRead V5ConfigImagesRead;

V5SensorData& V5_SensorOfSlot(int slot);
// O2 to TOX2 by the unit's installed bits; TOX3 by V5TOX3Present.
bool V5_IsSlotInstalled(int slot);
// The installed places in the order the instrument sends and takes them.
std::vector<int> V5_InstalledSlots();
// The blocks are the short ones of the firmware below 1.48 (the setting).
bool V5_ShortImages();
// The firmware of the unit read, in hundredths; nullopt when unreadable.
std::optional<int> V5_UnitFirmware();

// Empties the unit and sensor records, lists, images, dual-sensor state,
// clock and service dates, and the versions.
void V5_ClearConfigurationStores();

// Keep a block as read: the image, the decoded record and the fields the
// dialog edits (the clock; the sensor's service date). A sensor named as a
// dual sensor marks the third TOX channel present.
void V5_StoreUnitBlock(const QByteArray& payload);
void V5_StoreSensorBlock(int slot, const QByteArray& payload);

// How a read of the "UC" blocks reports its progress and how long it waits.
struct V5ReadPlan {
    int progressMax;
    int unitBefore;   // progress before the unit block; after it + 10
    int sensorPolls;  // polls a sensor block may take per try
    int firstSensorProgress;
    bool setTime;  // Set Time's texts where they differ
};

// Requests "UC" and receives the unit block and every installed sensor's
// block into the records. False when "UC" was not acknowledged (`refused`
// set) or a block did not come; a block failure has been reported and the
// session ended.
bool V5_ReadUnitAndSensors(frmDownload& window, const V5ReadPlan& plan, bool& refused);

// The frames of the records as they stand: the unit frame, and a sensor
// frame by place. Unedited bytes are the bytes read.
QByteArray V5_UnitFrame();
QByteArray V5_SensorFrame(int slot);

// A record value its field cannot carry, named for the message; nullopt
// when every frame can be sent as it stands.
std::optional<QString> V5_FieldOutOfRange();

// Every way out of Configure, Set Time and Clear: the port closed, the
// lamps cleared, the progress bars and the Cancel button put away, the
// connection lamp red.
void V5_EndOperation(frmDownload& window);

// When Cancel was pressed or the line was lost: the session ended and the
// reason told (true). False when nothing stops the operation.
bool V5_EndIfStopped(frmDownload& window);

// A step that failed once the session was open: the session ended, then the
// reason told (the stop, or `failure`). Always false.
bool V5_FailStep(frmDownload& window, const DockedFailure& failure);

// How an upload of the unit and sensor frames runs and reports.
struct V5UploadPlan {
    int progressMax;
    int unitTries, unitPolls;
    int firstSensorProgress;
    bool setTime;  // Set Time's texts where they differ
};

// Checks every field, then sends the unit frame and each installed sensor's
// frame, noting each in `writes`. A value out of its field sends nothing. A
// frame not acknowledged ends the upload with a message naming what the
// instrument took and what it may have taken; false.
bool V5_UploadUnitAndSensors(frmDownload& window, const V5UploadPlan& plan, UploadWrites& writes);

// Sends the locations and users frames ("DL"), noting them in `writes`; on
// failure shows its message, with what was written, and red status line.
bool V5_SendUserLocationLists(frmDownload& window, UploadWrites& writes);

// The dialog side: fills the configuration dialog from the records and
// packs the edits back after an Upload.
ConfigFamily V5_ConfigFamily();
// Carries the records into the dialog, shows it and returns its result.
int V5_LoadConfigurationForm();

}  // namespace fenlor
