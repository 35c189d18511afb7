// The options dialog driven through its controls: what it shows, what OK
// writes, what Cancel leaves, the download time spinners and the logo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "core/AlarmSymbols.h"
#include "core/File_IO.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/frmSearchOptions.h"
#include "platform/Desktop.h"
#include "platform/SpinButton.h"
#include "platform/TypingRules.h"
#include "support/Beeps.h"
#include "support/OneLineBoxes.h"
#include "support/RefusedFiles.h"
#include "support/Responders.h"
#include "support/WatchedPipe.h"
#include "support/TextFit.h"

using namespace fenlor;

namespace {

class SearchOptionsTest : public ::testing::Test {
protected:
    // Makes the DB and Last folders and points the globals at the temporary folder. It then reads
    // and writes the settings, so each test starts with a file written from the settings in force.
    // Desktop requests are recorded in desktop rather than carried out.
    void SetUp() override {
        test::LoadEnglishTables();
        QDir(app.path()).mkpath("DB");
        QDir(app.path()).mkpath("Last");
        AppDir = app.path() + "/";
        DataDir = app.path() + "/DB/";
        IniPath = app.file("Fenlor.ini");
        HelpFileExists = false;
        ReadIniFile();
        ASSERT_TRUE(WriteIniFile());
        SetDesktopResponder([this](const DesktopRequest& request) { desktop << request; });
    }
    // Puts back the alarm symbols, English, its help file name and the English texts, since tests
    // change these globals and later tests read them.
    void TearDown() override {
        SetDesktopResponder({});
        ShowAllAlarmSymbols();
        Language = "English";
        HelpFileName = "Fenlor.hlp";
        LoadUITexts();
    }

    // Opens the dialog from its entry; `drive` acts in it as the user.
    void RunOptions(const std::function<void(frmSearchOptions&)>& drive) {
        // Only an options dialog is driven and counted; any other modal dialog gets 0 and is left
        // alone. Exactly one options dialog must appear.
        int shown = 0;
        test::ModalResponderScope modal([&](QDialog& dialog) {
            if (auto* options = dynamic_cast<frmSearchOptions*>(&dialog)) {
                ++shown;
                drive(*options);
            }
            return 0;
        });
        ShowOptionsDialog();
        EXPECT_EQ(shown, 1);
    }

    // What the settings codec writes from the settings in force.
    QByteArray CodecBytes() {
        // IniPath points at codec.ini only for the write and is restored at once, so Fenlor.ini is
        // untouched. Two calls give equal bytes exactly when the settings in force are equal.
        const QString kept = IniPath;
        IniPath = app.file("codec.ini");
        EXPECT_TRUE(WriteIniFile());
        IniPath = kept;
        return app.read("codec.ini");
    }

    // A picture file in the application folder.
    QString Picture(const QString& name) const {
        // A real 40 by 20 bitmap, so the dialog can load it and show it.
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        const QString path = app.file(name);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }

    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    QList<DesktopRequest> desktop;
};

// Changes every control of every tab to the other value it can take.
void ChangeEverything(frmSearchOptions& form) {
    // Each click flips a check box from whatever state the settings gave it.
    for (QCheckBox* box : {form.chk_Vexa5Detect, form.chk_VexaUltraDetect, form.chk_KiroUltraDetect,
                           form.chk_Show_Print_Preview, form.chkExportAlarmLegend, form.chk_KIRO_Upload_Set_Time,
                           form.chk_Minimize_Fenlor, form.chk_INFRARED_LaunchMonitor})
        box->click();
    form.opt_KIRO_Summary_Print[1]->click();
    form.opt_Data_Export_File_Format[1]->click();
    // opt_Language[3] is French: clicking it and then OK gives Language "Francais".
    form.opt_Language[3]->click();
    form.spn_DL_Hours->DownArrow()->click();  // 12 AM -> 11 PM
    // Minutes go up from 0 to 1. With the hour change, OK writes AutoDLHours 11, AutoDLMinutes 1
    // and AutoDLAMPM 1.
    form.spn_DL_Min->UpArrow()->click();
    form.txt_Company_Description->setText("ACME SAFETY");
    form.txt_4_Letter_Prefix->setText("SITE");
    form.CB[3]->click();  // the logo goes
}

}  // namespace

// ---- What the dialog shows -------------------------------------------------------------

TEST_F(SearchOptionsTest, ControlsShowTheSettingsInForce) {
    Vexa5Detect = false;
    PrintSummaryType = 1;
    ShowPrintPreview = false;
    UserDescription = "ACME";
    FileExportType = 1;
    ExportAlarmLegend = false;
    SetKiroTimeDuringConfigurationUpload = false;
    Language = "francais";  // compared in capitals
    // 7, 30 and 1 show as " 07:30:PM", with a leading space and a zero-padded hour; an AutoDLAMPM
    // of 1 is PM.
    AutoDLHours = 7;
    AutoDLMinutes = 30;
    AutoDLAMPM = 1;
    AutoDLPrefix = "SITE";
    MinimizeFenlor = true;
    LaunchInfraredMonitor = true;
    // A true InfraredTransferMode shows as option 1 of the connection mode, and its frame is
    // disabled.
    InfraredTransferMode = true;
    RunOptions([](frmSearchOptions& form) {
        EXPECT_EQ(form.windowTitle(), "Options");
        EXPECT_EQ(form.tbs_Options->currentIndex(), 0);
        EXPECT_FALSE(form.chk_Vexa5Detect->isChecked());
        EXPECT_TRUE(form.chk_VexaUltraDetect->isChecked());
        EXPECT_TRUE(form.chk_KiroUltraDetect->isChecked());
        EXPECT_TRUE(form.opt_KIRO_Summary_Print[1]->isChecked());
        EXPECT_FALSE(form.chk_Show_Print_Preview->isChecked());
        EXPECT_EQ(form.txt_Company_Description->text(), "ACME");
        EXPECT_TRUE(form.img_User_Logo->pixmap().isNull());
        EXPECT_TRUE(form.opt_Data_Export_File_Format[1]->isChecked());
        EXPECT_FALSE(form.chkExportAlarmLegend->isChecked());
        EXPECT_FALSE(form.chk_KIRO_Upload_Set_Time->isChecked());
        EXPECT_TRUE(form.opt_Language[3]->isChecked());
        EXPECT_EQ(form.lbl_Download_Time->text(), " 07:30:PM");
        EXPECT_EQ(form.txt_4_Letter_Prefix->text(), "SITE");
        // The prefix's limit of 10 is read through TypingLimitOf, not maxLength, while the
        // description's limit is a maxLength of 25.
        EXPECT_EQ(TypingLimitOf(*form.txt_4_Letter_Prefix), 10);
        EXPECT_EQ(form.txt_Company_Description->maxLength(), 25);
        EXPECT_TRUE(form.chk_Minimize_Fenlor->isChecked());
        EXPECT_TRUE(form.chk_INFRARED_LaunchMonitor->isChecked());
        EXPECT_TRUE(form.opt_Connection_Mode[1]->isChecked());
        EXPECT_FALSE(form.fra_Connection_Mode->isEnabled());
        EXPECT_EQ(form.CB[0]->text(), "&OK");
        EXPECT_EQ(form.CB[1]->text(), "&Cancel");
        EXPECT_EQ(form.CB[4]->text(), "&Browse");
        EXPECT_EQ(form.tbs_Options->tabText(5), "Auto Download");
        form.CB[1]->click();
    });
}

TEST_F(SearchOptionsTest, EveryTextFitsItsControlInEnglishAndFrench) {
    // Each language is loaded into the texts before the dialog opens, so the dialog is built with
    // it.
    for (const QString language : {"English", "Francais"}) {
        Language = language;
        LoadUITexts();
        RunOptions([&](frmSearchOptions& form) {
            for (int tab = 0; tab < form.tbs_Options->count(); ++tab) {
                form.tbs_Options->setCurrentIndex(tab);
                // Lets the newly shown tab lay out before its texts are measured.
                QApplication::processEvents();
                const QStringList misfits = test::TextsThatDoNotFit(form);
                EXPECT_TRUE(misfits.isEmpty()) << language.toStdString() << ": " << misfits.join("; ").toStdString();
            }
            form.CB[1]->click();
        });
    }
}

TEST_F(SearchOptionsTest, TabsSetTheirHelpContextsWhenThereIsHelp) {
    HelpFileExists = true;
    RunOptions([](frmSearchOptions& form) {
        EXPECT_EQ(form.property("HelpContextID").toInt(), 1010);
        const int contexts[] = {1010, 1011, 1012, 1013, 1014, 1078, 1081};
        // The tabs are walked from last to first so that every index is a change, including the
        // final return to tab 0. A forward walk would start on tab 0 without switching to it.
        for (int tab = 6; tab >= 0; --tab) {
            form.tbs_Options->setCurrentIndex(tab);
            EXPECT_EQ(form.tbs_Options->property("HelpContextID").toInt(), contexts[tab]) << tab;
        }
        form.CB[1]->click();
    });
}

// ---- OK and Cancel ----------------------------------------------------------------------

TEST_F(SearchOptionsTest, CancelAfterChangingEverythingLeavesTheSettingsAndTheFile) {
    // The logo is a real picture and is written to the file, so Cancel has one more value to leave
    // alone.
    UserLogo = Picture("logo.bmp");
    ASSERT_TRUE(WriteIniFile());
    const QByteArray file = app.read("Fenlor.ini");
    const QByteArray settings = CodecBytes();
    RunOptions([](frmSearchOptions& form) {
        ChangeEverything(form);
        form.CB[1]->click();
    });
    EXPECT_EQ(app.read("Fenlor.ini"), file);
    EXPECT_EQ(CodecBytes(), settings);
    // UITexts[225] still reading "&File" shows the French click was not applied, and an empty
    // desktop means no help file was closed.
    EXPECT_EQ(UITexts[225], "&File");
    EXPECT_TRUE(desktop.isEmpty());
}

TEST_F(SearchOptionsTest, OkWritesTheFileOfTheCodecWithEveryChange) {
    UserLogo = Picture("logo.bmp");
    RunOptions([](frmSearchOptions& form) {
        ChangeEverything(form);
        form.CB[0]->click();
    });
    const QByteArray file = app.read("Fenlor.ini");
    // The file equals what the codec writes from the globals after OK, so OK both set the globals
    // and wrote them.
    EXPECT_EQ(file, CodecBytes());
    // Every value ChangeEverything set, as it is written; numbers are written with a space on each
    // side.
    for (const char* line : {"Vexa5Detect=False", "VexaUltraDetect=False", "KiroUltraDetect=False",
                             "PrintSummaryType=AllSessions", "ShowPrintPreview=False", "UserLogo=NONE",
                             "UserDescription=ACME SAFETY", "FileExportType=TabDelimited", "ExportAlarmLegend=False",
                             "SetKiroTimeDuringConfigurationUpload=False", "Language=Francais", "AutoDLHours= 11 ",
                             "AutoDLMinutes= 1 ", "AutoDLAMPM= 1 ", "AutoDLPrefix=SITE", "MinimizeFenlor=True",
                             "LaunchInfraredMonitor=True", "InfraredTransferMode=False"})
        EXPECT_TRUE(file.contains(QByteArray(line) + "\r\n")) << line;
    // The file reads back as the settings now in force.
    const QByteArray written = CodecBytes();
    // Reading the file back and writing again gives the same bytes, so nothing is lost in the
    // round trip.
    ReadIniFile();
    EXPECT_EQ(CodecBytes(), written);
    // Nothing is left beside it but what was there.
    EXPECT_EQ(QDir(app.path()).entryList({"Fenlor.ini*"}, QDir::Files), QStringList({"Fenlor.ini"}));
}

TEST_F(SearchOptionsTest, OkKeepsWhatOnlyTheProgramHoldsUntilItEnds) {
    // Folders used since the start and the alarm symbols shown are not in the
    // file yet; neither opening the dialog nor OK puts the file's back.
    LastDirectory = app.path() + "/Last/";
    WriteDirectory = app.path() + "/Last/";
    ShowSTELAlarm = false;
    RunOptions([](frmSearchOptions& form) { form.CB[0]->click(); });
    EXPECT_EQ(LastDirectory, app.path() + "/Last/");
    EXPECT_EQ(WriteDirectory, app.path() + "/Last/");
    EXPECT_FALSE(ShowSTELAlarm);
    // The file still has the LastDirectory set at the start of the test, as OK wrote it.
    EXPECT_TRUE(app.read("Fenlor.ini").contains("LastDirectory=" + (app.path() + "/Last/").toUtf8()));
}

TEST_F(SearchOptionsTest, OkTakesTheDescriptionAsTyped) {
    RunOptions([](frmSearchOptions& form) {
        form.txt_Company_Description->clear();
        // Typed past the box's limit of 25 characters. "Harbour Works Ltd, Dock 7" is exactly 25,
        // so the rest is dropped.
        QTest::keyClicks(form.txt_Company_Description, "Harbour Works Ltd, Dock 7 and more");
        form.CB[0]->click();
    });
    EXPECT_EQ(UserDescription, "Harbour Works Ltd, Dock 7");
}

// A description pasted as lines after what was typed goes into the box as
// the one line it shows, and the settings file keeps that line, which reads
// back the same.
TEST_F(SearchOptionsTest, APastedDescriptionIsKeptAsTheOneLineTheBoxShows) {
    QString shown;
    RunOptions([&shown](frmSearchOptions& form) {
        form.txt_Company_Description->clear();
        QTest::keyClicks(form.txt_Company_Description, "ACME");
        PasteWithKeys(form.txt_Company_Description, "L1\r\nL2\tX");
        shown = form.txt_Company_Description->text();
        form.CB[0]->click();
    });
    // The CR LF and the tab each became one space, so "L1\r\nL2\tX" after ACME shows as ACMEL1 L2
    // X.
    EXPECT_EQ(shown, "ACMEL1 L2 X");
    // Split on LF only, each line keeps its CR, hence the "\r" in the lines looked for.
    const QList<QByteArray> lines = app.read("Fenlor.ini").split('\n');
    const auto descriptions = std::count_if(lines.begin(), lines.end(),
                                            [](const QByteArray& line) { return line.startsWith("UserDescription="); });
    EXPECT_EQ(descriptions, 1);
    EXPECT_TRUE(lines.contains("UserDescription=" + shown.toLatin1() + "\r"));
    EXPECT_FALSE(lines.contains("L2\tX\r")) << "no stray line";
    // Cleared first, so the value read back can only come from the file.
    UserDescription.clear();
    ReadIniFile();
    EXPECT_EQ(UserDescription, shown);
}

// A description typed with letters Windows-1252 lacks is the description
// after a restart, not question marks.
TEST_F(SearchOptionsTest, ADescriptionTypedWithAnyLettersIsTheSameAfterARestart) {
    // Given as UTF-8 bytes, so the test source needs no encoding of its own.
    const QString typed = QString::fromUtf8("\xC5\x81\xC3\xB3\x64\xC5\xBA \xCE\xA9 \xE2\x80\x93 Caf\xC3\xA9");
    RunOptions([&](frmSearchOptions& form) {
        // Each letter then goes in as a key event that carries its text but no key code, as a
        // keyboard with those letters would send it.
        form.txt_Company_Description->clear();
        // Typed on a keyboard that has these letters.
        for (const QChar letter : typed)
            QTest::sendKeyEvent(QTest::Click, form.txt_Company_Description, Qt::Key_unknown, QString(letter),
                                Qt::NoModifier);
        form.CB[0]->click();
    });
    ASSERT_EQ(UserDescription, typed);
    // A description outside Windows-1252 is written under the key UserDescription*, at the start
    // of a line.
    EXPECT_TRUE(app.read("Fenlor.ini").contains("\r\nUserDescription*="));
    // Overwritten, so only the file can give the typed value back.
    UserDescription = "before the restart";

    ReadIniFile();

    EXPECT_EQ(UserDescription, typed);
    // The reopened dialog shows the description that was read back.
    RunOptions([&](frmSearchOptions& form) {
        EXPECT_EQ(form.txt_Company_Description->text(), typed);
        form.CB[1]->click();
    });
}

// A paste of several lines at the end of the description: whatever the box
// holds at OK is what the settings file gives back after a restart, and the
// file gains no line.
TEST_F(SearchOptionsTest, APastedDescriptionAddsNoLineAndIsTheSameAfterARestart) {
    // Number of CR LF pairs in the file before the paste.
    const qsizetype lines = app.read("Fenlor.ini").count("\r\n");
    QString held;
    RunOptions([&](frmSearchOptions& form) {
        form.txt_Company_Description->setText("ACME");
        // Moves the caret to the end without selecting, so the paste goes after ACME.
        form.txt_Company_Description->end(false);
        QApplication::clipboard()->setText("L1\r\nL2\tX");
        QTest::keyClick(form.txt_Company_Description, Qt::Key_V, Qt::ControlModifier);
        held = form.txt_Company_Description->text();
        form.CB[0]->click();
    });
    // Only the start is pinned. Whatever the box made of the pasted breaks is taken as it stands,
    // and it must survive the restart.
    ASSERT_TRUE(held.startsWith("ACMEL1")) << held.toStdString();
    EXPECT_EQ(app.read("Fenlor.ini").count("\r\n"), lines);
    UserDescription = "before the restart";

    ReadIniFile();

    EXPECT_EQ(UserDescription, held);
}

// The Auto Download prefix becomes part of a file name that the results file
// and the exports name: its box refuses, with the beep, a path separator, a
// character Windows-1252 lacks and a second full stop in a row, and a paste
// puts in what the name keeps, so the name is what the box shows.
TEST_F(SearchOptionsTest, ThePrefixBoxTakesOnlyWhatTheFileNameKeeps) {
    // typed and pasted hold the box's text after each step, and typingBeeps holds the beeps
    // counted by the end of the typing.
    QString typed, pasted;
    test::BeepCounter beeps;
    int typingBeeps = 0;
    RunOptions([&](frmSearchOptions& form) {
        form.txt_4_Letter_Prefix->clear();
        form.txt_4_Letter_Prefix->setFocus();
        // Four characters are refused, with one beep each: both slashes, the letter outside
        // Windows-1252 and the second full stop in a row. That leaves "AB.".
        TypeKeys(form.txt_4_Letter_Prefix, QString::fromUtf8("A/B\\Ω.."));
        QApplication::processEvents();  // the box answers a refused edit
        typed = form.txt_4_Letter_Prefix->text();
        typingBeeps = beeps.count;
        // The paste drops the same kinds of characters but keeps the rest, appending CD to give
        // AB.CD.
        PasteWithKeys(form.txt_4_Letter_Prefix, QString::fromUtf8("C/Ω\\D"));
        pasted = form.txt_4_Letter_Prefix->text();
        form.CB[0]->click();
    });
    EXPECT_EQ(typed, "AB.");
    EXPECT_EQ(typingBeeps, 4);
    EXPECT_EQ(pasted, "AB.CD");
    EXPECT_EQ(AutoDLPrefix, pasted);
    QTemporaryDir folder;
    // The saved prefix names a download file as the box showed it: the name built in a temporary
    // folder starts with AB.CD_.
    EXPECT_TRUE(BuildDownloadFileName(folder.path(), AutoDLPrefix, 0).startsWith(folder.path() + "/AB.CD_"));
}

TEST_F(SearchOptionsTest, AFailedWriteSaysSoAndTheSettingsStayInForce) {
    // A file named blocker sits where the settings folder would be, so the write cannot succeed.
    app.write("blocker", "a file where a folder should be");
    IniPath = app.file("blocker/Fenlor.ini");
    RunOptions([](frmSearchOptions& form) {
        form.chk_Vexa5Detect->click();
        form.CB[0]->click();
    });
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::Critical);
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("could not be saved"));
    // The click still took effect: Vexa5Detect is false although the file was not written.
    EXPECT_FALSE(Vexa5Detect);
}

// ---- Language ---------------------------------------------------------------------------

TEST_F(SearchOptionsTest, OnlyAClickedLanguageChangesTheLanguage) {
    // Shown in code, the language option is no change: OK reloads nothing.
    RunOptions([](frmSearchOptions& form) {
        // English is option 0 and shows checked. OK without a click makes no desktop request.
        EXPECT_TRUE(form.opt_Language[0]->isChecked());
        form.CB[0]->click();
    });
    EXPECT_TRUE(desktop.isEmpty());

    RunOptions([](frmSearchOptions& form) {
        form.opt_Language[3]->click();
        form.CB[0]->click();
    });
    EXPECT_EQ(Language, "Francais");
    EXPECT_EQ(UITexts[225], "&Fichier");
    // French loads its texts and switches the help file to FenlorF.hlp.
    EXPECT_EQ(HelpFileName, "FenlorF.hlp");
    ASSERT_EQ(desktop.size(), 1);
    EXPECT_EQ(desktop[0].kind, DesktopRequest::HelpQuit);
    EXPECT_EQ(desktop[0].target, AppDir + "Fenlor.hlp");  // the help of the old language closes

    // Portuguese shows the English texts and opens its own help file.
    RunOptions([](frmSearchOptions& form) {
        form.opt_Language[1]->click();
        form.CB[0]->click();
    });
    EXPECT_EQ(UITexts[225], "&File");
    EXPECT_EQ(HelpFileName, "FenlorP.hlp");
}

// ---- Scheduled download time -----------------------------------------------------------------

struct SpinCase {
    // Test name; the time the dialog opens with, as an hour from 1 to 12, minutes and AM/PM (1 is
    // PM); the arrow clicked; and the label expected after the click.
    const char* name;
    int hours, minutes, amPm;
    const char* arrow;  // "hours up", "hours down", "minutes up", "minutes down"
    const char* shown;
};

class DownloadTimeSpin : public SearchOptionsTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(DownloadTimeSpin, StepsTheTimeAsAClock) {
    const SpinCase& c = GetParam();
    AutoDLHours = c.hours;
    AutoDLMinutes = c.minutes;
    AutoDLAMPM = c.amPm;
    RunOptions([&](frmSearchOptions& form) {
        const QString arrow = c.arrow;
        // The arrow text picks the spinner by its first word and the arrow by its last.
        SpinButton* spinner = arrow.startsWith("hours") ? form.spn_DL_Hours : form.spn_DL_Min;
        (arrow.endsWith("up") ? spinner->UpArrow() : spinner->DownArrow())->click();
        EXPECT_EQ(form.lbl_Download_Time->text(), c.shown);
        form.CB[0]->click();
    });
    // The saved globals format to the same text, so OK kept what the label showed.
    EXPECT_EQ(DownloadTimeText(AutoDLHours, AutoDLMinutes, AutoDLAMPM), c.shown);
}

// Hours wrap as a clock does: 11 up gives 12 and flips AM/PM, 12 up gives 1 in the same half, and
// down undoes both. Minutes wrap from 59 to 0 and from 0 to 59 without touching the hour or the
// half.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadTimeSpin,
    ::testing::Values(SpinCase{"ElevenPmUpIsMidnight", 11, 5, 1, "hours up", " 12:05:AM"},
                      SpinCase{"ElevenAmUpIsNoon", 11, 5, 0, "hours up", " 12:05:PM"},
                      SpinCase{"TwelveUpIsOneOfTheSameHalf", 12, 5, 1, "hours up", " 01:05:PM"},
                      SpinCase{"OneDownIsTwelveOfTheSameHalf", 1, 5, 0, "hours down", " 12:05:AM"},
                      SpinCase{"MidnightDownIsElevenPm", 12, 5, 0, "hours down", " 11:05:PM"},
                      SpinCase{"NoonDownIsElevenAm", 12, 5, 1, "hours down", " 11:05:AM"},
                      SpinCase{"MinutesPastFiftyNineAreZero", 3, 59, 0, "minutes up", " 03:00:AM"},
                      SpinCase{"MinutesBelowZeroAreFiftyNine", 3, 0, 1, "minutes down", " 03:59:PM"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Company logo ---------------------------------------------------------------------------

TEST_F(SearchOptionsTest, BrowseTakesAPictureAndShowsIt) {
    // A file with an upper-case .BMP extension is still taken as a picture.
    const QString picture = Picture("Company Logo.BMP");
    test::FileDialogScope chosen([&](const FileDialogRequest&) { return picture; });
    RunOptions([](frmSearchOptions& form) {
        form.CB[4]->click();
        EXPECT_FALSE(form.img_User_Logo->pixmap().isNull());
        form.CB[0]->click();
    });
    EXPECT_EQ(UserLogo, picture);
    // Exactly one file dialog request is made. Its fields are checked as the options dialog asks
    // for them, with the flags compared as one number.
    ASSERT_EQ(chosen.requests.size(), 1);
    const FileDialogRequest& request = chosen.requests[0];
    EXPECT_EQ(request.initialDirectory, AppDir);
    EXPECT_EQ(request.title, "Open");
    EXPECT_EQ(request.defaultExtension, "JPG");
    EXPECT_EQ(request.filter, "JPEG File Interchange Format (*.jpg),*.jpeg|*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp|"
                              "GIF (*.gif)|*.gif|All Picture Files|*.jpg;*.jpeg;*.bmp;*.gif");
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.flags, 532482);
    EXPECT_EQ(request.action, 1);
    EXPECT_TRUE(boxes.calls().isEmpty());
}

// What Browse does with a choice that is no picture it can show, the old
// logo being a picture: an empty name is a cancel.
struct BrowseCase {
    const char* name;
    const char* chosen;    // file name in the application folder ("" cancel)
    const char* prompt;    // the box shown, "" none
    const char* title;
    bool logoKept;         // else "NONE" and no picture
};

class BrowseChoice : public SearchOptionsTest, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(BrowseChoice, KeepsOrClearsTheLogo) {
    const BrowseCase& c = GetParam();
    UserLogo = Picture("logo.bmp");
    // An empty choice stays a null QString, which the file dialog returns as a cancel. Any other
    // name gets a text file written under it.
    const QString chosen = QString(c.chosen).isEmpty() ? QString() : app.file(c.chosen);
    if (!chosen.isEmpty()) app.write(c.chosen, "no picture inside");
    test::FileDialogScope dialog([&](const FileDialogRequest&) { return chosen; });
    RunOptions([&](frmSearchOptions& form) {
        form.CB[4]->click();
        // The pixmap shows whether the old picture survived the choice.
        EXPECT_EQ(form.img_User_Logo->pixmap().isNull(), !c.logoKept);
        form.CB[0]->click();
    });
    EXPECT_EQ(UserLogo, c.logoKept ? app.file("logo.bmp") : QString("NONE"));
    // When no prompt is expected, no box may appear at all.
    if (QString(c.prompt).isEmpty()) {
        EXPECT_TRUE(boxes.calls().isEmpty());
        return;
    }
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt, c.prompt);
    EXPECT_EQ(boxes.calls()[0].title, c.title);
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::Critical);
}

// A text file is refused by its name, and the old logo is kept. A .jpg name with no picture inside
// passes that check, fails to load and clears the logo.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrowseChoice,
    ::testing::Values(
        BrowseCase{"CancelChangesNothing", "", "", "", true},
        BrowseCase{"ATextFileIsRefusedAndTheOldLogoKept", "notes.txt",
                   "NOTES.TXT is NOT Graphic File!\r\n\r\nPlease select a graphic file!", "File NOT a Graphic File!",
                   true},
        BrowseCase{"APictureNameThatCannotBeLoadedClearsTheLogo", "broken.jpg",
                   "The selected graphic file could not be loaded.  Please try a different file.",
                   "Graph File Error (Error: 481)", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A pipe chosen as the logo is not waited on: it is no picture to show.
TEST_F(SearchOptionsTest, APipeChosenAsTheLogoIsRefusedAtOnce) {
    UserLogo = Picture("logo.bmp");
    // WatchedPipe reports whether the pipe was opened to read, which the test expects never
    // happens.
    test::WatchedPipe pipe(app.file("pipe.jpg"));
    ASSERT_TRUE(pipe.made());
    test::FileDialogScope dialog([&](const FileDialogRequest&) { return app.file("pipe.jpg"); });
    RunOptions([](frmSearchOptions& form) {
        form.CB[4]->click();
        EXPECT_TRUE(form.img_User_Logo->pixmap().isNull());
        form.CB[0]->click();
    });
    // The pipe was never opened, so the refusal came before any read that could block.
    EXPECT_FALSE(pipe.openedToRead());
    EXPECT_EQ(UserLogo, "NONE");
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Graph File Error (Error: 481)");
    EXPECT_EQ(boxes.calls()[0].prompt, "The selected graphic file could not be loaded (pipe.jpg is a pipe, not a "
                                       "file).  Please try a different file.");
}

// A logo file refused before it is read says why, as File > Open does:
// chosen with Browse, or set before and refused when the window opens.
TEST_F(SearchOptionsTest, ARefusedLogoFileSaysWhy) {
    // Files that MakeRefusedFiles builds to be refused, checked against UserLogoMaxBytes, plus a
    // name with no file behind it.
    QList<test::RefusedFile> cases = test::MakeRefusedFiles(app.path(), "logo", ".jpg", UserLogoMaxBytes);
    cases += {{app.file("gone.jpg"), "No such file or directory"}};
    for (const test::RefusedFile& refused : cases) {
        SCOPED_TRACE(refused.path.toStdString());
        const QString told =
            "The selected graphic file could not be loaded (" + refused.reason + ").  Please try a different file.";
        UserLogo = Picture("logo.bmp");
        test::FileDialogScope dialog([&](const FileDialogRequest&) { return refused.path; });
        // Boxes pile up over the loop, so counts are taken from the total before this case.
        const qsizetype before = boxes.calls().size();
        RunOptions([](frmSearchOptions& form) {
            form.CB[4]->click();
            EXPECT_TRUE(form.img_User_Logo->pixmap().isNull());
            form.CB[0]->click();
        });
        EXPECT_EQ(UserLogo, "NONE");
        ASSERT_EQ(boxes.calls().size(), before + 1);
        EXPECT_EQ(boxes.calls().last().prompt, told) << "chosen";

        // The same file, set as the logo before the dialog opens, is refused when it loads, even
        // though the dialog is cancelled, and the box gives the same text.
        UserLogo = refused.path;
        RunOptions([](frmSearchOptions& form) { form.CB[1]->click(); });
        ASSERT_EQ(boxes.calls().size(), before + 2);
        EXPECT_EQ(boxes.calls().last().prompt, told) << "set before";
    }
}

TEST_F(SearchOptionsTest, ALogoThatCannotBeShownIsDroppedAndEveryOtherControlFilled) {
    // A file with a .jpg name and no JPEG data inside.
    app.write("logo.jpg", "no JPEG inside");
    UserLogo = app.file("logo.jpg");
    UserDescription = "ACME";
    AutoDLPrefix = "SITE";
    // Cancel leaves the setting as it was...
    RunOptions([](frmSearchOptions& form) {
        EXPECT_TRUE(form.img_User_Logo->pixmap().isNull());
        EXPECT_EQ(form.txt_Company_Description->text(), "ACME");
        EXPECT_EQ(form.txt_4_Letter_Prefix->text(), "SITE");
        form.CB[1]->click();
    });
    // The box appears once, while the dialog opens, and not again on Cancel.
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Graph File Error (Error: 481)");
    EXPECT_EQ(UserLogo, app.file("logo.jpg"));
    // ...and OK stores that there is no logo, with the other values intact.
    RunOptions([](frmSearchOptions& form) { form.CB[0]->click(); });
    // OK with no change stores NONE, since the dialog dropped the logo when it opened.
    EXPECT_EQ(UserLogo, "NONE");
    EXPECT_EQ(UserDescription, "ACME");
    EXPECT_EQ(AutoDLPrefix, "SITE");
}
