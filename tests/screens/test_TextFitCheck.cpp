// The screen text check itself: small windows that each hold one fault it
// must name, and the same windows without the fault, which it must pass.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <functional>
#include <memory>

#include "support/TextFit.h"

using namespace fenlor::test;

namespace {

// A label as wide and high as its text, at (x, y) of its panel.
QLabel* LabelAt(QWidget* panel, const QString& text, int x, int y) {
    // The object name is the label's own text, so fault messages name the label by it, as the
    // planted "overlaps Session Duration" expects.
    auto* label = new QLabel(text, panel);
    label->setObjectName(text);
    label->resize(label->sizeHint());
    label->move(x, y);
    return label;
}

// A plain panel: it draws no text of its own.
QWidget* PanelAt(QWidget* window, const QRect& place) {
    auto* panel = new QWidget(window);
    panel->setGeometry(place);
    return panel;
}

// The pixel width of the text on one line in the control's own font.
int Width(const QWidget& control, const QString& text) { return control.fontMetrics().horizontalAdvance(text); }

// A one-cell grid wide enough for `text` on one line.
QTableWidget* GridOf(QWidget* window, const QString& text) {
    auto* grid = new QTableWidget(1, 1, window);
    grid->setObjectName("grd_Cells");
    grid->setItem(0, 0, new QTableWidgetItem(text));
    // The column is as wide as the longest date and time plus 20 pixels; the 380 by 120 grid fits
    // inside the 400 by 300 window.
    grid->setColumnWidth(0, Width(*grid, "12/31/2053 11:59:59 PM") + 20);
    grid->setGeometry(0, 0, 380, 120);
    return grid;
}

// Each fault is built twice into a fresh window, first with faulty true and then false. Some
// message for the faulty window must contain `named`, and the window without the fault must
// produce no message at all.
struct PlantedFault {
    const char* what;
    // Builds the window's controls, with the fault or without it.
    std::function<void(QWidget& window, bool faulty)> build;
    const char* named;  // a word of the fault's message
};

const PlantedFault Faults[] = {
    {"a label cut by the edge of its panel",
     [](QWidget& window, bool faulty) {
         QWidget* panel = PanelAt(&window, {10, 10, 300, 40});
         const QLabel* label = LabelAt(panel, "Calibration Due Date", 100, 5);
         // With the label at x = 100, the panel ends 20 pixels before the label's right edge when
         // faulty and 10 pixels past it otherwise.
         panel->resize(label->geometry().right() + (faulty ? -20 : 10), 40);
     },
     "runs past the edge of"},
    {"a button cut by the window's edge",
     [](QWidget& window, bool faulty) {
         auto* button = new QPushButton("&Print", &window);
         button->setObjectName("CB(5)");
         button->resize(button->sizeHint());
         // In the 400-pixel window a button b pixels wide is placed at 420 - b, running 20 pixels
         // past the right edge, or at 390 - b, leaving 10 pixels.
         button->move(window.width() - button->width() + (faulty ? 20 : -10), 10);
     },
     "runs past the edge of PlantedWindow"},
    {"two labels of different panels over each other",
     [](QWidget& window, bool faulty) {
         QWidget* left = PanelAt(&window, {0, 0, 380, 40});
         const QLabel* label = LabelAt(left, "Peak Reading", 0, 5);
         // The right panel starts 20 pixels before the end of "Peak Reading", so the two labels
         // overlap, or 10 pixels after it, so they stand apart.
         QWidget* right = PanelAt(&window, {label->width() + (faulty ? -20 : 10), 0, 180, 40});
         LabelAt(right, "Session Duration", 0, 5);
     },
     "overlaps Session Duration"},
    {"a label in a panel over the title of the frame around it",
     [](QWidget& window, bool faulty) {
         auto* frame = new QGroupBox("Alarm Levels", &window);
         frame->setObjectName("fra_Alarms");
         frame->setGeometry(10, 10, 300, 120);
         // The whole rectangle puts the label 2 pixels below the frame's top, where the title is
         // drawn; the contents rectangle starts lower.
         QWidget* panel = PanelAt(frame, faulty ? frame->rect() : frame->contentsRect());
         LabelAt(panel, "Low Alarm", 20, 2);
     },
     "runs over the title"},
    {"a list item wider than its list",
     [](QWidget& window, bool faulty) {
         auto* list = new QListWidget(&window);
         list->setObjectName("lst_Gases");
         const QString longest = "Isobutylene equivalent calibration gas";
         list->addItems({"CO", longest});
         // When faulty the list is exactly as wide as its longest item, so its frame leaves the
         // item too little room; without the fault there are 60 spare pixels. The message counts
         // items from 1, hence "(item 2)".
         list->setGeometry(0, 0, Width(*list, longest) + (faulty ? 0 : 60), 100);
     },
     "(item 2)"},
    {"a line of a drop-down list wider than the list",
     [](QWidget& window, bool faulty) {
         auto* list = new QComboBox(&window);
         list->setObjectName("cbo_UserList");
         list->setEditable(true);
         const QString longest = "Isobutylene equivalent calibration gas";
         list->addItems({"CO", longest});
         list->setCurrentIndex(0);
         // The current line is "CO", which fits either way; only the long line of the drop-down
         // can be too wide, so the message names it by its text.
         list->setGeometry(0, 0, faulty ? Width(*list, longest) / 2 : Width(*list, longest) + 80, 30);
     },
     "Isobutylene equivalent calibration gas"},
    {"a wrapped label with a word longer than its width",
     [](QWidget& window, bool faulty) {
         auto* label = new QLabel(faulty ? "Sensor 1,1,1-trichloroethane-equivalent due" : "Sensor 1,1,1-trichloro- ethane due",
                                  &window);
         label->setObjectName("lbl_Sensor");
         label->setWordWrap(true);
         // The width fits "1,1,1-trichloro-" with 10 pixels to spare. The sound text splits that
         // word with a space, while the faulty text keeps a longer unbroken run.
         label->setGeometry(0, 0, Width(*label, "1,1,1-trichloro-") + 10, 200);
     },
     "has the word"},
    {"a grid cell of two lines in a row one line high",
     [](QWidget& window, bool faulty) {
         QTableWidget* grid = GridOf(&window, faulty ? "12/31/2053\n11:59:59 PM" : "12/31/2053 11:59:59 PM");
         // The row is one line high plus 6 pixels, but the faulty text breaks into two lines.
         grid->setRowHeight(0, grid->fontMetrics().height() + 6);
     },
     "of height"},
    {"a grid cell whose text wraps in its column",
     [](QWidget& window, bool faulty) {
         QTableWidget* grid = GridOf(&window, "Calibration overdue");
         // A column 10 pixels short of the text forces it to wrap, while 20 extra pixels keep it
         // on one line. Judging by the expected words, the message counts rows from 1 and columns
         // from 0.
         grid->setColumnWidth(0, Width(*grid, "Calibration overdue") + (faulty ? -10 : 20));
     },
     "row 1, column 0"},
    {"a grid cell whose icon leaves its text too little room",
     [](QWidget& window, bool faulty) {
         QTableWidget* grid = GridOf(&window, "Calibration overdue");
         // 8 spare pixels are enough for the text alone, but the 16-pixel icon added in the faulty
         // case takes more than that.
         grid->setColumnWidth(0, Width(*grid, "Calibration overdue") + 8);
         if (faulty) {
             QPixmap mark(16, 16);
             mark.fill(Qt::red);
             grid->item(0, 0)->setIcon(QIcon(mark));
         }
     },
     "row 1, column 0"},
};

// Each call builds a new 400 by 300 window, shows it and processes events so sizes and layouts
// settle before the check. The window and its children go when the call returns.
QStringList FaultsOf(const PlantedFault& planted, bool faulty) {
    QWidget window;
    window.setObjectName("PlantedWindow");
    window.resize(400, 300);
    planted.build(window, faulty);
    window.show();
    QApplication::processEvents();
    return TextsThatDoNotFit(window);
}

TEST(TextFitCheck, NamesEachPlantedFaultAndPassesTheSameWindowWithoutIt) {
    for (const PlantedFault& planted : Faults) {
        const QStringList faulty = FaultsOf(planted, true);
        EXPECT_TRUE(faulty.join('\n').contains(planted.named))
            << planted.what << ":\n  " << faulty.join("\n  ").toStdString();
        const QStringList sound = FaultsOf(planted, false);
        EXPECT_TRUE(sound.isEmpty()) << planted.what << " (without the fault):\n  " << sound.join("\n  ").toStdString();
    }
}

// What lies in a scrolling area's viewport may run past it: the user
// scrolls it into view.
TEST(TextFitCheck, APanelMayRunPastTheViewportItScrollsIn) {
    QWidget window;
    window.setObjectName("PlantedWindow");
    window.resize(400, 300);
    // The 800 by 600 page is larger than the 200 by 150 viewport, so a label at (600, 500) lies
    // outside the view, yet the check must find nothing.
    auto* area = new QScrollArea(&window);
    area->setGeometry(0, 0, 200, 150);
    auto* page = new QWidget;
    page->resize(800, 600);
    LabelAt(page, "Calibration Due Date", 600, 500);
    area->setWidget(page);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(TextsThatDoNotFit(window), QStringList());
}

}  // namespace
