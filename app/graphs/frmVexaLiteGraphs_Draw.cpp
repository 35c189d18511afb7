// The six gas graphs of the session graph window: one design, told once, with
// a table of what each gas draws.
#include <QMenu>
#include <cmath>
#include <optional>
#include <vector>

#include "core/AlarmSymbols.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "graphs/GraphDecimation.h"
#include "graphs/SessionChart.h"
#include "graphs/Vexa5Graphs.h"
#include "graphs/frmVexaLiteGraphs.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"
#include "platform/WaitCursor.h"

namespace fenlor {

namespace {

using R = GraphOptionsRecord;
using A = GraphArrays;

// Draws one gas's session graph from a table: GasSpecOf gives each slot its series, with the
// option that switches each one on, the array that feeds it, its legend, colour, marker and how it
// picks a sample. DrawGasGraph checks that the session logged the gas, updates the menus and the
// per-slot state, then calls DrawGasSeries inside a try. A RuntimeError, such as the one At raises
// on a bad index, becomes a message and a not-available graph. DrawGasSeries rebuilds the chart
// scene and the list of series, walks the samples (or decimated windows) to fill points and the Y
// ranges, then scales the axis and draws.
constexpr int SubscriptOutOfRange = 9;

// Which sample of a window of samples gives a series its point.
enum class Pick {
    Highest,
    Lowest,
    AtPeakSample,     // the sample the gas's peak was taken from
    AtClosingSample,  // the last sample of the window
    Constant          // no sample: the TWA level
};

// One row of a gas's table. The member pointers let one row name which switch in the options
// record turns the series on (read as o.*option) and which array in GraphArrays feeds it. A null
// values marks the constant TWA level line. legend is an index into UITexts.
struct SeriesSpec {
    GraphSeries series;
    bool R::*option;
    std::vector<double> A::*values;  // none for the TWA level
    int legend;                      // UI text
    int colour;
    int marker;
    Pick pick;
};

// What one gas draws. Its first series is its peak, whose sample the
// minimum goes with.
struct GasSpec {
    GraphGas gas;
    // Passed to FindMinMaxTicks when the Y axis is scaled.
    int sensor;  // of the Y axis scaling
    std::vector<SeriesSpec> series;
    // Null for O2, LEL and HC, so their limit lines that go with STEL are never shown.
    bool R::*stel;  // the option its STEL limit line goes with
    // When both temperature options are on, Fahrenheit wins.
    bool R::*fahrenheit;
    bool R::*celsius;
    bool R::*voltage;
    int temperatureMarker;
    // Lowest for every gas but LEL, whose battery series takes each window's closing sample.
    Pick batteryPick;
};

// Shared by all six gases; only the temperature marker and the battery pick vary per gas.
constexpr int TemperatureColour = 5, BatteryColour = 10, BatteryMarker = 4, LeakColour = 11, LeakMarker = 12;

// Builds the six-series table the three TOX gases share. The TWA option switches on both the TWA
// series and the constant TWA level line. The STEL option also becomes the gas's stel field, so
// STEL limit lines follow it. Peak comes first, because the minimum's sample and the peak limit
// lines are taken from the first series.
GasSpec ToxSpec(GraphGas gas, int sensor, bool R::*peak, bool R::*min, bool R::*stel, bool R::*twa, bool R::*average,
                std::vector<double> A::*peaks, std::vector<double> A::*mins, std::vector<double> A::*stels,
                std::vector<double> A::*twas, std::vector<double> A::*averages, bool R::*f, bool R::*c, bool R::*v) {
    // TOX1 differs from TOX2 and TOX3 only in the markers of the TWA line, the average and the
    // temperature.
    const bool first = gas == GraphGas::TOX1;
    using S = GraphSeries;
    return {gas,
            sensor,
            {{S::Peak, peak, peaks, 583, 9, 11, Pick::Highest},
             {S::Minimum, min, mins, 571, 8, 1, Pick::AtPeakSample},
             {S::STEL, stel, stels, 361, 11, 4, Pick::Highest},
             {S::TWA, twa, twas, 362, 13, 12, Pick::Highest},
             {S::TWAAlarmLine, twa, nullptr, 594, 4, first ? 12 : 10, Pick::Constant},
             {S::Average, average, averages, 573, 12, first ? 10 : 8, Pick::Highest}},
            stel,
            f,
            c,
            v,
            first ? 8 : 2,
            Pick::Lowest};
}

// The table is a function-local static, built once on first call. Its rows are indexed by slot, so
// their order must match the GraphSlot numbering. slot is not range-checked here.
const GasSpec& GasSpecOf(int slot) {
    using S = GraphSeries;
    static const GasSpec specs[GraphSlot::Count] = {
        {GraphGas::O2,
         AxisSensor::O2,
         {{S::Peak, &R::ShowO2Peak, &A::GraphO2Peak, 571, 8, 11, Pick::Lowest},
          {S::Maximum, &R::ShowO2MaxData, &A::GraphO2Max, 572, 13, 1, Pick::Highest},
          {S::Average, &R::ShowO2Average, &A::GraphO2Avg, 573, 12, 4, Pick::Highest}},
         nullptr,
         &R::ShowO2FahrenheitTemperature,
         &R::ShowO2CelsiusTemperature,
         &R::ShowO2Voltage,
         8,
         Pick::Lowest},
        {GraphGas::LEL,
         AxisSensor::LEL,
         {{S::Peak, &R::ShowLELPeak, &A::GraphLELPeak, 583, 9, 11, Pick::Highest},
          {S::Minimum, &R::ShowLELMin, &A::GraphLELMin, 571, 8, 1, Pick::AtPeakSample},
          {S::Average, &R::ShowLELAverage, &A::GraphLELAvg, 573, 12, 4, Pick::Highest}},
         nullptr,
         &R::ShowLELFahrenheitTemperature,
         &R::ShowLELCelsiusTemperature,
         &R::ShowLELVoltage,
         8,
         Pick::AtClosingSample},
        {GraphGas::HC,
         AxisSensor::HC,
         {{S::Peak, &R::ShowHCPeak, &A::GraphHCPeak, 583, 9, 11, Pick::Highest},
          {S::Average, &R::ShowHCAverage, &A::GraphHCAvg, 573, 12, 10, Pick::Highest}},
         nullptr,
         &R::ShowHCFahrenheitTemperature,
         &R::ShowHCCelsiusTemperature,
         &R::ShowHCVoltage,
         8,
         Pick::Lowest},
        ToxSpec(GraphGas::TOX1, AxisSensor::TOX1, &R::ShowTOX1Peak, &R::ShowTOX1Min, &R::ShowTOX1STEL, &R::ShowTOX1TWA,
                &R::ShowTOX1Average, &A::GraphTOX1Peak, &A::GraphTOX1Min, &A::GraphTOX1STEL, &A::GraphTOX1TWA,
                &A::GraphTOX1Avg, &R::ShowTOX1FahrenheitTemperature, &R::ShowTOX1CelsiusTemperature,
                &R::ShowTOX1Voltage),
        ToxSpec(GraphGas::TOX2, AxisSensor::TOX2, &R::ShowTOX2Peak, &R::ShowTOX2Min, &R::ShowTOX2STEL, &R::ShowTOX2TWA,
                &R::ShowTOX2Average, &A::GraphTOX2Peak, &A::GraphTOX2Min, &A::GraphTOX2STEL, &A::GraphTOX2TWA,
                &A::GraphTOX2Avg, &R::ShowTOX2FahrenheitTemperature, &R::ShowTOX2CelsiusTemperature,
                &R::ShowTOX2Voltage),
        ToxSpec(GraphGas::TOX3, AxisSensor::TOX3, &R::ShowTOX3Peak, &R::ShowTOX3Min, &R::ShowTOX3STEL, &R::ShowTOX3TWA,
                &R::ShowTOX3Average, &A::GraphTOX3Peak, &A::GraphTOX3Min, &A::GraphTOX3STEL, &A::GraphTOX3TWA,
                &A::GraphTOX3Avg, &R::ShowTOX3FahrenheitTemperature, &R::ShowTOX3CelsiusTemperature,
                &R::ShowTOX3Voltage),
    };
    // Unlike At, this index is not checked; slot must lie in 0..GraphSlot::Count-1.
    return specs[slot];
}

// Bounds-checked read. An index outside the vector throws RuntimeError with SubscriptOutOfRange,
// which DrawGasGraph catches and reports as a drawing failure with that number.
template <class T>
const T& At(const std::vector<T>& values, int index) {
    if (index < 0 || std::size_t(index) >= values.size())
        throw RuntimeError(SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return values[std::size_t(index)];
}

// The numbers of per-sample texts (temperatures, volts), samples 1..n.
std::vector<double> NumbersOf(const std::vector<QString>& texts, int n) {
    std::vector<double> numbers(std::size_t(n + 1), GraphNoReading);
    for (int i = 1; i <= n; ++i) numbers[std::size_t(i)] = At(texts, i).trimmed().toDouble();
    return numbers;
}

// One series as this drawing draws it.
struct DrawnSeries {
    GraphSeries series;
    const std::vector<double>* values;  // none for a constant
    double constant = 0;
    Pick pick;
    ChartSet set;
};

// A level in the units of the gas's series, or no value when the session has none.
std::optional<double> LevelShown(qint32 level, const GraphGasLevels& levels, double extraDivisor) {
    if (level <= 0) return std::nullopt;
    return level / levels.divisor / extraDivisor;
}

// A level as the chart holds it (single precision) and as its label shows it:
// "." and no grouping, whatever the locale.
QString LevelText(float value) { return QString::number(double(value), 'g', 7); }

// The comparison ignores case, so any casing of the Language setting counts.
bool IsEnglish() { return Language.toUpper() == QLatin1String("ENGLISH"); }

// Only LEL puts the gas name in front of its text. HC's text is fixed English. TOX3 and any other
// slot fall to the default text.
QString NotAvailableText(int slot, const QString& name) {
    switch (slot) {
    case GraphSlot::O2: return UITexts[578];
    case GraphSlot::LEL: return name + UITexts[585];
    case GraphSlot::HC: return QStringLiteral("HC Graph Not Available");
    case GraphSlot::TOX1: return UITexts[588];
    case GraphSlot::TOX2: return UITexts[598];
    default: return UITexts[595];
    }
}

// The KiroVision's one sensor reads methane in % by volume, or %LEL or ppm.
QString KiroVisionTitle(int model, const QString& name, bool lelIsCH4) {
    if (lelIsCH4) return UITexts[391];
    // Callers pass only models 13 or 14, so model 13 always gets plain ppm unless LEL is CH4.
    if (model != 14) return QStringLiteral("ppm");
    return name.contains(QLatin1String("CO2")) ? QStringLiteral("ppm (10000ppm = 1.00%v)")
                                               : QStringLiteral("%LEL or ppm (10000ppm = 1.00%v)");
}

QString LeftTitle(int model, int slot, const QString& name, bool lelIsCH4, bool hcByVolume) {
    // TOX1 on models 13 and 14 takes the KiroVision title before the per-slot titles apply.
    if (slot == GraphSlot::TOX1 && (model == 13 || model == 14)) return KiroVisionTitle(model, name, lelIsCH4);
    switch (slot) {
    case GraphSlot::O2: return UITexts[566];
    case GraphSlot::LEL: return lelIsCH4 ? UITexts[391] : name + " " + UITexts[566];
    case GraphSlot::HC: return hcByVolume ? QStringLiteral("% by Volume") : QStringLiteral("ppm");
    default: return QStringLiteral("ppm");
    }
}

}  // namespace

// Each gas's entry point just names its slot; all drawing goes through DrawGasGraph.
void frmVexaLiteGraphs::DrawO2Graph() { DrawGasGraph(GraphSlot::O2); }
void frmVexaLiteGraphs::DrawLELGraph() { DrawGasGraph(GraphSlot::LEL); }
void frmVexaLiteGraphs::DrawHCGraph() { DrawGasGraph(GraphSlot::HC); }
void frmVexaLiteGraphs::DrawTOX1Graph() { DrawGasGraph(GraphSlot::TOX1); }
void frmVexaLiteGraphs::DrawTOX2Graph() { DrawGasGraph(GraphSlot::TOX2); }
void frmVexaLiteGraphs::DrawTOX3Graph() { DrawGasGraph(GraphSlot::TOX3); }

// Does nothing when the current instrument type has no family or its family has no status handler.
void frmVexaLiteGraphs::ShowStatus(int action, const QString& text) const {
    const GraphFamily* family = FindGraphFamily(CurrentInstrumentType);
    if (family && family->ShowStatus) family->ShowStatus(action, text);
}

// The per-slot flags are first set for a full, undecimated drawing. DrawGasSeries overwrites them
// with what it really drew, and a failure turns GraphAvailable back off through
// ReportDrawingFailure.
void frmVexaLiteGraphs::DrawGasGraph(int slot) {
    WaitCursor wait;
    const std::size_t s = std::size_t(slot);
    const QString name = GraphGasName(Session, slot);
    // The LEL name is copied even when the session did not log LEL.
    if (slot == GraphSlot::LEL) GasNameLEL = LELName;
    if (!Session.Has[s]) {
        ShowGraphNotAvailable(slot, NotAvailableText(slot, name));
        return;
    }
    const QString preparing = UITexts[564] + name + UITexts[565];
    // This message lasts only until DrawGasSeries replaces the scene with a fresh one.
    gra[s]->scene().message = preparing;
    ShowStatus(10, preparing);
    // Restore is left as it was; only zoom, full size and print are enabled here.
    for (QAction* row : {mnuZoomItem[s], mnuFullSizeItem[s], mnuPrintItem[s]}) row->setEnabled(true);
    SetGasMenuCaptions(slot, name);
    BandDragging = false;
    GraphAvailable[s] = true;
    GraphPointsDrawn[s] = SessionGraphArrays.PointCount;
    GraphDecimated[s] = false;
    try {
        DrawGasSeries(slot);
    } catch (const RuntimeError& error) {
        ReportDrawingFailure(slot, error.Number);
    }
}

void frmVexaLiteGraphs::SetGasMenuCaptions(int slot, const QString& name) {
    // TOX2 and TOX3 captions have no "&" accelerator. English puts the gas name before the text,
    // other languages after it.
    const bool laterTox = slot == GraphSlot::TOX2 || slot == GraphSlot::TOX3;
    QString caption;
    if (laterTox)
        caption = IsEnglish() ? name + UITexts[593] : UITexts[593] + " " + name;
    else
        caption = IsEnglish() ? "&" + name + UITexts[563] : UITexts[563] + " &" + name;
    const std::size_t s = std::size_t(slot);
    for (QAction* row : {mnuZoomItem[s], mnuRestoreItem[s], mnuFullSizeItem[s], mnuPrintItem[s]})
        row->setText(caption);
}

// PrintGraph and PrintALLGraphs rely on GraphAvailable being false here to skip this slot.
void frmVexaLiteGraphs::ShowGraphNotAvailable(int slot, const QString& text) {
    const std::size_t s = std::size_t(slot);
    for (QAction* row : {mnuRestoreItem[s], mnuZoomItem[s], mnuFullSizeItem[s], mnuPrintItem[s]})
        row->setEnabled(false);
    GraphAvailable[s] = false;
    ChartScene& scene = gra[s]->scene();
    scene.message = text;
    scene.background = 7;
    gra[s]->clear();
}

void frmVexaLiteGraphs::ReportDrawingFailure(int slot, int number) {
    const QString name = GraphGasName(Session, slot);
    MsgBox(UITexts[579] + name + UITexts[580] + "\r\n\r\n" + "HINT: Try reducing the number of datasets drawn on the " +
               name + " graph (use Graph>Options menu).",
           Mb::Critical, name + UITexts[582] + "(Error: " + QString::number(number) + ")");
    // TOX1 shows its own text after a failure; every other gas shows its usual not-available text.
    ShowGraphNotAvailable(slot, slot == GraphSlot::TOX1 ? UITexts[592] : NotAvailableText(slot, name));
}

void frmVexaLiteGraphs::ShowProgress(const QString& name, int percent) {
    // A percent of 0 shows as a bare "%". For 40 the text becomes " 40%".
    const QString shown = " " + (percent == 0 ? QString() : QString::number(percent)) + "%";
    ShowStatus(10, IsEnglish() ? " " + shown + UITexts[574] + name + UITexts[575]
                               : " " + shown + UITexts[623] + name + UITexts[624]);
}

void frmVexaLiteGraphs::DrawGasSeries(int slot) {
    const std::size_t s = std::size_t(slot);
    const GasSpec& spec = GasSpecOf(slot);
    const GraphArrays& a = SessionGraphArrays;
    const GraphGasLevels& levels = Session.Levels[s];
    const int n = a.PointCount;
    const QString name = GraphGasName(Session, slot);
    SessionChart* chart = gra[s];

    // The model's own switch-offs and a forced peak act on this drawing only.
    drawOptions_ = GraphOptions;
    // The switch-offs touch only TOX1 options, so they change only the TOX1 graph, and
    // GraphOptions itself is untouched.
    if (IsSingleGraphModel(CurrentInstrumentType))
        for (bool R::*off : {&R::ShowTOX1STEL, &R::ShowTOX1TWA, &R::ShowTOX1Voltage, &R::ShowTOX1FahrenheitTemperature,
                             &R::ShowTOX1CelsiusTemperature})
            drawOptions_.*off = false;
    const GraphOptionsRecord& o = drawOptions_;
    const bool hcByVolume = slot == GraphSlot::HC && o.ViewHCDataByVolume;
    // HC values in ppm become % by volume when divided by 10000; for example, 25000 ppm shows as
    // 2.5.
    const double byVolume = hcByVolume ? 10000 : 1;

    // Read before the scene is reset, because the reset would lose it. GraphColor 0 forces
    // monochrome, 1 forces colour, and any other value keeps the chart's previous setting.
    const bool monochrome = chart->scene().monochrome;
    ChartScene& scene = chart->scene();
    scene = ChartScene();
    scene.monochrome = o.GraphColor == 0 ? true : o.GraphColor == 1 ? false : monochrome;
    scene.background = 15;
    scene.title = (name + "\n" + Session.SerialText + " - " + Session.TitleStartText + " to " + Session.TitleEndText)
                      .left(80);
    // A narrow tile breaks the title between the serial, the start and the
    // end, never inside a date.
    scene.titlePhrases = {Session.SerialText + " -", Session.TitleStartText, "to " + Session.TitleEndText};
    // Setting 2 puts the comment in place of the title, with no phrase breaks. Setting 1 puts it
    // as the right-hand title instead.
    if (o.GraphCommentsDisplay == 2 && !Session.GraphComment.trimmed().isEmpty()) {
        scene.title = Session.GraphComment.trimmed();
        scene.titlePhrases.clear();
    }
    scene.leftTitle = LeftTitle(CurrentInstrumentType, slot, name, LELIsCH4, hcByVolume);
    if (o.GraphCommentsDisplay == 1) scene.rightTitle = Session.GraphComment;
    scene.bottomTitle = UITexts[567];
    // GraphTimeLabels is 1-based, so label k comes from element k + 1. It is read without a bounds
    // check.
    for (int k = 0; k < ChartScene::LabelCount; ++k) scene.xLabels[std::size_t(k)] = a.GraphTimeLabels[std::size_t(k + 1)];
    scene.grid = o.ShowGrid ? o.GridStyle : ChartGrid::None;
    scene.gridLineStyle = o.GridLineStyle;
    scene.tickStyle = o.TickStyle;
    chart->setToolTip(QString::number(n) + " Intervals @ " + Session.IntervalText.trimmed());

    // The series this drawing draws, in data-set order: those switched on that
    // the family logged, the TWA level only where the session has one.
    const auto setOf = [&o](const QString& legend, int colour, int marker) {
        ChartSet set;
        set.legend = legend;
        set.colour = colour;
        set.marker = marker;
        set.width = o.LineThickness;
        return set;
    };
    const std::optional<double> twaLevel = LevelShown(levels.twaLevel, levels, byVolume);
    // Skips a series whose array is empty, meaning the family did not log it, and skips the TWA
    // line when the session has no TWA level. forcePeak switches the first (peak) series on
    // regardless of its option.
    const auto gasSeries = [&](bool forcePeak) {
        std::vector<DrawnSeries> drawn;
        for (const SeriesSpec& series : spec.series) {
            const bool on = o.*series.option || (forcePeak && series.series == GraphSeries::Peak);
            if (!on) continue;
            const std::vector<double>* values = series.values ? &(a.*series.values) : nullptr;
            if (values && values->empty()) continue;
            if (!values && !twaLevel) continue;
            drawn.push_back({series.series, values, twaLevel.value_or(0), series.pick,
                             setOf(UITexts[series.legend], series.colour, series.marker)});
        }
        return drawn;
    };
    std::vector<DrawnSeries> drawn = gasSeries(false);
    // When no gas series is switched on, the peak is drawn anyway. forced also keeps the limit
    // lines off further down. If the peak array is empty, drawn stays empty.
    const bool forced = drawn.empty();
    if (forced) drawn = gasSeries(true);
    // Temperature and battery are added after the gas series and are never forced.
    const std::vector<double> temperatures =
        o.*spec.fahrenheit || o.*spec.celsius ? NumbersOf(o.*spec.fahrenheit ? a.GraphTempF : a.GraphTempC, n)
                                              : std::vector<double>();
    if (!temperatures.empty())
        drawn.push_back({GraphSeries::Temperature, &temperatures, 0, Pick::Highest,
                         setOf(QChar(0xB0) + QString(o.*spec.fahrenheit ? "F" : "C"), TemperatureColour,
                               spec.temperatureMarker)});
    const std::vector<double> volts = o.*spec.voltage ? NumbersOf(a.GraphBattery, n) : std::vector<double>();
    if (!volts.empty())
        drawn.push_back({GraphSeries::Battery, &volts, 0, spec.batteryPick,
                         setOf(QStringLiteral("V"), BatteryColour, BatteryMarker)});
    // The leak detection series reuses the LEL peak values, taking each window's closing sample.
    if (slot == GraphSlot::LEL && ShowLELDetectionAlarm && a.SessionHasLAlarmLetter && !a.GraphLELPeak.empty())
        drawn.push_back({GraphSeries::LeakDetection, &a.GraphLELPeak, 0, Pick::AtClosingSample,
                         setOf(UITexts[1257].trimmed(), LeakColour, LeakMarker)});

    // Limit lines go with the user's own peak (and STEL) series.
    for (std::size_t i = 0; i < levels.limits.size(); ++i) {
        const GraphLimitLevel& limit = levels.limits[i];
        // A limit line shows only when its companion option is on. That is the peak's own option,
        // or the STEL option for gases that have one.
        const bool with = limit.with == GraphLimitLevel::ShownWith::Peak ? o.*spec.series.front().option
                                                                          : spec.stel && o.*spec.stel;
        const std::optional<double> value = LevelShown(limit.level, levels, byVolume);
        if (!with || forced || !value) continue;
        // Rounded to float so the line and its label match the chart's single-precision values.
        const float held = float(*value);
        scene.limits[i] = {true, double(held), limit.label + " (" + LevelText(held) + ")"};
    }

    // The points: every sample, or when the values would pass the chart's
    // limit one point per window of three samples, each series taking its
    // extreme of the window.
    const bool decimated = GraphIsDecimated(n, int(drawn.size()), MultiGasGraphValueLimit);
    // The sample count is kept when the drawing is not decimated.
    const int points = decimated ? DecimatedPointCount(n) : n;
    GraphDecimated[s] = decimated;
    GraphPointsDrawn[s] = points;
    // The first series is each gas's peak and always has an array. It may still be empty, and then
    // each window's first sample stands in.
    const std::vector<double>& peaks = a.*spec.series.front().values;
    // O2's peak is its lowest reading, so its peak sample is the lowest one in the window.
    const Pick peakPick = spec.series.front().pick;
    const ExclusionSwitches switches = CurrentExclusionSwitches();
    // Turns a series into the index-to-value accessor that HighestSample and LowestSample take.
    // Reads go through At, so a short array throws.
    const auto byValue = [](const std::vector<double>& values) { return [&values](int i) { return At(values, i); }; };
    gasRanges_[s] = ReadingRange();
    // Extension range 0 collects temperatures and range 1 collects volts, kept apart from the gas
    // values so each has its own scale.
    extensionRanges_[s].assign(2, ReadingRange());
    for (DrawnSeries& series : drawn) series.set.points.reserve(std::size_t(points));
    // Starting at -1 makes the first point always show progress.
    int shownPercent = -1;
    for (int p = 1; p <= points; ++p) {
        // Without decimation each window is the single sample p.
        const SampleWindow window = decimated ? DecimationWindow(p, n) : SampleWindow{p, p};
        int peakSample = window.first;
        if (!peaks.empty())
            peakSample = peakPick == Pick::Lowest ? LowestSample(byValue(peaks), window) : HighestSample(byValue(peaks), window);
        for (DrawnSeries& series : drawn) {
            // window.last serves Pick::AtClosingSample and also the constant TWA level, which
            // reads no sample.
            int sample = window.last;
            switch (series.pick) {
            case Pick::Highest: sample = HighestSample(byValue(*series.values), window); break;
            case Pick::Lowest: sample = LowestSample(byValue(*series.values), window); break;
            case Pick::AtPeakSample: sample = peakSample; break;
            default: break;
            }
            const double value = series.values ? At(*series.values, sample) : series.constant;
            // Besides the value, the exclusion test sees the peak and alarm code at the same
            // sample and whether this window closes the session.
            const PointToPlot point{value, peaks.empty() ? GraphNoReading : At(peaks, sample),
                                    At(a.GraphAlarmCodes, sample), window.last == n};
            const bool excluded = IsPointExcluded(spec.gas, series.series, point, switches);
            // The TWA level is not divided here, because LevelShown already divided it.
            const double shown = series.values ? value / byVolume : value;
            // Excluded points stay in the set, flagged, so the x positions line up. They are kept
            // out of the ranges, so they do not stretch the Y axis.
            series.set.points.push_back({float(shown), float(p - 1), excluded});
            if (excluded) continue;
            if (series.series == GraphSeries::Temperature)
                extensionRanges_[s][0].add(shown);
            else if (series.series == GraphSeries::Battery)
                extensionRanges_[s][1].add(shown);
            else
                gasRanges_[s].add(shown);
        }
        // For n = 300 and window.last = 150 this gives 50. The status line is redrawn only when
        // the rounded percent changes.
        const int percent = int(std::lround(100.0 * window.last / n));
        if (percent != shownPercent) ShowProgress(name, shownPercent = percent);
    }
    // Moves each set into the scene; drawn is not read after this.
    for (DrawnSeries& series : drawn) scene.sets.push_back(std::move(series.set));

    FindMinMaxTicks(spec.sensor);
    // Keeps this slot's full-size scale, as FindMinMaxTicks left it in the globals.
    fullScales_[s] = {GraphYMax, GraphYMin, GraphYTicks};
    scene.yMax = GraphYMax;
    scene.yMin = GraphYMin;
    scene.yTicks = GraphYTicks;
    scene.xMin = 0;
    // std::max keeps xMax at 0 rather than -1 when there are no points.
    scene.xMax = std::max(points - 1, 0);
    if (slot == GraphSlot::O2 || slot == GraphSlot::LEL) ShowStatus(10, UITexts[576] + name + UITexts[577]);
    chart->draw();
    // Cleared only after a drawing completes; a throw above leaves it set.
    GraphOptions.Changed = false;
}

}  // namespace fenlor
