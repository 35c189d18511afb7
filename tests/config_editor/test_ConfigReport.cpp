// The records of the printed configuration report, read from the dialog as
// the stand-in family fills it: the twenty tables, and the label and
// settings rules of every model.
#include "config_editor/ConfigReport.h"
#include "config_editor/ConfigTestFamily.h"
#include "platform/MSFlexGrid.h"
#include "platform/NumericSpinner.h"
#include "platform/TypingRules.h"
#include "reports/ReportTestSupport.h"
#include "support/LongestValues.h"
#include "support/PdfLayout.h"

namespace fenlor::test {
namespace {

using Tables = std::vector<FilledReportTable>;

// The value a table's one row holds for a field; an invalid value when unset.
QVariant Value(const Tables& tables, const QString& table, const QString& field) {
    // The first table with this name decides the answer; a later table of the same name is never
    // searched. If no table has the name, the test records a failure and gets an invalid value.
    for (const FilledReportTable& t : tables) {
        if (t.Table.Name != table) continue;
        // Every report table is expected to hold a single record, so each lookup checks this
        // before reading the row at index 0.
        EXPECT_EQ(t.Rows.size(), 1u) << table.toStdString();
        bool known = false;
        // The field must be one the table declares. Otherwise a misspelt name in a test would read
        // as "unset" rather than fail.
        for (const ReportField& f : t.Table.Fields) known = known || f.Name == field;
        EXPECT_TRUE(known) << table.toStdString() << "." << field.toStdString();
        // The row is a list of name and value pairs; the first pair with the field's name gives
        // the result.
        for (const auto& [name, value] : t.Rows.at(0))
            if (name == field) return value;
        // A declared field that the report left out of its row comes back invalid, which the tests
        // read as unset through isNull().
        return QVariant();
    }
    ADD_FAILURE() << "no table " << table.toStdString();
    return QVariant();
}
// An unset field reads as an empty string here, so it never equals the single space " " that the
// report prints for a blank row; the tests rely on that difference.
QString Text(const Tables& tables, const QString& table, const QString& field) {
    return Value(tables, table, field).toString();
}

// The fixture builds the report records for one model. Each test first picks the installed sensor
// places with Install, then calls Print.
class ConfigReportRules : public ConfigDialogFixture {
protected:
    // The records the report would print for the model, the dialog as the
    // fill and then `drive` left it.
    Tables Print(const QString& name, const std::function<void(frmVexaConfig&)>& fill = {},
                 const std::function<void(frmVexaConfig&)>& drive = {}) {
        // The family fills the dialog from the records, and `fill` adjusts controls while it does;
        // `drive` runs afterwards, on the finished form.
        UseFamily(name, fill);
        Tables tables;
        // The tables are captured by reference and built inside Run, while the form still exists.
        Run([&](frmVexaConfig& form) {
            if (drive) drive(form);
            tables = ConfigurationReportTables(form, ReportCode(name), name);
        });
        return tables;
    }
    // Maps a model's name to the code passed to ConfigurationReportTables. A name missing from the
    // hash yields 0, so it would count as multi-gas in the checks that use code <= 5.
    static int ReportCode(const QString& name) {
        static const QHash<QString, int> codes = {{"Vexa Lite", 1}, {"Halvex 3", 3}, {"Vexa Ultra", 4}, {"Vexa 5", 5},
                                                  {"Sableon", 8},   {"KiroPro", 9},  {"KiroLtd", 10},   {"Dorrun", 12},
                                                  {"KiroVision EX", 13}, {"KiroVision IR", 14}};
        return codes.value(name);
    }
    // Clears every place first, so each call states the whole set; Install({}) leaves no sensor
    // installed, and a slot listed twice is simply set twice.
    void Install(std::initializer_list<int> places) {
        records.Installed = {};
        for (int slot : places) records.Installed[std::size_t(slot)] = true;
    }
};

// Only O2 is installed, yet all twenty tables are still printed, each with exactly one row.
TEST_F(ConfigReportRules, TwentyTablesOfOneRowEachWithTheirFieldsInOrder) {
    Install({ConfigSlot::O2});
    const Tables tables = Print("Vexa 5");
    // Ten label tables come first and then ten settings tables, in this order. So index 12 is
    // Settings_O2, 13 Settings_LEL, 17 Settings_TOX3, 18 Settings_Users and 19 Settings_Locations.
    const std::pair<const char*, int> expected[] = {
        {"Labels_General", 29},   {"Labels_Datalogger", 6}, {"Labels_O2_Sensor", 4},   {"Labels_LEL_Sensor", 3},
        {"Labels_HC_Sensor", 6},  {"Labels_TOX1_Sensor", 5}, {"Labels_TOX2_Sensor", 5}, {"Labels_TOX3_Sensor", 5},
        {"Labels_Users", 2},      {"Labels_Locations", 2},  {"Settings_General", 16},  {"Settings_Datalogger", 5},
        {"Settings_O2", 25},      {"Settings_LEL", 25},     {"Settings_HC", 24},       {"Settings_TOX1", 27},
        {"Settings_TOX2", 27},    {"Settings_TOX3", 27},    {"Settings_Users", 16},    {"Settings_Locations", 21}};
    // ASSERT rather than EXPECT, so a wrong count stops the test before the loop indexes past the
    // end of `expected`.
    ASSERT_EQ(tables.size(), std::size(expected));
    for (std::size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i].Table.Name, expected[i].first);
        EXPECT_EQ(int(tables[i].Table.Fields.size()), expected[i].second) << expected[i].first;
        EXPECT_EQ(tables[i].Rows.size(), 1u);
        for (const ReportField& f : tables[i].Table.Fields) {
            // Three calibration fields are text of 80 characters and every other text field is 50;
            // User_Logo is the only binary field, and its size is not checked.
            const bool wide = f.Name == "lbl_Instr_Cal_Due_Lockout" || f.Name == "Last_Full_Cal" ||
                              f.Name == "Last_Full_Cal_Temp";
            EXPECT_EQ(f.Type, f.Name == "User_Logo" ? FieldType::LongBinary : FieldType::Text) << f.Name.toStdString();
            if (f.Type == FieldType::Text) {
                EXPECT_EQ(f.Size, wide ? 80 : 50) << f.Name.toStdString();
            }
        }
    }
    // Returns the field names of a table, looked up by its position in the order above.
    const auto fields = [&](int table) {
        QStringList names;
        for (const ReportField& f : tables[std::size_t(table)].Table.Fields) names << f.Name;
        return names;
    };
    // Fields 8 to 10 of Settings_O2: the status comes right before the first zero calibration
    // dates.
    EXPECT_EQ(fields(12).mid(8, 3), QStringList({"O2_Status", "O2_Zero_Cal_Date1", "O2_Zero_Cal_Date2"}));
    // The O2 settings end with the eighth span date, so each sensor carries eight zero and eight
    // span dates.
    EXPECT_EQ(fields(12).last(), "O2_Span_Cal_Date8");
    EXPECT_EQ(fields(13).last(), "LEL_Warning_Alarm");
    EXPECT_EQ(fields(17).first(), "TOX3_Ceiling_Alarm");
    EXPECT_EQ(fields(17).last(), "TOX3_Warning_Alarm");
    EXPECT_EQ(fields(18).first(), "User_1");
    EXPECT_EQ(fields(19).last(), "Current_Location");
    EXPECT_EQ(fields(0)[10], "lbl_Sensor_Serial#");
}

// The labels that differ by model, with every sensor the model can have.
TEST_F(ConfigReportRules, GeneralLabelsOfEveryModel) {
    // The expected label text per model. A row the model does not print holds the single space
    // `no`.
    struct Case {
        const char* name;
        const char* calReminder;
        const char* lockout;
        const char* twa;
        const char* stel;
        const char* peak;
        const char* stelInterval;
        const char* vibrator;
    };
    const char* const no = " ";
    const Case cases[] = {
        {"Vexa Lite", "Cal Reminder Interval", "Cal Due Lockout", no, no, no, no, no},
        {"Halvex 3", "Cal Reminder Interval", "Cal Due Lockout", no, no, no, no, no},
        {"Vexa Ultra", no, no, no, no, no, no, no},
        {"Vexa 5", "Cal Reminder Interval", "Cal Due Lockout", no, no, no, no, no},
        {"Sableon", "Cal Reminder Interval", "Cal Due Lockout", "TWA Alarms", no, no, no, no},
        {"Dorrun", "Cal Reminder Interval", "Cal Due Lockout", "TWA Alarms", "STEL Alarms", "PEAK Readings",
         "STEL Cal Interval", "Vibrator Installed"},
    };
    // Install is repeated on each pass because Print reuses the fixture's records from the case
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // O2, LEL and two toxic places are installed so that the sensor label tables have content
        // to print.
        Install({ConfigSlot::O2, ConfigSlot::LEL, ConfigSlot::TOX1, ConfigSlot::TOX2});
        const Tables t = Print(c.name);
        // Codes 1 to 5 cover Vexa Lite, Halvex 3, Vexa Ultra and Vexa 5; Sableon (8) and Dorrun
        // (12) take the single-gas labels below.
        const bool multiGas = ReportCode(c.name) <= 5;
        EXPECT_EQ(Text(t, "Labels_General", "lbl_Instru_Name"), c.name);
        EXPECT_EQ(Text(t, "Labels_General", "lbl_Cal_Remind_Interval"), c.calReminder);
        EXPECT_EQ(Text(t, "Labels_General", "lbl_Instr_Cal_Due_Lockout"), c.lockout);
        EXPECT_EQ(Text(t, "Labels_General", "lbl_Enable_TWA_Alarms"), c.twa);
        EXPECT_EQ(Text(t, "Labels_General", "lbl_Enable_STEL_Alarms"), c.stel);
        EXPECT_EQ(Text(t, "Labels_General", "lbl_Enable_PEAK_Readings"), c.peak);
        EXPECT_EQ(Text(t, "Labels_General", "lbl_STEL_Cal_Interval"), c.stelInterval);
        EXPECT_EQ(Text(t, "Labels_General", "lbl_Vibrator"), c.vibrator);
        EXPECT_EQ(Text(t, "Labels_General", "lbl_Unit_Serial_Num"), multiGas ? "Unit ID #:" : " ");
        EXPECT_EQ(Text(t, "Labels_Users", "lbl_Users"), multiGas ? "Users" : " ");
        // Of these models, only the Vexa Ultra prints a Current User label.
        EXPECT_EQ(Text(t, "Labels_Users", "lbl_Current_User"), QString(c.name) == "Vexa Ultra" ? "Current User:" : " ");
        // Multi-gas models label the O2 alarm "O2 Low:"; the others call the same row "Danger".
        EXPECT_EQ(Text(t, "Labels_O2_Sensor", "lbl_O2_Low"), multiGas ? "O2 Low:" : "Danger");
        EXPECT_EQ(Text(t, "Labels_LEL_Sensor", "lbl_LEL_Warning"), multiGas ? " " : "Warning:");
        EXPECT_EQ(Text(t, "Labels_O2_Sensor", "lbl_O2_Dil_Low"), QString(c.name) == "Halvex 3" ? "Dil Low:" : " ");
        EXPECT_TRUE(Value(t, "Labels_General", "User_Logo").isNull());
        // Only the Dorrun fills VibratorInstalled; for every other model the field stays unset,
        // not blank.
        EXPECT_EQ(Value(t, "Settings_General", "VibratorInstalled").isNull(), QString(c.name) != "Dorrun");
    }
}

// The Kiro models print their TWA, STEL and STEL interval rows, their
// calibration reminder, alarm latch, security beep and datalogger interval
// whenever the dialog shows the control (or the frame holding it).
TEST_F(ConfigReportRules, KiroRowsFollowTheControlsTheDialogShows) {
    // Each Kiro model is printed twice, with the controls hidden and then shown, and otherwise the
    // same values.
    for (const char* name : {"KiroPro", "KiroLtd", "KiroVision EX"}) {
        for (const bool shown : {false, true}) {
            SCOPED_TRACE(std::string(name) + (shown ? " shown" : " hidden"));
            Install({ConfigSlot::TOX1});
            // The values below are set even when the controls are hidden, so a blank row proves
            // that visibility, not the value, decides what is printed. The padding spaces show
            // that the printed values are trimmed: " 30 " prints as "30".
            const auto fill = [shown](frmVexaConfig& form) {
                for (QWidget* w : std::initializer_list<QWidget*>{
                         form.chk_Enable_TWA_Alarms, form.chk_Enable_STEL_Alarms, form.cbo_STELPeriod,
                         form.Sspn_TOX1_Stel_Alarm, form.Sspn_TOX1_Twa_Alarm, form.fra_Cal_Reminder_Interval,
                         form.fra_Alarm_Options, form.fra_Security_Beep, form.fra_Datalogging})
                    w->setVisible(shown);
                form.chk_Enable_TWA_Alarms->setChecked(true);
                form.chk_Alarm_Latch_Enabled->setChecked(true);
                form.txt_Cal_Remind_Interval->setText(" 30 ");
                form.txt_DL_interval->setText(" 01:00");
                form.txt_Security->setText(" 00:45");
            };
            const Tables t = Print(name, fill);
            const auto expect = [&](const QString& table, const QString& field, const QString& value) {
                // A hidden control prints " "; a shown one prints the value from the case.
                EXPECT_EQ(Text(t, table, field), shown ? value : " ") << field.toStdString();
            };
            expect("Labels_General", "lbl_Enable_TWA_Alarms", "TWA Alarms");
            expect("Labels_General", "lbl_Enable_STEL_Alarms", "STEL Alarms");
            expect("Labels_General", "lbl_STEL_Cal_Interval", "STEL Cal Interval");
            expect("Labels_General", "lbl_Cal_Remind_Interval", "Cal Reminder Interval");
            expect("Labels_General", "lbl_Alarm_Latch", "Alarm Latch:");
            expect("Labels_General", "lbl_Security_Beep", "Security Beep Interval:");
            expect("Labels_Datalogger", "lbl_DL_Interval", "Interval  (mm:ss)");
            expect("Settings_General", "Enable_TWA_Alarms", "Enabled");
            expect("Settings_General", "Cal_Remind_Interval", "30");
            expect("Settings_General", "Alarm_Latch", "Enabled");
            expect("Settings_General", "Sec_Beep_Interval", "00:45");
            expect("Settings_Datalogger", "Logging_Interval", "01:00");
            expect("Labels_TOX1_Sensor", "lbl_TOX1_STEL", "STEL:");
            expect("Labels_TOX1_Sensor", "lbl_TOX1_TWA", "TWA:");
            // These labels print whether or not the controls are shown.
            EXPECT_EQ(Text(t, "Labels_General", "lbl_Enable_PEAK_Readings"), "PEAK Readings");
            EXPECT_EQ(Text(t, "Labels_General", "lbl_Vibrator"), "Vibrator Installed");
            EXPECT_EQ(Text(t, "Labels_TOX1_Sensor", "lbl_TOX1_Ceiling"), "Danger");
            // The calibration due lockout stays blank for the Kiro models in both passes.
            EXPECT_EQ(Text(t, "Settings_General", "Cal_Due_Lockout"), " ");
        }
    }
}

TEST_F(ConfigReportRules, ToxLabelsNameTheGasInTheWordOrderOfTheLanguage) {
    struct Case {
        const char* model;
        const char* language;
        const char* gas;
        const char* ceiling;
        const char* stel;
        const char* twa;
        const char* decimalPoint;
        const char* decimalPointValue;
    };
    const Case cases[] = {
        {"Vexa 5", "English", "H2S", "H2S Ceiling:", "H2S STEL:", "H2S TWA:", "Decimal Point for H2S:", "Enabled"},
        {"Vexa 5", "Francais", "H2S", "", "", "", "Decimal Point for H2S:", ""},
        {"Vexa 5", "English", "CO", "CO Ceiling:", "CO STEL:", "CO TWA:", " ", " "},
        {"Vexa Lite", "English", "CO+", "CO+ Ceiling:", "CO+ STEL:", "CO+ TWA:", " ", " "},
        {"Vexa Ultra", "English", "CO", "CO Ceiling:", "CO STEL:", "CO TWA:", "Decimal Point for CO:", "Enabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.language + " " + c.gas);
        // The UI texts are reloaded for each language before printing, so UIText() below reads the
        // texts of the case's language.
        Language = c.language;
        LoadUITexts();
        Install({ConfigSlot::TOX2});
        const Tables t = Print(c.model, [&](frmVexaConfig& form) {
            // The leading space shows that the gas name is trimmed before it goes into the labels.
            form.txt_Sensor_name_TOX2->setText(QString(" ") + c.gas);
            form.chk_TOX2_Dec_Pt_Enabled->setChecked(true);
        });
        // English puts the gas first ("H2S Ceiling:"). Other languages print the translated word,
        // a space and then the gas, such as UIText(437) + " H2S".
        const bool english = QString(c.language) == "English";
        EXPECT_EQ(Text(t, "Labels_TOX2_Sensor", "lbl_TOX2_Ceiling"),
                  english ? QString(c.ceiling) : UIText(437) + " " + c.gas);
        EXPECT_EQ(Text(t, "Labels_TOX2_Sensor", "lbl_TOX2_STEL"), english ? QString(c.stel) : UIText(361) + " " + c.gas);
        EXPECT_EQ(Text(t, "Labels_TOX2_Sensor", "lbl_TOX2_TWA"), english ? QString(c.twa) : UIText(362) + " " + c.gas);
        // The decimal point label is the same text in every language, or blank where the model
        // offers no decimal point for that gas, as for CO on the Vexa 5.
        EXPECT_EQ(Text(t, "Labels_TOX2_Sensor", "lbl_Dec_Pt_TOX2"), c.decimalPoint);
        EXPECT_EQ(Text(t, "Settings_TOX2", "TOX2_Dec_Pt"), english ? QString(c.decimalPointValue) : UIText(433));
        EXPECT_EQ(Text(t, "Labels_TOX2_Sensor", "lbl_TOX2_Warning"), " ");
        // TOX1 is not installed, so its labels print blank.
        EXPECT_EQ(Text(t, "Labels_TOX1_Sensor", "lbl_TOX1_Ceiling"), " ");  // not installed
    }
}

TEST_F(ConfigReportRules, SlotsThatAreNotInstalledPrintBlanksAndUnsetFieldsStayUnset) {
    Install({ConfigSlot::O2});
    const Tables t = Print("Vexa Ultra", [](frmVexaConfig& form) {
        // The grid gets four rows: row 0 is the header, and rows 1 to 3 hold three dates.
        form.grd_TOX1CalDates->SetRows(4);
        form.txt_Cal_Remind_Interval->setText("30");
    });
    // Every field of the uninstalled TOX1 place prints as a single space.
    for (const char* field : {"TOX1_Ceiling_Alarm", "TOX1_Name", "TOX1_Gas_Concentr", "TOX1_Warning_Alarm",
                              "TOX1_Zero_Cal_Date1", "TOX1_Span_Cal_Date3"})
        EXPECT_EQ(Text(t, "Settings_TOX1", field), " ") << field;
    // Only three grid rows hold dates, so the fourth zero date is never written and stays unset.
    EXPECT_TRUE(Value(t, "Settings_TOX1", "TOX1_Zero_Cal_Date4").isNull());  // past the grid's rows
    // No TOX3 value is filled for the Vexa Ultra at all; it stays unset, not blank.
    EXPECT_TRUE(Value(t, "Settings_TOX3", "TOX3_Warning_Alarm").isNull());
    EXPECT_TRUE(Value(t, "Settings_General", "VibratorInstalled").isNull());
    // "30" was typed into the box, but the Vexa Ultra prints this row blank.
    EXPECT_EQ(Text(t, "Settings_General", "Cal_Remind_Interval"), " ");
    EXPECT_EQ(Text(t, "Settings_General", "Cal_Due_Lockout"), " ");
    // The HC label for the calibration gas prints even with no HC sensor installed, while its
    // ceiling label does not.
    EXPECT_EQ(Text(t, "Labels_HC_Sensor", "lbl_HC_Gas_Cal_Concent"), "Cal Gas Concentration");
    EXPECT_EQ(Text(t, "Labels_HC_Sensor", "lbl_HC_Ceiling"), " ");
}

// A history longer than the report's eight dates prints its first eight.
TEST_F(ConfigReportRules, CalibrationDatesFillTheirFieldsRowByRow) {
    Install({ConfigSlot::O2, ConfigSlot::TOX1});
    const Tables t = Print("Vexa 5", [](frmVexaConfig& form) {
        for (MSFlexGrid* grid : {form.grd_O2CalDates, form.grd_TOX1CalDates}) {
            // Thirteen rows are a header and a history of twelve dates; only rows 1 to 8 reach the
            // report.
            grid->SetRows(13);
            for (int row = 1; row <= 12; ++row)
                for (int col = 0; col < grid->Cols(); ++col) {
                    grid->SetRow(row);
                    grid->SetCol(col);
                    // Column 0 gets "Z/<row>" and the other columns "S/<row>", each padded with
                    // spaces that the report trims.
                    grid->SetText(QStringLiteral(" %1/%2 ").arg(col ? "S" : "Z").arg(row));
                }
        }
    });
    EXPECT_EQ(Text(t, "Settings_TOX1", "TOX1_Zero_Cal_Date1"), "Z/1");
    EXPECT_EQ(Text(t, "Settings_TOX1", "TOX1_Span_Cal_Date8"), "S/8");
    EXPECT_EQ(Text(t, "Settings_O2", "O2_Zero_Cal_Date8"), "Z/8");
    // Only the zero column of the O2 grid is read, so the O2 span dates stay unset.
    EXPECT_TRUE(Value(t, "Settings_O2", "O2_Span_Cal_Date1").isNull());  // the O2 grid's zero column only
}

TEST_F(ConfigReportRules, ADorrunWithTwaAlarmsOffPrintsNoTwaLevels) {
    Install({ConfigSlot::TOX1, ConfigSlot::TOX2, ConfigSlot::LEL});
    const Tables t = Print("Dorrun", [](frmVexaConfig& form) {
        form.chk_Enable_TWA_Alarms->setChecked(false);
        // The name typed into the LEL box is not printed: LEL_Name stays "LEL".
        form.txt_Sensor_name_LEL->setText("HC/LEL");
    });
    EXPECT_EQ(Text(t, "Settings_General", "Enable_TWA_Alarms"), "Disabled");
    EXPECT_EQ(Text(t, "Settings_TOX1", "TOX1_TWA_Alarm"), " ");
    EXPECT_EQ(Text(t, "Settings_TOX2", "TOX2_TWA_Alarm"), " ");
    // With TWA alarms off, the STEL level is still printed; only the TWA levels go blank.
    EXPECT_NE(Text(t, "Settings_TOX1", "TOX1_STEL_Alarm"), " ");
    EXPECT_EQ(Text(t, "Settings_LEL", "LEL_Name"), "LEL");
    EXPECT_EQ(Text(t, "Settings_LEL", "Combust_Sensor_Display"), " ");
    // The Dorrun's TOX2 STEL label carries no gas name.
    EXPECT_EQ(Text(t, "Labels_TOX2_Sensor", "lbl_TOX2_STEL"), "STEL:");
}

TEST_F(ConfigReportRules, VersionsPrintAsTheirCaptionsShowThem) {
    struct Case {
        const char* caption;
        const char* printed;
    };
    // The printed version is the caption after "Firmware:  " with a leading "v " dropped; "N/A"
    // and "<1.82" print as they stand.
    for (const Case& c : {Case{"Firmware:  v 1.82", "1.82"}, Case{"Firmware:  N/A", "N/A"},
                          Case{"Firmware:  <1.82", "<1.82"}, Case{"Firmware:  v 10.05", "10.05"},
                          Case{"Firmware:  v 2.10b", "2.10b"}}) {
        Install({});
        // The captions are set in `drive`, after the family has filled the dialog, so the report
        // reads the captions given here.
        const Tables t = Print("Vexa Lite", {}, [&](frmVexaConfig& form) {
            form.lbl_FW_Version->setText(c.caption);
            // The OTP caption is the same text with its first word replaced, so both fields must
            // print the same value.
            form.lbl_OTP_Version->setText(QString(c.caption).replace("Firmware", "OTP"));
        });
        EXPECT_EQ(Text(t, "Settings_Datalogger", "FW_Version"), c.printed) << c.caption;
        EXPECT_EQ(Text(t, "Settings_Datalogger", "OTP_Version"), c.printed) << c.caption;
    }
}

// ---- On paper -------------------------------------------------------------------------

// Every setting entered at its longest, as a user could: free texts at the
// length their boxes take of the widest letter, levels at the largest a word
// holds, the longest choice of each list, the latest dates and the longest
// times, intervals and versions.
void EnterLongestSettings(frmVexaConfig& form) {
    // Each line edit whose typing limit is under 100 gets that many 'W's; boxes with a limit of
    // 100 or more are left as they are.
    for (QLineEdit* box : form.findChildren<QLineEdit*>())
        if (const int typed = TypingLimitOf(*box); typed < 100) box->setText(QString(typed, QLatin1Char('W')));
    // Every spinner gets at least one decimal and a unit, and shows 3276.7, which is 32767 (the
    // largest signed 16-bit value) at one decimal. Its maximum is raised first so that the value
    // fits.
    for (NumericSpinner* level : form.findChildren<NumericSpinner*>()) {
        level->SetDecimals(std::max(level->Decimals(), 1));
        if (level->UnitText().isEmpty()) level->SetUnitText(QStringLiteral(" ppm"));
        level->SetMax(std::max(level->Max(), 3276.7));
        level->SetValue(3276.7);
    }
    // Both lists are refilled with 21 names of 15 characters before the pass over the combo boxes
    // below, so their items are all the same length.
    for (QComboBox* names : {form.cbo_UserList, form.cbo_LocationsList}) {
        names->clear();
        for (int i = 0; i < 21; ++i) names->addItem(QString(15, QLatin1Char('W')));  // names of 15 characters
    }
    for (QLineEdit* gas : {form.txt_Sensor_name_TOX1, form.txt_Sensor_name_TOX2, form.txt_Sensor_name_TOX3})
        gas->setText(QStringLiteral("WWWWW"));
    // Each combo box picks its first item longer than the current one, scanning from the current
    // index, so the current item stays when no item is longer.
    for (QComboBox* list : form.findChildren<QComboBox*>()) {
        int longest = list->currentIndex();
        for (int i = 0; i < list->count(); ++i)
            if (list->itemText(i).size() > list->itemText(longest).size()) longest = i;
        list->setCurrentIndex(longest);
    }
    // Padding spaces around the date check that it is trimmed when printed.
    const QString latestDate = " 30 " + MonthNames[8] + " 2053 ";
    for (QLineEdit* date : {form.txt_Date, form.txt_O2_SS_Date, form.txt_LEL_SS_Date, form.txt_TOX1_SS_Date,
                            form.txt_TOX2_SS_Date, form.txt_TOX3_SS_Date, form.txt_O2_Sensor_Exp_Date,
                            form.txt_LEL_Sensor_Exp_Date, form.txt_TOX1_Sensor_Exp_Date, form.txt_TOX2_Sensor_Exp_Date,
                            form.txt_TOX3_Sensor_Exp_Date})
        date->setText(latestDate);
    for (QLineEdit* serial : {form.txt_O2_Serial_Num, form.txt_LEL_Serial_Num, form.txt_TOX1_Serial_Num,
                              form.txt_TOX2_Serial_Num, form.txt_TOX3_Serial_Num})
        serial->setText(QStringLiteral("WWWWWW"));
    form.txt_Time->setText(QStringLiteral(" 12:59:59 PM"));
    // 1092:15 is 1092 × 60 + 15 = 65535 seconds, the largest unsigned 16-bit interval.
    form.txt_DL_interval->setText(QStringLiteral(" 1092:15"));
    form.txt_Security->setText(QStringLiteral(" 1092:15"));
    // 32767 followed by the unit text UIText(104).
    form.txt_Cal_Remind_Interval->setText(" 32767 " + UIText(104));
    form.ShowLastFullCalibration(Longest::DateTime);
    // 327670 is 32767 × 10.
    form.txt_PPM_Per_LEL->setText(QStringLiteral("327670"));
    form.lbl_FW_Version->setText(QStringLiteral("Firmware:  v 10.05"));
    form.lbl_OTP_Version->setText(QStringLiteral("OTP:  v 10.05"));
}

// A full calibration history at the longest dates.
void FillLongestCalibrationHistory(frmVexaConfig& form) {
    // Each of the six grids gets twelve history rows. Row r holds 12/(10+r)/2053 in every column,
    // so the dates run from 12/11/2053 to 12/22/2053.
    for (MSFlexGrid* grid : {form.grd_O2CalDates, form.grd_LELCalDates, form.grd_HCCalDates, form.grd_TOX1CalDates,
                             form.grd_TOX2CalDates, form.grd_TOX3CalDates}) {
        grid->SetRows(13);
        for (int row = 1; row <= 12; ++row)
            for (int col = 0; col < grid->Cols(); ++col) {
                grid->SetRow(row);
                grid->SetCol(col);
                grid->SetText(QStringLiteral("12/%1/2053").arg(10 + row));
            }
    }
}

// Prints the configuration report through its layout file to a PDF, with every record at its
// longest, so that a test can look for text that does not fit.
class PrintedConfigReport : public ConfigReportRules {
protected:
    // Every record at its longest: levels at the largest a word holds, the
    // longest calibration gas and its ratio, names and lists full of the
    // widest letter, the latest clock and service dates, the longest intervals.
    void FillLongestRecords() {
        // All six sensor places are installed, so every sensor table prints.
        Install({ConfigSlot::O2, ConfigSlot::LEL, ConfigSlot::HC, ConfigSlot::TOX1, ConfigSlot::TOX2,
                 ConfigSlot::TOX3});
        for (TestSensor& s : records.Sensors) {
            // Each alarm and calibration level is set to 32767, the largest value a signed 16-bit
            // word holds.
            for (qint32* level : {&s.LowAlarm, &s.CeilingAlarm, &s.FirstLevel, &s.SecondLevel, &s.StelAlarm,
                                  &s.TwaAlarm, &s.DilutionLowAlarm, &s.DilutionCeilingAlarm, &s.AutoCalLevel})
                *level = 32767;
            s.HCCalGasIndex = 14;  // Methyl Ethyl Ketone
            s.HCCalGasRatio = 9999;
            s.GasName = QStringLiteral("WWWWW");
            s.ZeroCalibrationTime = s.SpanCalibrationTime = QDateTime(QDate(2053, 12, 31), QTime(12, 59, 59));
        }
        records.SerialNumber = QStringLiteral("99999");
        records.CalReminderInterval = 32767;
        records.UserNames.fill(QString(15, QLatin1Char('W')));
        records.LocationNames.fill(QString(15, QLatin1Char('W')));
        records.CurrentUser = records.CurrentLocation = QString(15, QLatin1Char('W'));
        records.UnitID = 99999;
        // 65535 is the largest unsigned 16-bit value, the 1092:15 entered in the dialog.
        records.DataloggerInterval = records.SecurityBeepInterval = 65535;
        records.StelPeriod = 15;
        records.Clock = {12, 59, 59, 31, 12, 2053, 1};
        records.ServiceDueEnabled.fill(1);
        records.ServiceDueDay.fill(31);
        records.ServiceDueMonth.fill(12);
        records.ServiceDueYear.fill(2053);
    }

    PrintedReport PrintLongest(const QString& name) {
        // The computer clock is replaced by the latest date for the length of the print and
        // restored before the layout step, which works only from the tables.
        const auto clock = ConfigComputerClock;
        ConfigComputerClock = [] { return QDateTime(QDate(2053, 12, 31), QTime(12, 59, 59)); };
        // The calibration history goes in while the family fills the dialog; the longest settings
        // are entered after it.
        const Tables tables = Print(name, FillLongestCalibrationHistory, EnterLongestSettings);
        ConfigComputerClock = clock;
        // The tables are laid out through VexaConfig.rpt into a PDF written in the fixture's
        // report folder.
        return PrintTablesForLayout(ReportsDir + "VexaConfig.rpt", tables, folders_.file("VexaConfig.pdf"));
    }

    // Holds the folder that VexaConfig.rpt is read from and that the PDF is written into, for the
    // length of the test.
    ReportFolderScope folders_{{"VexaConfig.rpt"}};
};

// The report of each kind of model with every setting at its longest: each
// text whole in its own column, and each row of dates labelled as the zero
// or the span row it is.
TEST_F(PrintedConfigReport, EveryModelPrintsItsLongestSettingsWhole) {
    for (const char* name : {"Halvex 3", "Vexa Lite", "Vexa Ultra", "Vexa 5", "Dorrun", "Sableon", "KiroPro",
                             "KiroVision EX"}) {
        // The records are refilled for each model because Print and the dialog work on the same
        // records.
        FillLongestRecords();
        const PrintedReport report = PrintLongest(name);
        // An empty fault list means every text fit its column.
        const QStringList faults = report.Faults();
        EXPECT_TRUE(faults.isEmpty()) << name << ":\n" << faults.join('\n').toStdString();
        // For the Halvex 3, the line holding the first date is checked. Entry 0 is the sensor's
        // name, then come the row's label and its dates.
        if (QString(name) == u"Halvex 3") {
            // The sensor's name, then the row's label, then its dates in order.
            EXPECT_EQ(report.LineOf("12/11/2053").mid(1, 4), QStringList({"Zero", "Cal.", "12/11/2053", "12/12/2053"}));
        }
        // The form is unloaded so that the next model starts from a fresh dialog.
        UnloadForm<frmVexaConfig>();
    }
}

}  // namespace
}  // namespace fenlor::test
