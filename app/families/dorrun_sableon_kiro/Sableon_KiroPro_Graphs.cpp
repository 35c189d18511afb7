/*
 * Turns a session's datalogger records into graph series for the Dorrun, Sableon and Kiro models,
 * and supplies the callbacks the graph window and the graph options dialog ask of the family. A
 * ShowSessionGraph call runs ShowGraphAfter, which calls LoadGraphArrays. That call runs
 * BuildGraphArrays inside BuildReportingErrors and hands the result to TakeGraphArrays, which
 * moves it into SessionGraphArrays. Only after that does the load copy the header into
 * DRSBCurrentSession or KPCurrentSession and set the GasName globals. GraphSession,
 * GraphOptionsLayout and the StoreComment callbacks later read those globals and
 * CurrentSessionIndex, so they describe the session last loaded, not the one passed in.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Graphs.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSensors.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Sensors.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"
#include "graphs/GraphFamilies.h"
#include "graphs/frmVexaLiteGraphs.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"
#include "platform/WaitCursor.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

namespace fenlor {

namespace {

// The family's readings below -998 are no value and -998 an overrange: a
// graph can draw neither, whatever the scaling would make of them.
bool IsDrawable(qint32 raw) { return raw > -998; }

// -998 and below give GraphNoReading whatever the scale does; for example raw 205 through Tenths
// gives 20.5, while raw -998 gives no point.
template <class Scale>
double Scaled(qint32 raw, const Scale& scale) {
    return IsDrawable(raw) ? scale(raw) : GraphNoReading;
}

// Tenths keeps the fraction (157 gives 15.7), while TruncatedTenths divides as integers, which
// truncates toward zero (157 gives 15.0, -15 gives -1.0).
double Tenths(qint32 raw) { return raw / 10.0; }
double TruncatedTenths(qint32 raw) { return double(raw / 10); }

// A TOX channel's raw values divided by the channel's scale, rounded to
// whole ppm for CO and H2S.
using ToxScale = GraphToxScale;

// A case-sensitive substring test, so any gas name containing "CO" or "H2S" counts.
bool IsWholePpmGas(const QString& gasName) {
    return gasName.contains(QLatin1String("CO")) || gasName.contains(QLatin1String("H2S"));
}

// The points taken are the records of the session, capped at the header's count, and a negative
// count is treated as 0. For example, 120 matching records with a count of 100 give 100, and a
// count of -5 gives 0.
template <class Record, class InSession>
int PointsOfSession(std::span<const Record> records, InSession inSession, int pointCount) {
    const auto found = std::count_if(records.begin(), records.end(), inSession);
    return int(std::min<qint64>(found, std::max(pointCount, 0)));
}

// Nothing is shown unless the summary window is flagged open and its form is loaded.
void ShowSummaryAction(int action, const QString& text) {
    if (SummaryWindowOpen && IsLoaded<frmVexaSummary>()) LoadedForm<frmVexaSummary>().UpdateACTIONPanel(action, text);
}

// Runs a loader's build with its hourglass and progress text; a run-time
// error is reported under the model's name and gives nothing.
template <class Build>
std::optional<GraphArrays> BuildReportingErrors(const QString& modelName, Build build) {
    // The wait cursor lives only while build runs. Only RuntimeError is caught here; any other
    // exception leaves this function.
    try {
        WaitCursor wait;
        ShowSummaryAction(10, UITexts[1200]);
        return build();
    } catch (const RuntimeError& error) {
        MsgBox(UITexts[442] + QString::number(error.Number) + "\r\n" + UITexts[443] + error.Description +
                   "\r\n\r\n" + UITexts[444],
               Mb::Critical, "Error Loading " + modelName + " Graph Arrays");
        return std::nullopt;
    }
}

// Takes built arrays as the session's series; fewer than two points cannot
// be drawn and leave the last graphed series in place.
bool TakeGraphArrays(std::optional<GraphArrays> arrays) {
    if (!arrays) return false;
    // The point-count check comes before ConfirmGasToGraph, so the user is asked nothing about
    // arrays that could not be drawn. Any false return leaves SessionGraphArrays untouched.
    if (arrays->PointCount < 2) {
        MsgBox(UITexts[786], Mb::Exclamation, UITexts[582]);
        return false;
    }
    if (!ConfirmGasToGraph(*arrays)) return false;
    SessionGraphArrays = std::move(*arrays);
    return true;
}

template <class Load>
void ShowGraphAfter(Load load) {
    // When GraphDataReady is already true, load is skipped and the window shows the series already
    // held. When a load fails, nothing is shown and GraphDataReady keeps its false.
    if (!GraphDataReady && !load()) return;
    ShowSessionGraphWindow();
    GraphDataReady = true;
}

// ---- Dorrun and Sableon -----------------------------------------------------------------------

struct DRSBToxChannels {
    QString name1, name2;
    ToxScale scale1, scale2;
};

// The Dorrun names and scales its TOX channels by their gas codes; every
// Sableon channel is read in tenths.
DRSBToxChannels ToxChannelsOf(int model, const DRSBSessionHeader& h) {
    // Both gas codes come from the firmware text and sensor flags, so two sessions of one model
    // can name and scale their channels differently.
    const qint32 code1 = DR_SB_GetTOX1GasCode(model, h.FirmwareText, h.SensorFlags);
    const qint32 code2 = DR_SB_GetTOX2GasCode(model, h.FirmwareText, h.SensorFlags);
    const auto scaleOf = [model](qint32 code, const QString& name) {
        // For a Sableon, raw 253 becomes 25.3 before any whole-ppm rounding. For a Dorrun, the
        // divisor is whatever Scale the channel's display format gives.
        const double divisor =
            model == DorrunModel ? double(DR_SB_KP_GetSensorDisplayFormat(model, false, code, false).Scale) : 10;
        return ToxScale{divisor, IsWholePpmGas(name)};
    };
    DRSBToxChannels t;
    t.name1 = DR_SB_GetTOXGasName(code1);
    t.name2 = DR_SB_GetTOXGasName(code2);
    t.scale1 = scaleOf(code1, t.name1);
    t.scale2 = scaleOf(code2, t.name2);
    return t;
}

// The gases as the session names them.
std::array<QString, GraphSlot::Count> DRSBGasNames(int model, const DRSBSessionHeader& h) {
    const DRSBToxChannels tox = ToxChannelsOf(model, h);
    // The six entries follow the slot order that Has and Levels use: O2, LEL, HC, TOX1, TOX2,
    // TOX3.
    return {QStringLiteral("O2"), UITexts[360], QStringLiteral("HC"), tox.name1, tox.name2, QStringLiteral("TOX3")};
}

struct DRSBSensorsFitted {
    bool o2, lel, tox1, tox2;
};

DRSBSensorsFitted SensorsOf(const DRSBSessionHeader& h) {
    return {DR_SB_IsO2Installed(h.SensorFlags), DR_SB_IsLELInstalled(h.SensorFlags),
            DR_SB_IsTOX1Installed(h.SensorFlags), DR_SB_IsTOX2Installed(h.SensorFlags)};
}

// The date is dropped. For example, 13:05:20 gives 20 + 300 + 46800 = 47120.
qint64 StopSecondsOfDay(const PackedTimestamp& stamp) {
    const UnpackedTimestamp t = UnpackTimestamp(stamp);
    return t[StampField::Seconds] + 60 * t[StampField::Minutes] + 3600 * t[StampField::Hours];
}

// Peak, minimum and average of a TOX channel; the family logs no STEL or TWA.
struct ToxSeries {
    std::vector<double>*peak, *min, *average;
    double* peakMin;
};

// Each point's scaled peak is folded into the running peakMin through MinOfValid.
void FillToxPoint(const ToxSeries& s, std::size_t k, const ToxScale& scale, qint32 peak, qint32 min, qint32 average) {
    (*s.peak)[k] = Scaled(peak, scale);
    (*s.min)[k] = Scaled(min, scale);
    (*s.average)[k] = Scaled(average, scale);
    *s.peakMin = MinOfValid((*s.peak)[k], *s.peakMin);
}

void SizeSeries(std::initializer_list<std::vector<double>*> series, int n) {
    for (std::vector<double>* s : series) SizeGraphSeries(*s, n);
}

// One level line of a gas: "Warning (v)" or "Danger (v)".
GraphLimitLevel Line(qint32 level, const char* label) { return {level, QString::fromLatin1(label)}; }

// Whatever their divisor (a Kiro's methane reads in hundredths), these
// channels' axes pad by a half. Scaled to the alarm settings, an axis runs
// from the Warning level to the Danger level, so both lines stand on it.
GraphGasLevels WarningAndDanger(double divisor, qint32 warning, qint32 danger) {
    GraphGasLevels levels;
    levels.divisor = divisor;
    levels.limits = {Line(warning, "Warning"), Line(danger, "Danger")};
    levels.alarmLow = warning;
    levels.alarmHigh = danger;
    return levels;
}

std::array<GraphGasLevels, GraphSlot::Count> DRSBLevels(int model, const DRSBSessionHeader& h) {
    const DRSBToxChannels tox = ToxChannelsOf(model, h);
    std::array<GraphGasLevels, GraphSlot::Count> levels;
    // An O2 reading at its low level is the danger, at its high level the warning.
    GraphGasLevels& o2 = levels[GraphSlot::O2];
    // The O2 lines take the raw alarm settings, and no divisor is set for this slot.
    o2.limits = {Line(h.O2LowAlarm, "Danger"), Line(h.O2HighAlarm, "Warning")};
    o2.alarmLow = h.O2LowAlarm;
    o2.alarmHigh = h.O2HighAlarm;
    // Each level's divisor matches the one its series was scaled by: 10 for LEL, and the channel's
    // own divisor for TOX1 and TOX2.
    levels[GraphSlot::LEL] = WarningAndDanger(10, h.LELWarningAlarm, h.LELDangerAlarm);
    levels[GraphSlot::TOX1] = WarningAndDanger(tox.scale1.divisor, h.TOX1WarningAlarm, h.TOX1DangerAlarm);
    levels[GraphSlot::TOX2] = WarningAndDanger(tox.scale2.divisor, h.TOX2WarningAlarm, h.TOX2DangerAlarm);
    return levels;
}

// ---- Kiro ----------------------------------------------------------------------------------

// The display of the session's readings, worked out on a copy: the views'
// own header keeps what they set.
SensorDisplayFormat KiroDisplayOf(int model, const KPSessionHeader& header) {
    // KP_KVL_KVR_SetSessionDisplay changes its argument, so it works on a copy and the caller's
    // header stays as it was.
    KPSessionHeader copy = header;
    KP_KVL_KVR_SetSessionDisplay(model, copy);
    return copy.Display;
}

// The gas name of the one sensor, as the data table heads it.
QString KiroGasName(int model, const KPSessionHeader& h) {
    // A methane divisor other than 1 means the sensor is drawn as methane. Otherwise the sensor
    // type's name is used, trimmed.
    return KP_KVL_KVR_MethaneDivisor(model, h.OptionBytes) != 1 ? QStringLiteral("CH4")
                                                                : KP_KVL_KVR_GetSensorGasName(h.SensorType).trimmed();
}

ToxScale KiroScaleOf(int model, const KPSessionHeader& h) {
    // The divisor multiplies the methane divisor by the display scale. With 20 and 10 it is 200,
    // so raw 4000 plots as 20. Whole-ppm rounding here follows sensor type 1 or 2, not the gas
    // name.
    const double divisor = KP_KVL_KVR_MethaneDivisor(model, h.OptionBytes) * double(KiroDisplayOf(model, h).Scale);
    return {divisor, h.SensorType == 1 || h.SensorType == 2};
}

qint64 TimeOfDaySeconds(const QDateTime& stamp) {
    // An invalid stamp gives 0, and milliseconds are dropped: 10:00:00.750 gives 36000.
    return stamp.isValid() ? stamp.time().msecsSinceStartOfDay() / 1000 : 0;
}

// The text goes into both the stored session and the copy shown, so a later GraphSession call
// returns it. It also goes into the summary's comment box when that form is loaded, and the
// modified flag is raised.
void StoreComment(QString& stored, QString& shown, const QString& comment) {
    stored = comment;
    shown = comment;
    if (IsLoaded<frmVexaSummary>()) LoadedForm<frmVexaSummary>().txt_Comments->setText(comment);
    SessionCommentsModified = true;
}

// Outside 1..SessionCount, the StoreComment callbacks drop the comment.
bool SessionShownIsValid() { return CurrentSessionIndex >= 1 && CurrentSessionIndex <= SessionCount; }

}  // namespace

// ---- Dorrun and Sableon -----------------------------------------------------------------------

GraphArrays DR_SB_BuildGraphArrays(int model, const DRSBSessionHeader& header,
                                   std::span<const DRSBDataloggerRecord> records, int sessionNumber) {
    const DRSBSensorsFitted fitted = SensorsOf(header);
    const DRSBToxChannels tox = ToxChannelsOf(model, header);
    const int n = PointsOfSession(
        records, [sessionNumber](const DRSBDataloggerRecord& r) { return r.SessionIndex == sessionNumber; },
        header.PointsReceived);

    GraphArrays a;
    SizeGraphPointArrays(a, n);
    // Only fitted sensors get sized series, so the series of an absent sensor stay empty.
    if (fitted.o2) SizeSeries({&a.GraphO2Peak, &a.GraphO2Max, &a.GraphO2Avg}, n);
    if (fitted.lel) SizeSeries({&a.GraphLELPeak, &a.GraphLELMin, &a.GraphLELAvg}, n);
    const ToxSeries tox1{&a.GraphTOX1Peak, &a.GraphTOX1Min, &a.GraphTOX1Avg, &a.GraphTOX1PeakMin};
    const ToxSeries tox2{&a.GraphTOX2Peak, &a.GraphTOX2Min, &a.GraphTOX2Avg, &a.GraphTOX2PeakMin};
    if (fitted.tox1) SizeSeries({tox1.peak, tox1.min, tox1.average}, n);
    if (fitted.tox2) SizeSeries({tox2.peak, tox2.min, tox2.average}, n);

    // The sample times use the header's PointsReceived and not n, so they count back from the stop
    // time even when fewer records are stored.
    BuildGraphSampleTimes(a, StopSecondsOfDay(header.StopTime), header.Interval, header.PointsReceived, false);
    ResetGraphMinMax(a);

    // j counts the points taken so far, and k = ++j makes the series 1-based with the first point
    // at index 1. Records of other sessions are skipped, and records past n are never read.
    int j = 0;
    for (const DRSBDataloggerRecord& r : records) {
        if (j == n) break;
        if (r.SessionIndex != sessionNumber) continue;
        const std::size_t k = std::size_t(++j);
        a.GraphAlarmCodes[k] = DR_SB_GetRecordAlarmSymbols(r.Status);
        if (fitted.o2) {
            // O2's peak is the interval's lowest reading.
            a.GraphO2Peak[k] = Scaled(r.O2Min, Tenths);
            a.GraphO2Max[k] = Scaled(r.O2Max, Tenths);
            // The mean of the extremes is taken in tenths: min 205 and max 209 give 414 / 20 =
            // 20.7.
            a.GraphO2Avg[k] = IsDrawable(r.O2Min) && IsDrawable(r.O2Max) ? (r.O2Max + r.O2Min) / 20.0 : GraphNoReading;
        }
        if (fitted.lel) {
            a.GraphLELPeak[k] = Scaled(r.LELPeak, TruncatedTenths);
            a.GraphLELMin[k] = Scaled(r.LELMin, TruncatedTenths);
            // The mean is rounded with nearbyint, whose default mode takes halves to even, and
            // then truncated to tenths. Peak 57 and min 42 give 49.5, then 50, then 5.0; a sum of
            // 97 gives 48.5, then 48, then 4.0.
            a.GraphLELAvg[k] = IsDrawable(r.LELPeak) && IsDrawable(r.LELMin)
                                   ? TruncatedTenths(qint32(std::nearbyint((r.LELPeak + r.LELMin) / 2.0)))
                                   : GraphNoReading;
            a.GraphLELPeakMin = MinOfValid(a.GraphLELPeak[k], a.GraphLELPeakMin);
        }
        if (fitted.tox1) FillToxPoint(tox1, k, tox.scale1, r.TOX1Peak, r.TOX1Min, r.TOX1Average);
        if (fitted.tox2) FillToxPoint(tox2, k, tox.scale2, r.TOX2Peak, r.TOX2Min, r.TOX2Average);
        // The battery and temperature are stored at the same 1-based index j as the other series.
        SetGraphTempAndBattery(a, j, r.TemperatureBattery);
    }
    BuildGraphTimeLabels(a, header.Interval);
    return a;
}

bool DR_SB_LoadGraphArrays(int model, const QString& modelName, const DRSBSessionHeader& header,
                           const std::vector<DRSBDataloggerRecord>& records, int sessionNumber) {
    // The count is clamped to the slots after the unused slot 0. With 8185 slots and a count of
    // 9000, 8184 records are used; a negative count gives none.
    const std::size_t stored = std::size_t(std::clamp<qint64>(DRSBTotalRecordCount, 0, qint64(records.size()) - 1));
    const bool taken = TakeGraphArrays(BuildReportingErrors(modelName, [&] {
        return DR_SB_BuildGraphArrays(model, header, std::span(records).subspan(1, stored), sessionNumber);
    }));
    if (!taken) return false;
    // The header becomes the session shown only after the arrays are taken, so the series and
    // DRSBCurrentSession always belong together.
    DRSBCurrentSession = header;
    const DRSBToxChannels tox = ToxChannelsOf(model, header);
    const DRSBSensorsFitted fitted = SensorsOf(header);
    // An unfitted sensor leaves its GasName global as the previous session set it; TOX3 is always
    // reset.
    if (fitted.o2) GasNameO2 = QStringLiteral("O2");
    if (fitted.tox1) GasNameTOX1 = tox.name1;
    if (fitted.tox2) GasNameTOX2 = tox.name2;
    GasNameTOX3 = QStringLiteral("TOX3");
    return true;
}

void DR_SB_ShowSessionGraph(int model, const QString& modelName, const DRSBSessionHeader& header,
                            const std::vector<DRSBDataloggerRecord>& records, int sessionNumber) {
    ShowGraphAfter([&] { return DR_SB_LoadGraphArrays(model, modelName, header, records, sessionNumber); });
}

GraphSession DR_SB_GraphSession(int model) {
    // This reads DRSBCurrentSession, so it describes the session of the last successful
    // DR_SB_LoadGraphArrays.
    const DRSBSessionHeader& h = DRSBCurrentSession;
    const DRSBSensorsFitted fitted = SensorsOf(h);
    GraphSession s;
    s.SessionCaption = SessionCaption;
    s.SessionStartedText = SessionStartedText;
    s.SessionCompletedText = SessionCompletedText;
    s.TitleStartText = DR_SB_DateText(h.StartTime, true);
    s.TitleEndText = DR_SB_DateText(h.StopTime, true);
    s.SerialText = UITexts[612] + FormatSerialNumber(h.SerialNumber).trimmed();
    s.GraphComment = h.Comment;
    s.IntervalText = FormatMinutes(h.Interval);
    // HC and TOX3 are never shown for this family.
    s.Has = {fitted.o2, fitted.lel, false, fitted.tox1, fitted.tox2, false};
    s.Names = DRSBGasNames(model, h);
    s.Levels = DRSBLevels(model, h);
    return s;
}

GraphOptionsLayout DR_SB_GraphOptionsLayout() {
    const DRSBSensorsFitted fitted = SensorsOf(DRSBCurrentSession);
    GraphOptionsLayout layout;
    layout.shown = {fitted.o2, fitted.lel, false, fitted.tox1, fitted.tox2, false};
    // The channel names come from the globals that DR_SB_LoadGraphArrays set.
    layout.names = {GasNameO2, UITexts[360], QStringLiteral("HC"), GasNameTOX1, GasNameTOX2, GasNameTOX3};
    // The family logs no STEL or TWA of its toxic channels.
    layout.disabled = {"chk_TOX1_STELGraph", "chk_TOX1_TWAGraph", "chk_TOX2_STELGraph", "chk_TOX2_TWAGraph"};
    layout.disabledShowUnchecked = true;
    return layout;
}

GraphFamily DR_SB_GraphFamily(int model) {
    GraphFamily family;
    family.OptionsLayout = DR_SB_GraphOptionsLayout;
    // The model is captured by value, so the callback keeps the model the family was made for.
    family.Session = [model] { return DR_SB_GraphSession(model); };
    family.StoreComment = [](const QString& comment) {
        // The comment goes to the stored session at CurrentSessionIndex and to DRSBCurrentSession.
        if (SessionShownIsValid()) StoreComment(DRSBSessions[CurrentSessionIndex].Comment, DRSBCurrentSession.Comment, comment);
    };
    family.ShowStatus = ShowSummaryAction;
    return family;
}

// ---- Kiro ----------------------------------------------------------------------------------

GraphArrays KP_KVL_KVR_BuildGraphArrays(int model, const KPSessionHeader& header,
                                        std::span<const KPDataloggerRecord> records, int sessionNumber) {
    const ToxScale scale = KiroScaleOf(model, header);
    const int n = PointsOfSession(
        records, [sessionNumber](const KPDataloggerRecord& r) { return r.Session == sessionNumber; },
        header.PointCount);

    GraphArrays a;
    SizeGraphPointArrays(a, n);
    const ToxSeries tox1{&a.GraphTOX1Peak, &a.GraphTOX1Min, &a.GraphTOX1Avg, &a.GraphTOX1PeakMin};
    // Only the TOX1 series is sized; the Kiro's one sensor is drawn in that slot.
    SizeSeries({tox1.peak, tox1.min, tox1.average}, n);
    // The table times the last point one interval before the stop, as the
    // Dorrun's; the graph shows each reading at its table time.
    BuildGraphSampleTimes(a, TimeOfDaySeconds(header.StopTime), header.Interval, header.PointCount, false);
    ResetGraphMinMax(a);

    // A Kiro reading has no overrange mark: only below -998 is no value.
    const auto kiroScaled = [&scale](qint32 raw) { return raw < -998 ? GraphNoReading : scale(raw); };
    int j = 0;
    for (const KPDataloggerRecord& r : records) {
        if (j == n) break;
        if (r.Session != sessionNumber) continue;
        const std::size_t k = std::size_t(++j);
        // How the status bits are read depends on the header's NewGeneration flag.
        a.GraphAlarmCodes[k] = KP_KVL_KVR_GetRecordAlarmSymbols(r.Status, header.NewGeneration);
        a.GraphTOX1Peak[k] = kiroScaled(r.PeakValue);
        a.GraphTOX1Min[k] = kiroScaled(r.MinValue);
        a.GraphTOX1Avg[k] = kiroScaled(r.AverageValue);
        a.GraphTOX1PeakMin = MinOfValid(a.GraphTOX1Peak[k], a.GraphTOX1PeakMin);
    }
    BuildGraphTimeLabels(a, header.Interval);
    return a;
}

bool KP_KVL_KVR_LoadGraphArrays(int model, const QString&, const KPSessionHeader& header,
                                const std::vector<KPDataloggerRecord>& records, int sessionNumber) {
    // Clamped as in DR_SB_LoadGraphArrays, here against KPTotalRecordCount.
    const std::size_t stored = std::size_t(std::clamp<qint64>(KPTotalRecordCount, 0, qint64(records.size()) - 1));
    // The error title comes from GetInstrumentName(model); the modelName argument is not used.
    const bool taken = TakeGraphArrays(BuildReportingErrors(GetInstrumentName(model), [&] {
        return KP_KVL_KVR_BuildGraphArrays(model, header, std::span(records).subspan(1, stored), sessionNumber);
    }));
    if (!taken) return false;
    KPCurrentSession = header;
    // Only the TOX1 name is set; the other GasName globals keep their values.
    GasNameTOX1 = KiroGasName(model, header);
    return true;
}

void KP_KVL_KVR_ShowSessionGraph(int model, const QString& modelName, const KPSessionHeader& header,
                                 const std::vector<KPDataloggerRecord>& records, int sessionNumber) {
    ShowGraphAfter([&] { return KP_KVL_KVR_LoadGraphArrays(model, modelName, header, records, sessionNumber); });
}

GraphSession KP_KVL_KVR_GraphSession(int model) {
    const KPSessionHeader& h = KPCurrentSession;
    GraphSession s;
    s.SessionCaption = SessionCaption;
    s.SessionStartedText = SessionStartedText;
    s.SessionCompletedText = SessionCompletedText;
    s.TitleStartText = KP_KVL_KVR_DateText(h.StartTime);
    s.TitleEndText = KP_KVL_KVR_DateText(h.StopTime);
    s.SerialText = UITexts[612] + FormatSerialNumber(h.SerialNumber).trimmed();
    s.GraphComment = h.Comment;
    s.IntervalText = FormatMinutes(h.Interval);
    // Only the TOX1 slot is filled here; every other slot keeps GraphSession's defaults.
    s.Has[GraphSlot::TOX1] = true;
    s.Names[GraphSlot::TOX1] = KiroGasName(model, h);
    s.LELIsCH4 = KP_KVL_KVR_MethaneDivisor(model, h.OptionBytes) != 1;
    // The level lines use the series' own divisor, so with a divisor of 200 a Warning setting of
    // 4000 stands at 20.
    s.Levels[GraphSlot::TOX1] = WarningAndDanger(KiroScaleOf(model, h).divisor, h.WarningAlarmLevel, h.DangerAlarmLevel);
    return s;
}

GraphOptionsLayout KP_KVL_KVR_GraphOptionsLayout() {
    GraphOptionsLayout layout;
    // The name shown is GasNameTOX1 as KP_KVL_KVR_LoadGraphArrays last set it.
    layout.shown[GraphSlot::TOX1] = true;
    layout.names[GraphSlot::TOX1] = GasNameTOX1;
    // The one sensor is drawn without STEL, TWA, temperature or battery.
    layout.disabled = {"chk_TOX1_STELGraph", "chk_TOX1_TWAGraph", "chk_TOX1_Battery_Voltage", "chk_TOX1_TemperatureF",
                       "chk_TOX1_Temperature_Celsius"};
    layout.disabledShowUnchecked = true;
    return layout;
}

GraphFamily KP_KVL_KVR_GraphFamily(int model) {
    GraphFamily family;
    family.OptionsLayout = KP_KVL_KVR_GraphOptionsLayout;
    family.Session = [model] { return KP_KVL_KVR_GraphSession(model); };
    family.StoreComment = [](const QString& comment) {
        // The comment goes to KPSessions at CurrentSessionIndex and to KPCurrentSession.
        if (SessionShownIsValid()) StoreComment(KPSessions[CurrentSessionIndex].Comment, KPCurrentSession.Comment, comment);
    };
    family.ShowStatus = ShowSummaryAction;
    return family;
}

}  // namespace fenlor
