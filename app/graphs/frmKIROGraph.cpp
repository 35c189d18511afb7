/*
 * Shows one session chart in a maximized modal dialog, with a Graph menu to zoom, restore, print,
 * save as a picture or to the clipboard, open the graph options and exit. The constructor builds
 * the menu and chart and routes the chart's press, move, release and double-click signals to the
 * band and comment handlers. Form_Load then fetches the details through the supplied callback,
 * sets captions, reads the graph settings and draws. A rubber-band zoom runs ZoomGraph (arm),
 * Band_Press, Band_Move and Band_Release. RestoreGraph puts back every drawn point and the axis
 * from FindMinMaxTicks. KUGraphAvailable, KUGraphDrawn and GraphPointsDrawn gate printing and
 * restoring.
 */
#include "graphs/frmKIROGraph.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "graphs/GraphZoom.h"
#include "graphs/SessionChart.h"
#include "graphs/Vexa5Graphs.h"
#include "graphs/frmGraphDescription.h"
#include "graphs/frmGraphOptions.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/MenuBar.h"
#include "platform/Printers.h"
#include "platform/RuntimeError.h"
#include "platform/SafeFile.h"
#include "platform/WaitCursor.h"

namespace fenlor {

namespace {

namespace Item {
// Indices into mnuGraphItem, which are also menu positions: slots 2, 4, 6 and 8 hold the
// separators.
enum : int { Zoom = 0, Restore = 1, Print = 3, Save = 5, Options = 7, Exit = 9 };
}  // namespace Item

// Error number shown in the message when printing fails.
constexpr int PrinterError = 482;
// Ask before overwriting, no read-only box, the folder must exist; a new
// file may always be named.
constexpr int SaveDialogFlags = 6150;
// Breaks lines inside the message box texts.
const QString CrLf = QStringLiteral("\r\n");

// Rounds with std::nearbyint, which ties to even under the default mode (2.5 gives 2), and clamps
// before the cast so 1e20 gives INT_MAX instead of overflowing; NaN and infinities give 0.
int NearestInt(double value) {
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return std::isfinite(value) ? int(std::clamp(std::nearbyint(value), lo, hi)) : 0;
}

}  // namespace

// The window lives on the stack, so it is destroyed once the modal loop returns.
void ShowKiroGraphWindow(std::function<KiroGraphDetails()> details) {
    frmKIROGraph window(std::move(details));
    ShowModal(window);
}

// ---- Construction and loading -----------------------------------------------------------------

frmKIROGraph::frmKIROGraph(std::function<KiroGraphDetails()> details, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      details_(std::move(details)) {
    setObjectName("frmKIROGraph");
    setWindowTitle("Kiro Ultra Session Graph");
    SetGraphWindowLook(*this);
    BuildMenus();
    gra_Graph1 = new SessionChart(this);
    gra_Graph1->setObjectName("gra_Graph1");
    SetPlainChartFont(*gra_Graph1);
    // The chart reports pixel coordinates plus the data point and value under them; moving uses
    // only the pixels.
    connect(gra_Graph1, &SessionChart::pressed, this,
            [this](int x, int y, int point, double value) { Band_Press({x, y}, point, value); });
    connect(gra_Graph1, &SessionChart::moved, this, [this](int x, int y, int, double) { Band_Move({x, y}); });
    connect(gra_Graph1, &SessionChart::released, this,
            [this](int x, int y, int point, double value) { Band_Release({x, y}, point, value); });
    connect(gra_Graph1, &SessionChart::doubleClicked, this, [this] { Graph_DblClick(); });
    // No margins, with the menu bar held by the layout, so the chart fills the rest of the window.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(mnuBar);
    layout->addWidget(gra_Graph1);
    // Runs last because it sets captions on the menu actions and draws on the chart built above.
    Form_Load();
}

void frmKIROGraph::BuildMenus() {
    mnuBar = new MenuBar(this);
    mnuBar->setObjectName("mnuBar");
    mnuGraph = mnuBar->addMenu(QString());
    mnuGraph->setObjectName("mnuGraph");
    // Adds one clickable action, gives it its shortcut and stores it at its Item index so the
    // click handler gets that index back.
    const auto item = [this](int index, const QKeySequence& shortcut) {
        QAction* action = mnuGraph->addAction(QString());
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, [this, index] { mnuGraphItem_Click(index); });
        mnuGraphItem[std::size_t(index)] = action;
    };
    item(Item::Zoom, QKeySequence(Qt::CTRL | Qt::Key_M));
    item(Item::Restore, QKeySequence(Qt::CTRL | Qt::Key_R));
    // Separators are stored too, so every slot is filled before the naming loop below walks all
    // ten.
    mnuGraphItem[2] = mnuGraph->addSeparator();
    item(Item::Print, QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuGraphItem[4] = mnuGraph->addSeparator();
    mnuSave = mnuGraph->addMenu(QString());
    mnuSave->setObjectName("mnuSave");
    // The Save slot holds the submenu's own action, so setting its text names the submenu.
    mnuGraphItem[Item::Save] = mnuSave->menuAction();
    for (int i = 0; i < 2; ++i) {
        mnuSaveItem[std::size_t(i)] = mnuSave->addAction(QString());
        mnuSaveItem[std::size_t(i)]->setObjectName(QStringLiteral("mnuSaveItem(%1)").arg(i));
        connect(mnuSaveItem[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuSaveItem_Click(i); });
    }
    mnuGraphItem[6] = mnuGraph->addSeparator();
    item(Item::Options, QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuGraphItem[8] = mnuGraph->addSeparator();
    item(Item::Exit, QKeySequence());
    for (int i = 0; i < int(mnuGraphItem.size()); ++i)
        mnuGraphItem[std::size_t(i)]->setObjectName(QStringLiteral("mnuGraphItem(%1)").arg(i));
    // Checked while a zoom band is armed.
    mnuGraphItem[Item::Zoom]->setCheckable(true);
}

void frmKIROGraph::Form_Load() {
    WaitCursor wait;
    // With no callback the details keep their defaults.
    Details = details_ ? details_() : KiroGraphDetails();
    LoadFormTranslation();
    setWindowTitle(Details.ModelName + UITexts[563] + " - " + Details.SessionCaption);
    // Restore stays off until ZoomGraph arms a zoom.
    mnuGraphItem[Item::Restore]->setEnabled(false);
    SizeGraph();
    FormDefaults();
    DrawGraph();
}

void frmKIROGraph::LoadFormTranslation() {
    mnuGraph->setTitle(UITexts[551]);
    static constexpr std::pair<int, int> captions[] = {{Item::Zoom, 553},  {Item::Restore, 552}, {Item::Print, 555},
                                                       {Item::Save, 556},  {Item::Options, 557}, {Item::Exit, 558}};
    for (const auto& [index, text] : captions) mnuGraphItem[std::size_t(index)]->setText(UITexts[text]);
    mnuSaveItem[0]->setText(UITexts[560]);
    mnuSaveItem[1]->setText(UITexts[561]);
}

void frmKIROGraph::SizeGraph() {
    // Without a primary screen only the maximized state is applied.
    if (const QScreen* screen = QApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

void frmKIROGraph::FormDefaults() {
    // Only the [Graph] section is read again: no other setting is reset.
    ReadGraphSettings();
    // PrintGraphs refuses to print until this is set.
    KUGraphAvailable = true;
}

void frmKIROGraph::ShowStatus(int action, const QString& text) const {
    // Does nothing when no family matches the current instrument type or the family has no status
    // handler.
    const GraphFamily* family = FindGraphFamily(CurrentInstrumentType);
    if (family && family->ShowStatus) family->ShowStatus(action, text);
}

// ---- Menu -------------------------------------------------------------------------------------

void frmKIROGraph::mnuGraphItem_Click(int index) {
    switch (index) {
    case Item::Zoom: ZoomGraph(); break;
    case Item::Restore: RestoreGraph(); break;
    case Item::Print: PrintGraphs(); break;
    case Item::Options: {
        OpenGraphOptionsDialog();
        // OK in the options dialog sets Changed and Cancel clears it; the close box leaves its
        // last value, so redrawing here follows that value.
        if (!GraphOptions.Changed) return;
        WaitCursor wait;
        // The [Graph] settings are read again before redrawing so the new options take effect.
        FormDefaults();
        ClearGraph();
        DrawGraph();
        break;
    }
    case Item::Exit: close(); break;
    default: break;
    }
}

void frmKIROGraph::mnuSaveItem_Click(int index) {
    // Item 0 saves a picture file; any other index copies to the clipboard.
    if (index == 0)
        SaveGraph();
    else
        SaveGraphToClipboard();
}

void frmKIROGraph::ClearGraph() { gra_Graph1->clear(); }

// ---- Zoom -------------------------------------------------------------------------------------

void frmKIROGraph::ZoomGraph() {
    gra_Graph1->setZoomArmed(true);
    mnuGraphItem[Item::Zoom]->setChecked(true);
    // Zoom is disabled while armed, so only Restore can end the zoom state.
    mnuGraphItem[Item::Zoom]->setEnabled(false);
    mnuGraphItem[Item::Restore]->setEnabled(true);
}

void frmKIROGraph::RestoreGraph() {
    WaitCursor wait;
    gra_Graph1->setZoomArmed(false);
    gra_Graph1->setBand(QRect());
    BandDragging = false;
    mnuGraphItem[Item::Zoom]->setEnabled(true);
    mnuGraphItem[Item::Zoom]->setChecked(false);
    mnuGraphItem[Item::Restore]->setEnabled(false);
    // The menu state is reset even when nothing was drawn; only the scene depends on a drawing.
    if (!KUGraphDrawn) return;
    ChartScene& scene = gra_Graph1->scene();
    scene.xMin = 0;
    // Points run from 0: 120 points drawn give 0..119, and none drawn gives 0..0.
    scene.xMax = std::max(GraphPointsDrawn - 1, 0);
    FindMinMaxTicks();
    scene.yMax = GraphYMax;
    scene.yMin = GraphYMin;
    scene.yTicks = GraphYTicks;
    for (int k = 0; k < ChartScene::LabelCount; ++k)
        scene.xLabels[std::size_t(k)] = SessionGraphArrays.GraphTimeLabels[std::size_t(k + 1)];
    gra_Graph1->draw();
}

void frmKIROGraph::Band_Press(const QPoint& at, int point, double value) {
    BandDragging = true;
    BandStart = at;
    BandStartPoint = point;
    // The start value is rounded to a whole number, as the release value is.
    BandStartValue = NearestInt(value);
}

void frmKIROGraph::Band_Move(const QPoint& at) {
    if (BandDragging) gra_Graph1->setBand(QRect(BandStart, at).normalized());
}

void frmKIROGraph::Band_Release(const QPoint&, int point, double value) {
    // A release with no press before it is ignored.
    if (!BandDragging) return;
    BandDragging = false;
    gra_Graph1->setBand(QRect());
    const BandZoom zoom = ZoomOfBand({BandStartPoint, BandStartValue}, {point, NearestInt(value)}, GraphPointsDrawn);
    ChartScene& scene = gra_Graph1->scene();
    if (zoom.zoomsY) {
        scene.yMax = zoom.yMax;
        scene.yMin = zoom.yMin;
    }
    if (zoom.zoomsX) {
        // Points from ZoomOfBand are shifted down by one onto the scene's 0-based x range: points
        // 10..40 become x 9..39.
        scene.xMin = zoom.firstPoint - 1;
        scene.xMax = zoom.lastPoint - 1;
        const std::array<QString, 6> labels =
            ZoomTimeLabels(SessionGraphArrays, zoom.firstPoint, zoom.lastPoint, KUGraphDecimated);
        std::copy(labels.begin(), labels.end(), scene.xLabels.begin());
    }
    // After any band the Y axis gets 5 ticks, even when neither axis was zoomed.
    scene.yTicks = 5;
    // Only one band per arming; the Zoom item stays disabled until Restore is chosen.
    gra_Graph1->setZoomArmed(false);
    gra_Graph1->draw();
}

// ---- Comment ----------------------------------------------------------------------------------

void frmKIROGraph::Graph_DblClick() {
    frmGraphDescription dialog(this);
    ShowModal(dialog);
    WaitCursor wait;
    // Fetched again so that a comment edited in the dialog shows in the redraw.
    if (details_) Details = details_();
    ClearGraph();
    DrawGraph();
}

// ---- Print and save ---------------------------------------------------------------------------

void frmKIROGraph::PrintGraphs() {
    // Only a graph that was drawn is printed.
    if (!KUGraphAvailable || !KUGraphDrawn) return;
    QPrinter printer(QPrinter::HighResolution);
    if (!ShowPrinterDialog(printer, ChartPrinterDialogFlags, this)) return;
    WaitCursor wait;
    // Only GraphColor 1 prints in colour; any other value prints monochrome.
    const bool monochrome = GraphOptions.GraphColor != 1;
    QString reason;
    const bool printed = PrintChartPages(printer, {gra_Graph1}, monochrome, &reason);
    if (printed) return;
    // The message combines the printer's failure text with the reason PrintChartPages gave.
    const RuntimeError error(PrinterError, PrinterFailureText(printer, QStringLiteral("the graph"), reason));
    MsgBox(UITexts[442] + QString::number(error.Number) + CrLf + UITexts[443] + error.Description + CrLf + CrLf +
               UITexts[444],
           Mb::Critical, Details.ModelName + UITexts[606]);
}

bool frmKIROGraph::WritePicture(const QString& path, const QString& ending, QString* error) const {
    // Metafiles and bitmaps are written by the chart; any other ending is rendered as SVG.
    if (ending == ".WMF") return gra_Graph1->saveMetafile(path, error);
    if (ending == ".BMP") return gra_Graph1->saveBitmap(path, error);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(gra_Graph1->size());
    svg.setViewBox(QRect(QPoint(0, 0), gra_Graph1->size()));
    svg.setTitle(windowTitle());
    QPainter painter(&svg);
    painter.setFont(gra_Graph1->font());
    // Draws at the chart's own size with the colour mode of the scene last drawn, so the file
    // matches the screen.
    gra_Graph1->paint(painter, QRectF(QPointF(0, 0), QSizeF(gra_Graph1->size())), gra_Graph1->drawnScene().monochrome);
    // Ending the painter finishes the SVG in the buffer before the bytes are written.
    painter.end();
    return WriteFileSafely(path, bytes, error);
}

void frmKIROGraph::SaveGraph() {
    const QString filter = UITexts[607] + "|Scalable Vector Graphics (*.svg)|*.svg";
    const QString path = ShowFileDialog(this, WriteDirectory, UITexts[606], "bmp", filter, 1, SaveDialogFlags, 2, QString());
    if (path.isEmpty()) return;
    WaitCursor wait;
    // The folder is remembered even when the file type is rejected below.
    WriteDirectory = DirectoryOfPath(path);
    // The last four characters pick the format: "graph.svg" gives ".SVG", while "a.jpeg" gives
    // "JPEG" and is refused.
    const QString ending = path.right(4).toUpper();
    if (ending != ".WMF" && ending != ".BMP" && ending != ".SVG") {
        MsgBox(UITexts[608], Mb::Critical, ProgramTitle);
        return;
    }
    QString error;
    if (!WritePicture(path, ending, &error))
        MsgBox("The graph could not be saved to " + QDir::toNativeSeparators(path) + "." + CrLf + CrLf + error,
               Mb::Critical, ProgramTitle);
}

void frmKIROGraph::SaveGraphToClipboard() { gra_Graph1->copyToClipboard(); }

}  // namespace fenlor
