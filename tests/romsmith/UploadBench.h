#pragma once
#include <QProgressBar>
#include <QPushButton>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>

#include "DebugWindow.h"
#include "FlashUpload.h"
#include "RomsmithTest.h"
#include "VexaLink.h"
#include "VexaLink_KiroVisionLEL.h"
#include "sim/kirovision/Carriers.h"
#include "sim/kirovision/KiroVisionInstrument.h"
#include "sim/kirovision/SampleImage.h"

namespace romsmith::test {

inline const QString TextCompleted = "Flash Upload Completed!";
inline const QString TextClosed = "Connection to KiroVisionEX Closed!";
inline const QString TextEraseWarning =
    "This operation will erase the Instrument's Datalogger data. Cancel if you want to download the data before "
    "performing this operation.";
inline const QString TextPlaceInstrument =
    "Please turn the KiroVisionEX on and place it in front of the IrDA(Infrared) port. Then Click OK.";

// The upload window and a simulated KiroVision EX on the infrared COM port
// (a pseudo-terminal named COM5 by the registry), or on an infrared socket.
class UploadBench {
public:
    enum class Carrier { Pty, InfraredSocket };

    explicit UploadBench(double timeScale = 0.1, Carrier carrier = Carrier::Pty) : fast_(timeScale) {
        oldRegistry_ = qgetenv("ROMSMITH_REGISTRY");
        registry_ = dir.filePath("registry.ini");
        sim::WriteInfraredPortRegistry(registry_, 5);
        qputenv("ROMSMITH_REGISTRY", registry_.toUtf8());
        if (carrier == Carrier::Pty) {
            auto* pty = new sim::PtyCarrier(&instrument);
            pty->registerAsComPort(5);
            line = pty;
        } else {
            auto* socket = new sim::SocketCarrier(&instrument);
            socket->listen(dir.path(), "KiroVisionEX");
            qputenv("ROMSMITH_IRDA_DIR", dir.path().toUtf8());
            line = socket;
        }
        instrument.attach(line);
        image = WriteFile(dir, "image.bin", sim::MakeSampleImage("1.31", 13));
        form = std::make_unique<TForm1>();
        form->show();
        // The link's start-up turn decides the carrier.
        WaitUntil([this] { return form->VexaLink1->Socket().UseAnyDevice; }, 5000);
    }
    ~UploadBench() {
        form.reset();
        qputenv("ROMSMITH_REGISTRY", oldRegistry_);
        qunsetenv("ROMSMITH_IRDA_DIR");
    }

    // Presses Start and waits for the window's closing message.
    bool RunToEnd(int timeoutMs = 120000) {
        form->Start->click();
        return WaitForEnd(timeoutMs);
    }
    bool WaitForEnd(int timeoutMs = 120000) {
        return WaitUntil([this] { return boxes.saw(TextCompleted) || boxes.saw(TextClosed); }, timeoutMs) &&
               WaitUntil([this] { return form->Start->isEnabled(); }, 5000);
    }
    QStringList Trace() const { return form->Form2->Text().split('\n'); }
    // Lets events run until the window has seen its link go.
    bool WaitForLinkDown() {
        return WaitUntil([this] { return !form->Sableon1->OnLine(); }, 5000);
    }

    QTemporaryDir dir;
    sim::KiroVisionInstrument instrument;
    sim::Carrier* line = nullptr;
    QString image;
    // The boxes and the file dialog answer as a willing user does unless a
    // test sets its own answers.
    BoxRecorder boxes{
        [this](const MsgBoxCall& call) { return answerBox ? answerBox(call) : BoxRecorder::FirstButton(call); }};
    BoxRecorder::Answer answerBox;
    FileDialogScope files{[this] { return chooseFile ? chooseFile() : image; }};
    std::function<QString()> chooseFile;
    std::unique_ptr<TForm1> form;

private:
    TimeScaleScope fast_;
    QString registry_;
    QByteArray oldRegistry_;
};

}  // namespace romsmith::test
