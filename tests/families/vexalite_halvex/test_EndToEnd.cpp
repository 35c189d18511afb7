// From the instrument to the screen and back: a Vexa Lite or Halvex 3 is
// downloaded through the search-results window, its sessions are browsed in
// the summary window as a user does it, saved, and opened again from the main
// window in a fresh state.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/frmMain.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Files.h"
#include "families/vexalite_halvex/VexaLiteImages.h"
#include "families/vexalite_halvex/VexaLiteWindowTest.h"
#include "graphs/Vexa5Graphs.h"
#include "platform/Dialogs.h"
#include "platform/MSFlexGrid.h"
#include "support/FullDisk.h"
#include "views/frmVexaAlarms.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// What the summary shows of the session selected.
struct Shown {
    // The texts are kept as the form shows them, so values such as location and points keep the
    // leading space the summary puts before them; only the comment is trimmed.
    QString heading, location, points, o2Low, started, comment;
    // Whether the O2 and TOX2 peak rows can be seen, which the tests compare with the gas groups
    // each session was built with.
    bool o2Row = false, tox2Row = false;
};

// Takes one snapshot of the selected session. isVisibleTo asks about visibility relative to the
// form itself, so the answer does not depend on whether the dialog is on screen at that moment.
Shown Read(const frmVexaSummary& form) {
    return {form.fra_Selected_Session->title(), form.txt_Location->text(),  form.txt_Session_Data_Points->text(),
            form.txt_O2_Low->text(),            form.txt_Started->text(),   form.txt_Comments->text().trimmed(),
            form.txt_O2_Peak->isVisibleTo(&form), form.txt_TOX2_Peak->isVisibleTo(&form)};
}

void Type(QLineEdit* box, const QString& text) {
    // Selecting first makes the typed keys replace the old text instead of appending to it, as a
    // user overwriting the field would.
    box->selectAll();
    QTest::keyClicks(box, text);
}

// A Vexa Lite of one LEL/H2S session and the Halvex 3 whose first session
// logs O2, LEL with HC and CO; each session names its gases as the
// instruments write them in the session header.
sim::VexaLiteImage NamedVexaLite() {
    // A single-session image, so the download yields only this session.
    sim::VexaLiteImage image;
    image.model = 1;
    image.flashVersion = "1.30";
    image.blocks[1] = UnitBlock(255, 417);
    // Twenty points with the LEL and TOX2 groups at TANK 7; the graph test relies on the same 20
    // as this image's reading count.
    sim::VexaLiteImage::Session session = Session(1, false, {20, LEL | TOX2, "1.30", 0, 0, 0, 417, "TANK 7", 0}, 7);
    // The names are written after Session has built the header, so nothing built later overwrites
    // them.
    Put(session.header, 86, "LEL ");
    Put(session.header, 95, "H2S  ");
    image.sessions << session;
    return image;
}

sim::VexaLiteImage NamedHalvex3() {
    // Starts from the stock Halvex 3 image and renames gases in its first session only, so the
    // other sessions and all records stay as Halvex3 builds them.
    sim::VexaLiteImage image = Halvex3();
    // Taken by reference, so each Put writes into the image's own header rather than into a copy.
    QByteArray& header = image.sessions[0].header;
    Put(header, 94, "O2  ");
    Put(header, 98, "LEL ");
    Put(header, 102, "CO   ");
    return image;
}

class EndToEndTest : public VexaLiteWindowTest {
protected:
    // Downloads through the search-results window; `drive` works the summary
    // of the first session, `opened` sees each window opened over it, which
    // is then closed with Escape.
    void DownloadAndDrive(const std::function<void(frmVexaSummary&)>& drive,
                          const std::function<void(QDialog&)>& opened) {
        // Proves the summary was reached; without it, a download that never opened the summary
        // would pass silently.
        bool driven = false;
        // Answers every modal dialog shown during the download. The summary is told apart by its
        // object name, so any other dialog counts as one opened over it.
        ModalResponderScope user([&](QDialog& dialog) {
            if (dialog.objectName() != "frmVexaSummary") {
                opened(dialog);
                dialog.reject();  // as Escape closes it
                return 0;
            }
            driven = true;
            auto& form = static_cast<frmVexaSummary&>(dialog);
            drive(form);
            SessionDataSaved = true;  // leave without the unsaved-data question
            // Exit closes the summary, which lets the click below return.
            form.mnuFileItem[9]->trigger();
            return 0;
        });
        // The summary opens modally from this click, so the responder and both callbacks run
        // before it returns.
        window->CBDownload->click();
        EXPECT_TRUE(driven);
    }

    void TearDown() override {
        // Base teardown runs first; then the file-dialog answer is cleared and the main form that
        // FileOpen loads is unloaded, so neither carries into the next test.
        VexaLiteWindowTest::TearDown();
        SetFileDialogResponder({});
        UnloadForm<frmMain>();
    }

    // The sessions and records in memory, as a file keeps them.
    static HVX3VLDatalogger Loaded() {
        HVX3VLDatalogger data;
        // The global arrays are 1-based, so index 0 is skipped and the vectors hold 0-based
        // copies.
        for (int s = 1; s <= SessionCount; ++s) data.Sessions.push_back(HVX3VLSessions[s]);
        // Records run from 1 to TotalRecordCount, across all sessions together.
        for (int r = 1; r <= TotalRecordCount; ++r) data.Records.push_back(HVX3VLDataloggerRecords[r]);
        return data;
    }
};

}  // namespace

TEST_F(EndToEndTest, VexaLiteDownloadIsBrowsedSavedAndOpenedAgain) {
    Prepare(VexaLite(), 1);
    const QString path = app.path() + "/shaft.vlt";
    // Snapshots are gathered here and checked after the download, because ASSERT cannot be used
    // inside the int-returning responder.
    QList<Shown> browsed;
    bool driven = false;
    {
        ModalResponderScope user([&](QDialog& dialog) {
            if (dialog.objectName() != "frmVexaSummary") return 0;
            driven = true;
            auto& form = static_cast<frmVexaSummary&>(dialog);
            EXPECT_EQ(form.windowTitle(), "Vexa Lite Session Summary");
            EXPECT_EQ(form.cbo_DL_Sessions->count(), 3);
            // Item 1 is the second session: a two-digit number, then its start and stop times.
            EXPECT_EQ(form.cbo_DL_Sessions->itemText(1), " 02  12/13/2026 12:30:45 PM  12/14/2026 6:00:00 AM");
            browsed << Read(form);
            // The comment is typed before Next, so a later visit shows whether moving on kept it.
            Type(form.txt_Comments, "gas test at shaft 3");
            form.CB[1]->click();  // Next
            browsed << Read(form);
            Type(form.txt_Comments, "yard check");
            form.CB[1]->click();
            browsed << Read(form);
            // From session 3 of 3, Next goes back to session 1.
            form.CB[1]->click();  // wraps to the first
            browsed << Read(form);
            form.CB[2]->click();  // Previous wraps to the last
            browsed << Read(form);
            // The drop-down handler runs before the index changes and the click handler after it,
            // in the order a user's pick raises them; index 1 selects session 2.
            form.cbo_DL_Sessions_DropDown();
            form.cbo_DL_Sessions->setCurrentIndex(1);
            form.cbo_DL_Sessions_Click();
            browsed << Read(form);

            // Save As is answered with the path in the app folder for as long as this scope lives.
            FileDialogScope saveAs([&](const FileDialogRequest&) { return path; });
            form.mnuFileItem[3]->trigger();
            // A successful save marks the data saved, puts the file name in the title and enables
            // item 2.
            EXPECT_TRUE(SessionDataSaved);
            EXPECT_EQ(form.windowTitle(), "Vexa Lite Session Summary - shaft.vlt");
            EXPECT_TRUE(form.mnuFileItem[2]->isEnabled());
            form.mnuFileItem[9]->trigger();  // Exit
            EXPECT_FALSE(SummaryWindowOpen);
            return 0;
        });
        window->CBDownload->click();
    }
    ASSERT_TRUE(driven);
    // Any message box would mean the unsaved-data question was asked; the prompts are printed to
    // show which one.
    EXPECT_TRUE(Boxes().isEmpty()) << Prompts().join("\n").toStdString();  // no question on exit: saved
    // Checked before any indexing, so a short list stops the test instead of reading past its end.
    ASSERT_EQ(browsed.size(), 6);
    EXPECT_EQ(browsed[0].heading, "Session 1 of 3");
    EXPECT_EQ(browsed[0].location, " SHAFT 3");
    EXPECT_EQ(browsed[0].points, " 120");
    EXPECT_EQ(browsed[0].o2Low, " 19.5 %");
    EXPECT_EQ(browsed[0].started, "12/13/2026 12:30:45 PM");
    EXPECT_TRUE(browsed[0].o2Row);
    EXPECT_EQ(browsed[1].heading, "Session 2 of 3");
    EXPECT_EQ(browsed[1].location, " YARD");
    EXPECT_EQ(browsed[1].points, " 0");
    EXPECT_EQ(browsed[2].heading, "Session 3 of 3");
    EXPECT_EQ(browsed[2].location, " TANK 7");
    EXPECT_FALSE(browsed[2].o2Row);
    EXPECT_TRUE(browsed[2].tox2Row);
    EXPECT_EQ(browsed[3].heading, "Session 1 of 3");
    EXPECT_EQ(browsed[3].comment, "gas test at shaft 3");  // kept by Next
    EXPECT_EQ(browsed[4].heading, "Session 3 of 3");
    EXPECT_EQ(browsed[5].heading, "Session 2 of 3");
    EXPECT_EQ(browsed[5].comment, "yard check");

    // A fresh state opens the file from the main window and sees the same data.
    const HVX3VLDatalogger downloaded = Loaded();
    ASSERT_EQ(downloaded.Sessions.size(), 3u);
    // Counts are fixed before memory is cleared, giving the reopened data a known baseline.
    ASSERT_EQ(downloaded.Records.size(), 125u);
    ASSERT_TRUE(QFileInfo::exists(path));
    // Storing an empty datalogger empties the sessions and records in memory, so whatever FileOpen
    // shows can only come from the file.
    ASSERT_TRUE(HVX3_VL_StoreDatalogger({}));
    // The file state left by the save is cleared too, so the reopened title and path must come
    // from FileOpen.
    CurrentDataFilePath.clear();
    DataFileAvailable = false;
    Shown reopened;
    {
        ModalResponderScope user([&](QDialog& dialog) {
            // qobject_cast yields null for any other dialog, which is left untouched and answered
            // with 0.
            if (auto* form = qobject_cast<frmVexaSummary*>(&dialog)) {
                reopened = Read(*form);
                EXPECT_EQ(form->windowTitle(), "Vexa Lite Session Summary - shaft.vlt");
                EXPECT_TRUE(form->mnuFileItem[2]->isEnabled());
                EXPECT_EQ(CurrentDataFilePath, path);
                form->mnuFileItem[9]->trigger();
            }
            return 0;
        });
        // Opens the saved file through the main window, which loads that form if it is not loaded
        // yet.
        LoadedForm<frmMain>().FileOpen(path);
    }
    EXPECT_EQ(reopened.heading, "Session 1 of 3");
    EXPECT_EQ(reopened.comment, "gas test at shaft 3");
    EXPECT_EQ(reopened.o2Low, " 19.5 %");
    const HVX3VLDatalogger opened = Loaded();
    ASSERT_EQ(opened.Sessions.size(), downloaded.Sessions.size());
    // Records are compared whole, and sessions field by field over the fields a save has to keep.
    EXPECT_EQ(opened.Records, downloaded.Records);
    for (std::size_t s = 0; s < opened.Sessions.size(); ++s) {
        const HVX3VLSessionHeader& a = opened.Sessions[s];
        const HVX3VLSessionHeader& b = downloaded.Sessions[s];
        EXPECT_EQ(a.PointCount, b.PointCount);
        EXPECT_EQ(a.RecordCount, b.RecordCount);
        EXPECT_EQ(a.LocationText, b.LocationText);
        EXPECT_EQ(a.StartStamp, b.StartStamp);
        EXPECT_EQ(a.StopStamp, b.StopStamp);
        EXPECT_EQ(a.SensorOptions, b.SensorOptions);
        EXPECT_EQ(a.O2Low, b.O2Low);
        EXPECT_EQ(a.AlarmFlags, b.AlarmFlags);
        EXPECT_EQ(a.SessionAlarmByte, b.SessionAlarmByte);
        EXPECT_EQ(a.FirmwareText, b.FirmwareText);
        EXPECT_EQ(a.Comment, b.Comment);
    }
    EXPECT_TRUE(SessionDataSaved);
    EXPECT_TRUE(CurrentDataFilePath.isEmpty());  // closing the summary lets go of the file
}

// Save As onto a disk that fills up, with nothing free and with 8 KB free
// for a file longer than that: the download is not lost.
TEST_F(EndToEndTest, ADownloadSavedOntoAFullDiskStaysUnsavedAndTheOldFileWhole) {
    Prepare(VexaLite(), 1);
    // The disk first holds an older shaft.vlt, so a failed save can be shown to leave it
    // untouched.
    FullDisk disk;
    disk.write("shaft.vlt", "an older download\r\n");
    bool driven = false;
    {
        ModalResponderScope user([&](QDialog& dialog) -> int {
            if (dialog.objectName() != "frmVexaSummary") return 0;
            driven = true;
            auto& form = static_cast<frmVexaSummary&>(dialog);
            FileDialogScope saveAs([&](const FileDialogRequest&) { return disk.file("shaft.vlt"); });
            // With 0 bytes free the write cannot start. With 8192 it can start but not finish,
            // because the saved file is later shown to be larger than 8192 bytes.
            for (const qint64 room : {0, 8192}) {
                SCOPED_TRACE(room);
                // Counting boxes beforehand lets the check require exactly one new box, the save
                // error.
                const qsizetype before = boxes.calls().size();
                {
                    // The fill lasts only for this block; leaving it frees the space again, which
                    // the later save needs.
                    const auto full = disk.fill(room);
                    form.mnuFileItem[3]->trigger();
                }
                EXPECT_FALSE(SessionDataSaved);
                EXPECT_EQ(form.windowTitle(), "Vexa Lite Session Summary");
                EXPECT_TRUE(CurrentDataFilePath.isEmpty());
                EXPECT_EQ(boxes.calls().size(), before + 1);
                EXPECT_EQ(boxes.calls().last().title, "Vexa Lite Data File Save Error");
                EXPECT_TRUE(boxes.calls().last().prompt.contains(disk.noSpaceReason()))
                    << boxes.calls().last().prompt.toStdString();
                // The old content is still whole, and no partial or extra file is left beside it.
                EXPECT_EQ(disk.read("shaft.vlt"), "an older download\r\n");
                EXPECT_EQ(disk.entries(), QStringList{"shaft.vlt"});
            }
            // Closing still asks, and the user stays with the data.
            boxes.queueAnswers({Mb::No});
            form.mnuFileItem[9]->trigger();
            EXPECT_EQ(boxes.calls().last().title, "Unsaved Data");
            EXPECT_TRUE(SummaryWindowOpen);
            // With room again the same data is saved whole.
            form.mnuFileItem[3]->trigger();
            EXPECT_TRUE(SessionDataSaved);
            EXPECT_EQ(form.windowTitle(), "Vexa Lite Session Summary - shaft.vlt");
            form.mnuFileItem[9]->trigger();
            EXPECT_FALSE(SummaryWindowOpen);
            return 0;
        });
        window->CBDownload->click();
    }
    ASSERT_TRUE(driven);
    const QByteArray saved = disk.read("shaft.vlt");
    // Larger than 8192 bytes, so the 8 KB case really was too small for the file.
    EXPECT_GT(saved.size(), 8192);
    // Decoding with model 1 proves the file holds a complete, readable download of all its
    // records.
    HVX3VLDataFileContent content = HVX3_VL_DecodeDataFile(1, saved);
    EXPECT_EQ(content.outcome, HVX3VLDataFileContent::Read);
    EXPECT_EQ(content.data.Records.size(), 125u);
}

TEST_F(EndToEndTest, HalvexDownloadShowsItsHCRowAndOpensTheDataTable) {
    Prepare(Halvex3(), 3);
    bool driven = false;
    QStringList shownOver;
    {
        ModalResponderScope user([&](QDialog& dialog) {
            if (dialog.objectName() != "frmVexaSummary") {
                shownOver << dialog.objectName();  // windows opened from the summary
                dialog.reject();                    // closed with Escape, so none stays loaded
                return 0;
            }
            driven = true;
            auto& form = static_cast<frmVexaSummary&>(dialog);
            EXPECT_EQ(form.windowTitle(), "Halvex 3 Session Summary");
            EXPECT_EQ(form.cbo_DL_Sessions->count(), 2);
            EXPECT_EQ(form.fra_Selected_Session->title(), "Session 1 of 2");
            EXPECT_EQ(form.txt_Location->text(), " PIT");
            EXPECT_EQ(form.txt_Session_Data_Points->text(), " 50");
            EXPECT_EQ(form.txt_O2_Low->text(), " 18.0 %");
            EXPECT_TRUE(form.txt_HC_Peak->isVisibleTo(&form));   // the session logged the HC group
            EXPECT_FALSE(form.txt_TOX3_Peak->isVisibleTo(&form));
            form.CB[3]->click();  // Table
            form.CB[6]->click();  // Alarms
            // Next moves to the second session, at DOCK, where the HC row is hidden.
            form.CB[1]->click();
            EXPECT_EQ(form.txt_Location->text(), " DOCK");
            EXPECT_FALSE(form.txt_HC_Peak->isVisibleTo(&form));
            SessionDataSaved = true;  // leave without the unsaved-data question
            form.mnuFileItem[9]->trigger();
            return 0;
        });
        window->CBDownload->click();
    }
    ASSERT_TRUE(driven);
    // Both windows opened over the summary, in the order their buttons were pressed.
    EXPECT_EQ(shownOver, QStringList({"frmVexaLiteDtable", "frmVexaAlarms"}));
    EXPECT_EQ(SessionPointCount, 3);
}

TEST_F(EndToEndTest, HalvexDownloadIsSavedAndOpenedAgain) {
    Prepare(Halvex3(), 3);
    const QString path = app.path() + "/pit.hx3";
    {
        ModalResponderScope user([&](QDialog& dialog) {
            if (dialog.objectName() != "frmVexaSummary") return 0;
            auto& form = static_cast<frmVexaSummary&>(dialog);
            FileDialogScope saveAs([&](const FileDialogRequest&) { return path; });
            form.mnuFileItem[3]->trigger();
            EXPECT_EQ(form.windowTitle(), "Halvex 3 Session Summary - pit.hx3");
            form.mnuFileItem[9]->trigger();
            return 0;
        });
        window->CBDownload->click();
    }
    const HVX3VLDatalogger downloaded = Loaded();
    ASSERT_EQ(downloaded.Sessions.size(), 2u);
    // Memory is emptied and the instrument type reset, so the type seen after reopening must come
    // from the file.
    ASSERT_TRUE(HVX3_VL_StoreDatalogger({}));
    CurrentInstrumentType = 0;

    Shown reopened;
    {
        ModalResponderScope user([&](QDialog& dialog) {
            if (auto* form = qobject_cast<frmVexaSummary*>(&dialog)) {
                reopened = Read(*form);
                EXPECT_TRUE(form->txt_HC_Peak->isVisibleTo(form));
                form->mnuFileItem[9]->trigger();
            }
            return 0;
        });
        LoadedForm<frmMain>().FileOpen(path);
    }
    // FileOpen set the type back to the Halvex 3 model from the file.
    EXPECT_EQ(CurrentInstrumentType, Halvex3Model);
    EXPECT_EQ(reopened.heading, "Session 1 of 2");
    EXPECT_EQ(reopened.location, " PIT");
    const HVX3VLDatalogger opened = Loaded();
    ASSERT_EQ(opened.Sessions.size(), downloaded.Sessions.size());
    EXPECT_EQ(opened.Records, downloaded.Records);
    for (std::size_t s = 0; s < opened.Sessions.size(); ++s) {
        EXPECT_EQ(opened.Sessions[s].LocationText, downloaded.Sessions[s].LocationText);
        EXPECT_EQ(opened.Sessions[s].PointCount, downloaded.Sessions[s].PointCount);
        EXPECT_EQ(opened.Sessions[s].StartStamp, downloaded.Sessions[s].StartStamp);
    }
}

// The alarm settings window of a downloaded session names each gas the
// session logged: the O2/LEL frame its channels, each TOX frame its gas,
// over the frame's Ceiling, STEL and TWA levels.
TEST_F(EndToEndTest, AlarmSettingsNameTheGasesOfTheDownloadedSession) {
    // The gas sits in a different TOX slot on each instrument: TOX2 for the Vexa Lite's H2S, TOX1
    // for the Halvex's CO. Each case therefore carries member pointers to its own frame and
    // Ceiling label.
    const struct {
        const char* name;
        std::function<sim::VexaLiteImage()> image;
        int model;
        QGroupBox* frmVexaAlarms::*toxFrame;
        QLabel* frmVexaAlarms::*toxCeiling;
        const char* gas;
        const char* combustible;  // the O2/LEL frame's caption
    } cases[] = {
        {"Vexa Lite", NamedVexaLite, VexaLiteModel, &frmVexaAlarms::fra_TOX2Alarms, &frmVexaAlarms::lbl_TOX2Ceiling,
         "H2S", " LEL Alarms"},
        {"Halvex 3", NamedHalvex3, Halvex3Model, &frmVexaAlarms::fra_TOX1Alarms, &frmVexaAlarms::lbl_TOX1Ceiling, "CO",
         " O2  Alarms/LEL Alarms/HC Alarms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case prepares its own download, and UnloadWindow at the end of the loop lets the
        // next case start fresh.
        Prepare(c.image(), c.model);
        QString title, combustible, toxFrame, toxCeiling;
        // Only Alarms is pressed. The captions are copied out in the callback because the alarms
        // dialog is rejected right after it.
        DownloadAndDrive([](frmVexaSummary& form) { form.CB[6]->click(); },  // Alarms
                         [&](QDialog& dialog) {
                             auto* alarms = qobject_cast<frmVexaAlarms*>(&dialog);
                             // ASSERT here leaves only this lambda; the strings then stay empty
                             // and the checks below fail.
                             ASSERT_TRUE(alarms);
                             title = alarms->windowTitle();
                             combustible = alarms->fra_O2LELAlarms->title();
                             toxFrame = (alarms->*c.toxFrame)->title();
                             toxCeiling = (alarms->*c.toxCeiling)->text();
                         });
        // The title is the instrument name with a leading space, e.g. " Vexa Lite Session Alarm
        // Settings".
        EXPECT_EQ(title, " " + QString(c.name) + " Session Alarm Settings");
        EXPECT_EQ(combustible, c.combustible);
        EXPECT_EQ(toxFrame, QString(c.gas) + " Alarms");
        // The frame names the gas; its levels' captions need not.
        EXPECT_EQ(toxCeiling, " Ceiling");
        UnloadWindow();
    }
}

// Each reading of a downloaded session has one time in its data table and
// in its graph.
TEST_F(EndToEndTest, EachReadingHasTheTimeOfItsTableRowInTheGraph) {
    const struct {
        const char* name;
        std::function<sim::VexaLiteImage()> image;
        int model;
        int points;
        const char* first;  // the first reading's time
    } cases[] = {
        {"Vexa Lite", NamedVexaLite, VexaLiteModel, 20, "05:40:00"},
        {"Halvex 3", NamedHalvex3, Halvex3Model, 50, "05:10:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(c.image(), c.model);
        QStringList tableTimes;
        bool graphed = false;
        // Table opens and closes first, then Graph, so the callback sees the table before any
        // other dialog.
        DownloadAndDrive(
            [](frmVexaSummary& form) {
                form.CB[3]->click();  // Table
                form.CB[4]->click();  // Graph
            },
            [&](QDialog& dialog) {
                if (auto* table = qobject_cast<frmVexaLiteDtable*>(&dialog)) {
                    const MSFlexGrid& grid = *table->grd_Sessions;
                    // Row 0 is the header; column 2 holds each reading's time, trimmed of padding.
                    for (int row = 1; row < grid.Rows(); ++row) tableTimes << grid.TextMatrix(row, 2).trimmed();
                } else {
                    // Any dialog that is not the table is taken to be the graph; its times are
                    // read from SessionGraphArrays once it has closed.
                    graphed = true;
                }
            });
        ASSERT_TRUE(graphed);
        const GraphArrays& graph = SessionGraphArrays;
        ASSERT_EQ(graph.PointCount, c.points);
        // The table must have at least one row per reading; extra rows are allowed.
        ASSERT_GE(tableTimes.size(), c.points);
        EXPECT_EQ(tableTimes[0], c.first);
        // GraphSampleTime is 1-based, so reading j pairs with tableTimes[j - 1]; for the Vexa
        // Lite, reading 1 should show 05:40:00.
        for (int j = 1; j <= c.points; ++j)
            EXPECT_EQ(GraphTimeText(graph.GraphSampleTime[std::size_t(j)]), tableTimes[j - 1]) << "reading " << j;
        // Unloaded so the next case's Prepare starts without this case's window.
        UnloadWindow();
    }
}
