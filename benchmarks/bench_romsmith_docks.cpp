// Romsmith through a Tarn Express dock: the whole upload over a simulated
// network dock on loopback against the waits the dock's data send makes
// (100 ms after each message, plus the window's two 100 ms turns:
// "ratio_to_waits"), and 64 KB through a fake USB output pipe against one
// copy of it ("ratio_to_one_copy", by the least processor time of each).
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <optional>

#include "FlashUpload.h"
#include "TarnExpressDock.h"
#include "USBPipe.h"
#include "VexaLink.h"
#include "Targets.h"
#include "Verdict.h"
#include "platform/Boxes.h"
#include "sim/kirovision/FakeUsb.h"
#include "sim/kirovision/KiroVisionInstrument.h"
#include "sim/kirovision/SampleImage.h"
#include "sim/kirovision/TarnDock.h"

using namespace romsmith;

namespace {

// Each message the dock's data send makes is followed by a 100 ms wait.
constexpr double kSendWaitSeconds = 0.1;
// The window's two 100 ms turns, added once per upload.
constexpr double kTurnsSeconds = 0.2;

// Times one whole upload, from the Start click until a completion or connection box ends the event
// loop, and counts the messages sent on the way. With Iterations(1), `sends` and `measured` after
// the loop describe that single upload.
void BM_UploadOverNetworkDock(benchmark::State& state) {
    double sends = 0;
    double measured = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        sim::TarnDock dock;
        sim::KiroVisionInstrument instrument;
        instrument.attach(dock.instrumentLine());
        const QString image = dir.filePath("image.bin");
        QFile file(image);
        file.open(QIODevice::WriteOnly);
        file.write(sim::MakeSampleImage());
        file.close();

        QEventLoop upload;
        // Either box ends the wait. The quit is queued with a zero timer, so the box call returns
        // to its caller before the loop stops. Every box is answered with Ok when it offers Ok,
        // otherwise with Yes.
        SetMsgBoxResponder([&](const MsgBoxCall& call) {
            if (call.text.startsWith("Flash Upload Completed!") || call.text.startsWith("Connection to"))
                QTimer::singleShot(0, &upload, &QEventLoop::quit);
            return call.buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
        });
        SetFileDialogResponder([&](const QString&) { return image; });
        TForm1 form;
        TTarnExpressDock carrier(&form);
        carrier.EthernetAddress = dock.listenTcp();
        form.VexaLink1->TarnExpressDock = &carrier;
        // The earlier handler is kept and called from the wrapper, so counting adds to the trace
        // rather than replacing it.
        const auto trace = form.VexaLink1->OnDebugSend;
        int messages = 0;
        form.VexaLink1->OnDebugSend = [&](const QByteArray& data) {
            ++messages;
            trace(data);
        };

        QElapsedTimer clock;
        clock.start();
        form.Start->click();
        upload.exec();
        measured = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(measured);
        sends = messages;
        // The time is still recorded, but the run is marked as failed if the instrument was never
        // programmed.
        if (!instrument.programmed()) state.SkipWithError("the upload did not complete");
    }
    // For example, 40 messages give 40 × 0.1 + 0.2 = 4.2 s of waits; a measured 4.41 s then reads
    // as a ratio of 1.05.
    const double waits = sends * kSendWaitSeconds + kTurnsSeconds;
    state.counters["part_waits_s"] = waits;
    state.counters["ratio_to_waits"] = measured / waits;
}
BENCHMARK(BM_UploadOverNetworkDock)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Compares writing 64 KB through a connected device's first pipe to a fake USB device against one
// plain copy of the same 64 KB, each by its least processor time.
void BM_FakeOutputPipe64KB(benchmark::State& state) {
    sim::FakeUsbScope usb;
    // The same path names the fake device and the device the code connects to, so the two must
    // match.
    const QString path = "/dev/bus/usb/001/002";
    auto fake = std::make_shared<sim::FakeUsbDevice>(path, UsbId{0xabcd, 0x1234},
                                                     sim::ConfigurationBlock({{sim::DockDataOut}}));
    usb.bus->devices << fake;
    SetMsgBoxResponder([](const MsgBoxCall&) { return QMessageBox::Ok; });
    const QByteArray data(64 * 1024, 'x');
    std::optional<TUSBDevice> device;
    qsizetype before = 0;
    const AgainstBaseline least = LeastAgainstBaseline(
        state,
        Go{[&] {
               device.emplace();
               device->SetDeviceName(path);
               device->Connect();
               // Bytes already written before this go are counted here and subtracted later, so
               // only this go's output is checked.
               before = fake->Written(sim::DockDataOut).size();
           },
           [&] {
               // The write queues the data. The loop below pumps Qt events until the pipe's output
               // buffer is empty, so the go ends only once every byte has been handed on.
               device->Pipe(0)->WriteData(data, int(data.size()));
               device->SetHalted(false);
               while (device->Pipe(0)->OutputBufferCount() > 0) QCoreApplication::processEvents();
           },
           [&] {
               const qsizetype written = fake->Written(sim::DockDataOut).size() - before;
               WorkDone(state, written == data.size(),
                        QStringLiteral("%1 of the %2 bytes went out").arg(written).arg(data.size()));
           }},
        Go{Nothing,
           [&] {
               QByteArray copy(data.constData(), data.size());
               // DoNotOptimize keeps the copy from being dropped as unused.
               benchmark::DoNotOptimize(copy.data());
           },
           Nothing});
    ShowProcessorRatio(state, "ratio_to_one_copy", least);
}
BENCHMARK(BM_FakeOutputPipe64KB)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the windows be created without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ROMSMITH_REGISTRY", "/nonexistent/romsmith-registry.ini");
    QApplication app(argc, argv);
    return RunBenchmarksForVerdict(argc, argv);
}
