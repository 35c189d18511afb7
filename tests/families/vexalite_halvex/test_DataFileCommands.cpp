// Opening and saving Vexa Lite and Halvex 3 data files from the summary
// window: a file that does not read whole changes nothing shown, and a save
// that fails keeps the old file and says so.
#include <gtest/gtest.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>

#include "families/vexalite_halvex/VexaLite_HVX3_FileCommands.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Files.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "platform/AnsiText.h"
#include "platform/Forms.h"
#include "support/HVX3VLSessionFixtures.h"
#include "support/Responders.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// Each test starts from two Vexa Lite sessions with no records, the first located at "NORTH
// SHAFT", and reads that session back as HVX3VLSessions[1] with CurrentSessionIndex 1, so the
// loaded list is counted from 1. TearDown marks the data saved before unloading the summary form,
// then empties the session table and its counters so the next test starts blank.
class DataFileCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSummaryState();
        std::vector<HVX3VLSessionHeader> sessions{MakeSession(VexaLiteModel, 1), MakeSession(VexaLiteModel, 2)};
        for (HVX3VLSessionHeader& s : sessions) s.RecordCount = 0;
        sessions[0].LocationText = "NORTH SHAFT";
        LoadSessions(sessions);
        CurrentSessionIndex = 1;
    }
    void TearDown() override {
        SessionDataSaved = true;
        UnloadForm<frmVexaSummary>();
        HVX3VLSessions.fill({});
        SessionCount = 0;
        CurrentSessionIndex = 0;
    }

    // Writes the bytes into the temporary application folder and returns the full path. A failed
    // open counts as a non-fatal test failure, and the path is still returned.
    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = app.path() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Shows the summary of the sessions in memory and lets `drive` use it.
    void WithSummary(const std::function<void(frmVexaSummary&)>& drive) {
        bool shown = false;
        // The responder sees every modal dialog, but only the summary form is driven; any other
        // dialog is answered with 0 and left alone.
        ModalResponderScope modal([&](QDialog& dialog) {
            if (auto* form = qobject_cast<frmVexaSummary*>(&dialog)) {
                shown = true;
                drive(*form);
            }
            return 0;
        });
        VL_ShowDownloadedSessions();
        // Fails the test if VL_ShowDownloadedSessions never opened the summary, since `drive`
        // would then not have run and none of its checks would have been made.
        EXPECT_TRUE(shown);
    }

    TempAppDir app;
    MsgBoxRecorder boxes;
};

// `bytes` is the whole content of the file to open; `title` is the title the single critical
// message box must carry.
struct DamagedCase {
    const char* name;
    QByteArray bytes;
    const char* title;
};

class DamagedOpenTest : public DataFileCommandTest, public ::testing::WithParamInterface<DamagedCase> {};

// A saved file of one Vexa Lite session that `change` made unreadable.
QByteArray VexaLiteFileWith(const std::function<void(HVX3VLSessionHeader&)>& change) {
    // Encodes one real session after `change` edits its header, so the file is well formed except
    // for that one field.
    HVX3VLDatalogger data{{MakeSession(VexaLiteModel)}, {}};
    change(data.Sessions[0]);
    return HVX3_VL_EncodeDataFile(VexaLiteModel, data);
}

}  // namespace

// After the failed open, exactly one critical box is shown, both sessions and the heading stay as
// they were, no current file path is set, and Save (menu item 2) stays disabled.
TEST_P(DamagedOpenTest, LeavesTheSessionsShownAsTheyWere) {
    const QString path = Write("damaged.vlt", GetParam().bytes);
    WithSummary([&](frmVexaSummary& form) {
        const QString heading = form.fra_Selected_Session->title();
        FileDialogScope open([&](const FileDialogRequest&) { return path; });
        form.mnuFileItem[0]->trigger();
        ASSERT_EQ(boxes.calls().size(), 1);
        EXPECT_EQ(boxes.calls()[0].title, GetParam().title);
        EXPECT_EQ(boxes.calls()[0].buttons, Mb::Critical);
        EXPECT_EQ(SessionCount, 2);
        EXPECT_EQ(HVX3VLSessions[1].LocationText.text().trimmed(), "NORTH SHAFT");
        EXPECT_EQ(form.fra_Selected_Session->title(), heading);
        EXPECT_EQ(form.txt_Location->text(), " NORTH SHAFT");
        EXPECT_EQ(form.windowTitle(), "Vexa Lite Session Summary");
        EXPECT_TRUE(CurrentDataFilePath.isEmpty());
        EXPECT_FALSE(form.mnuFileItem[2]->isEnabled());
        form.mnuFileItem[9]->trigger();
    });
}

// "1\r\n" counts one session and then ends, which gives the end-of-file title. "2\r\n0\r\n" is
// taken as a file of another family. The last two cases are whole files whose firmware text or
// point count cannot be held.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedOpenTest,
    ::testing::Values(DamagedCase{"Empty", "", "Vexa Lite File Read Error"},
                      DamagedCase{"FewerSessionsThanCounted", "1\r\n", "File Read Error: EOF Incountered"},
                      DamagedCase{"TextForACount", "many\r\n", "Vexa Lite File Read Error"},
                      DamagedCase{"AnotherFamilysFile", "2\r\n0\r\n", "Vexa Lite File Read Error"},
                      DamagedCase{"FirmwareNoWholeNumberHolds",
                                  VexaLiteFileWith([](HVX3VLSessionHeader& h) { h.FirmwareText = "9e99"; }),
                                  "Vexa Lite File Read Error"},
                      DamagedCase{"TwoBillionPoints",
                                  VexaLiteFileWith([](HVX3VLSessionHeader& h) { h.PointCount = 2000000000; }),
                                  "Vexa Lite File Read Error"}),
    [](const auto& info) { return std::string(info.param.name); });

// Save As (item 3) must ask with action 2 and the .vlt filter, mark the data saved and take the
// chosen path. Opening that file over an edited location then brings back "NORTH SHAFT" and puts
// the file name in the window title.
TEST_F(DataFileCommandTest, SavedFileOpensAgainInPlaceOfTheSessionsShown) {
    const QString path = app.path() + "/two.vlt";
    WithSummary([&](frmVexaSummary& form) {
        FileDialogScope saveAs([&](const FileDialogRequest& request) {
            EXPECT_EQ(request.action, 2);
            EXPECT_EQ(request.filter, "Vexa Lite DL files (*.vlt)|*.vlt|");
            return path;
        });
        SessionDataSaved = false;
        form.mnuFileItem[3]->trigger();
        EXPECT_TRUE(SessionDataSaved);
        EXPECT_EQ(CurrentDataFilePath, path);
        // Another set of sessions is shown, then the file is opened over it.
        HVX3VLSessions[1].LocationText = "CHANGED";
        FileDialogScope open([&](const FileDialogRequest&) { return path; });
        form.mnuFileItem[0]->trigger();
        EXPECT_TRUE(boxes.calls().isEmpty());
        EXPECT_EQ(form.txt_Location->text(), " NORTH SHAFT");
        EXPECT_EQ(form.windowTitle(), "Vexa Lite Session Summary - two.vlt");
        form.mnuFileItem[9]->trigger();
    });
}

// Save As takes any name the folder takes; a name it refuses gets the
// system's reason and no word of a file left unchanged, as there was none.
TEST_F(DataFileCommandTest, SaveAsTakesAnyLegalNameAndSaysWhyItRefusesOthers) {
    // 245 letters plus ".vlt" make a 249-character name, under the usual 255-byte name limit,
    // while 300 plus ".vlt" is over it and fails with ENAMETOOLONG.
    const QString longest = app.path() + "/" + QString(245, 'L') + ".vlt";
    const QString tooLong = app.path() + "/" + QString(300, 'L') + ".vlt";
    WithSummary([&](frmVexaSummary& form) {
        for (const QString& path : {longest, tooLong}) {
            SessionDataSaved = false;
            FileDialogScope saveAs([&](const FileDialogRequest&) { return path; });
            form.mnuFileItem[3]->trigger();
        }
        // Only the second save shows a box. The first one succeeded, so the current path stays at
        // the longest name even though SessionDataSaved is false after the refused one.
        ASSERT_EQ(boxes.calls().size(), 1);
        const QString refused = boxes.calls()[0].prompt;
        EXPECT_TRUE(refused.contains(qt_error_string(ENAMETOOLONG))) << refused.toStdString();
        EXPECT_FALSE(refused.contains("The file was not changed.")) << refused.toStdString();
        EXPECT_FALSE(SessionDataSaved);
        EXPECT_EQ(CurrentDataFilePath, longest);
        EXPECT_TRUE(QFileInfo(longest).isFile());
        // Set back to saved before the last step of the drive, as in the other tests.
        SessionDataSaved = true;
        form.mnuFileItem[9]->trigger();
    });
}

TEST_F(DataFileCommandTest, FailedSaveKeepsTheOldFileAndSaysSo) {
    const QByteArray old = "2\r\n0\r\n";
    const QString path = Write("kept.vlt", old);
    // A folder stands where Save As would write.
    const QString taken = app.path() + "/taken.vlt";
    // A directory named taken.vlt makes the Save As target something that cannot be opened as a
    // file.
    QDir().mkpath(taken);
    WithSummary([&](frmVexaSummary& form) {
        SessionDataSaved = false;
        CurrentDataFilePath = path;
        {
            FileDialogScope saveAs([&](const FileDialogRequest&) { return taken; });
            form.mnuFileItem[3]->trigger();
        }
        ASSERT_EQ(boxes.calls().size(), 1);
        EXPECT_EQ(boxes.calls()[0].buttons, Mb::Critical);
        EXPECT_TRUE(boxes.calls()[0].prompt.contains("The file was not changed."));
        EXPECT_FALSE(SessionDataSaved);
        EXPECT_EQ(CurrentDataFilePath, path);
        EXPECT_TRUE(QFileInfo(taken).isDir());

        // Save into a folder that cannot be written leaves the old file whole.
        QFile::setPermissions(app.path(), QFile::ReadOwner | QFile::ExeOwner);
        // The path was set directly rather than by an open or a save, so Save is enabled by hand
        // before it is triggered.
        form.mnuFileItem[2]->setEnabled(true);
        form.mnuFileItem[2]->trigger();
        // Write permission is given back before any assertion, so an early ASSERT return cannot
        // leave the temporary folder unwritable.
        QFile::setPermissions(app.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // A single box means this save showed no error, so the write went through; otherwise the
        // old bytes must still be there and the data must stay unsaved.
        if (boxes.calls().size() == 1) {
            // Rights that ignore folder permissions wrote the file.
            EXPECT_TRUE(SessionDataSaved);
        } else {
            EXPECT_EQ(kept.readAll(), old);
            EXPECT_FALSE(SessionDataSaved);
        }
        SessionDataSaved = true;
        form.mnuFileItem[9]->trigger();
    });
}
