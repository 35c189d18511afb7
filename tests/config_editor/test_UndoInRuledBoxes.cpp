// Boxes of the configuration dialogs whose rules answer the user's edits
// (capitals, a refused value put back, a limit, a value shown in its own
// form), driven with keys on offscreen windows: each keeps its rule and its
// warnings, and Ctrl+Z and Ctrl+Shift+Z step through the user's edits as in
// any other box.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "config_editor/ConfigTestFamily.h"
#include "config_editor/frmKIROConfig.h"
#include "families/vexaultra_kiroultra/KiroUltraConfigFixtures.h"
#include "families/vexaultra_kiroultra/KiroUltra_Configure.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// What the user does to the box, and what it then shows; a step that shows
// nothing is followed by the next at once, before the window's event loop
// has run. "select FROM COUNT" (Home, then the arrows, with Shift for the
// selection), "paste TEXT", "type TEXT", "backspace", "end", "leave" (the
// focus goes elsewhere), "undo" (Ctrl+Z), "redo" (Ctrl+Shift+Z).
struct Step {
    QString does;
    const char* shows = nullptr;
};

void Do(QWidget& keys, const QString& step) {
    const QString verb = step.section(' ', 0, 0);
    const QString rest = step.section(' ', 1);
    if (verb == "select") {
        QTest::keyClick(&keys, Qt::Key_Home);
        for (int i = 0; i < rest.section(' ', 0, 0).toInt(); ++i) QTest::keyClick(&keys, Qt::Key_Right);
        for (int i = 0; i < rest.section(' ', 1, 1).toInt(); ++i)
            QTest::keyClick(&keys, Qt::Key_Right, Qt::ShiftModifier);
    } else if (verb == "paste") {
        QGuiApplication::clipboard()->setText(rest);
        QTest::keyClick(&keys, Qt::Key_V, Qt::ControlModifier);
    } else if (verb == "type") {
        QTest::keyClicks(&keys, rest);
    } else if (verb == "backspace") {
        QTest::keyClick(&keys, Qt::Key_Backspace);
    } else if (verb == "end") {
        QTest::keyClick(&keys, Qt::Key_End);
    } else if (verb == "leave") {
        Leave(&keys);
    } else if (verb == "undo") {
        QTest::keyClick(&keys, Qt::Key_Z, Qt::ControlModifier);
    } else if (verb == "redo") {
        QTest::keyClick(&keys, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
        ADD_FAILURE() << "no such step: " << step.toStdString();
    }
}

// The box that takes the keys, and the line edit that shows its text (the
// spinner's own).
using Drive = std::function<void(QWidget& keys, QLineEdit& box)>;

struct RuledBox {
    const char* name;
    std::function<void(const Drive&)> open;  // fills the window and hands the box to the drive
    const char* shown;                      // what the window filled in
    std::vector<Step> steps;
    QStringList warnings;  // the messages the steps raise, in turn
};

class UndoInRuledBoxes : public ConfigDialogFixture {
protected:
    // The Kiro Ultra configuration dialog, on a CO configuration whose name
    // shown with the instrument off is "K7CO".
    void KiroUltra(const char* name, const Drive& drive) {
        KUHeaderData record = CoConfiguration();
        record.OffName = KU_EncodeOffName("K7CO");
        frmKIROConfig form(KU_ConfigBinding(record));
        form.show();
        auto* box = form.findChild<QLineEdit*>(name);
        ASSERT_NE(box, nullptr) << name;
        box->setFocus();
        drive(*box, *box);
    }

    // The shared configuration dialog, for a Vexa Lite whose Unit ID is 123.
    void VexaLite(const std::function<void(frmVexaConfig&)>& drive) {
        records.UnitID = 123;
        UseFamily("Vexa Lite", [](frmVexaConfig& form) { form.txt_Serial_Number->setText("123"); });
        Run([&](frmVexaConfig& form) {
            drive(form);
            form.CB[2]->click();
        });
    }
    void VexaLiteUnitID(const Drive& drive) {
        VexaLite([&](frmVexaConfig& form) {
            form.txt_Serial_Number->setFocus();
            drive(*form.txt_Serial_Number, *form.txt_Serial_Number);
        });
    }
    // A level of 5.0 ppm, between 0 and 100.
    void VexaLiteLevel(const Drive& drive) {
        VexaLite([&](frmVexaConfig& form) {
            NumericSpinner* spinner = Spinner(form, "Sspn_TOX1_Ceiling_Alarm");
            spinner->Set({" ppm", 1, 0.1, 0, 100, 5});
            spinner->setFocus();
            drive(*spinner, *spinner->findChild<QLineEdit*>());
        });
    }

    // Each step, and the text the box shows after it.
    void Walk(const RuledBox& c) {
        const qsizetype seen = boxes.calls().size();
        c.open([&](QWidget& keys, QLineEdit& box) {
            EXPECT_EQ(box.text(), QString(c.shown));
            for (const Step& step : c.steps) {
                Do(keys, step.does);
                if (!step.shows) continue;
                QCoreApplication::processEvents();
                EXPECT_EQ(box.text(), QString(step.shows)) << "after " << step.does.toStdString();
            }
        });
        QStringList warnings;
        for (const MsgBoxCall& call : boxes.calls().mid(seen)) warnings << call.prompt;
        EXPECT_EQ(warnings, c.warnings);
    }
};

TEST_F(UndoInRuledBoxes, UndoAndRedoStepThroughTheUsersEdits) {
    const auto kiroUltra = [this](const char* name) { return [this, name](const Drive& d) { KiroUltra(name, d); }; };
    const RuledBox cases[] = {
        {"Kiro Ultra, Display Name when Off: capitals, four at most",
         kiroUltra("txt_Offname"),
         "K7CO",
         {{"select 1 2", "K7CO"},
          {"paste abcd", "KABO"},
          {"undo", "K7CO"},
          {"redo", "KABO"},
          {"undo", "K7CO"},
          // Typing after an undo, over the selection it brought back.
          {"type 9x", "K9XO"},
          {"undo", "K7CO"},
          {"redo", "K9XO"},
          {"end", "K9XO"},
          {"backspace", "K9X"},
          {"type o", "K9XO"},
          {"undo", "K9X"},
          {"undo", "K9XO"},
          {"undo", "K7CO"}},
         {}},
        {"Kiro Ultra, Display Name when Off: a letter first",
         kiroUltra("txt_Offname"),
         "K7CO",
         {{"select 0 1"}, {"type 5", "A57C"}, {"undo", "K7CO"}, {"redo", "A57C"}},
         {"57CO is not a Valid Name, First character must be an alpha"}},
        {"Kiro Ultra, serial number: a whole number its field holds, five digits at most",
         kiroUltra("txt_Unit_Serial_Num"),
         "1234",
         {{"end"},
          {"type 5", "12345"},
          {"select 0 2"},
          {"paste x", "12345"},
          {"undo", "1234"},
          {"redo", "12345"},
          {"type 6", "12345"},
          {"select 0 5"},
          {"type 7", "7"},
          {"backspace", "7"},
          {"undo", "12345"},
          {"undo", "1234"}},
         // The pasted letter is no digit: the box takes nothing of it.
         {" is not a valid number, Please try again"}},
        {"Kiro Ultra, Instrument ID: 31 characters at most, a paste and the keys after it at once",
         kiroUltra("txt_Unit_ID"),
         "BAY 4 TRUCK",
         {{"end"},
          {"paste 0123456789abcdefghijklmnop"},
          {"type !", "BAY 4 TRUCK0123456789abcdefghij"},
          {"undo", "BAY 4 TRUCK"},
          {"redo", "BAY 4 TRUCK0123456789abcdefghij"}},
         {}},
        {"Vexa Lite, Unit ID: a refused number is put back when the box is left",
         [this](const Drive& d) { VexaLiteUnitID(d); },
         "123",
         {{"select 0 3"},
          {"type 99999", "99999"},
          {"leave", "123"},
          {"undo", "99999"},
          {"undo", "123"},
          {"redo", "99999"},
          {"redo", "123"}},
         {"Unit ID range is 0 to  25000!  Please try again!"}},
        {"Vexa Lite, a level: shown in its own form when the box is left, a refused one put back",
         [this](const Drive& d) { VexaLiteLevel(d); },
         "5.0 ppm",
         {{"select 0 7"},
          {"type 12", "12"},
          {"leave", "12.0 ppm"},
          {"undo", "5.0 ppm"},
          {"redo", "12.0 ppm"},
          {"select 0 8"},
          {"type 999", "999"},
          {"leave", "12.0 ppm"},
          {"undo", "999"},
          {"undo", "12.0 ppm"}},
         {}},
    };
    for (const RuledBox& c : cases) {
        SCOPED_TRACE(c.name);
        Walk(c);
        RestoreFamilyRegistries();
    }
}

}  // namespace
