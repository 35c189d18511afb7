// The Vexa 5 records in the configuration dialog: what the firmware shows,
// the spinners' scales and limits, the clock, the serial question, and the
// printed configuration report.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPrintPreviewDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "config_editor/ConfigTestFamily.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5ConfigImages.h"
#include "families/vexa5/Vexa5_Config.h"
#include "platform/Dialogs.h"
#include "reports/ReportTestSupport.h"

namespace fenlor::test {
namespace {

class Vexa5ConfigForm : public ::testing::Test {
protected:
    // Every input box (the serial question) answers as if Cancel were pressed, unless a test sets
    // its own responder. The block sizes are set before any image is stored.
    void SetUp() override {
        LoadEnglishTables();
        V5_BlockSizes = {264, 254};
        SetInputBoxResponder([](const InputBoxCall&) { return std::optional<QString>(); });
        SelectInstrument(5);
    }
    void TearDown() override {
        // Unloading both forms makes every test build a new dialog instead of reusing widgets from
        // the one before.
        SetInputBoxResponder({});
        UnloadForm<frmVexaConfig>();
        UnloadForm<frmDownload>();
    }
    // The records as a read of this unit image and these sensors leaves them.
    void Read(const QByteArray& unit, const QList<QByteArray>& sensors) {
        // Sensor images are handed out in slot order, O2 to TOX2, one to each slot
        // V5_IsSlotInstalled reports. A slot not installed uses no image, so the list holds only
        // the installed sensors, and images beyond them are never stored.
        V5_ClearConfigurationStores();
        V5_StoreUnitBlock(unit);
        int image = 0;
        for (int slot = ConfigSlot::O2; slot <= ConfigSlot::TOX2 && image < sensors.size(); ++slot)
            if (V5_IsSlotInstalled(slot)) V5_StoreSensorBlock(slot, sensors[image++]);
    }
    void Show(const std::function<void(frmVexaConfig&)>& look, bool upload = false) {
        // Every modal dialog is answered with 0. Only the configuration form gets `look` and, when
        // asked, a click on CB[1], the upload button.
        ModalResponderScope modal([&](QDialog& dialog) {
            if (auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) {
                look(*form);
                if (upload) form->CB[1]->click();
            }
            return 0;
        });
        LoadConfigurationForm();
    }

    TempAppDir app;
    MsgBoxRecorder boxes;
};

QVariantMap Row(const QString& path, const QString& table) {
    QVariantMap row;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "v5-config-report");
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery query(QStringLiteral("SELECT * FROM \"%1\"").arg(table), db);
        if (query.next())
            for (int i = 0; i < query.record().count(); ++i) row[query.record().fieldName(i)] = query.value(i);
    }
    QSqlDatabase::removeDatabase("v5-config-report");
    return row;
}

// Firmware in hundredths as the unit's word keeps it (1.45: 1145h).
quint16 FirmwareWord(int hundredths) { return quint16(0x1000 + QString::number(hundredths).toUInt(nullptr, 16)); }

struct GateCase {
    int below, from;
    const char* what;
    std::function<bool(frmVexaConfig&)> shown;
    // The default sets the real-time-clock bit in option byte 1. The datalogger case sets 0
    // instead.
    quint8 options1 = 0x08;  // real-time clock
};

// Each firmware threshold is compared exactly: the version just below it
// hides what the threshold itself shows.
TEST_F(Vexa5ConfigForm, FirmwareThresholdsAreComparedExactly) {
    const GateCase cases[] = {
        {144, 145, "methane choice", [](frmVexaConfig& f) { return !f.fra_Combustible_Sensor_Display->isHidden(); }},
        {149, 150, "reminder", [](frmVexaConfig& f) { return !f.fra_Cal_Reminder_Interval->isHidden(); }},
        {149, 150, "last full calibration", [](frmVexaConfig& f) { return !f.txt_Last_Full_Cal->isHidden(); }},
        {149, 150, "peak/basic", [](frmVexaConfig& f) { return !f.opt_Oper_Mode_Peak_Basic->isHidden(); }},
        {304, 305, "lockout", [](frmVexaConfig& f) { return !f.chk_Cal_Due_Lockout_Enabled->isHidden(); }},
        {309, 310, "datalogger", [](frmVexaConfig& f) { return !f.txt_DL_interval->isHidden(); }, 0},
        {317, 318, "180-day reminder", [](frmVexaConfig&) { return CalReminderIntervalMax == 180; }},
    };
    for (const GateCase& c : cases) {
        for (const int version : {c.below, c.from}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(version));
            QByteArray unit = V5UnitImage(V5LEL, FirmwareWord(version));
            // Set before Read, so the stored unit block already carries the option byte the case
            // needs.
            unit[V5UnitAt::Options + 1] = char(c.options1);
            Read(unit, {V5SensorImage("LEL", 100)});
            bool shown = false;
            Show([&](frmVexaConfig& f) { shown = c.shown(f); });
            // Shown only at the threshold version and hidden one hundredth below it.
            EXPECT_EQ(shown, version == c.from);
        }
    }
}

// A reminder above what the firmware takes is lowered to the limit, shown
// so and uploaded so; within the limit it goes back as read.
TEST_F(Vexa5ConfigForm, AReminderAboveItsLimitIsLoweredToIt) {
    const struct {
        int firmware;
        int stored;
    } cases[] = {{317, 30}, {318, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firmware);
        const QByteArray unit = V5UnitImage(V5O2, FirmwareWord(c.firmware));
        Read(unit, {V5SensorImage("O2")});
        QString shown;
        Show([&](frmVexaConfig& f) { shown = f.txt_Cal_Remind_Interval->text(); }, true);
        EXPECT_EQ(shown, " " + QString::number(c.stored) + " day(s)");
        EXPECT_EQ(V5Unit.CalReminderDays, c.stored);
        QByteArray expected = unit;
        expected[V5UnitAt::CalReminder] = char(c.stored);
        // The frame's six header bytes are skipped. Apart from the reminder byte, the uploaded
        // unit block must equal the image that was read.
        EXPECT_EQ(V5_UnitFrame().mid(6, 264), expected);
    }
}

// Two-digit clock years read by their pivot; impossible months and days
// shown as January and the 1st, month 13 as "N/A".
TEST_F(Vexa5ConfigForm, TheClockDateFollowsThePivot) {
    const struct {
        int day, month, year;
        const char* shown;
    } cases[] = {{5, 3, 21, "05 Mar 2021"}, {5, 3, 22, "05 Mar 2022"}, {5, 3, 89, "05 Mar 2089"},
                 {5, 3, 90, "05 Mar 1990"}, {5, 13, 30, "05 N/A 2030"}, {5, 14, 30, "05 Jan 2030"},
                 {5, 0, 30, "05 Jan 2030"}, {0, 3, 30, "01 Mar 2030"}, {32, 3, 30, "01 Mar 2030"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        QByteArray unit = V5UnitImage(0);
        unit[V5UnitAt::Clock + 3] = char(c.day);
        unit[V5UnitAt::Clock + 4] = char(c.month);
        unit[V5UnitAt::Clock + 6] = char(c.year);
        Read(unit, {});
        QString date;
        Show([&](frmVexaConfig& f) { date = f.txt_Date->text().trimmed(); });
        EXPECT_EQ(date, c.shown);
    }
}

struct ToxCase {
    const char* name;
    quint16 options;
    double step;
    bool decimalBoxEnabled;
    bool dualFrame;
};

TEST_F(Vexa5ConfigForm, ToxSpinnersFollowTheGasAndTheTwoDecimalOption) {
    const ToxCase cases[] = {{"CO", 0, 1, false, false},
                             {"CO+", 0, 1, false, true},
                             {"Cl2", 0x04, 0.01, false, true},
                             {"NO2", 0, 0.1, true, false}};
    for (const ToxCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray sensor = V5SensorImage(c.name, 10);
        // The options word is written before Read, so the stored sensor carries it. 0x04 turns Cl2
        // to a 0.01 step with the decimal box disabled.
        PutBE(sensor, V5SensorAt::Options, c.options, 2);
        Read(V5UnitImage(V5TOX1), {sensor});
        Show([&](frmVexaConfig& f) {
            EXPECT_DOUBLE_EQ(f.Sspn_TOX1_Ceiling_Alarm->Increment(), c.step);
            EXPECT_EQ(f.chk_TOX1_Dec_Pt_Enabled->isEnabled(), c.decimalBoxEnabled);
            // Only the names with "+" show the dual frame, and it opens with the first gas chosen.
            EXPECT_EQ(!f.fra_TOX1_Plus->isHidden(), c.dualFrame);
            if (c.dualFrame) {
                EXPECT_TRUE(f.opt_TOX1_Plus_Gas1->isChecked());
            }
        });
    }
}

// The O2 low alarm runs from 0 to just below the high alarm; a stored value
// outside the limits is shown as it is.
TEST_F(Vexa5ConfigForm, TheO2LowAlarmRunsFromZeroToBelowTheHighAlarm) {
    // High alarm 235 and low alarm 250, stored in tenths. The low spinner's maximum is 23.4, one
    // 0.1 step below 23.5, yet it shows 25.0 as stored.
    Read(V5UnitImage(V5O2), {V5SensorImage("O2", 235, 250)});
    Show([](frmVexaConfig& f) {
        EXPECT_DOUBLE_EQ(f.Sspn_O2_Low_Alarm->Min(), 0.0);
        EXPECT_NEAR(f.Sspn_O2_Low_Alarm->Max(), 23.4, 1e-9);
        EXPECT_NEAR(f.Sspn_O2_Low_Alarm->Value(), 25.0, 1e-9);
    });
}

TEST_F(Vexa5ConfigForm, AnInvalidSerialIsAskedForAndCancelKeepsTheStoredBytes) {
    int asked = 0;
    std::optional<QString> answer;
    // Counts the serial questions; each upload asks exactly once, so two passes give 2.
    SetInputBoxResponder([&](const InputBoxCall&) {
        ++asked;
        return answer;
    });
    // First pass cancels the question, second answers 4321.
    for (const std::optional<QString>& typed : {std::optional<QString>(), std::optional<QString>("4321")}) {
        answer = typed;
        Read(V5UnitImage(V5O2, FirmwareWord(150)), {V5SensorImage("O2")});
        Show([](frmVexaConfig&) {}, true);
        QByteArray expected = V5UnitImage(V5O2, FirmwareWord(150));
        expected[V5UnitAt::CalReminder] = 30;  // 45 days, lowered to what firmware 1.50 takes
        if (typed) PutBE(expected, V5UnitAt::Serial, 4321, 4);
        const QByteArray sent = V5_UnitFrame().mid(6, 264);
        ASSERT_EQ(sent.size(), expected.size());
        // Compared byte by byte, so a failure names the offset that differs.
        for (int b = 0; b < sent.size(); ++b) EXPECT_EQ(int(quint8(sent[b])), int(quint8(expected[b]))) << "byte " << b;
    }
    EXPECT_EQ(asked, 2);
}

// The printed configuration report, read back from its database and from
// the PDF of its preview.
class Vexa5ConfigReport : public Vexa5ConfigForm {
protected:
    void SetUp() override {
        Vexa5ConfigForm::SetUp();
        // Methane on, a CO sensor in TOX2 and a dual sensor in TOX1 whose
        // second gas is SO2.
        QByteArray unit = V5UnitImage(V5O2 | V5LEL | V5TOX1 | V5TOX2, 0x1320);
        // Byte 0 of the sensor flags set to 0x01 turns methane on, and firmware word 0x1320 prints
        // as "3.20".
        unit[V5UnitAt::SensorFlags] = 0x01;
        V5_ClearConfigurationStores();
        V5_StoreUnitBlock(unit);
        V5_StoreSensorBlock(ConfigSlot::O2, V5SensorImage("O2", 235, 195));
        V5_StoreSensorBlock(ConfigSlot::LEL, V5SensorImage("LEL", 100));
        V5_StoreSensorBlock(ConfigSlot::TOX1, V5SensorImage("H2SX", 100));
        V5_StoreSensorBlock(ConfigSlot::TOX2, V5SensorImage("CO", 350));
        // The slot must be set before the TOX3 block is stored, which ties the SO2 sensor to the
        // dual sensor in TOX1.
        V5TOX3Slot = 1;
        V5_StoreSensorBlock(ConfigSlot::TOX3, V5SensorImage("SO2", 20));
        // Every user and location is filled. The report still prints 11 users and 16 locations and
        // leaves the next row blank, as the checks below show.
        for (int i = 1; i <= V5UserCount; ++i) V5Lists.Users[i] = QStringLiteral("USER %1").arg(i);
        for (int i = 1; i <= V5LocationCount; ++i) V5Lists.Locations[i] = QStringLiteral("SITE %1").arg(i);
    }
    void Print() {
        ModalResponderScope responder([&](QDialog& dialog) {
            if (auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) {
                // CB[0] prints. The preview is saved as a PDF, and pdf is set before the action
                // runs, because the file dialog responder reads it when asked.
                form->CB[0]->click();
            } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog)) {
                pdf = app.file("preview.pdf");
                preview->findChild<QAction*>("SaveAsPdf")->trigger();
            }
            return 0;
        });
        FileDialogScope files([this](const FileDialogRequest&) { return pdf; });
        LoadConfigurationForm();
    }
    QVariantMap Table(const QString& table) const { return Row(DataDir + "VexaConfig.db", table); }

    ReportFolderScope folders{{"VexaConfig.rpt"}};
    QString pdf;
};

TEST_F(Vexa5ConfigReport, PrintsTheInstalledSensorsTheDualChannelAndTheListsItKeeps) {
    Print();
    QStringList shown;
    for (const MsgBoxCall& call : boxes.calls()) shown << call.title + ": " + call.prompt;
    // Any message box shown during printing fails the test and lists its title and text.
    EXPECT_TRUE(shown.isEmpty()) << shown.join("\n").toStdString();
    ASSERT_FALSE(pdf.isEmpty());

    const QVariantMap lel = Table("Settings_LEL");
    EXPECT_EQ(lel["Combust_Sensor_Display"].toString(), UIText(391));  // methane, from the unit's flags
    // The CO sensor prints no decimal point; the others do.
    EXPECT_EQ(Table("Settings_TOX2")["TOX2_Name"].toString(), "CO");
    // A field printed empty is stored as a single blank.
    EXPECT_EQ(Table("Settings_TOX2")["TOX2_Dec_Pt"].toString(), " ");
    EXPECT_EQ(Table("Labels_TOX2_Sensor")["lbl_Dec_Pt_TOX2"].toString(), " ");
    EXPECT_NE(Table("Labels_TOX1_Sensor")["lbl_Dec_Pt_TOX1"].toString(), " ");
    EXPECT_EQ(Table("Settings_TOX3")["TOX3_Name"].toString(), "SO2");
    const QVariantMap users = Table("Settings_Users");
    EXPECT_EQ(users["User_11"].toString(), "USER 11");
    EXPECT_EQ(users["User_12"].toString(), " ");
    const QVariantMap locations = Table("Settings_Locations");
    EXPECT_EQ(locations["Location_16"].toString(), "SITE 16");
    EXPECT_EQ(locations["Location_17"].toString(), " ");
    EXPECT_EQ(Table("Settings_Datalogger")["FW_Version"].toString(), "3.20");

    const QString text = PdfText(pdf);
    for (const char* shown : {"Vexa 5", "SO2", "USER 11", "SITE 16", "CH4"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown;
    // The CO sensor has no decimal point, so that label must not appear in the PDF.
    EXPECT_FALSE(text.contains("Decimal Point for CO"));
}

}  // namespace
}  // namespace fenlor::test
