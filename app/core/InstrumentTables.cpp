/*
 * Fills the program-wide lookup tables at start-up: model names, month lengths, AM/PM names,
 * combustible gases, and the two Kiro Ultra sensor lists with their defaults. It also maps model
 * codes to names and icon files. Names come from two places that differ. ModelNames serves
 * GetInstrumentName and GetIrInstrumentName, while InstrumentTypeNames is filled by
 * InitInstrumentTables; for example, code 6 is "Kiro Ultra" in the first and "Kiro/Ozvi Ultra" in
 * the second. SetFormIconForType loads every size held in a model's icon file. It stays silent
 * when the file is missing and shows an error box for any other load failure.
 */
#include "core/InstrumentTables.h"
#include "core/UITexts.h"

#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QWidget>

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/frmFileSaveStatus.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"

namespace fenlor {

namespace {

// An icon file that holds no readable picture.
constexpr int InvalidPictureError = 481;

using KU_DefaultsList = std::array<KU_SensorDefaults, KU_SensorDefaultsPerList>;

// Columns: set-up value, set-up byte, set-up word, ceiling, STEL, TWA,
// auto-calibration level, range, decimal point.
constexpr KU_SensorDefaults KU_CO{10899673, 48, 3021, 350, 1000, 350, 500, 1000, 0};
// Named entries such as this one are used in both lists.
constexpr KU_SensorDefaults KU_H2S{741131, 96, 205, 100, 150, 100, 250, 100, 0};
constexpr KU_SensorDefaults KU_Cl2{990879, 160, 274, 5, 10, 5, 50, 50, 1};
// TOX1 to TOX4 are placeholders for sensors the instrument names itself.
constexpr KU_SensorDefaults KU_Tox{16777215, 0, 0, 0, 0, 0, 0, 0, 0};

// Row i holds the defaults of gas name i in list 1. The name list has 12 entries but there are
// only 10 rows here, so "O2" and "ALL TYPES" have no defaults.
constexpr KU_DefaultsList KU_List1Defaults{{
    KU_CO,
    KU_H2S,
    {1981758, 80, 549, 250, 250, 250, 300, 150, 0},   // NO
    {10899673, 48, 3078, 250, 350, 250, 500, 50, 0},  // NH3
    {990879, 160, 274, 10, 10, 10, 50, 50, 1},        // NO2
    {2945857, 32, 832, 20, 50, 20, 100, 150, 1},      // SO2
    KU_Cl2,
    {2945857, 32, 832, 47, 47, 47, 100, 100, 1},      // HCN
    {1453289, 128, 410, 50, 50, 50, 100, 50, 0},      // HCl
    KU_CO,                                            // CO+
}};

// In list 2, rows 6 to 9 (TOX1 to TOX4) all hold the same placeholder.
constexpr KU_DefaultsList KU_List2Defaults{{
    KU_CO,
    KU_CO,                                      // CO+
    KU_H2S,
    {440883, 48, 3021, 3, 3, 3, 17, 10, 1},     // ClO2
    {442674, 48, 3021, 3, 10, 3, 50, 20, 1},    // PH3
    KU_Cl2,
    KU_Tox,
    KU_Tox,
    KU_Tox,
    KU_Tox,
}};

// Index 0 of both outer arrays is left as it was, because the lists are numbered from 1, matching
// KU_SensorListNumber.
void InitKiroUltraTables() {
    KU_SensorGasLists[1] = {"CO", "H2S", "NO", "NH3", "NO2", "SO2", "Cl2", "HCN", "HCl", "CO+", "O2", "ALL TYPES"};
    KU_SensorGasLists[2] = {"CO", "CO+", "H2S", "ClO2", "PH3", "Cl2", "TOX1", "TOX2", "TOX3", "TOX4", "O2", "ALL TYPES"};
    KU_ConfigDefaultTables[1] = KU_List1Defaults;
    KU_ConfigDefaultTables[2] = KU_List2Defaults;
}

}  // namespace

// Codes 2, 7 and 11, and any unknown code, give an empty name; SetFormIconForType then returns
// without touching the window. Codes 13 and 14 share one file.
QString ModelIconFileName(int modelCode) {
    switch (modelCode) {
    case 1: return QStringLiteral("vexa_lite.Ico");
    case 3: return QStringLiteral("HVX3.Ico");
    case 4: return QStringLiteral("VexaUltra.ico");
    case 5: return QStringLiteral("Vexa5.ico");
    case 6: return QStringLiteral("Kiro.Ico");
    case 8: return QStringLiteral("Sableon.ico");
    case 9: return QStringLiteral("KiroPro.ico");
    case 10: return QStringLiteral("KiroLtd.ico");
    case 12: return QStringLiteral("Dorrun.ico");
    case 13:
    case 14: return QStringLiteral("KiroVision.ico");
    default: return {};
    }
}

namespace {

// Every picture of the icon file (an icon file holds several sizes).
QIcon LoadIconFile(const QString& path) {
    // SetFormIconForType catches this error number and ignores it, so a missing file only leaves
    // the window's current icon.
    if (!QFileInfo::exists(path)) throw RuntimeError(ErrorNumber::FileNotFound, QStringLiteral("File not found"));
    QImageReader reader(path);
    QIcon icon;
    // Reading stops at the first unreadable image, and the images added before it are kept. If
    // even the first read fails, the icon stays null and the invalid-picture error is thrown.
    do {
        const QImage image = reader.read();
        if (image.isNull()) break;
        icon.addPixmap(QPixmap::fromImage(image));
    } while (reader.jumpToNextImage());
    if (icon.isNull()) throw RuntimeError(InvalidPictureError, QStringLiteral("Invalid picture"));
    return icon;
}

// Unlike the program's other error boxes, this one puts a blank after the
// "Error was #:" and "Description: " texts.
QString IconErrorText(int number, const QString& description) {
    // For example, error 481 "Invalid picture" gives text 442, " 481", a line break, text 443, "
    // Invalid picture", an empty line, and then text 444.
    return UITexts[442] + " " + QString::number(number) + "\r\n" + UITexts[443] + " " + description + "\r\n\r\n" +
           UITexts[444];
}

}  // namespace

namespace {

struct ModelName {
    qint32 code;
    const char* name;
    bool answersOverInfrared;
};

// Code 11 has no entry. Code 2 is marked as answering over infrared, although IsInfraredModel(2)
// is false.
constexpr ModelName ModelNames[] = {
    {1, "Vexa Lite", true},     {2, "Trellan", true},        {3, "Halvex 3", true},
    {4, "Vexa Ultra", false},   {5, "Vexa 5", false},        {6, "Kiro Ultra", false},
    {7, "Ozvi Ultra", false},   {8, "Sableon", true},        {9, "KiroPro", true},
    {10, "KiroLtd", true},      {12, "Dorrun", true},        {13, "KiroVision EX", true},
    {14, "KiroVision IR", true},
};

// A linear search; a code not in the table, such as 0 or 11, gives nullptr.
const ModelName* FindModel(qint32 code) {
    for (const ModelName& model : ModelNames)
        if (model.code == code) return &model;
    return nullptr;
}

}  // namespace

// This matches the answersOverInfrared column for every code except 2.
bool IsInfraredModel(int modelCode) {
    return modelCode == 1 || modelCode == 3 || modelCode == 8 || modelCode == 9 || modelCode == 10 ||
           modelCode == 12 || modelCode == 13 || modelCode == 14;
}

// For example, code 11 gives "Unknown" even though InstrumentTypeNames[11] is "Vexa Plus".
QString GetInstrumentName(qint32 modelCode) {
    const ModelName* model = FindModel(modelCode);
    // The Trellan is named only by the infrared table.
    return model && modelCode != 2 ? QString::fromLatin1(model->name) : QStringLiteral("Unknown");
}

// Unlike GetInstrumentName, code 2 gives "Trellan" here. Codes 4 to 7 and codes missing from the
// table give text 843.
QString GetIrInstrumentName(qint32 modelCode, const std::array<QString, 1337>& uiTexts) {
    const ModelName* model = FindModel(modelCode);
    return model && model->answersOverInfrared ? QString::fromLatin1(model->name) : uiTexts[843];
}

void InitInstrumentTables() {
    DaysPerMonth = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    AmPmNames = {QStringLiteral("AM"), QStringLiteral("PM")};
    // There are 15 entries and the index is the model code, so entry 0 is a filler.
    InstrumentTypeNames = {
        QString(),          // codes start at 1
        "Vexa Lite",        // 1
        QString(),          // 2
        "Halvex 3",         // 3
        "Vexa Ultra",       // 4
        "Vexa 5",           // 5
        "Kiro/Ozvi Ultra",  // 6
        "Ozvi Ultra",       // 7
        "Sableon",          // 8
        "KiroPro",          // 9
        "KiroLtd",          // 10
        "Vexa Plus",        // 11
        "Dorrun",           // 12
        "KiroVision EX",    // 13
        "KiroVision IR",    // 14
    };
    // These fill the sensor and gas tables before the window flags are cleared.
    InitKiroUltraTables();
    InitCombustibleGasTable();
    StatusWindowOpen = false;
    SummaryWindowOpen = false;
    SearchRequested = false;
}

// There are exactly CombustibleGasCount (19) entries, with CUSTOM first and an LEL of 0. Propane's
// 220 means 2.20 %vol.
void InitCombustibleGasTable() {
    CombustibleGases = {{
        {"CUSTOM", 0},
        {"Acetone", 260},
        {"Acetylene", 250},
        {"Butane", 180},
        {"Cyclohexane", 130},
        {"Ethanol", 330},
        {"Ethylene", 270},
        {"Gasoline", 130},
        {"Heptane", 110},
        {"Hexane", 120},
        {"Hydrogen", 400},
        {"Isopropyl Alcohol", 200},
        {"Methane", 500},
        {"Methanol", 550},
        {"Methyl Ethyl Ketone", 140},
        {"Octane", 100},
        {"Pentane", 150},
        {"Propane", 220},
        {"Toluene", 130},
    }};
}

// A code with no icon file returns before the form is used. Only RuntimeError is caught here.
void SetFormIconForType(QWidget* form, int modelCode) {
    const QString fileName = ModelIconFileName(modelCode);
    if (fileName.isEmpty()) return;
    try {
        // AppDir is joined to the file name with no separator added.
        form->setWindowIcon(LoadIconFile(AppDir + fileName));
    } catch (const RuntimeError& error) {
        if (error.Number == ErrorNumber::FileNotFound) return;
        // Any RuntimeError other than a missing file is shown with its number and description in a
        // critical box.
        MsgBox(IconErrorText(error.Number, error.Description), Mb::Critical, QStringLiteral("Load Icon Error"));
    }
}

}  // namespace fenlor
