#pragma once
#include <QDialog>
#include <QPoint>
#include <array>
#include <functional>
#include <limits>

#include "core/GraphOptions.h"
#include "graphs/GraphScaling.h"

class QAction;
class QMenu;
class QMenuBar;

namespace fenlor {

class SessionChart;

// What the Kiro Ultra graph draws besides SessionGraphArrays (whose TOX1
// series hold the session): the model, its one gas, what the session
// logged and the alarm levels, from the family whose session is shown.
struct KiroGraphDetails {
    QString ModelName;  // "Kiro Ultra" or "Ozvi Ultra"
    QString GasName;
    QString Unit = QStringLiteral("ppm");  // "%" for oxygen
    bool AverageLogged = false;
    bool STELLogged = false;
    bool TWALogged = false;
    // Levels in the series' units; NaN where the header sets none.
    double CeilingLevel = std::numeric_limits<double>::quiet_NaN();
    double StelLevel = std::numeric_limits<double>::quiet_NaN();
    double TwaLevel = std::numeric_limits<double>::quiet_NaN();
    QString SerialCaption;   // as the summary shows the serial number
    QString SessionCaption;  // "Session 1 of 3"
    QString IntervalText;    // the logging interval as the summary shows it
    QString Comment;         // the session's comment
};

// The Y axis of the Kiro Ultra graph.
struct KiroAxisRequest {
    bool userDefined = false;  // taken only when the user's maximum lies above the minimum
    double userMax = 0, userMin = 0;
    int userTicks = 0;
    bool highPoint = true;
    ReadingRange drawn;  // the readings of the series drawn
    // The highest alarm level that goes with a series drawn; NaN for none,
    // which scales to the highest point.
    double alarmMax = std::numeric_limits<double>::quiet_NaN();
};

// The ends padded outward by 5 % and a half, as whole numbers, widened to
// every reading drawn (an alarm level below the highest reading does not cut
// it off; one below the lowest reading is the bottom), and grown to a whole
// number of 5 to 30 ticks; min < max always (nothing drawn: 0..1).
AxisScale KiroGraphAxis(const KiroAxisRequest& request);

// The Kiro Ultra (and Ozvi Ultra) session graph: one chart over the window,
// drawn from SessionGraphArrays; zoomed by a rectangle, restored, printed,
// saved as a picture or copied; a double-click edits the session comment.
class frmKIROGraph : public QDialog {
    Q_OBJECT
public:
    explicit frmKIROGraph(std::function<KiroGraphDetails()> details, QWidget* parent = nullptr);

    void FormDefaults();
    void SizeGraph();
    void LoadFormTranslation();
    // The Y axis of the series drawn, into GraphYMax, GraphYMin and GraphYTicks.
    void FindMinMaxTicks();
    void DrawGraph();
    void ZoomGraph();
    void RestoreGraph();
    void PrintGraphs();
    void SaveGraph();
    void SaveGraphToClipboard();
    void ClearGraph();

    // Menu and chart handlers, public so that tests can raise them as the
    // controls do.
    void mnuGraphItem_Click(int index);
    void mnuSaveItem_Click(int index);
    void Graph_DblClick();

    // ---- Window state ---------------------------------------------------------------
    KiroGraphDetails Details;
    bool KUGraphAvailable = false;
    bool KUGraphDrawn = false;
    bool KUGraphDecimated = false;
    int GraphPointsDrawn = 0;
    double GraphYMax = 1, GraphYMin = 0;
    int GraphYTicks = 5;

    // ---- Controls -------------------------------------------------------------------
    QMenuBar* mnuBar = nullptr;
    QMenu* mnuGraph = nullptr;
    QMenu* mnuSave = nullptr;
    std::array<QAction*, 10> mnuGraphItem{};
    std::array<QAction*, 2> mnuSaveItem{};
    SessionChart* gra_Graph1 = nullptr;

private:
    void BuildMenus();
    void Form_Load();
    void DrawSeries();
    void ReportDrawingFailure(int number);
    void ShowStatus(int action, const QString& text) const;
    bool WritePicture(const QString& path, const QString& ending, QString* error) const;

    void Band_Press(const QPoint& at, int point, double value);
    void Band_Move(const QPoint& at);
    void Band_Release(const QPoint& at, int point, double value);

    std::function<KiroGraphDetails()> details_;
    ReadingRange drawnRange_;
    bool BandDragging = false;
    QPoint BandStart;
    int BandStartPoint = 0, BandStartValue = 0;
};

// Shows the graph window modally over SessionGraphArrays.
void ShowKiroGraphWindow(std::function<KiroGraphDetails()> details);

}  // namespace fenlor
