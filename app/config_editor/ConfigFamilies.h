#pragma once
#include <QDateTime>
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

// The two kinds of calibration a sensor's history keeps.
namespace CalibrationKind {
enum : int { Zero = 1, Span = 2 };
}  // namespace CalibrationKind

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
    // The sensor-info word of the Vexa Lite, Halvex 3, Vexa 5 and Vexa Ultra
    // records: bit 0 the decimal point is shown, bit 1 the gas was switched
    // in the dialog, bit 2 the sensor shows two decimals.
    qint32* SensorInfo = nullptr;

    // The 5-character gas name as the instrument keeps it (a NUL may end it).
    // The dual-gas buttons rename the sensor in it; the calibration gas
    // defaults are looked up by it.
    QString* GasName = nullptr;
    // Factory alarm levels in raw units, which Restore Alarm Defaults puts
    // back: the Vexa Lite, Halvex 3, Vexa 5 and Vexa Ultra default low,
    // ceiling, STEL and TWA (the Halvex 3 O2 record also the dilution pair);
    // the Dorrun and Sableon default first and second levels, STEL and TWA.
    qint32* DefaultLow = nullptr;
    qint32* DefaultCeiling = nullptr;
    qint32* DefaultFirstLevel = nullptr;
    qint32* DefaultSecondLevel = nullptr;
    qint32* DefaultStel = nullptr;
    qint32* DefaultTwa = nullptr;
    qint32* DefaultDilutionLow = nullptr;
    qint32* DefaultDilutionCeiling = nullptr;
    // A dual-gas sensor (CO+ or H2S+, Cl2 or ClO2): the factory ceiling, STEL
    // and TWA of its other gas. The Vexa 5 and Vexa Ultra keep the first
    // gas's (CO+, Cl2) in the defaults above and the second gas's here; the
    // Vexa Lite exchanges the two sets when it switches between CO+ and H2S+.
    qint32* OtherDefaultCeiling = nullptr;
    qint32* OtherDefaultStel = nullptr;
    qint32* OtherDefaultTwa = nullptr;
    // The Vexa Lite dual-gas record, exchanged with the gas: the sensitivities
    // of its first and second gas, the span factor, and the auto-calibration
    // limits of the gas in use and of the other gas.
    qint32* Sensitivity = nullptr;
    qint32* OtherSensitivity = nullptr;
    qint32* SpanFactor = nullptr;
    qint32* AutoCalMin = nullptr;
    qint32* AutoCalMax = nullptr;
    qint32* OtherAutoCalMin = nullptr;
    qint32* OtherAutoCalMax = nullptr;
    // The Halvex 3 LEL record's span gas type code (IsHCSensorType: the HC
    // sensor sits in the LEL position).
    qint32* SpanGasType = nullptr;
    // The Dorrun TOX1 record's CO/H2S cross-sensitivity value, 0 to 20.
    qint32* CrossSensitivity = nullptr;
    // The Kiro sensor's last zero and span calibrations.
    QDateTime* ZeroCalibrationTime = nullptr;
    QDateTime* SpanCalibrationTime = nullptr;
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
// cleared, NameChannels, a fresh dialog loaded, Fill (after which any control the family
// showed whose field the model lacks is hidden again), the status line green
// with the "from instrument" text and the Alarms tab chosen (the Vexa Ultra
// keeps the Features tab), LoadingConfigForm off, the dialog shown modally,
// and then ReadBack with the result code. An empty slot means the family has no such
// thing, and the dialog does without it (nothing is filled, written, copied
// or exported).
struct ConfigFamily {
    // Sets the gas-name globals from this instrument's records. It runs before
    // the dialog loads, so every caption the dialog builds from the names
    // (the toxic alarm frames, the sensor name boxes) names this instrument's
    // gases, never those of the data shown before.
    std::function<void()> NameChannels;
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
    // The unit has a sensor at this place: the Vexa models by their installed
    // bits, the Dorrun and Sableon by their installed-sensor codes.
    std::function<bool(int slot)> SensorInstalled;
    // The sensor's serial number and warranty date as the Sensor Info tab
    // shows them; the dual-gas buttons redraw them with the slot.
    std::function<QString(int slot)> SensorSerialText;
    std::function<QString(int slot)> SensorWarrantyText;
    // Reminders in days, 0 off: the calibration reminder interval (its arrows
    // stop at CalReminderIntervalMax), the Kiro's zero-calibration reminder
    // (0 to 30) and the bump-test reminder (0 to 180).
    qint32* CalReminderInterval = nullptr;
    qint32* ZeroCalReminder = nullptr;
    qint32* BumpTestReminder = nullptr;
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

    // A double click on a calibration history entry: shows that calibration
    // (kind 1 zero, 2 span) of the slot's sensor in a message; entry is the
    // grid row. Empty: the grids only show the dates.
    std::function<void(int slot, int kind, int entry)> ShowCalibrationDate;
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
