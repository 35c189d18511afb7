// A full-ring Kiro Ultra download (the first block and 47 more) with the
// clock set after it, through the search-results window at real time,
// against a simulated instrument whose pseudo-terminal keeps the pace of a
// 1,200-baud wire. The download is bound by the wire and the waits the link
// gives the instrument: the counter "of_bound" is the time taken over the
// bytes' time on the line plus those waits (1.10 is the target).
#include <benchmark/benchmark.h>

#include <QListWidget>

#include "DockedDownload.h"
#include "sim/lib/KiroUltraInstrument.h"

using namespace fenlor;
using fenlor::sim::KiroUltraInstrument;

namespace {

constexpr int SimPort = 43;
constexpr int Baud = 1200;
// Ten bits a byte: 48 blocks, two wake answers and the set-time answer.
constexpr double WireMs = (48 * 144 + 2 + 4) * 10 * 1000.0 / Baud;
// Each wake-up waits 3.5 s for its answer; the download 2.2 s before the
// first block, 1 s after it and 4 s at its end; the set time 2 s before its
// wake-up, 1.5 s around its command and 0.5 s at its end.
constexpr double WaitsMs = 2 * 3500 + 2200 + 1000 + 4000 + 2000 + 1500 + 500;

void ListKiroUltra(frmDownload& window) {
    FoundInstrumentCount = 1;
    FoundInstruments[1] = {6, SimPort, "4800,N,8,1"};
    window.lst_Instruments->clear();
    window.lst_Instruments->addItem(QStringLiteral("Kiro/Ozvi Ultra on COM%1:").arg(SimPort));
    window.lst_Instruments->setCurrentRow(0);
}

void BM_KiroUltraFullRingDownload(benchmark::State& state) {
    KiroUltraInstrument instrument;
    instrument.registerAsComPort(SimPort);
    instrument.base().setLineBaud(Baud);
    KiroUltraInstrument::Session whole;
    whole.stopHalfSeconds = 2 * 1717200000u;
    whole.readings.assign(3016, 25);
    instrument.setRing(KiroUltraInstrument::Ring({whole}));
    MeasureDockedDownload(state, WireMs + WaitsMs, 1, ListKiroUltra);
}
BENCHMARK(BM_KiroUltraFullRingDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
