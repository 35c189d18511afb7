// A ten-block Vexa Ultra download through the search-results window, at real
// time, against a simulated docked instrument whose pseudo-terminal keeps
// the pace of a 38400-baud wire. The download is bound by the wire, the
// instrument's pause before each block and the download's own waits: the
// counter "of_bound" is the time taken over that bound (1.10 is the target).
#include <benchmark/benchmark.h>

#include "DockedDownload.h"
#include "families/vexaultra_kiroultra/VexaUltraTestLine.h"
#include "sim/lib/VexaUltraInstrument.h"

using namespace fenlor;
using fenlor::sim::VexaUltraInstrument;

namespace {

constexpr int SimPort = 42;
constexpr int Baud = 38400;
// Ten bits a byte: the headers and ten record blocks, each with its seven
// framing bytes.
constexpr double WireMs = (7200 + 10 * 11520 + 11 * 7) * 10 * 1000.0 / Baud;
// The instrument's pause before each block; the download's first wake-up
// poll and its two pauses before the session end.
constexpr double PausesMs = 11 * VexaUltraInstrument::ReplyDelayMs + 100 + 4000 + 1000;

// 45 sessions of 80 records fill the ring, so every block is sent.
void FillRing(VexaUltraInstrument& instrument) {
    for (int n = 1; n <= 45; ++n) {
        instrument.setHeader(n - 1, VexaUltraInstrument::Header(n, 1200, 60, 0x38CAD49D, 0x38CAD49D + quint32(n)));
        instrument.placeSession(n, 80 * (n - 1), 80);
    }
}

void BM_VexaUltraTenBlockDownload(benchmark::State& state) {
    VexaUltraInstrument instrument;
    instrument.registerAsComPort(SimPort);
    instrument.base().setLineBaud(Baud);
    FillRing(instrument);
    MeasureDockedDownload(state, WireMs + PausesMs, 45, [](frmDownload& window) { test::ListVexaUltra(window, SimPort); });
}
BENCHMARK(BM_VexaUltraTenBlockDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
