/*
 * Keeps each model code's family entry in one registry and builds the GraphGasLevels of the O2,
 * combustible and toxic channels. ConfirmGasToGraph looks in the same registry to report an empty
 * session through the current model's status panel.
 */
#include "graphs/GraphFamilies.h"

#include <map>

#include "core/Global.h"
#include "core/UITexts.h"
#include "graphs/Vexa5Graphs.h"
#include "platform/Dialogs.h"

namespace fenlor {

namespace {

std::map<int, GraphFamily>& Families() {
    // A function-local static is built on first use, so entries registered during other static
    // initialisation still find it.
    static std::map<int, GraphFamily> families;
    return families;
}

}  // namespace

// operator[] creates a missing entry, so a second registration of a code replaces the first.
void RegisterGraphFamily(int model, GraphFamily family) { Families()[model] = std::move(family); }

void ClearGraphFamilies() { Families().clear(); }

const GraphFamily* FindGraphFamily(int model) {
    const auto found = Families().find(model);
    return found == Families().end() ? nullptr : &found->second;
}

bool ConfirmGasToGraph(const GraphArrays& a) {
    // A loader sizes the series of the gases the session logged, and only those.
    for (const std::vector<double>* peak : {&a.GraphO2Peak, &a.GraphLELPeak, &a.GraphHCPeak, &a.GraphTOX1Peak,
                                            &a.GraphTOX2Peak, &a.GraphTOX3Peak})
        if (peak->size() > 1) return true;
    MsgBox(NothingToGraphText, Mb::Information, UITexts[1202]);
    const GraphFamily* family = FindGraphFamily(CurrentInstrumentType);
    // Action 10 shows the text in the summary's action panel, and only when the family supplies
    // that callback.
    if (family && family->ShowStatus) family->ShowStatus(10, NothingToGraphText);
    return false;
}

GraphGasLevels O2GraphLevels(qint32 high, qint32 low) {
    GraphGasLevels o2;
    // Both O2 lines go with the Peak series, high first.
    o2.limits = {{{high, UITexts[568]}, {low, UITexts[570]}}};
    o2.alarmLow = low;
    o2.alarmHigh = high;
    return o2;
}

GraphGasLevels CombustibleGraphLevels(double divisor, qint32 alarm) {
    GraphGasLevels lel;
    lel.divisor = divisor;
    lel.limits[0] = {alarm, UITexts[568]};
    lel.alarmHigh = alarm;
    return lel;
}

GraphGasLevels ToxGraphLevels(double divisor, qint32 ceiling, qint32 stel, qint32 twa) {
    GraphGasLevels levels;
    levels.divisor = divisor;
    // Only a divisor of exactly 100 marks a hundredths sensor.
    levels.hundredths = divisor == 100;
    // The ceiling line goes with the Peak series and the STEL line with the STEL series.
    levels.limits = {{{ceiling, UITexts[568]}, {stel, UITexts[587], GraphLimitLevel::ShownWith::STEL}}};
    levels.twaLevel = twa;
    levels.alarmHigh = ceiling;
    return levels;
}

}  // namespace fenlor
