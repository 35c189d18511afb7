/*
 * Builds and shows the graph of one Vexa 5 session. V5_BuildGraphArrays picks out the session's
 * data records, sizes the point arrays and fills each installed channel's series through pointers
 * into those arrays. V5_LoadGraphArrays publishes the arrays, the header and the gas names to the
 * shared graph globals only when the build passes its checks. The graph window reads the session's
 * caption, levels and gas names back through the callbacks of V5_GraphFamily, which use
 * V5CurrentSession, so the load must come before the window is shown.
 */
#include "families/vexa5/Vexa5_Graphs.h"

#include "core/Global.h"
#include "core/UITexts.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_AlarmSymbols.h"
#include "families/vexa5/Vexa5_Scaling.h"
#include "families/vexa5/Vexa5_Summary.h"
#include "graphs/GraphFamilies.h"
#include "graphs/frmVexaLiteGraphs.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/WaitCursor.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

#include <QLineEdit>
#include <algorithm>

namespace fenlor {

namespace {

bool IsDataRecordOf(const V5DataloggerRecord& r, int sessionNumber) {
    // A record is an alarm record when RecordWord has every bit of V5AlarmRecordKind set; such a
    // record carries no graph point.
    return r.SessionIndex == sessionNumber && (r.RecordWord & V5AlarmRecordKind) != V5AlarmRecordKind;
}

int DataPointsOfSession(const std::vector<V5DataloggerRecord>& records, int sessionNumber, int pointCount) {
    // Skips element 0 and caps the count at the header's point count, a negative count taken as 0.
    // For example, 130 data records against a PointCount of 120 give 120 points.
    const auto found = std::count_if(records.begin() + (records.empty() ? 0 : 1), records.end(),
                                     [sessionNumber](const V5DataloggerRecord& r) { return IsDataRecordOf(r, sessionNumber); });
    return int(std::min<qint64>(found, std::max(pointCount, 0)));
}

qint64 SecondsOfDay(const PackedTimestamp& stamp) {
    const UnpackedTimestamp t = UnpackTimestamp(stamp);
    // For example, 14:05:30 gives 50,730 seconds.
    return t[StampField::Seconds] + 60 * t[StampField::Minutes] + 3600 * t[StampField::Hours];
}

// The series of one channel and the running minimum of its first.
struct Channel {
    V5Gas gas;
    std::vector<std::vector<double>*> series;
    // Null for O2, whose minimum is not tracked here.
    double* peakMin;
};

// The readings of one record in the order of a channel's series.
std::vector<qint32> ReadingsOf(const V5DataloggerRecord& r, V5Gas gas) {
    switch (gas) {
    // O2's graph peak is the interval's lowest reading.
    case V5Gas::O2: return {r.O2Low, r.O2Peak, r.O2Average};
    case V5Gas::LEL: return {r.LELPeak, r.LELAverage};
    case V5Gas::TOX1: return {r.TOX1Peak, r.TOX1Average, r.TOX1STEL, r.TOX1TWA};
    case V5Gas::TOX2: return {r.TOX2Peak, r.TOX2Average, r.TOX2STEL, r.TOX2TWA};
    // Any gas not listed above is read as TOX3.
    default: return {r.TOX3Peak, r.TOX3Average, r.TOX3STEL, r.TOX3TWA};
    }
}

// The pointers point into `a`, so the channels are valid only while `a` stays where it is. TOX3 is
// graphed when V5_DualToxSlot is non-zero, not from an installed flag of its own.
std::vector<Channel> LoggedChannels(const V5SessionHeader& h, GraphArrays& a) {
    std::vector<Channel> channels;
    const V5FlagArray& flags = h.SensorFlags;
    if (V5_IsO2Installed(flags)) channels.push_back({V5Gas::O2, {&a.GraphO2Peak, &a.GraphO2Max, &a.GraphO2Avg}, nullptr});
    if (V5_IsLELInstalled(flags))
        channels.push_back({V5Gas::LEL, {&a.GraphLELPeak, &a.GraphLELAvg}, &a.GraphLELPeakMin});
    if (V5_IsTOX1Installed(flags))
        channels.push_back({V5Gas::TOX1, {&a.GraphTOX1Peak, &a.GraphTOX1Avg, &a.GraphTOX1STEL, &a.GraphTOX1TWA},
                            &a.GraphTOX1PeakMin});
    if (V5_IsTOX2Installed(flags))
        channels.push_back({V5Gas::TOX2, {&a.GraphTOX2Peak, &a.GraphTOX2Avg, &a.GraphTOX2STEL, &a.GraphTOX2TWA},
                            &a.GraphTOX2PeakMin});
    if (V5_DualToxSlot(h) != 0)
        channels.push_back({V5Gas::TOX3, {&a.GraphTOX3Peak, &a.GraphTOX3Avg, &a.GraphTOX3STEL, &a.GraphTOX3TWA},
                            &a.GraphTOX3PeakMin});
    return channels;
}

void FillPoint(const V5SessionHeader& h, const Channel& c, std::size_t k, const V5DataloggerRecord& r) {
    const std::vector<qint32> raw = ReadingsOf(r, c.gas);
    for (std::size_t i = 0; i < c.series.size(); ++i)
        (*c.series[i])[k] = V5_HasReading(c.gas, raw[i]) ? V5_ShownReading(h, c.gas, raw[i]) : GraphNoReading;
    // The running minimum follows the first series, the peak, through MinOfValid.
    if (c.peakMin) *c.peakMin = MinOfValid((*c.series.front())[k], *c.peakMin);
}

void ShowSummaryAction(int action, const QString& text) {
    if (SummaryWindowOpen && IsLoaded<frmVexaSummary>()) LoadedForm<frmVexaSummary>().UpdateACTIONPanel(action, text);
}

// A TOX channel's levels, in the scaling of its series.
GraphGasLevels ToxLevels(const V5SessionHeader& h, V5Gas gas, qint32 ceiling, qint32 stel, qint32 twa) {
    return ToxGraphLevels(V5_GasScale(h, gas).Divisor, ceiling, stel, twa);
}

std::array<GraphGasLevels, GraphSlot::Count> SessionLevels(const V5SessionHeader& h) {
    std::array<GraphGasLevels, GraphSlot::Count> levels;
    levels[GraphSlot::O2] = O2GraphLevels(h.O2HighAlarm, h.O2LowAlarm);
    levels[GraphSlot::LEL] = CombustibleGraphLevels(V5_GasScale(h, V5Gas::LEL).Divisor, h.LELAlarm);
    levels[GraphSlot::TOX1] = ToxLevels(h, V5Gas::TOX1, h.TOX1CeilingAlarm, h.TOX1STELAlarm, h.TOX1TWAAlarm);
    levels[GraphSlot::TOX2] = ToxLevels(h, V5Gas::TOX2, h.TOX2CeilingAlarm, h.TOX2STELAlarm, h.TOX2TWAAlarm);
    levels[GraphSlot::TOX3] = ToxLevels(h, V5Gas::TOX3, h.TOX3CeilingAlarm, h.TOX3STELAlarm, h.TOX3TWAAlarm);
    return levels;
}

std::array<bool, GraphSlot::Count> GraphedGases(const V5SessionHeader& h) {
    const V5FlagArray& f = h.SensorFlags;
    // The third slot, named HC in GasNames, is never graphed. This order must match GasNames and
    // the slots filled in SessionLevels.
    return {V5_IsO2Installed(f), V5_IsLELInstalled(f), false,
            V5_IsTOX1Installed(f), V5_IsTOX2Installed(f), V5_DualToxSlot(h) != 0};
}

QString CombustibleName(const V5SessionHeader& h) { return V5_ReadsMethane(h) ? QStringLiteral("CH4") : UIText(360); }

// The gases as the session names them, whatever another view left in the
// gas-name globals.
std::array<QString, GraphSlot::Count> GasNames(const V5SessionHeader& h) {
    return {V5_GasName(h, V5Gas::O2),   CombustibleName(h),       QStringLiteral("HC"),
            V5_GasName(h, V5Gas::TOX1), V5_GasName(h, V5Gas::TOX2), V5_GasName(h, V5Gas::TOX3)};
}

// Reads V5CurrentSession and the caption globals, so it describes whatever session
// V5_LoadGraphArrays last accepted.
GraphSession SessionGraphed() {
    const V5SessionHeader& h = V5CurrentSession;
    GraphSession s;
    s.SessionCaption = SessionCaption;
    s.SessionStartedText = SessionStartedText;
    s.SessionCompletedText = SessionCompletedText;
    s.TitleStartText = V5_DateText(h.StartStamp, V5RefDate);
    s.TitleEndText = V5_DateText(h.EndStamp, V5RefDate);
    s.SerialText = UITexts[612] + QString::number(h.SerialNumber);
    s.GraphComment = h.Comment;
    s.IntervalText = FormatMinutes(h.Interval);
    s.Has = GraphedGases(h);
    s.Names = GasNames(h);
    s.LELIsCH4 = V5_IsLELInstalled(h.SensorFlags) && V5_ReadsMethane(h);
    s.Levels = SessionLevels(h);
    return s;
}

GraphOptionsLayout OptionsLayout() {
    const V5SessionHeader& h = V5CurrentSession;
    GraphOptionsLayout layout;
    layout.shown = GraphedGases(h);
    layout.names = GasNames(h);
    // The instrument logs no minimum of its combustible or toxic channels.
    layout.disabled = {"chk_LEL_MINGraph", "chk_TOX1_MINGraph", "chk_TOX2_MINGraph", "chk_TOX3_MINGraph"};
    layout.disabledShowUnchecked = true;
    return layout;
}

void StoreGraphComment(const QString& comment) {
    V5_StoreSessionComment(comment);
    // The summary's comment box is updated too, so both windows show the same text.
    if (IsLoaded<frmVexaSummary>()) LoadedForm<frmVexaSummary>().txt_Comments->setText(comment);
    SessionCommentsModified = true;
}

}  // namespace

GraphArrays V5_BuildGraphArrays(const V5SessionHeader& header, const std::vector<V5DataloggerRecord>& records,
                                int sessionNumber) {
    const int n = DataPointsOfSession(records, sessionNumber, header.PointCount);
    GraphArrays a;
    // Every installed channel's series is sized to the same n points as the shared arrays.
    SizeGraphPointArrays(a, n);
    const std::vector<Channel> channels = LoggedChannels(header, a);
    for (const Channel& c : channels)
        for (std::vector<double>* series : c.series) SizeGraphSeries(*series, n);
    // The session's alarm record closes its table at the last row; it has no point.
    BuildGraphSampleTimes(a, SecondsOfDay(header.EndStamp), header.Interval, header.PointCount, false);
    ResetGraphMinMax(a);

    const bool lettered = V5_LogsAlarmLetters(header);
    int j = 0;
    // Points are numbered from 1. The scan stops once n data records are placed, so any further
    // data records of the session are dropped.
    for (std::size_t i = 1; i < records.size() && j < n; ++i) {
        const V5DataloggerRecord& r = records[i];
        if (!IsDataRecordOf(r, sessionNumber)) continue;
        const std::size_t k = std::size_t(++j);
        if (lettered) a.GraphAlarmCodes[k] = V5_GetRecordAlarmSymbols(r);
        // Gathered across all points, whether or not this session logs alarm letters.
        a.SessionHasLAlarmLetter = a.SessionHasLAlarmLetter || a.GraphAlarmCodes[k].contains(QLatin1Char('L'));
        for (const Channel& c : channels) FillPoint(header, c, k, r);
        // Takes j, which is the same 1-based point index as k.
        SetGraphTempAndBattery(a, j, r.TempBatteryWord);
    }
    BuildGraphTimeLabels(a, header.Interval);
    return a;
}

bool V5_LoadGraphArrays(const V5SessionHeader& header, const std::vector<V5DataloggerRecord>& records,
                        int sessionNumber) {
    GraphArrays arrays;
    {
        // The wait cursor ends with this block, before any message box.
        WaitCursor wait;
        ShowSummaryAction(10, UITexts[1200]);
        arrays = V5_BuildGraphArrays(header, records, sessionNumber);
    }
    // A graph needs at least two points. A shorter session shows a message and leaves the graph
    // globals untouched.
    if (arrays.PointCount < 2) {
        MsgBox(UITexts[786], Mb::Exclamation, UITexts[582]);
        return false;
    }
    // A refusal here also returns before any global changes.
    if (!ConfirmGasToGraph(arrays)) return false;
    // The header, the gas names and the arrays are published together, only after every check has
    // passed.
    V5CurrentSession = header;
    V5_SetGasNames(header);
    SessionGraphArrays = std::move(arrays);
    return true;
}

void V5_ShowSessionGraph(const V5SessionHeader& header, const std::vector<V5DataloggerRecord>& records,
                         int sessionNumber) {
    // While GraphDataReady is set, the arrays already loaded are shown again without a rebuild,
    // whatever header and records are passed. The flag is set only after the window has been
    // shown.
    if (!GraphDataReady && !V5_LoadGraphArrays(header, records, sessionNumber)) return;
    ShowSessionGraphWindow();
    GraphDataReady = true;
}

GraphFamily V5_GraphFamily() {
    GraphFamily family;
    // These callbacks let the shared graph window ask for this family's options, session
    // description, comment storage and status lines.
    family.OptionsLayout = OptionsLayout;
    family.Session = SessionGraphed;
    family.StoreComment = StoreGraphComment;
    family.ShowStatus = ShowSummaryAction;
    return family;
}

}  // namespace fenlor
