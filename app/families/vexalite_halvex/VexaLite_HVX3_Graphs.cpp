/*
 * Turns the datalogger records of one Vexa Lite or Halvex 3 session into the series the session
 * graph draws, and answers the graph window's questions about that session.
 * HVX3_VL_BuildGraphArrays sizes a series only for each channel the record layout reports, walks
 * the records in store order, keeps those of the session up to the point count, and scales each
 * raw value into the graph's units. HVX3_VL_LoadGraphArrays runs the build and its checks, and
 * only when every check passes does it replace HVX3VLCurrentSession, the global gas names and
 * SessionGraphArrays. HVX3_VL_GraphSession, HVX3_VL_GraphOptionsLayout and the family lambdas read
 * HVX3VLCurrentSession when they are called, so they describe the last session loaded
 * successfully.
 */
#include "families/vexalite_halvex/VexaLite_HVX3_Graphs.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "core/File_IO_Numeric.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexalite_halvex/VexaLite_HVX3_AlarmSymbols.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "graphs/GraphFamilies.h"
#include "graphs/frmVexaLiteGraphs.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"
#include "platform/WaitCursor.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

namespace fenlor {

namespace {

// Stored names are cut at their first NUL and trimmed, so padding never reaches a caption or a
// substring test such as the CO and H2S match in ToxScaleOf.
QString GasName(const QString& stored) { return DecodeSensorNameUpToNul(stored).trimmed(); }

// A reading as the graphs show it, or no reading, decided on the raw value
// before any scaling.
template <class Scale>
double Scaled(qint32 raw, const Scale& scale) {
    // The test runs on the raw value, so a raw "no reading" marker never turns into a plausible
    // number after scaling.
    return HVX3_VL_IsReadingAvailable(raw) ? scale(raw) : GraphNoReading;
}

// For example, raw 209 becomes 20.9.
double Tenths(qint32 raw) { return raw / 10.0; }
// Whole per cent, the fraction dropped.
double TruncatedTenths(qint32 raw) { return double(raw / 10); }
// Methane in % by volume, one decimal (halves away from zero, as the shown text).
double CH4Volume(qint32 raw) { return std::round(raw / 20.0) / 10; }

// How one TOX channel's raw values become ppm: hundredths for a sensor whose
// serial is marked with an "X", else tenths, rounded to whole ppm for CO and
// H2S. A hundredths sensor keeps its hundredths, as the data table shows them.
using ToxScale = GraphToxScale;

// An "X" in the serial is checked first, so it wins whatever the gas is. Otherwise the test is a
// substring match: any name containing "CO" or "H2S" gets whole-ppm rounding.
ToxScale ToxScaleOf(const QString& gasName, const QString& serial) {
    if (serial.contains(QLatin1Char('X'))) return {100, false};
    return {10, gasName.contains(QLatin1String("CO")) || gasName.contains(QLatin1String("H2S"))};
}

// Pointers into one GraphArrays, so the same helpers fill any of the three TOX channels. A
// ToxSeries must not outlive the arrays it points into.
struct ToxSeries {
    std::vector<double> *peak, *stel, *twa, *average;
    double* peakMin;
};

void SizeToxSeries(const ToxSeries& s, int n) {
    for (std::vector<double>* series : {s.peak, s.stel, s.twa, s.average}) SizeGraphSeries(*series, n);
}

// The caller passes j after incrementing it, so points go to slots 1 to n. The running peak
// minimum is updated from the scaled value, so it is in the same units as the series.
void FillToxPoint(const ToxSeries& s, int j, const ToxScale& scale, qint32 peak, qint32 average, qint32 stel,
                  qint32 twa) {
    (*s.peak)[std::size_t(j)] = Scaled(peak, scale);
    (*s.average)[std::size_t(j)] = Scaled(average, scale);
    (*s.stel)[std::size_t(j)] = Scaled(stel, scale);
    (*s.twa)[std::size_t(j)] = Scaled(twa, scale);
    *s.peakMin = MinOfValid((*s.peak)[std::size_t(j)], *s.peakMin);
}

// The point count is the smaller of the session's matching records and the header's PointCount,
// with a negative PointCount read as 0. With 50 matching records, PointCount 40 gives 40 and
// PointCount 60 gives 50.
int PointsOfSession(std::span<const HVX3VLDataloggerRecord> records, int sessionNumber, int pointCount) {
    const auto found = std::count_if(records.begin(), records.end(),
                                     [sessionNumber](const HVX3VLDataloggerRecord& r) { return r.SessionNumber == sessionNumber; });
    return int(std::min<qint64>(found, std::max(pointCount, 0)));
}

// The date is dropped: 13:05:20 gives 46800 + 300 + 20 = 47120.
qint64 SecondsOfDay(const PackedTimestamp& stamp) {
    const UnpackedTimestamp t = UnpackTimestamp(stamp);
    return t[StampField::Seconds] + 60 * t[StampField::Minutes] + 3600 * t[StampField::Hours];
}

// Does nothing unless the summary window is both flagged open and loaded.
void ShowSummaryAction(int action, const QString& text) {
    if (SummaryWindowOpen && IsLoaded<frmVexaSummary>()) LoadedForm<frmVexaSummary>().UpdateACTIONPanel(action, text);
}

// A TOX channel's levels, in the scaling of its series.
GraphGasLevels ToxLevels(const ToxScale& scale, qint32 ceiling, qint32 stel, qint32 twa) {
    // The limits use the same divisor as the channel's series, so alarm lines line up with the
    // plotted values.
    return ToxGraphLevels(scale.divisor, ceiling, stel, twa);
}

std::array<GraphGasLevels, GraphSlot::Count> SessionLevels(const HVX3VLSessionHeader& h, bool ch4) {
    std::array<GraphGasLevels, GraphSlot::Count> levels;
    levels[GraphSlot::O2] = O2GraphLevels(h.O2HighAlarm, h.O2LowAlarm);
    levels[GraphSlot::LEL] = CombustibleGraphLevels(ch4 ? 200 : 10, h.LELCeilingAlarm);
    // HC levels are kept in tens of ppm.
    GraphGasLevels& hc = levels[GraphSlot::HC];
    hc.divisor = 0.1;
    hc.limits[0] = {h.HCCeilingAlarm, UITexts[568]};
    hc.alarmHigh = h.HCCeilingAlarm;
    levels[GraphSlot::TOX1] = ToxLevels(ToxScaleOf(GasName(h.TOX1GasName), h.TOX1SerialNumber), h.TOX1CeilingAlarm,
                                        h.TOX1STELAlarm, h.TOX1TWAAlarm);
    levels[GraphSlot::TOX2] = ToxLevels(ToxScaleOf(GasName(h.TOX2GasName), h.TOX2SerialNumber), h.TOX2CeilingAlarm,
                                        h.TOX2STELAlarm, h.TOX2TWAAlarm);
    levels[GraphSlot::TOX3] = ToxLevels(ToxScaleOf(GasName(h.TOX3GasName), h.TOX3SerialNumber), h.TOX3CeilingAlarm,
                                        h.TOX3STELAlarm, h.TOX3TWAAlarm);
    return levels;
}

// Only channels present in the layout get a new name. The others keep whatever the previous
// session set.
void SetGasNames(const HVX3VLSessionHeader& header, const HVX3VLRecordLayout& layout) {
    if (layout.O2) GasNameO2 = GasName(header.O2GasName);
    if (layout.HC) GasNameHC = QStringLiteral("HC");
    if (layout.TOX1) GasNameTOX1 = GasName(header.TOX1GasName);
    if (layout.TOX2) GasNameTOX2 = GasName(header.TOX2GasName);
    if (layout.TOX3) GasNameTOX3 = GasName(header.TOX3GasName);
}

}  // namespace

GraphArrays HVX3_VL_BuildGraphArrays(int model, const HVX3VLSessionHeader& header,
                                     std::span<const HVX3VLDataloggerRecord> records, int sessionNumber) {
    const HVX3VLRecordLayout layout = HVX3_VL_GetRecordLayout(model, header, false);
    const bool ch4 = layout.LEL && HVX3_VL_IsCH4Enabled(model, header.SensorOptions);
    // n bounds both the size of every series and the walk below.
    const int n = PointsOfSession(records, sessionNumber, header.PointCount);

    GraphArrays a;
    SizeGraphPointArrays(a, n);
    a.SessionHasLAlarmLetter = HVX3_VL_SessionAlarmSymbols(model, header).contains(QLatin1Char('L'));
    if (layout.O2)
        for (std::vector<double>* series : {&a.GraphO2Peak, &a.GraphO2Max, &a.GraphO2Avg}) SizeGraphSeries(*series, n);
    if (layout.LEL)
        for (std::vector<double>* series : {&a.GraphLELPeak, &a.GraphLELAvg}) SizeGraphSeries(*series, n);
    if (layout.HC)
        for (std::vector<double>* series : {&a.GraphHCPeak, &a.GraphHCAvg, &a.GraphHCSTEL, &a.GraphHCTWA})
            SizeGraphSeries(*series, n);
    const ToxSeries tox1{&a.GraphTOX1Peak, &a.GraphTOX1STEL, &a.GraphTOX1TWA, &a.GraphTOX1Avg, &a.GraphTOX1PeakMin};
    const ToxSeries tox2{&a.GraphTOX2Peak, &a.GraphTOX2STEL, &a.GraphTOX2TWA, &a.GraphTOX2Avg, &a.GraphTOX2PeakMin};
    const ToxSeries tox3{&a.GraphTOX3Peak, &a.GraphTOX3STEL, &a.GraphTOX3TWA, &a.GraphTOX3Avg, &a.GraphTOX3PeakMin};
    if (layout.TOX1) SizeToxSeries(tox1, n);
    if (layout.TOX2) SizeToxSeries(tox2, n);
    if (layout.TOX3) SizeToxSeries(tox3, n);
    // All three scales are worked out even for channels that are absent; they are used only where
    // the layout has the channel.
    const ToxScale scale1 = ToxScaleOf(GasName(header.TOX1GasName), header.TOX1SerialNumber);
    const ToxScale scale2 = ToxScaleOf(GasName(header.TOX2GasName), header.TOX2SerialNumber);
    const ToxScale scale3 = ToxScaleOf(GasName(header.TOX3GasName), header.TOX3SerialNumber);

    // Passes the header's PointCount, not n, so the sample times follow the header even when fewer
    // records were found.
    BuildGraphSampleTimes(a, SecondsOfDay(header.StopStamp), header.DataloggerInterval, header.PointCount, false);
    ResetGraphMinMax(a);

    const auto lel = [ch4](qint32 raw) { return ch4 ? CH4Volume(raw) : TruncatedTenths(raw); };
    int j = 0;
    for (const HVX3VLDataloggerRecord& r : records) {
        // Stops once n points are filled, so session records beyond the point count are ignored.
        if (j == n) break;
        if (r.SessionNumber != sessionNumber) continue;
        // j is incremented first, so points land in slots 1 to n. FillToxPoint and
        // SetGraphTempAndBattery receive the same 1-based slot.
        ++j;
        const std::size_t k = std::size_t(j);
        a.GraphAlarmCodes[k] = HVX3_VL_RecordAlarmSymbols(model, r);
        if (layout.O2) {
            // The record's first O2 value is the interval's highest, the second its lowest.
            a.GraphO2Peak[k] = Scaled(r.O2Max, Tenths);
            a.GraphO2Max[k] = Scaled(r.O2Min, Tenths);
            a.GraphO2Avg[k] = Scaled(r.O2Average, Tenths);
        }
        if (layout.LEL) {
            a.GraphLELPeak[k] = Scaled(r.LELPeak, lel);
            a.GraphLELAvg[k] = Scaled(r.LELAverage, lel);
            a.GraphLELPeakMin = MinOfValid(a.GraphLELPeak[k], a.GraphLELPeakMin);
        }
        if (layout.HC) {
            // HC raw values are tens of ppm: raw 25 plots as 250 ppm.
            const auto ppm = [](qint32 raw) { return raw * 10.0; };
            a.GraphHCPeak[k] = Scaled(r.HCPeak, ppm);
            a.GraphHCAvg[k] = Scaled(r.HCAverage, ppm);
            a.GraphHCSTEL[k] = Scaled(r.HCSTEL, ppm);
            a.GraphHCTWA[k] = Scaled(r.HCTWA, ppm);
            a.GraphHCPeakMin = MinOfValid(a.GraphHCPeak[k], a.GraphHCPeakMin);
        }
        if (layout.TOX1) FillToxPoint(tox1, j, scale1, r.TOX1Peak, r.TOX1Average, r.TOX1STEL, r.TOX1TWA);
        if (layout.TOX2) FillToxPoint(tox2, j, scale2, r.TOX2Peak, r.TOX2Average, r.TOX2STEL, r.TOX2TWA);
        if (layout.TOX3) FillToxPoint(tox3, j, scale3, r.TOX3Peak, r.TOX3Average, r.TOX3STEL, r.TOX3TWA);
        SetGraphTempAndBattery(a, j, r.TempBatteryWord);
    }
    BuildGraphTimeLabels(a, header.DataloggerInterval);
    return a;
}

bool HVX3_VL_LoadGraphArrays(const QString& modelName, const HVX3VLSessionHeader& header,
                             const HVX3VLRecordStore& records, int sessionNumber) {
    const int model = HVX3_VL_ModelOfName(modelName);
    // The store is 1-based. The count is clamped to 0 to HVX3VLMaxRecords, and subspan(1, stored)
    // skips slot 0.
    const std::size_t stored = std::size_t(std::clamp<int>(TotalRecordCount, 0, HVX3VLMaxRecords));
    GraphArrays arrays;
    try {
        // The wait cursor ends with this scope, on success and when RuntimeError is thrown.
        WaitCursor wait;
        ShowSummaryAction(10, UITexts[1200]);
        arrays = HVX3_VL_BuildGraphArrays(model, header, std::span(records).subspan(1, stored), sessionNumber);
    } catch (const RuntimeError& error) {
        MsgBox(UITexts[442] + Str(error.Number) + "\r\n" + UITexts[443] + error.Description + "\r\n\r\n" +
                   UITexts[444],
               Mb::Critical, "Error Loading " + modelName + " Graph Arrays");
        return false;
    }
    // Sessions of 0 or 1 point are refused here, before any global has been touched.
    if (arrays.PointCount < 2) {
        MsgBox(UITexts[786], Mb::Exclamation, UITexts[582]);
        return false;
    }
    // If ConfirmGasToGraph returns false, the load stops here and the globals keep the previous
    // session's state.
    if (!ConfirmGasToGraph(arrays)) return false;
    // Session, gas names and arrays are replaced together and only after every check, so a refused
    // session never mixes with the last graphed one.
    HVX3VLCurrentSession = header;
    SetGasNames(header, HVX3_VL_GetRecordLayout(model, header, false));
    SessionGraphArrays = std::move(arrays);
    return true;
}

void HVX3_VL_ShowSessionGraph(const QString& modelName, const HVX3VLSessionHeader& header,
                              const HVX3VLRecordStore& records, int sessionNumber) {
    // When GraphDataReady is already true the build is skipped. Once a window has been shown it
    // stays true, so whatever switches sessions must clear it.
    if (!GraphDataReady && !HVX3_VL_LoadGraphArrays(modelName, header, records, sessionNumber)) return;
    ShowSessionGraphWindow();
    GraphDataReady = true;
}

namespace {

// The gases as the session names them.
std::array<QString, GraphSlot::Count> GasNames(int model, const HVX3VLSessionHeader& h) {
    // The order O2, LEL, HC, TOX1, TOX2, TOX3 must match GraphSlot. The LEL slot is named CH4 only
    // when LEL is present and CH4 is enabled.
    const bool methane = HVX3_VL_GetRecordLayout(model, h, false).LEL && HVX3_VL_IsCH4Enabled(model, h.SensorOptions);
    return {GasName(h.O2GasName),   methane ? QStringLiteral("CH4") : UITexts[360], QStringLiteral("HC"),
            GasName(h.TOX1GasName), GasName(h.TOX2GasName),                         GasName(h.TOX3GasName)};
}

}  // namespace

// Reads HVX3VLCurrentSession, so the result describes the session of the last successful
// HVX3_VL_LoadGraphArrays.
GraphSession HVX3_VL_GraphSession(int model) {
    const HVX3VLSessionHeader& h = HVX3VLCurrentSession;
    const HVX3VLRecordLayout layout = HVX3_VL_GetRecordLayout(model, h, false);
    GraphSession s;
    s.SessionCaption = SessionCaption;
    s.SessionStartedText = SessionStartedText;
    s.SessionCompletedText = SessionCompletedText;
    s.TitleStartText = HVX3_VL_StampText(h.StartStamp, true);
    s.TitleEndText = HVX3_VL_StampText(h.StopStamp, true);
    s.SerialText = UITexts[612] + QString::number(h.UnitID);
    s.GraphComment = h.Comment;
    s.IntervalText = FormatMinutes(h.DataloggerInterval);
    s.Has = {layout.O2, layout.LEL, layout.HC, layout.TOX1, layout.TOX2, layout.TOX3};
    // CO2 is carried as a separate flag, outside the six slots.
    s.HasSeventhSensor = layout.CO2;
    s.Names = GasNames(model, h);
    s.LELIsCH4 = layout.LEL && HVX3_VL_IsCH4Enabled(model, h.SensorOptions);
    s.Levels = SessionLevels(h, s.LELIsCH4);
    return s;
}

void HVX3_VL_StoreGraphComment(const QString& comment) {
    HVX3_VL_StoreSessionComment(comment);
    if (IsLoaded<frmVexaSummary>()) LoadedForm<frmVexaSummary>().txt_Comments->setText(comment);
    // The modified flag is set even when the summary window is not loaded.
    SessionCommentsModified = true;
}

// model is captured by value. Session and OptionsLayout read HVX3VLCurrentSession each time they
// are called, not when the family is built.
GraphFamily HVX3_VL_GraphFamily(int model) {
    GraphFamily family;
    family.OptionsLayout = [model] { return HVX3_VL_GraphOptionsLayout(model); };
    family.Session = [model] { return HVX3_VL_GraphSession(model); };
    family.StoreComment = HVX3_VL_StoreGraphComment;
    family.ShowStatus = ShowSummaryAction;
    return family;
}

GraphOptionsLayout HVX3_VL_GraphOptionsLayout(int model) {
    const HVX3VLSessionHeader& s = HVX3VLCurrentSession;
    const HVX3VLRecordLayout present = HVX3_VL_GetRecordLayout(model, s, false);
    GraphOptionsLayout layout;
    layout.shown = {present.O2, present.LEL, present.HC, present.TOX1, present.TOX2, present.TOX3};
    layout.names = GasNames(model, s);
    // The family logs no minimum of its combustible or toxic channels.
    layout.disabled = {"chk_LEL_MINGraph", "chk_TOX1_MINGraph", "chk_TOX2_MINGraph", "chk_TOX3_MINGraph"};
    // The listed checkboxes are shown disabled and unchecked.
    layout.disabledShowUnchecked = true;
    return layout;
}

}  // namespace fenlor
