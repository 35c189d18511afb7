// The identity boxes of the configuration dialogs filled from records that
// hold their longest values: each box shows its value whole, on screen and on
// the printed report, however little of it the user may type, and the user's
// typing keeps its limit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTabWidget>
#include <limits>

#include "config_editor/ConfigReport.h"
#include "config_editor/ModelConfigReads.h"
#include "config_editor/frmKIROConfig.h"
#include "families/vexaultra_kiroultra/KiroUltraConfigFixtures.h"
#include "families/vexaultra_kiroultra/KiroUltra_ConfigReport.h"
#include "families/vexaultra_kiroultra/KiroUltra_Configure.h"
#include "platform/Dialogs.h"
#include "platform/TypingRules.h"
#include "reports/ReportTestSupport.h"
#include "support/PdfLayout.h"
#include "support/TextFit.h"

namespace fenlor::test {
namespace {

// A serial number kept in four bytes at its longest, and as the dialog shows it.
constexpr qint32 LongestSerial = std::numeric_limits<qint32>::min();
const QString LongestSerialText = QStringLiteral("-2147483648");
// A Unit ID kept in a word at its largest.
constexpr qint32 LargestUnitID = 65535;

// What the printed report prints in the field of the design's text `field`
// ("{Settings_General.Unit_ID}"); null when it prints no such field.
QString PrintedField(const PrintedReport& report, const QString& field) {
    for (const auto* placed : {&report.Fields, &report.Blanks})
        for (const PlacedField& f : *placed)
            if (f.Template == field) return f.Text;
    return QString();
}

// What the window draws badly of the box.
QStringList Misfits(const QWidget& window, const QLineEdit* box) {
    QApplication::processEvents();  // the page shown lays out its controls
    return TextsThatDoNotFit(window, TypedText::ShownWhole).filter(box->objectName());
}

struct WholeValueCase {
    const char* name;
    int model;
    std::function<void()> read;  // the records, the value at its longest
    std::function<void()> open;  // the family fills and shows the dialog
    const char* box;
    QString shown;       // all of it, in the box
    const char* field;   // the field of the report that prints it
};

void PrintTo(const WholeValueCase& c, std::ostream* os) { *os << c.name; }

std::function<void()> Kiro(int model, qint32 serial) {
    return [model, serial] {
        ReadKiro(model, 1, 2.10f, false);
        KPUnit.SerialNumber = serial;
    };
}
std::function<void()> DorrunSableon(int model) {
    return [model] {
        ReadDorrunSableon(model);
        DRSBUnit.SerialNumber = LongestSerial;
    };
}
std::function<void()> VexaLite(int model) {
    return [model] {
        ReadVexaLite(model);
        HVX3VLUnit.UnitSerialNumber = LongestSerial;
        HVX3VLUnit.UnitID = LargestUnitID;
    };
}
const std::function<void()> Vexa5 = [] {
    ReadVexa5([](QByteArray& unit) { Put(unit, V5UnitAt::Word0, LargestUnitID); });
};
const std::function<void()> VexaUltra = [] {
    ReadVexaUltra([](QByteArray& unit) { PutWord(unit, VUUnitAt::UnitID, LargestUnitID); });
};
const auto VexaDialog = [] { LoadConfigurationForm(); };

const char* const SerialField = "{Settings_General.Instr_Serial_Num}";
const char* const UnitIDField = "{Settings_General.Unit_ID}";

const WholeValueCase WholeValueCases[] = {
    // The serial of a KiroVision EX that the user was asked to correct, and
    // pressed Escape.
    {"KiroVisionEXAskedSerial", KiroVisionEXModel, Kiro(KiroVisionEXModel, 770013), KiroDialog(KiroVisionEXModel),
     "txt_Serial_Number", "000770013", SerialField},
    {"KiroProSerial", KiroProModel, Kiro(KiroProModel, LongestSerial), KiroDialog(KiroProModel), "txt_Serial_Number",
     LongestSerialText, SerialField},
    {"KiroLtdSerial", KiroLtdModel, Kiro(KiroLtdModel, LongestSerial), KiroDialog(KiroLtdModel), "txt_Serial_Number",
     LongestSerialText, SerialField},
    {"KiroVisionEXSerial", KiroVisionEXModel, Kiro(KiroVisionEXModel, LongestSerial), KiroDialog(KiroVisionEXModel),
     "txt_Serial_Number", LongestSerialText, SerialField},
    {"KiroVisionIRSerial", KiroVisionIRModel, Kiro(KiroVisionIRModel, LongestSerial), KiroDialog(KiroVisionIRModel),
     "txt_Serial_Number", LongestSerialText, SerialField},
    {"DorrunSerial", DorrunModel, DorrunSableon(DorrunModel), DorrunSableonDialog(DorrunModel), "txt_Serial_Number",
     LongestSerialText, SerialField},
    {"SableonSerial", SableonModel, DorrunSableon(SableonModel), DorrunSableonDialog(SableonModel),
     "txt_Serial_Number", LongestSerialText, SerialField},
    // The Vexa models keep their serial behind the Unit ID box.
    {"VexaLiteSerial", VexaLiteModel, VexaLite(VexaLiteModel), VexaDialog, "txt_Real_Serial_Number",
     LongestSerialText, SerialField},
    {"Halvex3Serial", Halvex3Model, VexaLite(Halvex3Model), VexaDialog, "txt_Real_Serial_Number", LongestSerialText,
     SerialField},
    {"VexaLiteUnitID", VexaLiteModel, VexaLite(VexaLiteModel), VexaDialog, "txt_Serial_Number", "65535", UnitIDField},
    {"Halvex3UnitID", Halvex3Model, VexaLite(Halvex3Model), VexaDialog, "txt_Serial_Number", "65535", UnitIDField},
    {"Vexa5UnitID", 5, Vexa5, [] { V5_LoadConfigurationForm(); }, "txt_Serial_Number", " 65535", UnitIDField},
    {"VexaUltraUnitID", 4, VexaUltra, [] { VU_LoadConfigurationForm(); }, "txt_Serial_Number", "65535", UnitIDField},
};

class WholeValueTest : public ::testing::TestWithParam<WholeValueCase> {
protected:
    void SetUp() override {
        LoadEnglishTables();
        // Asked to correct a serial number out of range, the user presses Escape.
        SetInputBoxResponder([this](const InputBoxCall& call) {
            asked << call.title;
            return std::optional<QString>();
        });
    }
    void TearDown() override {
        SetInputBoxResponder({});
        UnloadForm<frmVexaConfig>();
        UnloadForm<frmDownload>();
        FirmwareVersion = 0;
    }

    QStringList asked;
    TempAppDir app;
    ReportFolderScope folders{{"VexaConfig.rpt", "KiroConfig.rpt"}};
    MsgBoxRecorder boxes;
};

}  // namespace

TEST_P(WholeValueTest, TheBoxShowsAndPrintsTheWholeValue) {
    const WholeValueCase& c = GetParam();
    c.read();
    int shownDialogs = 0;
    ModalResponderScope responder([&](QDialog& dialog) {
        auto* form = dynamic_cast<frmVexaConfig*>(&dialog);
        if (!form) return 0;
        ++shownDialogs;
        auto* box = form->findChild<QLineEdit*>(c.box);
        EXPECT_EQ(box->text(), c.shown);
        // The box the user sees shows all of it.
        QWidget* page = box;
        while (page->parentWidget() && page->parentWidget()->parentWidget() != form->sst_Config_Tabs)
            page = page->parentWidget();
        const int tab = form->sst_Config_Tabs->indexOf(page);
        if (form->sst_Config_Tabs->isTabVisible(tab)) {
            form->sst_Config_Tabs->setCurrentIndex(tab);
            const QStringList misfits = Misfits(*form, box);
            EXPECT_TRUE(misfits.isEmpty()) << misfits.join('\n').toStdString();
        }
        const PrintedReport report =
            PrintTablesForLayout(ReportsDir + "VexaConfig.rpt",
                                 ConfigurationReportTables(*form, c.model, GetInstrumentName(c.model)),
                                 folders.file("VexaConfig.pdf"));
        EXPECT_EQ(PrintedField(report, c.field), c.shown.trimmed());
        const QStringList faults = report.Faults();
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        form->CB[2]->click();
        return 0;
    });
    c.open();
    EXPECT_EQ(shownDialogs, 1);
    // A serial out of range is asked for; Escape keeps it.
    if (c.shown == LongestSerialText) {
        EXPECT_EQ(asked, QStringList{"Serial Number Invalid"});
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, WholeValueTest, ::testing::ValuesIn(WholeValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The Kiro Ultra's own dialog: an instrument ID of 32 characters (a
// configuration file can hold one), the largest serial number a word holds and
// a display name of four characters.
TEST(KiroUltraWholeValues, TheBoxesShowAndPrintTheWholeValues) {
    LoadEnglishTables();
    TempAppDir app;
    ReportFolderScope folders{{"KiroConfig.rpt"}};
    KUHeaderData record = CoConfiguration();
    record.UnitID = QByteArray(32, 'W');
    record.SerialNumber = 65535;
    record.OffName = KU_EncodeOffName("WWWW");
    frmKIROConfig form(KU_ConfigBinding(record));
    form.show();
    const struct {
        QLineEdit* box;
        QString shown;
        const char* field;
    } boxes[] = {{form.txt_Unit_ID, QString(32, 'W'), "{Instrument.Unit_ID}"},
                 {form.txt_Unit_Serial_Num, "65535", "{Instrument.Unit_Serial_Num}"},
                 {form.txt_Offname, "WWWW", "{Instrument.Display_Name_OFF_Text}"}};
    const PrintedReport report = PrintTablesForLayout(ReportsDir + "KiroConfig.rpt",
                                                      KU_ConfigReportTables(form, record), folders.file("KiroConfig.pdf"));
    EXPECT_TRUE(report.Faults().isEmpty()) << report.Faults().join('\n').toStdString();
    form.sst_KIROConfiguration->setCurrentWidget(form.fra_Datalogger->parentWidget());
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box->objectName().toStdString());
        EXPECT_EQ(b.box->text(), b.shown);
        const QStringList misfits = Misfits(form, b.box);
        EXPECT_TRUE(misfits.isEmpty()) << misfits.join('\n').toStdString();
        EXPECT_EQ(PrintedField(report, b.field), b.shown);
    }
}

// ---- What the user may type ---------------------------------------------------------------------

namespace {

// Keys the user presses in the box: text, or a key.
void Keys(QLineEdit& box, const QString& keys) {
    for (const QChar c : keys) {
        if (c == u'<') QTest::keyClick(&box, Qt::Key_Backspace);
        else if (c == u'^') QTest::keyClick(&box, Qt::Key_Home);
        else if (c == u'$') QTest::keyClick(&box, Qt::Key_End);
        else QTest::keyClick(&box, c.toLatin1());
    }
}

}  // namespace

TEST(TypingLimit, TheUserTypesUpToTheLimitAndOnlyShortensALongerValue) {
    // Keys: "<" backspace, "^" home, "$" end; the rest typed as they stand.
    const struct {
        const char* set;    // what the program put in the box
        const char* keys;
        const char* shown;  // what the box shows after them
    } cases[] = {
        {"", "1234567", "12345"},
        {"12", "$34567", "12345"},
        {"000770013", "", "000770013"},
        {"000770013", "$4", "000770013"},
        {"000770013", "^4", "000770013"},
        {"000770013", "$<", "00077001"},
        {"000770013", "$<<<<x", "00077"},
        {"000770013", "$<<<<<xyz", "0007x"},
        {"000770013", "^<0", "000770013"},
    };
    for (const auto& c : cases) {
        QLineEdit box;
        LimitTyping(box, 5);
        box.setText(c.set);
        box.show();
        box.setFocus();
        Keys(box, c.keys);
        EXPECT_EQ(box.text(), c.shown) << c.set << " then " << c.keys;
        EXPECT_EQ(TypingLimitOf(box), 5);
    }
}

TEST(TypingLimit, UndoBringsBackTheValueTheProgramShowed) {
    QLineEdit box;
    LimitTyping(box, 5);
    box.setText("000770013");
    box.show();
    Keys(box, "$<<<");
    while (box.isUndoAvailable()) box.undo();
    EXPECT_EQ(box.text(), "000770013");
    Keys(box, "7");
    EXPECT_EQ(box.text(), "000770013") << "still the program's value: nothing is typed past the limit";
}

TEST(TypingLimit, ANewLimitReplacesTheOld) {
    QLineEdit box;
    LimitTyping(box, 5);
    LimitTyping(box, 9);
    box.show();
    Keys(box, "1234567890");
    EXPECT_EQ(box.text(), "123456789");
    EXPECT_EQ(TypingLimitOf(box), 9);
}

namespace {

// The user pastes `text` into the box with the keys, over what he selected.
void Paste(QLineEdit& box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
}

}  // namespace

// A paste puts in as much of its start as the limit leaves room for beside
// the text that stays; a value of the program longer than the limit stays
// whole when it leaves no room.
TEST(TypingLimit, APasteInsertsWhatFits) {
    const struct {
        const char* set;     // what the program put in the box
        int from, selected;  // what the user selected (the cursor at its end)
        const char* pasted;
        const char* shown;   // what the box shows after the paste
    } cases[] = {
        {"", 0, 0, "1234567", "12345"},
        {"12", 2, 0, "34567", "12345"},
        {"12", 0, 0, "abcdef", "abc12"},
        {"12", 1, 0, "abcdef", "1abc2"},
        {"12345", 0, 5, "abcdefg", "abcde"},
        {"12345", 1, 3, "abcdefg", "1abc5"},
        {"12", 2, 0, "abc", "12abc"},
        {"000770013", 9, 0, "4", "000770013"},
        {"000770013", 0, 0, "4", "000770013"},
        {"000770013", 0, 9, "abcdefgh", "abcde"},
        {"000770013", 3, 6, "xyz", "000xy"},
        {"000770013", 6, 3, "xy", "000770013"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.set) + " pasted " + c.pasted);
        QLineEdit box;
        LimitTyping(box, 5);
        box.setText(c.set);
        box.show();
        box.setFocus();
        box.setSelection(c.from, c.selected);
        Paste(box, c.pasted);
        EXPECT_EQ(box.text(), c.shown);
        const qsizetype after = qsizetype(qstrlen(c.set)) - c.from - c.selected;  // what follows the selection
        EXPECT_EQ(box.cursorPosition(), box.text().size() - after) << "the cursor stands after what went in";
    }
}

TEST(TypingLimit, UndoAfterAPasteBringsBackTheValueTheProgramShowed) {
    QLineEdit box;
    LimitTyping(box, 5);
    box.setText("000770013");
    box.show();
    box.selectAll();
    Paste(box, "abcdefgh");
    ASSERT_EQ(box.text(), "abcde");
    EXPECT_TRUE(box.isModified());
    box.undo();
    EXPECT_EQ(box.text(), "000770013");
    Keys(box, "$7");
    EXPECT_EQ(box.text(), "000770013") << "still the program's value: nothing is typed past the limit";
}

}  // namespace fenlor::test
