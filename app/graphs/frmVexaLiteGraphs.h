#pragma once
#include <QDialog>
#include <QPoint>
#include <array>

#include "core/GraphOptions.h"
#include "graphs/GraphFamilies.h"
#include "graphs/GraphScaling.h"

class QAction;
class QMenu;
class QMenuBar;

namespace fenlor {

class GraphCommentColumn;
class SessionChart;

// The session graph window: one graph per gas the session logged, tiled
// over the window, drawn from SessionGraphArrays and the session the
// family describes (GraphFamilies.h). Each graph can be zoomed by a
// rectangle, shown full size, restored, printed, saved as a picture or
// copied; a double-click edits the session comment, which the window shows
// once at its right edge and each printed graph at its right.
class frmVexaLiteGraphs : public QDialog {
    Q_OBJECT
public:
    explicit frmVexaLiteGraphs(QWidget* parent = nullptr);
    ~frmVexaLiteGraphs() override;

    void FormTextTranslation();
    void SizeGraphForm();
    // The session shown, from its family: titles, sensors, comment and levels.
    void LoadCommonSESSIONData();
    // The Y axis of a gas (sensor 0 O2, 1 LEL, 2 TOX1, 3 TOX2, 4 TOX3, 5 HC)
    // from the series its last drawing drew, into GraphYMax, GraphYMin and
    // GraphYTicks.
    void FindMinMaxTicks(int sensor);
    // Puts the graphs of the session into their tiles, the others out of sight.
    void ArrangeSessionGraphs();
    void ClearAllGraphs();
    void DrawAllGraphs();

    void DrawO2Graph();
    void DrawLELGraph();
    void DrawHCGraph();
    void DrawTOX1Graph();
    void DrawTOX2Graph();
    void DrawTOX3Graph();

    // Gives graph `slot` its whole time range and axis again.
    void RestoreGraph(int slot);
    void RestoreAllGraphs();
    void RestoreFullSizeMenu();
    void PrintGraph(int slot);
    void PrintALLGraphs();
    void SaveGraphToFile();
    void SaveGraphToClipboard();

    // Menu and chart handlers, public so that callers and tests can raise them
    // as the controls do. Rows are graph slots (0 O2 ... 5 TOX3; 6 all).
    void mnuGraphItem_Click(int index);
    void mnuRestoreItem_Click(int index);
    void mnuZoomItem_Click(int index);
    void mnuFullSizeItem_Click(int index);
    void mnuPrintItem_Click(int index);
    void mnuSaveItem_Click(int index);
    void Graph_DblClick(int slot);

    // ---- Window state ---------------------------------------------------------------
    GraphSession Session;  // as the family described it at load
    bool LELIsCH4 = false;
    QString LELName;
    // 0 tiled; 1..6 the graph (O2 ... TOX3) last shown full size, which the
    // Save commands use.
    int FullSizeGraph = 0;
    double GraphYMax = 1, GraphYMin = 0;
    int GraphYTicks = 1;
    std::array<bool, GraphSlot::Count> GraphAvailable{};
    std::array<int, GraphSlot::Count> GraphPointsDrawn{};
    std::array<bool, GraphSlot::Count> GraphDecimated{};
    // From arming a zoom on the graph until it is restored.
    std::array<bool, GraphSlot::Count> Zoomed{};
    int HelpContextID = 0;

    // ---- Controls -------------------------------------------------------------------
    QMenuBar* mnuBar = nullptr;
    QMenu* mnuGraph = nullptr;
    std::array<QAction*, 11> mnuGraphItem{};
    QMenu* mnuRestore = nullptr;
    QMenu* mnuZoom = nullptr;
    QMenu* mnuFullSize = nullptr;
    QMenu* mnuPrint = nullptr;
    QMenu* mnuSave = nullptr;
    std::array<QAction*, 7> mnuRestoreItem{};
    std::array<QAction*, 6> mnuZoomItem{};
    std::array<QAction*, 6> mnuFullSizeItem{};
    std::array<QAction*, 7> mnuPrintItem{};
    std::array<QAction*, 2> mnuSaveItem{};
    QWidget* pic_Graphs = nullptr;  // the client area the graphs are tiled over
    std::array<SessionChart*, GraphSlot::Count> gra{};  // gra_O2 ... gra_TOX3
    GraphCommentColumn* pic_Comment = nullptr;  // right of the graphs, as wide as the comment needs

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildCharts();
    void Form_Load();
    void SetModelMenuRows();
    void EnableRestoreHead();
    void ShowFullSize(int slot);
    void PlaceGraphs();
    void PlaceComment();
    void DrawEachGraph();

    // Drawing (frmVexaLiteGraphs_Draw.cpp).
    void DrawGasGraph(int slot);
    void DrawGasSeries(int slot);
    void ShowGraphNotAvailable(int slot, const QString& text);
    void ReportDrawingFailure(int slot, int number);
    void SetGasMenuCaptions(int slot, const QString& name);
    void ShowProgress(const QString& name, int percent);
    void ShowStatus(int action, const QString& text) const;

    // The rubber band of an armed graph.
    void Band_Press(int slot, const QPoint& at, int point, double value);
    void Band_Move(int slot, const QPoint& at);
    void Band_Release(int slot, const QPoint& at, int point, double value);

    // Printing (frmVexaLiteGraphs_Output.cpp).
    bool PrintCharts(const std::vector<int>& shown);

    GraphOptionsRecord drawOptions_;  // GraphOptions with this drawing's own changes
    std::array<ReadingRange, GraphSlot::Count> gasRanges_;   // each gas's series as last drawn
    std::array<std::vector<ReadingRange>, GraphSlot::Count> extensionRanges_;
    std::array<AxisScale, GraphSlot::Count> fullScales_;      // each graph's axis before any zoom
    bool fullSizeShown_ = false;
    QWidget* graphsRow_ = nullptr;  // the graphs and their comment

    bool BandFirstMove = false;
    bool BandDragging = false;
    QPoint BandStart, BandLast;
    int BandStartPoint = 0, BandStartValue = 0;
    bool bandStartInPlot_ = false;
};

// Opens the session graph window over SessionGraphArrays for the session shown.
void ShowSessionGraphWindow();

// The gas name of a graph slot as the session names it (the LEL slot's is
// "LEL" or "CH4").
QString GraphGasName(const GraphSession& session, int slot);

// The KiroPro and KiroVision show their one sensor as the TOX1 graph alone.
bool IsSingleGraphModel(int model);

}  // namespace fenlor
