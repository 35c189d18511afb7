// The one main of Fenlor's benchmarks: windows offscreen, the English texts,
// the instrument tables (model names, gas tables) and the families plugged
// in, as the program has them when a user works. Without the tables a window
// that goes by the model's name finds none and fills nothing.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "Verdict.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "families/Families.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fenlor::LoadUITexts();
    fenlor::InitInstrumentTables();
    fenlor::PlugInFamilies();
    return RunBenchmarksForVerdict(argc, argv);
}
