// The Unit ID and serial number boxes, the firmware and serial captions, the
// user and location editors, the sensor slots and the Dorrun's installed-
// sensor list.
#include <gtest/gtest.h>

#include "config_editor/ConfigTestFamily.h"
#include "core/OneLineEditors.h"
#include "link/Instrument_IO_Config.h"
#include "platform/MSFlexGrid.h"
#include "platform/TypingRules.h"
#include "support/OneLineBoxes.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

using IdentityTest = ConfigDialogFixture;

// The colour an unfilled slot's serial number is expected to be drawn in; it is compared with the
// box's palette Text role in the sensor-slot test.
const QColor Green(0, 128, 0);

// Answers the one-line editor: the text typed into it and OK, or Cancel.
struct EditorAnswer {
    // Sent key by key into the cleared box, so the box's own key filter and length limit apply to
    // each character.
    QString typed;
    // When false nothing is typed and the editor's index-1 button is pressed instead of index 0;
    // an exhausted answer list gives this answer.
    bool ok = true;
};

// Runs the dialog; each one-line editor the dialog opens is answered in turn
// and what it showed is kept.
struct EditorSeen {
    // The editor's objectName and window title let a test tell the user editor from the location
    // editor and the Edit caption from the New caption.
    QString name;
    QString caption;
    // Text and selection as the editor opened, before any answer is typed; a fully selected
    // current name means typing replaces it.
    QString text;
    QString selected;
    // Zero until filled from the box's maxLength.
    int maxLength = 0;
    // The widest name the instrument keeps fits the box.
    bool widestFits = false;
};

}  // namespace

// ---- Unit ID -------------------------------------------------------------------------------------

TEST_F(IdentityTest, TheUnitIDTakesDigitsUpTo25000AndARefusalRestoresTheStoredValue) {
    // The box takes digits alone: any other key is refused with a beep as it
    // is typed, so "&H10" is typed as 10. What is left is checked on leaving.
    const struct {
        // Typed one key at a time through TypeInto, so refused keys never reach the box and only
        // the rest is checked on leaving.
        const char* typed;
        // 123 is the value every pass starts from, so 123 in a refused case means the stored value
        // came back.
        qint32 stored;
        int message;  // 0 none, 451 not numeric, 453 out of range
        // Worked counts: " 42 " refuses two spaces (2, no message); "abc" refuses three keys and
        // then the empty box is refused (3 + 1 = 4); "25001" types cleanly and only the range
        // refusal beeps (1).
        int beeps;    // refused keys, then the refusal's own
    } cases[] = {
        {"25000", 25000, 0, 0}, {"0", 0, 0, 0},        {" 42 ", 42, 0, 2},   {"00777", 777, 0, 0},
        {"25001", 123, 453, 1}, {"abc", 123, 451, 4},  {"&H10", 10, 0, 2},   {"-5", 5, 0, 1},
        {"1.5", 15, 0, 1},      {"", 123, 451, 1},     {"99999999999999999999999", 123, 453, 1},
    };
    // Each pass resets the stored Unit ID and the box to 123, and ends with
    // RestoreFamilyRegistries before the next UseFamily.
    for (const auto& c : cases) {
        records.UnitID = 123;
        UseFamily("Vexa 5", [](frmVexaConfig& form) { form.txt_Serial_Number->setText("123"); });
        Run([&](frmVexaConfig& form) {
            BeepCounter beeps;
            // Counted before typing so that only boxes raised by this entry are compared.
            const int boxesBefore = boxes.calls().size();
            TypeInto(form.txt_Serial_Number, c.typed);
            EXPECT_EQ(records.UnitID, c.stored) << c.typed;
            // The dialog counts as modified exactly when the stored value moved off 123, so "0"
            // and "00777" mark it and every refusal leaves it unmarked.
            EXPECT_EQ(ShowsModified(form), c.stored != 123) << c.typed;
            EXPECT_EQ(beeps.count, c.beeps) << c.typed;
            if (c.message == 0) {
                EXPECT_EQ(boxes.calls().size(), boxesBefore) << c.typed;
            } else {
                ASSERT_EQ(boxes.calls().size(), boxesBefore + 1) << c.typed;
                const MsgBoxCall& box = boxes.calls().last();
                // The message code picks the prompt; the double space before 25000 is part of the
                // expected text.
                EXPECT_EQ(box.prompt, c.message == 451 ? QString("Unit ID has to be NUMERIC!  Please try again!")
                                                       : QString("Unit ID range is 0 to  25000!  Please try again!"))
                    << c.typed;
                EXPECT_EQ(box.title, "Input Error");
                EXPECT_EQ(box.buttons, Mb::OKCancel | Mb::Critical);
                // A refusal puts the stored 123 back into the box as well as into the record.
                EXPECT_EQ(form.txt_Serial_Number->text(), "123") << c.typed;
            }
            // Each case closes the dialog so the next pass can load a fresh one.
            form.CB[2]->click();
        });
        RestoreFamilyRegistries();
    }
}

// setText bypasses the per-key digit filter, so "x9" reaches the box whole and the click must
// check it on the way out.
TEST_F(IdentityTest, UploadTakesTheUnitIDBeingTypedAndStaysOpenWhenItIsRefused) {
    records.UnitID = 5;
    UseFamily("Vexa Lite", [](frmVexaConfig& form) { form.txt_Serial_Number->setText("5"); });
    const int result = Run([&](frmVexaConfig& form) {
        // Focus is taken but never left, so no leave check runs before the click; the click itself
        // has to validate the pending text.
        form.txt_Serial_Number->setFocus();
        form.txt_Serial_Number->setText("x9");
        form.CB[1]->click();
        EXPECT_TRUE(form.isVisible()) << "a refused entry keeps the dialog open";
        EXPECT_EQ(form.txt_Serial_Number->text(), "5");
        form.txt_Serial_Number->setText("99");
        form.CB[1]->click();
    });
    // Run hands back the dialog's result; the second click, with "99" accepted, gives this value.
    EXPECT_EQ(result, 10);
    // Only the second, accepted entry reaches the record.
    EXPECT_EQ(records.UnitID, 99);
}

// ---- Serial numbers -----------------------------------------------------------------------------------

TEST_F(IdentityTest, SerialNumbersAreCheckedByModelAndARefusalRestoresTheStoredNumber) {
    // An empty message means no box is expected; buttons is combined with Critical before it is
    // compared.
    const struct {
        const char* family;
        const char* typed;
        const char* stored;
        QString message;
        int buttons;
    } cases[] = {
        {"KiroPro", "1000000", "1000000", "", 0},
        {"KiroLtd", "999999999", "999999999", "", 0},
        {"KiroPro", "999999", "4711",
         "Serial Number range is 1 to  999999999!  Please try again!  Note: '999999' is a reserved serial number and "
         "cannot be used.",
         Mb::OKOnly},
        {"KiroLtd", "0", "4711",
         "Serial Number range is 1 to  999999999!  Please try again!  Note: '999999' is a reserved serial number and "
         "cannot be used.",
         Mb::OKOnly},
        {"Dorrun", "99999", "99999", "", 0},
        {"Dorrun", "100000", "4711", "Serial Number range is 1 to  99999!  Please try again!", Mb::OKCancel},
        {"Sableon", "0", "4711", "Serial Number range is 1 to  99999!  Please try again!", Mb::OKCancel},
        // Only digits go into the box, so "12a" is typed as 12 and "&H10" as 10.
        {"KiroVision EX", "12a", "12", "", 0},
        {"KiroVision IR", "&H10", "10", "", 0},
        {"KiroVision EX", "abc", "4711", "Serial Number has to be NUMERIC!  Please try again!", Mb::OKCancel},
        {"KiroVision IR", "", "4711", "Serial Number has to be NUMERIC!  Please try again!", Mb::OKCancel},
    };
    for (const auto& c : cases) {
        records.SerialNumber = "4711";
        // Each of the three serial boxes takes at most nine typed characters, so no typed number
        // can exceed 999999999.
        UseFamily(c.family, [](frmVexaConfig& form) {
            for (QLineEdit* serial : {form.txt_Serial_Number, form.txt_Real_Serial_Number, form.txt_SCV_SerNum})
                LimitTyping(*serial, 9);
        });
        Run([&](frmVexaConfig& form) {
            const int boxesBefore = boxes.calls().size();
            // Trace: for Dorrun, "100000" is above 99999, so the box, both copies and the title
            // all fall back to 4711 and one OKCancel box is shown.
            TypeInto(form.txt_Serial_Number, c.typed);
            EXPECT_EQ(records.SerialNumber, c.stored) << c.family << " " << c.typed;
            EXPECT_EQ(form.txt_Serial_Number->text(), c.stored) << c.family << " " << c.typed;
            EXPECT_EQ(form.txt_Real_Serial_Number->text(), c.stored);
            EXPECT_EQ(form.txt_SCV_SerNum->text(), c.stored);
            // The title carries the stored number, accepted or restored, e.g. "Dorrun
            // Configuration Settings (Serial #: 4711)".
            EXPECT_EQ(form.windowTitle(), QString(c.family) + " Configuration Settings (Serial #: " + c.stored + ")");
            if (c.message.isEmpty()) {
                EXPECT_EQ(boxes.calls().size(), boxesBefore) << c.family << " " << c.typed;
            } else {
                ASSERT_EQ(boxes.calls().size(), boxesBefore + 1) << c.family << " " << c.typed;
                EXPECT_EQ(boxes.calls().last().prompt, c.message);
                EXPECT_EQ(boxes.calls().last().buttons, c.buttons | Mb::Critical);
                EXPECT_EQ(boxes.calls().last().title, "Input Error");
            }
            form.CB[2]->click();
        });
        RestoreFamilyRegistries();
    }
}

TEST_F(IdentityTest, TheHiddenSerialCopiesCheckTheNumberAndShareIt) {
    // Dorrun, whose main box holds the serial number, against Vexa Lite, whose main box holds the
    // Unit ID.
    for (const char* family : {"Dorrun", "Vexa Lite"}) {
        records.UnitID = 7;
        UseFamily(family, [](frmVexaConfig& form) { form.txt_Serial_Number->setText("7"); });
        Run([&](frmVexaConfig& form) {
            // Typing into one hidden copy updates the other hidden copy at once.
            TypeInto(form.txt_SCV_SerNum, "321");
            EXPECT_EQ(form.txt_Real_Serial_Number->text(), "321");
            // The Vexa models' box holds the Unit ID, which a serial number never replaces.
            EXPECT_EQ(form.txt_Serial_Number->text(), QString(family) == "Dorrun" ? "321" : "7") << family;
            // "0" is refused and the box shows 321, the number just accepted, not the 4711-style
            // value loaded at the start.
            TypeInto(form.txt_Real_Serial_Number, "0");
            EXPECT_EQ(form.txt_Real_Serial_Number->text(), "321") << "refused: the stored number comes back";
            form.CB[1]->click();
        });
        // The accepted copy is what reaches the record, while the Unit ID stays at 7 for both
        // families.
        EXPECT_EQ(records.SerialNumber, "321") << family;
        EXPECT_EQ(records.UnitID, 7) << family;
        RestoreFamilyRegistries();
    }
}

TEST_F(IdentityTest, FirmwareOTPAndSerialCaptions) {
    UseFamily("Vexa 5");
    frmVexaConfig& form = LoadedForm<frmVexaConfig>();
    // The firmware version is shown with two decimals followed by the letter passed in; zero shows
    // N/A instead.
    form.DisplayFirmwareVersion(1.82f, "B");
    EXPECT_EQ(form.lbl_FW_Version->text(), "Firmware:  v 1.82B");
    form.DisplayFirmwareVersion(0, "B");
    EXPECT_EQ(form.lbl_FW_Version->text(), "Firmware:  N/A");
    form.DisplayOTPVersion(0);
    EXPECT_EQ(form.lbl_OTP_Version->text(), "OTP:  N/A");
    // 2.5 is shown with two decimals as "2.50"; zero gives N/A as with firmware.
    form.DisplayOTPVersion(2.5f);
    EXPECT_EQ(form.lbl_OTP_Version->text(), "OTP:  v 2.50");
    // Padded to five digits: 4711 shows as 04711.
    form.DisplayRealSerialNum(4711);
    EXPECT_EQ(form.fra_InstrumentTimeDate->title(), "Instrument -(SN#: 04711)");
    // Zero leaves the previous caption untouched instead of showing N/A.
    form.DisplayRealSerialNum(0);
    EXPECT_EQ(form.fra_InstrumentTimeDate->title(), "Instrument -(SN#: 04711)");
    // Nine digits are shown whole, with no padding or cutting.
    form.DisplayRealSerialNum(123456789);
    EXPECT_EQ(form.fra_InstrumentTimeDate->title(), "Instrument -(SN#: 123456789)");
}

// ---- Current user and location --------------------------------------------------------------------------

TEST_F(IdentityTest, TheVexaUltrasCurrentNamesAreKeptInFifteenPrintableCharacters) {
    // Each case is applied to both the user and the location box; the same 15-character rule is
    // expected from both.
    const struct {
        QString typed;
        QString stored;
    } cases[] = {{"Supervisor Mike Smith", "Supervisor Mike"},
                 {"Ann", "Ann            "},
                 {QString("Jos") + QChar(0xE9) + " Pinto", "Jos            "}};
    for (const auto& c : cases) {
        UseFamily("Vexa Ultra");
        Run([&](frmVexaConfig& form) {
            form.txt_Current_User->setText(c.typed);
            // The check runs on leaving the box, not while typing, so setText can put in
            // characters that are later trimmed.
            Leave(form.txt_Current_User);
            form.txt_Current_Location->setText(c.typed);
            Leave(form.txt_Current_Location);
            form.CB[2]->click();
        });
        EXPECT_EQ(records.CurrentUser, c.stored) << c.typed.toStdString();
        EXPECT_EQ(records.CurrentLocation, c.stored);
        RestoreFamilyRegistries();
    }
}

// ---- User and location editors ------------------------------------------------------------------------------

namespace {

// A Vexa model whose lists are filled from the records, with the editors
// answered in turn.
class NameListTest : public ConfigDialogFixture {
protected:
    // Fills the user and location lists from the records while the form is loading, then remembers
    // the family.
    void UseLists(const QString& family) {
        UseFamily(family, [this](frmVexaConfig& form) {
            const int model = form.SelectedModelCode;
            // Vexa 5 gets 11 user slots, Vexa Ultra 10, every other family 15; each gets five more
            // location slots, e.g. 15 locations on the Vexa Ultra.
            const int users = family_ == "Vexa 5" ? 11 : family_ == "Vexa Ultra" ? 10 : 15;
            const int locations = users + 5;
            FillUserList(form.UserList(), model, users, 15, records.UserNames);
            FillLocationList(form.LocationList(), model, locations, 15, records.LocationNames);
        });
        family_ = family;
    }

    // Every modal dialog opened while loading goes through the responder: one-line editors are
    // recorded and answered from the queue in order, and any other dialog is handed to drive.
    int RunAnswering(QList<EditorAnswer> answers, const std::function<void(frmVexaConfig&)>& drive) {
        ModalResponderScope responder([&](QDialog& dialog) {
            if (auto* editor = qobject_cast<OneLineEditor*>(&dialog)) {
                auto* box = editor->findChild<QLineEdit*>();
                // Width of fifteen 'W' characters, a wide glyph; widestFits holds when it fits
                // inside the box less 8 pixels.
                const int widest = QFontMetrics(box->font()).horizontalAdvance(QString(15, 'W'));
                seen << EditorSeen{editor->objectName(), editor->windowTitle(), box->text(), box->selectedText(),
                                   box->maxLength(), widest <= box->width() - 8};
                // An editor that opens after the answers run out is cancelled rather than left
                // waiting.
                const EditorAnswer answer = answers.isEmpty() ? EditorAnswer{{}, false} : answers.takeFirst();
                if (answer.ok) {
                    // Cleared first so the typed answer replaces the shown name instead of joining
                    // it.
                    box->clear();
                    TypeKeys(box, answer.typed);
                }
                editor->CB[answer.ok ? 0 : 1]->click();
                return 0;
            }
            // Any modal dialog that is not an editor is taken to be the configuration form.
            drive(static_cast<frmVexaConfig&>(dialog));
            return 0;
        });
        // Returns the form's result once drive has closed it.
        return LoadConfigurationForm();
    }

    QString family_;
    // One entry per editor opened, in opening order; a click that opens no editor adds nothing.
    QList<EditorSeen> seen;
};

}  // namespace

TEST_F(NameListTest, EditReplacesTheChosenNameAndCancelLeavesIt) {
    records.UserNames[0] = "Ann";
    records.UserNames[1] = "Bob";
    UseLists("Vexa Lite");
    // The first editor gets "Robert" and OK, the second is cancelled.
    RunAnswering({{"Robert"}, {"", false}}, [&](frmVexaConfig& form) {
        form.cbo_UserList->setCurrentIndex(1);
        form.CB[6]->click();
        EXPECT_EQ(form.cbo_UserList->itemText(1), "Robert");
        EXPECT_EQ(form.cbo_UserList->currentIndex(), 1);
        EXPECT_TRUE(ShowsModified(form));
        // Called between the two edits so the modified mark left by the first edit is gone; the
        // later check passes only if the cancelled edit does not bring it back.
        form.ShowInstrumentStatus();
        form.CB[6]->click();  // cancelled
        EXPECT_EQ(form.cbo_UserList->itemText(1), "Robert");
        EXPECT_FALSE(ShowsModified(form)) << "a cancelled edit changes nothing";
        form.CB[1]->click();
    });
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].name, "frmEditUserName");
    EXPECT_EQ(seen[0].caption, "Edit User Name");
    EXPECT_EQ(seen[0].text, "Bob");
    // The whole current name arrives selected, so typing replaces it.
    EXPECT_EQ(seen[0].selected, "Bob");
    EXPECT_EQ(seen[0].maxLength, 15);
    // Fifteen wide characters must show without scrolling.
    EXPECT_TRUE(seen[0].widestFits);
    EXPECT_EQ(records.UserNames[1], "Robert");
}

TEST_F(NameListTest, NewFillsTheFirstEmptySlotAndIsDisabledWhenNoneIsLeft) {
    // Fills slots 0 to 9; with 11 user slots on the Vexa 5, slot 10 is the only empty one.
    for (int i = 0; i < 10; ++i) records.UserNames[i] = QString("User %1").arg(i);
    UseLists("Vexa 5");
    RunAnswering({{"Zed"}}, [&](frmVexaConfig& form) {
        EXPECT_TRUE(form.CB[7]->isEnabled());
        form.CB[7]->click();
        // The new name goes into that one empty slot and becomes the chosen entry.
        EXPECT_EQ(form.cbo_UserList->itemText(10), "Zed");
        EXPECT_EQ(form.cbo_UserList->currentIndex(), 10);
        EXPECT_FALSE(form.CB[7]->isEnabled());
        EXPECT_TRUE(UserListFull);
        // With the list full this click opens no editor, so only one editor is recorded.
        form.CB[7]->click();  // nothing left to fill: no editor
        form.CB[1]->click();
    });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].caption, "New User Name");
    EXPECT_EQ(seen[0].text, "");
    EXPECT_EQ(records.UserNames[10], "Zed");
}

TEST_F(NameListTest, ClearingANameWithEditEnablesNewAndFillingTheLastSlotDisablesIt) {
    // Vexa Ultra has 10 users and so 15 locations; with all 15 filled there is no empty slot at
    // the start.
    for (int i = 0; i < 15; ++i) records.LocationNames[i] = QString("Place %1").arg(i);
    UseLists("Vexa Ultra");
    // The first answer confirms an empty box, which clears the chosen name; the second types
    // "Dock" into the same slot.
    RunAnswering({{""}, {"Dock"}}, [&](frmVexaConfig& form) {
        EXPECT_FALSE(form.CB[8]->isEnabled());
        form.cbo_LocationsList->setCurrentIndex(4);
        // Confirming an empty name frees slot 4, so a new name has somewhere to go.
        form.CB[5]->click();  // cleared
        EXPECT_TRUE(form.CB[8]->isEnabled());
        EXPECT_FALSE(LocationListFull);
        // Editing the empty slot back to a name leaves no slot for New.
        form.CB[5]->click();
        EXPECT_FALSE(form.CB[8]->isEnabled());
        form.CB[2]->click();
    });
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].name, "frmEditLocation");
    EXPECT_EQ(seen[0].caption, "Edit Location");
}

TEST_F(NameListTest, ANewNameCancelledLeavesTheListAndTheCurrentNameAlone) {
    // Record slot 15 is expected to follow the current location: it starts as Plant alongside the
    // current box and ends as Yard once Yard becomes current.
    records.LocationNames[0] = "Plant";
    records.LocationNames[15] = "Plant";
    UseLists("Vexa Ultra");
    RunAnswering({{"", false}, {"Yard"}}, [&](frmVexaConfig& form) {
        // Cancelled: the current location, the chosen entry and the modified mark all stay as
        // loaded.
        form.CB[8]->click();
        EXPECT_EQ(form.txt_Current_Location->text(), "Plant");
        EXPECT_EQ(form.cbo_LocationsList->currentIndex(), 0);
        EXPECT_FALSE(ShowsModified(form));
        form.CB[8]->click();
        // Slot 0 is taken, so the new name lands in slot 1, the first empty one.
        EXPECT_EQ(form.cbo_LocationsList->itemText(1), "Yard");
        EXPECT_EQ(form.txt_Current_Location->text(), "Yard") << "the new name becomes the current one";
        form.CB[1]->click();
    });
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1].caption, "New Location Name");
    EXPECT_EQ(records.LocationNames[1], "Yard");
    EXPECT_EQ(records.LocationNames[15], "Yard");
}

TEST_F(NameListTest, TheEditorTakesFifteenPrintableCharactersAtMost) {
    records.UserNames[0] = "Ann";
    UseLists("Halvex 3");
    // Twenty-six letters are typed, then "Zo", ë, a tab and "X".
    RunAnswering({{QString("ABCDEFGHIJKLMNOPQRSTUVWXYZ")}, {QString("Zo") + QChar(0xEB) + "\tX"}},
                 [&](frmVexaConfig& form) {
                     form.CB[6]->click();
                     // Keys after the fifteenth are refused, leaving A to O.
                     EXPECT_EQ(form.cbo_UserList->itemText(0), "ABCDEFGHIJKLMNO");
                     form.CB[6]->click();
                     // The ë and the tab are dropped as typed, unlike the leave check on the
                     // current name, which cuts the name at the first such character.
                     EXPECT_EQ(form.cbo_UserList->itemText(0), "ZoX");
                     form.CB[2]->click();
                 });
}

TEST_F(NameListTest, EditWithNoNameChosenOpensNothing) {
    UseLists("Vexa Lite");
    RunAnswering({}, [&](frmVexaConfig& form) {
        // With no entry chosen the click has no name to edit, so no editor opens even though the
        // answer queue would cancel one.
        form.cbo_UserList->setCurrentIndex(-1);
        form.CB[6]->click();
        form.CB[2]->click();
    });
    EXPECT_TRUE(seen.isEmpty());
}

// ---- Sensor slots ---------------------------------------------------------------------------------------

TEST_F(IdentityTest, ShowingOrHidingASlotResetsItsTextsEverywhere) {
    // The O2 slot is hidden and then shown again, so any text set beforehand must be replaced by
    // the slot's defaults.
    UseFamily("Vexa 5", [](frmVexaConfig& form) {
        form.txt_Sensor_name_O2->setText("XX");
        form.txt_O2_Serial_Num->setText("123456");
        form.txt_O2_SS_Date->setText(" 01 Jan 2020 ");
        form.DisableO2SensorDisplay();
        form.EnableO2SensorDisplay();
        form.DisableTOX2SensorDisplay();
        // LEL is hidden with true; the shared O2/LEL frame stays shown because O2 is enabled.
        form.DisableLELSensorDisplay(true);
    });
    Run([](frmVexaConfig& form) {
        EXPECT_EQ(form.txt_Sensor_name_O2->text(), "O2");
        EXPECT_EQ(form.txt_O2_Serial_Num->text(), "N/A");
        // An unfilled serial number is drawn in green.
        EXPECT_EQ(form.txt_O2_Serial_Num->palette().color(QPalette::Text), Green);
        EXPECT_EQ(form.txt_O2_Sensor_Exp_Date->text(), "N/A");
        EXPECT_EQ(form.txt_O2_SS_Date->text(), "N/A");
        // The grid is read by moving its current cell to row 8, column 1, and reading that cell's
        // text.
        form.grd_O2CalDates->SetRow(8);
        form.grd_O2CalDates->SetCol(1);
        EXPECT_EQ(form.grd_O2CalDates->Text(), "N/A");
        for (QWidget* shown : std::initializer_list<QWidget*>{form.Sspn_O2_Low_Alarm, form.txt_O2_SS_Date,
                                                              form.chk_O2_SS_Due_Date_Enabled, form.fra_O2andLELAlarms})
            EXPECT_FALSE(shown->isHidden()) << shown->objectName().toStdString();
        for (QWidget* hidden : std::initializer_list<QWidget*>{
                 form.fra_TOX2Alarms, form.Sspn_TOX2_Autocal, form.txt_TOX2_SS_Date, form.spn_TOX2_SS_Due_Date_Year,
                 form.Sspn_LEL_Ceiling_Alarm, form.Sspn_LEL_Autocal, form.txt_LEL_Serial_Num,
                 form.fra_Combustible_Sensor_Display})
            EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
        // The slot shows only what the model has: the Vexa 5 has no dilution alarms.
        EXPECT_TRUE(form.fra_Dilution_Alarms->isHidden());
        // Hidden slots are reset too: TOX2 shows its default name and N/A.
        EXPECT_EQ(form.txt_TOX2_Serial_Num->text(), "N/A");
        EXPECT_EQ(form.txt_Sensor_name_TOX2->text(), "TOX2");
        form.CB[2]->click();
    });
}

TEST_F(IdentityTest, WithoutO2AndLELTheirFrameGoes) {
    UseFamily("Halvex 3", [](frmVexaConfig& form) {
        form.DisableO2SensorDisplay();
        // Here LEL is hidden with false and O2 is off as well, so the shared O2/LEL frame and the
        // dilution alarms are hidden.
        form.DisableLELSensorDisplay(false);
        form.DisableHCSensorDisplay();
    });
    Run([](frmVexaConfig& form) {
        for (QWidget* hidden : std::initializer_list<QWidget*>{
                 form.fra_O2andLELAlarms, form.fra_Dilution_Alarms, form.Sspn_HC_Autocal, form.fra_LEL_PPM_Ratio,
                 form.chk_Enable_HC_PPM_Display, form.spn_HC_Custom_Cal_Ratio_Dec2})
            EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
        form.CB[2]->click();
    });
}

TEST_F(IdentityTest, EnablingTOX1ShowsItsControlsAndTicksItsDecimalPointWithoutWritingIt) {
    // All option bytes start at zero so any write during loading would show.
    records.OptionBytes = {};
    UseFamily("Vexa Ultra", [](frmVexaConfig& form) {
        // Hidden and then shown again, so the shown state comes from the enable call itself.
        form.DisableTOX1SensorDisplay();
        form.EnableTOX1SensorDisplay();
    });
    Run([&](frmVexaConfig& form) {
        EXPECT_FALSE(form.fra_TOX1Alarms->isHidden());
        EXPECT_FALSE(form.Sspn_TOX1_Twa_Alarm->isHidden());
        EXPECT_TRUE(form.Sspn_TOX1_Warning_Alarm->isHidden()) << "the Vexa Ultra has no TOX1 warning level";
        // The decimal-point box is ticked on screen while the option byte checked below stays
        // zero.
        EXPECT_TRUE(form.chk_TOX1_Dec_Pt_Enabled->isChecked());
        EXPECT_FALSE(form.fra_TOX_Dec_Pts->isHidden());
        EXPECT_EQ(records.OptionBytes[3], 0) << "the fill's own setting writes nothing";
        form.CB[2]->click();
    });
}

// ---- The Dorrun's installed-sensor list ------------------------------------------------------------------

namespace {

// The Dorrun fill: the list, then the entry of its TOX1 and TOX2 codes.
void FillSensorList(frmVexaConfig& form, qint32 tox1, qint32 tox2) {
    // Label and list are made visible before the list is loaded.
    form.lbl_InstalledSensor->setVisible(true);
    form.cbo_SensorSelection->setVisible(true);
    form.LoadSensSelectList(12, "", 0);
    // The TOX1 code is looked up first with "0" as its context.
    int index = form.GetInstalledSensorTypeListIndex(1, tox1, "0");
    form.cbo_SensorSelection->setCurrentIndex(index);
    // Re-read because an index past the list's end is not kept by the combo; only an index it
    // actually took can lead to the TOX2 step.
    index = form.cbo_SensorSelection->currentIndex();
    // For entries 0 and 1 the TOX2 code refines the choice; e.g. TOX1 1 gives entry 1, and (2, 2,
    // "1") then gives entry 3, shown as CO/H2S.
    if (index == 0 || index == 1)
        form.cbo_SensorSelection->setCurrentIndex(
            form.GetInstalledSensorTypeListIndex(2, tox2, QString::number(index)));
}

// setCurrentIndex alone does not emit activated, so the signal is sent by hand to reach the form's
// handler as a user's pick would.
void Choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
}

}  // namespace

TEST_F(IdentityTest, TheDorrunOpensOnItsInstalledSensors) {
    const struct {
        qint32 tox1;
        qint32 tox2;
        const char* shown;
    } cases[] = {{1, 2, "CO/H2S"}, {0, 2, "H2S"}, {0, 0, "Not Installed"}, {1, 0, "CO"}, {0, 3, ""}, {9, 0, ""}};
    for (const auto& c : cases) {
        records.TOX1SensorType = c.tox1;
        records.TOX2SensorType = c.tox2;
        // A copy of the records as loaded; uploading an unchanged list must leave every field
        // equal to it.
        const TestRecords asRead = records;
        UseFamily("Dorrun", [&](frmVexaConfig& form) { FillSensorList(form, c.tox1, c.tox2); });
        Run([&](frmVexaConfig& form) {
            // The list always holds four entries, whatever the codes.
            EXPECT_EQ(form.cbo_SensorSelection->count(), 4);
            EXPECT_EQ(form.cbo_SensorSelection->currentText(), c.shown) << c.tox1 << "/" << c.tox2;
            EXPECT_FALSE(form.cbo_SensorSelection->isHidden());
            form.CB[1]->click();
        });
        EXPECT_TRUE(boxes.calls().isEmpty()) << "an unchanged sensor raises nothing";
        EXPECT_EQ(records, asRead);
        RestoreFamilyRegistries();
    }
}

TEST_F(IdentityTest, ChangingTheDorrunSensorWarnsOnceAndMarksTheUnit) {
    const struct {
        qint32 changedBefore;
        qint32 changedAfter;
    } cases[] = {{0, 1}, {2, 2}};
    for (const auto& c : cases) {
        records.TOX1SensorType = 1;
        records.TOX2SensorType = 0;
        records.SensorChanged = c.changedBefore;
        UseFamily("Dorrun", [](frmVexaConfig& form) { FillSensorList(form, 1, 0); });
        const int boxesBefore = boxes.calls().size();
        Run([&](frmVexaConfig& form) {
            // Picking the entry already installed raises no box.
            Choose(form.cbo_SensorSelection, 1);  // the sensor already installed
            EXPECT_EQ(boxes.calls().size(), boxesBefore);
            Choose(form.cbo_SensorSelection, 3);
            // A real change raises two boxes in order: the board-revision note, then the
            // event-logger notice.
            EXPECT_EQ(boxes.calls().size(), boxesBefore + 2);
            EXPECT_EQ(form.lbl_Upload_Status->text(), UIText(907)) << "the status line stays";
            form.CB[1]->click();
        });
        ASSERT_EQ(boxes.calls().size(), boxesBefore + 2) << "Upload shows nothing more";
        EXPECT_EQ(boxes.calls()[boxesBefore].title, "IMPORTANT NOTE");
        EXPECT_TRUE(boxes.calls()[boxesBefore].prompt.startsWith(
            "IMPORTANT: For proper operation, please do the following:\r\n\r\n1) Board Revision A-F"));
        EXPECT_EQ(boxes.calls()[boxesBefore].buttons, Mb::Exclamation);
        EXPECT_EQ(boxes.calls()[boxesBefore + 1].prompt,
                  "IMPORTANT: The eventlogger will be cleared when sensor is changed.");
        EXPECT_EQ(records.TOX1SensorType, 1);
        // Entry 3 maps to TOX1 1 and TOX2 2, so only the TOX2 code changes in the record.
        EXPECT_EQ(records.TOX2SensorType, 2);
        EXPECT_EQ(records.SensorChanged, c.changedAfter);
        RestoreFamilyRegistries();
    }
}

TEST_F(IdentityTest, SensorListIndexesAndCodes) {
    UseFamily("Dorrun");
    frmVexaConfig& form = LoadedForm<frmVexaConfig>();
    const struct {
        int index;
        qint32 tox1;
        qint32 tox2;
    } pairs[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 2}, {3, 1, 2}, {4, 0, 3}, {5, 5, 0}, {6, 9, 0}, {7, 0, 7}};
    for (const auto& p : pairs) {
        // 8 is a code no entry maps to, so the first call always changes the codes and returns
        // true.
        qint32 tox1 = 8, tox2 = 8;
        EXPECT_TRUE(form.GetSensorTypeFromListIndex(p.index, tox1, tox2));
        EXPECT_EQ(tox1, p.tox1);
        EXPECT_EQ(tox2, p.tox2);
        // The same index again leaves the codes as they are and returns false.
        EXPECT_FALSE(form.GetSensorTypeFromListIndex(p.index, tox1, tox2)) << "the same codes again";
    }
    // Indexes outside 0 to 7 return false and leave the codes untouched.
    for (int outside : {-1, 8}) {
        qint32 tox1 = 8, tox2 = 8;
        EXPECT_FALSE(form.GetSensorTypeFromListIndex(outside, tox1, tox2));
        EXPECT_EQ(tox1, 8);
    }
    EXPECT_EQ(form.GetInstalledSensorTypeListIndex(1, 5, "0"), 5);
    // 2 is not a TOX1 code in the table, so the lookup falls back to entry 0.
    EXPECT_EQ(form.GetInstalledSensorTypeListIndex(1, 2, "0"), 0);
    EXPECT_EQ(form.GetInstalledSensorTypeListIndex(2, 2, "1"), 3);
    EXPECT_EQ(form.GetInstalledSensorTypeListIndex(2, 2, "0"), 2);
    // TOX2 code 3 maps to entry 4 even with "1" as context, since only entry 4 carries that code.
    EXPECT_EQ(form.GetInstalledSensorTypeListIndex(2, 3, "1"), 4);
    EXPECT_EQ(form.GetInstalledSensorTypeListIndex(2, 7, "0"), 7);
    EXPECT_EQ(form.GetInstalledSensorTypeListIndex(2, 0, "1"), 1);
    // Only the Dorrun has the list.
    UnloadForm<frmVexaConfig>();
    UseFamily("Sableon");
    // On the Sableon the list stays hidden.
    EXPECT_TRUE(LoadedForm<frmVexaConfig>().cbo_SensorSelection->isHidden());
}
