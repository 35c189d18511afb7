// A ten-block Vexa Ultra download through the search-results window, at real
// time, against a simulated docked instrument whose pseudo-terminal keeps
// the pace of a 38400-baud wire. The download is bound by the wire, the
// instrument's pause before each block and the download's own waits: the
// counter "of_bound" is the time taken over that bound (1.10 is the target).
#include <benchmark/benchmark.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "core/Global.h"
#include "families/vexaultra_kiroultra/VexaUltraTestLine.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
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
    QTemporaryDir dumps;
    AppDir = dumps.path() + "/";
    LinkTimeScale = 1.0;
    SetMsgBoxResponder([](const MsgBoxCall&) { return Mb::OK; });
    // The session summary opens at the end of a download: close it at once.
    SetModalResponder([](QDialog& dialog) {
        dialog.close();
        return 0;
    });
    VexaUltraInstrument instrument;
    instrument.registerAsComPort(SimPort);
    instrument.base().setLineBaud(Baud);
    FillRing(instrument);
    auto& window = LoadedForm<frmDownload>();

    double totalMs = 0;
    for (auto _ : state) {
        SessionCount = 0;
        test::ListVexaUltra(window, SimPort);
        QElapsedTimer clock;
        clock.start();
        window.RunOperation(frmDownload::Operation::Download);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (SessionCount != 45) {
            state.SkipWithError("the sessions did not come through");
            break;
        }
        state.SetIterationTime(ms / 1000);
        totalMs += ms;
    }
    UnloadForm<frmDownload>();
    SetMsgBoxResponder({});
    SetModalResponder({});
    state.counters["bound_ms"] = WireMs + PausesMs;
    if (state.iterations() > 0) state.counters["of_bound"] = totalMs / double(state.iterations()) / (WireMs + PausesMs);
}
BENCHMARK(BM_VexaUltraTenBlockDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
