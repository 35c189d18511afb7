/*
 * Turns a Vexa Ultra session into the series the shared graph windows draw. Records are visited in
 * the order VU_SessionRingWalk gives, and each installed sensor's series gets one point per
 * record. Any raw value below the no-reading limit stays no reading. VU_LoadGraphArrays stores the
 * series in SessionGraphArrays and the header in VUCurrentSession. The callbacks handed out by
 * VU_GraphFamily read VUCurrentSession, so a session must be loaded before its options, titles or
 * comment are asked for.
 */
#include "families/vexaultra_kiroultra/VexaUltra_Graphs.h"

#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"
#include "families/vexaultra_kiroultra/VexaUltra_Table.h"
#include "graphs/GraphFamilies.h"
#include "graphs/frmVexaLiteGraphs.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/WaitCursor.h"
#include "views/FileProgress.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

#include <QLineEdit>
#include <cmath>

namespace fenlor {

namespace {

// A raw value of -999 or less is no reading.
constexpr qint32 NoReadingBelow = -998;

// A reading as the graphs show it, or no reading, decided on the raw value
// before any scaling.
template <class Scale>
double Scaled(qint32 raw, const Scale& scale) {
    // Tested before scaling so that no scaling can turn the marker into a value; -999 in tenths
    // would read -99.9.
    return raw < NoReadingBelow ? GraphNoReading : scale(raw);
}

double Tenths(qint32 raw) { return raw / 10.0; }

// Points into the series of one GraphArrays. The reading one word after the peak is not graphed.
struct ToxChannel {
    std::vector<double> *peak, *stel, *twa, *average;
    double* peakMin;
    int firstReading;  // peak; average, STEL and TWA two, three and four words on
    bool decimals;
};

// A raw 25 gives 2.5 with decimals and 3 without.
void FillToxPoint(const ToxChannel& c, std::size_t k, const VUDataloggerRecord& r) {
    // Whole ppm round halves away from zero, as the table's "0" shows them.
    const auto scale = [&c](qint32 raw) { return c.decimals ? raw / 10.0 : std::round(raw / 10.0); };
    const auto reading = [&](int offset) { return r.Readings[std::size_t(c.firstReading + offset)]; };
    (*c.peak)[k] = Scaled(reading(0), scale);
    (*c.average)[k] = Scaled(reading(2), scale);
    (*c.stel)[k] = Scaled(reading(3), scale);
    (*c.twa)[k] = Scaled(reading(4), scale);
    *c.peakMin = MinOfValid((*c.peak)[k], *c.peakMin);
}

// Time of day in seconds: 13:05:20 gives 20 + 300 + 46,800 = 47,120.
qint64 SecondsOfDay(const PackedTimestamp& stamp) {
    const UnpackedTimestamp t = UnpackTimestamp(stamp);
    return t[StampField::Seconds] + 60 * t[StampField::Minutes] + 3600 * t[StampField::Hours];
}

std::array<GraphGasLevels, GraphSlot::Count> SessionLevels(const VUSessionHeader& h, bool ch4) {
    std::array<GraphGasLevels, GraphSlot::Count> levels;
    levels[GraphSlot::O2] = O2GraphLevels(h.O2HighAlarm, h.O2LowAlarm);
    // The combustible levels take a different first argument when the sensor reads methane.
    levels[GraphSlot::LEL] = CombustibleGraphLevels(ch4 ? 200 : 10, h.LELAlarm);
    levels[GraphSlot::TOX1] = ToxGraphLevels(10, h.TOX1Alarm, h.TOX1STELAlarm, h.TOX1TWAAlarm);
    levels[GraphSlot::TOX2] = ToxGraphLevels(10, h.TOX2Alarm, h.TOX2STELAlarm, h.TOX2TWAAlarm);
    return levels;
}

bool ReadsMethane(const VUFlagArray& f) { return VU_IsLELInstalled(f) && VU_IsCH4Enabled(f); }

QString SensorName(const QByteArray& stored) { return DecodeSensorNameUpToNul(FromAnsi(stored)); }

// The gases as the session names them (the ".vxu" keeps the names; the
// views write no gas-name global).
std::array<QString, GraphSlot::Count> GasNames(const VUSessionHeader& h) {
    const VUTableNames names = VU_TableNames(h);
    // Positional, like the shown and Has flags: the third gas is never shown here, and the sixth
    // has no name.
    return {names.O2, names.LEL, QStringLiteral("HC"), SensorName(h.TOX1Name), SensorName(h.TOX2Name), QString()};
}

// The comment typed in the graph window goes to three places: the session in the list (when the
// current index is within it), the graphed session and the summary window's box.
void StoreGraphComment(const QString& comment) {
    if (CurrentSessionIndex >= 0 && CurrentSessionIndex < int(VUSessionList.size()))
        VUSessions[VUSessionList[CurrentSessionIndex]].Comment = ToAnsi(comment);
    VUCurrentSession.Comment = ToAnsi(comment);
    if (IsLoaded<frmVexaSummary>()) LoadedForm<frmVexaSummary>().txt_Comments->setText(comment);
    SessionCommentsModified = true;
}

}  // namespace

GraphArrays VU_BuildGraphArrays(const VUSessionHeader& header, const std::vector<VUDataloggerRecord>& records,
                                int maxPoints) {
    const VUFlagArray& f = header.SensorFlags;
    // A walk that fails yields no points rather than an error.
    const std::vector<int> walk = VU_SessionRingWalk(header, records, maxPoints).value_or(std::vector<int>{});
    const int n = int(walk.size());
    GraphArrays a;
    SizeGraphPointArrays(a, n);
    const bool o2 = VU_IsO2Installed(f), lel = VU_IsLELInstalled(f), ch4 = ReadsMethane(f);
    const bool tox1 = VU_IsTOX1Installed(f), tox2 = VU_IsTOX2Installed(f);
    if (o2)
        for (std::vector<double>* series : {&a.GraphO2Peak, &a.GraphO2Max}) SizeGraphSeries(*series, n);
    if (lel) SizeGraphSeries(a.GraphLELPeak, n);
    const ToxChannel channel1{&a.GraphTOX1Peak, &a.GraphTOX1STEL, &a.GraphTOX1TWA, &a.GraphTOX1Avg,
                              &a.GraphTOX1PeakMin, 4, VU_IsTOX1DecimalPoint(f)};
    const ToxChannel channel2{&a.GraphTOX2Peak, &a.GraphTOX2STEL, &a.GraphTOX2TWA, &a.GraphTOX2Avg,
                              &a.GraphTOX2PeakMin, 9, VU_IsTOX2DecimalPoint(f)};
    for (const auto& [present, c] : {std::pair{tox1, channel1}, std::pair{tox2, channel2}})
        if (present)
            for (std::vector<double>* series : {c.peak, c.stel, c.twa, c.average}) SizeGraphSeries(*series, n);
    // Sample times are anchored on the end stamp's time of day and the logging interval.
    BuildGraphSampleTimes(a, SecondsOfDay(header.EndStamp), header.DatalogInterval, n, false);
    ResetGraphMinMax(a);
    // Methane reads in tenths after halving: raw 1234 gives round(61.7)/10 = 6.2. Otherwise whole
    // units round by adding 5 and dividing as integers, so 1234 gives 123.
    const auto lelScale = [ch4](qint32 raw) { return ch4 ? std::round(raw / 20.0) / 10 : double((raw + 5) / 10); };
    // Point j, counted from 1, comes from walk entry j−1.
    for (int j = 1; j <= n; ++j) {
        const VUDataloggerRecord& r = records[std::size_t(walk[std::size_t(j - 1)])];
        const auto k = std::size_t(j);
        if (o2) {
            // Readings[2] feeds the O2 peak series and Readings[1] the max series, both in tenths.
            a.GraphO2Peak[k] = Scaled(r.Readings[2], Tenths);
            a.GraphO2Max[k] = Scaled(r.Readings[1], Tenths);
        }
        if (lel) {
            a.GraphLELPeak[k] = Scaled(r.Readings[3], lelScale);
            a.GraphLELPeakMin = MinOfValid(a.GraphLELPeak[k], a.GraphLELPeakMin);
        }
        if (tox1) FillToxPoint(channel1, k, r);
        if (tox2) FillToxPoint(channel2, k, r);
        SetGraphTempAndBattery(a, j, r.TemperatureBattery);
    }
    BuildGraphTimeLabels(a, header.DatalogInterval);
    return a;
}

bool VU_LoadGraphArrays(const VUSessionHeader& header, const std::vector<VUDataloggerRecord>& records) {
    GraphArrays arrays;
    {
        // The wait cursor ends with this block, before any box appears.
        WaitCursor wait;
        ShowSummaryAction(10, UITexts[1200]);
        arrays = VU_BuildGraphArrays(header, records, SessionPointCount);
    }
    // No points, or a declined confirmation, leave SessionGraphArrays and VUCurrentSession as they
    // were.
    if (arrays.PointCount < 1) {
        MsgBox(UITexts[1201], Mb::Information, UITexts[1202]);
        ShowSummaryAction(10, UITexts[1201]);
        return false;
    }
    if (!ConfirmGasToGraph(arrays)) return false;
    // Set only on success, so the callbacks keep describing the series actually held.
    VUCurrentSession = header;
    SessionGraphArrays = std::move(arrays);
    return true;
}

void VU_ShowSessionGraph(const VUSessionHeader& header, const std::vector<VUDataloggerRecord>& records) {
    // When GraphDataReady is set, the held series are shown without a rebuild; it is set only
    // after the window has been shown.
    if (!GraphDataReady && !VU_LoadGraphArrays(header, records)) return;
    ShowSessionGraphWindow();
    GraphDataReady = true;
}

GraphOptionsLayout VU_GraphOptionsLayout() {
    const VUFlagArray& f = VUCurrentSession.SensorFlags;
    GraphOptionsLayout layout;
    layout.shown = {VU_IsO2Installed(f), VU_IsLELInstalled(f), false, VU_IsTOX1Installed(f), VU_IsTOX2Installed(f),
                    false};
    layout.names = GasNames(VUCurrentSession);
    // The family logs no O2 average, no combustible minimum or average and no toxic minimum.
    layout.disabled = {"chk_O2_Average", "chk_LEL_MINGraph", "chk_LEL_Average", "chk_TOX1_MINGraph",
                       "chk_TOX2_MINGraph"};
    layout.disabledShowUnchecked = true;
    return layout;
}

GraphSession VU_GraphSession() {
    const VUSessionHeader& h = VUCurrentSession;
    const VUFlagArray& f = h.SensorFlags;
    GraphSession s;
    s.SessionCaption = SessionCaption;
    s.SessionStartedText = SessionStartedText;
    s.SessionCompletedText = SessionCompletedText;
    s.TitleStartText = VU_DateText(h.StartStamp, true, VURefDate);
    s.TitleEndText = VU_DateText(h.EndStamp, true, VURefDate);
    s.SerialText = UITexts[612] + QString::number(h.SerialNumber);
    s.GraphComment = FromAnsi(h.Comment);
    s.IntervalText = FormatMinutes(h.DatalogInterval);
    s.Has = {VU_IsO2Installed(f), VU_IsLELInstalled(f), false, VU_IsTOX1Installed(f), VU_IsTOX2Installed(f), false};
    s.Names = GasNames(h);
    // Computed before the levels, which depend on it.
    s.LELIsCH4 = ReadsMethane(f);
    s.Levels = SessionLevels(h, s.LELIsCH4);
    return s;
}

// The callbacks the shared graph code uses; the options and session ones read VUCurrentSession.
GraphFamily VU_GraphFamily() {
    GraphFamily family;
    family.OptionsLayout = VU_GraphOptionsLayout;
    family.Session = VU_GraphSession;
    family.StoreComment = StoreGraphComment;
    family.ShowStatus = ShowSummaryAction;
    return family;
}

}  // namespace fenlor
