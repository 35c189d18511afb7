// Every byte the docked families write reaches the instrument before the
// port empties its output, takes a new speed or closes: whole operations
// run against the simulated instruments, which read late once the session
// has begun (so an ACK and the next request wait in the line together),
// while the port's every write, drain, purge, settings change and close is
// recorded. No step may come while written bytes have not drained, and the
// instrument must hear every answer the program owed it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <memory>
#include <ostream>

#include "config_editor/frmVexaConfig.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/frmMain.h"
#include "families/docked/DockedSims.h"
#include "families/vexaultra_kiroultra/VexaUltra_QC.h"
#include "link/frmDownload.h"
#include "link/frmQCMessage.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "support/CaseNames.h"
#include "desktop/Waits.h"
#include "support/LineRecorder.h"
#include "support/Responders.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using Operation = frmDownload::Operation;

namespace {

constexpr int Port = 29;
constexpr int Vexa5 = test::DockedVexa5, VexaUltra = test::DockedVexaUltra, KiroUltra = test::DockedKiroUltra,
              VexaPlus = test::DockedVexaPlus;
constexpr quint32 Start = 0x38CAD49D;
// How late a busy instrument reads what the program sent: longer than the
// program takes from one write to the next, well within its answer waits.
constexpr int ReadLateMs = 15;

// A docked instrument with a session to download besides its configuration.
// Once the session has begun it is busy: it reads late.
struct Dock : test::Dock {
    explicit Dock(int model) : test::Dock(model, Port) {
        if (v5) {
            v5->setHeader(0, sim::Vexa5Instrument::Header(1, 1201, 60, Start, Start + 0x400));
            v5->setRecord(0, sim::Vexa5Instrument::Record(0xE001, 0));
            for (int i = 1; i <= 5; ++i) v5->setRecord(i, sim::Vexa5Instrument::Record(1, qint16(200 + i)));
        }
        if (vu) {
            vu->setHeader(0, sim::VexaUltraInstrument::Header(1, 1201, 60, Start, Start + 60));
            vu->placeSession(1, 0, 100);
            vu->qcBlock() = QByteArray(VUQCBlockLong, '\0');
        }
        if (ku) {
            sim::KiroUltraInstrument::Session session;
            session.stopHalfSeconds = 2 * 1704067200u;
            session.readings.assign(10, 20);
            ku->setRing(sim::KiroUltraInstrument::Ring({session}));
            return;
        }
        sim::DockedInstrument* line = base;
        QObject::connect(line, &sim::DockedInstrument::requestHeard, line,
                         [line](const QByteArray&) { line->setReadDelayMs(ReadLateMs); });
    }
};

struct DrainCase {
    const char* name;
    int model;
    Operation operation;
    const char* settings;
    // What the operation must have done, so the run is known to be whole.
    std::function<bool(const Dock&)> done;
    bool qc = false;
};

void PrintTo(const DrainCase& c, std::ostream* os) { *os << c.name; }

const QList<DrainCase>& Cases() {
    static const QList<DrainCase> cases = {
        {"Vexa 5 download", Vexa5, Operation::Download, "38400,N,8,1",
         [](const Dock&) { return SessionCount == 1; }},
        {"Vexa 5 configure and upload", Vexa5, Operation::Configure, "38400,N,8,1",
         [](const Dock& d) { return d.base->frames().size() >= 2; }},
        {"Vexa 5 set time", Vexa5, Operation::SetTime, "38400,N,8,1",
         [](const Dock& d) { return !d.base->frames().isEmpty(); }},
        {"Vexa Ultra download", VexaUltra, Operation::Download, "38400,N,8,1",
         [](const Dock&) { return SessionCount == 1; }},
        {"Vexa Ultra configure and upload", VexaUltra, Operation::Configure, "38400,N,8,1",
         [](const Dock& d) { return d.base->frames().size() >= 2; }},
        {"Vexa Plus QC download, closed right behind the last ACK", VexaPlus, Operation::Configure, "38400,N,8,1",
         [](const Dock&) { return ProgramEnded; }, true},
        {"Kiro Ultra download at 300 then 1200 baud", KiroUltra, Operation::Download, "4800,N,8,1",
         [](const Dock& d) { return d.ku->commands() == QList<int>{55, 149}; }},
    };
    return cases;
}

class WrittenBytesLeave : public ::testing::TestWithParam<DrainCase> {
protected:
    void SetUp() override {
        test::PrepareDockedLink(app.path() + "/");
        VURefDate = QDate(1990, 1, 1);
        SessionCount = 0;
        SetInputBoxResponder([](const InputBoxCall&) { return std::optional<QString>(); });
    }
    void TearDown() override {
        SetInputBoxResponder({});
        QcEdition = false;
        ProgramEnded = false;
        CancelRequested = false;
        SessionDataSaved = true;
        UnloadForm<frmVexaSummary>();
        UnloadForm<frmVexaConfig>();
        UnloadForm<frmDownload>();
        SessionCount = 0;
        LinkTimeScale = 1.0;
    }

    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    // The configuration dialog uploads what it read; the QC question is
    // answered "3.00 or later", after which the instrument ends the session
    // itself and the port closes right behind the last ACK.
    test::ModalResponderScope modal{[](QDialog& dialog) {
        if (auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) form->CB[1]->click();
        if (auto* question = dynamic_cast<frmQCMessage*>(&dialog)) question->CB[2]->click();
        return 0;
    }};
};

}  // namespace

TEST_P(WrittenBytesLeave, NoWriteIsDiscardedOrReclockedAndTheInstrumentHearsEveryAnswer) {
    const DrainCase& c = GetParam();
    Dock dock(c.model);
    frmDownload& window = LoadedForm<frmDownload>();
    FoundInstrumentCount = 1;
    FoundInstruments[1] = {c.model, Port, c.settings};
    window.lst_Instruments->clear();
    window.lst_Instruments->addItem(QStringLiteral("instrument on COM%1:").arg(Port));
    window.lst_Instruments->setCurrentRow(0);
    QcEdition = c.qc;

    test::LineRecorder line(*LoadedForm<frmMain>().MhComm1);
    window.RunOperation(c.operation);

    ASSERT_TRUE(c.done(dock)) << window.lbl_Inprogress->text().toStdString();
    EXPECT_TRUE(line.faults.isEmpty()) << line.faults.join("\n").toStdString();
    EXPECT_GT(line.writes, 0);
    EXPECT_GT(line.drains, 0);
    EXPECT_GT(line.closes, 0);
    if (c.model == KiroUltra) return;
    // The instrument reads late: what the program wrote last (the ACK of
    // the last block, "EX") comes to it after the port has closed.
    const sim::DockedInstrument& base = *dock.base;
    EXPECT_TRUE(desktop::WaitUntil([&] { return base.acksHeard() + base.naksHeard() == base.blocksSent(); }, 2000, desktop::LookAgainMs))
        << base.acksHeard() << " ACKs and " << base.naksHeard() << " NAKs for " << base.blocksSent() << " blocks";
    EXPECT_TRUE(base.turnsBroken().isEmpty()) << base.turnsBroken().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(DockedOperations, WrittenBytesLeave, ::testing::ValuesIn(Cases()), test::CaseName<DrainCase>);
