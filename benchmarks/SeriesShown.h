#pragma once
// Whether the goes of a graph benchmark painted every series of their
// charts, read off the pictures they painted. Every go's picture is to be
// the first go's (the goes paint the same charts), that picture is to be
// the charts painted whole, and each series painted alone is to leave
// pixels that the charts painted without any series do not have. So a
// painting that draws no line, or draws only on a first go, fails. (A
// series may hide behind another in the whole picture, when both hold the
// same readings.) And whether a graph window's charts show every gas of
// its session, each with the gas's own readings (EveryGasCharted).
#include <QImage>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "WorkDone.h"
#include "graphs/SessionChart.h"

// A picture a go never painted over: what a go takes away before it paints.
inline QRgb Unpainted() { return qRgb(1, 254, 3); }

inline bool HasPointToDraw(const fenlor::ChartSet& set) {
    return std::any_of(set.points.begin(), set.points.end(), [](const fenlor::ChartPoint& p) { return !p.excluded; });
}

// `scenes` with the points of every series taken out but those of the
// series at (chart, set) `kept`.
inline std::vector<fenlor::ChartScene> WithSeries(std::vector<fenlor::ChartScene> scenes,
                                                  const std::optional<std::pair<std::size_t, std::size_t>>& kept) {
    for (std::size_t chart = 0; chart < scenes.size(); ++chart)
        for (std::size_t set = 0; set < scenes[chart].sets.size(); ++set)
            if (!kept || *kept != std::pair(chart, set)) scenes[chart].sets[set].points.clear();
    return scenes;
}

class GoPictures {
public:
    // Paints charts of the given scenes as the goes paint them.
    using Paint = std::function<QImage(const std::vector<fenlor::ChartScene>&)>;

    // Whether `picture`, a go's, is the first go's picture (which it keeps).
    bool sameAsFirst(benchmark::State& state, const QImage& picture) {
        if (first_.isNull()) first_ = picture;
        return WorkDone(state, !picture.isNull() && picture == first_,
                        QStringLiteral("a go painted another picture than the first go"));
    }

    // Whether the first go's picture shows every series of `scenes`, the
    // charts the goes painted.
    bool everySeriesShown(benchmark::State& state, const std::vector<fenlor::ChartScene>& scenes,
                          const Paint& paint) const {
        if (!WorkDone(state, paint(scenes) == first_,
                      QStringLiteral("the goes' picture is not the charts painted whole")))
            return false;
        const QImage bare = paint(WithSeries(scenes, {}));
        int series = 0;
        for (std::size_t chart = 0; chart < scenes.size(); ++chart)
            for (std::size_t set = 0; set < scenes[chart].sets.size(); ++set) {
                if (!HasPointToDraw(scenes[chart].sets[set])) continue;
                ++series;
                if (!WorkDone(state, paint(WithSeries(scenes, {{chart, set}})) != bare,
                              QStringLiteral("series %1 of chart %2 (\"%3\") leaves no pixel")
                                  .arg(set + 1)
                                  .arg(chart + 1)
                                  .arg(scenes[chart].title.simplified())))
                    return false;
            }
        return WorkDone(state, series > 0, QStringLiteral("the charts hold no series"));
    }

private:
    QImage first_;
};

// A gas of a session as its graph is to show it: the first line of its
// chart's title, the number of series its chart draws with the graph options
// in force, and the gas's reading series (samples counted from 1), one of
// which each series of its chart is to draw.
struct GasCharted {
    QString name;
    int series;
    std::vector<const std::vector<double>*> readings;
};

// Whether `set` draws `readings` at each of its points (one a sample).
inline bool DrawsReadings(const fenlor::ChartSet& set, const std::vector<double>& readings) {
    if (readings.size() != set.points.size() + 1) return false;
    for (std::size_t i = 0; i < set.points.size(); ++i)
        if (set.points[i].value != float(readings[i + 1])) return false;
    return true;
}

// Whether `set` draws `readings` (samples counted from 1) as a graph of
// more samples than it draws points shows them, thinned: each point one of
// the readings, in the order of the samples, and the highest reading among
// them, so that the peak is never thinned away. A set that draws every
// sample passes too. So a set that draws another series, fewer points than
// the readings' highest, or readings out of order, fails; how the readings
// are thinned is left to the window.
inline bool DrawsThinnedReadings(const fenlor::ChartSet& set, const std::vector<double>& readings) {
    if (set.points.empty() || readings.size() < set.points.size() + 1) return false;
    std::size_t next = 1;
    for (const fenlor::ChartPoint& point : set.points) {
        while (next < readings.size() && float(readings[next]) != point.value) ++next;
        if (next == readings.size()) return false;
        ++next;
    }
    const float highest = float(*std::max_element(readings.begin() + 1, readings.end()));
    return std::any_of(set.points.begin(), set.points.end(),
                       [highest](const fenlor::ChartPoint& point) { return point.value == highest; });
}

// Whether each of `gases`, the gases of the session the window shows, has a
// chart among `charts` on the screen under the gas's name that draws as many
// series as it is to, each one of the gas's own readings over every sample,
// with a point to draw. So a window that draws fewer gases than its session
// logs, fewer series of a gas, or one gas's readings in another's chart,
// fails, where the pixel reading (everySeriesShown) sees only that the
// series the charts hold are painted.
inline bool EveryGasCharted(benchmark::State& state, const std::vector<fenlor::SessionChart*>& charts,
                            const std::vector<GasCharted>& gases) {
    for (const GasCharted& gas : gases) {
        const auto chart = std::find_if(charts.begin(), charts.end(), [&gas](const fenlor::SessionChart* c) {
            return c->isVisible() && c->drawnScene().title.section(QLatin1Char('\n'), 0, 0).trimmed() == gas.name;
        });
        if (!WorkDone(state, chart != charts.end(), QStringLiteral("no chart on the screen shows %1").arg(gas.name)))
            return false;
        const auto ofTheGas = [&gas](const fenlor::ChartSet& set) {
            return HasPointToDraw(set) &&
                   std::any_of(gas.readings.begin(), gas.readings.end(),
                               [&set](const std::vector<double>* readings) { return DrawsReadings(set, *readings); });
        };
        const std::vector<fenlor::ChartSet>& sets = (*chart)->drawnScene().sets;
        const auto drawn = std::count_if(sets.begin(), sets.end(), ofTheGas);
        if (!WorkDone(state, drawn == gas.series && sets.size() == std::size_t(gas.series),
                      QStringLiteral("the chart of %1 draws %2 series, %3 of them the gas's readings, not %4")
                          .arg(gas.name)
                          .arg(sets.size())
                          .arg(drawn)
                          .arg(gas.series)))
            return false;
    }
    return true;
}

// The scenes `charts` show, and a painting of the picture `grab` takes
// with each chart showing the scene given for it instead (each chart is
// left as it was).
inline std::vector<fenlor::ChartScene> ShownScenes(const std::vector<fenlor::SessionChart*>& charts) {
    std::vector<fenlor::ChartScene> scenes;
    for (const fenlor::SessionChart* chart : charts) scenes.push_back(chart->drawnScene());
    return scenes;
}

inline GoPictures::Paint ChartsShowing(const std::vector<fenlor::SessionChart*>& charts,
                                       const std::function<QImage()>& grab) {
    return [charts, grab](const std::vector<fenlor::ChartScene>& scenes) {
        const std::vector<fenlor::ChartScene> shown = ShownScenes(charts);
        const auto show = [&charts](const std::vector<fenlor::ChartScene>& each) {
            for (std::size_t i = 0; i < charts.size(); ++i) {
                const fenlor::ChartScene edited = charts[i]->scene();
                charts[i]->scene() = each[i];
                charts[i]->draw();
                charts[i]->scene() = edited;
            }
        };
        show(scenes);
        const QImage picture = grab();
        show(shown);
        return picture;
    };
}
