/*
 * Turns a Kiro Ultra session into the graph arrays and details that the shared graph window draws,
 * and supplies the callbacks the window uses for options, captions and comments.
 * KU_ShowSessionGraph calls KU_LoadGraphArrays unless GraphDataReady is set. That function checks
 * the point count and stores the result of KU_BuildGraphArrays in SessionGraphArrays. The window
 * is then opened with KU_GraphDetails. CurrentSessionIndex picks the session in KUSessions, and
 * KUHeader supplies the model, the decimal option and the alarm levels. The summary form, when
 * loaded, supplies captions and the interval text.
 */
#include "families/vexaultra_kiroultra/KiroUltra_Graph.h"

#include "core/Global.h"
#include "core/GraphOptions.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/WaitCursor.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

namespace fenlor {

namespace {

constexpr int CommentLength = 80;

// True only when CurrentSessionIndex names an existing element of KUSessions. Every reader of the
// shown session checks this first, so a negative or past-the-end index reads nothing.
bool IsShownSession() { return CurrentSessionIndex >= 0 && std::size_t(CurrentSessionIndex) < KUSessions.size(); }

// A raw value in tenths as the graph shows it: at the fault floor or not
// computed it is no reading, decided before any rounding.
double Shown(qint32 tenths, bool oneDecimal) {
    // The floor test runs on raw tenths, so any value at or below KUReadingFloor becomes
    // GraphNoReading rather than being rounded into a plotted number.
    if (tenths <= KUReadingFloor) return GraphNoReading;
    // Example: 247 tenths gives 24.7 with one decimal, and round(24.7) = 25 without it.
    return oneDecimal ? tenths / 10.0 : std::round(tenths / 10.0);
}

// A level of 0 is none.
double LevelShown(quint16 tenths) {
    // NaN marks an alarm level that is absent. Example: 250 tenths gives 25.0.
    return tenths == 0 ? std::numeric_limits<double>::quiet_NaN() : tenths / 10.0;
}

void ShowSummaryAction(int action, const QString& text) {
    // The action panel is updated only when the summary window is both flagged open and loaded;
    // otherwise the status is dropped.
    if (SummaryWindowOpen && IsLoaded<frmVexaSummary>()) LoadedForm<frmVexaSummary>().UpdateACTIONPanel(action, text);
}

// Reads one of the summary form's text boxes through a member pointer, giving an empty string when
// the form is not loaded.
QString SummaryText(QLineEdit* frmVexaSummary::*box) {
    return IsLoaded<frmVexaSummary>() ? (LoadedForm<frmVexaSummary>().*box)->text() : QString();
}

// Without a shown session nothing changes. Otherwise the comment is stored in the session,
// mirrored into the summary form's comment box, and SessionCommentsModified is set.
void StoreGraphComment(const QString& comment) {
    if (!IsShownSession()) return;
    KUSessions[std::size_t(CurrentSessionIndex)].Comment = comment;
    if (IsLoaded<frmVexaSummary>()) LoadedForm<frmVexaSummary>().txt_Comments->setText(comment);
    SessionCommentsModified = true;
}

// TOX1 is the only slot shown, and it is named O2 on the oxygen model. On that model the average,
// STEL and TWA boxes are disabled and shown unchecked.
GraphOptionsLayout OptionsLayout() {
    GraphOptionsLayout layout;
    layout.shown[GraphSlot::TOX1] = true;
    layout.names[GraphSlot::TOX1] = KUHeader.IsO2Model() ? QStringLiteral("O2") : GasNameTOX1;
    // The instrument logs no minimum, temperature or battery.
    layout.hidden = {"chk_TOX1_MINGraph", "chk_TOX1_TemperatureF", "chk_TOX1_Temperature_Celsius",
                     "chk_TOX1_Battery_Voltage"};
    if (KUHeader.IsO2Model()) {
        layout.disabled = {"chk_TOX1_Average", "chk_TOX1_STELGraph", "chk_TOX1_TWAGraph"};
        layout.disabledShowUnchecked = true;
    }
    return layout;
}

// Captions come from the globals, the comment comes from the shown session, and the interval comes
// from the summary form's box, which is empty when the form is not loaded.
GraphSession Session() {
    GraphSession s;
    s.SessionCaption = SessionCaption;
    s.SessionStartedText = SessionStartedText;
    s.SessionCompletedText = SessionCompletedText;
    if (IsShownSession()) s.GraphComment = KUSessions[std::size_t(CurrentSessionIndex)].Comment;
    s.IntervalText = SummaryText(&frmVexaSummary::txt_DL_Interval);
    s.Has[GraphSlot::TOX1] = true;
    return s;
}

}  // namespace

KULoggedSeries KU_LoggedSeries(const KUSession& s, const KUHeaderData& header) {
    // The O2 model gives all three flags false. Other models always log the average, and log STEL
    // and TWA only when the session's PeakStel or Twa was computed.
    if (header.IsO2Model()) return {};
    return {true, s.PeakStel != KUNotComputed, s.Twa != KUNotComputed};
}

GraphArrays KU_BuildGraphArrays(const KUSession& s, const KUHeaderData& header, bool showSTEL, bool showTWA) {
    GraphArrays a;
    const int n = int(s.Samples.size());
    // The loop below writes positions 1 to n of each array, reading sample p-1 into position p.
    SizeGraphPointArrays(a, n);
    for (auto* series : {&a.GraphTOX1Peak, &a.GraphTOX1STEL, &a.GraphTOX1TWA, &a.GraphTOX1Avg})
        SizeGraphSeries(*series, n);
    ResetGraphMinMax(a);
    const auto stop = KU_TimeStampToDateParts(s.StopTime, header.TimeBase);
    // The stop time's parts are weighted as seconds, minutes and hours. Example: parts 30, 15 and
    // 2 give 30 + 900 + 7200 = 8130.
    BuildGraphSampleTimes(a, stop[0] + 60 * stop[1] + 3600 * stop[2], s.Interval, s.PointCount, true);
    BuildGraphTimeLabels(a, s.Interval);

    // Bit 0 of OptionFlags selects one decimal.
    const bool oneDecimal = header.OptionFlags & 1;
    const KULoggedSeries logged = KU_LoggedSeries(s, header);
    // The STEL, TWA and average vectors may be shorter than Samples. A missing index reads as
    // KUNotComputed and goes through Shown like any other value.
    const auto at = [](const std::vector<qint32>& values, int k) {
        return std::size_t(k) < values.size() ? values[std::size_t(k)] : KUNotComputed;
    };
    for (int k = 1; k <= n; ++k) {
        const std::size_t p = std::size_t(k);
        a.GraphTOX1Peak[p] = Shown(s.Samples[p - 1], oneDecimal);
        a.GraphTOX1STEL[p] = Shown(at(s.StelValues, k - 1), oneDecimal);
        a.GraphTOX1TWA[p] = Shown(at(s.TwaValues, k - 1), oneDecimal);
        a.GraphTOX1Avg[p] = Shown(at(s.AverageValues, k - 1), oneDecimal);
        // The peak always feeds the running extremes. STEL and TWA feed them only when both shown
        // and logged, so a hidden series cannot stretch the scale.
        std::vector<double> extremes{a.GraphTOX1Peak[p]};
        if (showSTEL && logged.STEL) extremes.push_back(a.GraphTOX1STEL[p]);
        if (showTWA && logged.TWA) extremes.push_back(a.GraphTOX1TWA[p]);
        for (double value : extremes) {
            a.GraphTOX1PeakMin = MinOfValid(value, a.GraphTOX1PeakMin);
            a.GraphTOX1PeakMax = MaxOfValid(value, a.GraphTOX1PeakMax);
        }
    }
    return a;
}

bool KU_LoadGraphArrays(const KUSession& session) {
    WaitCursor wait;
    ShowSummaryAction(10, UITexts[1200]);
    PauseMs(100);
    // SessionPointCount is set before the check, so it holds the session's count even when loading
    // fails.
    SessionPointCount = session.PointCount;
    // The session is rejected when PointCount disagrees with the number of samples or is below 2;
    // a PointCount of 1, for example, fails. The failure shows a critical box, blanks the action
    // panel and returns false.
    if (session.PointCount != qint32(session.Samples.size()) || session.PointCount < 2) {
        MsgBox(UITexts[442] + " 9\r\n" + UITexts[443] + "Subscript out of range\r\n\r\n" + UITexts[444],
               Mb::Critical, "Error Loading " + KUModelName + " Graph Arrays");
        ShowSummaryAction(20, " ");
        return false;
    }
    SessionGraphArrays =
        KU_BuildGraphArrays(session, KUHeader, GraphOptions.ShowTOX1STEL, GraphOptions.ShowTOX1TWA);
    return true;
}

void KU_ShowSessionGraph(const KUSession& session) {
    // A set GraphDataReady reuses the arrays without rebuilding them. A failed load returns before
    // the window opens, so the flag stays unset.
    if (!GraphDataReady && !KU_LoadGraphArrays(session)) return;
    ShowKiroGraphWindow(KU_GraphDetails);
    GraphDataReady = true;
}

// The session is read through CurrentSessionIndex, not a parameter. Without a shown session, the
// logged flags and the comment keep their defaults.
KiroGraphDetails KU_GraphDetails() {
    KiroGraphDetails d;
    const bool o2 = KUHeader.IsO2Model();
    d.ModelName = KUModelName;
    d.GasName = o2 ? QStringLiteral("O2") : GasNameTOX1;
    d.Unit = o2 ? QStringLiteral("%") : QStringLiteral("ppm");
    if (IsShownSession()) {
        const KUSession& s = KUSessions[std::size_t(CurrentSessionIndex)];
        const KULoggedSeries logged = KU_LoggedSeries(s, KUHeader);
        d.AverageLogged = logged.Average;
        d.STELLogged = logged.STEL;
        d.TWALogged = logged.TWA;
        d.Comment = s.Comment;
    }
    // The Ozvi Ultra keeps its high oxygen alarm where the others keep STEL.
    d.CeilingLevel = LevelShown(o2 ? KUHeader.StelAlarm : KUHeader.CeilingAlarm);
    // The STEL and TWA levels are filled only for non-O2 models; on the O2 model they keep their
    // defaults.
    if (!o2) {
        d.StelLevel = LevelShown(KUHeader.StelAlarm);
        d.TwaLevel = LevelShown(KUHeader.TwaAlarm);
    }
    if (IsLoaded<frmVexaSummary>()) {
        frmVexaSummary& form = LoadedForm<frmVexaSummary>();
        d.SerialCaption = form.lbl_Serial_Num_Value->text();
        d.SessionCaption = form.fra_Selected_Session->title();
        d.IntervalText = form.txt_DL_Interval->text();
    }
    return d;
}

// Bundles the file's private helpers for RegisterGraphFamily.
GraphFamily KU_GraphFamily() {
    GraphFamily family;
    family.OptionsLayout = OptionsLayout;
    family.Session = Session;
    family.StoreComment = StoreGraphComment;
    family.ShowStatus = ShowSummaryAction;
    return family;
}

}  // namespace fenlor
