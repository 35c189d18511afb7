#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <span>

namespace fenlor {

class frmVexaConfig;

// Sensor places of the configuration dialog, numbered as the service-due
// arrays number them.
namespace ConfigSlot {
enum : int { O2 = 0, LEL = 1, TOX1 = 2, TOX2 = 3, TOX3 = 4, HC = 5, Count = 6 };
}  // namespace ConfigSlot

// One sensor record of a family as the dialog reads and writes it: the fields
// point into the family's own record, which the dialog edits in place. A
// field the record lacks stays null, and the spinner that would write it
// writes nothing.
struct ConfigSensor {
    // Levels in the instrument's raw units. The Vexa Lite, Halvex 3, Vexa 5
    // and Vexa Ultra records hold user low, ceiling, STEL and TWA alarms (the
    // Halvex 3 O2 record also the dilution pair); the Dorrun, Sableon and
    // Kiro records a first and a second alarm level, STEL and TWA.
    qint32* LowAlarm = nullptr;
    qint32* CeilingAlarm = nullptr;
    qint32* FirstLevel = nullptr;
    qint32* SecondLevel = nullptr;
    qint32* StelAlarm = nullptr;
    qint32* TwaAlarm = nullptr;
    qint32* DilutionLowAlarm = nullptr;
    qint32* DilutionCeilingAlarm = nullptr;
    qint32* AutoCalLevel = nullptr;
    // The Halvex 3 keeps its HC calibration gas in its LEL record: the index
    // into CombustibleGases, that gas's % by volume at 100 %LEL times 100,
    // and the link of the HC ppm scale to the LEL scale (1 linked).
    qint32* HCCalGasIndex = nullptr;
    qint32* HCCalGasRatio = nullptr;
    qint32* HCLinkToLELScale = nullptr;
    // How the record's levels are shown: raw units per unit shown (for the
    // Halvex 3 HC record, ppm shown per raw unit), number format, spinner
    // step, decimals and unit text.
    float* DisplayResolution = nullptr;
    QString* DisplayFormat = nullptr;
    double* DisplayIncrement = nullptr;
    qint16* DisplayDecimals = nullptr;
    QString* DisplayUnit = nullptr;
    // Bit 0: the toxic sensor shows its decimal point (set with the unit's
    // decimal-point bit by the Vexa Lite, Halvex 3, Vexa 5 and Vexa Ultra).
    qint32* DecimalPointOption = nullptr;
};

// The instrument clock the family read, which the dialog keeps running and
// lets the user set: the hour in 12-hour form (1..12) with the AM/PM index
// (0 AM, 1 PM), and the year in four digits while the dialog is open. The
// family uploads what the fields hold when the dialog closes with Upload.
struct ConfigClock {
    qint16* Hour = nullptr;
    qint16* Minute = nullptr;
    qint16* Second = nullptr;
    qint16* Day = nullptr;
    qint16* Month = nullptr;
    qint16* Year = nullptr;
    qint16* AmPmIndex = nullptr;
};

// What the configuration dialog asks of the family whose instrument it edits,
// registered by model display name from the family's folder. The dialog finds
// the family by the name of the model selected in the search results.
//
// The family's configuration procedure downloads the configuration into its
// records and then calls LoadConfigurationForm(), which runs the family
// contract: LoadingConfigForm on, ConfigFormResult and the dual-gas flags
// cleared, a fresh dialog loaded, Fill, the status line green with the
// "from instrument" text and the Alarms tab chosen (the Vexa Ultra keeps the
// Features tab), LoadingConfigForm off, the dialog shown modally, and then
// ReadBack with the result code. An empty slot means the family has no such
// thing, and the dialog does without it (nothing is filled, written, copied
// or exported).
struct ConfigFamily {
    // Writes the records into the dialog's controls and members.
    std::function<void(frmVexaConfig& form)> Fill;
    // The dialog has closed with this ConfigFormResult: on 10 (upload) the
    // family packs the edited records for the upload.
    std::function<void(int result)> ReadBack;

    // The unit's serial number as the captions show it.
    std::function<QString()> SerialNumber;
    // Keeps a serial number the user typed (the Vexa 5 keeps a real number).
    std::function<void(qint64 serial)> StoreSerialNumber;
    // The unit's flag bytes, in which the dialog sets and clears single bits:
    // the four sensor and option bytes of the Vexa models (the methane and HC
    // ppm displays, latches, decimal points, operating mode), the Dorrun and
    // Sableon option bytes, the Kiro option bytes.
    std::span<quint8> OptionBytes;
    // The combustible channel reads methane in % by volume (for the Vexa
    // Ultra from firmware 1.82 only).
    std::function<bool()> IsCH4Enabled;
    // The Kiro models have one sensor, registered at every place; its type
    // code tells which of the dialog's spinners write it (0 O2, 13 the
    // combustible sensor, any other a toxic gas).
    std::function<int()> SensorTypeCode;
    // The Kiro: sets the sensor's display fields again from its type.
    std::function<void()> ResetSensorDisplay;
    // The calibration reminder interval in days.
    std::function<int()> CalReminderInterval;

    std::array<ConfigSensor, ConfigSlot::Count> Sensors{};

    // The unit's fields the option controls write. A null field (an empty
    // span) is one the model's unit lacks: the control that would write it is
    // hidden, and nothing is written.
    // The Unit ID the Vexa models let the user set (0..25000).
    qint32* UnitID = nullptr;
    // Seconds; 0 switches the datalogger or the security beep off.
    qint32* DataloggerInterval = nullptr;
    qint32* SecurityBeepInterval = nullptr;
    // The cal-due lockout byte pair of the Vexa 5, Vexa Lite and Halvex 3.
    std::span<quint8> LockoutBytes;
    // Option bits held in one whole number: the Dorrun and Sableon option
    // flags, the Kiro option word.
    qint32* OptionWord = nullptr;
    // The Dorrun and Sableon alarm latch: 1 on, 0 off.
    qint32* AlarmLatch = nullptr;
    // The STEL calculation period in minutes (the Dorrun, the Kiro models).
    qint32* StelPeriod = nullptr;
    // The Kiro alarm tone: 0 two-tone, 1 trill.
    qint32* AlarmTone = nullptr;
    // The KiroLtd can run in gas indicator mode.
    std::function<bool()> HasGasIndicator;
    // The Dorrun: its TOX1 and TOX2 sensor-type codes (0 none, 1 CO, 2 H2S
    // ...) and the sensor-changed marker (0 unchanged, 1 changed in the
    // dialog, 2 the cross-sensitivity value changed).
    qint32* TOX1SensorType = nullptr;
    qint32* TOX2SensorType = nullptr;
    qint32* SensorChanged = nullptr;
    // The Dorrun and Sableon: the unit has a sensor at this place.
    std::function<bool(int slot)> SensorInstalled;
    // The Vexa Ultra's current user and location (15-character fields).
    QString* CurrentUser = nullptr;
    QString* CurrentLocation = nullptr;

    // The instrument clock; a family without one leaves the fields null.
    ConfigClock Clock;
    // The sensors' service-due dates by place (0 O2 ... 4 TOX3): reminder on
    // (1) or off (0), day, month and year. The family hands the year over as
    // the instrument keeps it (two digits, or years since 1900) and the dialog
    // shows it in four digits from then on, which the family turns back when
    // it packs the date. Empty spans: the model has no service dates.
    std::span<qint16> ServiceDueEnabled;
    std::span<qint16> ServiceDueDay;
    std::span<qint16> ServiceDueMonth;
    std::span<qint16> ServiceDueYear;

    // The user and location name lists that Upload copies the dialog's lists
    // back into (the Vexa Ultra's each followed by its current name).
    std::span<QString> UserNames;
    std::span<QString> LocationNames;

    // Export Dates: writes the calibration dates of every sensor to a file.
    std::function<void()> ExportCalibrationHistory;
    // After a change of language, rewrites the values shown that hold
    // translated words.
    std::function<void(frmVexaConfig& form)> TranslateLoadedValues;
};

// Adds or replaces the family of a model display name.
void RegisterConfigFamily(const QString& modelName, ConfigFamily family);
// The family of a display name, or nullptr when none registered.
const ConfigFamily* FindConfigFamily(const QString& modelName);
void ClearConfigFamilies();

// Runs the family contract for the model selected in the search results and
// returns ConfigFormResult. With show false the dialog is filled but not
// shown (the Kiro procedure's choice).
int LoadConfigurationForm(bool show = true);

}  // namespace fenlor
