/*
 * Tests the main window's menus and model entries, and its File > Open path. Choosing a model
 * fills FoundInstruments slot 1 with a type, a port and port settings, opens the search-results
 * window with one line, and disables the File and Instrument menus. The choice depends on the
 * infrared flags and on SelectedComPorts. FileOpen passes a path to whichever reader is registered
 * for its ending, and File > Open first rejects pipes, devices, folders and oversized files with a
 * message. The tests drive the dialogs and the desktop through responders, and TearDown restores
 * the reader registries.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QListWidget>
#include <QMenu>
#include <optional>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "link/frmDownload.h"
#include "platform/Desktop.h"
#include "platform/Forms.h"
#include "support/Responders.h"
#include "support/WatchedPipe.h"
#include "views/SessionViews.h"

using namespace fenlor;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        // In these cases the port the tests expect is the second element: 2 gives COM2 for docked
        // models, and {0, 1} leaves no infrared port.
        SelectedComPorts = {0, 2};
        UseIrSock = false;
        InfraredInstalled = false;
        InfraredPortName.clear();
        WindowsName = "Debian GNU/Linux 12";
        VexaUltraBaudRate = "38400";
        FoundInstrumentCount = 0;
        // Only slot 1 is read by the tests, so clearing it lets each test see what a model entry
        // wrote there.
        FoundInstruments[1] = {};
        HelpFileExists = false;
        main = &LoadedForm<frmMain>();
    }
    void TearDown() override {
        UnloadForm<frmDownload>();
        delete main;  // without the shut-down of a real close
        // This undoes the RegisterDataFileReader calls made by the tests, so later suites see the
        // normal readers.
        test::RestoreFamilyRegistries();
        SetDesktopResponder({});
    }

    QString ListLine() const {
        // The window is checked first, so a test that never opens the search-results window gets
        // an empty string.
        if (!IsLoaded<frmDownload>()) return QString();
        auto* list = LoadedForm<frmDownload>().lst_Instruments;
        return list->count() ? list->item(0)->text() : QString();
    }

    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    frmMain* main = nullptr;
};

}  // namespace

TEST_F(MainWindowTest, MenusCarryTheirTexts) {
    EXPECT_EQ(main->mnuFile->title(), "&File");
    EXPECT_EQ(main->mnuFileItem[0]->text(), "&Open...");
    EXPECT_EQ(main->mnuFileItem[0]->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(main->mnuFileItem[4]->text(), "E&xit");
    EXPECT_EQ(main->mnuInstrumentItem[3]->text(), "Halvex 3...");
    EXPECT_EQ(main->mnuVexaItem[1]->text(), "Vexa &5");
    EXPECT_EQ(main->mnuInstrumentItem[11]->text(), "&Kiro/Ozvi Ultra...");
    EXPECT_EQ(main->mnuHelpItem[0]->text(), "&Fenlor Help");
    EXPECT_EQ(main->mnuHelpItem[5]->text(), "&About Fenlor...");
    EXPECT_TRUE(main->mnuInstrumentItem[2]->isSeparator());
    // Without a help file the two help entries stay off.
    EXPECT_FALSE(main->mnuHelpItem[0]->isEnabled());
    EXPECT_FALSE(main->mnuHelpItem[1]->isEnabled());
    // The context menu repeats the model entries, "Open" in bold as its default.
    EXPECT_EQ(main->mnuContext->defaultAction(), main->mnuContextItem[0]);
    EXPECT_TRUE(main->mnuContextItem[0]->font().bold());
    EXPECT_EQ(main->mnuContextItem[5]->text(), "Halvex 3...");
    EXPECT_EQ(main->mnuContextItem[14]->text(), "KiroVision &IR...");
    EXPECT_EQ(main->mnuContextItem[17]->text(), "O&ptions...");
}

TEST_F(MainWindowTest, InfraredSocketEntry) {
    UseIrSock = true;
    // With IrSock in use the model gets port 0 and the settings "IrSock", whatever ports are
    // selected.
    main->mnuInstrumentItem[3]->trigger();
    EXPECT_EQ(FoundInstrumentCount, 1);
    EXPECT_EQ(FoundInstruments[1].InstrumentType, 3);
    EXPECT_EQ(FoundInstruments[1].ComPort, 0);
    EXPECT_EQ(FoundInstruments[1].PortSettings, "IrSock");
    EXPECT_EQ(ListLine(), "Halvex 3 using IrSock");
    // The only line is selected, and both menus stay disabled while the search-results window is
    // open.
    EXPECT_EQ(LoadedForm<frmDownload>().lst_Instruments->currentRow(), 0);
    EXPECT_FALSE(main->mnuFile->isEnabled());
    EXPECT_FALSE(main->mnuInstrument->isEnabled());
}

TEST_F(MainWindowTest, NoInfraredPortRefusesTheModel) {
    // There is no IrSock, no infrared install and no usable port, so the model is refused with one
    // box and nothing is recorded or opened.
    SelectedComPorts = {0, 1};
    main->mnuInstrumentItem[5]->trigger();  // Dorrun
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "NO Infrared Port");
    EXPECT_EQ(boxes.calls()[0].prompt,
              "An installed Infrared port with drivers is required for communication with instrument!");
    EXPECT_FALSE(IsLoaded<frmDownload>());
    EXPECT_EQ(FoundInstrumentCount, 0);
}

TEST_F(MainWindowTest, InfraredComPortSelectedFirst) {
    // The named infrared port COM4 matches selected port 4, so the model uses that port at 38400.
    InfraredInstalled = true;
    InfraredPortName = "COM4";
    SelectedComPorts = {0, 4};
    main->mnuVexaItem[0]->trigger();  // Vexa Lite
    EXPECT_EQ(FoundInstruments[1].InstrumentType, 1);
    EXPECT_EQ(FoundInstruments[1].ComPort, 4);
    EXPECT_EQ(FoundInstruments[1].PortSettings, "38400,N,8,1");
    EXPECT_EQ(ListLine(), "Vexa Lite on COM4:");
}

TEST_F(MainWindowTest, KiroProAndLtdShareOneEntryName) {
    UseIrSock = true;
    main->mnuInstrumentItem[10]->trigger();
    // Menu entry 10 gives model type 9, and its list line uses a shared name rather than that
    // type's table name.
    EXPECT_EQ(FoundInstruments[1].InstrumentType, 9);
    EXPECT_EQ(ListLine(), "KiroPro/Ltd using IrSock");
}

TEST_F(MainWindowTest, DockedModelsUseTheFirstSelectedPort) {
    struct Case {
        QAction* action;
        int model;
        QString settings;
        QString line;
    };
    // The leading space is dropped from the setting: the model with type 4 gets "9600,N,8,1". The
    // model with type 5 keeps 38400, and the model with type 6 always uses 4800.
    VexaUltraBaudRate = " 9600";
    const QList<Case> cases{
        {main->mnuVexaItem[1], 5, "38400,N,8,1", "Vexa 5 on COM2:"},
        {main->mnuVexaItem[2], 4, "9600,N,8,1", "Vexa Ultra on COM2:"},
        {main->mnuInstrumentItem[11], 6, "4800,N,8,1", "Kiro/Ozvi Ultra on COM2:"},
    };
    for (const Case& c : cases) {
        // Each trigger disables the menus, so they are enabled again before the next case.
        main->MenusEnabled();
        c.action->trigger();
        EXPECT_EQ(FoundInstruments[1].InstrumentType, c.model);
        EXPECT_EQ(FoundInstruments[1].ComPort, 2);
        EXPECT_EQ(FoundInstruments[1].PortSettings, c.settings);
        EXPECT_EQ(ListLine(), c.line);
    }
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(MainWindowTest, EachDataFileReachesItsReader) {
    QStringList opened;
    const QStringList endings{".VXU", ".VX5", ".FNL", ".VLT", ".HX3", ".DRR", ".SB1", ".KXP", ".KXL", ".KVL", ".KIR"};
    for (const QString& ending : endings)
        frmMain::RegisterDataFileReader(ending, [&opened, ending](const QString& path) { opened << ending + " " + path; });
    // Lower-case paths reach readers registered under upper-case endings, so the ending is matched
    // without regard to case.
    for (const QString& ending : endings) main->FileOpen("/data/unit" + ending.toLower());
    ASSERT_EQ(opened.size(), endings.size());
    for (int i = 0; i < endings.size(); ++i) EXPECT_EQ(opened[i], endings[i] + " /data/unit" + endings[i].toLower());
    // An unknown ending and an empty path reach no reader and show no message, and the File menu
    // stays enabled.
    main->FileOpen("/data/notes.txt");
    main->FileOpen("");
    EXPECT_EQ(opened.size(), endings.size());
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_TRUE(main->mnuFile->isEnabled());
}

// File > Open of every data file ending, named by something that is no file
// of its kind: each says why at once, loads nothing and gives the window back.
TEST_F(MainWindowTest, OpenReadsOnlyFilesOfTheirSize) {
    QTemporaryDir dir;
    QFile huge(dir.filePath("huge"));
    // Resizing to 1 GiB makes a sparse file, which gives a size no data file can reach without
    // writing real data.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 30));  // sparse: no disk taken
    huge.close();
    struct Kind {
        const char* name;
        const char* says;
    };
    const Kind kinds[] = {{"pipe", "is a pipe, not a file"},
                          {"zero", "is a device, not a file"},
                          {"folder", "is a folder, not a file"},
                          {"huge", "is 1073741824 bytes long, longer than any such file can be"}};
    const QStringList endings{".vxu", ".vx5", ".fnl", ".vlt", ".hx3", ".drr", ".sb1", ".kxp", ".kxl", ".kvl", ".kir"};
    for (const QString& ending : endings) {
        for (const Kind& kind : kinds) {
            const QString name = kind.name + ending;
            SCOPED_TRACE(name.toStdString());
            const QString path = dir.filePath(name);
            const QString what = kind.name;
            std::optional<test::WatchedPipe> pipe;
            // WatchedPipe makes a named pipe at the path and reports whether anything opened it
            // for reading. An open for reading would block while no writer exists.
            if (what == "pipe") pipe.emplace(path);
            // The device and oversized cases are symbolic links, so the check must look at what
            // the path points to and not at the link itself.
            const bool made = what == "pipe"     ? pipe->made()
                              : what == "zero"   ? QFile::link("/dev/zero", path)
                              : what == "folder" ? QDir(dir.path()).mkdir(name)
                                                 : QFile::link(dir.filePath("huge"), path);
            ASSERT_TRUE(made);
            // These values are reset before each case, so the checks after the trigger show that
            // the failed open set none of them.
            CurrentDataFilePath.clear();
            DataFileAvailable = false;
            SessionDataSaved = true;
            const qsizetype before = boxes.calls().size();

            // The scope makes the Open dialog return this path without showing anything.
            test::FileDialogScope chosen([&](const FileDialogRequest&) { return path; });
            main->mnuFileItem[0]->trigger();

            EXPECT_FALSE(pipe && pipe->openedToRead());
            // Each case adds exactly one box, and its prompt names the file and the reason.
            ASSERT_EQ(boxes.calls().size(), before + 1);
            EXPECT_TRUE(boxes.calls().last().prompt.contains(name + " " + kind.says))
                << boxes.calls().last().prompt.toStdString();
            EXPECT_TRUE(CurrentDataFilePath.isEmpty());
            EXPECT_FALSE(DataFileAvailable);
            EXPECT_FALSE(SummaryWindowOpen);
            EXPECT_TRUE(main->mnuFile->isEnabled());
            // No override cursor is left behind, so any busy cursor set during the open has been
            // restored.
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        }
    }
}

TEST_F(MainWindowTest, OpenDialogStartsInTheLastFolder) {
    LastDirectory = "/data/";
    FileDialogRequest seen;
    // The responder records the whole request and answers with a path whose reader is registered
    // below.
    SetFileDialogResponder([&](const FileDialogRequest& request) {
        seen = request;
        return QStringLiteral("/data/unit.hx3");
    });
    QString opened;
    frmMain::RegisterDataFileReader(".HX3", [&](const QString& path) { opened = path; });
    main->mnuFileItem[0]->trigger();
    SetFileDialogResponder({});
    EXPECT_EQ(seen.initialDirectory, "/data/");
    EXPECT_EQ(seen.title, "Open");
    EXPECT_EQ(seen.defaultExtension, "vx5");
    EXPECT_TRUE(seen.filter.startsWith("All DL files"));
    EXPECT_TRUE(seen.filter.endsWith("Kiro/Ozvi Ultra DL files (*.fnl)|*.fnl"));
    // The filter is one pipe-separated string, and FileDialogNameFilters turns it into 12 display
    // names, each with exactly one pattern in parentheses.
    const QStringList shown = FileDialogNameFilters(seen.filter);
    EXPECT_EQ(shown.size(), 12);
    for (const QString& name : shown) EXPECT_EQ(name.count('('), 1) << name.toStdString();
    EXPECT_TRUE(shown.contains("Dorrun DL files (*.drr)"));
    EXPECT_EQ(opened, "/data/unit.hx3");
}

TEST_F(MainWindowTest, WebEntriesOpenTheirPages) {
    QStringList pages;
    SetDesktopResponder([&](const DesktopRequest& request) { pages << request.target; });
    // Entries 0, 1 and 3 open the three site constants in that order, and the desktop responder
    // records each target.
    main->mnuInternetSupport[0]->trigger();
    main->mnuInternetSupport[1]->trigger();
    main->mnuInternetSupport[3]->trigger();
    EXPECT_EQ(pages, QStringList({MakerWebSite, ParentWebSite, UpdateWebSite}));
}
