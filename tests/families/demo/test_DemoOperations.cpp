// Configure, Set Time and Clear on every instrument fenlor-sim serves,
// through the search-results window as a user does. The configuration must
// show a whole unit, with no notice of a value out of range or an invalid
// serial number: the serial number, every fitted sensor's levels above zero,
// within their limits and in the unit of the gas, calibrations of the last
// months and a clock near the PC's. An edit uploaded is read back; Set Time
// puts the clock right; a cleared instrument has nothing left to download.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "config_editor/ConfigTestFamily.h"
#include "config_editor/frmKIROConfig.h"
#include "config_editor/frmVexaConfig.h"
#include "families/demo/DemoModels.h"
#include "families/vexaultra_kiroultra/KiroUltra_Config.h"
#include "link/Instrument_IO_Config.h"
#include "platform/MSFlexGrid.h"
#include "platform/NumericSpinner.h"
#include "support/InfraredWindowTest.h"
#include "support/Responders.h"

using namespace fenlor;
using test::DemoModel;

namespace {

// One alarm or span-gas level as a dialog shows it, with the limits it
// allows (the Kiro Ultra's boxes show none).
struct Level {
    QString control;
    QString gas;  // "O2", "LEL", "HC" or "TOX"
    double value = 0, min = 0, max = 0;
    QString unit;
};

// What a configuration dialog showed.
struct Look {
    bool shown = false;
    QString title;
    int serial = 0;
    QList<Level> levels;
    QString installed;              // the Dorrun's choice of fitted sensors, else empty
    QList<QDate> lastCalibrations;  // each sensor's last zero and span
    QList<QDate> calibrations;      // every calibration date shown
    std::optional<QDateTime> clock;
    QDateTime readAt;  // the PC's time as the clock was read
};

// A control seen as the user sees it: on its own tab, made current.
bool Shown(QWidget& form, QTabWidget* tabs, QWidget* control) {
    if (!control) return false;
    for (int t = 0; t < tabs->count(); ++t) {
        if (!tabs->widget(t)->isAncestorOf(control)) continue;
        if (!tabs->isTabVisible(t)) return false;
        tabs->setCurrentIndex(t);
        break;
    }
    return control->isVisibleTo(&form);
}

QString GasOf(const QString& control) {
    for (const QString gas : {"O2", "Dilution", "LEL", "HC"})
        if (control.contains("_" + gas + "_")) return gas == "Dilution" ? "O2" : gas;
    return "TOX";
}

// The dialog's clock: the date and time boxes, or where the model keeps them
// out of sight (the KiroLtd), the clock the instrument reported.
std::optional<QDateTime> ClockOf(frmVexaConfig& form) {
    if (Shown(form, form.sst_Config_Tabs, form.txt_Time)) {
        const QString text = form.txt_Date->text().trimmed() + ' ' + form.txt_Time->text().trimmed();
        const QDateTime shown = QLocale::c().toDateTime(text, QStringLiteral("dd MMM yyyy hh:mm:ss AP"));
        return shown.isValid() ? std::optional(shown) : std::nullopt;
    }
    const InstrumentClockData& c = InstrumentClock;
    const QDate date(c.Year < 100 ? 2000 + c.Year : c.Year, c.Month, c.Day);
    const QTime time(c.Hour % 12 + (c.AmPmIndex == 1 ? 12 : 0), c.Minute, c.Second);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time);
}

Look LookAt(frmVexaConfig& form) {
    Look look;
    look.shown = true;
    look.title = form.windowTitle();
    static const QRegularExpression serial(QStringLiteral("Serial #: (\\d+)"));
    look.serial = serial.match(look.title).captured(1).toInt();
    QTabWidget* tabs = form.sst_Config_Tabs;
    for (NumericSpinner* spinner : form.findChildren<NumericSpinner*>()) {
        if (!spinner->objectName().startsWith("Sspn_") || !Shown(form, tabs, spinner)) continue;
        look.levels << Level{spinner->objectName(), GasOf(spinner->objectName()), spinner->Value(), spinner->Min(),
                             spinner->Max(), spinner->UnitText().trimmed()};
    }
    if (Shown(form, tabs, form.cbo_SensorSelection)) look.installed = form.cbo_SensorSelection->currentText();
    for (MSFlexGrid* grid : form.findChildren<MSFlexGrid*>()) {
        if (!grid->objectName().endsWith("CalDates") || !Shown(form, tabs, grid)) continue;
        // Below the heading row, the last calibration first; a single
        // column of zero calibrations has an empty heading beside it.
        for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
            if (grid->TextMatrix(0, c).trimmed().isEmpty()) continue;
            for (int r = 1; r < grid->Rows(); ++r) {
                const std::optional<QDate> date = test::ShownDate(grid->TextMatrix(r, c));
                if (r == 1) look.lastCalibrations << date.value_or(QDate());
                if (date) look.calibrations << *date;
            }
        }
    }
    if (Shown(form, tabs, form.txt_Last_Full_Cal)) {
        look.calibrations << test::ShownDate(form.txt_Last_Full_Cal->text()).value_or(QDate());
    }
    look.readAt = QDateTime::currentDateTime();
    look.clock = ClockOf(form);
    return look;
}

// The Kiro Ultra's levels read "35.0 ppm" or " 19.5%"; its clock is not shown,
// so the one read from the instrument is taken (half-seconds of wall time).
Look LookAt(frmKIROConfig& form) {
    Look look;
    look.shown = true;
    look.title = form.windowTitle();
    look.serial = form.txt_Unit_Serial_Num->text().trimmed().toInt();
    QTabWidget* tabs = form.sst_KIROConfiguration;
    const bool o2 = form.cbo_SensorType->currentText().trimmed() == "O2";
    static const QRegularExpression level(QStringLiteral("(-?\\d+(?:\\.\\d+)?)\\s*(\\S*)"));
    for (QLineEdit* box : {form.txt_TOX1_Ceiling_Alarm, form.txt_TOX1_Stel_Alarm, form.txt_TOX1_Twa_Alarm,
                           form.txt_TOX1_Autocal}) {
        if (!Shown(form, tabs, box)) continue;
        const QRegularExpressionMatch m = level.match(box->text());
        look.levels << Level{box->objectName(), o2 ? "O2" : "TOX", m.captured(1).toDouble(), 0, 1e9, m.captured(2)};
    }
    for (QLineEdit* box : {form.txt_TOX1_Zero_Cal, form.txt_TOX1_Last_Span}) {
        if (!Shown(form, tabs, box)) continue;
        look.lastCalibrations << test::ShownDate(box->text()).value_or(QDate());
        look.calibrations << test::ShownDate(box->text()).value_or(QDate());
    }
    look.readAt = QDateTime::currentDateTime();
    const qint64 halfSeconds = KU_ClockValue(KUConfiguration.InstTime);
    const QDateTime wall = QDateTime::fromSecsSinceEpoch(halfSeconds / 2, Qt::UTC);
    look.clock = QDateTime(wall.date(), wall.time());
    return look;
}

// The Vexa Ultra's clock keeps whole minutes; the others seconds.
int ClockResolution(const DemoModel& model) { return QByteArray(model.name).startsWith("VexaUltra") ? 60 : 1; }

qint64 ClockOffset(const Look& look, const DemoModel& model) {
    const qint64 resolution = ClockResolution(model);
    return look.clock->toSecsSinceEpoch() / resolution * resolution -
           look.readAt.toSecsSinceEpoch() / resolution * resolution;
}

void ExpectWholeUnit(const Look& look, const DemoModel& model) {
    SCOPED_TRACE(look.title.toStdString());
    EXPECT_GT(look.serial, 0);
    EXPECT_LE(look.serial, 99999);
    ASSERT_FALSE(look.levels.isEmpty()) << "no sensor shown";
    for (const Level& level : look.levels) {
        SCOPED_TRACE(level.control.toStdString());
        EXPECT_GT(level.value, 0);
        EXPECT_GE(level.value, level.min);
        EXPECT_LE(level.value, level.max);
        EXPECT_EQ(level.unit, level.gas == "O2" || level.gas == "LEL" ? "%" : "ppm");
    }
    if (!look.installed.isEmpty()) {
        EXPECT_NE(look.installed, "Not Installed");
    }
    const QDate today = QDate::currentDate();
    ASSERT_FALSE(look.lastCalibrations.isEmpty()) << "no calibration shown";
    for (const QDate& date : look.lastCalibrations) {
        ASSERT_TRUE(date.isValid()) << "a sensor's last calibration is not a date";
        EXPECT_GE(date, today.addMonths(-3));
        EXPECT_LE(date, today);
    }
    for (const QDate& date : look.calibrations) {
        EXPECT_GE(date, today.addYears(-1));
        EXPECT_LE(date, today);
    }
    ASSERT_TRUE(look.clock) << "no clock";
    EXPECT_LE(std::abs(ClockOffset(look, model)), 60 + ClockResolution(model))
        << look.clock->toString().toStdString() << " read at " << look.readAt.toString().toStdString();
}

class DemoOperations : public test::DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        SetInputBoxResponder([this](const InputBoxCall& call) {
            inputBoxes << call.title;
            return std::optional<QString>();
        });
        instrument = GetParam().start();
        window = &test::ListDemo(GetParam());
    }
    void TearDown() override {
        SetInputBoxResponder({});
        DemoTest::TearDown();
    }

    // Presses one of the window's buttons; `answer` works the dialogs the
    // operation shows. Gives the message boxes but the docking and infrared
    // instructions.
    QList<MsgBoxCall> Press(QPushButton* button, const std::function<void(QDialog&)>& answer = {}) {
        const qsizetype first = boxes.calls().size();
        test::ModalResponderScope user([&](QDialog& dialog) {
            dialogs << dialog.objectName();
            if (answer) answer(dialog);
            dialog.hide();  // a summary is left for TearDown, without the unsaved-data question
            return 0;
        });
        test::StatusLines statuses(*window);
        button->click();
        status = statuses.lines;
        QList<MsgBoxCall> shown;
        for (const MsgBoxCall& call : boxes.calls().mid(first))
            if (!call.title.startsWith("Establishing")) shown << call;
        return shown;
    }

    // Configure: the dialog is looked at, then `work` works it (Upload or Cancel).
    QList<MsgBoxCall> Configure(Look& look, const std::function<void(QDialog&)>& work) {
        return Press(window->CBConfigure, [&](QDialog& dialog) {
            if (auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) look = LookAt(*form);
            else if (auto* form = dynamic_cast<frmKIROConfig*>(&dialog)) look = LookAt(*form);
            else return;
            work(dialog);
        });
    }

    static void Cancel(QDialog& dialog) {
        if (auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) form->CB[2]->click();
        if (auto* form = dynamic_cast<frmKIROConfig*>(&dialog)) form->CB[3]->click();
    }

    test::MsgBoxRecorder boxes;
    QStringList inputBoxes, dialogs, status;
    std::shared_ptr<void> instrument;
    frmDownload* window = nullptr;
};

// What one edit changed: the control and what it shows afterwards.
struct Edit {
    QString control, shown;
};

// Raises the first fitted sensor's high alarm by two steps, as a user types it.
Edit RaiseAnAlarm(QDialog& dialog) {
    if (auto* form = dynamic_cast<frmKIROConfig*>(&dialog)) {
        test::Press(form->spn_TOX1_Ceiling_Alarm, true);
        test::Press(form->spn_TOX1_Ceiling_Alarm, true);
        return {form->txt_TOX1_Ceiling_Alarm->objectName(), form->txt_TOX1_Ceiling_Alarm->text()};
    }
    auto& form = dynamic_cast<frmVexaConfig&>(dialog);
    for (NumericSpinner* spinner : {form.Sspn_TOX1_Ceiling_Alarm, form.Sspn_LEL_Ceiling_Alarm}) {
        if (!Shown(form, form.sst_Config_Tabs, spinner)) continue;
        const double raised = spinner->Value() + 2 * spinner->Increment();
        EXPECT_TRUE(test::TypeAndLeave(spinner, QString::number(raised, 'f', spinner->Decimals())));
        return {spinner->objectName(), spinner->Text()};
    }
    ADD_FAILURE() << "no alarm to edit";
    return {};
}

QString ShownIn(QDialog& dialog, const QString& control) {
    if (auto* spinner = dialog.findChild<NumericSpinner*>(control)) return spinner->Text();
    if (auto* box = dialog.findChild<QLineEdit*>(control)) return box->text();
    return {};
}

QStringList Texts(const QList<MsgBoxCall>& calls) {
    QStringList texts;
    for (const MsgBoxCall& call : calls) texts << call.title + ": " + call.prompt;
    return texts;
}

}  // namespace

// Configure shows a whole unit and nothing out of range; an edit uploaded is
// what the next Configure shows.
TEST_P(DemoOperations, ConfigureShowsAWholeUnitAndKeepsAnEdit) {
    Look first, second;
    Edit edit;
    const QList<MsgBoxCall> uploadBoxes = Configure(first, [&](QDialog& dialog) {
        edit = RaiseAnAlarm(dialog);
        if (auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) form->CB[1]->click();
        if (auto* form = dynamic_cast<frmKIROConfig*>(&dialog)) form->CB[0]->click();
    });
    ASSERT_TRUE(first.shown) << "no configuration shown: " << Texts(uploadBoxes).join('\n').toStdString();
    ExpectWholeUnit(first, GetParam());
    EXPECT_TRUE(inputBoxes.isEmpty()) << inputBoxes.join(", ").toStdString();
    // The Kiro Ultra sets its clock after the upload and says so.
    for (const MsgBoxCall& call : uploadBoxes)
        EXPECT_TRUE(call.prompt.startsWith("The instrument time was set to")) << Texts({call})[0].toStdString();
    EXPECT_TRUE(status.filter(QRegularExpression("Upload Successful|Upload of New Configuration Complete")).size())
        << status.join('\n').toStdString();

    QString shownAgain;
    const QList<MsgBoxCall> readBoxes = Configure(second, [&](QDialog& dialog) {
        shownAgain = ShownIn(dialog, edit.control);
        Cancel(dialog);
    });
    ASSERT_TRUE(second.shown) << "no configuration shown: " << Texts(readBoxes).join('\n').toStdString();
    EXPECT_TRUE(readBoxes.isEmpty()) << Texts(readBoxes).join('\n').toStdString();
    ExpectWholeUnit(second, GetParam());
    EXPECT_FALSE(edit.shown.isEmpty());
    EXPECT_EQ(shownAgain.trimmed(), edit.shown.trimmed()) << edit.control.toStdString();
}

// Set Time puts the instrument's clock right: read back, it is the PC's.
TEST_P(DemoOperations, SetTimeSetsTheClockToThePcs) {
    const QList<MsgBoxCall> setBoxes = Press(window->CBSetTime);
    ASSERT_EQ(setBoxes.size(), 1) << Texts(setBoxes).join('\n').toStdString();
    EXPECT_TRUE(setBoxes[0].prompt.contains(QRegularExpression("time was set to|clock has been set to")))
        << Texts(setBoxes)[0].toStdString();

    Look look;
    const QList<MsgBoxCall> readBoxes = Configure(look, Cancel);
    ASSERT_TRUE(look.shown) << "no configuration shown: " << Texts(readBoxes).join('\n').toStdString();
    EXPECT_TRUE(readBoxes.isEmpty()) << Texts(readBoxes).join('\n').toStdString();
    ExpectWholeUnit(look, GetParam());
    // The dialog shows the clock as it was read, a moment before it is
    // looked at: a busy machine may take seconds over the rest of the read.
    ASSERT_TRUE(look.clock);
    EXPECT_LE(std::abs(ClockOffset(look, GetParam())), 10 + ClockResolution(GetParam()))
        << look.clock->toString().toStdString() << " read at " << look.readAt.toString().toStdString();
}

// A cleared instrument has no session (nor event) left to download.
TEST_P(DemoOperations, ClearLeavesNothingToDownload) {
    const QStringList cleared = Texts(Press(window->CBClearInstrument)) + status;
    // The Kiro Ultra answers nothing to its clear: the command is only sent.
    EXPECT_TRUE(cleared.filter(QRegularExpression("Cleared|Clear Command Sent")).size())
        << cleared.join('\n').toStdString();
    EXPECT_FALSE(cleared.filter(QRegularExpression("NOT|FAILED|ERROR")).size()) << cleared.join('\n').toStdString();

    dialogs.clear();
    const QStringList download = Texts(Press(window->CBDownload));
    EXPECT_FALSE(dialogs.contains("frmVexaSummary")) << "sessions after the clear";
    EXPECT_FALSE(dialogs.contains("frmEventTable")) << "events after the clear";
    EXPECT_TRUE(download.filter(QRegularExpression("No (Session |Event )?Data Available|No valid data found")).size())
        << download.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryModel, DemoOperations, ::testing::ValuesIn(test::DemoModels),
                         [](const auto& info) { return std::string(info.param.name); });
