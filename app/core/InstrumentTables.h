#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

#include "core/UITexts.h"

class QWidget;

namespace fenlor {

// ---- Model names, calendar and clock names ---------------------------------

constexpr int InstrumentTypeCount = 14;

// Display name of each model code (1-based; code 2 has none). Windows branch on
// these names, so they are identifiers as well as captions.
inline std::array<QString, InstrumentTypeCount + 1> InstrumentTypeNames;

// True for the models reached over infrared: Vexa Lite, Halvex 3, Sableon,
// KiroPro, KiroLtd, Dorrun, KiroVision EX and KiroVision IR.
bool IsInfraredModel(int modelCode);

// The model's name; "Unknown" for a code without one.
QString GetInstrumentName(qint32 modelCode);

// The name of a model that answers over infrared; any other code gives UI
// text 843 ("Unknown Type") of `uiTexts`.
QString GetIrInstrumentName(qint32 modelCode, const std::array<QString, 1337>& uiTexts = UITexts);

// Month lengths of the date spinners, index 0 = January. February always has
// 29 days here; the leap-day correction trims it afterwards.
inline std::array<int, 12> DaysPerMonth{};

// Indexed by the scheduled download's AM/PM setting.
inline std::array<QString, 2> AmPmNames;

// ---- Combustible gases ------------------------------------------------------

struct CombustibleGas {
    QString Name;
    qint32 LEL = 0;  // lower explosive limit, %vol times 100 (500 = 5.00 %vol)
};

constexpr int CombustibleGasCount = 19;

// Index 0 is the user-defined entry.
inline std::array<CombustibleGas, CombustibleGasCount> CombustibleGases;

// ---- Kiro Ultra sensor types ------------------------------------------------

constexpr int KU_SensorListCount = 2;
constexpr int KU_SensorNamesPerList = 12;
constexpr int KU_SensorDefaultsPerList = 10;

// The header's sensor-table mark that selects list 2.
constexpr int KU_SecondListSensorCode = 170;

// List 2 for the sensor-table mark 170, list 1 for every other mark.
constexpr int KU_SensorListNumber(int sensorCode) { return sensorCode == KU_SecondListSensorCode ? 2 : 1; }

// Gas names by list (1-based) and sensor type (0-based).
inline std::array<std::array<QString, KU_SensorNamesPerList>, KU_SensorListCount + 1> KU_SensorGasLists;

// The values the configuration dialog copies into the header when the user
// picks a sensor type. Levels are in tenths of ppm (350 = 35.0 ppm).
struct KU_SensorDefaults {
    qint32 SetupValue = 0;    // 24 bits, low byte first into set-up bytes 0-2
    qint32 SetupByte = 0;     // set-up byte 3
    qint32 SetupWord = 0;     // the further 32-bit sensor constant
    qint32 CeilingAlarm = 0;
    qint32 StelAlarm = 0;
    qint32 TwaAlarm = 0;
    qint32 AutoCalLevel = 0;
    qint32 SensorRange = 0;   // compared with the calibration gas level
    qint32 DecimalPoint = 0;  // 1: the reading shows a decimal point

    friend bool operator==(const KU_SensorDefaults&, const KU_SensorDefaults&) = default;
};

// Defaults by list (1-based) and sensor type (0-based).
inline std::array<std::array<KU_SensorDefaults, KU_SensorDefaultsPerList>, KU_SensorListCount + 1>
    KU_ConfigDefaultTables{};

// ---- Routines ---------------------------------------------------------------

// Fills every table above once at start-up and clears the window flags that
// the first windows test.
void InitInstrumentTables();

void InitCombustibleGasTable();

// The icon file of a model in the application folder ("HVX3.Ico"); empty for
// models without an icon of their own.
QString ModelIconFileName(int modelCode);

// Gives the window the icon of the model from the application folder. Models
// without an icon of their own and a missing icon file leave the window's icon.
void SetFormIconForType(QWidget* form, int modelCode);

}  // namespace fenlor
