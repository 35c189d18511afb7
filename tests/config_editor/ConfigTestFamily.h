#pragma once
// A stand-in family for the configuration dialog: records of its own, filled
// into the dialog and read back by the family contract, so the dialog is
// tested before the real families fill it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QFocusEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <functional>

#include "config_editor/ConfigFamilies.h"
#include "config_editor/frmVexaConfig.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "link/frmDownload.h"
#include "platform/Beep.h"
#include "platform/Forms.h"
#include "platform/NumericSpinner.h"
#include "platform/SpinButton.h"
#include "support/Beeps.h"
#include "support/Responders.h"
#include "views/SessionViews.h"

namespace fenlor::test {

// One sensor record with every level the dialog can write.
struct TestSensor {
    qint32 LowAlarm = 0;
    qint32 CeilingAlarm = 0;
    qint32 FirstLevel = 0;
    qint32 SecondLevel = 0;
    qint32 StelAlarm = 0;
    qint32 TwaAlarm = 0;
    qint32 DilutionLowAlarm = 0;
    qint32 DilutionCeilingAlarm = 0;
    qint32 AutoCalLevel = 0;
    qint32 HCCalGasIndex = 0;
    qint32 HCCalGasRatio = 0;
    qint32 HCLinkToLELScale = 0;
    float DisplayResolution = 10;
    QString DisplayFormat = "0.0";
    double DisplayIncrement = 0.1;
    qint16 DisplayDecimals = 1;
    QString DisplayUnit = " ppm";
    qint32 DecimalPointOption = 0;
    qint32 SensorInfo = 0;
    QString GasName{};
    qint32 DefaultLow = 0;
    qint32 DefaultCeiling = 0;
    qint32 DefaultFirstLevel = 0;
    qint32 DefaultSecondLevel = 0;
    qint32 DefaultStel = 0;
    qint32 DefaultTwa = 0;
    qint32 DefaultDilutionLow = 0;
    qint32 DefaultDilutionCeiling = 0;
    qint32 OtherDefaultCeiling = 0;
    qint32 OtherDefaultStel = 0;
    qint32 OtherDefaultTwa = 0;
    qint32 Sensitivity = 0;
    qint32 OtherSensitivity = 0;
    qint32 SpanFactor = 0;
    qint32 AutoCalMin = 0;
    qint32 AutoCalMax = 0;
    qint32 OtherAutoCalMin = 0;
    qint32 OtherAutoCalMax = 0;
    qint32 SpanGasType = 0;
    qint32 CrossSensitivity = 0;
    QDateTime ZeroCalibrationTime{};
    QDateTime SpanCalibrationTime{};

    bool operator==(const TestSensor&) const = default;
};

// The records of the stand-in family, and what the contract did with them.
struct TestRecords {
    std::array<TestSensor, ConfigSlot::Count> Sensors{};
    std::array<quint8, 4> OptionBytes{};
    QString SerialNumber = " 4711 ";
    int SensorTypeCode = 0;
    qint32 CalReminderInterval = 30;
    qint32 ZeroCalReminder = 0;
    qint32 BumpTestReminder = 0;
    std::array<QString, 16> UserNames{};
    std::array<QString, 21> LocationNames{};
    // The methane display flag the family reads (the dialog sets it by bit).
    int CH4Byte = 1;
    quint8 CH4Mask = 0x08;
    // The unit's option fields.
    qint32 UnitID = 0;
    qint32 DataloggerInterval = 0;
    qint32 SecurityBeepInterval = 0;
    std::array<quint8, 2> LockoutBytes{};
    qint32 OptionWord = 0;
    qint32 AlarmLatch = 0;
    qint32 StelPeriod = 0;
    qint32 AlarmTone = 0;
    bool GasIndicator = true;
    qint32 TOX1SensorType = 0;
    qint32 TOX2SensorType = 0;
    qint32 SensorChanged = 0;
    std::array<bool, ConfigSlot::Count> Installed{};
    QString CurrentUser;
    QString CurrentLocation;
    // The clock (hour, minute, second, day, month, year, AM/PM) and the
    // service-due parts by place.
    std::array<qint16, 7> Clock{};
    std::array<qint16, 6> ServiceDueEnabled{};
    std::array<qint16, 6> ServiceDueDay{};
    std::array<qint16, 6> ServiceDueMonth{};
    std::array<qint16, 6> ServiceDueYear{};

    bool operator==(const TestRecords&) const = default;
};

struct ContractLog {
    QList<int> ReadBackResults;
    // The calibrations the family was asked to show: slot, kind, entry.
    QList<std::array<int, 3>> CalibrationsShown;
    int Fills = 0;
    bool LoadingWhileFilling = false;
    bool ExportRan = false;
    bool TranslateRan = false;
};

inline ConfigSensor ViewOf(TestSensor& s) {
    ConfigSensor view;
    view.LowAlarm = &s.LowAlarm;
    view.CeilingAlarm = &s.CeilingAlarm;
    view.FirstLevel = &s.FirstLevel;
    view.SecondLevel = &s.SecondLevel;
    view.StelAlarm = &s.StelAlarm;
    view.TwaAlarm = &s.TwaAlarm;
    view.DilutionLowAlarm = &s.DilutionLowAlarm;
    view.DilutionCeilingAlarm = &s.DilutionCeilingAlarm;
    view.AutoCalLevel = &s.AutoCalLevel;
    view.HCCalGasIndex = &s.HCCalGasIndex;
    view.HCCalGasRatio = &s.HCCalGasRatio;
    view.HCLinkToLELScale = &s.HCLinkToLELScale;
    view.DisplayResolution = &s.DisplayResolution;
    view.DisplayFormat = &s.DisplayFormat;
    view.DisplayIncrement = &s.DisplayIncrement;
    view.DisplayDecimals = &s.DisplayDecimals;
    view.DisplayUnit = &s.DisplayUnit;
    view.DecimalPointOption = &s.DecimalPointOption;
    view.SensorInfo = &s.SensorInfo;
    view.GasName = &s.GasName;
    view.DefaultLow = &s.DefaultLow;
    view.DefaultCeiling = &s.DefaultCeiling;
    view.DefaultFirstLevel = &s.DefaultFirstLevel;
    view.DefaultSecondLevel = &s.DefaultSecondLevel;
    view.DefaultStel = &s.DefaultStel;
    view.DefaultTwa = &s.DefaultTwa;
    view.DefaultDilutionLow = &s.DefaultDilutionLow;
    view.DefaultDilutionCeiling = &s.DefaultDilutionCeiling;
    view.OtherDefaultCeiling = &s.OtherDefaultCeiling;
    view.OtherDefaultStel = &s.OtherDefaultStel;
    view.OtherDefaultTwa = &s.OtherDefaultTwa;
    view.Sensitivity = &s.Sensitivity;
    view.OtherSensitivity = &s.OtherSensitivity;
    view.SpanFactor = &s.SpanFactor;
    view.AutoCalMin = &s.AutoCalMin;
    view.AutoCalMax = &s.AutoCalMax;
    view.OtherAutoCalMin = &s.OtherAutoCalMin;
    view.OtherAutoCalMax = &s.OtherAutoCalMax;
    view.SpanGasType = &s.SpanGasType;
    view.CrossSensitivity = &s.CrossSensitivity;
    view.ZeroCalibrationTime = &s.ZeroCalibrationTime;
    view.SpanCalibrationTime = &s.SpanCalibrationTime;
    return view;
}

// The family's registration: every slot points into `records`; a Kiro model
// has one sensor, registered at every place. `fill` is the family's step 3.
inline ConfigFamily TestFamily(TestRecords& records, ContractLog& log, bool kiro,
                               std::function<void(frmVexaConfig&)> fill) {
    ConfigFamily family;
    family.Fill = [&log, fill](frmVexaConfig& form) {
        ++log.Fills;
        log.LoadingWhileFilling = LoadingConfigForm;
        if (fill) fill(form);
    };
    family.ReadBack = [&log](int result) { log.ReadBackResults << result; };
    family.SerialNumber = [&records] { return records.SerialNumber; };
    family.OptionBytes = records.OptionBytes;
    family.IsCH4Enabled = [&records] { return (records.OptionBytes[records.CH4Byte] & records.CH4Mask) != 0; };
    family.SensorTypeCode = [&records] { return records.SensorTypeCode; };
    family.ResetSensorDisplay = [&records] {
        TestSensor& lel = records.Sensors[0];
        lel.DisplayFormat = "0";
        lel.DisplayUnit = " %";
        lel.DisplayIncrement = 1;
        lel.DisplayDecimals = 0;
        lel.DisplayResolution = 10;
    };
    family.CalReminderInterval = &records.CalReminderInterval;
    family.ZeroCalReminder = &records.ZeroCalReminder;
    family.BumpTestReminder = &records.BumpTestReminder;
    family.SensorSerialText = [](int slot) { return QString("SN%1").arg(slot); };
    family.SensorWarrantyText = [](int slot) { return QString("Jan 20%1").arg(slot + 30); };
    family.ShowCalibrationDate = [&log](int slot, int kind, int entry) {
        log.CalibrationsShown.append({slot, kind, entry});
    };
    for (int slot = 0; slot < ConfigSlot::Count; ++slot)
        family.Sensors[slot] = ViewOf(records.Sensors[kiro ? 0 : slot]);
    family.UserNames = records.UserNames;
    family.LocationNames = records.LocationNames;
    family.StoreSerialNumber = [&records](qint64 serial) { records.SerialNumber = QString::number(serial); };
    family.UnitID = &records.UnitID;
    family.DataloggerInterval = &records.DataloggerInterval;
    family.SecurityBeepInterval = &records.SecurityBeepInterval;
    family.LockoutBytes = records.LockoutBytes;
    family.OptionWord = &records.OptionWord;
    family.AlarmLatch = &records.AlarmLatch;
    family.StelPeriod = &records.StelPeriod;
    family.AlarmTone = &records.AlarmTone;
    family.HasGasIndicator = [&records] { return records.GasIndicator; };
    family.TOX1SensorType = &records.TOX1SensorType;
    family.TOX2SensorType = &records.TOX2SensorType;
    family.SensorChanged = &records.SensorChanged;
    family.SensorInstalled = [&records](int slot) { return records.Installed[slot]; };
    family.CurrentUser = &records.CurrentUser;
    family.CurrentLocation = &records.CurrentLocation;
    qint16* clock = records.Clock.data();
    family.Clock = {clock, clock + 1, clock + 2, clock + 3, clock + 4, clock + 5, clock + 6};
    family.ServiceDueEnabled = records.ServiceDueEnabled;
    family.ServiceDueDay = records.ServiceDueDay;
    family.ServiceDueMonth = records.ServiceDueMonth;
    family.ServiceDueYear = records.ServiceDueYear;
    family.ExportCalibrationHistory = [&log] { log.ExportRan = true; };
    family.TranslateLoadedValues = [&log](frmVexaConfig&) { log.TranslateRan = true; };
    return family;
}

// The found instrument of the model, selected in the search-results window,
// as the dialog reads it when it loads.
inline void SelectInstrument(int model) {
    frmDownload& window = LoadedForm<frmDownload>();
    FoundInstrumentCount = 1;
    FoundInstruments[1] = {model, 3, "38400,N,8,1"};
    window.lst_Instruments->clear();
    window.lst_Instruments->addItem(GetInstrumentName(model));
    window.lst_Instruments->setCurrentRow(0);
}

inline int ModelOfName(const QString& name) {
    for (int model = 1; model <= InstrumentTypeCount; ++model)
        if (InstrumentTypeNames[model] == name) return model;
    return 0;
}

template <class W>
W* Find(QWidget& window, const QString& name) {
    return window.findChild<W*>(name);
}

inline NumericSpinner* Spinner(frmVexaConfig& form, const char* name) {
    return Find<NumericSpinner>(form, QString::fromLatin1(name));
}

// The user types a text into a spinner and leaves it.
inline bool TypeAndLeave(NumericSpinner* spinner, const QString& text) {
    spinner->selectAll();
    QTest::keyClick(spinner, Qt::Key_Backspace);
    QTest::keyClicks(spinner, text);
    return spinner->CommitEdit();
}

// One press of an arrow of a spin button.
inline void Press(SpinButton* arrows, bool up) { (up ? arrows->UpArrow() : arrows->DownArrow())->click(); }

// The user leaves a box for another control.
inline void Leave(QWidget* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// The user types a text into a box (replacing what it held) and leaves it.
inline void TypeInto(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    Leave(box);
}

// The status line says the user changed the configuration.
inline bool ShowsModified(const frmVexaConfig& form) { return form.lbl_Upload_Status->text() == UIText(347); }

// The display names of every model the configuration dialog serves.
inline const QStringList ConfigFamilyNames = {"Vexa Lite", "Halvex 3", "Vexa 5",  "Vexa Ultra",    "Dorrun",
                                              "Sableon",   "KiroPro",  "KiroLtd", "KiroVision EX", "KiroVision IR"};

// A level as a family shows it in a spinner: limits first, then the value.
inline void ShowLevel(NumericSpinner* spinner, const TestSensor& sensor, qint32 level, double min, double max,
                      double divisor = 1) {
    spinner->SetUnitText(sensor.DisplayUnit);
    spinner->SetDecimals(sensor.DisplayDecimals);
    spinner->SetIncrement(sensor.DisplayIncrement);
    spinner->SetMin(min);
    spinner->SetMax(max);
    spinner->SetValue(level / divisor / sensor.DisplayResolution);
}

// Each test loads the dialog for a model whose family is the stand-in.
class ConfigDialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishTables();
        GasNameO2 = "O2";
        GasNameTOX1 = "H2S";
        GasNameTOX2 = "CO";
        GasNameTOX3 = "SO2";
    }
    void TearDown() override {
        UnloadForm<frmVexaConfig>();
        RestoreFamilyRegistries();
        UnloadForm<frmDownload>();
        Language = "English";
        LoadUITexts();
    }

    // Registers the stand-in under the model's name and selects that model.
    void UseFamily(const QString& name, std::function<void(frmVexaConfig&)> fill = {}) {
        const bool kiro = name.startsWith("Kiro");
        RegisterConfigFamily(name, TestFamily(records, log, kiro, std::move(fill)));
        SelectInstrument(ModelOfName(name));
    }

    // Runs the contract; the responder drives the dialog while it is shown
    // (a dialog opened from it is left as it opened).
    int Run(const std::function<void(frmVexaConfig&)>& drive) {
        ModalResponderScope responder([&](QDialog& dialog) {
            if (auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) drive(*form);
            return 0;
        });
        return LoadConfigurationForm();
    }

    TempAppDir app;
    MsgBoxRecorder boxes;
    TestRecords records;
    ContractLog log;
};

}  // namespace fenlor::test
