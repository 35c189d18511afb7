// A family that exists only in this test plugs into the shared windows through
// their registries alone: it is downloaded from the search-results window over
// a simulated instrument, its data file is opened from the main window, and
// its sessions are shown and paged in the summary window and its alarm
// settings window. No shared window's file names it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "core/Global.h"
#include "core/frmMain.h"
#include "link/CommandExchange.h"
#include "link/Instrument_IO_Codec.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "sim/lib/InfraredInstrument.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/SummaryFamilies.h"
#include "views/frmVexaAlarms.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;

namespace {

// The test family stands in for the KiroVision IR (model 14): an unframed
// infrared model whose own family this program does not register here.
constexpr int TrialModel = 14;
const QString TrialName = QStringLiteral("KiroVision IR");
constexpr int SimPort = 11;

// The family's own store: one location per session.
QStringList TrialSessions;

void ShowTrialSession() {
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    form.fra_Selected_Session->setTitle(QStringLiteral("Trial %1 of %2").arg(CurrentSessionIndex).arg(SessionCount));
    form.txt_Location->setText(TrialSessions.value(CurrentSessionIndex - 1));
}

// Lists the sessions and shows the first, as a family does after a download or an open.
void ShowTrialSessions() {
    CurrentInstrumentType = TrialModel;
    SessionCount = qint16(TrialSessions.size());
    CurrentSessionIndex = 1;
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    form.cbo_DL_Sessions->clear();
    form.cbo_DL_Sessions->addItems(TrialSessions);
    form.cbo_DL_Sessions->setCurrentIndex(0);
    ShowTrialSession();
    ShowModal(form);
}

void DownloadTrial(frmDownload& window, int model) {
    if (window.IR_DEVICE_Connect(GetInstrumentName(model), 0) != 0) return;
    CommandExchange::Reply reply;
    {
        OperationScope scope;
        reply = CommandExchange(window).Run(StrToHex("LST"));
    }
    window.IR_DEVICE_Disconnect();
    if (reply.status != CommandExchange::Replied) return;
    TrialSessions = reply.text.mid(3).split(',');
    ShowTrialSessions();
}

void OpenTrialFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    TrialSessions = QString::fromLatin1(file.readAll()).trimmed().split('\n');
    ShowTrialSessions();
}

void RegisterTrialFamily() {
    FamilyOperations operations;
    operations.Download = DownloadTrial;
    RegisterFamilyOperations(TrialModel, operations);
    frmMain::RegisterDataFileReader(".TRL", OpenTrialFile);
    SummaryFamily family;
    family.ShowSession = ShowTrialSession;
    family.FillAlarmSettings = [](frmVexaAlarms& form) { form.txt_O2_High->setText(" 23.5 %"); };
    RegisterSummaryFamily(TrialName, family);
}

// What the summary showed each time the test looked.
struct Seen {
    QString heading, location;
    bool operator==(const Seen&) const = default;
};
Seen Look(const frmVexaSummary& form) { return {form.fra_Selected_Session->title(), form.txt_Location->text()}; }

class PluggedInFamily : public ::testing::Test {
protected:
    void SetUp() override {
        AppDir = app.path() + "/";
        test::LoadEnglishTables();
        LinkTimeScale = 0.2;
        UseIrSock = false;
        WindowsName = "Windows_NT";  // no wake-up burst
        RegisterTrialFamily();
    }
    void TearDown() override {
        SessionDataSaved = true;
        UnloadForm<frmVexaAlarms>();
        UnloadForm<frmVexaSummary>();
        if (IsLoaded<frmDownload>()) LoadedForm<frmDownload>().WindowBusy = false;
        UnloadForm<frmDownload>();
        UnloadForm<frmMain>();
        RegisterSummaryFamily(TrialName, {});
        test::RestoreFamilyRegistries();
        LinkTimeScale = 1.0;
    }

    // The search-results window lists one instrument of the test family.
    static frmDownload& ListTrialInstrument() {
        frmDownload& window = LoadedForm<frmDownload>();
        FoundInstrumentCount = 1;
        FoundInstruments[1] = {TrialModel, SimPort, "38400,N,8,1"};
        window.lst_Instruments->addItem("trial instrument");
        window.lst_Instruments->setCurrentRow(0);
        window.CommandBtnEnable();
        return window;
    }

    // The user looks at the summary, pages once with Next and opens the alarm settings.
    QList<Seen> BrowseSummary() {
        QList<Seen> seen;
        test::ModalResponderScope user([&](QDialog& dialog) {
            if (dialog.objectName() == "frmVexaAlarms") {
                alarmHigh = static_cast<frmVexaAlarms&>(dialog).txt_O2_High->text();
                return 0;
            }
            if (dialog.objectName() != "frmVexaSummary") return 0;
            auto& form = static_cast<frmVexaSummary&>(dialog);
            seen << Look(form);
            form.CB[1]->click();  // Next
            seen << Look(form);
            form.CB[6]->click();  // the alarm settings
            dialog.hide();
            return 0;
        });
        action();
        return seen;
    }

    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    std::function<void()> action;
    QString alarmHigh;
};

}  // namespace

TEST_F(PluggedInFamily, IsDownloadedThroughTheSearchResultsWindowAndShownInTheSummary) {
    sim::InfraredInstrument instrument(sim::WireProfile::Unframed);
    instrument.registerAsComPort(SimPort);
    instrument.setHandler("LST", [](const QByteArray&) { return QByteArray("ACKSHAFT 3,YARD"); });
    frmDownload& window = ListTrialInstrument();

    action = [&] { window.CBDownload->click(); };
    const QList<Seen> seen = BrowseSummary();

    EXPECT_TRUE(instrument.commandLetters().contains("LST"));
    EXPECT_EQ(seen, (QList<Seen>{{"Trial 1 of 2", "SHAFT 3"}, {"Trial 2 of 2", "YARD"}}));
    EXPECT_EQ(alarmHigh, " 23.5 %");
    EXPECT_EQ(CurrentInstrumentType, TrialModel);
}

TEST_F(PluggedInFamily, IsOpenedFromItsDataFileInTheMainWindow) {
    const QString path = app.path() + "/site.trl";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("TANK 7\nGATE\n");
    file.close();
    frmMain& main = LoadedForm<frmMain>();

    action = [&] { main.FileOpen(path); };
    const QList<Seen> seen = BrowseSummary();

    EXPECT_EQ(seen, (QList<Seen>{{"Trial 1 of 2", "TANK 7"}, {"Trial 2 of 2", "GATE"}}));
    EXPECT_EQ(alarmHigh, " 23.5 %");
}

// With no operations registered, the window says the model is not served.
TEST_F(PluggedInFamily, AnEmptySlotIsRefusedWithAMessage) {
    ClearFamilyOperations();
    frmDownload& window = ListTrialInstrument();
    window.CBDownload->click();
    ASSERT_FALSE(boxes.calls().isEmpty());
    EXPECT_TRUE(boxes.calls().last().prompt.contains("cannot do that for the KiroVision IR yet"));
}
