// The session data table window driven as a user drives it: paging by its
// buttons and by the grid's keys, the record position, captions and menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QRegularExpression>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "core/Global.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Table.h"
#include "platform/Beep.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "support/Responders.h"
#include "core/AlarmSymbols.h"
#include "views/SessionViews.h"
#include "views/frmAlarmLegend.h"
#include "views/frmVexaLiteDtable.h"

using namespace fenlor;

namespace {

// Indexes into w.CB for the paging buttons; the tests use 2 for Back and 1 for the button that
// opens the options dialog by number.
enum : int { Top = 3, Bottom = 4, Next = 5, Previous = 6 };

// What the user sees of the window at one moment.
struct Page {
    int first = 0;  // point number of grid row 1
    int last = 0;   // point number of the last grid row
    int rows = 0;   // grid rows, the heading included
    QString position;
    bool top = false, bottom = false, next = false, previous = false;
    int selectedRow = 0;

    // Prints a page when an expectation fails; selectedRow is not part of the output.
    friend std::ostream& operator<<(std::ostream& out, const Page& p) {
        return out << p.first << "-" << p.last << " rows " << p.rows << " [" << p.position.toStdString() << "] top "
                   << p.top << " bottom " << p.bottom << " next " << p.next << " prev " << p.previous;
    }
};

// Grid rows count the heading as row 0, so grid row n is table row n - 1, and its vertical header
// holds the point number; a row without a header reads as 0.
int PointOfRow(MSFlexGrid& grid, int row) {
    QTableWidgetItem* header = grid.verticalHeaderItem(row - 1);
    return header ? header->text().toInt() : 0;
}

Page Look(frmVexaLiteDtable& w) {
    MSFlexGrid& grid = *w.grd_Sessions;
    Page p;
    p.rows = grid.Rows();
    p.first = PointOfRow(grid, 1);
    // Rows includes the heading, so the last data row is rows - 1.
    p.last = PointOfRow(grid, p.rows - 1);
    p.position = w.PanelText(1);
    p.top = w.CB[Top]->isEnabled();
    p.bottom = w.CB[Bottom]->isEnabled();
    p.next = w.CB[Next]->isEnabled();
    p.previous = w.CB[Previous]->isEnabled();
    p.selectedRow = grid.Row();
    return p;
}

class DataTableWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        ShowAllAlarmSymbols();
        TableDataReady = false;
        SessionCaption.clear();
    }
    // GridFillInProgress is cleared here as well, in case a test that sets it stopped before
    // clearing it.
    void TearDown() override {
        TableDataReady = false;
        GridFillInProgress = false;
        UnloadForm<frmVexaLiteDtable>();
        SessionCaption.clear();
        SessionPointCount = 0;
    }

    // A Vexa Lite session of `points` O2 records, shown as session 1 of 1.
    static void LoadSession(int points, int model = VexaLiteModel) {
        HVX3VLSessionHeader h;
        h.PointCount = points;
        h.RecordCount = qint16(points);
        h.UnitID = 1234;
        h.DataloggerInterval = 30;
        h.SensorOptions[3] = 0x01;
        h.O2GasName = QStringLiteral("O2");
        h.FirmwareText = QStringLiteral("2.00");
        // O2Average cycles from 200 to 209, so, for example, record 700 has 200 + 700 % 10 = 200.
        std::vector<HVX3VLDataloggerRecord> records{std::size_t(points)};
        for (int i = 0; i < points; ++i) {
            records[std::size_t(i)].SessionNumber = 1;
            records[std::size_t(i)].O2Average = 200 + i % 10;
        }
        // An ASSERT only returns from LoadSession, so a failed store leaves the test running on
        // whatever data was there before.
        ASSERT_TRUE(HVX3_VL_StoreDatalogger({{h}, records}));
        // The table reads these globals for the model, the session and the point count.
        CurrentInstrumentType = model;
        CurrentSessionIndex = 1;
        SessionPointCount = points;
    }

    // Opens the table of the session shown and runs `drive` on the window.
    static void WithTable(const std::function<void(frmVexaLiteDtable&)>& drive) {
        bool shown = false;
        test::ModalResponderScope answer([&](QDialog& dialog) {
            if (auto* table = dynamic_cast<frmVexaLiteDtable*>(&dialog)) {
                shown = true;
                drive(*table);
            }
            return 0;
        });
        const QString model = CurrentInstrumentType == VexaLiteModel ? "Vexa Lite" : "Halvex 3";
        HVX3_VL_LoadDataTable(model, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
        EXPECT_TRUE(shown);
    }

    // A click on a disabled button does nothing, so the assertion keeps a paging error from
    // passing unnoticed.
    static void Click(frmVexaLiteDtable& w, int button) {
        ASSERT_TRUE(w.CB[std::size_t(button)]->isEnabled()) << "button " << button << " is disabled";
        QTest::mouseClick(w.CB[std::size_t(button)], Qt::LeftButton);
    }
};

void ExpectPage(const Page& seen, int first, int last, int total, bool top, bool bottom, bool next, bool previous) {
    EXPECT_EQ(seen.first, first) << seen;
    EXPECT_EQ(seen.last, last) << seen;
    // One row per point plus the heading: the page 501–1000 has 501 rows.
    EXPECT_EQ(seen.rows, last - first + 2) << seen;
    EXPECT_EQ(seen.position,
              QString("Displaying Record %1 to %2 (out of %3)").arg(first).arg(last).arg(total));
    EXPECT_EQ(seen.top, top) << seen;
    EXPECT_EQ(seen.bottom, bottom) << seen;
    EXPECT_EQ(seen.next, next) << seen;
    EXPECT_EQ(seen.previous, previous) << seen;
}

// ---- First page ------------------------------------------------------------------------------

struct OpeningCase {
    int points;
    int last;
    bool pagingShown;
    bool next;
    bool bottom;
};

class OpeningPageTest : public DataTableWindowTest, public ::testing::WithParamInterface<OpeningCase> {};

// The first page always starts at point 1 with Top and Previous disabled; the session length
// decides Next, Bottom and whether the paging buttons are shown.
TEST_P(OpeningPageTest, ShowsTheFirstPageWithTheButtonsOfTheSessionLength) {
    const OpeningCase& c = GetParam();
    LoadSession(c.points);
    WithTable([&](frmVexaLiteDtable& w) {
        ExpectPage(Look(w), 1, c.last, c.points, false, c.bottom, c.next, false);
        EXPECT_EQ(w.CB[Next]->isVisibleTo(&w), c.pagingShown);
        EXPECT_EQ(w.CB[Previous]->isVisibleTo(&w), c.pagingShown);
        EXPECT_EQ(w.grd_Sessions->Row(), 1);
    });
}

// Paging buttons appear from 500 points; at exactly 500, Next is disabled but Bottom is enabled.
INSTANTIATE_TEST_SUITE_P(Lengths, OpeningPageTest,
                         ::testing::Values(OpeningCase{1, 1, false, false, false},
                                           OpeningCase{499, 499, false, false, false},
                                           OpeningCase{500, 500, true, false, true},
                                           OpeningCase{501, 500, true, true, true},
                                           OpeningCase{1200, 500, true, true, true}));

// The page size of 500 is in the captions, and & marks each button's mnemonic letter.
TEST_F(DataTableWindowTest, PagingButtonsCarryThePageSize) {
    LoadSession(500);
    WithTable([](frmVexaLiteDtable& w) {
        EXPECT_EQ(w.CB[Next]->text(), "&Next 500 >>");
        EXPECT_EQ(w.CB[Previous]->text(), "<< P&rev 500");
        EXPECT_EQ(w.CB[Top]->text(), "&Top");
        EXPECT_EQ(w.CB[Bottom]->text(), "B&ottom");
        EXPECT_EQ(w.CB[2]->text(), "< &Back");
    });
}

// ---- Paging by the buttons ---------------------------------------------------------------------

TEST_F(DataTableWindowTest, PagesThroughTwelveHundredPoints) {
    LoadSession(1200);
    WithTable([](frmVexaLiteDtable& w) {
        Click(w, Next);
        ExpectPage(Look(w), 501, 1000, 1200, true, true, true, true);
        Click(w, Next);
        ExpectPage(Look(w), 1001, 1200, 1200, true, true, false, true);
        Click(w, Previous);
        ExpectPage(Look(w), 501, 1000, 1200, true, true, true, true);
        Click(w, Bottom);
        // Bottom shows the last 500 points, 1200 − 499 = 701 to 1200, and selects the last row.
        ExpectPage(Look(w), 701, 1200, 1200, true, false, false, true);
        EXPECT_EQ(w.grd_Sessions->Row(), 500);
        Click(w, Previous);
        // Points 1 to 200 are still before this page.
        ExpectPage(Look(w), 201, 700, 1200, true, true, true, true);
        Click(w, Previous);
        // Going back 500 from 201 would pass point 1, so the page starts at 1.
        ExpectPage(Look(w), 1, 500, 1200, false, true, true, false);
        Click(w, Bottom);
        Click(w, Top);
        ExpectPage(Look(w), 1, 500, 1200, false, true, true, false);
        EXPECT_EQ(w.grd_Sessions->Row(), 1);
        // TableFirstRecord counts from zero, so the page that starts at point 1 stores 0.
        EXPECT_EQ(TableFirstRecord, 0);
    });
}

TEST_F(DataTableWindowTest, TheLastPageOf501PointsHoldsOneRow) {
    LoadSession(501);
    WithTable([](frmVexaLiteDtable& w) {
        Click(w, Next);
        // The 501st point alone fills the second page, which has one data row.
        ExpectPage(Look(w), 501, 501, 501, true, true, false, true);
        Click(w, Previous);
        ExpectPage(Look(w), 1, 500, 501, false, true, true, false);
    });
}

TEST_F(DataTableWindowTest, NextAfterAFullLastPageShowsTheLastPointAlone) {
    LoadSession(1000);
    WithTable([](frmVexaLiteDtable& w) {
        Click(w, Next);
        ExpectPage(Look(w), 501, 1000, 1000, true, true, true, true);
        Click(w, Next);
        // Next stays enabled on a page that ends exactly at the last point; clicking it shows that
        // point alone.
        ExpectPage(Look(w), 1000, 1000, 1000, true, true, false, true);
    });
}

TEST_F(DataTableWindowTest, BottomOfAShortSessionSelectsItsLastPoint) {
    LoadSession(40);
    WithTable([](frmVexaLiteDtable& w) {
        // Called directly because Bottom is disabled for a session shorter than 500 points.
        w.TableBottom(CurrentInstrumentType);
        ExpectPage(Look(w), 1, 40, 40, true, false, false, false);
        EXPECT_EQ(w.grd_Sessions->Row(), 40);
        EXPECT_TRUE(w.grd_Sessions->RowIsVisible(40));
    });
}

TEST_F(DataTableWindowTest, PagesOnlyThroughThePointsTheModelHolds) {
    LoadSession(3);
    WithTable([](frmVexaLiteDtable& w) {
        // A count damaged in memory after the table was built.
        SessionPointCount = 2'147'483'647;
        for (int button : {Bottom, Top}) {
            w.CB[std::size_t(button)]->setEnabled(true);
            Click(w, button);
            ExpectPage(Look(w), 1, 3, 3, button == Bottom, button == Top, false, false);
        }
        w.TableNext(CurrentInstrumentType);
        // Next then shows record 3 alone: the heading plus one row.
        EXPECT_EQ(Look(w).rows, 2);
        EXPECT_EQ(Look(w).position, "Displaying Record 3 to 3 (out of 3)");
    });
}

TEST_F(DataTableWindowTest, PagesShowTheCellsOfTheirPoints) {
    LoadSession(1200);
    WithTable([](frmVexaLiteDtable& w) {
        Click(w, Bottom);
        MSFlexGrid& grid = *w.grd_Sessions;
        grid.SetRow(1);
        grid.SetCol(6);  // O2 Avg
        // Point 701 is record 700, so its O2 average is 200, shown in tenths as "20.0".
        EXPECT_EQ(grid.Text(), TableColumnCells[4][701].Text);
        EXPECT_EQ(grid.Text(), "20.0");
        grid.SetCol(1);
        EXPECT_EQ(grid.Text(), TableRuntimes[701]);
        // The runtime of point 701 at a 30 s interval is 701 × 30 = 21,030 s, that is 05:50:30.
        EXPECT_EQ(grid.Text(), "05:50:30");
    });
}

// ---- Paging by the keys ------------------------------------------------------------------------

TEST_F(DataTableWindowTest, DownOnTheLastRowShowsTheNextPageFromItsFirstRow) {
    LoadSession(700);
    WithTable([](frmVexaLiteDtable& w) {
        MSFlexGrid& grid = *w.grd_Sessions;
        grid.SetRow(500);
        QTest::keyClick(&grid, Qt::Key_Down);
        ExpectPage(Look(w), 501, 700, 700, true, true, false, true);
        // Row() counts from the heading while currentRow() counts from the first data row, so grid
        // row 1 is current row 0.
        EXPECT_EQ(grid.Row(), 1);
        EXPECT_EQ(grid.currentRow(), 0);

        // The last point of the session: nothing further.
        grid.SetRow(200);
        QTest::keyClick(&grid, Qt::Key_PageDown);
        EXPECT_EQ(Look(w).first, 501);
        EXPECT_EQ(Look(w).last, 700);
    });
}

TEST_F(DataTableWindowTest, UpOnTheFirstRowShowsThePreviousPageFromItsLastRow) {
    LoadSession(1200);
    WithTable([](frmVexaLiteDtable& w) {
        MSFlexGrid& grid = *w.grd_Sessions;
        Click(w, Next);
        grid.SetRow(1);
        QTest::keyClick(&grid, Qt::Key_Up);
        ExpectPage(Look(w), 1, 500, 1200, false, true, true, false);
        // Paging back with Up selects the last row of the previous page, grid row 500.
        EXPECT_EQ(grid.Row(), 500);
        EXPECT_EQ(grid.currentRow(), 499);

        Click(w, Next);
        grid.SetRow(1);
        QTest::keyClick(&grid, Qt::Key_PageUp);
        EXPECT_EQ(Look(w).first, 1);
    });
}

// Up and Page Up beep unless they page back: on the first point, and on any
// row but the first.
struct UpKeyCase {
    const char* name;
    bool secondPage;
    int row;
    Qt::Key key;
    bool beeps;
    int firstPointAfter;
};

class UpKeyTest : public DataTableWindowTest, public ::testing::WithParamInterface<UpKeyCase> {};

TEST_P(UpKeyTest, BeepsUnlessItPagesBack) {
    const UpKeyCase& c = GetParam();
    int beeps = 0;
    SetBeepListener([&] { ++beeps; });
    LoadSession(1200);
    WithTable([&](frmVexaLiteDtable& w) {
        if (c.secondPage) Click(w, Next);
        w.grd_Sessions->SetRow(c.row);
        QTest::keyClick(w.grd_Sessions, c.key);
        EXPECT_EQ(Look(w).first, c.firstPointAfter);
    });
    SetBeepListener({});
    EXPECT_EQ(beeps, c.beeps ? 1 : 0);
}

// Only Up or Page Up on the first row of a later page pages back without a beep; Up or Page Up on
// the first point, or on any other row, beeps.
INSTANTIATE_TEST_SUITE_P(
    Keys, UpKeyTest,
    ::testing::Values(UpKeyCase{"UpOnTheFirstPoint", false, 1, Qt::Key_Up, true, 1},
                      UpKeyCase{"PageUpOnTheFirstPoint", false, 1, Qt::Key_PageUp, true, 1},
                      UpKeyCase{"UpInsideTheFirstPage", false, 10, Qt::Key_Up, true, 1},
                      UpKeyCase{"UpInsideALaterPage", true, 250, Qt::Key_Up, true, 501},
                      UpKeyCase{"PageUpOnTheLastRow", true, 500, Qt::Key_PageUp, true, 501},
                      UpKeyCase{"UpOnTheFirstRowOfALaterPage", true, 1, Qt::Key_Up, false, 1},
                      UpKeyCase{"PageUpOnTheFirstRowOfALaterPage", true, 1, Qt::Key_PageUp, false, 1},
                      UpKeyCase{"DownNeverBeeps", false, 10, Qt::Key_Down, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataTableWindowTest, KeysInsideAPageOnlyMoveTheSelection) {
    LoadSession(700);
    WithTable([](frmVexaLiteDtable& w) {
        MSFlexGrid& grid = *w.grd_Sessions;
        grid.SetRow(10);
        QTest::keyClick(&grid, Qt::Key_Down);
        EXPECT_EQ(grid.Row(), 11);
        // The grid scrolls so that the selected row is at the top.
        EXPECT_EQ(grid.TopRow(), 11);  // the selected row is scrolled to the top
        EXPECT_EQ(Look(w).first, 1);
    });
}

TEST_F(DataTableWindowTest, KeysDoNothingWhileAPageIsBeingWritten) {
    LoadSession(700);
    WithTable([](frmVexaLiteDtable& w) {
        MSFlexGrid& grid = *w.grd_Sessions;
        grid.SetRow(500);
        // While a fill is in progress, Down on the last row must not change the page.
        GridFillInProgress = true;
        QTest::keyClick(&grid, Qt::Key_Down);
        GridFillInProgress = false;
        EXPECT_EQ(Look(w).first, 1);
    });
}

// ---- Captions and menus --------------------------------------------------------------------------

TEST_F(DataTableWindowTest, TheCaptionNamesTheModelAndTheSession) {
    LoadSession(5, Halvex3Model);
    SessionCount = 5;
    CurrentSessionIndex = 2;
    HVX3VLCurrentSession.UnitID = 1234;
    SessionCaption = "Unit ID#:1234 Session 2 of 5";
    QString caption;
    {
        test::ModalResponderScope answer([&](QDialog& dialog) {
            caption = dialog.windowTitle();
            return 0;
        });
        HVX3_VL_LoadDataTable("Halvex 3", HVX3VLSessions[1], HVX3VLDataloggerRecords, 2);
    }
    // The title joins the model and the session caption.
    EXPECT_EQ(caption, "Halvex 3 Session Data Table - Unit ID#: 1234 Session 2 of 5");

    SessionCaption.clear();
    CurrentInstrumentType = VexaLiteModel;
    // With no session caption, the title is only the model's table name.
    WithTable([](frmVexaLiteDtable& w) { EXPECT_EQ(w.windowTitle(), "Vexa Lite Session Data Table"); });
}

TEST_F(DataTableWindowTest, TheFileMenuOpensTheLegendAndClosesTheWindow) {
    LoadSession(5, Halvex3Model);
    QString legend;
    bool closed = false;
    test::ModalResponderScope answer([&](QDialog& dialog) {
        if (dialog.objectName() == "frmAlarmLegend") {
            legend = dialog.windowTitle();
            dialog.close();
            return 0;
        }
        auto& table = dynamic_cast<frmVexaLiteDtable&>(dialog);
        EXPECT_EQ(table.mnu_File->title(), "&File");
        EXPECT_EQ(table.mnu_FileItem[0]->text(), "&Alarm Legend...");
        // Item 0 opens the legend modally; the responder closes it, after which the legend form is
        // no longer loaded.
        table.mnu_FileItem[0]->trigger();
        EXPECT_FALSE(IsLoaded<frmAlarmLegend>());
        // Item 4 closes the table window.
        table.mnu_FileItem[4]->trigger();
        closed = !table.isVisible();
        return 0;
    });
    HVX3_VL_LoadDataTable("Halvex 3", HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    EXPECT_EQ(legend, "Halvex 3 Alarm Legend");
    EXPECT_TRUE(closed);
    EXPECT_FALSE(IsLoaded<frmVexaLiteDtable>());
}

TEST_F(DataTableWindowTest, PrintOfAModelWithoutATableReportDoesNothingAndOptionsOpensTheOptionsDialog) {
    // Model 7 has no printed table report.
    LoadSession(5, 7);  // a model without a printed table
    test::MsgBoxRecorder boxes;
    QStringList opened;
    test::ModalResponderScope answer([&](QDialog& dialog) {
        opened << dialog.objectName();
        if (auto* table = dynamic_cast<frmVexaLiteDtable*>(&dialog)) {
            Click(*table, 1);
            table->mnu_FileItem[2]->trigger();
            EXPECT_TRUE(table->isVisible());
        }
        return 0;
    });
    HVX3_VL_LoadDataTable("Vexa Lite", HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    // Between them, the button and the menu item open only the options dialog, no message box
    // appears, and the table stays open.
    EXPECT_EQ(opened, QStringList({"frmVexaLiteDtable", "frmSearchOptions"}));
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(DataTableWindowTest, BackClosesTheWindow) {
    LoadSession(5);
    WithTable([](frmVexaLiteDtable& w) {
        Click(w, 2);
        EXPECT_FALSE(w.isVisible());
    });
}

TEST_F(DataTableWindowTest, ThePositionPanelHidesOnActionTwentyAndIgnoresOthers) {
    LoadSession(5);
    WithTable([](frmVexaLiteDtable& w) {
        EXPECT_EQ(w.PanelText(1), "Displaying Record 1 to 5 (out of 5)");
        // Action 30 leaves the position panel unchanged; action 20 clears it and hides it.
        w.UpdateNumOfPointsPanel(30, "ignored");
        EXPECT_EQ(w.PanelText(1), "Displaying Record 1 to 5 (out of 5)");
        w.UpdateNumOfPointsPanel(20, "ignored");
        EXPECT_EQ(w.PanelText(1), "");
        EXPECT_FALSE(w.findChild<QLabel*>("stb_Main.Panel(1)")->isVisibleTo(&w));
        // Panel 2 shows the clock as h:mm with AM or PM.
        EXPECT_TRUE(w.PanelText(2).contains(QRegularExpression("^\\d{1,2}:\\d{2} (AM|PM)$")));
    });
}

TEST_F(DataTableWindowTest, ANewTableStartsOnItsFirstPage) {
    LoadSession(1200);
    WithTable([](frmVexaLiteDtable& w) { Click(w, Bottom); });
    // After Bottom, a newly opened table still starts at point 1, so the page position does not
    // carry over between tables.
    WithTable([](frmVexaLiteDtable& w) { ExpectPage(Look(w), 1, 500, 1200, false, true, true, false); });
}

}  // namespace
