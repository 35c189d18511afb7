/*
 * Builds the configuration dialog of a single-sensor Kiro unit in code and fills it from a
 * KIROConfigBinding whose fields point at the unit's data. The constructor creates four tab pages,
 * the status line and the command buttons, then fills them: FillO2 or FillTox, chosen by the TWA
 * marker, then FillCommon, then LoadFormTranslation for the captions. The green status line is
 * painted only after filling, and event handlers are connected after that. LoadFormTranslation
 * runs again on each language change. SetBit changes one option bit and turns the status line red.
 */
#include "config_editor/frmKIROConfig.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/LanguageChange.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/frmSearchOptions.h"
#include "platform/AnsiText.h"
#include "platform/Beep.h"
#include "platform/Dialogs.h"
#include "platform/MenuBar.h"
#include "platform/SpinButton.h"
#include "platform/TypingRules.h"
#include "platform/WaitCursor.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

// A TWA alarm field holding this value marks the unit as the O2 model, and IsO2Model tests only
// this.
constexpr quint16 O2TwaMark = 0xFFFF;
// Bit positions in the option flag byte: the decimal point uses bit 0, the alarm latch bit 2, and
// the off-display name bit 3.
constexpr int DecimalPointBit = 0, LatchBit = 2, OffNameBit = 3;
// The number of gas names the sensor-type box offers: 6 from list 2 and 10 from any other list.
constexpr int List1Offered = 10, List2Offered = 6;
// The zero calibration time of a sensor never calibrated.
constexpr std::array<quint8, 4> NeverCalibrated{0x59, 0xF1, 0x0F, 0xF0};

// Tenths(125) gives "12.5" and Tenths(-5) gives "-0.5", always with one decimal.
QString Tenths(int tenths) { return QString::number(tenths / 10.0, 'f', 1); }
// Two(7) gives "07", while Two(123) stays "123" because rightJustified only pads and never cuts.
QString Two(int n) { return QString::number(n).rightJustified(2, '0'); }
// Minutes and seconds with a leading space: IntervalText(125) gives " 02:05", and 3600 gives "
// 60:00" because the minutes never roll over into hours.
QString IntervalText(int seconds) { return " " + Two(seconds / 60) + ":" + Two(seconds % 60); }
// The Language setting is compared case-insensitively, so "english" also counts.
bool IsEnglish() { return Language.toUpper() == "ENGLISH"; }

int ListNumber(quint8 sensorCode) { return KU_SensorListNumber(sensorCode); }

// The box is read-only and centred, so its text changes only when the program sets it.
QLineEdit* LockedBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

SpinButton* Spin(QWidget* parent, const QString& name) {
    auto* spin = new SpinButton(parent);
    spin->setObjectName(name);
    return spin;
}

template <class T>
T* Named(QWidget* parent, const QString& name, const QString& text = {}) {
    // The if constexpr picks setTitle for types that have it, such as group boxes, and otherwise
    // setText. A type with neither gets only its object name, and the default text is empty.
    auto* w = new T(parent);
    w->setObjectName(name);
    if constexpr (requires { w->setTitle(text); }) w->setTitle(text);
    else if constexpr (requires { w->setText(text); }) w->setText(text);
    return w;
}

// A row of a box and its whole-unit and tenths (or minutes and seconds) spin
// buttons.
QWidget* SpinRow(QWidget* parent, QLineEdit* box, SpinButton* whole, SpinButton* part) {
    // The three widgets are re-parented into a new margin-free row in the order box, whole, part,
    // so the caller's original parents do not matter.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(whole), static_cast<QWidget*>(part)}) {
        w->setParent(row);
        layout->addWidget(w);
    }
    return row;
}

void ShowRow(std::initializer_list<QWidget*> widgets, bool shown) {
    for (QWidget* w : widgets) w->setVisible(shown);
}

// The colour is set before the text. repaint draws at once rather than waiting for the event loop,
// which matters while the constructor holds the wait cursor.
void Paint(QLineEdit* box, quint32 colour, const QString& text) {
    SetForeColour(box, QPalette::Text, colour);
    box->setText(text);
    box->repaint();
}

}  // namespace

frmKIROConfig::frmKIROConfig(KIROConfigBinding binding, QWidget* parent) : QDialog(parent), b_(std::move(binding)) {
    setObjectName("frmKIROConfig");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* menuBar = new MenuBar(this);
    layout->setMenuBar(menuBar);
    QMenu* file = menuBar->addMenu(QString());
    file->setObjectName("mnu_File");
    // Odd items become separators, so only the even items 0, 2, 4 and 6 are commands.
    // LoadFormTranslation captions those four, and 0, 2 and 4 also get shortcuts below.
    for (int i = 0; i < int(mnu_FileItem.size()); ++i) {
        mnu_FileItem[i] = file->addAction(QString());
        mnu_FileItem[i]->setObjectName(QStringLiteral("mnu_FileItem(%1)").arg(i));
        mnu_FileItem[i]->setSeparator(i % 2 == 1);
    }
    mnu_FileItem[0]->setShortcut(QKeySequence("Ctrl+O"));
    mnu_FileItem[2]->setShortcut(QKeySequence("Ctrl+A"));
    mnu_FileItem[4]->setShortcut(QKeySequence("Ctrl+Z"));

    sst_KIROConfiguration = Named<QTabWidget>(this, "sst_KIROConfiguration");
    layout->addWidget(sst_KIROConfiguration);
    // The pages are added in this order, which gives the tab indexes 0 to 3 that
    // LoadFormTranslation captions.
    BuildSensorPage();
    BuildDataloggerPage();
    BuildFeaturesPage();
    BuildCalibrationPage();
    txt_Displayed_Config_From = Named<QLineEdit>(this, "txt_Displayed_Config_From");
    txt_Displayed_Config_From->setReadOnly(true);
    layout->addWidget(txt_Displayed_Config_From);
    BuildCommands();
    layout->addWidget(fra_CommandButtons);
    // Integer division gives a starting size of 486 by 366.
    resize(7300 / 15, 5500 / 15);

    const WaitCursor wait;
    // Filling happens before ConnectEvents, so the setText and setChecked calls made while filling
    // run with no handler connected.
    KU_LoadConfigurationForm();
    Paint(txt_Displayed_Config_From, Bgr::Green, UITexts[907]);
    ConnectEvents();
    // Every later language change reruns only the captions and leaves the filled values alone.
    OnLanguageChange(this, [this] { LoadFormTranslation(); });
}

// ---- Pages -------------------------------------------------------------------------------------

void frmKIROConfig::BuildSensorPage() {
    auto* page = new QWidget;
    sst_KIROConfiguration->addTab(page, QString());
    auto* pageLayout = new QVBoxLayout(page);
    fra_Sensor_Information = Named<QGroupBox>(page, "fra_Sensor_Information");
    pageLayout->addWidget(fra_Sensor_Information);
    auto* grid = new QGridLayout(fra_Sensor_Information);
    lbl_SensorType = Named<QLabel>(fra_Sensor_Information, "lbl_SensorType");
    cbo_SensorType = Named<QComboBox>(fra_Sensor_Information, "cbo_SensorType");
    SetForeColour(cbo_SensorType, QPalette::Text, Bgr::Green);
    grid->addWidget(lbl_SensorType, 0, 0);
    grid->addWidget(cbo_SensorType, 0, 1);
    // Each alarm row gets a bold red label, a locked box and two spin buttons. The object names
    // always carry "TOX1_", even on the O2 model.
    const auto alarm = [&](int row, const QString& stem, QLabel*& label, QLineEdit*& box, SpinButton*& whole,
                           SpinButton*& tenths) {
        label = Named<QLabel>(fra_Sensor_Information, "lbl_TOX1_" + stem);
        SetForeColour(label, QPalette::WindowText, Bgr::Red);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        box = LockedBox(fra_Sensor_Information, "txt_TOX1_" + stem);
        whole = Spin(fra_Sensor_Information, "spn_TOX1_" + stem);
        tenths = Spin(fra_Sensor_Information, "spn_TOX1_" + stem + "_Dec");
        grid->addWidget(label, row, 0);
        grid->addWidget(SpinRow(fra_Sensor_Information, box, whole, tenths), row, 1);
    };
    // These are rows 1 to 3, below the sensor type in row 0.
    alarm(1, "Ceiling_Alarm", lbl_TOX1_Ceiling_Alarm, txt_TOX1_Ceiling_Alarm, spn_TOX1_Ceiling_Alarm,
          spn_TOX1_Ceiling_Alarm_Dec);
    alarm(2, "Stel_Alarm", lbl_TOX1_Stel_Alarm, txt_TOX1_Stel_Alarm, spn_TOX1_Stel_Alarm, spn_TOX1_Stel_Alarm_Dec);
    alarm(3, "Twa_Alarm", lbl_TOX1_Twa_Alarm, txt_TOX1_Twa_Alarm, spn_TOX1_Twa_Alarm, spn_TOX1_Twa_Alarm_Dec);
}

void frmKIROConfig::BuildDataloggerPage() {
    auto* page = new QWidget;
    sst_KIROConfiguration->addTab(page, QString());
    auto* pageLayout = new QVBoxLayout(page);
    fra_Datalogger = Named<QGroupBox>(page, "fra_Datalogger");
    auto* grid = new QGridLayout(fra_Datalogger);
    lbl_DL_Interval = Named<QLabel>(fra_Datalogger, "lbl_DL_Interval");
    txt_DL_interval = LockedBox(fra_Datalogger, "txt_DL_interval");
    spn_DL_Interval = Spin(fra_Datalogger, "spn_DL_Interval");
    spn_DL_Interval_Sec = Spin(fra_Datalogger, "spn_DL_Interval_Sec");
    lbl_SerialNumber = Named<QLabel>(fra_Datalogger, "lbl_SerialNumber");
    txt_Unit_Serial_Num = Named<QLineEdit>(fra_Datalogger, "txt_Unit_Serial_Num");
    // The user may type at most 5 characters, but a longer serial the program puts in still shows
    // whole.
    LimitTyping(*txt_Unit_Serial_Num, 5);
    grid->addWidget(lbl_DL_Interval, 0, 0);
    grid->addWidget(SpinRow(fra_Datalogger, txt_DL_interval, spn_DL_Interval, spn_DL_Interval_Sec), 0, 1);
    grid->addWidget(lbl_SerialNumber, 1, 0);
    grid->addWidget(txt_Unit_Serial_Num, 1, 1);
    pageLayout->addWidget(fra_Datalogger);

    fra_Instrument = Named<QGroupBox>(page, "fra_Instrument");
    auto* instrument = new QVBoxLayout(fra_Instrument);
    fra_InstrumentID = Named<QGroupBox>(fra_Instrument, "fra_InstrumentID");
    txt_Unit_ID = Named<QLineEdit>(fra_InstrumentID, "txt_Unit_ID");
    // The user may type at most 31 characters into the Unit ID.
    LimitTyping(*txt_Unit_ID, 31);
    (new QVBoxLayout(fra_InstrumentID))->addWidget(txt_Unit_ID);
    fra_DisplayName = Named<QGroupBox>(fra_Instrument, "fra_DisplayName");
    opt_Offname_Enabled = Named<QRadioButton>(fra_DisplayName, "opt_Offname_Enabled");
    opt_Offname_Disabled = Named<QRadioButton>(fra_DisplayName, "opt_Offname_Disabled");
    txt_Offname = Named<QLineEdit>(fra_DisplayName, "txt_Offname");
    // The user may type at most 4 characters of the off-display name.
    LimitTyping(*txt_Offname, 4);
    auto* names = new QHBoxLayout(fra_DisplayName);
    names->addWidget(opt_Offname_Enabled);
    names->addWidget(opt_Offname_Disabled);
    names->addWidget(txt_Offname);
    instrument->addWidget(fra_InstrumentID);
    instrument->addWidget(fra_DisplayName);
    pageLayout->addWidget(fra_Instrument);
}

void frmKIROConfig::BuildFeaturesPage() {
    auto* page = new QWidget;
    sst_KIROConfiguration->addTab(page, QString());
    auto* grid = new QGridLayout(page);
    // The lambda writes each new button back through the given member pointer and returns the
    // filled frame.
    const auto options = [&](const QString& frameName, std::initializer_list<std::pair<QRadioButton**, QString>> opts) {
        auto* frame = Named<QGroupBox>(page, frameName);
        auto* layout = new QVBoxLayout(frame);
        for (const auto& [option, name] : opts) {
            *option = Named<QRadioButton>(frame, name);
            layout->addWidget(*option);
        }
        return frame;
    };
    fra_Oper_Mode = options("fra_Oper_Mode", {{&opt_Oper_Mode_Tech, "opt_Oper_Mode_Tech"},
                                              {&opt_Oper_Mode_Basic, "opt_Oper_Mode_Basic"},
                                              {&opt_Oper_Mode_OK, "opt_Oper_Mode_OK"}});
    fra_Alarm_Latch = options("fra_Alarm_Latch", {{&opt_Alarm_Latch_Enabled, "opt_Alarm_Latch_Enabled"},
                                                  {&opt_Alarm_Latch_Disabled, "opt_Alarm_Latch_Disabled"}});
    fra_Tox1_Dec_Pt = options("fra_Tox1_Dec_Pt", {{&opt_TOX1_Dec_Pt_Enabled, "opt_TOX1_Dec_Pt_Enabled"},
                                                  {&opt_TOX1_Dec_Pt_Disabled, "opt_TOX1_Dec_Pt_Disabled"}});
    fra_Security_Beep_Interval = Named<QGroupBox>(page, "fra_Security_Beep_Interval");
    txt_Security_Beep_Interval = LockedBox(fra_Security_Beep_Interval, "txt_Security_Beep_Interval");
    spn_Security_Beep_Interval = Spin(fra_Security_Beep_Interval, "spn_Security_Beep_Interval");
    spn_Security_Beep_Interval_Sec = Spin(fra_Security_Beep_Interval, "spn_Security_Beep_Interval_Sec");
    (new QVBoxLayout(fra_Security_Beep_Interval))
        ->addWidget(SpinRow(fra_Security_Beep_Interval, txt_Security_Beep_Interval, spn_Security_Beep_Interval,
                            spn_Security_Beep_Interval_Sec));
    grid->addWidget(fra_Oper_Mode, 0, 0);
    grid->addWidget(fra_Alarm_Latch, 0, 1);
    grid->addWidget(fra_Tox1_Dec_Pt, 1, 0);
    grid->addWidget(fra_Security_Beep_Interval, 1, 1);
}

void frmKIROConfig::BuildCalibrationPage() {
    auto* page = new QWidget;
    sst_KIROConfiguration->addTab(page, QString());
    auto* pageLayout = new QVBoxLayout(page);
    fra_AutoCal = Named<QGroupBox>(page, "fra_AutoCal");
    lbl_TOX1_Autocal = Named<QLabel>(fra_AutoCal, "lbl_TOX1_Autocal");
    txt_TOX1_Autocal = LockedBox(fra_AutoCal, "txt_TOX1_Autocal");
    spn_TOX1_AutoCal = Spin(fra_AutoCal, "spn_TOX1_AutoCal");
    spn_TOX1_AutoCal_Dec_Pt = Spin(fra_AutoCal, "spn_TOX1_AutoCal_Dec_Pt");
    auto* autocal = new QHBoxLayout(fra_AutoCal);
    autocal->addWidget(lbl_TOX1_Autocal);
    autocal->addWidget(SpinRow(fra_AutoCal, txt_TOX1_Autocal, spn_TOX1_AutoCal, spn_TOX1_AutoCal_Dec_Pt));
    fra_Last_Cal = Named<QGroupBox>(page, "fra_Last_Cal");
    auto* grid = new QGridLayout(fra_Last_Cal);
    lbl_TOX1_Last_Zero = Named<QLabel>(fra_Last_Cal, "lbl_TOX1_Last_Zero");
    txt_TOX1_Zero_Cal = LockedBox(fra_Last_Cal, "txt_TOX1_Zero_Cal");
    lbl_TOX1_Last_Span = Named<QLabel>(fra_Last_Cal, "lbl_TOX1_Last_Span");
    txt_TOX1_Last_Span = LockedBox(fra_Last_Cal, "txt_TOX1_Last_Span");
    for (QLineEdit* box : {txt_TOX1_Zero_Cal, txt_TOX1_Last_Span}) SetForeColour(box, QPalette::Text, Bgr::Green);
    grid->addWidget(lbl_TOX1_Last_Zero, 0, 0);
    grid->addWidget(txt_TOX1_Zero_Cal, 0, 1);
    grid->addWidget(lbl_TOX1_Last_Span, 1, 0);
    grid->addWidget(txt_TOX1_Last_Span, 1, 1);
    pageLayout->addWidget(fra_AutoCal);
    pageLayout->addWidget(fra_Last_Cal);
}

void frmKIROConfig::BuildCommands() {
    fra_CommandButtons = Named<QGroupBox>(this, "fra_CommandButtons");
    auto* row = new QHBoxLayout(fra_CommandButtons);
    // Only buttons 1, 0 and 3 are created, placed left to right in that order. LoadFormTranslation
    // likewise captions only these three.
    for (const int i : {1, 0, 3}) {
        CB[std::size_t(i)] = Named<QPushButton>(fra_CommandButtons, QStringLiteral("CB(%1)").arg(i));
        row->addWidget(CB[std::size_t(i)]);
    }
}

// ---- Captions and filling ----------------------------------------------------------------------

bool frmKIROConfig::IsO2Model() const { return *b_.TwaAlarm == O2TwaMark; }

// The title depends only on the TWA marker, not on the sensor type.
QString frmKIROConfig::ModelName() const {
    return IsO2Model() ? QStringLiteral("Ozvi Ultra") : QStringLiteral("Kiro Ultra");
}

void frmKIROConfig::LoadFormTranslation() {
    setWindowTitle(ModelName() + " " + UITexts[400]);
    if (auto* file = findChild<QMenu*>("mnu_File")) file->setTitle(UITexts[300]);
    mnu_FileItem[0]->setText(UITexts[301]);
    mnu_FileItem[2]->setText(UITexts[302]);
    mnu_FileItem[4]->setText(UITexts[303]);
    mnu_FileItem[6]->setText(UITexts[304]);
    CB[0]->setText(UITexts[313]);
    CB[1]->setText(UITexts[312]);
    CB[3]->setText(CancelCaption);
    // Tab 0 is Sensor, 1 Datalogger, 2 Features and 3 Calibration, matching the build order.
    for (const auto& [page, text] : {std::pair{0, 309}, {1, 306}, {2, 307}, {3, 890}})
        sst_KIROConfiguration->setTabText(page, UITexts[text]);
    const std::pair<QGroupBox*, int> frames[] = {
        {fra_Sensor_Information, 741}, {fra_Datalogger, 306}, {fra_Instrument, 893}, {fra_InstrumentID, 894},
        {fra_DisplayName, 895}, {fra_Oper_Mode, 323}, {fra_Alarm_Latch, 324}, {fra_Tox1_Dec_Pt, 868},
        {fra_Security_Beep_Interval, 325}, {fra_AutoCal, 426}, {fra_Last_Cal, 898}};
    for (const auto& [frame, text] : frames) frame->setTitle(UITexts[text]);
    const std::pair<QLabel*, int> labels[] = {{lbl_SensorType, 755}, {lbl_DL_Interval, 891}, {lbl_SerialNumber, 892},
                                              {lbl_TOX1_Last_Zero, 899}, {lbl_TOX1_Last_Span, 900}};
    for (const auto& [label, text] : labels) label->setText(UITexts[text]);
    const std::pair<QRadioButton*, int> options[] = {
        {opt_Offname_Enabled, 896}, {opt_Offname_Disabled, 897}, {opt_Oper_Mode_Tech, 438},
        {opt_Oper_Mode_Basic, 439}, {opt_Oper_Mode_OK, 440}, {opt_Alarm_Latch_Enabled, 345},
        {opt_Alarm_Latch_Disabled, 346}, {opt_TOX1_Dec_Pt_Enabled, 345}, {opt_TOX1_Dec_Pt_Disabled, 346}};
    for (const auto& [option, text] : options) option->setText(UITexts[text]);
    // The O2 model captions only the ceiling and STEL labels, because FillO2 hides the TWA row.
    if (IsO2Model()) {
        lbl_TOX1_Ceiling_Alarm->setText(UITexts[915]);
        lbl_TOX1_Stel_Alarm->setText(UITexts[916]);
    } else {
        // The gas name goes before the label text for list-2 sensors or in English, and after it
        // otherwise.
        SetAlarmLabels(ListNumber(*b_.SensorCode) == 2 || IsEnglish());
    }
}

void frmKIROConfig::SetAlarmLabels(bool gasFirst) {
    const std::pair<QLabel*, int> labels[] = {
        {lbl_TOX1_Ceiling_Alarm, 910}, {lbl_TOX1_Stel_Alarm, 911}, {lbl_TOX1_Twa_Alarm, 912}};
    for (const auto& [label, text] : labels)
        label->setText(gasFirst ? gasName_ + UITexts[text] : UITexts[text] + " " + gasName_);
}

QString frmKIROConfig::LevelText(int tenths, bool spun) const {
    if (IsO2Model()) return " " + Tenths(tenths) + "%";
    return (spun ? " " : "") + Tenths(tenths) + " ppm";
}

// Translation comes last because SetAlarmLabels reads gasName_, which FillO2 or FillTox has just
// set.
void frmKIROConfig::KU_LoadConfigurationForm() {
    if (IsO2Model()) FillO2();
    else FillTox();
    FillCommon();
    LoadFormTranslation();
}

// The O2 model gets a single fixed, disabled sensor type and no TWA row. Of the calibration
// controls it shows only the last-zero time, and its auto-calibration frame is hidden.
void frmKIROConfig::FillO2() {
    cbo_SensorType->clear();
    cbo_SensorType->addItem(QStringLiteral("O2"));
    cbo_SensorType->setCurrentIndex(0);
    cbo_SensorType->setEnabled(false);
    gasName_ = QStringLiteral("O2");
    txt_TOX1_Ceiling_Alarm->setText(LevelText(*b_.CeilingAlarm, false));
    txt_TOX1_Stel_Alarm->setText(LevelText(*b_.StelAlarm, false));
    ShowRow({lbl_TOX1_Twa_Alarm, txt_TOX1_Twa_Alarm, spn_TOX1_Twa_Alarm, spn_TOX1_Twa_Alarm_Dec}, false);
    ShowRow({lbl_TOX1_Last_Zero, txt_TOX1_Zero_Cal}, true);
    ShowRow({lbl_TOX1_Last_Span, txt_TOX1_Last_Span}, false);
    txt_TOX1_Zero_Cal->setText(b_.FormatTime(*b_.ZeroCalTime));
    fra_AutoCal->setVisible(false);
}

void frmKIROConfig::FillTox() {
    // The list number comes from the unit's sensor code through KU_SensorListNumber, and it picks
    // both the offered names and the count.
    const int list = ListNumber(*b_.SensorCode);
    cbo_SensorType->clear();
    cbo_SensorType->setEnabled(true);
    for (int i = 0; i < (list == 2 ? List2Offered : List1Offered); ++i)
        cbo_SensorType->addItem(KU_SensorGasLists[std::size_t(list)][std::size_t(i)]);
    // A type beyond the entries offered selects nothing; its name still shows.
    cbo_SensorType->setCurrentIndex(*b_.SensorTypeIndex < cbo_SensorType->count() ? *b_.SensorTypeIndex : -1);
    // The gas name is looked up up to KU_SensorNamesPerList, even past the entries offered in the
    // box. A higher index leaves the name empty.
    gasName_ = *b_.SensorTypeIndex < KU_SensorNamesPerList
                   ? KU_SensorGasLists[std::size_t(list)][*b_.SensorTypeIndex]
                   : QString();
    txt_TOX1_Ceiling_Alarm->setText(LevelText(*b_.CeilingAlarm, false));
    txt_TOX1_Stel_Alarm->setText(LevelText(*b_.StelAlarm, false));
    txt_TOX1_Twa_Alarm->setText(LevelText(*b_.TwaAlarm, false));
    ShowRow({lbl_TOX1_Twa_Alarm, txt_TOX1_Twa_Alarm, spn_TOX1_Twa_Alarm, spn_TOX1_Twa_Alarm_Dec}, true);
    ShowRow({lbl_TOX1_Last_Zero, txt_TOX1_Zero_Cal, lbl_TOX1_Last_Span, txt_TOX1_Last_Span}, true);
    // A zero-calibration time equal to NeverCalibrated only beeps, and its formatted text is still
    // shown.
    if (*b_.ZeroCalTime == NeverCalibrated) Beep();
    txt_TOX1_Zero_Cal->setText(b_.FormatTime(*b_.ZeroCalTime));
    txt_TOX1_Last_Span->setText(b_.FormatTime(*b_.SpanCalTime));
    fra_AutoCal->setVisible(true);
    // The auto-calibration label carries only the gas name.
    lbl_TOX1_Autocal->setText(gasName_);
    txt_TOX1_Autocal->setText(LevelText(*b_.AutoCalLevel, true));
}

void frmKIROConfig::FillCommon() {
    // An HCN sensor type cannot be changed. This runs after FillTox has enabled the box.
    if (cbo_SensorType->currentText().trimmed() == "HCN") cbo_SensorType->setEnabled(false);
    // The last-calibration frame is hidden when the data came from a file.
    fra_Last_Cal->setVisible(!b_.FromFile);
    // An interval of 0 shows text 449 in green; any other value shows black " mm:ss".
    const auto interval = [](QLineEdit* box, int seconds) {
        if (seconds == 0) Paint(box, Bgr::Green, UITexts[449]);
        else Paint(box, Bgr::Black, IntervalText(seconds));
    };
    interval(txt_DL_interval, *b_.DataLogInterval);
    interval(txt_Security_Beep_Interval, *b_.BeepInterval);
    // The byte is read once, and the decimal point, latch and off-display name all come from this
    // copy.
    const quint8 flags = *b_.OptionFlags;
    (flags >> DecimalPointBit & 1 ? opt_TOX1_Dec_Pt_Enabled : opt_TOX1_Dec_Pt_Disabled)->setChecked(true);
    // The decimal-point option is greyed out on the O2 model but still shows the checked state
    // from bit 0.
    for (QWidget* w : {static_cast<QWidget*>(fra_Tox1_Dec_Pt), static_cast<QWidget*>(opt_TOX1_Dec_Pt_Enabled),
                       static_cast<QWidget*>(opt_TOX1_Dec_Pt_Disabled)})
        w->setEnabled(!IsO2Model());
    // Mode 2 selects OK and mode 1 Basic; any other value falls to Tech.
    const quint8 mode = *b_.OperatingMode;
    (mode == 2 ? opt_Oper_Mode_OK : mode == 1 ? opt_Oper_Mode_Basic : opt_Oper_Mode_Tech)->setChecked(true);
    (flags >> LatchBit & 1 ? opt_Alarm_Latch_Enabled : opt_Alarm_Latch_Disabled)->setChecked(true);
    // The name box can be typed in only while the off-display name bit is set.
    const bool offName = flags >> OffNameBit & 1;
    (offName ? opt_Offname_Enabled : opt_Offname_Disabled)->setChecked(true);
    txt_Offname->setEnabled(offName);
    // The decoded name is kept trimmed in offNameText_ as well as shown.
    offNameText_ = b_.DecodeOffName(*b_.OffName).trimmed();
    txt_Offname->setText(offNameText_);
    // The Unit ID is converted from ANSI and trimmed, and the serial number is shown in decimal.
    txt_Unit_ID->setText(FromAnsi(*b_.UnitID).trimmed());
    txt_Unit_Serial_Num->setText(QString::number(*b_.SerialNumber));
}

// The status line turns red with text 347 to mark that the configuration has been edited.
void frmKIROConfig::MarkModified() { Paint(txt_Displayed_Config_From, Bgr::Red, UITexts[347]); }

// MarkModified runs even when the bit already had the requested value. For example, with the field
// at 0x01, bit 2 on gives 0x05, and bit 2 off then returns it to 0x01. The bit must lie in 0 to 7
// to fit the quint8 mask.
void frmKIROConfig::SetBit(quint8* field, int bit, bool on) {
    MarkModified();
    if (on) *field |= quint8(1 << bit);
    else *field &= quint8(~(1 << bit));
}

}  // namespace fenlor
