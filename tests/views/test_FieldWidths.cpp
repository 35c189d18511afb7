// The session summary's boxes and the data table's columns show the longest
// text each can hold, whole, at the fonts the windows are drawn with.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <functional>
#include <limits>

#include "core/File_IO.h"
#include "core/Global.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Table.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "support/LongestSessions.h"
#include "support/Responders.h"
#include "support/TextFit.h"
#include "core/AlarmSymbols.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;

namespace {

// What a text box needs to show the text without scrolling it: the text and
// the cursor after it.
int TextNeed(const QLineEdit& box, const QString& text) { return box.fontMetrics().horizontalAdvance(text) + 1; }

// ---- The session summary ----------------------------------------------------------------

// The longest texts of a group of boxes, named by a pattern.
struct BoxCase {
    const char* name;
    // An alternation of object-name patterns. It is wrapped as "^(...)$", so "txt_O2_(Peak|Low)"
    // matches txt_O2_Peak but not txt_O2_Peak_Stel.
    const char* boxes;
    std::function<QStringList()> longest;  // worked out once the text tables are loaded
    // Printed with the failing box and text, to say why that text is the longest.
    const char* why;
};

// Googletest calls this to name a parameter in failure output, so a case shows up by its name and
// not as the bytes of the struct and its std::function.
void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

const std::vector<BoxCase>& SummaryCases() {
    using Texts = QStringList;
    // Function-local static, built on the first call. The parameterized suite and
    // EveryBoxHasItsLongestText both read this same list.
    static const std::vector<BoxCase> cases = {
        {"SessionTimes", "txt_Started|txt_Completed",
         [] { return Texts{FormatGeneralDate(test::Longest::LastMoment)}; },
         "the latest stamp a session holds"},
        {"Interval", "txt_DL_Interval", [] { return Texts{FormatMinutes(65535)}; }, "the interval word"},
        {"Duration", "txt_Duration",
         [] { return Texts{FormatDurationTranslated(std::numeric_limits<qint32>::max())}; },
         "points times interval, as far as it is shown"},
        {"Points", "txt_Session_Data_Points", [] { return Texts{Format(65535, " ###0")}; }, "the point count word"},
        {"UserAndLocation", "txt_User_ID|txt_Location", [] { return Texts{" " + QString(31, 'W') + " "}; },
         "31 wide capitals, the Kiro Ultra's unit ID"},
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
        {"CalibrationDates", "txt_\\w+_Last_(Zero|Span)_Cal",
         [] { return Texts{"12/31/2053", "N/A", FormatGeneralDate(test::Longest::LastMoment)}; },
         "a calibration date, with its time for the Kiro models"},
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
    // Unloads the summary so the next test loads a fresh one under the instrument type its own
    // SetUp sets.
    void TearDown() override { UnloadForm<frmVexaSummary>(); }

    // Collects the summary's line edits whose whole object name the caller's pattern matches. The
    // caller adds the anchors.
    static QList<QLineEdit*> Boxes(const QRegularExpression& names) {
        QList<QLineEdit*> found;
        for (QLineEdit* box : LoadedForm<frmVexaSummary>().findChildren<QLineEdit*>())
            if (names.match(box->objectName()).hasMatch()) found << box;
        return found;
    }
};

// Each case runs once for every box its pattern names, and every text it returns is tried in each
// of those boxes, so a group passes only if its widest member fits.
TEST_P(SummaryBoxTest, ShowsItsLongestTextWhole) {
    const BoxCase& c = GetParam();
    const QList<QLineEdit*> boxes = Boxes(QRegularExpression(QStringLiteral("^(%1)$").arg(c.boxes)));
    // An empty list means the pattern names no box. The test fails here instead of passing with
    // nothing checked.
    ASSERT_FALSE(boxes.isEmpty());
    for (QLineEdit* box : boxes)
        for (const QString& text : c.longest()) {
            // The text is put in the box before measuring. TextNeed adds one pixel for the cursor,
            // and the result is compared with the room test::TextRoom reports.
            box->setText(text);
            EXPECT_LE(TextNeed(*box, text), test::TextRoom(*box))
                << box->objectName().toStdString() << ", " << c.why << ": \"" << text.toStdString() << "\"";
        }
}

// The generator names each instance after its case, for example
// Boxes/SummaryBoxTest.ShowsItsLongestTextWhole/Interval.
INSTANTIATE_TEST_SUITE_P(Boxes, SummaryBoxTest, ::testing::ValuesIn(SummaryCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SummaryBoxTest, EveryBoxHasItsLongestText) {
    // The pattern starts from the comments box, which is left unchecked on purpose. Each case then
    // appends "|^(boxes)$", so any line edit on the form that no case covers fails with its name.
    // A new box therefore needs a case here.
    QString pattern = Unchecked.pattern();
    for (const BoxCase& c : SummaryCases()) pattern += QStringLiteral("|^(%1)$").arg(c.boxes);
    const QRegularExpression covered(pattern);
    for (QLineEdit* box : LoadedForm<frmVexaSummary>().findChildren<QLineEdit*>())
        EXPECT_TRUE(covered.match(box->objectName()).hasMatch()) << box->objectName().toStdString();
}

TEST_F(SummaryBoxTest, TheSessionListAndSerialShowTheirLongestLines) {
    frmVexaSummary& form = LoadedForm<frmVexaSummary>();
    const QString latest = FormatGeneralDate(test::Longest::LastMoment);
    // This is the widest session-list entry tried: the number 1000 in its " 00  " format, the
    // latest stamp twice, and a trailing asterisk.
    const QString line = Format(1000, " 00  ") + latest + "  " + latest + "*";
    EXPECT_LE(form.cbo_DL_Sessions->fontMetrics().horizontalAdvance(line), test::TextRoom(*form.cbo_DL_Sessions));
    const QLabel& serial = *form.lbl_Serial_Num_Value;
    // The serial label is measured against its contents rectangle, with " 65535" as its longest
    // text.
    EXPECT_LE(serial.fontMetrics().horizontalAdvance(" 65535"), serial.contentsRect().width());
}

// ---- The data table ----------------------------------------------------------------------

struct TableCase {
    const char* name;
    // Passed both to the session builder and to CurrentInstrumentType, so the stored data and the
    // window agree on the model.
    int model;
    // Chooses the methane form of the longest session.
    bool ch4;
};

void PrintTo(const TableCase& c, std::ostream* out) { *out << c.name; }

class DataTableColumnTest : public ::testing::TestWithParam<TableCase> {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        ShowAllAlarmSymbols();
        // SetUp and TearDown both clear this flag, and TearDown also zeroes SessionPointCount.
        // Each case starts from, and leaves behind, the same globals.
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
    // The longest session must be stored before the table loads from HVX3VLSessions. ASSERT stops
    // the case if storing fails.
    ASSERT_TRUE(HVX3_VL_StoreDatalogger(test::LongestHVX3VLSession(c.model, c.ch4)));
    CurrentInstrumentType = c.model;
    CurrentSessionIndex = 1;
    // With the full record count, the last page holds the longest run times.
    SessionPointCount = HVX3VLMaxRecords;
    bool shown = false;
    // The responder runs when HVX3_VL_LoadDataTable shows the table modally. It scrolls to the
    // bottom, checks that page, and returns 0 as the dialog's result.
    test::ModalResponderScope answer([&](QDialog& dialog) {
        auto& window = dynamic_cast<frmVexaLiteDtable&>(dialog);
        window.TableBottom(c.model);
        // The last row's run time must be exactly this text, the longest the table shows.
        EXPECT_EQ(TableRuntimes.back(), "182041:40:00");
        // Any heading or cell that does not fit shows up in the list with its text, so an empty
        // list means every column fits.
        EXPECT_EQ(test::TextsThatDoNotFit(window), QStringList());
        shown = true;
        return 0;
    });
    HVX3_VL_LoadDataTable(HVX3_VL_ModelName(c.model), HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    // Without this, a table that was never shown would pass, because the checks inside the
    // responder would not have run.
    EXPECT_TRUE(shown);
}

// The four cases cover both models, each with and without methane.
INSTANTIATE_TEST_SUITE_P(Models, DataTableColumnTest,
                         ::testing::Values(TableCase{"VexaLite", VexaLiteModel, false},
                                           TableCase{"VexaLiteMethane", VexaLiteModel, true},
                                           TableCase{"Halvex3", Halvex3Model, false},
                                           TableCase{"Halvex3Methane", Halvex3Model, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
