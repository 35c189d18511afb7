/*
 * Shows one chart per logged gas, tiled over the window, with the session comment in a column at
 * the right edge. Form_Load loads the session from its family, sets texts, size, settings and the
 * menu rows for the model, tiles the charts and draws each graph. Resize events chain through
 * eventFilter: the row places the comment, which resizes pic_Graphs, which re-places the graphs.
 * The Graph menu's enable states, Zoomed, GraphAvailable, FullSizeGraph and fullSizeShown_ are
 * shared by the zoom, full-size and restore handlers. Opening the Graph menu or any of its
 * submenus first restores every graph armed for a zoom that was never drawn.
 */
#include "graphs/frmVexaLiteGraphs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "graphs/GraphCommentColumn.h"
#include "graphs/GraphZoom.h"
#include "graphs/SessionChart.h"
#include "graphs/Vexa5Graphs.h"
#include "graphs/frmGraphDescription.h"
#include "graphs/frmGraphOptions.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/MenuBar.h"
#include "platform/WaitCursor.h"

namespace fenlor {

namespace {

// Row index of the Restore and Print submenus that stands for every graph at once.
constexpr int AllGraphs = 6;
constexpr int KiroProModel = 9, KiroLtdModel = 10, KiroVisionEXModel = 13, KiroVisionIRModel = 14;

// The menu rows a model's sessions can have a graph for.
std::array<bool, GraphSlot::Count> ModelGraphRows(int model) {
    // Rows follow slot order O2, LEL, HC, TOX1, TOX2, TOX3: models 1, 4, 8 and 12 lack HC and
    // TOX3, model 5 lacks HC only, single-graph models keep only TOX1, and every other model keeps
    // all six.
    switch (model) {
    case 1:
    case 4:
    case 8:
    case 12: return {true, true, false, true, true, false};
    case 5: return {true, true, false, true, true, true};
    case KiroProModel:
    case KiroVisionEXModel:
    case KiroVisionIRModel: return {false, false, false, true, false, false};
    default: return {true, true, true, true, true, true};
    }
}

// Non-finite values give 0, and clamping to the int range keeps the cast defined for huge values.
int NearestInt(double value) {
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return std::isfinite(value) ? int(std::clamp(std::nearbyint(value), lo, hi)) : 0;
}

// Used both for the menu row captions and for the chart object names.
const char* const SlotNames[GraphSlot::Count] = {"O2", "LEL", "HC", "TOX1", "TOX2", "TOX3"};

}  // namespace

bool IsSingleGraphModel(int model) {
    return model == KiroProModel || model == KiroVisionEXModel || model == KiroVisionIRModel;
}

// The LEL slot is named CH4 when the session flags it, else by UITexts[360]; every other slot uses
// the session's own name.
QString GraphGasName(const GraphSession& session, int slot) {
    if (slot == GraphSlot::LEL) return session.LELIsCH4 ? QStringLiteral("CH4") : UITexts[360];
    return session.Names[std::size_t(slot)];
}

// Unloading first makes the next load construct the window, so Form_Load runs again for the
// session now chosen.
void ShowSessionGraphWindow() {
    // Each showing loads the window afresh for the session shown.
    UnloadForm<frmVexaLiteGraphs>();
    ShowModal(LoadedForm<frmVexaLiteGraphs>());
}

// ---- Construction -----------------------------------------------------------------------------

frmVexaLiteGraphs::frmVexaLiteGraphs(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint) {
    setObjectName("frmVexaLiteGraphs");
    setWindowTitle("Session Graph");
    SetGraphWindowLook(*this);
    // Menus and charts are built before the layout uses them and before Form_Load, which enables,
    // captions and draws them.
    BuildMenus();
    BuildCharts();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(mnuBar);
    layout->addWidget(graphsRow_);
    Form_Load();
}

frmVexaLiteGraphs::~frmVexaLiteGraphs() { ReleaseFormSlot(this); }

// Graph menu rows by index: 0 Restore, 1 Zoom, 2 Full Size, 4 Print, 6 Save, 8 the options dialog,
// 10 close; 3, 5, 7 and 9 are separators.
void frmVexaLiteGraphs::BuildMenus() {
    mnuBar = new MenuBar(this);
    mnuBar->setObjectName("mnuBar");
    mnuGraph = mnuBar->addMenu(QString());
    mnuGraph->setObjectName("mnuGraph");
    const auto submenu = [this](int index, const char* name) {
        QMenu* menu = mnuGraph->addMenu(QString());
        menu->setObjectName(QLatin1String(name));
        mnuGraphItem[std::size_t(index)] = menu->menuAction();
        // Opening a submenu is opening the Graph menu too: a pending zoom ends.
        connect(menu, &QMenu::aboutToShow, this, [this, index] { mnuGraphItem_Click(index); });
        return menu;
    };
    // Rows past the six slots, the "all graphs" rows, get empty text here and their caption in
    // FormTextTranslation; each row's click passes its index to the given handler.
    const auto rows = [this](QMenu* menu, auto& items, const char* name, void (frmVexaLiteGraphs::*click)(int)) {
        for (int i = 0; i < int(items.size()); ++i) {
            QAction* row = menu->addAction(i < GraphSlot::Count ? QStringLiteral("&%1 Graph").arg(SlotNames[i]) : QString());
            row->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
            connect(row, &QAction::triggered, this, [this, click, i] { (this->*click)(i); });
            items[std::size_t(i)] = row;
        }
    };
    mnuRestore = submenu(0, "mnuRestore");
    rows(mnuRestore, mnuRestoreItem, "mnuRestoreItem", &frmVexaLiteGraphs::mnuRestoreItem_Click);
    mnuZoom = submenu(1, "mnuZoom");
    rows(mnuZoom, mnuZoomItem, "mnuZoomItem", &frmVexaLiteGraphs::mnuZoomItem_Click);
    mnuFullSize = submenu(2, "mnuFullSize");
    rows(mnuFullSize, mnuFullSizeItem, "mnuFullSizeItem", &frmVexaLiteGraphs::mnuFullSizeItem_Click);
    mnuGraphItem[3] = mnuGraph->addSeparator();
    mnuPrint = submenu(4, "mnuPrint");
    rows(mnuPrint, mnuPrintItem, "mnuPrintItem", &frmVexaLiteGraphs::mnuPrintItem_Click);
    mnuGraphItem[5] = mnuGraph->addSeparator();
    // The two Save rows start as slot captions and are renamed by FormTextTranslation: row 0 saves
    // to a file, row 1 copies to the clipboard.
    mnuSave = submenu(6, "mnuSave");
    rows(mnuSave, mnuSaveItem, "mnuSaveItem", &frmVexaLiteGraphs::mnuSaveItem_Click);
    mnuGraphItem[7] = mnuGraph->addSeparator();
    mnuGraphItem[8] = mnuGraph->addAction(QString());
    mnuGraphItem[9] = mnuGraph->addSeparator();
    mnuGraphItem[10] = mnuGraph->addAction(QString());
    for (int index : {8, 10})
        connect(mnuGraphItem[std::size_t(index)], &QAction::triggered, this, [this, index] { mnuGraphItem_Click(index); });
    for (int i = 0; i < int(mnuGraphItem.size()); ++i)
        mnuGraphItem[std::size_t(i)]->setObjectName(QStringLiteral("mnuGraphItem(%1)").arg(i));
    // Index −1 matches neither 8 nor 10, so opening the menu only ends pending zooms.
    connect(mnuGraph, &QMenu::aboutToShow, this, [this] { mnuGraphItem_Click(-1); });
    // Restore rows start disabled; a zoom or full-size view enables its row.
    for (QAction* row : mnuRestoreItem) row->setEnabled(false);
}

void frmVexaLiteGraphs::BuildCharts() {
    graphsRow_ = new QWidget(this);
    // Both widgets are watched for resizes, which eventFilter answers by re-placing the comment
    // and the graphs.
    graphsRow_->installEventFilter(this);
    pic_Graphs = new QWidget(graphsRow_);
    pic_Graphs->setObjectName("pic_Graphs");
    pic_Graphs->installEventFilter(this);
    pic_Comment = new GraphCommentColumn(graphsRow_);
    pic_Comment->setObjectName("pic_Comment");
    for (int slot = 0; slot < GraphSlot::Count; ++slot) {
        auto* chart = new SessionChart(pic_Graphs);
        chart->setObjectName(QStringLiteral("gra_%1").arg(SlotNames[slot]));
        SetPlainChartFont(*chart);
        // The window shows the comment once, beside all its graphs.
        chart->setRightTitleApart(true);
        // Hidden until ArrangeSessionGraphs gives the chart a tile.
        chart->hide();
        // Each chart's mouse signals go to the band handlers with the chart's slot captured; a
        // move passes only its position.
        connect(chart, &SessionChart::pressed, this,
                [this, slot](int x, int y, int point, double value) { Band_Press(slot, {x, y}, point, value); });
        connect(chart, &SessionChart::moved, this, [this, slot](int x, int y, int, double) { Band_Move(slot, {x, y}); });
        connect(chart, &SessionChart::released, this,
                [this, slot](int x, int y, int point, double value) { Band_Release(slot, {x, y}, point, value); });
        connect(chart, &SessionChart::doubleClicked, this, [this, slot] { Graph_DblClick(slot); });
        gra[std::size_t(slot)] = chart;
    }
}

// ---- Loading ----------------------------------------------------------------------------------

void frmVexaLiteGraphs::Form_Load() {
    WaitCursor wait;
    // The Restore and Save heads stay disabled until a zoom, restore or full-size view changes
    // them.
    mnuGraphItem[0]->setEnabled(false);
    mnuGraphItem[6]->setEnabled(false);
    if (HelpFileExists) HelpContextID = 1040;
    // The session must be loaded before the title, menu rows and tiles, which all read it.
    LoadCommonSESSIONData();
    FormTextTranslation();
    SizeGraphForm();
    // Only the [Graph] section is read again: no other setting is reset.
    ReadGraphSettings();
    SetModelMenuRows();
    ArrangeSessionGraphs();
    // Each slot starts as available before this load draws its graphs.
    GraphAvailable.fill(true);
    DrawEachGraph();
    // A single graph is the one to save from the start, once it is drawn.
    if (IsSingleGraphModel(CurrentInstrumentType)) mnuGraphItem[6]->setEnabled(GraphAvailable[GraphSlot::TOX1]);
    ShowStatus(20, QString());
}

void frmVexaLiteGraphs::LoadCommonSESSIONData() {
    const GraphFamily* family = FindGraphFamily(CurrentInstrumentType);
    // Without a family, or a family with no session function, the window works on an empty
    // session.
    Session = family && family->Session ? family->Session() : GraphSession();
    LELIsCH4 = Session.LELIsCH4;
    LELName = GraphGasName(Session, GraphSlot::LEL);
}

void frmVexaLiteGraphs::FormTextTranslation() {
    const int model = CurrentInstrumentType;
    // The KiroPro and KiroLtd share one window title name.
    const QString name = model == KiroProModel || model == KiroLtdModel ? QStringLiteral("KiroPro/Ltd")
                                                                          : GetInstrumentName(model);
    setWindowTitle(name + " " + Session.SessionCaption + " - [" + Session.SessionStartedText + " to " +
                   Session.SessionCompletedText + "]");
    SetFormIconForType(this, model);
    mnuGraph->setTitle(UITexts[551]);
    // Captions of the Graph menu rows; zero entries are the separators, which keep no text.
    static constexpr int captions[11] = {552, 553, 554, 0, 555, 0, 556, 0, 557, 0, 558};
    for (int i = 0; i < 11; ++i)
        if (captions[i] != 0) mnuGraphItem[std::size_t(i)]->setText(UITexts[captions[i]]);
    mnuRestoreItem[AllGraphs]->setText(UITexts[559]);
    mnuPrintItem[AllGraphs]->setText(UITexts[559]);
    mnuSaveItem[0]->setText(UITexts[560]);
    mnuSaveItem[1]->setText(UITexts[561]);
}

void frmVexaLiteGraphs::SizeGraphForm() {
    // The window takes the primary screen's free area, then is maximized; with no primary screen
    // only the maximizing happens.
    if (const QScreen* screen = QApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

// Shows or hides each slot's Restore, Zoom, Full Size and Print rows by model; Save rows are not
// slot rows and stay as they are.
void frmVexaLiteGraphs::SetModelMenuRows() {
    const int model = CurrentInstrumentType;
    const std::array<bool, GraphSlot::Count> rows = ModelGraphRows(model);
    for (int slot = 0; slot < GraphSlot::Count; ++slot)
        for (QAction* row : {mnuRestoreItem[std::size_t(slot)], mnuZoomItem[std::size_t(slot)],
                             mnuFullSizeItem[std::size_t(slot)], mnuPrintItem[std::size_t(slot)]})
            row->setVisible(rows[std::size_t(slot)]);
    if (!IsSingleGraphModel(model)) return;
    mnuRestoreItem[AllGraphs]->setVisible(false);
    mnuPrintItem[AllGraphs]->setVisible(false);
    mnuGraphItem[2]->setEnabled(false);
    // FullSizeGraph counts from 1, so a single-graph model starts with TOX1 as the graph the Save
    // commands use.
    FullSizeGraph = GraphSlot::TOX1 + 1;
}

// ---- Tiles ------------------------------------------------------------------------------------

void frmVexaLiteGraphs::ArrangeSessionGraphs() {
    // Cleared so later resizes tile the graphs again rather than keep one full size.
    fullSizeShown_ = false;
    // The seventh channel of a Halvex 3 has no graph and takes no tile.
    const int count = int(std::count(Session.Has.begin(), Session.Has.end(), true));
    const std::vector<QRect> tiles = SessionGraphSlots(count, pic_Graphs->size());
    std::size_t next = 0;
    for (int slot = 0; slot < GraphSlot::Count; ++slot) {
        SessionChart* chart = gra[std::size_t(slot)];
        // Slots the session lacks, and any past the tiles SessionGraphSlots returned, are hidden.
        if (!Session.Has[std::size_t(slot)] || next >= tiles.size()) {
            chart->hide();
            continue;
        }
        chart->setGeometry(tiles[next++]);
        chart->show();
    }
}

void frmVexaLiteGraphs::ShowFullSize(int slot) {
    for (int other = 0; other < GraphSlot::Count; ++other)
        if (other != slot) gra[std::size_t(other)]->hide();
    // The chosen chart takes the whole graph area while every other chart is hidden.
    gra[std::size_t(slot)]->setGeometry(pic_Graphs->rect());
    gra[std::size_t(slot)]->show();
    fullSizeShown_ = true;
}

void frmVexaLiteGraphs::PlaceGraphs() {
    if (fullSizeShown_)
        ShowFullSize(FullSizeGraph - 1);
    else
        ArrangeSessionGraphs();
}

// The comment takes the width its turned lines need at the window's right
// edge; the graphs the rest.
void frmVexaLiteGraphs::PlaceComment() {
    const QSize row = graphsRow_->size();
    // Never wider than the row; a comment needing no width is hidden and the graphs take the whole
    // row.
    const int width = std::min(pic_Comment->widthFor(row.height()), row.width());
    pic_Comment->setGeometry(row.width() - width, 0, width, row.height());
    pic_Comment->setVisible(width > 0);
    pic_Graphs->setGeometry(0, 0, row.width() - width, row.height());
}

bool frmVexaLiteGraphs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == graphsRow_) PlaceComment();
        // Placing the comment resizes pic_Graphs, whose own resize then re-places the graphs.
        if (watched == pic_Graphs) PlaceGraphs();
    }
    return QDialog::eventFilter(watched, event);
}

void frmVexaLiteGraphs::ClearAllGraphs() {
    for (SessionChart* chart : gra) chart->clear();
}

void frmVexaLiteGraphs::DrawEachGraph() {
    DrawO2Graph();
    DrawLELGraph();
    DrawHCGraph();
    DrawTOX1Graph();
    DrawTOX2Graph();
    DrawTOX3Graph();
    // The comment column shows text only when GraphCommentsDisplay is 1 and is emptied otherwise;
    // it is placed after, because its width depends on the text.
    pic_Comment->setComment(GraphOptions.GraphCommentsDisplay == 1 ? Session.GraphComment : QString());
    PlaceComment();
}

void frmVexaLiteGraphs::DrawAllGraphs() {
    DrawEachGraph();
    // After redrawing, every graph is restored to its full axis and the menus to the tiled state.
    mnuRestoreItem_Click(AllGraphs);
}

// ---- The Y axis -------------------------------------------------------------------------------

void frmVexaLiteGraphs::FindMinMaxTicks(int sensor) {
    // Sensor numbers order the gases differently from slots: sensor 2 is TOX1 and 5 is HC; a
    // sensor outside 0..5 is clamped to that range.
    static constexpr int slotOfSensor[] = {GraphSlot::O2,   GraphSlot::LEL,  GraphSlot::TOX1,
                                           GraphSlot::TOX2, GraphSlot::TOX3, GraphSlot::HC};
    const int slot = slotOfSensor[std::clamp(sensor, 0, 5)];
    const GraphGasLevels& levels = Session.Levels[std::size_t(slot)];
    // Uses this drawing's options, not GraphOptions itself.
    const GraphOptionsRecord& o = drawOptions_;
    static constexpr int GraphOptionsRecord::*userLimits[GraphSlot::Count][3] = {
        {&GraphOptionsRecord::O2GraphMax, &GraphOptionsRecord::O2GraphMin, &GraphOptionsRecord::O2GraphTickInterval},
        {&GraphOptionsRecord::LELGraphMax, &GraphOptionsRecord::LELGraphMin, &GraphOptionsRecord::LELGraphTickInterval},
        {&GraphOptionsRecord::HCGraphMax, &GraphOptionsRecord::HCGraphMin, &GraphOptionsRecord::HCGraphTickInterval},
        {&GraphOptionsRecord::TOX1GraphMax, &GraphOptionsRecord::TOX1GraphMin,
         &GraphOptionsRecord::TOX1GraphTickInterval},
        {&GraphOptionsRecord::TOX2GraphMax, &GraphOptionsRecord::TOX2GraphMin,
         &GraphOptionsRecord::TOX2GraphTickInterval},
        {&GraphOptionsRecord::TOX3GraphMax, &GraphOptionsRecord::TOX3GraphMin,
         &GraphOptionsRecord::TOX3GraphTickInterval},
    };
    AxisScaleRequest request;
    request.sensor = sensor;
    request.highPoint = o.HighPoint;
    request.userDefined = o.UserDefined;
    request.userMax = o.*userLimits[slot][0];
    request.userMin = o.*userLimits[slot][1];
    request.userTicks = o.*userLimits[slot][2];
    // Sessions whose levels are in hundredths pad the axis by 0.1, others by 0.5.
    request.pad = levels.hundredths ? 0.1 : 0.5;
    request.series = gasRanges_[std::size_t(slot)];
    request.extensions = extensionRanges_[std::size_t(slot)];
    const auto shown = [&](qint32 level) {
        // A level of zero or below means no alarm and gives NaN; others are divided down, so 250
        // with a divisor of 10 gives 25, and an HC level shown by volume is further divided by
        // 10000.
        double value = level > 0 ? level / levels.divisor : std::numeric_limits<double>::quiet_NaN();
        if (slot == GraphSlot::HC && o.ViewHCDataByVolume) value /= 10000;
        return value;
    };
    request.alarmLow = shown(levels.alarmLow);
    request.alarmHigh = shown(levels.alarmHigh);
    const AxisScale scale = ScaleGraphAxis(request);
    GraphYMax = scale.max;
    GraphYMin = scale.min;
    GraphYTicks = scale.ticks;
}

// ---- Graph menu -------------------------------------------------------------------------------

void frmVexaLiteGraphs::mnuGraphItem_Click(int index) {
    // Opening the menu ends a zoom that was armed but never drawn.
    bool restored = false;
    for (int slot = 0; slot < GraphSlot::Count; ++slot) {
        if (!gra[std::size_t(slot)]->zoomArmed()) continue;
        RestoreGraph(slot);
        restored = true;
    }
    if (restored) EnableRestoreHead();
    // Row 8 redraws only when the options dialog reports a change, re-reading the settings first.
    if (index == 8) {
        OpenGraphOptionsDialog();
        if (!GraphOptions.Changed) return;
        WaitCursor wait;
        ReadGraphSettings();
        ClearAllGraphs();
        DrawAllGraphs();
    } else if (index == 10) {
        close();
    }
}

void frmVexaLiteGraphs::EnableRestoreHead() {
    // Only the six slot rows decide the head; the "all graphs" row is left out.
    const bool any = std::any_of(mnuRestoreItem.begin(), mnuRestoreItem.begin() + GraphSlot::Count,
                                 [](const QAction* row) { return row->isEnabled(); });
    mnuGraphItem[0]->setEnabled(any);
}

void frmVexaLiteGraphs::mnuZoomItem_Click(int index) {
    // Arms the chart for a rubber band; the zoom row stays disabled and restoring all stays
    // unavailable until the graph is restored.
    gra[std::size_t(index)]->setZoomArmed(true);
    Zoomed[std::size_t(index)] = true;
    mnuGraphItem[0]->setEnabled(true);
    mnuZoomItem[std::size_t(index)]->setEnabled(false);
    mnuRestoreItem[std::size_t(index)]->setEnabled(true);
    mnuRestoreItem[AllGraphs]->setEnabled(false);
}

void frmVexaLiteGraphs::mnuFullSizeItem_Click(int index) {
    mnuGraphItem[0]->setEnabled(true);
    // Full size enables Save, which then acts on this graph, and disables the Full Size head until
    // a restore.
    mnuGraphItem[2]->setEnabled(false);
    mnuGraphItem[6]->setEnabled(true);
    mnuRestoreItem[std::size_t(index)]->setEnabled(true);
    // While one graph fills the window, only its zoom row is enabled, and only if it is not zoomed
    // already.
    for (int slot = 0; slot < GraphSlot::Count; ++slot)
        mnuZoomItem[std::size_t(slot)]->setEnabled(slot == index && !Zoomed[std::size_t(slot)]);
    FullSizeGraph = index + 1;
    // Disarms a pending zoom on the graph shown full size.
    gra[std::size_t(index)]->setZoomArmed(false);
    ShowFullSize(index);
}

void frmVexaLiteGraphs::mnuRestoreItem_Click(int index) {
    const bool single = IsSingleGraphModel(CurrentInstrumentType);
    // Any restore returns to the tiled layout, even restoring one graph, so the Save head is
    // disabled and full size is offered again except on single-graph models.
    RestoreFullSizeMenu();
    mnuGraphItem[2]->setEnabled(!single);
    mnuGraphItem[6]->setEnabled(false);
    mnuGraphItem[1]->setEnabled(true);
    // Zoom rows are reset for graphs the session has that drew, except on a single-graph model
    // whose FullSizeGraph is 0.
    if (FullSizeGraph != 0 || !single)
        for (int slot = 0; slot < GraphSlot::Count; ++slot)
            mnuZoomItem[std::size_t(slot)]->setEnabled(Session.Has[std::size_t(slot)] &&
                                                       GraphAvailable[std::size_t(slot)]);
    ArrangeSessionGraphs();
    if (index == AllGraphs)
        RestoreAllGraphs();
    else
        RestoreGraph(index);
    EnableRestoreHead();
}

// Full size is offered for every graph that was drawn.
void frmVexaLiteGraphs::RestoreFullSizeMenu() {
    for (int slot = 0; slot < GraphSlot::Count; ++slot)
        if (Session.Has[std::size_t(slot)] && GraphAvailable[std::size_t(slot)])
            mnuFullSizeItem[std::size_t(slot)]->setEnabled(true);
}

// The band, armed zoom and Zoomed flag are cleared even for a graph that did not draw; only a
// drawn graph gets its X range, saved full axis and time labels back.
void frmVexaLiteGraphs::RestoreGraph(int slot) {
    WaitCursor wait;
    mnuRestoreItem[std::size_t(slot)]->setEnabled(false);
    SessionChart* chart = gra[std::size_t(slot)];
    chart->setZoomArmed(false);
    chart->setBand(QRect());
    BandDragging = false;
    Zoomed[std::size_t(slot)] = false;
    if (!GraphAvailable[std::size_t(slot)]) return;
    ChartScene& scene = chart->scene();
    scene.xMin = 0;
    scene.xMax = std::max(GraphPointsDrawn[std::size_t(slot)] - 1, 0);
    const AxisScale& full = fullScales_[std::size_t(slot)];
    scene.yMax = full.max;
    scene.yMin = full.min;
    scene.yTicks = full.ticks;
    for (int k = 0; k < ChartScene::LabelCount; ++k)
        scene.xLabels[std::size_t(k)] = SessionGraphArrays.GraphTimeLabels[std::size_t(k + 1)];
    chart->draw();
}

void frmVexaLiteGraphs::RestoreAllGraphs() {
    // Slots the session lacks are skipped, leaving their Restore rows as they were.
    for (int slot = 0; slot < GraphSlot::Count; ++slot)
        if (Session.Has[std::size_t(slot)]) RestoreGraph(slot);
}

void frmVexaLiteGraphs::mnuSaveItem_Click(int index) {
    if (index == 0)
        SaveGraphToFile();
    else
        SaveGraphToClipboard();
}

void frmVexaLiteGraphs::mnuPrintItem_Click(int index) {
    if (index == AllGraphs)
        PrintALLGraphs();
    else
        PrintGraph(index);
}

// ---- Zoom -------------------------------------------------------------------------------------

void frmVexaLiteGraphs::Band_Press(int slot, const QPoint& at, int point, double value) {
    BandDragging = true;
    // The start point and its value, rounded to an int, are kept for ZoomOfBand at release.
    BandStart = at;
    BandStartPoint = point;
    BandStartValue = NearestInt(value);
    // Only a band that starts inside the plot area can zoom.
    bandStartInPlot_ = gra[std::size_t(slot)]->layout().plot().contains(at);
}

void frmVexaLiteGraphs::Band_Move(int slot, const QPoint& at) {
    if (!BandDragging) return;
    // Normalized, so a band dragged left or up is drawn as well.
    gra[std::size_t(slot)]->setBand(QRect(BandStart, at).normalized());
}

void frmVexaLiteGraphs::Band_Release(int slot, const QPoint& at, int point, double value) {
    if (!BandDragging) return;
    BandDragging = false;
    SessionChart* chart = gra[std::size_t(slot)];
    // The band is erased on every release, whether or not it zooms.
    chart->setBand(QRect());
    // A band that leaves the plot, or spans too little, changes nothing.
    if (!bandStartInPlot_ || !chart->layout().plot().contains(at)) return;
    const BandZoom zoom =
        ZoomOfBand({BandStartPoint, BandStartValue}, {point, NearestInt(value)}, GraphPointsDrawn[std::size_t(slot)]);
    if (!zoom.zoomsX && !zoom.zoomsY) return;
    ChartScene& scene = chart->scene();
    if (zoom.zoomsY) {
        scene.yMax = zoom.yMax;
        scene.yMin = zoom.yMin;
        // The O2 graph keeps its tick count when zoomed; every other graph takes 5 ticks.
        if (slot != GraphSlot::O2) scene.yTicks = 5;
    }
    if (zoom.zoomsX) {
        // ZoomOfBand's points count from 1, the scene's X from 0.
        scene.xMin = zoom.firstPoint - 1;
        scene.xMax = zoom.lastPoint - 1;
        const std::array<QString, 6> labels = ZoomTimeLabels(SessionGraphArrays, zoom.firstPoint, zoom.lastPoint,
                                                            GraphDecimated[std::size_t(slot)]);
        std::copy(labels.begin(), labels.end(), scene.xLabels.begin());
    }
    // Disarmed after one band; Zoomed stays set until the graph is restored.
    chart->setZoomArmed(false);
    chart->draw();
}

// ---- Comment ----------------------------------------------------------------------------------

void frmVexaLiteGraphs::Graph_DblClick(int) {
    // Whatever the dialog did, the session is reloaded, so a changed comment appears, and every
    // graph is re-tiled, redrawn and restored.
    frmGraphDescription dialog(this);
    ShowModal(dialog);
    WaitCursor wait;
    LoadCommonSESSIONData();
    ArrangeSessionGraphs();
    ClearAllGraphs();
    DrawAllGraphs();
}

void frmVexaLiteGraphs::closeEvent(QCloseEvent* event) {
    // Releases the form's slot on close, as the destructor does.
    ReleaseFormSlot(this);
    QDialog::closeEvent(event);
}

}  // namespace fenlor
