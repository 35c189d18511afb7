// The session summary's boxes and the data table's columns show the longest
// text each can hold, whole, at the fonts the windows are drawn with.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <functional>
#include <limits>

#include "core/File_IO.h"
#include "core/Global.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Table.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "support/AlarmSessions.h"
#include "support/HVX3VLRecordLetters.h"
#include "support/Responders.h"
#include "core/AlarmSymbols.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;

namespace {

// ---- What a control has room for ------------------------------------------------------

// Pixels a line edit draws its text in: the style's contents rectangle less
// the text margins and the edit's own two pixels a side.
int TextRoom(const QLineEdit& box) {
    QStyleOptionFrame frame;
    frame.initFrom(&box);
    frame.rect = box.contentsRect();
    frame.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &box) : 0;
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &frame, &box);
    return contents.marginsRemoved(box.textMargins()).width() - 2 * 2;
}

// What a line edit needs to show the text without scrolling it: the text and
// the cursor after it.
int TextNeed(const QLineEdit& box, const QString& text) { return box.fontMetrics().horizontalAdvance(text) + 1; }

int TextRoom(const QComboBox& list) {
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.editable = false;
    option.frame = list.hasFrame();
    const QRect field =
        list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list);
    return field.width();
}

// A grid cell draws its text inside the focus-frame margin and one pixel more
// on each side, and the grid line takes a pixel of the column.
int CellRoom(const MSFlexGrid& grid, int col) {
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    return grid.columnWidth(col - grid.FixedCols()) - (grid.showGrid() ? 1 : 0) - 2 * margin;
}

// A heading, the point numbers included, draws inside the header margin.
int HeadingRoom(const MSFlexGrid& grid, int col) {
    const int margin = grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid.horizontalHeader());
    const int width =
        col < grid.FixedCols() ? grid.verticalHeader()->width() : grid.columnWidth(col - grid.FixedCols());
    return width - 2 * margin;
}

int CellNeed(const MSFlexGrid& grid, const QString& text, bool bold) {
    QFont font = grid.font();
    font.setBold(bold);
    return QFontMetrics(font).horizontalAdvance(text);
}

// ---- The session summary ----------------------------------------------------------------

// The longest texts of a group of boxes, named by a pattern.
struct BoxCase {
    const char* name;
    const char* boxes;
    std::function<QStringList()> longest;  // worked out once the text tables are loaded
    const char* why;
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

const std::vector<BoxCase>& SummaryCases() {
    using Texts = QStringList;
    static const std::vector<BoxCase> cases = {
        {"SessionTimes", "txt_Started|txt_Completed",
         [] { return Texts{FormatGeneralDate(QDateTime(QDate(2053, 12, 31), QTime(12, 59, 59)))}; },
         "the latest stamp a session holds"},
        {"Interval", "txt_DL_Interval", [] { return Texts{FormatMinutes(65535)}; }, "the interval word"},
        {"Duration", "txt_Duration",
         [] { return Texts{FormatDurationTranslated(std::numeric_limits<qint32>::max())}; },
         "points times interval, as far as it is shown"},
        {"Points", "txt_Session_Data_Points", [] { return Texts{Format(65535, " ###0")}; }, "the point count word"},
        {"UserAndLocation", "txt_User_ID|txt_Location", [] { return Texts{" " + QString(15, 'W')}; },
         "15 wide capitals"},
        {"Firmware", "txt_SW_Version", [] { return Texts{" 9.99"}; }, "the 4-character firmware text"},
        {"Temperatures", "txt_Peak_Temp|txt_Low_Temp", [] { return Texts{FormatTemperatureCF(-32768)}; },
         "a signed temperature word"},
        {"GasNames", "txt_\\w+_Name", [] { return Texts{" " + QString(5, 'W')}; }, "a 5-character gas name, bold"},
        {"Serials", "txt_\\w+_Serial_Num", [] { return Texts{" " + QString(6, 'W')}; }, "a 6-character serial"},
        {"O2Values", "txt_O2_(Peak|Low)",
         [] { return Texts{Format(3276.7, " #0.0") + " %", Format(-99.8, " #0.0") + " %"}; },
         "a signed statistic word from -998 (below it, none) up"},
        {"LELPeak", "txt_LEL_Peak",
         [] { return Texts{Format(163.835, " #0.0") + " %", Format(-99.8, " #0") + " %", "100+ %"}; },
         "as CH4 or in % LEL"},
        {"HCValues", "txt_HC_(Peak|Min)",
         [] { return Texts{" " + FormatPpmOrPercent(-998, 10), " " + FormatPpmOrPercent(32767, 10)}; },
         "in ppm or %"},
        {"TOXValues", "txt_TOX\\d_(Peak|Min|Peak_Stel|Twa|Ave)",
         [] { return Texts{Format(3276.7, " 0.0 ppm"), Format(327.67, " 0.00 ppm"), Format(-99.8, " 0.0 ppm")}; },
         "in tenths or hundredths"},
        {"BlankPlaces", "txt_(O2|LEL|HC)_(Ave|Peak_Stel|Twa)|txt_LEL_PPM_\\w+", [] { return Texts{" "}; },
         "blank places"},
        {"CalibrationDates", "txt_\\w+_Last_(Zero|Span)_Cal", [] { return Texts{"12/31/2053", "N/A"}; },
         "a calibration date"},
    };
    return cases;
}

// Typed into, it scrolls as any edit box does; its 80 characters are kept whole.
const QRegularExpression Unchecked("^txt_Comments$");

class SummaryBoxTest : public ::testing::TestWithParam<BoxCase> {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        CurrentInstrumentType = Halvex3Model;  // every row of the grid
    }
    void TearDown() override { UnloadForm<frmVexaSummary>(); }

    static QList<QLineEdit*> Boxes(const QRegularExpression& names) {
        QList<QLineEdit*> found;
        for (QLineEdit* box : LoadedForm<frmVexaSummary>().findChildren<QLineEdit*>())
            if (names.match(box->objectName()).hasMatch()) found << box;
        return found;
    }
};

TEST_P(SummaryBoxTest, ShowsItsLongestTextWhole) {
    const BoxCase& c = GetParam();
    const QList<QLineEdit*> boxes = Boxes(QRegularExpression(QStringLiteral("^(%1)$").arg(c.boxes)));
    ASSERT_FALSE(boxes.isEmpty());
    for (QLineEdit* box : boxes)
        for (const QString& text : c.longest()) {
            box->setText(text);
            EXPECT_LE(TextNeed(*box, text), TextRoom(*box))
                << box->objectName().toStdString() << ", " << c.why << ": \"" << text.toStdString() << "\"";
        }
}

INSTANTIATE_TEST_SUITE_P(Boxes, SummaryBoxTest, ::testing::ValuesIn(SummaryCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SummaryBoxTest, EveryBoxHasItsLongestText) {
    QString pattern = Unchecked.pattern();
    for (const BoxCase& c : SummaryCases()) pattern += QStringLiteral("|^(%1)$").arg(c.boxes);
    const QRegularExpression covered(pattern);
    for (QLineEdit* box : LoadedForm<frmVexaSummary>().findChildren<QLineEdit*>())
        EXPECT_TRUE(covered.match(box->objectName()).hasMatch()) << box->objectName().toStdString();
}

TEST_F(SummaryBoxTest, TheSessionListAndSerialShowTheirLongestLines) {
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    const QString latest = FormatGeneralDate(QDateTime(QDate(2053, 12, 31), QTime(12, 59, 59)));
    const QString line = Format(1000, " 00  ") + latest + "  " + latest + "*";
    EXPECT_LE(form.cbo_DL_Sessions->fontMetrics().horizontalAdvance(line), TextRoom(*form.cbo_DL_Sessions));
    const QLabel& serial = *form.lbl_Serial_Num_Value;
    EXPECT_LE(serial.fontMetrics().horizontalAdvance(" 65535"), serial.contentsRect().width());
}

// ---- The data table ----------------------------------------------------------------------

struct TableCase {
    const char* name;
    int model;
    bool ch4;
};

void PrintTo(const TableCase& c, std::ostream* out) { *out << c.name; }

// A full store of points logged a word's longest interval apart (so the last
// run time is the longest one), ending in records that give every column its
// longest text: readings at the largest and the least a signed word shows
// (below -998 there is no reading), with the marks that lengthen a text or
// make it bold.
HVX3VLDatalogger LongestTexts(int model, bool ch4) {
    HVX3VLSessionHeader h = test::AlarmTestSession(model == Halvex3Model ? 0x3F : 0x0F);
    h.PointCount = HVX3VLMaxRecords;
    h.RecordCount = qint16(HVX3VLMaxRecords);
    h.DataloggerInterval = 65535;
    h.SensorOptions[1] = ch4 ? 0x28 : 0;
    UnpackedTimestamp latest{59, 59, 23, 31, 12, 0, 153};
    h.StopStamp = *PackTimestamp(latest);
    // Four-letter names in tenths (CO and H2S would show whole ppm).
    h.TOX1GasName = QStringLiteral("ClO2");
    h.TOX2GasName = QStringLiteral("TOX2");
    h.TOX3GasName = QStringLiteral("TOX3");

    const auto record = [model](qint32 value, const QString& letters, qint32 tempBattery) {
        HVX3VLDataloggerRecord r;
        r.SessionNumber = 1;
        r.TempBatteryWord = tempBattery;
        r.O2Min = r.O2Max = r.O2Average = value;
        r.LELPeak = r.LELAverage = value;
        r.HCPeak = r.HCAverage = value;
        for (qint32* v : {&r.TOX1Peak, &r.TOX1Min, &r.TOX1Average, &r.TOX1STEL, &r.TOX1TWA, &r.TOX2Peak, &r.TOX2Min,
                          &r.TOX2Average, &r.TOX2STEL, &r.TOX2TWA, &r.TOX3Peak, &r.TOX3Min, &r.TOX3Average,
                          &r.TOX3STEL, &r.TOX3TWA})
            *v = value;
        test::SetLetters(model, r, letters);
        return r;
    };
    const bool halvex = model == Halvex3Model;
    const qint32 coldest = 0x8000 | 0x7F00;  // -256 °F, 12.7 V
    constexpr qint32 Largest = 32767, Least = -998;
    std::vector<HVX3VLDataloggerRecord> records(std::size_t(HVX3VLMaxRecords) - 6, record(100, "", 0x4046));
    records.push_back(record(Largest, halvex ? "AF!NSgCcldemZ&" : "AFNSCcdeZY", coldest));  // values with "*"
    records.push_back(record(Largest, halvex ? "LPUia" : "LPUa", coldest));  // "L ...%v", "R ...", "DB"
    records.push_back(record(Least, halvex ? ")" : "B", coldest));
    records.push_back(record(-999, "M", coldest));      // no readings: "N/A"
    records.push_back(record(Largest, "H", coldest));   // HC after "N/A": "RESET"
    records.push_back(record(Least, "b", coldest));
    return {{h}, records};
}

class DataTableColumnTest : public ::testing::TestWithParam<TableCase> {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        ShowAllAlarmSymbols();
        TableDataReady = false;
        FirmwareVersion = 2.0f;
    }
    void TearDown() override {
        TableDataReady = false;
        SessionPointCount = 0;
        UnloadForm<frmVexaLiteDtable>();
    }
};

// Every column of the last page, heading and cells, each in its own font.
TEST_P(DataTableColumnTest, ShowsTheLongestTextOfEveryColumnWhole) {
    const TableCase& c = GetParam();
    ASSERT_TRUE(HVX3_VL_StoreDatalogger(LongestTexts(c.model, c.ch4)));
    CurrentInstrumentType = c.model;
    CurrentSessionIndex = 1;
    SessionPointCount = HVX3VLMaxRecords;
    int checked = 0;
    test::ModalResponderScope answer([&](QDialog& dialog) {
        auto& window = dynamic_cast<frmVexaLiteDtable&>(dialog);
        window.TableBottom(c.model);
        MSFlexGrid& grid = *window.grd_Sessions;
        EXPECT_EQ(TableRuntimes.back(), "182041:40:00");
        for (int col = 0; col < grid.Cols(); ++col) {
            if (grid.ColWidth(col) < MSFlexGrid::TwipsPerPixel) continue;  // a hidden column
            // The widest text of the column's cells, and of its heading.
            struct Widest {
                int need = 0;
                QString text;
            } cells, heading;
            for (int row = 0; row < grid.Rows(); ++row) {
                grid.SetRow(row);
                grid.SetCol(col);
                // The point numbers of the fixed column are headings too, all bold.
                const bool isHeading = row == 0 || col < grid.FixedCols();
                Widest& widest = isHeading ? heading : cells;
                const int need = CellNeed(grid, grid.Text(), isHeading || grid.CellFontBold());
                if (need > widest.need) widest = {need, grid.Text()};
            }
            EXPECT_LE(heading.need, HeadingRoom(grid, col))
                << "column " << col << ": \"" << heading.text.toStdString() << "\"";
            if (col >= grid.FixedCols()) {
                EXPECT_LE(cells.need, CellRoom(grid, col))
                    << "column " << col << ": \"" << cells.text.toStdString() << "\"";
            }
            ++checked;
        }
        return 0;
    });
    HVX3_VL_LoadDataTable(HVX3_VL_ModelName(c.model), HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Models, DataTableColumnTest,
                         ::testing::Values(TableCase{"VexaLite", VexaLiteModel, false},
                                           TableCase{"VexaLiteMethane", VexaLiteModel, true},
                                           TableCase{"Halvex3", Halvex3Model, false},
                                           TableCase{"Halvex3Methane", Halvex3Model, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
