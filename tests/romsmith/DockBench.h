/*
 * Builds a whole upload setup for tests: a sample image file that the simulated instrument
 * expects, and the upload window whose link is given a dock that reaches the simulated dock over
 * TCP or through a fake USB device. The member scopes answer message boxes and the file dialog,
 * and the file dialog hands back the written image path.
 */
#pragma once
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "FlashUpload.h"
#include "TarnExpressDock.h"
#include "USBPipe.h"
#include "UploadBench.h"
#include "UsbTest.h"
#include "VexaLink.h"
#include "sim/kirovision/KiroVisionInstrument.h"
#include "sim/kirovision/SampleImage.h"
#include "sim/kirovision/TarnDock.h"

namespace romsmith::test {

// The upload window with a Tarn Express dock given to its link, and a
// simulated KiroVision EX in a simulated dock, over TCP or the fake USB bus.
class DockBench {
public:
    enum class Carrier { Tcp, Usb };

    // Members are built in declaration order, so fast_ sets the time scale after every other
    // member exists but before this body runs, and it is the first member destroyed.
    explicit DockBench(Carrier carrier, double timeScale = 0.02) : fast_(timeScale) {
        instrument.attach(dockSim.instrumentLine());
        // The instrument is told to expect exactly these bytes, and the same bytes are written as
        // the file that the window will upload.
        const QByteArray file = sim::MakeSampleImage("1.31", 13);
        instrument.expectImage(file);
        image = WriteFile(dir, "image.bin", file);
        form = std::make_unique<TForm1>();
        dock = new TTarnExpressDock(form.get());
        if (carrier == Carrier::Usb) {
            fake = usb.plug(sim::ConfigurationBlock(sim::DockEndpoints()));
            fake->idleReadMs = 1;
            dockSim.attachUsb(fake);
            dock->SetUSBDevice(new TUSBDevice(form.get()));
        } else {
            dock->EthernetAddress = dockSim.listenTcp();
        }
        form->VexaLink1->TarnExpressDock = dock;
        form->show();
    }

    bool RunToEnd(int timeoutMs = 120000) {
        form->Start->click();
        // The second wait only runs if a completed or closed box was seen; false means either wait
        // ran out of time.
        return WaitUntil([this] { return boxes.saw(TextCompleted) || boxes.saw(TextClosed); }, timeoutMs) &&
               WaitUntil([this] { return form->Start->isEnabled(); }, 5000);
    }

    QTemporaryDir dir;
    UsbScope usb;
    sim::TarnDock dockSim;
    sim::KiroVisionInstrument instrument;
    std::shared_ptr<sim::FakeUsbDevice> fake;
    QString image;
    BoxRecorder boxes;
    // The lambda reads image each time the dialog opens, so it returns the path that the
    // constructor body wrote, not the empty value image had when this member was built.
    FileDialogScope files{[this] { return image; }};
    std::unique_ptr<TForm1> form;
    TTarnExpressDock* dock = nullptr;

private:
    TimeScaleScope fast_;
};

}  // namespace romsmith::test
