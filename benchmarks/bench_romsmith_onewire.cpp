// Romsmith's 1-Wire dock system on the fake network: one monitoring pass
// over a controller and ten docks against the bare fake transactions that
// pass makes, and the processor time an idle monitoring thread takes against
// the same loop with nothing to watch (a thread waking at its pace to make
// the pass's bus calls bare), measured in the same run so that a busy
// machine slows both. Target: a ratio of 3 or less (about 1.7: the pass's
// own work roughly doubles its bus traffic); the monitor's share of one core
// (under 1 % here) is shown beside it.
#include <QApplication>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "Docks.h"
#include "WorkDone.h"
#include "platform/Dialogs.h"
#include "sim/kirovision/FakeMicroLan.h"

using namespace romsmith;

namespace {

using Replay = std::vector<std::function<void()>>;

// Passes every call on to the fake and, while recording, writes down a
// call that repeats it, so the same transactions can be timed bare.
class RecordingBus : public OneWireBus {
public:
    explicit RecordingBus(std::shared_ptr<sim::FakeMicroLan> lan) : lan_(std::move(lan)) {}
    Replay* recording = nullptr;

    int StartSession(int port, int type) override {
        Record([this, port, type] { replaySession_ = lan_->StartSession(port, type); });
        return lan_->StartSession(port, type);
    }
    int Setup(int session) override {
        Record([this] { lan_->Setup(replaySession_); });
        return lan_->Setup(session);
    }
    void Close(int session) override { lan_->Close(session); }
    void EndSession(int session) override {
        Record([this] { lan_->EndSession(replaySession_); });
        lan_->EndSession(session);
    }
    int FamilySearch(int session, quint8 family, QList<RomCode>& found) override {
        return lan_->FamilySearch(session, family, found);
    }
    int SelectRom(int session, const RomCode& rom) override {
        Record([this, rom] { lan_->SelectRom(replaySession_, rom); });
        return lan_->SelectRom(session, rom);
    }
    int Access(int session) override {
        Record([this] { lan_->Access(replaySession_); });
        return lan_->Access(session);
    }
    int ReadPage(int session, int page, QByteArray& bytes) override { return lan_->ReadPage(session, page, bytes); }
    QByteArray Transact(int session, const QByteArray& request, int replySize) override {
        Record([this, request, replySize] { benchmark::DoNotOptimize(lan_->Transact(replaySession_, request, replySize)); });
        return lan_->Transact(session, request, replySize);
    }

private:
    void Record(std::function<void()> call) {
        if (recording) recording->push_back(std::move(call));
    }
    std::shared_ptr<sim::FakeMicroLan> lan_;
    int replaySession_ = 0;
};

// A controller and ten docks, numbered and released: every pass reads the
// line switch and each dock's two inputs.
struct SortedSystem {
    SortedSystem() : lan(std::make_shared<sim::FakeMicroLan>()), bus(std::make_shared<RecordingBus>(lan)) {
        network = sim::AddTarnNetwork(*lan, QList<int>(MaxDocks, 2));
        oneWire.SetBus(bus);
        oneWire.Quiet = true;
        system.OneWire = &oneWire;
        system.DetectSystem();
        for (const sim::TarnNetwork::Dock& dock : network.docks) {
            lan->SetLevels(dock.sort, true, false);
            system.PumpAll();
            system.PumpAll();
            lan->SetLevels(dock.sort, false, false);
        }
        QCoreApplication::processEvents();
        system.PumpAll();  // the released outputs are written once
    }
    std::shared_ptr<sim::FakeMicroLan> lan;
    std::shared_ptr<RecordingBus> bus;
    sim::TarnNetwork network;
    TOneWire oneWire;
    TTarnSysConfig system;
};

// The bus calls of one monitoring pass, to be made again bare.
Replay RecordPass(SortedSystem& sorted) {
    Replay replay;
    sorted.bus->recording = &replay;
    sorted.system.PumpAll();
    sorted.bus->recording = nullptr;
    return replay;
}

double Seconds(const std::function<void()>& work, int times) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PumpAllTenDocks(benchmark::State& state) {
    SortedSystem sorted;
    if (sorted.system.DockCount != MaxDocks || sorted.system.Controller->OutputsHeld) {
        state.SkipWithError("the docks were not numbered");
        return;
    }
    const Replay replay = RecordPass(sorted);
    if (!WorkDone(state, !replay.empty(), QStringLiteral("a pass made no bus call"))) return;

    for (auto _ : state) sorted.system.PumpAll();

    constexpr int kTimes = 2000;
    const double pump = Seconds([&] { sorted.system.PumpAll(); }, kTimes);
    const double bare = Seconds(
        [&] {
            for (const auto& call : replay) call();
        },
        kTimes);
    state.counters["bus_calls_per_pass"] = double(replay.size());
    state.counters["ratio_to_bare_fake"] = bare > 0 ? pump / bare : 0;
}
BENCHMARK(BM_PumpAllTenDocks)->Unit(benchmark::kMicrosecond);

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The same loop with nothing to watch: a thread that wakes at the monitoring
// thread's pace and makes the bus calls of a pass, bare.
class BarePasses : public QThread {
public:
    explicit BarePasses(const Replay& calls) : calls_(calls) {}

private:
    void run() override {
        while (!isInterruptionRequested()) {
            for (const auto& call : calls_) call();
            msleep(MonitorPassSleepMs);
        }
    }
    const Replay& calls_;
};

// The processor time the process takes over two seconds between `start`
// and `stop`, as a share of one core in percent.
double PercentOfOneCore(const std::function<void()>& start, const std::function<void()>& stop) {
    const double cpu = ProcessCpuSeconds();
    const auto begin = std::chrono::steady_clock::now();
    start();
    QThread::msleep(2000);
    stop();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return (ProcessCpuSeconds() - cpu) / wall * 100.0;
}

void BM_IdleMonitorCpu(benchmark::State& state) {
    SortedSystem sorted;
    const Replay replay = RecordPass(sorted);
    int passes = 0;
    sorted.system.OnThreadExecute = [&passes](QObject*, quint16) { ++passes; };
    double bare = 0, monitor = 0;
    for (auto _ : state) {
        BarePasses barePasses(replay);
        bare += PercentOfOneCore([&] { barePasses.start(); },
                                 [&] {
                                     barePasses.requestInterruption();
                                     barePasses.wait();
                                 });
        monitor += PercentOfOneCore([&] { sorted.system.StartThread(); }, [&] { sorted.system.StopThread(); });
    }
    QCoreApplication::processEvents();  // the passes' news, queued for the window thread
    const double n = double(state.iterations());
    const double ratio = bare > 0 ? monitor / bare : 0;
    state.counters["cpu_percent_of_one_core"] = monitor / n;
    state.counters["bare_percent"] = bare / n;
    state.counters["ratio_to_bare_passes"] = ratio;
    state.counters["passes"] = passes;
    // A monitor that stalled would seem cheap: it is to make at least half
    // the passes its pace allows.
    const int paced = int(n * 2000 / MonitorPassSleepMs);
    if (WorkDone(state, passes >= paced / 2,
                 QStringLiteral("the monitor made %1 passes of some %2").arg(passes).arg(paced)))
        WorkDone(state, ratio <= 3.0, QStringLiteral("the idle monitor takes %1 times its bare passes").arg(ratio));
}
BENCHMARK(BM_IdleMonitorCpu)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No box may wait for a user in a benchmark.
    SetMsgBoxResponder([](const MsgBoxCall&) { return QMessageBox::Ok; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
