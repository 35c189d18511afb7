// The data table windows and event lists of every family, opened from the
// summary window as a user opens them, with the longest texts their cells
// can hold: every heading and cell drawn whole on one line, and an event
// list wide enough to show all its columns without scrolling sideways, as far
// as the screen allows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <functional>

#include "core/AlarmSymbols.h"
#include "core/Global.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"
#include "families/vexa5/Vexa5_Link.h"
#include "families/vexa5/Vexa5_Summary.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "families/vexaultra_kiroultra/KiroUltra_Summary.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "families/vexaultra_kiroultra/VexaUltra_Summary.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "support/GridTexts.h"
#include "support/HVX3VLSessionFixtures.h"
#include "support/LongestSessions.h"
#include "support/Responders.h"
#include "support/TextFit.h"
#include "views/frmKIRODtable.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// The summary window's Table button.
constexpr int TableButton = 3;

class TableWindowTexts : public ::testing::Test {
protected:
    TableWindowTexts() {
        LoadEnglishTables();
        ShowAllAlarmSymbols();
        ResetSummaryState();
        FirmwareVersion = 2.0f;  // the Vexa Lite reads methane in % by volume
    }
    ~TableWindowTexts() override {
        SessionPointCount = SessionCount = 0;
        CurrentInstrumentType = 0;
        TableDataReady = false;
        FirmwareVersion = firmware_;
        UnloadForm<frmVexaLiteDtable>();
        UnloadForm<frmKIRODtable>();
        UnloadForm<frmVexaSummary>();
        ForgetLongestSessions();
    }

    // Shows the summary of the session stored for `model`, presses its
    // Table button and hands each window that opens from it to `look`.
    static void OpenTable(int model, const std::function<void()>& showSummary,
                          const std::function<void(QDialog&)>& look) {
        SessionCount = 1;
        CurrentInstrumentType = qint16(model);
        ModalResponderScope answer([&](QDialog& dialog) {
            if (auto* summary = qobject_cast<frmVexaSummary*>(&dialog))
                summary->CB[TableButton]->click();
            else
                look(dialog);
            dialog.hide();
            return 0;
        });
        showSummary();
    }

    TempAppDir app_;
    MsgBoxRecorder boxes_;
    float firmware_ = FirmwareVersion;
};

// The texts of the table window that do not fit, and those of its grid that
// do not show whole on one line, on its first page and on its last, where
// the sessions below keep their longest values.
QStringList TableFaults(QDialog& dialog) {
    QStringList faults = TextsThatDoNotFit(dialog);
    if (auto* table = qobject_cast<frmVexaLiteDtable*>(&dialog)) {
        faults << TextsNotOnOneLine(*table->grd_Sessions);
        table->TableBottom(CurrentInstrumentType);
        QApplication::processEvents();
        faults << TextsThatDoNotFit(dialog) << TextsNotOnOneLine(*table->grd_Sessions);
    }
    if (auto* table = qobject_cast<frmKIRODtable*>(&dialog)) faults << TextsNotOnOneLine(*table->grd_Sessions);
    return faults;
}

// A Kiro Ultra (or Ozvi Ultra) session logged a quarter-hour apart, whose
// TWA over the whole session is the widest number its table shows.
void StoreLongestKiroUltra(bool oxygen) {
    KUHeader = LongestKiroUltraHeader(oxygen);
    KU_NoteModel(KUHeader);
    KUSessions = {LongestKiroUltraSession(KUHeader, 900)};
}

struct TableCase {
    const char* what;
    int model;
    std::function<void()> store;
    std::function<void()> showSummary;
};

TEST_F(TableWindowTexts, EveryFamilysTableShowsEachTextWholeOnOneLine) {
    const auto kiro = [](bool methane) {
        return [methane] {
            StoreLongestKiroSession(0);
            if (methane) KPSessions[1].OptionBytes = {0x01, 0x00};
        };
    };
    const auto showKiro = [](int model) { return [model] { KP_KVL_KVR_ShowDownloadedSessions(model); }; };
    const auto showDorrun = [](int model) { return [model] { DR_SB_ShowDownloadedSessions(model); }; };
    const auto vexaLite = [](int model, bool ch4) {
        return [model, ch4] { ASSERT_TRUE(HVX3_VL_StoreDatalogger(LongestHVX3VLSession(model, ch4))); };
    };
    const std::vector<TableCase> cases = {
        {"Vexa Lite", VexaLiteModel, vexaLite(VexaLiteModel, false), VL_ShowDownloadedSessions},
        {"Halvex 3 on methane", Halvex3Model, vexaLite(Halvex3Model, true), HVX3_ShowDownloadedSessions},
        {"Vexa 5", V5ModelCode,
         [] {
             const V5Logged longest = LongestVexa5Session();
             V5Sessions = longest.sessions;
             V5DataloggerRecords = longest.records;
         },
         V5_ShowDownloadedSessions},
        {"Vexa Ultra", VUModelCode, [] { StoreLongestVexaUltraSession(); }, VU_ShowDownloadedSessions},
        {"Dorrun", DorrunModel, [] { StoreLongestDorrunSession(0); }, showDorrun(DorrunModel)},
        {"Sableon", SableonModel, [] { StoreLongestDorrunSession(0); }, showDorrun(SableonModel)},
        {"KiroPro", KiroProModel, kiro(false), showKiro(KiroProModel)},
        {"KiroLtd", KiroLtdModel, kiro(false), showKiro(KiroLtdModel)},
        {"KiroVision EX on methane", KiroVisionEXModel, kiro(true), showKiro(KiroVisionEXModel)},
        {"KiroVision IR", KiroVisionIRModel, kiro(false), showKiro(KiroVisionIRModel)},
        {"Kiro Ultra", KUModelCode, [] { StoreLongestKiroUltra(false); }, KU_ShowDownloadedSessions},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.what);
        TableDataReady = false;
        c.store();
        QStringList faults;
        int tables = 0;
        OpenTable(c.model, c.showSummary, [&](QDialog& dialog) {
            ++tables;
            faults << TableFaults(dialog);
        });
        EXPECT_EQ(tables, 1);
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults, the first:\n"
                                      << faults.mid(0, 8).join("\n").toStdString();
        ForgetLongestSessions();
        KUSessions.clear();
    }
}

// The Kiro Ultra and Ozvi Ultra log one sensor: their few columns show
// whole, the widest TWA included, without scrolling sideways.
TEST_F(TableWindowTexts, TheKiroUltraTableShowsItsColumnsWithoutScrollingSideways) {
    for (const bool oxygen : {false, true}) {
        SCOPED_TRACE(oxygen ? "Ozvi Ultra" : "Kiro Ultra");
        StoreLongestKiroUltra(oxygen);
        QStringList outOfView;
        QRect window, screen;
        OpenTable(KUModelCode, KU_ShowDownloadedSessions, [&](QDialog& dialog) {
            outOfView = ColumnsOutOfView(*static_cast<frmKIRODtable&>(dialog).grd_Sessions);
            window = dialog.frameGeometry();
            screen = dialog.screen()->availableGeometry();
        });
        EXPECT_TRUE(outOfView.isEmpty()) << outOfView.join("\n").toStdString();
        EXPECT_TRUE(screen.contains(window));
        UnloadForm<frmKIRODtable>();
        KUSessions.clear();
    }
}

}  // namespace
