// Romsmith's 1-Wire dock system on the fake network: one monitoring pass
// over a controller and ten docks against the bare fake transactions that
// pass makes, and the processor time an idle monitoring thread takes against
// the same loop with nothing to watch (a thread waking at its pace to make
// the pass's bus calls bare), measured in the same run so that a busy
// machine slows both. Target: a ratio of 3 or less for both (about 1.7 for
// the pass: its own work roughly doubles its bus traffic; 1 to 2 for the idle
// thread); the monitor's share of one core (1 to 2 % here) is shown
// beside it. Each pass is to make the bus calls of the one written down.
#include <QApplication>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "Docks.h"
#include "Targets.h"
#include "Verdict.h"
#include "platform/Boxes.h"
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
    // The calls of the kinds written down, made since last set to 0.
    int made = 0;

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
        ++made;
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

void BM_PumpAllTenDocks(benchmark::State& state) {
    SortedSystem sorted;
    if (sorted.system.DockCount != MaxDocks || sorted.system.Controller->OutputsHeld) {
        state.SkipWithError("the docks were not numbered");
        return;
    }
    const Replay replay = RecordPass(sorted);
    if (!WorkDone(state, !replay.empty(), QStringLiteral("a pass made no bus call"))) return;

    // Each pass makes the calls of the one written down.
    const AgainstBaseline least = LeastAgainstBaseline(
        state,
        Go{[&] { sorted.bus->made = 0; }, [&] { sorted.system.PumpAll(); },
           [&] {
               WorkDone(state, sorted.bus->made == int(replay.size()),
                        QStringLiteral("a pass made %1 bus calls, not %2").arg(sorted.bus->made).arg(replay.size()));
           }},
        Go{Nothing,
           [&] {
               for (const auto& call : replay) call();
           },
           Nothing});
    state.counters["bus_calls_per_pass"] = double(replay.size());
    RatioWithinTarget(state, "ratio_to_bare_fake", least.work.processor.value(), least.baseline.processor.value(), 3.0);
}
BENCHMARK(BM_PumpAllTenDocks)->Iterations(2000)->Unit(benchmark::kMicrosecond);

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
    const double cpu = ProcessorSeconds();
    const auto begin = std::chrono::steady_clock::now();
    start();
    QThread::msleep(2000);
    stop();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return (ProcessorSeconds() - cpu) / wall * 100.0;
}

void BM_IdleMonitorCpu(benchmark::State& state) {
    SortedSystem sorted;
    const Replay replay = RecordPass(sorted);
    int passes = 0, fewestPasses = std::numeric_limits<int>::max();
    sorted.system.OnThreadExecute = [&passes](QObject*, quint16) { ++passes; };
    const auto monitoring = [&] {
        passes = 0;
        const double percent = PercentOfOneCore([&] { sorted.system.StartThread(); }, [&] { sorted.system.StopThread(); });
        QCoreApplication::processEvents();  // the passes' news, queued for the window thread
        fewestPasses = std::min(fewestPasses, passes);
        return percent;
    };
    const auto bare = [&] {
        BarePasses barePasses(replay);
        return PercentOfOneCore([&] { barePasses.start(); },
                                [&] {
                                    barePasses.requestInterruption();
                                    barePasses.wait();
                                });
    };
    // A first go of each, then in turn, each by its least share (see Targets.h).
    bare();
    monitoring();
    Least monitorPercent, barePercent;
    for (auto _ : state) {
        OffTheClock(&state, [&] { barePercent.add(bare()); });
        monitorPercent.add(monitoring());
    }
    state.counters["cpu_percent_of_one_core"] = monitorPercent.value();
    state.counters["bare_percent"] = barePercent.value();
    state.counters["fewest_passes"] = fewestPasses;
    // A monitor that stalled would seem cheap: in every two seconds it is to
    // make at least half the passes its pace allows.
    const int paced = 2000 / MonitorPassSleepMs;
    if (WorkDone(state, fewestPasses >= paced / 2,
                 QStringLiteral("the monitor made %1 passes of some %2").arg(fewestPasses).arg(paced)))
        RatioWithinTarget(state, "ratio_to_bare_passes", monitorPercent.value(), barePercent.value(), 3.0);
}
BENCHMARK(BM_IdleMonitorCpu)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No box may wait for a user in a benchmark.
    SetMsgBoxResponder([](const MsgBoxCall&) { return QMessageBox::Ok; });
    return RunBenchmarksForVerdict(argc, argv);
}
