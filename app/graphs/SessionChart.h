#pragma once
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

#include "platform/Dialogs.h"

class QFont;
class QFontMetricsF;
class QPaintDevice;
class QPainter;
class QPrinter;

namespace fenlor {

// The chart the session graphs draw into: a plain scene (titles, axes, up to
// nine data sets, two limit lines) and one painting of it that serves the
// window, bitmaps, the metafile writer and the printer alike.

// The chart's 16-colour palette in its standard order (0 black, 4 red,
// 7 light grey, 8 dark grey, 9 light blue, 12 light red, 15 white ...).
// An index outside 0..15 gives black.
QColor ChartPaletteColour(int index);

struct ChartPoint {
    float value = 0;
    float x = 0;            // position on the X axis, in the axis's own units
    bool excluded = false;  // left out of the line: the line breaks here
};

struct ChartSet {
    int colour = 0;  // palette index
    int width = 1;   // line width in pixels
    QString legend;
    int marker = 0;  // marker style number; 0 draws none
    std::vector<ChartPoint> points;
};

struct ChartLimitLine {
    bool shown = false;
    double value = 0;
    QString label;
};

namespace ChartGrid {
enum : int { None = 0, YAxis = 1, XAxis = 2, Both = 3 };
}  // namespace ChartGrid

namespace ChartTicks {
enum : int { Through = 0, Inside = 1, Outside = 2 };
}  // namespace ChartTicks

struct ChartScene {
    static constexpr int MaxSets = 9;
    static constexpr int LabelCount = 6;

    QString title;        // a line feed starts its second line
    // Parts of the title (a date with its time) that a line never breaks
    // inside, unless one alone is wider than the chart.
    QStringList titlePhrases;
    QString leftTitle;    // Y axis
    QString bottomTitle;  // X axis
    // Beside the legend, turned, on as many lines as the plot's height
    // needs; blanks around it are no text, none when blank.
    QString rightTitle;
    QString message;      // shown in a chart without data sets
    std::array<QString, LabelCount> xLabels;  // spread evenly from xMin to xMax
    double xMin = 0, xMax = 1;
    double yMin = 0, yMax = 1;
    int yTicks = 0;  // intervals of the Y axis; 0 draws no tick marks
    int background = 15;
    bool monochrome = false;
    int grid = ChartGrid::None;
    int gridLineStyle = 0;  // 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot
    int tickStyle = ChartTicks::Through;
    std::array<ChartLimitLine, 2> limits;
    std::vector<ChartSet> sets;
};

// A text of a chart and the box it is drawn in. A turned text (an axis
// title beside the plot) reads upwards on the left and downwards on the
// right; its box is the one it turns into. A title of more lines is a text
// a line.
struct ChartText {
    enum Kind : int { Title, BottomTitle, LeftTitle, RightTitle, YLabel, XLabel, Legend, LimitLabel, Message };
    Kind kind;
    QString text;
    QRectF box;
    int index = 0;  // the set of a legend text, the limit line of a limit label
};

// Where a scene lands in a rectangle: the plot area, the mapping between
// data and device coordinates, and the place of every text. An axis whose
// range is empty, reversed or not finite is drawn over min..min+1 (0..1 when
// min is not finite either). The texts are fitted to the rectangle: title
// lines wrap at their spaces but not inside a title phrase (a word wider
// than the rectangle runs on over more lines), the titles beside the plot
// stand whole on as many turned lines as its height needs, an axis labels
// only as many of its ticks as stand apart, and a
// limit label stands whole where it covers nothing drawn: by its line where
// no curve, marker or other line crosses it (broken onto more lines where
// that finds room), else beside the plot level with its line, in a column
// made for it there when nothing else has room. It is drawn on the chart's
// back colour, and may be several texts of the same line, one a row.
class ChartLayout {
public:
    // `font`: the chart's text font on `device`, the device it is drawn on;
    // titles are drawn in its bold form. Without `withRightTitle` the
    // right-hand title is left out, its room given to the plot.
    ChartLayout(const ChartScene& scene, const QRectF& area, const QFont& font, const QPaintDevice* device,
                bool withRightTitle = true);

    QRectF plot() const { return plot_; }
    double xMin() const { return xMin_; }
    double xMax() const { return xMax_; }
    double yMin() const { return yMin_; }
    double yMax() const { return yMax_; }

    double deviceX(double x) const;
    double deviceY(double value) const;
    double dataX(double deviceX) const;
    double dataY(double deviceY) const;
    // The X position of label k (0..5) and the value of Y tick k (0..yTicks).
    double labelX(int k) const;
    double tickValue(int k, int ticks) const;

    const std::vector<ChartText>& texts() const { return texts_; }

    // The titles of more lines as they fit.
    struct Lines {
        QStringList title;
        QStringList leftTitle, rightTitle;  // turned
    };

private:
    // Places the texts around a plot laid out with a caption column of
    // `column` (0: none); the width of column the captions want, 0 when they
    // need none or have it.
    double placeTexts(const ChartScene& scene, const QRectF& area, const QFontMetricsF& metrics,
                      const QFontMetricsF& titleMetrics, const Lines& lines, double xLabelTop, double column);

    QRectF plot_;
    double xMin_, xMax_, yMin_, yMax_;
    std::vector<ChartText> texts_;
};

// The text of a Y tick value: "." and no grouping whatever the locale, at
// most two decimals, no trailing zeros.
QString ChartNumberText(double value);

// The lines of a chart's text no wider than `width`: broken at its blanks,
// a run wider than `width` broken between its characters, so that none is
// lost.
QStringList ChartTextLines(const QString& text, const QFontMetricsF& metrics, double width);

// Draws a chart's text in its box with the painter's font: a turned one
// along its box, the title in bold.
void DrawChartText(QPainter& painter, const ChartText& text);

// Paints `scene` into `area` with the painter's font. Monochrome draws every
// line, text and marker in black and greys, whatever the scene's colours; the
// sets then differ by their line patterns and markers. Without
// `withRightTitle` the right-hand title is left out.
void PaintChart(QPainter& painter, const QRectF& area, const ChartScene& scene, bool monochrome,
                bool withRightTitle = true);

// The look of a graph window as designed: the bold 7.8-point font and the
// light grey back. Its charts keep the plain application font.
void SetGraphWindowLook(QWidget& window);
void SetPlainChartFont(QWidget& chart);

// The chart control of a graph window. Its scene is edited freely and shown
// only by draw(): nothing repaints until then, so a graph is never seen half
// set up. A zoom is "armed" by the window: only then does the chart report
// presses, moves and releases, with the point and value under the pointer.
class SessionChart : public QWidget {
    Q_OBJECT
public:
    explicit SessionChart(QWidget* parent = nullptr);

    ChartScene& scene() { return scene_; }
    const ChartScene& drawnScene() const { return drawn_; }

    // Shows the scene as it now is.
    void draw();
    // Shows an empty chart: the background and the message only.
    void clear();

    // A window that shows the right-hand title apart from its charts (once
    // for all of them) has a chart leave it out on screen; its pictures and
    // printed page still hold it.
    void setRightTitleApart(bool apart);

    void setZoomArmed(bool armed);
    bool zoomArmed() const { return armed_; }
    // The rubber band drawn over the chart (not into its pictures), in widget
    // pixels; an empty rectangle removes it.
    void setBand(const QRect& band);
    QRect band() const { return band_; }

    // The layout of the chart as the screen shows it.
    ChartLayout layout() const;
    // The texts of the chart as drawn, in widget pixels.
    std::vector<ChartText> texts() const { return layout().texts(); }
    // The 1-based number of the first set's point nearest to data X `x`, 0
    // when there is none.
    int pointNear(double x) const;

    // Paints the chart as drawn (or cleared) into `area` of any device, its
    // right-hand title included.
    void paint(QPainter& painter, const QRectF& area, bool monochrome) const;

    // The drawn chart as a picture; the widget's size when none is given.
    QImage toImage(QSize size = QSize()) const;
    bool copyToClipboard() const;
    // A Windows bitmap and a placeable Windows metafile of the drawn chart.
    // The file is replaced only when written whole; on failure it is left as
    // it was and `error` says why.
    bool saveBitmap(const QString& path, QString* error = nullptr) const;
    bool saveMetafile(const QString& path, QString* error = nullptr) const;
    // Paints the drawn chart over the printable part of the page `painter`
    // draws on, laid out as on a screen of 96 dots an inch and scaled to the
    // page, so that the page shows what the window shows.
    void printPage(QPainter& painter, const QPrinter& printer, bool monochrome) const;

signals:
    void pressed(int x, int y, int point, double value);
    void moved(int x, int y, int point, double value);
    void released(int x, int y, int point, double value);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void paint(QPainter& painter, const QRectF& area, bool monochrome, bool withRightTitle) const;
    void report(void (SessionChart::*signal)(int, int, int, double), const QPoint& at);

    ChartScene scene_;
    ChartScene drawn_;
    bool cleared_ = true;
    bool armed_ = false;
    bool rightTitleApart_ = false;
    QRect band_;
};

// The printer dialog of a graph's print: no page range and no selection.
// Printing to a file stays offered: where no printer is installed, the PDF
// file is the only printer there is. A graph fills the page the user sets up.
constexpr int ChartPrinterDialogFlags = Pd::NoPageNums | Pd::NoSelection | Pd::FollowsPageSetup;

// Prints `pages` as one job, a chart a page in the order given (last first
// when the printer dialog asked so), each laid out as its printPage lays it
// on the page set up. Every copy asked for is in the job, so the printer is
// told one copy: N copies give N pages of each chart, on paper or in a file.
// False when the printer did not take them, with the reason a file printed
// to could not be written in *reason.
bool PrintChartPages(QPrinter& printer, const std::vector<const SessionChart*>& pages, bool monochrome,
                     QString* reason);

}  // namespace fenlor
