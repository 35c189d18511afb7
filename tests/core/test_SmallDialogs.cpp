// The About box, the instrument details, the program's message box and the
// one-line name editors, driven through their controls.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "core/Global.h"
#include "core/IrSock.h"
#include "core/InstrumentTables.h"
#include "core/SearchResultsWindow.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/frmAbout.h"
#include "core/frmDetails.h"
#include "core/OneLineEditors.h"
#include "core/frmMain.h"
#include "core/frmMessageBox.h"
#include "link/frmDownload.h"
#include "platform/Desktop.h"
#include "platform/Forms.h"
#include "platform/WidgetColours.h"
#include "support/Responders.h"
#include "support/TextFit.h"

using namespace fenlor;

namespace {

// Answers the first modal window of class T with `look`, then closes it.
template <class T>
class Answer {
public:
    // Installs a modal responder for as long as this object lives; every modal dialog passes
    // through the lambda, and only a window of class T is counted, shown to `look` and then
    // closed. The lambda captures `this`, so an Answer must stay where it was built while its
    // scope is alive.
    explicit Answer(std::function<void(T&)> look)
        : scope_([this, look = std::move(look)](QDialog& dialog) {
              // A modal window of any other class fails the cast and is returned from unchanged
              // and uncounted, so one Answer can sit beside other responders.
              auto* window = dynamic_cast<T*>(&dialog);
              if (!window) return 0;
              ++shown;
              look(*window);
              // If `look` pressed no button, the window is still up; closing it here lets the
              // modal call that showed it return. If `look` already clicked OK or Cancel, the
              // window is hidden and nothing more is done.
              if (window->isVisible()) window->close();
              return 0;
          }) {}
    // Counts the windows of class T that reached `look`; tests expect 1 when the action should
    // open one window and 0 when it should open none.
    int shown = 0;

private:
    // Declared after `shown`, so the counter is already zero before the responder can fire.
    test::ModalResponderScope scope_;
};

// Joins every text that does not fit its control with "; ", so an expectation of "" names each
// offender in the failure message.
std::string Misfits(const QWidget& window) { return test::TextsThatDoNotFit(window).join("; ").toStdString(); }

class SmallDialogsTest : public ::testing::Test {
protected:
    // Each test starts from English texts, a fresh application folder, no help file and no
    // infrared of any kind, so the About and Details checks depend only on what the test sets.
    void SetUp() override {
        test::LoadEnglishTables();
        // The trailing slash matters because CopyIcon and the forms join file names straight onto
        // AppDir.
        AppDir = app.path() + "/";
        HelpFileExists = false;
        UseIrSock = false;
        InfraredInstalled = false;
        InfraredPortName.clear();
        // Desktop requests are recorded, not carried out; the About test compares the targets in
        // click order.
        SetDesktopResponder([this](const DesktopRequest& request) { desktop << request.target; });
    }
    void TearDown() override {
        // Forms reached through LoadedForm stay loaded across tests, so they are unloaded here to
        // give the next test fresh ones.
        UnloadForm<frmMessageBox>();
        UnloadForm<frmDownload>();
        FoundInstrumentCount = 0;
        // Found instruments are numbered from 1, and ListInstrument uses slot 1 only.
        FoundInstruments[1] = {};
        SetDesktopResponder({});
    }

    // Lists one found instrument in the search-results window, selected.
    frmDownload& ListInstrument(const FoundInstrument& entry) {
        // Count 1 with the entry in slot 1 makes it the only found instrument.
        FoundInstrumentCount = 1;
        FoundInstruments[1] = entry;
        SearchResultsWindow.ListOneInstrument(GetInstrumentName(entry.InstrumentType), true);
        frmDownload& results = LoadedForm<frmDownload>();
        results.show();
        // Lets the window lay out its list before a caller asks where the first line is drawn.
        QApplication::processEvents();
        return results;
    }

    // Double-clicks the first line of the search-results list (a click first,
    // as a user's double click starts).
    static void DoubleClickFirstLine(frmDownload& results) {
        QListWidget* list = results.lst_Instruments;
        // Centre of the first line, in the list viewport's coordinates, which is where mouse
        // events must be sent; item(0) must exist.
        const QPoint line = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line);
    }

    // Copies the model's icon beside the program into the application folder.
    void CopyIcon(int model) const {
        // Model 5, for example, gives ModelIconFileName(5), copied from the folder named by
        // FENLOR_BIN_DIR to the same name in AppDir.
        const QString name = ModelIconFileName(model);
        const QString beside = qEnvironmentVariable("FENLOR_BIN_DIR") + "/" + name;
        // QFile::copy refuses to overwrite an existing file, so each model's icon can be copied
        // once per test; on failure the source path is printed.
        ASSERT_TRUE(QFile::copy(beside, AppDir + name)) << beside.toStdString();
    }

    // A new temporary application folder for each test, which SetUp makes the program's AppDir.
    test::TempAppDir app;
    // Targets the desktop responder was asked to open, in order.
    QStringList desktop;
};

}  // namespace

// ---- About box --------------------------------------------------------------------------------

TEST_F(SmallDialogsTest, AboutShowsTheProgramAndOpensTheWebPages) {
    // The About box builds its program line from this global: "V8.35" shows as "Fenlor - V8.35".
    VersionString = "V8.35";
    // Only model 3's icon is copied, so one picture loads and the second picture slot stays
    // hidden.
    CopyIcon(3);
    frmAbout box;
    EXPECT_EQ(box.windowTitle(), "About Fenlor");
    EXPECT_EQ(box.sst_About_Info->currentIndex(), 0);
    EXPECT_EQ(box.sst_About_Info->tabText(0), "Program");
    EXPECT_EQ(box.sst_About_Info->tabText(1), "System");
    EXPECT_EQ(box.lbl_ProgramName->text(), "Fenlor - V8.35");
    EXPECT_EQ(box.lbl_Revision->text(), "Rev: 0000");
    EXPECT_EQ(box.lbl_WebSite->text(), "Visit our WEB site at " + MakerWebSite);
    EXPECT_EQ(box.lbl_UpdateWebSite->text(), "Check for Updates at " + UpdateWebSite);
    EXPECT_EQ(box.lbl_Tech_Support->text(), "Technical Support: ");
    EXPECT_EQ(box.CB->text(), "&OK");
    // Pictures found in the program's folder show; the others stay out.
    EXPECT_FALSE(box.img_Instrument[0]->pixmap().isNull());
    EXPECT_TRUE(box.img_Instrument[1]->isHidden());
    box.show();
    // Each link shows a pointing hand and is clicked in turn; the expectation below relies on this
    // order of web site, update site, parent logo.
    for (QLabel* link : {box.lbl_WebSite, box.lbl_UpdateWebSite, box.img_Parent_Logo}) {
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(link, Qt::LeftButton);
    }
    EXPECT_EQ(desktop, QStringList({MakerWebSite, UpdateWebSite, ParentWebSite}));
    // Checked after show, once the controls have their real sizes.
    EXPECT_EQ(Misfits(box), "");
}

// One system set-up for the System tab and what the tab should show for it.
struct InfraredFacts {
    const char* name;
    const char* windows;
    bool installed;
    bool socket;
    const char* port;
    const char* installedText;
    // An empty string here means both the port caption and its value are hidden.
    const char* portShown;  // "" hidden
    // Whether the socket error label shows; when it does it must show IrSockLastError.
    bool errorShown;
};

class AboutSystemTab : public SmallDialogsTest, public ::testing::WithParamInterface<InfraredFacts> {};

TEST_P(AboutSystemTab, ShowsTheFactsOfThisSystem) {
    const InfraredFacts& c = GetParam();
    WindowsName = c.windows;
    WindowsVersion = "12";
    WindowsServicePack = "";
    WindowsBuild = "6.1.0-13-amd64";
    InfraredInstalled = c.installed;
    UseIrSock = c.socket;
    InfraredPortName = c.port;
    // The same error number is set in every case; only the case decides whether the label shows
    // it.
    IrSockLastError = 10047;
    frmAbout box;
    // The System tab is made current before showing, since labels on a tab that is not current are
    // hidden and isVisible would be false for all of them.
    box.sst_About_Info->setCurrentIndex(1);
    box.show();
    EXPECT_EQ(box.fra_Windows->title(), "Windows");
    EXPECT_EQ(box.lbl_Windows->text(), "Windows:");
    EXPECT_EQ(box.lbl_Windows_Value->text(), c.windows);
    EXPECT_EQ(box.lbl_Version_Number_Value->text(), "12");
    EXPECT_EQ(box.lbl_Build->text(), "Build:");
    EXPECT_EQ(box.lbl_Build_Value->text(), "6.1.0-13-amd64");
    EXPECT_EQ(box.lbl_Installed_Value->text(), c.installedText);
    // Caption and value show together, exactly when the case names a port.
    EXPECT_EQ(box.lbl_IR_Port_Value->isVisible(), QString(c.portShown) != "");
    EXPECT_EQ(box.lbl_IR_Port->isVisible(), QString(c.portShown) != "");
    if (box.lbl_IR_Port_Value->isVisible()) {
        EXPECT_EQ(box.lbl_IR_Port_Value->text(), c.portShown);
    }
    EXPECT_EQ(box.lbl_IrSock_Error->isVisible(), c.errorShown);
    if (c.errorShown) {
        EXPECT_EQ(box.lbl_IrSock_Error->text(), "10047");
        EXPECT_TRUE(box.lbl_IrSock_Error->font().italic());
    }
    EXPECT_EQ(Misfits(box), "");
}

// The first two cases differ only in the system name: the Debian system shows the socket error and
// Windows 98 does not. The last lambda turns each case's name into the test name suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, AboutSystemTab,
    ::testing::Values(
        InfraredFacts{"NoInfraredShowsNoAndTheProbeError", "Debian GNU/Linux 12 (bookworm)", false, false, "", "No", "",
                      true},
        InfraredFacts{"NoInfraredOnAnOldSystemShowsNoError", "Windows 98", false, false, "", "No", "", false},
        InfraredFacts{"TheSocketIsThePort", "Debian GNU/Linux 12 (bookworm)", true, true, "IrSock", "Yes", "IrSock",
                      false},
        InfraredFacts{"AnInfraredComPort", "Debian GNU/Linux 12 (bookworm)", true, false, "COM4", "Yes", "COM4",
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

// The recorder catches any message box, so the expectation below proves the menu item opened only
// the About box.
TEST_F(SmallDialogsTest, TheHelpMenuOpensTheAboutBox) {
    test::MsgBoxRecorder boxes;
    frmMain* main = &LoadedForm<frmMain>();
    Answer<frmAbout> about([](frmAbout& box) { EXPECT_TRUE(box.isVisible()); });
    // Help menu item 5 is the one that opens the About box.
    main->mnuHelpItem[5]->trigger();
    EXPECT_EQ(about.shown, 1);
    EXPECT_TRUE(boxes.calls().isEmpty());
    delete main;
}

// ---- Instrument details -------------------------------------------------------------------------

struct DetailsCase {
    // Test name suffix for the case.
    const char* name;
    // Type, COM port number and port settings, in that order, as ListInstrument lists them.
    FoundInstrument entry;
    bool socket;
    const char* port;
    // An empty string means the four settings rows are hidden; the other three fields are then
    // unused.
    const char* bitsPerSecond;  // "" rows hidden
    const char* parity;
    const char* dataBits;
    const char* stopBits;
};

class InstrumentDetails : public SmallDialogsTest, public ::testing::WithParamInterface<DetailsCase> {};

// Opens the details window by double-clicking the listed entry and checks every label against the
// case.
TEST_P(InstrumentDetails, ShowTheSelectedEntry) {
    const DetailsCase& c = GetParam();
    // Whether the infrared socket is in use changes which port text the window shows.
    UseIrSock = c.socket;
    frmDownload& results = ListInstrument(c.entry);
    const QString name = InstrumentTypeNames[c.entry.InstrumentType];
    Answer<frmDetails> details([&](frmDetails& form) {
        EXPECT_EQ(form.windowTitle(), " " + name + " Instrument Properties");
        EXPECT_EQ(form.lbl_Instrument_Type->text(), "Instrument Type:");
        EXPECT_EQ(form.lbl_Instrument_Type_Value->text(), " " + name);
        EXPECT_TRUE(form.lbl_Instrument_Type_Value->font().bold());
        // The type value is drawn in green, RGB 0,128,0.
        EXPECT_EQ(form.lbl_Instrument_Type_Value->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        EXPECT_EQ(form.lbl_Port_Value->text(), c.port);
        const bool rows = QString(c.bitsPerSecond) != "";
        // The bits-per-second and parity captions and all four values share one visibility; the
        // label name is printed for the one that differs.
        for (QLabel* label : {form.lbl_Bits_Per_Second, form.lbl_Bits_Per_Second_Value, form.lbl_Parity,
                              form.lbl_Parity_Value, form.lbl_Data_Bits_Value, form.lbl_Stop_Bits_Value})
            EXPECT_EQ(label->isVisible(), rows) << label->objectName().toStdString();
        if (rows) {
            EXPECT_EQ(form.lbl_Bits_Per_Second_Value->text(), c.bitsPerSecond);
            EXPECT_EQ(form.lbl_Parity_Value->text(), c.parity);
            EXPECT_EQ(form.lbl_Data_Bits_Value->text(), c.dataBits);
            EXPECT_EQ(form.lbl_Stop_Bits_Value->text(), c.stopBits);
        }
        EXPECT_EQ(Misfits(form), "");
    });
    // The details window opens modally, so the Answer above runs during this call.
    DoubleClickFirstLine(results);
    EXPECT_EQ(details.shown, 1);
}

// Traced from the first case: entry {5, 2, "38400,N,8,1"} gives port " COM2:", then the settings
// split at commas to " 38400", parity N as " None", " 8" and " 1". Model 12 on port 0 with the
// socket shows " IrSock" and no rows; model 4 with the socket still shows " COM1:", and lower-case
// "e" reads as " Even". The settings "38400" alone leave parity "" but data and stop bits " ".
INSTANTIATE_TEST_SUITE_P(
    Models, InstrumentDetails,
    ::testing::Values(
        DetailsCase{"DockedVexa5", {5, 2, "38400,N,8,1"}, false, " COM2:", " 38400", " None", " 8", " 1"},
        DetailsCase{"DorrunOverTheSocket", {12, 0, "IrSock"}, true, " IrSock", "", "", "", ""},
        DetailsCase{"DorrunOnTheInfraredComPort", {12, 4, "38400,N,8,1"}, false, " COM4:", " 38400", " None", " 8",
                    " 1"},
        DetailsCase{"DockedModelsKeepTheirPortWithTheSocket", {4, 1, "9600,e,7,2"}, true, " COM1:", " 9600", " Even",
                    " 7", " 2"},
        DetailsCase{"KiroUltraOddParity", {6, 3, "4800,O,8,1"}, false, " COM3:", " 4800", " Odd", " 8", " 1"},
        DetailsCase{"ShortSettingsLeaveTheMissingFieldsEmpty", {1, 5, "38400"}, false, " COM5:", " 38400", "", " ",
                    " "}),
    [](const auto& info) { return std::string(info.param.name); });

// The copied icon matches the entry's model 5, so the window's picture and its title-bar icon both
// load.
TEST_F(SmallDialogsTest, DetailsShowTheModelsPicture) {
    CopyIcon(5);
    frmDownload& results = ListInstrument({5, 2, "38400,N,8,1"});
    Answer<frmDetails> details([](frmDetails& form) {
        EXPECT_TRUE(form.img_Instrument->isVisible());
        EXPECT_FALSE(form.img_Instrument->pixmap().isNull());
        EXPECT_FALSE(form.windowIcon().isNull());
    });
    DoubleClickFirstLine(results);
    EXPECT_EQ(details.shown, 1);
}

TEST_F(SmallDialogsTest, NoDetailsForTheNoInstrumentsLine) {
    frmDownload& results = ListInstrument({5, 2, "38400,N,8,1"});
    // With the first line's text replaced by UITexts entry 919, the double click below must open
    // no details window.
    results.lst_Instruments->item(0)->setText(UITexts[919]);
    Answer<frmDetails> details([](frmDetails&) {});
    DoubleClickFirstLine(results);
    EXPECT_EQ(details.shown, 0);
}

// ---- Message box ------------------------------------------------------------------------------------

TEST_F(SmallDialogsTest, SearchResultsMessagesShowInTheProgramsMessageBox) {
    // A set position and size let the box's centring be measured against this window.
    frmDownload& results = ListInstrument({1, 4, "38400,N,8,1"});
    results.setGeometry(100, 120, 600, 400);
    // The box is modal; this lambda checks it while it is up and then presses OK.
    Answer<frmMessageBox> message([&](frmMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "Fenlor");
        // ShowMessageBox puts a space before the message text, which shows in red.
        EXPECT_EQ(box.txt_Message->toPlainText(), " No Response");
        EXPECT_EQ(box.txt_Message->palette().color(QPalette::Text), QColor(255, 0, 0));
        // While the box is up its text is editable; after OK it is read-only again.
        EXPECT_FALSE(box.txt_Message->isReadOnly());
        EXPECT_TRUE(box.CB[1]->isHidden());
        EXPECT_EQ(box.CB[0]->text(), "&OK");
        // Centred on the search-results window (to within the frame the
        // platform adds once the box is up), OK in the middle of the box.
        EXPECT_NEAR(box.frameGeometry().center().x(), results.frameGeometry().center().x(), 4);
        EXPECT_NEAR(box.frameGeometry().center().y(), results.frameGeometry().center().y(), 4);
        // With Cancel hidden, OK sits centred across the box to within one pixel.
        EXPECT_NEAR(box.CB[0]->geometry().center().x(), box.width() / 2, 1);
        EXPECT_EQ(Misfits(box), "");
        // OK hides the box from inside the modal run, so the Answer finds it hidden and does not
        // close it again.
        box.CB[0]->click();
    });
    // UITexts entry 68 is shown through the search-results window, which opens the program's own
    // message box.
    results.ShowMessageBox(UITexts[68]);
    EXPECT_EQ(message.shown, 1);
    // OK hides the box; it stays loaded, read-only, for the next message.
    ASSERT_TRUE(IsLoaded<frmMessageBox>());
    frmMessageBox& box = LoadedForm<frmMessageBox>();
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(box.txt_Message->isReadOnly());
    // The value keeps the leading space that was shown.
    EXPECT_EQ(box.TextValue, " No Response");
}

// Return and Escape close the message as OK does: the text keeps no blank
// line, and its value is the message. With Cancel shown, Escape cancels.
TEST_F(SmallDialogsTest, ReturnAndEscapeCloseTheMessageAsOkDoes) {
    // Any listed instrument provides a window whose ShowMessageBox is under test.
    frmDownload& results = ListInstrument({12, 4, "38400,N,8,1"});
    // Return, Enter and Escape all end with the shown message as the value while Cancel is hidden;
    // once Cancel shows, Return still keeps the message and Escape empties the value as Cancel
    // does.
    const struct {
        const char* name;
        Qt::Key key;
        bool cancelShown;
        const char* value;
    } cases[] = {{"Return", Qt::Key_Return, false, " TimeOut - Retrying Command - Retry# 10"},
                 {"Enter", Qt::Key_Enter, false, " TimeOut - Retrying Command - Retry# 10"},
                 {"Escape", Qt::Key_Escape, false, " TimeOut - Retrying Command - Retry# 10"},
                 {"Return with Cancel", Qt::Key_Return, true, " TimeOut - Retrying Command - Retry# 10"},
                 {"Escape with Cancel", Qt::Key_Escape, true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool closedByKey = false;
        Answer<frmMessageBox> message([&](frmMessageBox& box) {
            // The key goes to the text control, which is editable while the box is up, so a Return
            // that the box did not handle would insert a line break.
            QTest::keyClick(box.txt_Message, c.key);
            // Read right after the key, before the Answer would close the box itself, so true
            // proves the key closed it.
            closedByKey = !box.isVisible();
        });
        // The box stays loaded between messages, so Cancel is shown on the same form that
        // ShowMessageBox is about to use.
        if (c.cancelShown) LoadedForm<frmMessageBox>().CB[1]->show();
        results.ShowMessageBox("TimeOut - Retrying Command - Retry# 10");
        EXPECT_TRUE(closedByKey);
        frmMessageBox& box = LoadedForm<frmMessageBox>();
        EXPECT_EQ(box.TextValue, c.value);
        // No line break may remain, whichever key closed the box.
        EXPECT_EQ(box.txt_Message->toPlainText().count('\n'), 0);
        EXPECT_TRUE(box.txt_Message->isReadOnly());
    }
}

// Drives ShowMessage directly, with no parent window, to check the Cancel layout and the locked
// flag.
TEST_F(SmallDialogsTest, MessageBoxCancelLockAndLongTexts) {
    frmMessageBox& box = LoadedForm<frmMessageBox>();
    // The same 39-character phrase eight times, 312 characters, which must still fit the box once
    // it is up.
    const QString longText = QString("TimeOut - Retrying Command - Retry# 10 ").repeated(8);

    // A caller shows Cancel: it stands just right of OK, and empties the text.
    Answer<frmMessageBox> cancelled([](frmMessageBox& shown) {
        EXPECT_EQ(shown.CB[1]->text(), "&Cancel");
        // QRect::right() is the last pixel of OK, so right() + 1 is its outer edge and Cancel
        // starts 3 pixels past it.
        EXPECT_EQ(shown.CB[1]->x(), shown.CB[0]->geometry().right() + 1 + 3);
        EXPECT_EQ(Misfits(shown), "");
        // Cancel ends the box with an empty value and hides the Cancel button again, as the next
        // two expectations show.
        shown.CB[1]->click();
    });
    box.CB[1]->show();
    box.ShowMessage(nullptr, "Title", longText);
    EXPECT_EQ(box.TextValue, "");
    EXPECT_TRUE(box.CB[1]->isHidden());

    // A locked box keeps its text read-only; the user's edit is its value.
    box.LockedFlag = true;
    Answer<frmMessageBox> locked([](frmMessageBox& shown) {
        EXPECT_TRUE(shown.txt_Message->isReadOnly());
        // The text is left as "Locked", so that is the value OK returns.
        shown.CB[0]->click();
    });
    box.ShowMessage(nullptr, "Title", "Locked");
    EXPECT_EQ(box.TextValue, "Locked");
}

// Without an Answer for the box, the recorder takes it as it would any message box, and the box
// still keeps its value.
TEST_F(SmallDialogsTest, AMessageBoxIsAnsweredLikeAnyBoxByTheTestResponder) {
    test::MsgBoxRecorder boxes;
    frmDownload& results = ListInstrument({1, 4, "38400,N,8,1"});
    results.ShowMessageBox("Gone", "Vexa Lite");
    ASSERT_EQ(boxes.calls().size(), 1);
    // The recorded prompt has the leading space that ShowMessageBox adds; the second argument
    // becomes the title and only OK is offered.
    EXPECT_EQ(boxes.calls()[0].prompt, " Gone");
    EXPECT_EQ(boxes.calls()[0].title, "Vexa Lite");
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::OKOnly);
    EXPECT_EQ(LoadedForm<frmMessageBox>().TextValue, " Gone");
}

// ---- One-line name editors -------------------------------------------------------------------------

struct EditorCase {
    // Test name suffix for the case.
    const char* name;
    int model;
    // UTF-8 text typed into the editor and the UTF-8 text it must keep.
    const char* typed;
    const char* kept;
};

class NameEditors : public SmallDialogsTest, public ::testing::WithParamInterface<EditorCase> {};

// Types each character as a key press carrying it, as a keyboard with
// accented keys does.
static void TypeText(QLineEdit* box, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        // sendEvent delivers at once, so every character has been handled before the next is sent.
        QApplication::sendEvent(box, &press);
    }
}

// Runs a user (or location) editor for the model, types into it and presses
// OK; returns the global the editor stored.
static QString TypeIntoEditor(bool user, int model, const QString& typed) {
    // Both globals are cleared first, so the returned one holds only what this run stored.
    EditedUserName.clear();
    EditedLocation.clear();
    std::unique_ptr<OneLineEditor> editor;
    // With no list as parent, the editor opens where it would without one.
    if (user) editor = std::make_unique<frmEditUserName>(model, nullptr);
    else editor = std::make_unique<frmEditLocation>(model, nullptr);
    // Types into the editor's only line edit and presses OK, which stores the text in the editor's
    // global.
    Answer<OneLineEditor> answer([&](OneLineEditor& form) {
        TypeText(form.findChild<QLineEdit*>(), typed);
        form.CB[0]->click();
    });
    // Blocks until the Answer has pressed OK.
    ShowModal(*editor);
    EXPECT_EQ(answer.shown, 1);
    return user ? EditedUserName : EditedLocation;
}

// The user-name and location editors must keep the same length and characters for each model.
TEST_P(NameEditors, KeepTheLengthAndCharactersTheModelStores) {
    const EditorCase& c = GetParam();
    for (bool user : {true, false})
        EXPECT_EQ(TypeIntoEditor(user, c.model, QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept))
            << (user ? "user" : "location");
}

// The typed text has 20 characters; models 1, 3, 4 and 5 keep the first 15, "ABCDEFGHIJ-./ '",
// while models 12 and 9 keep all 20. In "José °C ~{}" the é and the degree sign are dropped and
// the rest, spaces included, stays. Refused characters do not count towards the limit: after two
// dropped é, 15 letters remain.
INSTANTIATE_TEST_SUITE_P(
    Models, NameEditors,
    ::testing::Values(EditorCase{"VexaLite", 1, "ABCDEFGHIJ-./ 'KLMNO", "ABCDEFGHIJ-./ '"},
                      EditorCase{"Halvex3", 3, "ABCDEFGHIJ-./ 'KLMNO", "ABCDEFGHIJ-./ '"},
                      EditorCase{"VexaUltra", 4, "ABCDEFGHIJ-./ 'KLMNO", "ABCDEFGHIJ-./ '"},
                      EditorCase{"Vexa5", 5, "ABCDEFGHIJ-./ 'KLMNO", "ABCDEFGHIJ-./ '"},
                      EditorCase{"DorrunSetsNoLimit", 12, "ABCDEFGHIJ-./ 'KLMNO", "ABCDEFGHIJ-./ 'KLMNO"},
                      EditorCase{"KiroProSetsNoLimit", 9, "ABCDEFGHIJ-./ 'KLMNO", "ABCDEFGHIJ-./ 'KLMNO"},
                      // Only the characters an instrument can show are taken.
                      EditorCase{"AccentsAndSymbolsOutsideAsciiAreRefused", 1, "José °C ~{}", "Jos C ~{}"},
                      EditorCase{"RefusedCharactersLeaveRoomForOthers", 5, "ééABCDEFGHIJKLMNOP",
                                 "ABCDEFGHIJKLMNO"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmallDialogsTest, EditorsShowTheirTextSelectedAndOnlyOkStoresIt) {
    // The editor starts from this global, with the whole text selected so typing replaces it.
    EditedUserName = "JSMITH";
    frmEditUserName user(1, nullptr);
    EXPECT_EQ(user.windowTitle(), "Edit User Name");
    EXPECT_EQ(user.txt_EditedUserName->objectName(), "txt_EditedUserName");
    EXPECT_EQ(user.txt_EditedUserName->text(), "JSMITH");
    EXPECT_EQ(user.txt_EditedUserName->selectedText(), "JSMITH");
    EXPECT_EQ(user.CB[0]->text(), "&OK");
    EXPECT_EQ(user.CB[1]->text(), "&Cancel");
    // Cancel after changing the text must leave the global as it was.
    Answer<frmEditUserName> cancel([](frmEditUserName& form) {
        form.txt_EditedUserName->setText("SOMEONE ELSE");
        form.CB[1]->click();
    });
    ShowModal(user);
    EXPECT_EQ(EditedUserName, "JSMITH");

    EditedLocation = "TANK 4";
    frmEditLocation location(3, nullptr);
    EXPECT_EQ(location.windowTitle(), "Edit Location");
    EXPECT_EQ(location.txt_EditedLocation->selectedText(), "TANK 4");
    // OK after changing the text must store the new text.
    Answer<frmEditLocation> ok([](frmEditLocation& form) {
        EXPECT_EQ(Misfits(form), "");
        form.txt_EditedLocation->setText("BOILER ROOM");
        form.CB[0]->click();
    });
    ShowModal(location);
    EXPECT_EQ(EditedLocation, "BOILER ROOM");
}

// An editor given a list as parent is placed from that list's screen position.
TEST_F(SmallDialogsTest, AnEditorOpensJustBelowItsList) {
    QWidget dialog;
    dialog.setGeometry(200, 150, 500, 300);
    QComboBox list(&dialog);
    list.setGeometry(30, 40, 200, 24);
    dialog.show();
    // Lets the window be placed on screen, so mapToGlobal gives its real position.
    QApplication::processEvents();
    frmEditLocation editor(1, &list);
    const QPoint listTop = list.mapToGlobal(QPoint(0, 0));
    // The list is 24 pixels high, so the editor's top is 48 pixels below the list's top, one list
    // height below its bottom, at the same left edge.
    EXPECT_EQ(editor.pos(), QPoint(listTop.x(), listTop.y() + 2 * 24));
}

TEST_F(SmallDialogsTest, EveryTextFitsInFrenchToo) {
    // French texts are loaded for the whole test and set back to English at the end, so later
    // tests see English again.
    Language = "Francais";
    LoadUITexts();
    frmDownload& results = ListInstrument({5, 2, "38400,N,8,1"});
    frmAbout about;
    about.show();
    // Each tab is made current in turn, since only the current tab's labels are shown and
    // measured.
    for (int tab : {0, 1}) {
        about.sst_About_Info->setCurrentIndex(tab);
        QApplication::processEvents();
        EXPECT_EQ(Misfits(about), "") << "tab " << tab;
    }
    EXPECT_EQ(about.windowTitle(), "A Propos du Fenlor");
    Answer<frmDetails> details([](frmDetails& form) { EXPECT_EQ(Misfits(form), ""); });
    DoubleClickFirstLine(results);
    EXPECT_EQ(details.shown, 1);
    // The model 5 location editor is shown only to check its French texts.
    frmEditLocation editor(5, nullptr);
    editor.show();
    EXPECT_EQ(editor.CB[1]->text(), "&Annuler");
    EXPECT_EQ(Misfits(editor), "");
    Language = "English";
    LoadUITexts();
}
