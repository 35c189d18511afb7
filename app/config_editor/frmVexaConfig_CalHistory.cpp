// The calibration history grids with each entry's calibration shown on a
// double click, and the calibration, zero-calibration and bump-test reminders.
#include "config_editor/frmVexaConfig.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>

#include "core/UITexts.h"
#include "core/Utilities.h"
#include "platform/Beep.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/MSFlexGrid.h"
#include "platform/SpinButton.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

// A Kiro calibration time not after the start of its clock's epoch was never
// set: it is not available, as everywhere else the Kiro's dates are shown.
const QDateTime KiroEpoch(QDate(2000, 1, 1), QTime(0, 0));

void ShowKiroCalibrationDate(const QDateTime* time, const QString& title) {
    if (!time) return;
    if (!time->isValid() || *time <= KiroEpoch)
        MsgBox(QStringLiteral("N/A"), Mb::OKOnly, title);
    else
        ShowFormattedDateMessage(*time, QStringLiteral("mm/dd/yyyy  hh:mm:ss"), title);
}

// The least widths of a history grid's columns, the widest any family asks
// for: one column of zero calibrations, or a pair of zero and span ones.
constexpr int SingleColumnTwips = 1500;
constexpr int PairColumnTwips = 1400;

// A history grid as wide as its columns beside the vertical scroll bar its
// entries need, so that no column runs under the bar and none needs a
// horizontal one.
void FitCalHistoryGrid(MSFlexGrid& grid) {
    grid.SetScrollBars(MSFlexGrid::ScrollVertical);
    int width = 2 * grid.frameWidth() + grid.horizontalHeader()->length();
    const int rowsRoom = grid.height() - 2 * grid.frameWidth() - grid.horizontalHeader()->height();
    if (grid.verticalHeader()->length() > rowsRoom) width += grid.verticalScrollBar()->sizeHint().width();
    grid.resize(width, grid.height());
}

// A closed list shows its choice in the button text colour, its items in the
// text colour.
void SetListColour(QComboBox* list, quint32 bgr) {
    SetForeColour(list, QPalette::ButtonText, bgr);
    SetForeColour(list, QPalette::Text, bgr);
}

// The reminder interval: the days in the colour given (black as the
// instrument holds them, red once the user changed them), or "Never" in green.
void ShowReminderDays(QLineEdit* box, qint32 days, quint32 colour) {
    if (days == 0) {
        box->setText(UIText(38));
        SetForeColour(box, QPalette::Text, Bgr::Green);
    } else {
        box->setText(Format(days, " #0 ") + UIText(104));
        SetForeColour(box, QPalette::Text, colour);
    }
}

}  // namespace

// ---- Calibration history ---------------------------------------------------------------

void frmVexaConfig::DisplayCalHistoryCaption(QGroupBox& frame, const QString& sensorName,
                                             const QString& sensorSerial) {
    frame.setTitle(SensorCaption(sensorName) + " - " + sensorSerial);
}

void frmVexaConfig::DisplayCalHistoryCaption2(QGroupBox& frame, const QString& sensorName) {
    frame.setTitle(SensorCaption(sensorName));
}

void frmVexaConfig::DisplayCalHistory(MSFlexGrid& grid, const QStringList& zeroEntries,
                                      const QStringList& spanEntries) {
    const int columns = spanEntries.isEmpty() ? 1 : 2;
    const qsizetype entries = std::max(zeroEntries.size(), spanEntries.size());
    // Written in one go: the columns are fitted to the entries and the
    // current cell moves to the last one once, not for every entry.
    const bool redraw = grid.Redraw();
    grid.SetRedraw(false);
    grid.SetCols(columns);
    grid.SetRows(int(entries) + 1);
    const auto write = [&grid](int col, const QString& heading, const QStringList& texts) {
        grid.SetColWidth(col, grid.Cols() == 1 ? SingleColumnTwips : PairColumnTwips);
        grid.SetRow(0);
        grid.SetCol(col);
        grid.SetText(heading);
        grid.SetCellFontBold(true);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            grid.SetRow(int(i) + 1);
            grid.SetCol(col);
            grid.SetText(texts[i].contains(QLatin1String("N/A")) ? QStringLiteral("N/A") : texts[i]);
        }
    };
    write(0, UIText(518), zeroEntries);
    if (columns > 1) write(1, UIText(519), spanEntries);
    grid.SetRedraw(redraw);
    FitCalHistoryGrid(grid);
}

// A double click shows the clicked entry's calibration: column 0 the zero,
// column 1 the span calibration (the O2 grid has zero calibrations only).
// The Kiro's one sensor keeps its last zero and span calibrations, shown
// together from its O2, combustible (KiroVision) or toxic grid.
void frmVexaConfig::CalHistory_DblClick(int slot, int row, int col) {
    using namespace ConfigSlot;
    if (col > 1 || (slot == O2 && col != 0)) return;
    if (IsKiro() && slot != HC) {
        const bool shown = slot == O2 || slot == TOX1 || (slot == LEL && IsName({"KiroVision EX", "KiroVision IR"}));
        if (const ConfigSensor* sensor = Sensor(slot); shown && sensor) {
            ShowKiroCalibrationDate(sensor->ZeroCalibrationTime, QStringLiteral("Zero Calibration Date"));
            ShowKiroCalibrationDate(sensor->SpanCalibrationTime, QStringLiteral("Span Calibration Date"));
        }
        return;
    }
    if (slot == TOX3 && !IsName({"Vexa 5", "Halvex 3"})) return;
    const ConfigFamily* family = Family();
    if (family && family->ShowCalibrationDate)
        family->ShowCalibrationDate(slot, col == 0 ? CalibrationKind::Zero : CalibrationKind::Span, row);
}

// ---- Reminders ------------------------------------------------------------------------

void frmVexaConfig::ShowCalReminderInterval(qint32 days) {
    ShowReminderDays(txt_Cal_Remind_Interval, days, Bgr::Black);
}

// One press of the reminder arrows, by CalReminderStep days. Up stops at
// CalReminderIntervalMax with a beep (the Dorrun, Sableon and Kiro beep on
// reaching it too); down stops at 0, "Never", with a beep.
void frmVexaConfig::StepCalReminder(bool up) {
    const ConfigFamily* family = Family();
    if (!family || !family->CalReminderInterval) return;
    qint32& interval = *family->CalReminderInterval;
    const qint64 value = interval;
    const qint64 step = CalReminderStep;
    qint64 next;
    bool limit;
    if (up) {
        limit = IsDorrunSableon() || IsKiro() ? value + step >= CalReminderIntervalMax
                                              : value + step > CalReminderIntervalMax;
        next = limit ? CalReminderIntervalMax : value + step;
    } else {
        limit = step >= value;
        next = limit ? 0 : value - step;
    }
    if (limit) Beep();
    MarkIf(next != value);
    interval = static_cast<qint32>(next);
    ShowReminderDays(txt_Cal_Remind_Interval, interval, Bgr::Red);
}

void frmVexaConfig::cbo_ZeroCalReminder_Click(int index) {
    if (FormIsLoading || LoadingConfigForm || index < 0) return;
    const ConfigFamily* family = Family();
    if (!family || !family->ZeroCalReminder) return;
    // "Disabled" is 0 days.
    const auto days = static_cast<qint32>(Val(cbo_ZeroCalReminder->itemText(index)));
    if (MarkIf(days != *family->ZeroCalReminder)) *family->ZeroCalReminder = days;
}

// The list index is the number of days, "Disabled" (green) 0.
void frmVexaConfig::cbo_BumpTestReminder_Click(int index) {
    if (FormIsLoading || LoadingConfigForm || index < 0) return;
    const ConfigFamily* family = Family();
    if (!family || !family->BumpTestReminder) return;
    SetListColour(cbo_BumpTestReminder, index == 0 ? Bgr::Green : Bgr::Red);
    if (MarkIf(index != *family->BumpTestReminder)) *family->BumpTestReminder = index;
}

void frmVexaConfig::ConnectCalibrationEvents() {
    const std::pair<MSFlexGrid*, int> grids[] = {
        {grd_O2CalDates, ConfigSlot::O2},     {grd_LELCalDates, ConfigSlot::LEL},   {grd_HCCalDates, ConfigSlot::HC},
        {grd_TOX1CalDates, ConfigSlot::TOX1}, {grd_TOX2CalDates, ConfigSlot::TOX2}, {grd_TOX3CalDates, ConfigSlot::TOX3}};
    for (const auto& entry : grids) {
        MSFlexGrid* grid = entry.first;
        const int slot = entry.second;
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this, grid, slot](int row, int col) {
            CalHistory_DblClick(slot, row + 1, col + grid->FixedCols());
        });
    }
    connect(spn_Cal_Remind_Interval, &SpinButton::SpinUp, this, [this] { StepCalReminder(true); });
    connect(spn_Cal_Remind_Interval, &SpinButton::SpinDown, this, [this] { StepCalReminder(false); });
    connect(cbo_ZeroCalReminder, &QComboBox::currentIndexChanged, this,
            [this](int index) { cbo_ZeroCalReminder_Click(index); });
    connect(cbo_BumpTestReminder, &QComboBox::currentIndexChanged, this,
            [this](int index) { cbo_BumpTestReminder_Click(index); });
}

void frmVexaConfig::ShowLastFullCalibration(const QString& dateText) {
    txt_Last_Full_Cal->setText("Last Full Cal: " + dateText);
    txt_Last_Full_Cal->show();
}

void frmVexaConfig::ShowLastFullCalibration(const std::optional<QDateTime>& when) {
    ShowLastFullCalibration(when ? FormatGeneralDate(*when) : QStringLiteral("N/A"));
}

}  // namespace fenlor
