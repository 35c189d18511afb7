#pragma once
// The session graph window over Vexa Lite and Halvex 3 sessions built by
// hand: their records go into the family's store, the family builds the
// graph arrays as the summary's Graphs button does, and the window opens
// offscreen over them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <functional>
#include <vector>

#include "core/AlarmSymbols.h"
#include "core/Global.h"
#include "core/GraphOptions.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Graphs.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "graphs/SessionChart.h"
#include "graphs/frmVexaLiteGraphs.h"
#include "platform/Forms.h"
#include "support/HVX3VLSessionFixtures.h"
#include "support/Responders.h"
#include "views/SessionViews.h"

namespace fenlor::test {

// A record of session 1 whose readings are all `value`, at 72 °F and 12.3 V.
inline HVX3VLDataloggerRecord GraphRecord(qint32 value) {
    HVX3VLDataloggerRecord r;
    r.SessionNumber = 1;
    r.TempBatteryWord = 0x7B48;
    for (qint32* field : {&r.O2Min, &r.O2Max, &r.O2Average, &r.LELPeak, &r.LELAverage, &r.HCPeak, &r.HCMin,
                          &r.HCAverage, &r.HCSTEL, &r.HCTWA, &r.TOX1Peak, &r.TOX1Min, &r.TOX1Average, &r.TOX1STEL,
                          &r.TOX1TWA, &r.TOX2Peak, &r.TOX2Min, &r.TOX2Average, &r.TOX2STEL, &r.TOX2TWA, &r.TOX3Peak,
                          &r.TOX3Min, &r.TOX3Average, &r.TOX3STEL, &r.TOX3TWA})
        *field = value;
    return r;
}

// `n` records whose readings climb by one tenth each: 0.0, 0.1, ...
inline std::vector<HVX3VLDataloggerRecord> RampRecords(int n) {
    std::vector<HVX3VLDataloggerRecord> records;
    for (int i = 0; i < n; ++i) records.push_back(GraphRecord(i));
    return records;
}

class GraphWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSummaryState();
        AppDir = app.path() + "/";
        IniPath = app.file("Fenlor.ini");
        GraphOptions = DefaultGraphOptions();
        ShowAllAlarmSymbols();
        SessionCaption = "Serial # 12345 Session 1 of 1";
        SessionStartedText = "3/1/2025 1:02:03 PM";
        SessionCompletedText = "3/1/2025 3:02:03 PM";
    }
    void TearDown() override {
        UnloadForm<frmVexaLiteGraphs>();
        CurrentInstrumentType = 0;
        GraphDataReady = false;
        SessionGraphArrays = GraphArrays();
        TotalRecordCount = 0;
        SessionCount = 0;
        GraphOptions = DefaultGraphOptions();
        Language = "English";
    }

    // The session of `model` logging the channels of `logged` (Logged::...)
    // with `records`, in the store and graphed. `header` may be set up first.
    void LoadSession(int model, quint8 logged, const std::vector<HVX3VLDataloggerRecord>& records) {
        header.SensorOptions[3] = logged;
        header.PointCount = qint32(records.size());
        LoadSessions({header});
        for (std::size_t i = 0; i < records.size(); ++i) HVX3VLDataloggerRecords[i + 1] = records[i];
        TotalRecordCount = qint16(records.size());
        CurrentInstrumentType = model;
        CurrentSessionIndex = 1;
        MsgBoxRecorder quiet;
        ASSERT_TRUE(HVX3_VL_LoadGraphArrays(HVX3_VL_ModelName(model), header, HVX3VLDataloggerRecords, 1));
        GraphDataReady = true;
    }

    // Stores the options in the settings file, which the window reads.
    static void SaveOptions(const std::function<void(GraphOptionsRecord&)>& change) {
        change(GraphOptions);
        ASSERT_TRUE(WriteIniFile());
    }

    // The window over the session loaded, shown offscreen (not modal, so a
    // test drives it directly; the dialogs it opens go to the responders).
    frmVexaLiteGraphs& Open() {
        frmVexaLiteGraphs& window = LoadedForm<frmVexaLiteGraphs>();
        window.show();
        QApplication::processEvents();
        return window;
    }

    static SessionChart* Chart(frmVexaLiteGraphs& window, const char* gas) {
        auto* chart = window.findChild<SessionChart*>(QStringLiteral("gra_%1").arg(gas));
        EXPECT_NE(chart, nullptr) << gas;
        return chart;
    }
    static QAction* Item(frmVexaLiteGraphs& window, const QString& name) {
        auto* item = window.findChild<QAction*>(name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item;
    }
    static QStringList Legends(const SessionChart* chart) {
        QStringList legends;
        for (const ChartSet& set : chart->drawnScene().sets) legends << set.legend;
        return legends;
    }

    TempAppDir app;
    HVX3VLSessionHeader header = MakeSession(VexaLiteModel);
};

}  // namespace fenlor::test
