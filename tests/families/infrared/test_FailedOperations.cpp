// Every infrared family's operations, failing against the simulated
// instrument: one command is refused at every try, or never answered, and
// the operation must end on a red status line of its own, with a box that
// says what failed, whatever its ending (the standby above all) showed
// after the failure.
#include <gtest/gtest.h>

#include <QPushButton>
#include <ostream>
#include <functional>
#include <memory>

#include "config_editor/frmVexaConfig.h"
#include "core/InstrumentTables.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/dorrun_sableon_kiro/DorrunSableonImages.h"
#include "families/vexalite_halvex/VexaLiteImages.h"
#include "sim/lib/DorrunSableonInstrument.h"
#include "sim/lib/KiroInstrument.h"
#include "sim/lib/VexaLiteInstrument.h"
#include "support/CaseNames.h"
#include "support/InfraredWindowTest.h"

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
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class FailedOperationTest : public InfraredWindowTest<AnyInstrument>, public ::testing::WithParamInterface<FailCase> {
protected:
    void Run(const FailCase& c) {
        Prepare(c.instrument, c.listed);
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
};

}  // namespace

TEST_P(FailedOperationTest, EndsRedWithItsBox) {
    const FailCase& c = GetParam();
    Run(c);
    EXPECT_EQ(Status(), QString::fromLatin1(c.status));
    EXPECT_EQ(StatusColour(), QColor(255, 0, 0));
    EXPECT_TRUE(BoxTitled(QString::fromLatin1(c.boxTitle))) << Prompts().join("\n").toStdString();
    // Nothing went on to a dialog or a session window.
    EXPECT_TRUE(modalWindows.isEmpty()) << modalWindows.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryInfraredFamily, FailedOperationTest, ::testing::ValuesIn(Cases), test::CaseName<FailCase>);
