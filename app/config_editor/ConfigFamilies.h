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
    // The unit's sensor and option bytes, in which the dialog sets and clears
    // single bits (the methane display, the Halvex 3 HC ppm display).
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
