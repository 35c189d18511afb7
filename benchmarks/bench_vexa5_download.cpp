// A one-session Vexa 5 download through the search-results window, at real
// time, against a simulated docked instrument whose pseudo-terminal keeps the
// pace of a 38400-baud wire. The download is bound by the wire and the
// instrument's own pauses: the counter "of_bound" is the time taken over the
// bytes' time on the line plus those pauses (1.10 is the target).
#include <benchmark/benchmark.h>

#include "DockedDownload.h"
#include "families/vexa5/Vexa5TestLine.h"
#include "sim/lib/Vexa5Instrument.h"

using namespace fenlor;
using fenlor::sim::Vexa5Instrument;

namespace {

constexpr int SimPort = 41;
constexpr int Baud = 38400;
constexpr int Points = 100;
// Ten bits a byte: the unit block, the headers and one record block, each
// with its seven framing bytes.
constexpr double WireMs = (264 + 10080 + 23040 + 3 * 7) * 10 * 1000.0 / Baud;
// The pauses of a session: after the unit block, before the headers, the
// five seconds the instrument is given before the records, and the end.
constexpr double PausesMs = 500 + 100 + 5000 + 500;

void AddSession(Vexa5Instrument& instrument) {
    instrument.setHeader(0, Vexa5Instrument::Header(1, 1201, 60, 0x38CAD49D, 0x38CAD89D));
    instrument.setRecord(0, Vexa5Instrument::Record(0xE001, 0));
    for (int i = 1; i <= Points; ++i) instrument.setRecord(i, Vexa5Instrument::Record(1, qint16(i)));
}

void BM_Vexa5OneSessionDownload(benchmark::State& state) {
    Vexa5Instrument instrument;
    instrument.registerAsComPort(SimPort);
    instrument.base().setLineBaud(Baud);
    AddSession(instrument);
    MeasureDockedDownload(state, WireMs + PausesMs, 1, [](frmDownload& window) { test::ListVexa5(window, SimPort); });
}
BENCHMARK(BM_Vexa5OneSessionDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
