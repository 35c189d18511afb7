// The printed configuration report: the label and settings records built in
// memory from the dialog's controls, then handed to the report engine.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <algorithm>

#include "config_editor/ConfigFamilies.h"
#include "config_editor/ConfigReport.h"
#include "config_editor/frmVexaConfig.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/MSFlexGrid.h"
#include "platform/NumericSpinner.h"
#include "platform/RuntimeError.h"
#include "platform/WaitCursor.h"

namespace fenlor {

namespace {

// The report design's file name. It is joined to ReportsDir for the existence check in
// PrintCurrentConfiguration and for the error text, and passed on to Print as given.
const QString Design = QStringLiteral("VexaConfig.rpt");
// The base name passed to Print. The error text shows it as DataDir + DatabaseBase + ".db".
const QString DatabaseBase = QStringLiteral("VexaConfig");
// A single space, written to every field that should print nothing. The field then still has a
// value and stays in the filled row; Records::Filled leaves out any field that was never set.
const QString Blank = QStringLiteral(" ");
const QString CrLf = QStringLiteral("\r\n");
constexpr int CalDateRows = 8;  // each sensor table has eight zero and eight span dates
// The number of User_n fields in Settings_Users, and also the cap on users_.
constexpr int UserFields = 15;
// The number of Location_n fields in Settings_Locations, and also the cap on locations_.
constexpr int LocationFields = 20;

// Works on a copy, so the control's own text is never changed by TrimOrBlank. The overloads below
// only pick which text of a control to read.
QString Shown(const QString& text) {
    QString value = text;
    TrimOrBlank(value);
    return value;
}
QString Shown(const QLineEdit* box) { return Shown(box->text()); }
QString Shown(const QLabel* label) { return Shown(label->text()); }
QString Shown(const NumericSpinner* spinner) { return Shown(spinner->Text()); }
QString Shown(const QComboBox* list) { return Shown(list->currentText()); }
// Unlike TrueOrFalse, which always writes the fixed English words, this picks its text from the
// UIText table (433 when checked, 434 when not).
QString EnabledOrDisabled(const QCheckBox* box) { return UIText(box->isChecked() ? 433 : 434); }
QString TrueOrFalse(const QCheckBox* box) { return box->isChecked() ? QStringLiteral("True") : QStringLiteral("False"); }

// A control the dialog shows for the model: neither it nor a frame around it
// is hidden, whichever tab is up.
bool IsShown(const QWidget* control) {
    // Climbs from the control through its parents and stops below the window. The page test comes
    // before the hidden test for the same widget, so a tab page that is hidden only because
    // another tab is up still counts as shown.
    for (const QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<const QStackedWidget*>(w->parentWidget())) return true;  // a tab's page
        if (w->isHidden()) return false;
    }
    // The walk reached the window without meeting a page or a hidden widget, so the control is
    // shown. A null control skips the loop and gives false, which makes KiroShows false for a
    // spinner findChild did not find.
    return control != nullptr;
}

// A version as its caption shows it: the text after the label's colon, and
// of that the text after its first "v" when it has one ("Firmware:  v 1.82"
// gives "1.82"; "<1.82" stays as it is).
QString VersionShown(const QLabel* caption) {
    QString text = caption->text();
    // Only the first colon counts. A caption with no colon keeps its whole text.
    if (const qsizetype colon = text.indexOf(QLatin1Char(':')); colon >= 0) text = text.mid(colon + 1);
    // The search is case-sensitive and matches any lowercase v, not just a leading one. For
    // example, "Version: 2.0" loses only its colon part and yields " 2.0", because its V is
    // uppercase.
    if (const qsizetype v = text.indexOf(QLatin1Char('v')); v >= 0) text = text.mid(v + 1);
    return Shown(text);
}

// The tables of the report with the one record each is building.
class Records {
public:
    // Each table gets a parallel empty value hash at the same index, so tables_[i] and values_[i]
    // always belong together. User_Logo is declared LongBinary with size 0. Every other field is
    // Text, sized from sizes or 50 by default.
    void Add(const QString& table, const QStringList& fields, const QHash<QString, int>& sizes = {}) {
        ReportTable t{table, {}};
        for (const QString& field : fields) {
            const bool picture = field == QLatin1String("User_Logo");
            t.Fields.push_back({field, picture ? FieldType::LongBinary : FieldType::Text, picture ? 0 : sizes.value(field, 50)});
        }
        tables_.push_back(std::move(t));
        values_.emplace_back();
    }
    // A later Set on the same field overwrites the earlier one. The settings passes rely on this
    // to replace the blanks they write first. Any field name is accepted, but only declared fields
    // ever reach Filled.
    void Set(const QString& table, const QString& field, const QString& value) { values_[Index(table)][field] = value; }
    void SetAll(const QString& table, const QStringList& fields, const QString& value) {
        for (const QString& field : fields) Set(table, field, value);
    }
    // Each table comes out with exactly one row. The row holds the declared fields that received a
    // value, in declaration order; fields never set (User_Logo, TOX3_Warning_Alarm, cal dates past
    // the grid's rows) are simply absent.
    std::vector<FilledReportTable> Filled() const {
        std::vector<FilledReportTable> filled;
        for (std::size_t i = 0; i < tables_.size(); ++i) {
            ReportRow row;
            for (const ReportField& field : tables_[i].Fields)
                if (const auto value = values_[i].constFind(field.Name); value != values_[i].cend())
                    row.emplace_back(field.Name, *value);
            filled.push_back({tables_[i], {row}});
        }
        return filled;
    }

private:
    // A linear search by table name. The table must already have been added, which is why Build
    // runs CreateTables before any Set.
    std::size_t Index(const QString& table) const {
        for (std::size_t i = 0; i < tables_.size(); ++i)
            if (tables_[i].Name == table) return i;
        Q_ASSERT(false);
        return 0;
    }
    std::vector<ReportTable> tables_;
    std::vector<QHash<QString, QString>> values_;
};

// Numbered("User_", 3) gives User_1, User_2, User_3. A count of 0 or less gives an empty list.
QStringList Numbered(const QString& stem, int count) {
    QStringList names;
    for (int n = 1; n <= count; ++n) names << stem + QString::number(n);
    return names;
}

// The sensor places of the report, with their table names and controls.
struct SlotReport {
    QString Prefix;  // "O2", "LEL", "HC", "TOX1" ...
    // The names of the sensor's settings table and labels table in Records.
    QString Settings;
    QString Labels;
    // The dialog's calibration-date grid for this sensor. Column 0 holds zero dates and column 1
    // holds span dates.
    MSFlexGrid* Grid;
    // When false, only the zero-date column is printed.
    bool BothColumns;
};

// Everything the rules ask of the model shown.
class ConfigReport {
public:
    // family_ comes from the form's selected instrument name and may be null. In that case no
    // sensor counts as installed and both lists print nothing. english_ compares Language
    // case-insensitively.
    ConfigReport(const frmVexaConfig& f, int code, const QString& familyName)
        : f_(f), code_(code), familyName_(familyName), family_(FindConfigFamily(f.SelectedInstrumentName)),
          english_(Language.toUpper() == QLatin1String("ENGLISH")) {
        // A sensor counts as installed only when the family exists, has a SensorInstalled
        // callback, and that callback returns true for the slot.
        const auto installed = [this](int slot) { return family_ && family_->SensorInstalled && family_->SensorInstalled(slot); };
        o2_ = installed(ConfigSlot::O2);
        lel_ = installed(ConfigSlot::LEL);
        // HC is considered only for model codes 1 and 3, whatever the family reports.
        hc_ = In({1, 3}) && installed(ConfigSlot::HC);
        tox1_ = installed(ConfigSlot::TOX1);
        tox2_ = installed(ConfigSlot::TOX2);
        // TOX3 is considered only for model codes 3 and 5.
        tox3_ = In({3, 5}) && installed(ConfigSlot::TOX3);
        // The lists print as many entries as the family keeps (the Vexa
        // Ultra's its ten names and the current one); the rest are blank.
        users_ = family_ ? std::min<int>(int(family_->UserNames.size()), UserFields) : 0;
        // For example, a family with ten location names prints Location_1 to Location_10 from the
        // list, and Location_11 to Location_20 print blank.
        locations_ = family_ ? std::min<int>(int(family_->LocationNames.size()), LocationFields) : 0;
    }

    // The order matters. CreateTables must come first because Set finds tables by name. The label
    // passes must precede the settings passes, because HCSettings and ToxSettings overwrite some
    // label fields with blanks, and running the labels later would undo that.
    std::vector<FilledReportTable> Build() {
        CreateTables();
        GeneralLabels();
        DataloggerLabels();
        SensorLabels();
        ListLabels();
        GeneralSettings();
        DataloggerSettings();
        O2Settings();
        LELSettings();
        HCSettings();
        ToxSettings(1);
        ToxSettings(2);
        ToxSettings(3);
        ListSettings(true);
        ListSettings(false);
        return r_.Filled();
    }

private:
    // Tells whether the model code is one of the codes listed.
    bool In(std::initializer_list<int> codes) const { return std::find(codes.begin(), codes.end(), code_) != codes.end(); }
    bool MultiGas() const { return In({1, 3, 4, 5}); }
    bool DorrunSableon() const { return In({8, 12}); }
    bool Kiro() const { return In({9, 10, 13, 14}); }
    // The Kiro models print a row whenever the dialog shows its control.
    bool KiroShows(const QWidget* control) const { return Kiro() && IsShown(control); }
    // A row every model has: a Kiro model prints it only where the dialog
    // shows its control (the KiroLtd has no alarm latch, security beep or
    // datalogger interval to show).
    bool PrintsShown(const QWidget* control) const { return !Kiro() || IsShown(control); }
    QString When(bool condition, const QString& value) const { return condition ? value : Blank; }

    // O2 prints span dates only on the Kiro models. Any prefix other than O2, LEL or HC is treated
    // as a TOX slot, and its last digit picks the grid: "TOX2" gives 2, which is grids[1].
    SlotReport Slot(const QString& prefix) const {
        if (prefix == u"O2") return {prefix, "Settings_O2", "Labels_O2_Sensor", f_.grd_O2CalDates, Kiro()};
        if (prefix == u"LEL") return {prefix, "Settings_LEL", "Labels_LEL_Sensor", f_.grd_LELCalDates, true};
        if (prefix == u"HC") return {prefix, "Settings_HC", "Labels_HC_Sensor", f_.grd_HCCalDates, true};
        MSFlexGrid* grids[] = {f_.grd_TOX1CalDates, f_.grd_TOX2CalDates, f_.grd_TOX3CalDates};
        const int n = prefix.right(1).toInt();
        return {prefix, "Settings_" + prefix, "Labels_" + prefix + "_Sensor", grids[n - 1], true};
    }

    // Declares every table and field the report fills. The order of the Add calls is the order in
    // which Filled returns the tables.
    void CreateTables() {
        r_.Add("Labels_General",
               {"lbl_Instru_Name", "lbl_Config", "lbl_Date_Time", "lbl_Unit_Serial_Num", "lbl_Oper_Mode",
                "lbl_Alarm_Latch", "lbl_OK_Mode", "lbl_Security_Beep", "lbl_Sensor_Info", "lbl_Sensor_Type",
                "lbl_Sensor_Serial#", "lbl_War_Date1", "lbl_Serv_Date1", "lbl_Status", "lbl_Gas_Cal_Concent",
                "lbl_Cal_Remind_Interval", "lbl_Cal_History", "lbl_Zero_Cal", "lbl_Span_Cal", "lbl_Instr_Serial_Num",
                "lbl_Alarm_Levels", "lbl_Instr_Cal_Due_Lockout", "User_Logo", "User_Description",
                "lbl_Enable_TWA_Alarms", "lbl_Enable_STEL_Alarms", "lbl_Enable_PEAK_Readings", "lbl_STEL_Cal_Interval",
                "lbl_Vibrator"},
               {{"lbl_Instr_Cal_Due_Lockout", 80}});
        r_.Add("Labels_Datalogger",
               {"lbl_FW_Version", "lbl_OTP_Version", "lbl_DL_Settings", "lbl_DL_Interval", "lbl_DL_Date", "lbl_DL_Time"});
        r_.Add("Labels_O2_Sensor", {"lbl_O2_Low", "lbl_O2_High", "lbl_O2_Dil_Low", "lbl_O2_Dil_Ceiling"});
        r_.Add("Labels_LEL_Sensor", {"lbl_LEL_Ceiling", "lbl_Combust_Sensor_Display", "lbl_LEL_Warning"});
        r_.Add("Labels_HC_Sensor", {"lbl_HC_Ceiling", "lbl_HC_Enable_PPM_Display", "lbl_HC_Link_PPM_Scale_To_LEL",
                                    "lbl_HC_PPM_Gas_Type", "lbl_HC_PPM_Gas_Ratio", "lbl_HC_Gas_Cal_Concent"});
        // Each TOX table declares its five label fields in the order ToxLabels indexes them.
        for (const QString tox : {"TOX1", "TOX2", "TOX3"})
            r_.Add("Labels_" + tox + "_Sensor", ToxLabelFields(tox));
        r_.Add("Labels_Users", {"lbl_Users", "lbl_Current_User"});
        r_.Add("Labels_Locations", {"lbl_Locations", "lbl_Current_Location"});

        r_.Add("Settings_General",
               {"Unit_ID", "Current_Date", "Oper_Mode", "Alarm_Latch", "OK_Mode_Alarm_Latch", "Sec_Beep_Interval",
                "Cal_Remind_Interval", "Last_Full_Cal", "Instr_Serial_Num", "Cal_Due_Lockout", "Enable_TWA_Alarms",
                "Enable_STEL_Alarms", "Enable_PEAK_Readings", "STEL_Cal_Interval", "Last_Full_Cal_Temp",
                "VibratorInstalled"},
               {{"Last_Full_Cal", 80}, {"Last_Full_Cal_Temp", 80}});
        r_.Add("Settings_Datalogger",
               {"FW_Version", "OTP_Version", "Logging_Interval", "Current_Instr_Date", "Current_Instr_Time"});
        r_.Add("Settings_O2", QStringList{"O2_Low_Alarm", "O2_High_Alarm", "O2_Dil_Low_Alarm", "O2_Dil_Ceiling_Alarm",
                                          "O2_Name", "O2_Serial_Num", "O2_Warranty_Exp", "O2_Serv_Due_Date", "O2_Status"} +
                                  CalDateFields("O2"));
        r_.Add("Settings_LEL", QStringList{"LEL_Ceiling_Alarm", "LEL_Name", "LEL_Serial_Num", "LEL_Warranty_Exp",
                                           "LEL_Serv_Due_Date", "LEL_Status", "LEL_Gas_Concentr",
                                           "Combust_Sensor_Display"} +
                                   CalDateFields("LEL") + QStringList{"LEL_Warning_Alarm"});
        r_.Add("Settings_HC", QStringList{"HC_Ceiling_Alarm", "HC_Name", "HC_Serial_Num", "HC_Enable_PPM_Display",
                                          "HC_Link_PPM_Scale_To_LEL", "HC_PPM_Gas_Type", "HC_PPM_Gas_Ratio",
                                          "HC_Gas_Concentr"} +
                                  CalDateFields("HC"));
        // TOX3 also declares a warning field, but nothing ever sets it, so Filled always leaves it
        // out.
        for (const QString tox : {"TOX1", "TOX2", "TOX3"})
            r_.Add("Settings_" + tox, ToxValueFields(tox) + CalDateFields(tox) + QStringList{tox + "_Warning_Alarm"});
        // 15 user fields followed by Current_User, 16 fields in all.
        r_.Add("Settings_Users", Numbered("User_", UserFields) + QStringList{"Current_User"});
        r_.Add("Settings_Locations", Numbered("Location_", LocationFields) + QStringList{"Current_Location"});
    }

    // The order is relied on by ToxLabels: index 0 is the ceiling, 1 STEL, 2 TWA, 3 the decimal
    // point and 4 the warning.
    static QStringList ToxLabelFields(const QString& tox) {
        return {"lbl_" + tox + "_Ceiling", "lbl_" + tox + "_STEL", "lbl_" + tox + "_TWA", "lbl_Dec_Pt_" + tox,
                "lbl_" + tox + "_Warning"};
    }
    static QStringList ToxValueFields(const QString& tox) {
        QStringList fields;
        for (const char* suffix : {"_Ceiling_Alarm", "_STEL_Alarm", "_TWA_Alarm", "_Dec_Pt", "_Name", "_Serial_Num",
                                   "_Warranty_Exp", "_Serv_Due_Date", "_Status", "_Gas_Concentr"})
            fields << tox + QLatin1String(suffix);
        return fields;
    }
    // For example, "LEL" gives LEL_Zero_Cal_Date1 to LEL_Zero_Cal_Date8, then LEL_Span_Cal_Date1
    // to LEL_Span_Cal_Date8.
    static QStringList CalDateFields(const QString& prefix) {
        return Numbered(prefix + "_Zero_Cal_Date", CalDateRows) + Numbered(prefix + "_Span_Cal_Date", CalDateRows);
    }

    // ---- Labels ----

    void GeneralLabels() {
        const QString t = QStringLiteral("Labels_General");
        const QString lockout = QStringLiteral("Cal Due Lockout");
        QString description = UserDescription;  // trimmed for the print only
        TrimOrBlank(description);
        // Each label gets its text when its condition holds and Blank otherwise. User_Logo is
        // declared but never set here, so it is left out of the filled row.
        const std::pair<const char*, QString> labels[] = {
            {"lbl_Instru_Name", familyName_},
            {"lbl_Config", UIText(400)},
            {"lbl_Date_Time", UIText(402)},
            {"lbl_Unit_Serial_Num", When(MultiGas(), UIText(892))},
            {"lbl_Oper_Mode", When(MultiGas(), UIText(422))},
            {"lbl_Alarm_Latch", When(PrintsShown(f_.chk_Alarm_Latch_Enabled), UIText(423))},
            {"lbl_OK_Mode", When(MultiGas(), UIText(424))},
            {"lbl_Security_Beep", When(PrintsShown(f_.txt_Security), UIText(425))},
            {"lbl_Sensor_Info", When(MultiGas(), UIText(741))},
            {"lbl_Sensor_Type", When(MultiGas(), UIText(416))},
            {"lbl_Sensor_Serial#", When(MultiGas(), UIText(743))},
            {"lbl_War_Date1", When(MultiGas(), UIText(340))},
            {"lbl_Serv_Date1", When(MultiGas(), UIText(341))},
            {"lbl_Status", When(MultiGas(), UIText(763))},
            {"lbl_Gas_Cal_Concent", UIText(426)},
            {"lbl_Cal_Remind_Interval", When(In({1, 3, 5, 8, 12}) || KiroShowsCalReminder(), "Cal Reminder Interval")},
            {"lbl_Cal_History", UIText(310)},
            {"lbl_Zero_Cal", UIText(428)},
            {"lbl_Span_Cal", UIText(960)},
            {"lbl_Instr_Serial_Num", QStringLiteral("Serial #")},
            {"lbl_Alarm_Levels", UIText(405)},
            {"lbl_Instr_Cal_Due_Lockout", When(In({1, 3, 5, 8, 12}), lockout)},
            {"User_Description", description},
            {"lbl_Enable_TWA_Alarms", When(DorrunSableon() || KiroShows(f_.chk_Enable_TWA_Alarms), "TWA Alarms")},
            {"lbl_Enable_STEL_Alarms", When(code_ == 12 || KiroShows(f_.chk_Enable_STEL_Alarms), "STEL Alarms")},
            {"lbl_Enable_PEAK_Readings", When(In({9, 10, 12, 13, 14}), "PEAK Readings")},
            {"lbl_STEL_Cal_Interval", When(code_ == 12 || KiroShows(f_.cbo_STELPeriod), "STEL Cal Interval")},
            {"lbl_Vibrator", When(In({9, 10, 12, 13, 14}), "Vibrator Installed")},
        };
        // Writes every pair into the Labels_General record.
        for (const auto& [field, value] : labels) r_.Set(t, field, value);
    }

    // On a Kiro model, the reminder is printed only when both its frame and its text box are
    // shown. Non-Kiro models always give false here.
    bool KiroShowsCalReminder() const { return KiroShows(f_.fra_Cal_Reminder_Interval) && IsShown(f_.txt_Cal_Remind_Interval); }

    void DataloggerLabels() {
        const QString t = QStringLiteral("Labels_Datalogger");
        r_.Set(t, "lbl_FW_Version", UIText(403));
        // The OTP version is printed only for model codes 1, 3 and 5, matching DataloggerSettings.
        r_.Set(t, "lbl_OTP_Version", When(In({1, 3, 5}), UIText(404)));
        r_.Set(t, "lbl_DL_Settings", "Datalogger/Instrument Settings");
        r_.Set(t, "lbl_DL_Interval", When(PrintsShown(f_.txt_DL_interval), UIText(335)));
        r_.Set(t, "lbl_DL_Date", UIText(333));
        r_.Set(t, "lbl_DL_Time", UIText(334));
    }

    void SensorLabels() {
        const bool words = !MultiGas();  // the Dorrun, Sableon and Kiro name their levels Danger and Warning
        const QString o2 = QStringLiteral("Labels_O2_Sensor");
        r_.Set(o2, "lbl_O2_Low", When(o2_, words ? QStringLiteral("Danger") : UIText(431)));
        r_.Set(o2, "lbl_O2_High", When(o2_, words ? QStringLiteral("Warning") : UIText(432)));
        // The dilution labels are printed only for model code 3 with an O2 sensor, the same case
        // in which O2Settings fills their values.
        r_.Set(o2, "lbl_O2_Dil_Low", When(o2_ && code_ == 3, UIText(814)));
        r_.Set(o2, "lbl_O2_Dil_Ceiling", When(o2_ && code_ == 3, UIText(815)));

        const QString lel = QStringLiteral("Labels_LEL_Sensor");
        // The multi-gas models copy the dialog's own caption for the ceiling label; the others
        // print the fixed word.
        r_.Set(lel, "lbl_LEL_Ceiling", When(lel_, words ? QStringLiteral("Danger:") : Shown(f_.lbl_LEL_Ceiling_Alarm)));
        r_.Set(lel, "lbl_Combust_Sensor_Display", When(lel_ && !DorrunSableon(), UIText(394)));
        r_.Set(lel, "lbl_LEL_Warning", When(lel_ && words, "Warning:"));

        const QString hc = QStringLiteral("Labels_HC_Sensor");
        r_.Set(hc, "lbl_HC_Ceiling", When(hc_, Shown(f_.lbl_HC_Ceiling_Alarm)));
        r_.Set(hc, "lbl_HC_Enable_PPM_Display", When(hc_, "Enable PPM Display"));
        r_.Set(hc, "lbl_HC_Link_PPM_Scale_To_LEL", When(hc_, "Link PPM to LEL Scale"));
        r_.Set(hc, "lbl_HC_PPM_Gas_Type", When(hc_, "LEL Gas Type"));
        r_.Set(hc, "lbl_HC_PPM_Gas_Ratio", When(hc_, "PPM Gas Ratio"));
        // Set whether or not HC is installed. HCSettings then replaces it with two spaces when the
        // PPM scale is linked.
        r_.Set(hc, "lbl_HC_Gas_Cal_Concent", UIText(426));

        for (int n = 1; n <= 3; ++n) ToxLabels(n);
    }

    const QLineEdit* ToxName(int n) const {
        // Any n other than 1 or 2 gives the TOX3 box.
        return n == 1 ? f_.txt_Sensor_name_TOX1 : n == 2 ? f_.txt_Sensor_name_TOX2 : f_.txt_Sensor_name_TOX3;
    }
    bool ToxInstalled(int n) const { return n == 1 ? tox1_ : n == 2 ? tox2_ : tox3_; }
    // A multi-gas TOX1 or TOX2 of the Vexa Lite, Halvex 3 and Vexa 5 holding a
    // "CO" gas prints no decimal point.
    bool DecimalPointLeftOut(int n) const { return n < 3 && In({1, 3, 5}) && Shown(ToxName(n)).contains("CO"); }

    void ToxLabels(int n) {
        const QString tox = "TOX" + QString::number(n);
        const QString t = "Labels_" + tox + "_Sensor";
        const QStringList fields = ToxLabelFields(tox);
        // Blanks all five fields first, so every field is present even when one of the returns
        // below is taken.
        r_.SetAll(t, fields, Blank);
        if (!ToxInstalled(n)) return;
        // STEL and TWA levels go with TOX1 on codes 8, 9 and 12, and with TOX2 on codes 8 and 12.
        // On codes 10, 13 and 14, TOX1 prints only the Danger and Warning words.
        const bool withStelTwa = (n == 1 && In({8, 9, 12})) || (n == 2 && DorrunSableon());
        const bool wordsOnly = n == 1 && In({10, 13, 14});
        if (withStelTwa || wordsOnly) {
            r_.Set(t, fields[0], "Danger");
            r_.Set(t, fields[4], "Warning");
            // Kiro models decide by whether the STEL spinner is shown. The others print the STEL
            // label exactly when withStelTwa holds. The UIText number used depends on english_.
            if (Kiro() ? KiroShows(ToxSpinner(n, "Stel")) : withStelTwa) r_.Set(t, fields[1], UIText(english_ ? 371 : 361));
            if (Kiro() ? KiroShows(ToxSpinner(n, "Twa")) : withStelTwa) r_.Set(t, fields[2], UIText(370));
            return;
        }
        // The remaining single-gas cases keep their blank labels.
        if (!MultiGas()) return;
        const QString g = Shown(ToxName(n));
        // English puts the gas name first, as in "H2S" followed by text 437. Other languages put
        // the text first, then a space, then the name.
        r_.Set(t, fields[0], english_ ? g + UIText(437) : UIText(437) + " " + g);
        r_.Set(t, fields[1], english_ ? g + " " + UIText(371) : UIText(361) + " " + g);
        r_.Set(t, fields[2], english_ ? g + " " + UIText(370) : UIText(362) + " " + g);
        // Builds the label from the raw box text trimmed with Qt's trimmed(), not through Shown.
        r_.Set(t, fields[3], When(!DecimalPointLeftOut(n), "Decimal Point for " + ToxName(n)->text().trimmed() + ":"));
    }

    void ListLabels() {
        r_.Set("Labels_Users", "lbl_Users", When(MultiGas(), UIText(328)));
        // The current user and current location labels are printed only for model code 4, the same
        // case in which ListSettings fills them.
        r_.Set("Labels_Users", "lbl_Current_User", When(code_ == 4, UIText(395)));
        r_.Set("Labels_Locations", "lbl_Locations", When(MultiGas(), UIText(329)));
        r_.Set("Labels_Locations", "lbl_Current_Location", When(code_ == 4, UIText(396)));
    }

    // ---- Settings ----

    QString OperatingMode() const {
        // The first checked option wins, tested in this order. When none is checked, text 109 is
        // used.
        if (f_.opt_Oper_Mode_Tech->isChecked()) return UIText(342);
        if (f_.opt_Oper_Mode_Basic->isChecked()) return UIText(343);
        if (f_.opt_Oper_Mode_OK->isChecked()) return UIText(344);
        return UIText(109);
    }

    void GeneralSettings() {
        const QString t = QStringLiteral("Settings_General");
        // Blanks every field except Current_Date, which is always set, and VibratorInstalled.
        // VibratorInstalled stays unset, and so absent from the row, unless it is model 12 or a
        // Kiro model.
        r_.SetAll(t, {"Unit_ID", "Oper_Mode", "Alarm_Latch", "OK_Mode_Alarm_Latch", "Sec_Beep_Interval",
                      "Cal_Remind_Interval", "Last_Full_Cal", "Instr_Serial_Num", "Cal_Due_Lockout",
                      "Enable_TWA_Alarms", "Enable_STEL_Alarms", "Enable_PEAK_Readings", "STEL_Cal_Interval",
                      "Last_Full_Cal_Temp"},
                  Blank);
        // Always printed, formatted from the computer's clock rather than from the instrument.
        r_.Set(t, "Current_Date", FormatGeneralDate(ConfigComputerClock()));
        if (MultiGas()) {
            r_.Set(t, "Unit_ID", Shown(f_.txt_Serial_Number));
            r_.Set(t, "Oper_Mode", OperatingMode());
            r_.Set(t, "OK_Mode_Alarm_Latch", EnabledOrDisabled(f_.chk_Ok_Mode_Alarm_Latch_Enabled));
        }
        if (PrintsShown(f_.chk_Alarm_Latch_Enabled))
            r_.Set(t, "Alarm_Latch", EnabledOrDisabled(f_.chk_Alarm_Latch_Enabled));
        if (PrintsShown(f_.txt_Security)) r_.Set(t, "Sec_Beep_Interval", Shown(f_.txt_Security));
        if (In({1, 3, 5, 8, 12}) || KiroShowsCalReminder())
            r_.Set(t, "Cal_Remind_Interval", Shown(f_.txt_Cal_Remind_Interval));
        r_.Set(t, "Last_Full_Cal", When(IsShown(f_.txt_Last_Full_Cal), Shown(f_.txt_Last_Full_Cal)));
        // The multi-gas models print the real serial number box here and their other serial box as
        // Unit_ID. The other models have only the one box.
        r_.Set(t, "Instr_Serial_Num", Shown(MultiGas() ? f_.txt_Real_Serial_Number : f_.txt_Serial_Number));
        if (In({1, 3, 5, 8, 12})) r_.Set(t, "Cal_Due_Lockout", EnabledOrDisabled(f_.chk_Cal_Due_Lockout_Enabled));
        if (DorrunSableon() || KiroShows(f_.chk_Enable_TWA_Alarms))
            r_.Set(t, "Enable_TWA_Alarms", EnabledOrDisabled(f_.chk_Enable_TWA_Alarms));
        if (code_ == 12 || KiroShows(f_.chk_Enable_STEL_Alarms))
            r_.Set(t, "Enable_STEL_Alarms", EnabledOrDisabled(f_.chk_Enable_STEL_Alarms));
        // Every Kiro model prints PEAK, not only those that show the box, unlike the TWA and STEL
        // rows above.
        if (code_ == 12 || Kiro()) r_.Set(t, "Enable_PEAK_Readings", EnabledOrDisabled(f_.chk_Enable_PEAK_Readings));
        if (code_ == 12 || KiroShows(f_.cbo_STELPeriod)) r_.Set(t, "STEL_Cal_Interval", Shown(f_.cbo_STELPeriod));
        if (code_ == 12 || Kiro()) r_.Set(t, "VibratorInstalled", TrueOrFalse(f_.chk_Vibrator_Installed));
    }

    void DataloggerSettings() {
        const QString t = QStringLiteral("Settings_Datalogger");
        // Always printed, using the version part of the caption as VersionShown extracts it.
        r_.Set(t, "FW_Version", VersionShown(f_.lbl_FW_Version));
        r_.Set(t, "OTP_Version", When(In({1, 3, 5}), VersionShown(f_.lbl_OTP_Version)));
        r_.Set(t, "Logging_Interval", When(PrintsShown(f_.txt_DL_interval), Shown(f_.txt_DL_interval)));
        r_.Set(t, "Current_Instr_Date", Shown(f_.txt_Date));
        r_.Set(t, "Current_Instr_Time", Shown(f_.txt_Time));
    }

    // The blank pass of a sensor table: the fields before its dates, the
    // dates its grid has rows for, and its warning level (but TOX3's).
    void BlankSensor(const SlotReport& s, const QStringList& valueFields) {
        // Runs before the installed check in each settings pass, so an uninstalled sensor still
        // prints blanks instead of leaving its fields out.
        r_.SetAll(s.Settings, valueFields, Blank);
        // Only LEL, TOX1 and TOX2 get their warning field blanked. HC declares no warning field.
        if (s.Prefix == u"LEL" || s.Prefix == u"TOX1" || s.Prefix == u"TOX2")
            r_.Set(s.Settings, s.Prefix + "_Warning_Alarm", Blank);
        // Only rows the grid actually has are blanked. Date fields beyond them, and O2 span dates
        // on non-Kiro models, stay unset and are dropped from the row.
        ForEachCalDate(s, [&](const QString& field, int, int) { r_.Set(s.Settings, field, Blank); });
    }

    void CalDates(const SlotReport& s) {
        ForEachCalDate(s, [&](const QString& field, int row, int col) {
            // Row row of the grid, column 0 for the zero date and column 1 for the span date.
            r_.Set(s.Settings, field, Shown(s.Grid->TextMatrix(row, col)));
        });
    }

    // Rows 1 on of the grid, as far as it has rows and the table has fields.
    template <class Visit>
    void ForEachCalDate(const SlotReport& s, Visit visit) const {
        // Row 0 is skipped as the grid's header. For example, a grid with 5 rows gives rows 1 to
        // 4, a grid with 12 rows is capped at 8, and a grid with 0 or 1 rows gives none.
        const int rows = std::min(s.Grid->Rows() - 1, CalDateRows);
        for (int row = 1; row <= rows; ++row) {
            visit(s.Prefix + "_Zero_Cal_Date" + QString::number(row), row, 0);
            if (s.BothColumns) visit(s.Prefix + "_Span_Cal_Date" + QString::number(row), row, 1);
        }
    }

    void O2Settings() {
        const SlotReport s = Slot("O2");
        BlankSensor(s, {"O2_Low_Alarm", "O2_High_Alarm", "O2_Dil_Low_Alarm", "O2_Dil_Ceiling_Alarm", "O2_Name",
                        "O2_Serial_Num", "O2_Warranty_Exp", "O2_Serv_Due_Date", "O2_Status"});
        if (!o2_) return;
        const QString t = s.Settings;
        r_.Set(t, "O2_Name", Shown(f_.txt_Sensor_name_O2));
        r_.Set(t, "O2_Low_Alarm", Shown(f_.Sspn_O2_Low_Alarm));
        // The high level is read from the ceiling spinner.
        r_.Set(t, "O2_High_Alarm", Shown(f_.Sspn_O2_Ceiling_Alarm));
        // The dilution values are filled only for model code 3, matching the labels in
        // SensorLabels.
        if (code_ == 3) {
            r_.Set(t, "O2_Dil_Low_Alarm", Shown(f_.Sspn_Dilution_Low_Alarm));
            r_.Set(t, "O2_Dil_Ceiling_Alarm", Shown(f_.Sspn_Dilution_Ceiling_Alarm));
        }
        r_.Set(t, "O2_Serial_Num", Shown(f_.txt_O2_Serial_Num));
        r_.Set(t, "O2_Warranty_Exp", Shown(f_.txt_O2_Sensor_Exp_Date));
        r_.Set(t, "O2_Serv_Due_Date", Shown(f_.txt_O2_SS_Date));
        // The status is printed only for the multi-gas models; otherwise it stays blank from the
        // blank pass.
        if (MultiGas()) r_.Set(t, "O2_Status", EnabledOrDisabled(f_.chk_O2_SS_Due_Date_Enabled));
        CalDates(s);
    }

    void LELSettings() {
        const SlotReport s = Slot("LEL");
        BlankSensor(s, {"LEL_Ceiling_Alarm", "LEL_Name", "LEL_Serial_Num", "LEL_Warranty_Exp", "LEL_Serv_Due_Date",
                        "LEL_Status", "LEL_Gas_Concentr", "Combust_Sensor_Display"});
        if (!lel_) return;
        const QString t = s.Settings;
        const QString name = f_.txt_Sensor_name_LEL->text();
        r_.Set(t, "LEL_Ceiling_Alarm", Shown(f_.Sspn_LEL_Ceiling_Alarm));
        // A name containing '/' loses its first three characters wherever the slash is. For
        // example, "10/ABC" prints "ABC".
        r_.Set(t, "LEL_Name", Shown(name.contains('/') ? name.mid(3) : name));
        if (MultiGas()) {
            r_.Set(t, "LEL_Serial_Num", Shown(f_.txt_LEL_Serial_Num));
            r_.Set(t, "LEL_Warranty_Exp", Shown(f_.txt_LEL_Sensor_Exp_Date));
            r_.Set(t, "LEL_Serv_Due_Date", Shown(f_.txt_LEL_SS_Date));
            r_.Set(t, "LEL_Status", EnabledOrDisabled(f_.chk_LEL_SS_Due_Date_Enabled));
        }
        // The warning level is filled only for codes 8, 12, 13 and 14. The other models keep the
        // blank from BlankSensor.
        if (In({8, 12, 13, 14})) r_.Set(t, "LEL_Warning_Alarm", Shown(f_.Sspn_LEL_Warning_Alarm));
        r_.Set(t, "LEL_Gas_Concentr", Shown(f_.Sspn_LEL_Autocal));
        // False when there is no family or no IsCH4Enabled callback, which selects text 392.
        const bool methane = family_ && family_->IsCH4Enabled && family_->IsCH4Enabled();
        r_.Set(t, "Combust_Sensor_Display", When(!DorrunSableon(), UIText(methane ? 391 : 392)));
        CalDates(s);
    }

    void HCSettings() {
        const SlotReport s = Slot("HC");
        BlankSensor(s, {"HC_Ceiling_Alarm", "HC_Name", "HC_Serial_Num", "HC_Enable_PPM_Display",
                        "HC_Link_PPM_Scale_To_LEL", "HC_PPM_Gas_Type", "HC_PPM_Gas_Ratio", "HC_Gas_Concentr"});
        if (!hc_) return;
        const QString t = s.Settings;
        const QString labels = s.Labels;
        // The link box decides which group of HC fields and labels is filled below.
        const bool linked = f_.chk_Link_HC_PPM_to_LEL_Scale->isChecked();
        r_.Set(t, "HC_Ceiling_Alarm", Shown(f_.Sspn_HC_Ceiling_Alarm));
        r_.Set(t, "HC_Name", "HC");
        r_.Set(t, "HC_Serial_Num", Shown(f_.txt_LEL_Serial_Num));  // the HC sensor sits in the LEL place
        r_.Set(t, "HC_Enable_PPM_Display", TrueOrFalse(f_.chk_Enable_HC_PPM_Display));
        r_.Set(t, "HC_Link_PPM_Scale_To_LEL", TrueOrFalse(f_.chk_Link_HC_PPM_to_LEL_Scale));
        if (linked) {
            // Copies the combo text as it stands, without passing it through Shown.
            r_.Set(t, "HC_PPM_Gas_Type", f_.cbo_HC_Cal_Gases->currentText());
            // As the dialog shows it: a listed gas's limit, or the record's own concentration.
            r_.Set(t, "HC_PPM_Gas_Ratio", Shown(f_.txt_PPM_Per_LEL));
            // Two spaces rather than Blank; the same applies to the label on the next line. When
            // linked, the concentration and its label both print empty.
            r_.Set(t, "HC_Gas_Concentr", "  ");
            r_.Set(labels, "lbl_HC_Gas_Cal_Concent", "  ");
        } else {
            // When the scale is not linked, the gas type and ratio labels set by SensorLabels are
            // blanked, since they have no values.
            r_.Set(t, "HC_Gas_Concentr", Shown(f_.Sspn_HC_Autocal));
            r_.Set(labels, "lbl_HC_PPM_Gas_Type", Blank);
            r_.Set(labels, "lbl_HC_PPM_Gas_Ratio", Blank);
        }
        CalDates(s);
    }

    const NumericSpinner* ToxSpinner(int n, const char* level) const {
        // Looks the control up by its object name. For example, n = 2 with "Stel" gives
        // "Sspn_TOX2_Stel_Alarm". findChild returns null when no child has that name.
        return f_.findChild<NumericSpinner*>(QStringLiteral("Sspn_TOX%1_%2_Alarm").arg(n).arg(QLatin1String(level)));
    }
    const QLineEdit* ToxBox(int n, const char* what) const {
        // Builds the name the same way. For example, n = 1 with "Serial_Num" gives
        // "txt_TOX1_Serial_Num".
        return f_.findChild<QLineEdit*>(QStringLiteral("txt_TOX%1_%2").arg(n).arg(QLatin1String(what)));
    }
    const QCheckBox* ToxStatusBox(int n) const {
        return n == 1 ? f_.chk_Tox1_SS_Due_Date_Enabled : n == 2 ? f_.chk_TOX2_SS_Due_Date_Enabled : f_.chk_TOX3_SS_Due_Date_Enabled;
    }
    const QCheckBox* ToxDecimalPointBox(int n) const {
        return n == 1 ? f_.chk_TOX1_Dec_Pt_Enabled : n == 2 ? f_.chk_TOX2_Dec_Pt_Enabled : f_.chk_TOX3_Dec_Pt_Enabled;
    }
    const NumericSpinner* ToxAutocal(int n) const {
        return n == 1 ? f_.Sspn_TOX1_Autocal : n == 2 ? f_.Sspn_TOX2_Autocal : f_.Sspn_TOX3_Autocal;
    }

    void ToxSettings(int n) {
        const QString tox = "TOX" + QString::number(n);
        const SlotReport s = Slot(tox);
        const QString t = s.Settings;
        const auto field = [&tox](const char* suffix) { return tox + QLatin1String(suffix); };
        BlankSensor(s, ToxValueFields(tox));
        if (!ToxInstalled(n)) return;
        r_.Set(t, field("_Ceiling_Alarm"), Shown(ToxSpinner(n, "Ceiling")));
        // Non-Kiro models always print the STEL level; Kiro models print it only when the dialog
        // shows the spinner.
        const bool stel = Kiro() ? KiroShows(ToxSpinner(n, "Stel")) : true;
        // TWA is turned off only on the Dorrun and Sableon models, and only when their TWA box is
        // unchecked.
        const bool twaOff = DorrunSableon() && !f_.chk_Enable_TWA_Alarms->isChecked();
        const bool twa = Kiro() ? KiroShows(ToxSpinner(n, "Twa")) : !twaOff;
        if (stel) r_.Set(t, field("_STEL_Alarm"), Shown(ToxSpinner(n, "Stel")));
        if (twa) r_.Set(t, field("_TWA_Alarm"), Shown(ToxSpinner(n, "Twa")));
        r_.Set(t, field("_Name"), Shown(ToxName(n)));
        r_.Set(t, field("_Gas_Concentr"), Shown(ToxAutocal(n)));
        if (MultiGas()) {
            r_.Set(t, field("_Serial_Num"), Shown(ToxBox(n, "Serial_Num")));
            r_.Set(t, field("_Warranty_Exp"), Shown(ToxBox(n, "Sensor_Exp_Date")));
            r_.Set(t, field("_Serv_Due_Date"), Shown(ToxBox(n, "SS_Date")));
            r_.Set(t, field("_Status"), EnabledOrDisabled(ToxStatusBox(n)));
            // For TOX3, the decimal point is left out when its box is not shown. For TOX1 and
            // TOX2, the CO rule of DecimalPointLeftOut decides.
            const bool leftOut = n == 3 ? !IsShown(ToxDecimalPointBox(n)) : DecimalPointLeftOut(n);
            r_.Set(t, field("_Dec_Pt"), When(!leftOut, EnabledOrDisabled(ToxDecimalPointBox(n))));
            // Also blanks the decimal-point label, which ToxLabels may already have filled.
            if (leftOut) r_.Set(s.Labels, "lbl_Dec_Pt_" + tox, Blank);
        }
        // The warning level is printed only for TOX1 and TOX2 on single-gas models, with the
        // spinner found by its object name.
        if (n < 3 && !MultiGas()) r_.Set(t, field("_Warning_Alarm"), Shown(f_.findChild<NumericSpinner*>(
                                                                       "Sspn_" + tox + "_Warning_Alarm")));
        CalDates(s);
    }

    void ListSettings(bool users) {
        const QString t = users ? QStringLiteral("Settings_Users") : QStringLiteral("Settings_Locations");
        const QString stem = users ? QStringLiteral("User_") : QStringLiteral("Location_");
        const QString current = users ? QStringLiteral("Current_User") : QStringLiteral("Current_Location");
        const QComboBox* list = users ? f_.cbo_UserList : f_.cbo_LocationsList;
        const int printed = users ? users_ : locations_;
        const int fields = users ? UserFields : LocationFields;
        // Current_User or Current_Location is blanked first and then filled only for model code 4,
        // as the last step.
        r_.Set(t, current, Blank);
        for (int i = 1; i <= fields; ++i)
            r_.Set(t, stem + QString::number(i), i <= printed ? Shown(list->itemText(i - 1)) : Blank);
        if (code_ == 4) r_.Set(t, current, Shown(users ? f_.txt_Current_User : f_.txt_Current_Location));
    }

    // A reference to the form, so the form must outlive this object. ConfigurationReportTables
    // creates the object, builds and discards it within one expression.
    const frmVexaConfig& f_;
    int code_;
    QString familyName_;
    // May be null. Every use checks for that before calling the family's callbacks.
    const ConfigFamily* family_;
    bool english_;
    // Set once in the constructor and read by every label and settings pass.
    bool o2_ = false, lel_ = false, hc_ = false, tox1_ = false, tox2_ = false, tox3_ = false;
    // How many list entries print, capped at UserFields and LocationFields. They stay 0 when there
    // is no family.
    int users_ = 0, locations_ = 0;
    Records r_;
};

void ShowConfigReportError(const RuntimeError& error, const QString& familyName) {
    const QString designPath = ReportsDir + Design;
    // A common handler gets the first chance to show the error. When it returns true, nothing more
    // is shown.
    if (ConfigReportPrinting.ShowCommonError && ConfigReportPrinting.ShowCommonError(error, designPath)) return;
    QString text = UIText(397) + Str(error.Number) + CrLf + UIText(398) + error.Description + CrLf + CrLf +
                   UIText(604) + CrLf + UIText(605);
    // A file that cannot be found or made: both files are named.
    if (error.Number == ErrorNumber::FileNotFound || error.Number == ReportError::DatabaseUnusable)
        text += CrLf + CrLf + "Report File: " + designPath + CrLf + CrLf + "Database File: " + DataDir +
                DatabaseBase + ".db";
    // The message box title is the family name followed by text 1187.
    MsgBox(text, Mb::Critical, familyName + UIText(1187));
}

}  // namespace

std::vector<FilledReportTable> ConfigurationReportTables(const frmVexaConfig& form, int modelCode,
                                                         const QString& familyName) {
    // Builds the tables on a temporary report object; the result depends only on the form's
    // current controls.
    return ConfigReport(form, modelCode, familyName).Build();
}

void frmVexaConfig::PrintCurrentConfiguration(int modelCode, const QString& modelName) {
    // Holds the wait cursor for the whole call, including the error box.
    const WaitCursor wait;
    try {
        // Checks that the design file exists before any tables are built; if it is missing, the
        // error message box is shown.
        if (!QFileInfo(ReportsDir + Design).isFile())
            throw RuntimeError(ErrorNumber::PathNotFound, QStringLiteral("Path not found"));
        // Without a print callback the call returns silently, and the tables are never built.
        if (!ConfigReportPrinting.Print) return;
        // The report's title is the model name, a space and text 400. The tables are built here,
        // inside the try, so a RuntimeError thrown while building them is also caught.
        ConfigReportPrinting.Print({modelName + " " + UIText(400), Design, DatabaseBase, QStringLiteral("Labels_General"),
                                    ConfigurationReportTables(*this, modelCode, modelName)});
    } catch (const RuntimeError& error) {
        // Any RuntimeError from the file check, the build or the print call ends up in the message
        // box.
        ShowConfigReportError(error, modelName);
    }
}

}  // namespace fenlor
