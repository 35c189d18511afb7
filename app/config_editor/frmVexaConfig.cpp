/*
 * Runs the modal configuration dialog for one instrument family, chosen by the model selected in
 * the download form's search results when the dialog is built. The constructor builds the widgets,
 * connects their events and runs Form_Load. Form_Load records the selected model, hides for good
 * every control whose field that model's records lack, captions everything from the text table and
 * starts the clock timer. Later show requests go through ShowControl, which never reveals a hidden
 * control again. Edits are written into the family's records; Upload first commits the focused
 * entry, copies the name lists back and then closes, and every way of closing ends in UnloadOnce.
 */
#include "config_editor/frmVexaConfig.h"

#include <QAction>
#include <QTimer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>

#include "config_editor/ConfigFamilies.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/LanguageChange.h"
#include "core/frmSearchOptions.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "platform/Format.h"
#include "platform/MSFlexGrid.h"
#include "platform/NumericSpinner.h"
#include "platform/SpinButton.h"
#include "platform/TypingRules.h"
#include "platform/WaitCursor.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

// Tab indexes: tabs 4 and 6 are the ones the Dorrun, Sableon and Kiro layouts remove.
constexpr int SensorInfoTab = 4;
constexpr int UserLocationsTab = 6;
// Help context of tab 0; tab n gets FirstHelpContext + n, so tab 3 gets 1021.
constexpr int FirstHelpContext = 1018;

// Case-insensitive, so "English" and "ENGLISH" both count.
bool IsEnglish() { return Language.toUpper() == QStringLiteral("ENGLISH"); }

// A gas word and a caption text in the word order of the language.
QString InLanguageOrder(const QString& word, const QString& text) {
    // Gas word first in English: ("CH4", "Alarm") gives "CH4 Alarm"; any other language gives
    // "Alarm CH4".
    return IsEnglish() ? word + " " + text : text + " " + word;
}

// The model codes the configuration report knows, by display name.
int PrintModelCode(const QString& name) {
    // Built once on first call; the lookup is by exact, case-sensitive display name.
    static const QHash<QString, int> codes = {
        {"Halvex 3", 3}, {"Dorrun", 12}, {"Sableon", 8}, {"Vexa 5", 5}, {"Vexa Lite", 1},
        {"Vexa Ultra", 4}, {"KiroPro", 9}, {"KiroLtd", 10}, {"KiroVision EX", 13}, {"KiroVision IR", 14}};
    // A name not in the table gives 0, and CB_Click then prints nothing.
    return codes.value(name, 0);
}

// Fills a heading cell of a calibration history grid.
void SetHeading(MSFlexGrid* grid, int col, const QString& text) {
    // Also leaves the grid's current cell at row 0 of the given column.
    grid->SetRow(0);
    grid->SetCol(col);
    grid->SetText(text);
}

}  // namespace

// The dialog's user (or location) list, its current-name box and its New
// button, as the name-list routines fill and read them.
class frmVexaConfig::NameList : public NameListControls {
public:
    // Holds the three widgets without owning them; the dialog owns and outlives them.
    NameList(QComboBox* list, QLineEdit* current, QPushButton* newButton)
        : list_(list), current_(current), new_(newButton) {}

    // Replaces the whole list, so a refill never keeps old entries.
    void SetItems(const QStringList& texts) override {
        list_->clear();
        list_->addItems(texts);
    }
    int ItemCount() const override { return list_->count(); }
    QString Item(int index) const override { return list_->itemText(index); }
    void SelectItem(int index) override {
        list_->setCurrentIndex(index);
        // Repaints at once so the selection shows even while the dialog is busy loading.
        list_->update();
    }
    QString CurrentText() const override { return current_->text(); }
    void SetCurrentText(const QString& text) override { current_->setText(text); }
    void SetCurrentMaxLength(int length) override { LimitTyping(*current_, length); }
    void SetNewButtonEnabled(bool enabled) override { new_->setEnabled(enabled); }

private:
    QComboBox* list_;
    QLineEdit* current_;
    QPushButton* new_;
};

// Fixed-size dialog with only a title bar and a close box.
frmVexaConfig::frmVexaConfig(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmVexaConfig");
    setWindowTitle("Configuration Settings");
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);
    // Must come first: every pointer used below is null until BuildFrame creates the widgets.
    BuildFrame();
    // The order must match the Level enum, because HideWhatTheModelLacks and ConnectEvents index
    // this array by Level.
    levelSpinners_ = {Sspn_O2_Low_Alarm,       Sspn_O2_Ceiling_Alarm,   Sspn_Dilution_Low_Alarm,
                      Sspn_Dilution_Ceiling_Alarm, Sspn_LEL_Warning_Alarm, Sspn_LEL_Ceiling_Alarm,
                      Sspn_LEL_Autocal,        Sspn_HC_Ceiling_Alarm,   Sspn_HC_Autocal,
                      Sspn_TOX1_Warning_Alarm, Sspn_TOX1_Ceiling_Alarm, Sspn_TOX1_Stel_Alarm,
                      Sspn_TOX1_Twa_Alarm,     Sspn_TOX1_Autocal,       Sspn_TOX2_Warning_Alarm,
                      Sspn_TOX2_Ceiling_Alarm, Sspn_TOX2_Stel_Alarm,    Sspn_TOX2_Twa_Alarm,
                      Sspn_TOX2_Autocal,       Sspn_TOX3_Ceiling_Alarm, Sspn_TOX3_Stel_Alarm,
                      Sspn_TOX3_Twa_Alarm,     Sspn_TOX3_Autocal};
    // CB[7] and CB[8] are the New buttons that the name-list routines enable or disable.
    userList_ = std::make_unique<NameList>(cbo_UserList, txt_Current_User, CB[7]);
    locationList_ = std::make_unique<NameList>(cbo_LocationsList, txt_Current_Location, CB[8]);
    // Handlers are connected before Form_Load, so changes made while loading reach them; the
    // name-list handler ignores them through FormIsLoading.
    ConnectEvents();
    Form_Load();
    // Registers a callback so that a later change of language re-captions this dialog.
    OnLanguageChange(this, [this] { TranslateAfterLanguageChange(); });
}

// Guarded, so it does nothing if reject or closeEvent already unloaded the dialog.
frmVexaConfig::~frmVexaConfig() { UnloadOnce(); }

void frmVexaConfig::ShowControl(QWidget* control, bool visible) {
    // A lacking control stays hidden whatever is asked, so later family code cannot bring back a
    // field the model lacks.
    control->setVisible(visible && !lacking_.contains(control));
}

bool frmVexaConfig::Lacks(QWidget* control) const { return lacking_.contains(control); }

void frmVexaConfig::HideLackingControls() {
    // Lets the dialog hide again any lacking control that a family showed directly instead of
    // through ShowControl.
    for (QWidget* control : std::as_const(lacking_)) control->setVisible(false);
}

// A control shown for a model writes its field for that model; the controls
// whose field the model's records lack are hidden and stay hidden.
void frmVexaConfig::HideWhatTheModelLacks() {
    // Starts afresh on each call; only the currently selected model decides what is hidden.
    lacking_.clear();
    // Records the controls and hides them when `lacks` is true; when it is false nothing is
    // touched, so the control keeps its current visibility.
    const auto lack = [this](std::initializer_list<QWidget*> controls, bool lacks) {
        if (!lacks) return;
        for (QWidget* control : controls) {
            lacking_.insert(control);
            control->setVisible(false);
        }
    };
    const ConfigFamily* family = Family();

    QLabel* const levelLabels[LevelCount] = {
        lbl_O2_Low_Alarm,       lbl_O2_Ceiling_Alarm,   lbl_Dilution_Low_Alarm, lbl_Dilution_Ceiling_Alarm,
        lbl_LEL_Warning_Alarm,  lbl_LEL_Ceiling_Alarm,  lbl_LEL_Autocal,        lbl_HC_Ceiling_Alarm,
        lbl_HC_Autocal,         lbl_TOX1_Warning_Alarm, lbl_TOX1_Ceiling_Alarm, lbl_TOX1_Stel_Alarm,
        lbl_TOX1_Twa_Alarm,     lbl_TOX1_Autocal,       lbl_TOX2_Warning_Alarm, lbl_TOX2_Ceiling_Alarm,
        lbl_TOX2_Stel_Alarm,    lbl_TOX2_Twa_Alarm,     lbl_TOX2_Autocal,       lbl_TOX3_Ceiling_Alarm,
        lbl_TOX3_Stel_Alarm,    lbl_TOX3_Twa_Alarm,     lbl_TOX3_Autocal};
    // writes[i] is true when level i has a record field for this model; the frame checks below
    // read it.
    std::array<bool, LevelCount> writes{};
    for (int i = 0; i < LevelCount; ++i) {
        writes[i] = LevelWrites(static_cast<Level>(i));
        // Each spinner goes together with its label.
        lack({levelSpinners_[i], levelLabels[i]}, !writes[i]);
    }
    // True when none of the given levels writes, so a frame is hidden only when every spinner in
    // it would be hidden.
    const auto none = [&writes](std::initializer_list<Level> levels) {
        return std::none_of(levels.begin(), levels.end(), [&writes](Level l) { return writes[l]; });
    };
    lack({fra_O2andLELAlarms}, none({O2Low, O2Ceiling, LELWarning, LELCeiling, HCCeiling}));
    lack({fra_Dilution_Alarms}, none({DilutionLow, DilutionCeiling}));
    lack({fra_TOX1Alarms}, none({TOX1Warning, TOX1Ceiling, TOX1Stel, TOX1Twa}));
    lack({fra_TOX2Alarms}, none({TOX2Warning, TOX2Ceiling, TOX2Stel, TOX2Twa}));
    lack({fra_TOX3Alarms}, none({TOX3Ceiling, TOX3Stel, TOX3Twa}));

    for (int i = 0; i < static_cast<int>(Switch::Count); ++i)
        lack({SwitchBox(static_cast<Switch>(i))}, !HasSwitch(static_cast<Switch>(i)));
    // The decimal-point frame stays as long as any one of the three TOX switches exists.
    lack({fra_TOX_Dec_Pts}, !HasSwitch(Switch::TOX1DecimalPoint) && !HasSwitch(Switch::TOX2DecimalPoint) &&
                                !HasSwitch(Switch::TOX3DecimalPoint));
    lack({fra_Alarm_Options}, !HasSwitch(Switch::AlarmLatch) && !HasSwitch(Switch::OkModeLatch));
    // The operating-mode frame needs a multi-gas model with at least four option bytes.
    lack({fra_Op_Mode}, !IsMultiGas() || !family || family->OptionBytes.size() < 4);
    lack({opt_Oper_Mode_Peak_Basic}, IsName({"Vexa Ultra"}));
    lack({fra_Datalogging}, !family || !family->DataloggerInterval);
    lack({fra_Security_Beep}, !family || !family->SecurityBeepInterval);
    // The STEL period is kept only for the Dorrun and the Kiro models whose record has the field;
    // lbl_SBIM[1] is its units label.
    lack({lbl_STEL_Period, cbo_STELPeriod, lbl_SBIM[1]},
         !(IsName({"Dorrun"}) || IsKiro()) || !family || !family->StelPeriod);
    lack({lbl_AlarmTone, cboAlarmTone}, !IsKiro() || !family || !family->AlarmTone);
    lack({lbl_InstalledSensor, cbo_SensorSelection},
         !IsName({"Dorrun"}) || !family || !family->TOX1SensorType || !family->TOX2SensorType);

    // Multi-gas models test their UnitID field, the others their StoreSerialNumber field.
    lack({lbl_Unit_Serial_Number, txt_Serial_Number},
         !family || (IsMultiGas() ? !family->UnitID : !family->StoreSerialNumber));
    // The edit buttons CB[5] and CB[6] and the New buttons CB[7] and CB[8] go with empty user or
    // location name lists.
    lack({CB[6], CB[7]}, !family || family->UserNames.empty());
    lack({CB[5], CB[8]}, !family || family->LocationNames.empty());
    // Only the Vexa Ultra keeps current-name boxes; because the condition also requires a family,
    // the lines below read family only after it is known to be non-null.
    const bool currentNames = IsName({"Vexa Ultra"}) && family;
    lack({lbl_Current_User, txt_Current_User}, !currentNames || !family->CurrentUser);
    lack({lbl_Current_Location, txt_Current_Location}, !currentNames || !family->CurrentLocation);
    lack({fra_CurrentDefaults}, !currentNames || (!family->CurrentUser && !family->CurrentLocation));

    for (const auto& [frame, slot] : {std::pair{fra_TOX1_Plus, ConfigSlot::TOX1}, {fra_TOX2_Plus, ConfigSlot::TOX2}})
        lack({frame}, !HasGasSwitch(slot));
    const ConfigSensor* tox1 = Sensor(ConfigSlot::TOX1);
    // The cross-sensitivity choice is kept only for model code 12 with a TOX1 sensor that has the
    // field.
    lack({lblCOSHCrossSen, cboCOSHCrossSen}, SelectedModelCode != 12 || !tox1 || !tox1->CrossSensitivity);
    lack({txt_Cal_Remind_Interval, spn_Cal_Remind_Interval, chk_IncrementBy10},
         !family || !family->CalReminderInterval);
    lack({fra_ZeroCalReminder}, !family || !family->ZeroCalReminder);
    lack({fra_BumpTestReminder}, !family || !family->BumpTestReminder);

    // Every date and time control, including the "set to computer time" button CB[4], depends on
    // the model having a clock.
    lack({lbl_Date, txt_Date, spn_Day, spn_Month, spn_Year, lbl_Time, txt_Time, spn_Time_Hr, spn_Time_Min, CB[4]},
         !HasClock());
    // Walks every slot from O2 to TOX3, hiding a row when the slot has no service-due date.
    for (int slot = ConfigSlot::O2; slot <= ConfigSlot::TOX3; ++slot) {
        const ServiceDueRow row = ServiceDueRowOf(slot);
        lack({row.box, row.day, row.month, row.year, row.enabled}, !HasServiceDue(slot));
    }
}

void frmVexaConfig::ConnectEvents() {
    // CB has 17 places but only some hold a button; the null check skips the empty ones.
    for (int i = 0; i < static_cast<int>(CB.size()); ++i)
        if (CB[i]) connect(CB[i], &QPushButton::clicked, this, [this, i] { CB_Click(i); });
    for (int i = 0; i < static_cast<int>(mnuFileItem.size()); ++i)
        connect(mnuFileItem[i], &QAction::triggered, this, [this, i] { mnuFileItem_Click(i); });
    // Selecting a tab moves the tab control's help context along.
    connect(sst_Config_Tabs, &QTabWidget::currentChanged, this, [this](int index) { sst_Config_Tabs_Click(index); });
    connect(cbo_UserList, &QComboBox::activated, this, [this] { NameList_Click(cbo_UserList, txt_Current_User); });
    connect(cbo_LocationsList, &QComboBox::activated, this,
            [this] { NameList_Click(cbo_LocationsList, txt_Current_Location); });
    // Uses activated, so only a choice made by the user fires it, not a change made in code.
    connect(cbo_SensorSelection, &QComboBox::activated, this, [this] { cbo_SensorSelection_Click(); });
    ConnectOptionEvents();
    ConnectIdentityEvents();
    ConnectClockEvents();
    ConnectDualGasEvents();
    ConnectCalibrationEvents();

    // Leaving a level spinner commits it, whether it raised Validate or only
    // lost the focus; committing twice writes the same value.
    for (int i = 0; i < LevelCount; ++i) {
        const auto level = static_cast<Level>(i);
        connect(levelSpinners_[i], &NumericSpinner::Validate, this, [this, level](bool&) { CommitLevel(level); });
        connect(levelSpinners_[i], &NumericSpinner::LostFocus, this, [this, level] { CommitLevel(level); });
    }

    connect(opt_CH4_Enabled, &QRadioButton::clicked, this, [this] { opt_CH4_Enabled_Click(); });
    connect(opt_LEL_Enabled, &QRadioButton::clicked, this, [this] { opt_LEL_Enabled_Click(); });
    connect(chk_Enable_HC_PPM_Display, &QCheckBox::clicked, this,
            [this](bool checked) { chk_Enable_HC_PPM_Display_Click(checked); });
    connect(chk_Link_HC_PPM_to_LEL_Scale, &QCheckBox::clicked, this,
            [this](bool checked) { chk_Link_HC_PPM_to_LEL_Scale_Click(checked); });
    connect(cbo_HC_Cal_Gases, &QComboBox::activated, this, [this](int index) { cbo_HC_Cal_Gases_Click(index); });
    // Each pair of arrows moves the custom ratio by its own step, together with its own lower
    // threshold value.
    const struct {
        SpinButton* arrows;
        int step;
        int lowerThreshold;
    } ratioArrows[] = {{spn_HC_Custom_Cal_Ratio, 100, 600},
                       {spn_HC_Custom_Cal_Ratio_Dec1, 10, 61},
                       {spn_HC_Custom_Cal_Ratio_Dec2, 1, 51}};
    for (const auto& r : ratioArrows) {
        connect(r.arrows, &SpinButton::SpinUp, this, [this, r] { StepCustomCalRatio(r.step, r.lowerThreshold, true); });
        connect(r.arrows, &SpinButton::SpinDown, this,
                [this, r] { StepCustomCalRatio(r.step, r.lowerThreshold, false); });
    }
}

// ---- Family helpers ------------------------------------------------------------

const ConfigFamily* frmVexaConfig::Family() const { return FindConfigFamily(SelectedInstrumentName); }

// Null when the selected name has no family; slot indexes the family's Sensors.
const ConfigSensor* frmVexaConfig::Sensor(int slot) const {
    const ConfigFamily* family = Family();
    return family ? &family->Sensors[slot] : nullptr;
}

// Exact, case-sensitive comparison against the name recorded at load.
bool frmVexaConfig::IsName(std::initializer_list<const char*> names) const {
    for (const char* name : names)
        if (SelectedInstrumentName == QLatin1String(name)) return true;
    return false;
}

bool frmVexaConfig::IsMultiGas() const { return IsName({"Vexa Ultra", "Vexa 5", "Vexa Lite", "Halvex 3"}); }
bool frmVexaConfig::IsDorrunSableon() const { return IsName({"Dorrun", "Sableon"}); }
bool frmVexaConfig::IsKiro() const { return IsName({"KiroPro", "KiroLtd", "KiroVision EX", "KiroVision IR"}); }

// -1 when there is no family or the family supplies no sensor type callback.
int frmVexaConfig::KiroSensorType() const {
    const ConfigFamily* family = Family();
    return family && family->SensorTypeCode ? family->SensorTypeCode() : -1;
}

// The combustible channel shows methane in % by volume, so its spinners show
// one twentieth of the stored %LEL.
bool frmVexaConfig::CombustibleShownAsCH4() const {
    const ConfigFamily* family = Family();
    if (!family || !family->IsCH4Enabled) return false;
    // Multi-gas models rely only on the family's answer; a Kiro also needs a KiroVision name and
    // sensor type 13.
    if (IsMultiGas()) return family->IsCH4Enabled();
    return IsName({"KiroVision EX", "KiroVision IR"}) && KiroSensorType() == 13 && family->IsCH4Enabled();
}

QString frmVexaConfig::CombustibleWord() const {
    const ConfigFamily* family = Family();
    // Also checks that the callback exists before calling it.
    if (IsName({"Vexa Ultra", "Vexa 5", "Vexa Lite", "Halvex 3", "KiroVision EX", "KiroVision IR"}) && family &&
        family->IsCH4Enabled && family->IsCH4Enabled())
        return QStringLiteral("CH4");
    if (IsDorrunSableon()) return QStringLiteral("LEL");
    // Any other model gets the combustible word from text 360 of the text table.
    return UIText(360);
}

QString frmVexaConfig::CaptionSerialSuffix() const {
    const ConfigFamily* family = Family();
    // The serial is trimmed: " 1234 " gives " (Serial #: 1234)"; with no family or no serial
    // callback the result is " (Serial #: )".
    const QString serial = family && family->SerialNumber ? family->SerialNumber().trimmed() : QString();
    return " (Serial #: " + serial + ")";
}

void frmVexaConfig::SetOptionBit(int byteIndex, quint8 mask, bool set) {
    const ConfigFamily* family = Family();
    // An index beyond the family's option bytes is ignored.
    if (!family || byteIndex >= static_cast<int>(family->OptionBytes.size())) return;
    quint8& byte = family->OptionBytes[byteIndex];
    // With mask 0x04: setting turns 0x01 into 0x05; clearing turns 0x05 into 0x01. Other bits keep
    // their values.
    byte = set ? (byte | mask) : (byte & ~mask);
}

QString frmVexaConfig::SensorCaption(const QString& gasName) {
    // English joins the two with no space, other languages put the text first with a space
    // between.
    return IsEnglish() ? gasName + UIText(351) : UIText(351) + " " + gasName;
}

// Both adapters exist from the constructor on, so the dereference holds for the dialog's whole
// life.
NameListControls& frmVexaConfig::UserList() { return *userList_; }
NameListControls& frmVexaConfig::LocationList() { return *locationList_; }

// ---- Loading and closing ----------------------------------------------------------

int frmVexaConfig::SelectedModel() { return IsLoaded<frmDownload>() ? LoadedForm<frmDownload>().SelectedModel() : 0; }

QString frmVexaConfig::SelectedModelName() {
    const int model = SelectedModel();
    // Codes outside 1 to InstrumentTypeCount, including 0, give an empty name, which matches no
    // family.
    return model >= 1 && model <= InstrumentTypeCount ? InstrumentTypeNames[model] : QString();
}

void frmVexaConfig::Form_Load() {
    WaitCursor hourglass;
    // Stays true until the end of loading so that the name-list handler ignores changes made while
    // filling the dialog.
    FormIsLoading = true;
    // The main window is disabled while the dialog is open; UnloadOnce enables it again.
    if (IsLoaded<frmMain>()) LoadedForm<frmMain>().setEnabled(false);
    CalReminderStep = 1;
    // The model and name are fixed here; every later IsName and Family call reads these copies,
    // not the current selection.
    SelectedModelCode = SelectedModel();
    SelectedInstrumentName = SelectedModelName();
    SetFormIconForType(this, SelectedModelCode);
    // Must run before the ShowControl calls below, because they consult lacking_.
    HideWhatTheModelLacks();
    LoadFormTranslation();
    if (HelpFileExists) {
        setProperty("HelpContextID", FirstHelpContext);
        sst_Config_Tabs->setProperty("HelpContextID", FirstHelpContext);
        CB[0]->setProperty("HelpContextID", 1025);
        CB[1]->setProperty("HelpContextID", 1026);
        CB[2]->setProperty("HelpContextID", 1027);
    }

    // These two clocks count no seconds.
    if (IsName({"Vexa Ultra", "Vexa 5"}) && HasClock()) *Family()->Clock.Second = 0;
    if (IsName({"Vexa Ultra"})) {
        lbl_Upload_Status->setText(UIText(355) + SelectedInstrumentName);
        LimitTyping(*txt_Current_Location, 15);
        LimitTyping(*txt_Current_User, 15);
    }
    // Shows the TOX3 controls through ShowControl, so any the model lacks stay hidden; only the
    // Vexa 5 also shows the TOX3 service-due box.
    if (IsName({"Vexa 5", "Halvex 3"})) {
        for (QWidget* tox3 : std::initializer_list<QWidget*>{
                 fra_TOX3Alarms, chk_TOX3_Dec_Pt_Enabled, lbl_TOX3_Autocal, Sspn_TOX3_Autocal, txt_Sensor_name_TOX3,
                 txt_TOX3_Serial_Num, txt_TOX3_Sensor_Exp_Date, txt_TOX3_SS_Date, spn_TOX3_SS_Due_Date_Day,
                 spn_TOX3_SS_Due_Date_Month, spn_TOX3_SS_Due_Date_Year, fra_TOX3CalHistory})
            ShowControl(tox3, true);
        ShowControl(chk_TOX3_SS_Due_Date_Enabled, IsName({"Vexa 5"}));
    }
    if (IsName({"Halvex 3"})) ShowControl(fra_Dilution_Alarms, true);
    if (IsName({"Vexa 5", "Vexa Lite", "Halvex 3"})) {
        ShowControl(lbl_FW_Version, true);
        ShowControl(lbl_OTP_Version, true);
        lbl_Upload_Status->setText(UIText(355) + SelectedInstrumentName);
        // The current-name boxes belong to the Vexa Ultra, so these three families hide them.
        for (QWidget* current : std::initializer_list<QWidget*>{fra_CurrentDefaults, lbl_Current_User, txt_Current_User,
                                                                lbl_Current_Location, txt_Current_Location})
            ShowControl(current, false);
    }
    ShowFamilyLayout();

    cbo_BumpTestReminder->clear();
    cbo_BumpTestReminder->addItem("Disabled");
    // 181 entries: index 0 is "Disabled" and index n stands for n days.
    for (int days = 1; days <= 180; ++days) cbo_BumpTestReminder->addItem(QString::number(days));

    ClockEdited = false;
    // The status line starts green; ShowModifiedStatus turns it red once something changes.
    SetForeColour(lbl_Upload_Status, QPalette::WindowText, Bgr::Green);
    FormIsLoading = false;
    // Started last, so clock ticks never arrive while the dialog is still loading.
    tmr_TimeDateUpdate->start();
}

// The tabs and buttons each family shows.
void frmVexaConfig::ShowFamilyLayout() {
    if (IsDorrunSableon() || IsKiro()) {
        // A hidden tab is disabled too, so that no key that walks the tabs
        // stops on it.
        for (const int tab : {SensorInfoTab, UserLocationsTab}) {
            sst_Config_Tabs->setTabVisible(tab, false);
            sst_Config_Tabs->setTabEnabled(tab, false);
        }
        // CB[9] restores the calibration gas defaults, which these families do not show.
        ShowControl(CB[9], false);
    }
    // CB[3], restoring alarm defaults, is removed only for Kiro models.
    if (IsKiro()) ShowControl(CB[3], false);
    const ConfigFamily* family = Family();
    // The export button appears only when the family supplies an export routine.
    ShowControl(CB[16], family && family->ExportCalibrationHistory);
}

void frmVexaConfig::UnloadOnce() {
    // Called from reject, closeEvent and the destructor; the flag makes the release happen once.
    if (unloaded_) return;
    unloaded_ = true;
    ReleaseFormSlot(this);
    if (IsLoaded<frmMain>()) LoadedForm<frmMain>().setEnabled(true);
    // Deletion is deferred to the event loop, so the closing code still running can use the
    // object.
    deleteLater();
}

// The close box, Escape and the closing commands all end here; the result
// code keeps whatever value it has.
void frmVexaConfig::reject() {
    // Closes and sets the result code that QDialog keeps; ConfigFormResult keeps its own value.
    QDialog::reject();
    UnloadOnce();
}

void frmVexaConfig::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    // A close that some handler refused leaves the dialog loaded.
    if (event->isAccepted()) UnloadOnce();
}

// ---- Captions ------------------------------------------------------------------------

void frmVexaConfig::LoadFormTranslation() {
    // Kiro models get no caption here, so they keep the title set in the constructor.
    if (IsName({"Vexa Ultra", "Halvex 3"}))
        setWindowTitle(SelectedInstrumentName + UIText(354));
    else if (IsName({"Vexa 5", "Vexa Lite", "Dorrun", "Sableon"}))
        setWindowTitle(SelectedInstrumentName + UIText(354) + CaptionSerialSuffix());

    mnuFile->setTitle(UIText(300));
    // Only menu items 0, 2, 4 and 6 receive texts.
    for (const auto& [index, text] : {std::pair{0, 301}, {2, 302}, {4, 303}, {6, 304}})
        mnuFileItem[index]->setText(UIText(text));
    const int tabTexts[] = {357, 306, 307, 308, 309, 310, 311};
    // Seven visible tabs; the hidden tabs 7 and 8 keep their captions.
    for (int tab = 0; tab < 7; ++tab) sst_Config_Tabs->setTabText(tab, UIText(tabTexts[tab]));
    const int buttonTexts[] = {312, 313, 314, 315, 316, 317, 318, 319, 320, 1214};
    // Buttons CB[0] to CB[9]; CB[10] and CB[16] are not captioned here.
    for (int i = 0; i < 10; ++i) CB[i]->setText(UIText(buttonTexts[i]));

    const QString word = CombustibleWord();
    lbl_LEL_Ceiling_Alarm->setText(InLanguageOrder(word, UIText(568)));
    lbl_LEL_Autocal->setText(InLanguageOrder(word, UIText(351)));
    fra_LELCalHistory->setTitle(InLanguageOrder(word, UIText(351)));
    // The frame caption depends on whether the combustible word came out as "CH4".
    fra_O2andLELAlarms->setTitle(UIText(word == QLatin1String("CH4") ? 677 : 654));
    txt_Sensor_name_LEL->setText(word);

    fra_TOX1Alarms->setTitle(GasNameTOX1 + UIText(351));
    fra_TOX2Alarms->setTitle(GasNameTOX2 + UIText(351));
    fra_TOX3Alarms->setTitle(GasNameTOX3 + UIText(351));
    for (const auto& [frame, text] : {std::pair{fra_Dilution_Alarms, 811}, {fra_Datalogging, 322}, {fra_Op_Mode, 323},
                                      {fra_Security_Beep, 325}, {fra_Combustible_Sensor_Display, 393},
                                      {fra_Cal_Reminder_Interval, 103}, {fra_CalFactors, 327}, {fra_Users, 328},
                                      {fra_Locations, 329}, {fra_CurrentDefaults, 330}})
        frame->setTitle(UIText(text));
    fra_Alarm_Options->setTitle("Alarm Options");

    chk_Alarm_Latch_Enabled->setText("Enable Latch Alarm");
    chk_Ok_Mode_Alarm_Latch_Enabled->setText("Enable 'OK' Mode Alarm Latch");
    opt_Oper_Mode_Tech->setText(UIText(342));
    opt_Oper_Mode_Basic->setText(UIText(343));
    opt_Oper_Mode_OK->setText(UIText(344));
    opt_CH4_Enabled->setText(UIText(391));
    opt_LEL_Enabled->setText(UIText(392));
    for (QCheckBox* enabled : {chk_O2_SS_Due_Date_Enabled, chk_LEL_SS_Due_Date_Enabled, chk_Tox1_SS_Due_Date_Enabled,
                               chk_TOX2_SS_Due_Date_Enabled, chk_TOX3_SS_Due_Date_Enabled})
        enabled->setText(UIText(380));

    std::initializer_list<std::pair<QLabel*, int>> labels = {
        {lbl_O2_Low_Alarm, 915},        {lbl_O2_Ceiling_Alarm, 916},   {lbl_TOX1_Ceiling_Alarm, 910},
        {lbl_TOX1_Stel_Alarm, 911},     {lbl_TOX1_Twa_Alarm, 912},     {lbl_TOX2_Ceiling_Alarm, 910},
        {lbl_TOX2_Stel_Alarm, 911},     {lbl_TOX2_Twa_Alarm, 912},     {lbl_TOX3_Ceiling_Alarm, 910},
        {lbl_TOX3_Stel_Alarm, 911},     {lbl_TOX3_Twa_Alarm, 912},     {lbl_Dilution_Low_Alarm, 812},
        {lbl_Dilution_Ceiling_Alarm, 813}, {lbl_Unit_Serial_Number, 399}, {lbl_Date, 333},
        {lbl_Time, 334},                {lbl_DL_Interval, 335},        {lbl_Sensor_Type, 338},
        {lbl_Serial_Number, 339},       {lbl_Warranty_Exp, 340},       {lbl_SS_Due_Date, 341},
        {lbl_Current_User, 331},        {lbl_Current_Location, 332}};
    for (const auto& [label, text] : labels) label->setText(UIText(text));
    for (const auto& [label, gas] : {std::pair{lbl_TOX1_Autocal, GasNameTOX1}, {lbl_TOX2_Autocal, GasNameTOX2},
                                     {lbl_TOX3_Autocal, GasNameTOX3}})
        label->setText(SensorCaption(gas));

    txt_Sensor_name_O2->setText(GasNameO2);
    txt_Sensor_name_TOX1->setText(GasNameTOX1);
    txt_Sensor_name_TOX2->setText(GasNameTOX2);
    txt_Sensor_name_TOX3->setText(GasNameTOX3);
    const ConfigFamily* family = Family();
    if (!IsName({"Vexa Ultra"}) && family && family->CalReminderInterval)
        txt_Cal_Remind_Interval->setText(Format(*family->CalReminderInterval, " #0 ") + UIText(104));

    // Every grid gets the heading in column 0; the O2 grid gets no column 1 heading.
    for (MSFlexGrid* grid : {grd_O2CalDates, grd_LELCalDates, grd_TOX1CalDates, grd_TOX2CalDates, grd_TOX3CalDates})
        SetHeading(grid, 0, UIText(428));
    for (MSFlexGrid* grid : {grd_LELCalDates, grd_TOX1CalDates, grd_TOX2CalDates, grd_TOX3CalDates})
        SetHeading(grid, 1, UIText(960));
    for (int slot : {ConfigSlot::TOX1, ConfigSlot::TOX2})
        if (gasSwitched_[slot]) RedrawGasSlot(slot);
    // Lets the new captions paint before the call returns.
    QCoreApplication::processEvents();
}

void frmVexaConfig::TranslateAfterLanguageChange() {
    // Captions first, then the family re-translates the values it loaded that contain words.
    LoadFormTranslation();
    const ConfigFamily* family = Family();
    if (family && family->TranslateLoadedValues) family->TranslateLoadedValues(*this);
}

void frmVexaConfig::ShowModifiedStatus() { ShowStatusText(lbl_Upload_Status, true, Bgr::Red, UIText(347)); }

void frmVexaConfig::ShowInstrumentStatus() { ShowStatusText(lbl_Upload_Status, true, Bgr::Green, UIText(907)); }

// ---- Commands ---------------------------------------------------------------------------

void frmVexaConfig::sst_Config_Tabs_Click(int index) {
    // Tabs 0 to 6 map to contexts 1018 to 1024; other indexes, including -1 when no tab is
    // current, leave the context unchanged.
    if (index >= 0 && index <= UserLocationsTab) sst_Config_Tabs->setProperty("HelpContextID", FirstHelpContext + index);
}

// A number typed into the spinner or identity box that has the focus is
// taken before the dialog closes, even when Upload was chosen from the
// keyboard; a refused entry keeps the dialog open.
bool frmVexaConfig::CommitFocusedEntry() {
    // Null when no widget of the dialog has the focus; both casts then fail and the entry counts
    // as taken.
    QWidget* focused = focusWidget();
    if (auto* spinner = qobject_cast<NumericSpinner*>(focused)) return spinner->CommitEdit();
    if (auto* box = qobject_cast<QLineEdit*>(focused)) return LeaveIdentityBox(box);
    return true;
}

void frmVexaConfig::CB_Click(int index) {
    switch (index) {
        case 0: {
            // The cursor changes back when hourglass leaves this scope, after printing finishes.
            WaitCursor hourglass;
            // Disables the whole dialog for the duration of the print so that no click arrives
            // mid-print.
            setEnabled(false);
            if (const int model = PrintModelCode(SelectedInstrumentName); model != 0)
                PrintCurrentConfiguration(model, SelectedInstrumentName);
            setEnabled(true);
            break;
        }
        case 1:
            // A refused entry leaves the dialog open with nothing else done.
            if (!CommitFocusedEntry()) return;
            // Handles pending events after the commit, before the result is set and the lists are
            // read.
            QCoreApplication::processEvents();
            ConfigFormResult = ConfigResult::Upload;
            // The lists are copied before the installed-sensor check and the close, so the family
            // uploads what the dialog shows.
            CopyListsBack();
            CheckInstalledSensorChange();
            close();
            break;
        case 2:
            ConfigFormResult = ConfigResult::Cancel;
            close();
            break;
        case 3: VU_RestoreAlarmDefaults(); break;
        case 4: VU_SetToCurrentTimeDate(); break;
        case 5: VU_EditLocation(); break;
        case 6: VU_EditUserName(); break;
        case 7: VU_NewUserName(); break;
        case 8: VU_NewLocation(); break;
        case 9: VU_RestoreCalGasDefaults(); break;
        // Closes with the TurnOff result.
        case 10:
            ConfigFormResult = ConfigResult::TurnOff;
            close();
            break;
        case 16:
            // Button 16 is shown only when the family has an export routine; the check guards
            // against a missing one anyway.
            if (const ConfigFamily* family = Family(); family && family->ExportCalibrationHistory) {
                WaitCursor hourglass;
                family->ExportCalibrationHistory();
            }
            break;
        default: break;
    }
}

// Upload copies the dialog's lists back into the family's name lists.
void frmVexaConfig::CopyListsBack() {
    const ConfigFamily* family = Family();
    // Only multi-gas families copy their lists; every other family keeps its records as they are.
    if (!family || !IsMultiGas()) return;
    // The Vexa 5 uses code 5, the Vexa Ultra uses CurrentNameModelCode, and the other multi-gas
    // families use 1.
    const int modelCode = IsName({"Vexa 5"}) ? 5 : IsName({"Vexa Ultra"}) ? CurrentNameModelCode : 1;
    CopyUserListFromConfigForm(UserList(), modelCode, NameSlotCount(true), family->UserNames);
    CopyLocationListFromConfigForm(LocationList(), modelCode, NameSlotCount(false), family->LocationNames);
}

void frmVexaConfig::mnuFileItem_Click(int index) {
    // Items 4 and 6 are the only ones with actions here; all other indexes do nothing.
    if (index == 4) {
        ShowOptionsDialog();
    } else if (index == 6) {
        // Only multi-gas families record Cancel; the others close with the result they already
        // had.
        if (IsMultiGas()) ConfigFormResult = ConfigResult::Cancel;
        close();
    }
}

// Choosing a name puts it into the current-name box; only the Vexa Ultra
// keeps that box, so only there does it change what is uploaded.
void frmVexaConfig::NameList_Click(QComboBox* list, QLineEdit* currentBox) {
    // While loading, filling the lists must neither overwrite the current-name box nor mark the
    // configuration modified.
    if (FormIsLoading) return;
    currentBox->setText(list->currentText());
    if (IsName({"Vexa Ultra"})) ShowModifiedStatus();
}

}  // namespace fenlor
