// The instruments fenlor-sim serves for a first try, downloaded as the
// README says and looked at as a new user does: every session's summary,
// its table, its graphs and the event list. What the windows show must be
// what a working instrument logs: every sensor named, readings and
// temperatures in their gas's range, a few alarms, and a summary that agrees
// with the table it sums up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "core/Global.h"
#include "families/demo/DemoModels.h"
#include "graphs/SessionChart.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/frmEventTable.h"
#include "views/frmKIRODtable.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;

namespace {

using test::DemoModel;
using test::DemoModels;

// The first number of a shown text ("46 ppm*", " 20.9 %", "64°"), none for "N/A".
std::optional<double> Number(const QString& text) {
    static const QRegularExpression number(QStringLiteral("-?\\d+(\\.\\d+)?"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured().toDouble();
}

// A table as shown: each heading with its column's numbers, top to bottom.
using Columns = QMap<QString, QList<double>>;

Columns ReadColumns(const MSFlexGrid& grid) {
    Columns columns;
    for (int c = 0; c < grid.columnCount(); ++c) {
        const QTableWidgetItem* heading = grid.horizontalHeaderItem(c);
        if (!heading) continue;
        QList<double>& values = columns[heading->text().trimmed()];
        for (int r = 0; r < grid.rowCount(); ++r)
            if (const QTableWidgetItem* cell = grid.item(r, c))
                if (const std::optional<double> value = Number(cell->text())) values << *value;
    }
    return columns;
}

// Where the readings of a gas lie on an ordinary working day.
struct Range {
    double low, high;
};

Range PlausibleRange(const QString& gas) {
    if (gas == "O2") return {15, 25};
    if (gas == "LEL") return {0, 100};
    if (gas == "CH4") return {0, 5};
    if (gas == "HC") return {0, 5000};
    if (gas == "CO2") return {300, 40000};
    return {0, 500};
}

bool IsGasName(const QString& name) {
    static const QStringList notNames{"", "TOX1", "TOX2", "TOX3", "N/A", "HC?"};
    return !notNames.contains(name);
}

// One sensor row of the summary: its name, the numbers shown and its last
// calibrations.
struct SensorRow {
    QString slot, name;
    std::optional<double> peak, low, stel, twa;
    QStringList calibrations;
};

std::optional<double> Shown(const frmVexaSummary& form, const QString& box) {
    const auto* edit = form.findChild<QLineEdit*>(box);
    if (!edit || !edit->isVisibleTo(&form)) return std::nullopt;
    return Number(edit->text());
}

QList<SensorRow> SensorRows(const frmVexaSummary& form) {
    QList<SensorRow> rows;
    for (const QString slot : {"O2", "LEL", "HC", "TOX1", "TOX2", "TOX3"}) {
        const auto* name = form.findChild<QLineEdit*>("txt_" + slot + "_Name");
        if (!name || !name->isVisibleTo(&form)) continue;
        const QString prefix = "txt_" + slot;
        SensorRow row{slot, name->text().trimmed(), Shown(form, prefix + "_Peak"),
                      Shown(form, prefix + (slot == "O2" ? "_Low" : "_Min")), Shown(form, prefix + "_Peak_Stel"),
                      Shown(form, prefix + "_Twa"), {}};
        for (const QString kind : {"_Last_Zero_Cal", "_Last_Span_Cal"})
            if (const auto* cal = form.findChild<QLineEdit*>(prefix + kind); cal && cal->isVisibleTo(&form))
                row.calibrations << cal->text();
        rows << row;
    }
    return rows;
}

// The column of a gas's readings: the table heads it with the gas's name or
// its place ("CO Peak", "TOX1 Peak"), or with the name alone (Kiro Ultra).
std::optional<QList<double>> GasColumn(const Columns& columns, const SensorRow& row, const QString& kind) {
    for (const QString& heading : {row.name + " " + kind, row.slot + " " + kind, kind.isEmpty() ? row.name : QString()})
        if (!heading.isEmpty() && columns.contains(heading) && !columns[heading].isEmpty()) return columns[heading];
    return std::nullopt;
}

double Max(const QList<double>& values) { return *std::max_element(values.begin(), values.end()); }
double Min(const QList<double>& values) { return *std::min_element(values.begin(), values.end()); }

// What the user saw of one session.
struct Session {
    QString listLine;
    QList<SensorRow> sensors;
    std::optional<double> lowTemperature, peakTemperature;
    Columns table;
    QStringList chartTitles;  // the charts shown, each by the first line of its title
    int longestCurve = 0;     // points of the longest data set drawn
};

class DemoInstruments : public test::DemoTest {
protected:
    // Downloads the model through the search-results window and walks every
    // session of its summary through the table, the graphs and the events,
    // closing each window as a user does.
    void DownloadAndBrowse(const DemoModel& model) {
        const std::shared_ptr<void> instrument = model.start();
        frmDownload& window = test::ListDemo(model);
        test::ModalResponderScope user([this](QDialog& dialog) {
            if (auto* summary = qobject_cast<frmVexaSummary*>(&dialog)) {
                Browse(*summary);
                summary->hide();  // left for TearDown, without the unsaved-data question
            } else {
                Look(dialog);
                dialog.close();
            }
            return 0;
        });
        window.CBDownload->click();
    }

    void Browse(frmVexaSummary& summary) {
        for (int s = 0; s < summary.cbo_DL_Sessions->count(); ++s) {
            if (s > 0) summary.CB[1]->click();  // Next >>
            QApplication::processEvents();
            Session shown;
            shown.listLine = summary.cbo_DL_Sessions->currentText();
            shown.sensors = SensorRows(summary);
            shown.lowTemperature = Shown(summary, "txt_Low_Temp");
            shown.peakTemperature = Shown(summary, "txt_Peak_Temp");
            sessions.append(shown);
            for (const int button : {3, 4, 8})  // Table, Graphs, Events
                if (summary.CB[std::size_t(button)] && summary.CB[std::size_t(button)]->isVisibleTo(&summary))
                    summary.CB[std::size_t(button)]->click();
        }
    }

    void Look(QDialog& dialog) {
        if (auto* table = qobject_cast<frmVexaLiteDtable*>(&dialog)) {
            sessions.back().table = ReadColumns(*table->grd_Sessions);
        } else if (auto* table = qobject_cast<frmKIRODtable*>(&dialog)) {
            sessions.back().table = ReadColumns(*table->grd_Sessions);
        } else if (auto* list = qobject_cast<frmEventTable*>(&dialog)) {
            events = ReadColumns(*list->grdEvents);
        } else if (!sessions.isEmpty()) {
            for (const SessionChart* chart : dialog.findChildren<SessionChart*>()) {
                if (chart->isHidden()) continue;
                const ChartScene& scene = chart->drawnScene();
                sessions.back().chartTitles << scene.title.section(QLatin1Char('\n'), 0, 0).section(" - ", 0, 0);
                for (const ChartSet& set : scene.sets)
                    sessions.back().longestCurve = std::max(sessions.back().longestCurve, int(set.points.size()));
            }
        }
    }

    // The event list, closed, asks whether to save its events: not now.
    test::MsgBoxRecorder boxes{[](const MsgBoxCall& call) { return call.title == "Unsaved Data" ? Mb::No : Mb::OK; }};
    QList<Session> sessions;
    Columns events;
};

// The same, for a test of one model.
class DemoInstrument : public DemoInstruments {};

}  // namespace

TEST_P(DemoInstruments, ShowsAWorkingDayWhoseSummaryAgreesWithItsRecords) {
    const DemoModel& model = GetParam();
    DownloadAndBrowse(model);
    for (const MsgBoxCall& call : boxes.calls())
        EXPECT_TRUE(call.prompt.contains("establish") || call.title.contains("Time") || call.prompt.contains("time") ||
                    call.title == "Unsaved Data")
            << "unexpected box " << call.title.toStdString() << ": " << call.prompt.toStdString();
    if (!model.sessions) {
        ASSERT_FALSE(events.isEmpty()) << "no event list shown";
    } else {
        ASSERT_GE(sessions.size(), 1);
        const auto alarmed = [](const Session& s) { return s.listLine.contains('*'); };
        EXPECT_TRUE(std::any_of(sessions.begin(), sessions.end(), alarmed)) << "no session with an alarm";
    }

    for (const Session& s : sessions) {
        SCOPED_TRACE(s.listLine.toStdString());
        ASSERT_FALSE(s.sensors.isEmpty());
        ASSERT_FALSE(s.table.isEmpty()) << "no table shown";
        if (s.peakTemperature) {
            ASSERT_TRUE(s.lowTemperature);
            EXPECT_LE(20, *s.lowTemperature);
            EXPECT_LE(*s.lowTemperature, *s.peakTemperature);
            EXPECT_LE(*s.peakTemperature, 110);
            if (s.table.contains("°F")) {
                EXPECT_EQ(*s.lowTemperature, Min(s.table["°F"]));
                EXPECT_EQ(*s.peakTemperature, Max(s.table["°F"]));
            }
        }
        for (const SensorRow& row : s.sensors) {
            SCOPED_TRACE(row.slot.toStdString() + " " + row.name.toStdString());
            EXPECT_TRUE(IsGasName(row.name));
            // Calibrated some weeks before the day's work.
            for (const QString& shown : row.calibrations) {
                const std::optional<QDate> date = test::ShownDate(shown);
                ASSERT_TRUE(date) << "calibration " << shown.toStdString();
                EXPECT_GE(*date, QDate::currentDate().addMonths(-3)) << shown.toStdString();
                EXPECT_LT(*date, QDate::currentDate().addDays(-6)) << shown.toStdString();
            }
            const Range range = PlausibleRange(row.name);
            if (row.slot == "O2" && !GasColumn(s.table, row, QString())) {
                const auto max = GasColumn(s.table, row, "Max"), min = GasColumn(s.table, row, "Min");
                ASSERT_TRUE(max && min);
                ASSERT_EQ(max->size(), min->size());
                for (qsizetype k = 0; k < max->size(); ++k) EXPECT_GE(max->at(k), min->at(k)) << "row " << k;
                EXPECT_EQ(row.peak, Max(*max));
                EXPECT_EQ(row.low, Min(*min));
                EXPECT_LE(range.low, Min(*min));
                EXPECT_LE(Max(*max), range.high);
                continue;
            }
            const auto named = GasColumn(s.table, row, "Peak");
            const auto peak = named ? named : GasColumn(s.table, row, QString());
            ASSERT_TRUE(peak) << "no column of readings";
            ASSERT_TRUE(row.peak);
            if (row.name == "LEL") {
                // The summary rounds a combustible reading to the nearest
                // percent where the table drops its tenths.
                EXPECT_GE(*row.peak, Max(*peak));
                EXPECT_LE(*row.peak, Max(*peak) + 1);
            } else {
                EXPECT_EQ(*row.peak, Max(*peak));
            }
            EXPECT_LE(range.low, Min(*peak));
            EXPECT_LE(Max(*peak), range.high);
            for (const QString kind : {"STEL", "STEL**"}) {
                if (const auto stel = GasColumn(s.table, row, kind); stel && row.stel) {
                    EXPECT_EQ(*row.stel, Max(*stel));
                }
            }
            for (const QString kind : {"TWA", "TWA**"}) {
                if (const auto twa = GasColumn(s.table, row, kind); twa && row.twa) {
                    EXPECT_EQ(*row.twa, twa->last());
                }
            }
        }
        EXPECT_GE(s.longestCurve, 2) << "no curve drawn";
        for (const QString& title : s.chartTitles) EXPECT_TRUE(IsGasName(title.trimmed())) << title.toStdString();
    }

    for (auto column = events.cbegin(); column != events.cend(); ++column) {
        const QString gas = column.key().section(' ', 0, 0);
        if (!column.key().contains("Peak") && !column.key().contains("Avg")) continue;
        for (const double value : column.value()) {
            EXPECT_LE(PlausibleRange(gas).low, value) << column.key().toStdString();
            EXPECT_LE(value, PlausibleRange(gas).high) << column.key().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryModel, DemoInstruments, ::testing::ValuesIn(DemoModels),
                         [](const auto& info) { return std::string(info.param.name); });

// The Kiro Ultra's table window, put away with its Back button, stays
// loaded; the next session's Table must still show that session.
TEST_F(DemoInstrument, KiroUltraTableFollowsTheSessionShown) {
    QStringList captions, firstTimes;
    const DemoModel& kiroUltra = *std::find_if(std::begin(DemoModels), std::end(DemoModels),
                                               [](const DemoModel& m) { return QByteArray(m.name) == "KiroUltra"; });
    const std::shared_ptr<void> instrument = kiroUltra.start();
    frmDownload& window = test::ListDemo(kiroUltra);
    test::ModalResponderScope user([&](QDialog& dialog) {
        if (auto* summary = qobject_cast<frmVexaSummary*>(&dialog)) {
            summary->CB[3]->click();  // Table
            summary->CB[1]->click();  // Next >>
            summary->CB[3]->click();
            summary->CB[2]->click();  // << Previous
            summary->cbo_DL_Sessions->setCurrentIndex(2);
            summary->cbo_DL_Sessions_DropDown();
            summary->cbo_DL_Sessions_Click();
            summary->CB[3]->click();
            summary->hide();
        } else if (auto* table = qobject_cast<frmKIRODtable*>(&dialog)) {
            captions << table->windowTitle();
            firstTimes << table->grd_Sessions->item(0, 1)->text();
            table->CB[2]->click();  // Back
        }
        return 0;
    });
    window.CBDownload->click();
    ASSERT_EQ(captions.size(), 3);
    EXPECT_TRUE(captions[0].endsWith("Session 1 of 3")) << captions[0].toStdString();
    EXPECT_TRUE(captions[1].endsWith("Session 2 of 3")) << captions[1].toStdString();
    EXPECT_TRUE(captions[2].endsWith("Session 3 of 3")) << captions[2].toStdString();
    EXPECT_EQ(firstTimes, QStringList({"13:01:00", "07:01:00", "07:01:00"}));
}
