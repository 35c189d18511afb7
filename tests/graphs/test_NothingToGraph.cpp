// A session with records but no sensor to graph, as each family's Graphs
// button meets it: the user is told there is nothing to graph, and no empty
// graph window opens.
#include "GraphWindowFixture.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Graphs.h"
#include "families/vexa5/Vexa5_Graphs.h"
#include "families/vexaultra_kiroultra/VexaUltra_Graphs.h"
#include "graphs/GraphFamilies.h"
#include "support/CaseNames.h"
#include "support/LongestSessions.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

constexpr int Points = 30;

struct Case {
    const char* name;
    int model;
    std::function<void()> showGraph;  // as the summary's Graphs button
};

// Builds a one-session load for the given model with sensor option 3 cleared, then fills records 1
// to Points; slot 0 is left as loaded, so the records are counted from 1 as the session header's
// PointCount expects.
void VexaLiteFamily(int model) {
    HVX3VLSessionHeader header = MakeSession(model);
    // With this option zero and the other options as MakeSession leaves them, the session has no
    // sensor to graph.
    header.SensorOptions[3] = 0;
    header.PointCount = Points;
    LoadSessions({header});
    for (int i = 1; i <= Points; ++i) HVX3VLDataloggerRecords[std::size_t(i)] = GraphRecord(200 + i);
    TotalRecordCount = Points;
    HVX3_VL_ShowSessionGraph(HVX3_VL_ModelName(model), header, HVX3VLDataloggerRecords, 1);
}

// Clears every sensor flag and blanks the TOX2 name so that neither a flag nor a name offers a
// graph; the record vector holds Points + 1 entries, index 0 included.
void Vexa5() {
    V5SessionHeader h = LongestVexa5Header();
    h.SensorFlags = {};
    h.TOX2Name = "     ";
    h.PointCount = Points;
    std::vector<V5DataloggerRecord> records(Points + 1, LongestVexa5Record(100, 0));
    V5_ShowSessionGraph(h, records, 1);
}

// Fills the ring with records marked by a filler word, puts a start record in slot 0 and session
// records in slots 1 to Points.
void VexaUltra() {
    VUSessionHeader h = LongestVexaUltraHeader(false);
    h.SensorFlags = {};
    VUDataloggerRecord empty;
    empty.RecordWord = 0xDDDD;
    std::vector<VUDataloggerRecord> ring(VURecordSlots, empty);
    ring[0] = LongestVexaUltraRecord(100);
    ring[0].RecordWord = VUStartRecordKind | 1;
    for (int i = 1; i <= Points; ++i) ring[std::size_t(i)] = LongestVexaUltraRecord(100 + i);
    // Counts the start record too, hence Points + 1; TearDown sets this global back to zero.
    SessionPointCount = Points + 1;
    VU_ShowSessionGraph(h, ring);
}

void DorrunFamily(int model) {
    DRSBSessionHeader h = LongestDorrunHeader();
    h.SensorFlags = {};
    h.RecordCount = h.PointsReceived = Points;
    // Records 1 to Points carry session index 1, so they belong to the session passed as 1 below.
    DRSBDataloggerRecords.assign(Points + 1, {});
    for (int i = 1; i <= Points; ++i) DRSBDataloggerRecords[std::size_t(i)].SessionIndex = 1;
    DRSBTotalRecordCount = Points;
    DR_SB_ShowSessionGraph(model, GetInstrumentName(model), h, DRSBDataloggerRecords, 1);
}

const Case Cases[] = {
    {"VexaLite", VexaLiteModel, [] { VexaLiteFamily(VexaLiteModel); }},
    {"Halvex3", Halvex3Model, [] { VexaLiteFamily(Halvex3Model); }},
    {"Vexa5", 5, Vexa5},
    {"VexaUltra", 4, VexaUltra},
    {"Dorrun", 12, [] { DorrunFamily(12); }},
    {"Sableon", 8, [] { DorrunFamily(8); }},
};

class NothingToGraph : public GraphWindowTest, public ::testing::WithParamInterface<Case> {
protected:
    // Resets the globals the cases set, so that one family's session cannot leak into the next
    // case.
    void TearDown() override {
        GraphWindowTest::TearDown();
        ForgetLongestSessions();
        SessionPointCount = 0;
    }
};

}  // namespace

TEST_P(NothingToGraph, SaysSoAndOpensNoWindow) {
    const Case& c = GetParam();
    CurrentInstrumentType = c.model;
    QStringList windows;
    // Any dialog that opens is named here and closed at once, so an opened graph window fails the
    // test instead of blocking it.
    ModalResponderScope user([&windows](QDialog& dialog) {
        windows << dialog.objectName();
        dialog.close();
        return 0;
    });
    MsgBoxRecorder boxes;
    c.showGraph();

    EXPECT_TRUE(windows.isEmpty()) << windows.join(", ").toStdString();
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt, NothingToGraphText);
    EXPECT_EQ(boxes.calls()[0].title, "Display Graph Error");
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::Information);
    // The graph data flag must stay unset, so that nothing can later draw from the empty session.
    EXPECT_FALSE(GraphDataReady);
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, NothingToGraph, ::testing::ValuesIn(Cases), CaseName<Case>);
