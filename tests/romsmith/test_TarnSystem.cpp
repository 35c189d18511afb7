// The dock system on a fake 1-Wire network: detection, sorting, outputs,
// failures and the monitoring thread.
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "TarnBench.h"

using namespace romsmith;
using namespace romsmith::test;

namespace {

// Docks and SortedDocks are indexed from 1 to DockCount. With sorted set, every slot must already
// be filled, since a null entry would be dereferenced.
QStringList DockIds(const TTarnSysConfig& system, bool sorted) {
    QStringList ids;
    for (int i = 1; i <= system.DockCount; ++i) ids << (sorted ? system.SortedDocks[i] : system.Docks[i])->DockID;
    return ids;
}

// Runs one detection on the bench's default network and checks everything it fills in. No box may
// appear, and every session it opened must be closed.
TEST(TarnSystem, FindsTheControllerAndDocksInSearchOrder) {
    TarnBench bench;
    bench.system.DetectSystem();
    EXPECT_TRUE(bench.oneWire.Found());
    EXPECT_EQ(bench.oneWire.PortNum(), 1);
    ASSERT_EQ(bench.system.DockCount, 3);
    // The memory search lists the DS1995s, then the DS2433s: docks 2, 1, 3.
    EXPECT_EQ(DockIds(bench.system, false), (QStringList{"D2", "D1", "D3"}));
    // There are four memory devices but three docks: the controller's memory device, whose ROM is
    // ControllerAddress, is not counted as a dock.
    EXPECT_EQ(bench.system.MemoryDevices.size(), 4);
    // Detection leaves the switch list empty. It is filled only when SearchFamily runs, as in the
    // adapter test.
    EXPECT_TRUE(bench.system.SwitchDevices.isEmpty());
    EXPECT_EQ(bench.system.ControllerAddress, RomText(bench.network.controller.memory));

    const TController& controller = *bench.system.Controller;
    EXPECT_TRUE(controller.IrdaCapable);
    EXPECT_EQ(controller.ControllerID, "C1");
    EXPECT_EQ(controller.GasCount, 2);
    EXPECT_EQ(controller.U1Address, RomText(bench.network.controller.main));
    EXPECT_EQ(controller.LineSwitchAddress, RomText(bench.network.controller.lineSwitch));
    // bench.dock(2) is the network's third unit, D3, not Docks[2]. Before any press its Position
    // is 0 and its outputs are held.
    const TDocks& dock = *bench.dock(2);
    EXPECT_EQ(dock.Role, 4);
    EXPECT_EQ(dock.DockType, "TYPE4");
    EXPECT_EQ(dock.U4Address, RomText(bench.network.docks[2].sort));
    EXPECT_EQ(dock.Position, 0);
    EXPECT_TRUE(dock.OutputsHeld);
    EXPECT_TRUE(bench.boxes.texts().isEmpty()) << bench.boxes.texts().join("; ").toStdString();
    EXPECT_EQ(bench.lan->OpenSessions(), 0);
}

// Networks that differ from the plain one: which units become docks, which
// the controller, and what the user is told.
TEST(TarnSystem, RolesDecideWhatEachMemoryDeviceIs) {
    // Each row changes the plain network before detection and gives the dock count, box texts and
    // events it expects.
    struct Case {
        const char* what;
        std::function<void(sim::FakeMicroLan&, sim::TarnNetwork&)> change;
        int dockCount;
        QStringList boxes;
        QStringList events;
    };
    // The last row adds 8 docks to the bench's 3, making 11. Only ten are kept and an error event
    // is raised.
    const QList<Case> cases = {
        {"configuration without a role",
         [](sim::FakeMicroLan& lan, sim::TarnNetwork&) { lan.AddConfigMemory(0x0A, "[Dock]\r\nID=X\r\n"); }, 3, {}, {}},
        {"role that is not a number",
         [](sim::FakeMicroLan& lan, sim::TarnNetwork&) { lan.AddConfigMemory(0x0A, "[Tarn]\r\nTP=dock\r\n"); }, 3, {},
         {}},
        {"memory device without the file",
         [](sim::FakeMicroLan& lan, sim::TarnNetwork&) {
             // The image carries a role, but under another file name, so the lookup fails with a
             // box and detection continues.
             lan.AddMemory(0x23, sim::MakeFileImage({32, 16}, {{"OTHR", 0, "[Tarn]\r\nTP=2\r\n"}}));
         },
         3, {"Cannot find file in the current directory! 0"}, {}},
        {"eleven docks", [](sim::FakeMicroLan& lan, sim::TarnNetwork&) { sim::AddTarnNetwork(lan, {2, 2, 2, 2, 2, 2, 2, 2}); },
         10, {}, {"error 11 65535"}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh bench so that one change never carries into the next.
        TarnBench bench;
        c.change(*bench.lan, bench.network);
        bench.system.DetectSystem();
        EXPECT_EQ(bench.system.DockCount, c.dockCount) << c.what;
        EXPECT_EQ(bench.boxes.texts(), c.boxes) << c.what;
        EXPECT_EQ(bench.events, c.events) << c.what;
        // Sessions must be closed on the failing paths too.
        EXPECT_EQ(bench.lan->OpenSessions(), 0) << c.what;
    }
}

TEST(TarnSystem, LastControllerFoundWinsAndConfigurationsFallBackToDefaults) {
    TarnBench bench({2});
    // The second network is added after the bench's own, so its controller is found last. It is
    // the one kept, and it reports no IrDA capability.
    const sim::TarnNetwork second = sim::AddTarnNetwork(*bench.lan, {}, false);
    bench.system.DetectSystem();
    EXPECT_EQ(bench.system.ControllerAddress, RomText(second.controller.memory));
    EXPECT_FALSE(bench.system.Controller->IrdaCapable);

    // A dock whose file says little: defaults, and a garbled file gives them all.
    TarnBench sparse(QList<int>{});
    sparse.lan->AddConfigMemory(0x23, "[Tarn]\r\nTP=3\r\n");
    // The second file keeps a valid role line and then has stray bytes, an unclosed section and a
    // key without '='. Both files count as docks, yet neither yields an ID, type or sort address.
    sparse.lan->AddConfigMemory(0x23, QByteArray("[Tarn]\r\nTP=2\r\n") + QByteArray("\xFF\0", 2) + "[Dock\r\nID\r\n=\r\n");
    sparse.system.DetectSystem();
    ASSERT_EQ(sparse.system.DockCount, 2);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(sparse.system.Docks[i]->DockID, "Error");
        EXPECT_EQ(sparse.system.Docks[i]->DockType, "Error");
        EXPECT_TRUE(sparse.system.Docks[i]->U4Address.isEmpty());
    }
}

// Each case breaks detection at a different step and expects exactly one box naming that step,
// with no docks.
TEST(TarnSystem, DetectionFailuresSayWhy) {
    struct Case {
        const char* what;
        std::function<void(TarnBench&)> setUp;
        QStringList boxes;
    };
    const QList<Case> cases = {
        {"no driver", [](TarnBench& b) { b.lan->SetNoDriver(true); }, {"OneWire Network Not Found!"}},
        {"setup refused", [](TarnBench& b) { b.lan->SetSetupResult(0); }, {"OneWire Network Not Found!"}},
        {"no memory device",
         [](TarnBench& b) {
             // On this one-dock bench these two ROMs are the only memory devices, so hiding them
             // leaves the memory search with nothing.
             for (const RomCode& rom : {b.network.controller.memory, b.network.docks[0].memory})
                 b.lan->SetPresent(rom, false);
         },
         {"Could not find any memory device, DS2433/DS1995, on the MicroLan!"}},
    };
    for (const Case& c : cases) {
        TarnBench bench({2});
        // The default bench is quiet, as the last check below shows. Clearing Quiet lets the "not
        // found" box through.
        bench.oneWire.Quiet = false;
        c.setUp(bench);
        bench.system.DetectSystem();
        EXPECT_EQ(bench.boxes.texts(), c.boxes) << c.what;
        EXPECT_EQ(bench.system.DockCount, 0) << c.what;
    }
    // The quiet flag keeps the "not found" box away.
    TarnBench quiet;
    quiet.lan->SetNoDriver(true);
    quiet.system.DetectSystem();
    EXPECT_TRUE(quiet.boxes.texts().isEmpty());
    EXPECT_FALSE(quiet.oneWire.Found());
}

TEST(TarnSystem, MemorySearchAnswersOfTheAdapter) {
    TarnBench bench;
    ASSERT_TRUE(bench.oneWire.FindNetwork());
    bench.lan->SetNoDriver(true);
    // Once the network is found, FindMemoryDevices returns -1 with a box if the port has no driver
    // or setup fails. Otherwise it returns the number of memory devices found.
    EXPECT_EQ(bench.system.FindMemoryDevices(), -1);
    bench.lan->SetNoDriver(false);
    bench.lan->SetSetupResult(2);  // good enough to find the network, not to search it
    EXPECT_EQ(bench.system.FindMemoryDevices(), -1);
    EXPECT_EQ(bench.boxes.texts(),
              (QStringList{"The Port Type does not have a driver!", "Failed to setup MicroLan!"}));
    bench.lan->SetSetupResult(1);
    EXPECT_EQ(bench.system.FindMemoryDevices(), 4);
    QString rom;
    // SearchFamily for the DS2406 family appends to SwitchDevices: 16 switches, four for each of
    // the three docks plus four more.
    EXPECT_TRUE(bench.system.SearchFamily(FamilyDS2406, bench.lan->StartSession(1, 5), rom));
    EXPECT_EQ(bench.system.SwitchDevices.size(), 4 + 4 * 3);
    EXPECT_TRUE(rom.endsWith("12"));
}

// Three presses number the docks; only then are outputs written.
TEST(TarnSystem, ButtonPressesSortTheDocks) {
    TarnBench bench;
    bench.system.DetectSystem();
    const RomCode sort = bench.network.docks[1].sort;
    // The first pass writes the sort switch once, before any button is down.
    bench.system.PumpAll();
    // Waiting for its press, the sort switch keeps both flip-flops set.
    EXPECT_EQ(bench.lan->StatusWrites(sort), (QList<quint8>{0x7F}));

    // Network index 1 is D2, so this press numbers D2.
    bench.press(1, true);
    bench.system.PumpAll();
    EXPECT_TRUE(bench.takeEvents().isEmpty());  // the first pass only arms it
    // Further passes with the button still down number D2 only once. It takes position 1, the
    // first free one.
    for (int pass = 0; pass < 4; ++pass) bench.system.PumpAll();  // held down
    EXPECT_EQ(bench.takeEvents(), (QStringList{"sorted D2 @1"}));
    // The lamp lights (PIO-A 0, PIO-B 1) once; nothing more while held.
    EXPECT_EQ(bench.lan->StatusWrites(sort), (QList<quint8>{0x7F, 0x5F}));
    bench.press(1, false);

    // Indexes 2 and 0 are D3 and D1. They take positions 2 and 3, so SortedDocks follows press
    // order rather than search order.
    bench.sortByHand(2);
    bench.sortByHand(0);
    EXPECT_EQ(bench.takeEvents(), (QStringList{"sorted D3 @2", "sorted D1 @3"}));
    EXPECT_EQ(DockIds(bench.system, true), (QStringList{"D2", "D3", "D1"}));
    EXPECT_TRUE(bench.system.Controller->OutputsHeld);  // the news is queued to the window

    // Delivers the queued all-sorted notice. The handler runs on the window thread with outputs
    // still held, and they are released only after it returns.
    QCoreApplication::processEvents();
    EXPECT_EQ(bench.takeEvents(), (QStringList{"all sorted"}));
    EXPECT_TRUE(bench.allSortedOnWindowThread);
    EXPECT_TRUE(bench.heldDuringAllSorted);  // released after the handler
    EXPECT_FALSE(bench.system.Controller->OutputsHeld);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(bench.system.SortedDocks[i]->OutputsHeld);
}

TEST(TarnSystem, HeldOutputsAreWrittenOnTheFirstPassAfterRelease) {
    TarnBench bench;
    bench.system.DetectSystem();
    TDocks* dock = bench.dock(0);
    const RomCode inProcess = bench.network.docks[0].inProcess;
    // These outputs are set while sorting is unfinished, so they are only recorded.
    dock->SetProcessingLED(true);
    bench.system.Controller->SetAirInlet(true);
    bench.system.Controller->SetPump(false);
    bench.sortByHand(0);
    bench.sortByHand(1);
    // With two of three docks sorted, no switch has been written yet.
    EXPECT_TRUE(bench.lan->StatusWrites(inProcess).isEmpty());
    EXPECT_TRUE(bench.lan->StatusWrites(bench.network.controller.main).isEmpty());
    bench.sortByHand(2);
    QCoreApplication::processEvents();

    bench.system.PumpAll();
    // PIO-A follows the processing LED, PIO-B the solenoid.
    EXPECT_EQ(bench.lan->StatusWrites(inProcess), (QList<quint8>{0x3F}));
    EXPECT_EQ(bench.lan->StatusWrites(bench.network.controller.main), (QList<quint8>{0x7F}));
    EXPECT_EQ(bench.lan->StatusWrites(bench.network.controller.pump), (QList<quint8>{0x1F}));
    EXPECT_EQ(bench.lan->StatusWrites(bench.network.controller.gas1), (QList<quint8>{0x1F}));
    EXPECT_EQ(bench.lan->StatusWrites(bench.network.docks[0].fault), (QList<quint8>{0x5F}));
    // A second pass with nothing changed writes nothing.
    bench.system.PumpAll();
    EXPECT_EQ(bench.lan->StatusWrites(inProcess).size(), 1);  // written once, not every pass

    // The solenoid change marks the in-process switch again, and the next pass writes it with both
    // the LED and the solenoid set.
    dock->SetSolinoid(true);
    bench.system.PumpAll();
    EXPECT_EQ(bench.lan->StatusWrites(inProcess).last(), 0x7F);
}

TEST(TarnSystem, InputsAndLineSwitchRaiseTheirEvents) {
    TarnBench bench;
    bench.system.DetectSystem();
    bench.sortAll();
    bench.takeEvents();
    // Events name a dock by its Position, not by its network index.
    const int position = bench.dock(0)->Position;
    bench.lan->SetLevels(bench.network.docks[0].ready, false, true);
    bench.lan->SetLevels(bench.network.docks[0].fault, false, true);
    bench.lan->SetLevels(bench.network.controller.lineSwitch, false, false);
    bench.system.PumpAll();
    bench.system.PumpAll();
    EXPECT_EQ(bench.takeEvents(), (QStringList{"pressure 1 1", QString("detected %1 1").arg(position),
                                               QString("charging %1 1").arg(position)}));
    // Cutting the line switch's supply produces a power-down notice. Unlike the input events, it
    // is posted to the window thread.
    bench.lan->SetSupply(bench.network.controller.lineSwitch, false);
    bench.system.PumpAll();
    EXPECT_TRUE(bench.takeEvents().isEmpty());  // power-down reaches the window queued
    QCoreApplication::processEvents();
    EXPECT_EQ(bench.takeEvents(), (QStringList{"power down"}));
}

TEST(TarnSystem, SwitchFailuresGiveTheirResults) {
    TarnBench bench;
    bench.system.DetectSystem();
    TDocks* dock = bench.dock(0);
    const QString sort = dock->U4Address;
    ds2406::SwitchFlags flags;
    // A healthy read returns 1.
    EXPECT_EQ(dock->ReadSwitch(sort, false, flags), 1);

    bench.lan->SetBadCrc(bench.network.docks[0].sort, true);
    // A bad CRC gives -3 on a read and -1 on a write.
    EXPECT_EQ(dock->ReadSwitch(sort, false, flags), -3);
    EXPECT_EQ(dock->WriteSwitch(sort, true, false, false, true), -1);
    // Dock 0 is still unsorted, so the pass reports the sort switch's error under position 0.
    bench.system.PumpAll();
    EXPECT_EQ(bench.takeEvents(), (QStringList{"error 0 65533"}));
    bench.lan->SetBadCrc(bench.network.docks[0].sort, false);

    bench.lan->SetPresent(bench.network.docks[0].sort, false);
    // An absent device, or text that does not parse as a ROM, gives -2.
    EXPECT_EQ(dock->ReadSwitch(sort, false, flags), -2);
    EXPECT_EQ(dock->WriteSwitch(sort, true, false, false, true), -1);
    EXPECT_EQ(dock->ReadSwitch("not a ROM", false, flags), -2);

    // A dock that belongs to no system has no OneWire. Each call returns 0 and shows a box.
    TDocks loose;
    EXPECT_EQ(loose.ReadSwitch(sort, false, flags), 0);
    EXPECT_EQ(loose.WriteSwitch(sort, true, false, false, true), 0);
    EXPECT_EQ(bench.boxes.texts(), (QStringList{"OneWire Not Set!", "OneWire Not Set!"}));
    EXPECT_EQ(bench.lan->OpenSessions(), 0);
}

// A write of one flip-flop keeps the other as the switch reports it.
TEST(TarnSystem, WritingOneFlipFlopKeepsTheOther) {
    TarnBench bench;
    bench.system.DetectSystem();
    TDocks* dock = bench.dock(0);
    const RomCode rom = bench.network.docks[0].sort;
    // The four writes step the pair through both set to 0, then A to 1, B to 1 and A back to 0. In
    // each status byte, the flip-flop that was not written is carried over from the switch's
    // report.
    ASSERT_EQ(dock->WriteSwitch(dock->U4Address, true, true, true, true), 1);  // both 0
    ASSERT_EQ(dock->WriteSwitch(dock->U4Address, true, false, false, false), 1);  // A := 1
    ASSERT_EQ(dock->WriteSwitch(dock->U4Address, false, false, false, true), 1);  // B := 1
    ASSERT_EQ(dock->WriteSwitch(dock->U4Address, true, false, true, false), 1);   // A := 0
    EXPECT_EQ(bench.lan->StatusWrites(rom), (QList<quint8>{0x1F, 0x3F, 0x7F, 0x5F}));
}

// A write that fails on CRC leaves the output marked for writing. Every pass retries it and raises
// an error naming the dock's position, until one good write clears the mark.
TEST(TarnSystem, FailedWriteKeepsTheOutputDirty) {
    TarnBench bench;
    bench.system.DetectSystem();
    bench.sortAll();
    bench.system.PumpAll();
    const RomCode inProcess = bench.network.docks[0].inProcess;
    const int position = bench.dock(0)->Position;
    bench.takeEvents();

    bench.lan->SetBadCrc(inProcess, true);
    bench.dock(0)->SetProcessingLED(true);
    bench.system.PumpAll();
    bench.system.PumpAll();
    EXPECT_EQ(bench.takeEvents(), QStringList(2, QString("error %1 65535").arg(position)));
    // One write comes from the first pass after sorting, plus the two failed retries.
    EXPECT_EQ(bench.lan->StatusWrites(inProcess).size(), 1 + 2);  // tried again on every pass
    bench.lan->SetBadCrc(inProcess, false);
    bench.system.PumpAll();
    bench.system.PumpAll();
    // Only one more write is made: the first pass after recovery succeeds, and the second finds
    // nothing marked.
    EXPECT_EQ(bench.lan->StatusWrites(inProcess).size(), 1 + 3);
    EXPECT_TRUE(bench.takeEvents().isEmpty());
}

TEST(TarnSystem, VanishedDockReportsEveryPassAndKeepsItsOutputs) {
    TarnBench bench;
    bench.system.DetectSystem();
    bench.sortAll();
    bench.system.PumpAll();
    TDocks* dock = bench.dock(1);
    const sim::TarnNetwork::Dock& devices = bench.network.docks[1];
    const int position = dock->Position;
    bench.takeEvents();
    // The dock's four switches and its memory disappear. No box may appear, because pass failures
    // are reported only as events.
    for (const RomCode& rom : {devices.inProcess, devices.fault, devices.ready, devices.sort, devices.memory})
        bench.lan->SetPresent(rom, false);
    // Setting the ready LED marks the ready switch, so every pass tries to write it.
    dock->SetReadyLED(true);
    for (int pass = 0; pass < 3; ++pass) {
        bench.system.PumpAll();
        // READY and FAULT reads fail; READY's output, marked again, fails too.
        EXPECT_EQ(bench.takeEvents(), (QStringList{QString("error %1 65534").arg(position),
                                                   QString("error %1 65534").arg(position),
                                                   QString("error %1 65535").arg(position),
                                                   QString("error %1 65535").arg(position)}))
            << "pass " << pass;
    }
    EXPECT_TRUE(bench.boxes.texts().isEmpty());
    // The memory stays absent, since a pass needs only the switches.
    for (const RomCode& rom : {devices.inProcess, devices.fault, devices.ready, devices.sort})
        bench.lan->SetPresent(rom, true);
    bench.system.PumpAll();
    // The LED set while the dock was gone is written on the first pass after it returns, with no
    // error.
    EXPECT_EQ(bench.lan->StatusWrites(devices.ready).last(), 0x7F);
    EXPECT_TRUE(bench.takeEvents().isEmpty());
}

TEST(TarnSystem, BusyPortIsRetriedForAtMostFiveSeconds) {
    // Scales time by 0.01, so the five-second busy wait becomes 50 ms.
    TimeScaleScope fast(0.01);
    TarnBench bench;
    bench.system.DetectSystem();
    TDocks* dock = bench.dock(0);
    ds2406::SwitchFlags flags;
    const int startsBefore = bench.lan->SessionStarts();
    // The port is busy for three attempts, so the read succeeds on the fourth session start.
    bench.lan->SetBusy(3);
    EXPECT_EQ(dock->ReadSwitch(dock->U4Address, false, flags), 1);
    EXPECT_EQ(bench.lan->SessionStarts() - startsBefore, 4);
    bench.lan->SetBusy(3);
    EXPECT_EQ(dock->WriteSwitch(dock->U4Address, true, false, false, true), 1);

    // From here the port stays busy.
    bench.lan->SetBusy(-1);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(dock->ReadSwitch(dock->U4Address, false, flags), -1);
    EXPECT_EQ(dock->WriteSwitch(dock->U4Address, true, false, false, true), -1);
    QByteArray text;
    EXPECT_EQ(dock->ReadMemoryFile(dock->MemoryAddress(), "TNSY", text, 0), -1);
    EXPECT_EQ(bench.system.FindMemoryDevices(), -1);
    // Four operations each waited out their 50 ms, so at least 200 ms have passed.
    EXPECT_GE(clock.elapsed(), 4 * 50);  // each gave the port its (scaled) five seconds
    // In a dock pass the sort read fails after its attempts and says so.
    bench.system.PumpAll();
    // All three docks are still unsorted, so each reports its failed sort read under position 0.
    EXPECT_EQ(bench.takeEvents(), QStringList(3, "error 0 65535"));
    EXPECT_TRUE(bench.boxes.texts().isEmpty());
}

TEST(TarnSystem, NoDriverFailsEveryOperation) {
    TarnBench bench;
    bench.system.DetectSystem();
    TDocks* dock = bench.dock(0);
    // Without a driver, every operation returns -1.
    bench.lan->SetNoDriver(true);
    ds2406::SwitchFlags flags;
    QByteArray text;
    EXPECT_EQ(dock->ReadSwitch(dock->U4Address, false, flags), -1);
    EXPECT_EQ(dock->WriteSwitch(dock->U4Address, true, false, false, true), -1);
    EXPECT_EQ(dock->ReadMemoryFile(dock->MemoryAddress(), "TNSY", text, 0), -1);
}

TEST(TarnSystem, UnreadableConfigurationIsReported) {
    TarnBench bench(QList<int>{});
    QByteArray image = sim::MakeFileImage({32, 16}, {{"TNSY", 0, "[Tarn]\r\nTP=2\r\n"}});
    bench.lan->AddMemory(0x23, image);
    // The copy is altered after the good one was added, so one memory device reads and one does
    // not. Only the good one becomes a dock.
    image[32 + 2] = 'x';  // the file's page no longer matches its CRC
    const RomCode broken = bench.lan->AddMemory(0x23, image);
    bench.system.DetectSystem();
    EXPECT_EQ(bench.system.DockCount, 1);
    TDocks dock;
    // The dock needs a OneWire before SetMemoryAddress can read the file. The broken memory leaves
    // DockID empty.
    dock.OneWire = &bench.oneWire;
    dock.SetMemoryAddress(RomText(broken));
    EXPECT_EQ(bench.boxes.texts(), (QStringList{"Cannot read file!", "Cannot read file!", "Error Reading File -2"}));
    EXPECT_EQ(dock.DockID, "");
}

// The monitoring thread: events reach the window thread, presses number
// the docks, and stopping ends the thread within a pass.
TEST(TarnThread, SortsOnItsThreadAndStopsWithinAPass) {
    TarnBench bench;
    bench.system.DetectSystem();
    QList<QThread*> threads;
    // Records the thread of every OnThreadExecute call. All of them must be the application's main
    // thread.
    bench.system.OnThreadExecute = [&](QObject*, quint16) { threads << QThread::currentThread(); };
    bench.system.StartThread();
    EXPECT_TRUE(bench.system.MonitorStarted());
    // Pressing in the order 2, 0, 1 numbers D3, D1 and D2 as positions 1 to 3. Each button is
    // released only after its dock has a position.
    for (int index : {2, 0, 1}) {
        bench.press(index, true);
        ASSERT_TRUE(WaitUntil([&] { return bench.dock(index)->Position != 0; }));
        bench.press(index, false);
    }
    ASSERT_TRUE(WaitUntil([&] { return bench.events.contains("all sorted"); }));
    EXPECT_TRUE(bench.allSortedOnWindowThread);
    EXPECT_EQ(bench.events.mid(0, 3), (QStringList{"sorted D3 @1", "sorted D1 @2", "sorted D2 @3"}));
    // Waits for the first controller write, which comes once outputs are released after the
    // all-sorted notice.
    ASSERT_TRUE(WaitUntil([&] { return !bench.lan->StatusWrites(bench.network.controller.main).isEmpty(); }));
    for (QThread* thread : std::as_const(threads)) EXPECT_EQ(thread, QCoreApplication::instance()->thread());

    bench.system.StopThread();
    EXPECT_FALSE(bench.system.MonitorStarted());
    // No line-switch reads during 100 ms after StopThread shows that the pass loop has ended.
    const int reads = bench.lan->ChannelReads(bench.network.controller.lineSwitch);
    desktop::DelayMs(100);
    EXPECT_EQ(bench.lan->ChannelReads(bench.network.controller.lineSwitch), reads);
    // A new thread may start after the old one.
    bench.system.StartThread();
    EXPECT_TRUE(WaitUntil([&] { return bench.lan->ChannelReads(bench.network.controller.lineSwitch) > reads; }));
}

TEST(TarnThread, VanishedDockIsReportedOnTheWindowThreadWithoutBoxes) {
    TarnBench bench;
    bench.system.DetectSystem();
    bench.sortAll();
    const int position = bench.dock(2)->Position;
    const sim::TarnNetwork::Dock& devices = bench.network.docks[2];
    for (const RomCode& rom : {devices.inProcess, devices.fault, devices.ready, devices.sort})
        bench.lan->SetPresent(rom, false);
    bench.takeEvents();
    bench.system.StartThread();
    const QString error = QString("error %1 65534").arg(position);
    // Waits for six reports of the read error. Every event raised must name this dock's position,
    // and no box may appear.
    ASSERT_TRUE(WaitUntil([&] { return bench.events.count(error) >= 6; }));
    bench.system.StopThread();
    EXPECT_TRUE(bench.boxes.texts().isEmpty());
    for (const QString& event : std::as_const(bench.events))
        EXPECT_TRUE(event.startsWith(QString("error %1 ").arg(position))) << event.toStdString();
}

// Detecting again frees the docks the running thread works on: the thread
// goes first, and no sorted dock is left behind.
TEST(TarnThread, DetectingAgainStopsTheThreadBeforeFreeingTheDocks) {
    TarnBench bench;
    bench.system.DetectSystem();
    bench.system.StartThread();
    bench.press(0, true);
    // The news of the sort stays queued: no event is taken before detecting again.
    QElapsedTimer clock;
    clock.start();
    while (bench.dock(0)->Position == 0 && clock.elapsed() < 30000) QThread::msleep(1);
    ASSERT_NE(bench.dock(0)->Position, 0);
    // Detecting again stops the thread and builds new docks. SortedDocks[1] is empty, yet
    // SortCounter is 1.
    bench.system.DetectSystem();
    EXPECT_FALSE(bench.system.MonitorStarted());
    EXPECT_EQ(bench.system.DockCount, 3);
    EXPECT_EQ(bench.system.SortedDocks[1], nullptr);
    EXPECT_EQ(bench.system.SortCounter, 1);
    // With the button still down, these passes and the delivered events leave the new D1 in slot
    // 1, and only one sort event is recorded.
    bench.system.PumpAll();
    bench.system.PumpAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(bench.system.SortedDocks[1], bench.dock(0));
    EXPECT_EQ(bench.events, QStringList{"sorted D1 @1"});
}

TEST(TarnThread, StopsWhileThePortStaysBusy) {
    TarnBench bench;
    bench.system.DetectSystem();
    bench.system.StartThread();
    // A rising Counter shows that the thread is already running passes.
    ASSERT_TRUE(WaitUntil([&] { return bench.dock(0)->Counter > 0; }));
    bench.lan->SetBusy(-1);
    desktop::DelayMs(50);
    QElapsedTimer clock;
    clock.start();
    // StopThread must return well within the five seconds a busy port is given, so stopping cuts
    // the retry short.
    bench.system.StopThread();
    // Far less than the five seconds a busy port is given.
    EXPECT_LT(clock.elapsed(), 2500);
}

}  // namespace
