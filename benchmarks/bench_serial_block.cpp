// A docked instrument's 1 KB block with its acknowledgement at 9600 baud, over
// a pseudo-terminal whose far end keeps the pace of a real wire. The exchange
// is bound by the wire: it should take the time of its bytes on the line and
// little more (the counter "of_wire_time" is that ratio, of the quickest
// exchange; 1.10 is the bound, checked).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "Targets.h"
#include "core/Global.h"
#include "link/Instrument_IO_Serial.h"
#include "link/frmDownload.h"
#include "platform/SerialPort.h"
#include "sim/lib/DockedInstrument.h"

using namespace fenlor;
using fenlor::sim::DockedInstrument;

namespace {

constexpr int Baud = 9600;
constexpr int DataBytes = 1024;
constexpr int SimPort = 40;
// Every byte of the exchange crosses the line once: the request, the
// instrument's ACK, the block and the program's ACK.
constexpr int LineBytes = 7 + 1 + DataBytes + CheckedBlockExtraBytes + 1;
constexpr double WireSeconds = LineBytes * 10.0 / Baud;  // 8N1: ten bits a byte

void BM_BlockExchangeAt9600Baud(benchmark::State& state) {
    DockedInstrument dock;
    dock.registerAsComPort(SimPort);
    dock.setLineBaud(Baud);
    dock.setReplyBlocks("DL", {QByteArray(DataBytes, '\x5A')});
    bool acknowledged = false;
    QObject::connect(&dock, &DockedInstrument::transferDone, [&] { acknowledged = true; });
    SerialPort port;
    port.SetCommPort(SimPort);
    port.SetSettings("9600,N,8,1");
    port.SetPortOpen(true);
    CommPort = &port;

    double least = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        acknowledged = false;
        QElapsedTimer clock;
        clock.start();
        SendSerialBytes(DockedInstrument::Request("DL"));
        QByteArray ack, block;
        int tries = 30;
        const bool good = ReceiveSerialBytes(ack, 1, tries) == SerialReceived &&
                          ReceiveCheckedSerialBlock("Dock", block, DataBytes, tries) == 1;
        // The exchange ends when the instrument has the program's ACK.
        PumpWhile([&] { return good && !acknowledged && clock.elapsed() < 10000; });
        if (!good || !acknowledged) {
            state.SkipWithError("the block did not come through");
            break;
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        least = std::min(least, seconds);
    }
    CommPort = nullptr;
    state.counters["wire_ms"] = WireSeconds * 1000;
    WithinTarget(state, "of_wire_time", least / WireSeconds, 1.10);
}
BENCHMARK(BM_BlockExchangeAt9600Baud)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
