// Every infrared family's operations, failing against the simulated
// instrument: one command is refused at every try, or never answered, and
// the operation must end on a red status line of its own, with a box that
// says what failed, whatever its ending (the standby above all) showed
// after the failure. However long the failure's texts (a whole command in
// the status line and the box), the window keeps its size and every button
// on the screen, each text fits where it is shown, and each box fits the
// screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <ostream>
#include <functional>
#include <memory>

#include "config_editor/frmVexaConfig.h"
#include "core/InstrumentTables.h"
#include "core/frmMessageBox.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Config.h"
#include "families/dorrun_sableon_kiro/DorrunSableonImages.h"
#include "families/vexalite_halvex/VexaLiteImages.h"
#include "sim/lib/DorrunSableonInstrument.h"
#include "sim/lib/KiroInstrument.h"
#include "sim/lib/VexaLiteInstrument.h"
#include "support/CaseNames.h"
#include "support/InfraredWindowTest.h"
#include "support/TextFit.h"

using namespace fenlor;
using namespace fenlor::test;
using Operation = frmDownload::Operation;

namespace {

// A simulated instrument of any infrared family, seen through its line.
class AnyInstrument {
public:
    using Maker = std::function<AnyInstrument()>;
    template <class Instrument, class Image>
    static Maker Of(std::function<Image()> image) {
        return [image] {
            auto instrument = std::make_shared<Instrument>(image());
            return AnyInstrument(instrument, &instrument->line());
        };
    }
    explicit AnyInstrument(const Maker& make) : AnyInstrument(make()) {}
    sim::InfraredInstrument& line() { return *line_; }

private:
    AnyInstrument(std::shared_ptr<void> owner, sim::InfraredInstrument* line) : owner_(std::move(owner)), line_(line) {}
    std::shared_ptr<void> owner_;
    sim::InfraredInstrument* line_;
};

const AnyInstrument::Maker VexaLiteSim = AnyInstrument::Of<sim::VexaLiteHalvexInstrument>(std::function(test::VexaLite));
const AnyInstrument::Maker Halvex3Sim = AnyInstrument::Of<sim::VexaLiteHalvexInstrument>(std::function(test::Halvex3));
// The same with what a configuration reads and checks besides the unit
// block: the version of the program memory, a serial number, the clock and
// the name lists.
sim::VexaLiteImage Configurable(sim::VexaLiteImage image) {
    image.otpVersion = "1.02";
    const int serialAt = image.model == VexaLiteModel ? 198 : 268;
    image.blocks[1].replace(serialAt, 4, test::Bytes({0x67, 0x12, 0, 0}));
    image.clock = test::Bytes({5, 30, 10, 13, 12, 1, 26});
    image.lists = QByteArray(15 * (HVX3VLUserCount + HVX3VLLocationCount), ' ');
    return image;
}
const AnyInstrument::Maker VexaLiteConfigSim = AnyInstrument::Of<sim::VexaLiteHalvexInstrument>(
    std::function([] { return Configurable(test::VexaLite()); }));
const AnyInstrument::Maker Halvex3ConfigSim = AnyInstrument::Of<sim::VexaLiteHalvexInstrument>(
    std::function([] { return Configurable(test::Halvex3()); }));
const AnyInstrument::Maker DorrunSim = AnyInstrument::Of<sim::DorrunSableonInstrument>(std::function(test::Dorrun));
const AnyInstrument::Maker SableonSim =
    AnyInstrument::Of<sim::DorrunSableonInstrument>(std::function([] { return test::Sableon("3.90"); }));
const AnyInstrument::Maker KiroProSim = AnyInstrument::Of<sim::KiroInstrument>(std::function(sim::KiroPro740));
const AnyInstrument::Maker KiroLtdSim = AnyInstrument::Of<sim::KiroInstrument>(std::function(sim::KiroLtd690));
const AnyInstrument::Maker KiroVisionEXSim =
    AnyInstrument::Of<sim::KiroInstrument>(std::function(sim::KiroVisionEXMethane));
const AnyInstrument::Maker KiroVisionIRSim = AnyInstrument::Of<sim::KiroInstrument>(std::function(sim::KiroVisionIR));

enum class Fault { Nak, Silence };

struct FailCase {
    const char* name;
    int listed;                  // the model the window lists
    AnyInstrument::Maker instrument;
    Operation operation;
    const char* letters;         // the command refused at every try, or never answered ("XXX": none)
    Fault fault;
    const char* status;          // the line the operation ends on
    const char* boxTitle;        // the box that tells the failure
    const char* windows = "";    // the windows it showed on the way, in order
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

// Each status line the window shows leaves it as it was: its size, every
// button on the screen and every text fitting. Each fault found is kept
// once, with the status line it came after.
class WindowKept {
public:
    explicit WindowKept(frmDownload& window) : window_(window), size_(window.size()) {
        connection_ = QObject::connect(&window, &frmDownload::StatusLineShown, [this](const QString& text) { Look(text); });
    }
    ~WindowKept() { QObject::disconnect(connection_); }
    WindowKept(const WindowKept&) = delete;
    WindowKept& operator=(const WindowKept&) = delete;

    void Look(const QString& after) {
        QStringList found = TextsThatDoNotFit(window_) + ButtonsOffScreen(window_);
        if (window_.size() != size_)
            found << QStringLiteral("the window is %1x%2, not %3x%4")
                         .arg(window_.width()).arg(window_.height()).arg(size_.width()).arg(size_.height());
        for (const QString& fault : found)
            if (!seen_.contains(fault)) {
                seen_ << fault;
                faults << "after \"" + after + "\": " + fault;
            }
    }
    QStringList faults;

private:
    frmDownload& window_;
    const QSize size_;
    QStringList seen_;
    QMetaObject::Connection connection_;
};

class FailedOperationTest : public InfraredWindowTest<AnyInstrument>, public ::testing::WithParamInterface<FailCase> {
protected:
    void Run(const FailCase& c) {
        Prepare(c.instrument, c.listed);
        window->show();
        QCoreApplication::processEvents();  // the window's activation runs before the operation
        windowsBefore = WindowsShown();
        kept = std::make_unique<WindowKept>(*window);
        instrument->line().setHandler(c.letters, [fault = c.fault](const QByteArray&) {
            return fault == Fault::Nak ? QByteArray("NAK") : QByteArray();
        });
        // A dialog the operation reaches asks for the upload.
        ModalResponderScope uploads([this](QDialog& dialog) {
            modalWindows << dialog.objectName();
            if (auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) form->CB[1]->click();
            dialog.hide();
            return 0;
        });
        window->RunOperation(c.operation);
        ExpectOperationEnded();
    }

    // The boxes as they would show without a test to answer them: each as
    // MsgBox draws it, and the program's own message window with the last
    // text it was given.
    QStringList BoxFaults() const {
        QStringList faults;
        for (const MsgBoxCall& box : Boxes()) faults << MessageBoxFaults(box);
        if (IsLoaded<frmMessageBox>()) {
            frmMessageBox& own = LoadedForm<frmMessageBox>();
            own.show();
            QCoreApplication::processEvents();
            faults << TextsThatDoNotFit(own) + ButtonsOffScreen(own);
            own.hide();
        }
        return faults;
    }

    // The windows on the screen, by name in order.
    static QStringList WindowsShown() {
        QStringList shown;
        for (const QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible()) shown << widget->objectName();
        shown.sort();
        return shown;
    }

    std::unique_ptr<WindowKept> kept;
    QStringList windowsBefore;  // on the screen as the operation began
};

const FailCase Cases[] = {
    // Vexa Lite and Halvex 3
    {"Vexa Lite download, unit block refused", VexaLiteModel, VexaLiteSim, Operation::Download, "RAE", Fault::Nak,
     " Vexa Lite Datalogger Download Error", "Datalogger Download Error"},
    {"Vexa Lite download, a Halvex 3 answering", VexaLiteModel, Halvex3Sim, Operation::Download, "XXX", Fault::Nak,
     " Vexa Lite Datalogger Download Error", "Datalogger Download Error"},
    {"Halvex 3 download, board check unanswered", Halvex3Model, Halvex3Sim, Operation::Download, "CKD",
     Fault::Silence, " Halvex 3 Datalogger Download Error", "Datalogger Download Error"},
    {"Vexa Lite configure, unit block refused", VexaLiteModel, VexaLiteSim, Operation::Configure, "RAE", Fault::Nak,
     " Vexa Lite Configuration Download Error", "Configuration Download Error"},
    {"Halvex 3 configure, a Vexa Lite answering", Halvex3Model, VexaLiteSim, Operation::Configure, "XXX", Fault::Nak,
     " Halvex 3 Configuration Download Error", "Configuration Download Error"},
    {"Vexa Lite set time, clock refused", VexaLiteModel, VexaLiteSim, Operation::SetTime, "STC", Fault::Nak,
     " Could NOT Set Time on the Vexa Lite", "Vexa Lite"},
    {"Halvex 3 set time, board check refused", Halvex3Model, Halvex3Sim, Operation::SetTime, "CKD", Fault::Nak,
     " Could NOT Set Time on the Halvex 3", "Halvex 3"},
    {"Halvex 3 clear, clear refused", Halvex3Model, Halvex3Sim, Operation::Clear, "CLD", Fault::Nak,
     " The Datalogger was NOT Cleared! ", "Halvex 3"},
    // Dorrun and Sableon
    {"Dorrun download, unit block refused", DorrunModel, DorrunSim, Operation::Download, "RAE", Fault::Nak,
     " Dorrun Datalogger Download Error", "Datalogger Download Error"},
    {"Sableon download, a KiroPro answering", SableonModel, KiroProSim, Operation::Download, "XXX", Fault::Nak,
     " Sableon Datalogger Download Error", "Datalogger Download Error"},
    {"Dorrun configure, unit block refused", DorrunModel, DorrunSim, Operation::Configure, "RAE", Fault::Nak,
     " Dorrun Configuration Download Error", "Configuration Download Error"},
    {"Sableon configure, clock unanswered", SableonModel, SableonSim, Operation::Configure, "RTC", Fault::Silence,
     " Sableon Configuration Download Error", "Configuration Download Error"},
    {"Dorrun set time, clock refused", DorrunModel, DorrunSim, Operation::SetTime, "STC", Fault::Nak,
     " Could NOT Set Time on the Dorrun", "Error Setting Instrument's Clock"},
    {"Dorrun clear, event log refused", DorrunModel, DorrunSim, Operation::Clear, "CLE", Fault::Nak,
     " The Datalogger was Cleared, but Clearing Eventlogger FAILED! ", "Dorrun"},
    // KiroPro, KiroLtd, KiroVision
    {"KiroPro download, unit block refused", KiroProModel, KiroProSim, Operation::Download, "RAE", Fault::Nak,
     " KiroPro Datalogger Download Error", "Datalogger Download Error"},
    {"KiroLtd download, event count refused", KiroLtdModel, KiroLtdSim, Operation::Download, "CKE", Fault::Nak,
     " KiroLtd Datalogger Download Error", "Datalogger Download Error"},
    {"KiroVision EX download, flash version refused", KiroVisionEXModel, KiroVisionEXSim, Operation::Download, "VFL",
     Fault::Nak, " KiroVision EX Datalogger Download Error", "Datalogger Download Error"},
    {"KiroPro configure, sensor block refused", KiroProModel, KiroProSim, Operation::Configure, "RAE", Fault::Nak,
     " KiroPro Configuration Download Error", "Configuration Download Error"},
    {"KiroPro configure, a Sableon answering", KiroProModel, SableonSim, Operation::Configure, "XXX", Fault::Nak,
     " KiroPro Configuration Download Error", "Configuration Download Error"},
    {"KiroVision IR set time, clock refused", KiroVisionIRModel, KiroVisionIRSim, Operation::SetTime, "STC",
     Fault::Nak, " Could NOT Set Time on the KiroVision IR", "Error Setting Instrument's Clock"},
    {"KiroLtd clear, event log refused", KiroLtdModel, KiroLtdSim, Operation::Clear, "CLE", Fault::Nak,
     " The Eventlogger was NOT Cleared! ", "KiroLtd"},
    // Uploads whose first block write is refused: the status line and the
    // box carry the whole block command, the longest texts these windows get.
    {"Vexa Lite upload, unit block refused", VexaLiteModel, VexaLiteConfigSim, Operation::Configure, "WAE", Fault::Nak,
     " Unable to Send New Vexa Lite Configuration", "Configuration Upload Error", "frmVexaConfig"},
    {"Halvex 3 upload, unit block refused", Halvex3Model, Halvex3ConfigSim, Operation::Configure, "WAE", Fault::Nak,
     " Unable to Send New Halvex 3 Configuration", "Configuration Upload Error", "frmVexaConfig"},
    {"Dorrun upload, unit block refused", DorrunModel, DorrunSim, Operation::Configure, "WAE", Fault::Nak,
     " Unable to Send New Dorrun Configuration", "Dorrun Configuration Upload Error", "frmVexaConfig"},
    {"KiroPro upload, unit block refused", KiroProModel, KiroProSim, Operation::Configure, "WAE", Fault::Nak,
     " Unable to Send New KiroPro Configuration", "KiroPro Configuration Upload Error", "frmVexaConfig"},
};

}  // namespace

TEST_P(FailedOperationTest, EndsRedWithItsBox) {
    const FailCase& c = GetParam();
    Run(c);
    EXPECT_EQ(Status(), QString::fromLatin1(c.status));
    EXPECT_EQ(StatusColour(), QColor(255, 0, 0));
    EXPECT_TRUE(BoxTitled(QString::fromLatin1(c.boxTitle))) << Prompts().join("\n").toStdString();
    // Nothing went on to a dialog or a session window but the configuration
    // dialog an upload starts from, and nothing is left open but the window.
    EXPECT_EQ(modalWindows.join(", "), QString::fromLatin1(c.windows));
    EXPECT_EQ(WindowsShown(), windowsBefore);
    // After the box was answered, and after the next status line.
    QCoreApplication::processEvents();  // the layout follows the last captions set
    kept->Look(QStringLiteral("the failure"));
    window->DisplayStatusLine(true, 0, QStringLiteral(" Establishing Connection with Vexa Lite, Please Wait..."));
    EXPECT_TRUE(kept->faults.isEmpty()) << kept->faults.join("\n").toStdString();
    const QStringList boxFaults = BoxFaults();
    EXPECT_TRUE(boxFaults.isEmpty()) << boxFaults.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryInfraredFamily, FailedOperationTest, ::testing::ValuesIn(Cases), test::CaseName<FailCase>);
