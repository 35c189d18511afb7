/*
 * Tests the platform helpers: ANSI conversion of QString, line splitting, file writes that keep
 * the old file on failure, an INI-file registry addressed by root, key path and value name,
 * environment-driven folders, and dialog helpers that tests answer through responders. Registry
 * tests run inside a TempAppDir and read its registry.ini directly to check the exact bytes on
 * disk. The full-disk test instead points FENLOR_REGISTRY at a file on a disk it can fill, and
 * restores the variable at the end. Each responder installed with a Set call is cleared by passing
 * {} before its test returns.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTemporaryDir>

#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "platform/SafeFile.h"
#include "support/FullDisk.h"
#include "support/HostileTexts.h"
#include "support/OneLineBoxes.h"
#include "support/Responders.h"

using namespace fenlor;

TEST(AnsiTextTest, WindowsCodePageBothWays) {
    const QString text = QString::fromUtf8("Fév € “quoted” é ÿ");
    const QByteArray bytes = ToAnsi(text);
    // The expected bytes fix each character's single-byte code. Ω has no code there and becomes
    // "?", so FromAnsi cannot bring it back.
    EXPECT_EQ(bytes, QByteArray("F\xE9v \x80 \x93quoted\x94 \xE9 \xFF"));
    EXPECT_EQ(FromAnsi(bytes), text);
    EXPECT_EQ(ToAnsi(QString::fromUtf8("Ω")), QByteArray("?"));
    // Bytes the code page leaves unused still read back as something.
    EXPECT_EQ(FromAnsi(QByteArray("\x81")).size(), 1);
}

TEST(AnsiTextTest, SafeWriteLeavesTheOldFileWhenItFails) {
    QTemporaryDir dir;
    const QString path = dir.filePath("data.txt");
    ASSERT_TRUE(WriteFileSafely(path, "old"));
    // A folder where the temporary file would go cannot be written.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    const bool written = WriteFileSafely(path, "new", &error);
    // Permissions are restored before any assertion, so QTemporaryDir can still remove the folder
    // even if the test stops early.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A process that can write despite the read-only folder cannot provoke the failure, so the
    // test is skipped rather than failed.
    if (written) GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE(error.isEmpty());
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), "old");
}

TEST(AnsiTextTest, SafeWriteRefusesADirectoryInTheWay) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("taken"));
    // A write aimed at an existing directory fails and leaves the directory in place.
    EXPECT_FALSE(WriteFileSafely(dir.filePath("taken"), "x"));
    EXPECT_TRUE(QFileInfo(dir.filePath("taken")).isDir());
}

TEST(AnsiTextTest, SplitLinesAcceptsEveryLineEnd) {
    // A "\r\n", a "\n" and a lone "\r" each end a line, and a final line end adds no empty entry.
    // Two "\r\n" in a row keep the empty line between them as "".
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd\r\n"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n\r\nb"), QStringList({"a", "", "b"}));
}

TEST(RegistryTest, ValuesUnderKeyPathsIgnoringCase) {
    test::TempAppDir app;
    // Before any write the read gives an invalid QVariant, which tells absence apart from an empty
    // value.
    EXPECT_FALSE(RegistryRead(HKeyLocalMachine, "Software\\Harnwick\\Fenlor", "Location").isValid());
    ASSERT_TRUE(RegistryWrite(HKeyLocalMachine, "Software\\Harnwick\\Fenlor", "Location", "/opt/fenlor/"));
    // Key path and value name match regardless of case, and a trailing backslash on the path is
    // ignored.
    EXPECT_EQ(RegistryRead(HKeyLocalMachine, "SOFTWARE\\Harnwick\\Fenlor\\", "location").toString(), "/opt/fenlor/");
    // A parent key does not see the values of its child key.
    EXPECT_FALSE(RegistryRead(HKeyLocalMachine, "Software\\Harnwick", "Location").isValid());
}

// Every value reads back as written, whatever it holds, on the one line of
// its section; one that stands as it is is written so.
TEST(RegistryTest, EveryValueReadsBackAsWrittenOnItsOwnLine) {
    test::TempAppDir app;
    for (const auto& [name, text] : test::HostileTexts()) {
        SCOPED_TRACE(name);
        // The file is removed before each text, so it holds exactly one section line and one value
        // line: two "\n" and no "\r".
        QFile::remove(RegistryFilePath());
        ASSERT_TRUE(RegistryWrite(HKeyLocalMachine, "Software\\Harnwick\\Fenlor", "Location", text));
        EXPECT_EQ(RegistryRead(HKeyLocalMachine, "Software\\Harnwick\\Fenlor", "Location").toString(), text);
        const QByteArray file = app.read("registry.ini");
        EXPECT_EQ(file.count('\n'), 2);
        EXPECT_EQ(file.count('\r'), 0);
        EXPECT_TRUE(file.startsWith("[HKEY_LOCAL_MACHINE\\Software\\Harnwick\\Fenlor]\n"));
        // A value with no line breaks and no leading or trailing blanks is expected verbatim after
        // "Location=". Any other value must be written in some other form that still reads back,
        // so endsWith must be false for it.
        const bool standsAsItIs = !text.contains('\r') && !text.contains('\n') && text.trimmed() == text;
        EXPECT_EQ(file.endsWith("\nLocation=" + text.toUtf8() + "\n"), standsAsItIs);
    }
}

// A file written by hand, by earlier versions or for the predecessor's
// values: junk passed over, names without regard to case, values as written
// ("\" and ";" included); a write changes the one line it must.
TEST(RegistryTest, AHandWrittenFileKeepsEveryValueAndEveryOtherLine) {
    test::TempAppDir app;
    // The file mixes junk lines, a bare root section whose value name carries the key path, a
    // comment line, padded names and values, a value ending in a backslash, and a "*" name whose
    // percent escapes decode to a space and a CR LF.
    const QByteArray written = "junk without equals\r\n"
                               "=no name\r\n"
                               "[HKEY_LOCAL_MACHINE]\r\n"
                               "software\\harnwick\\fenlor\\location=/opt/old/\r\n"
                               "; a comment=with an equals sign\r\n"
                               "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion]\r\n"
                               "  Version = Windows 98  \r\n"
                               "ProgramFilesDir=C:\\Program Files\\\r\n"
                               "Notes=a;b # c [d] \"e\"\r\n"
                               "Encoded*=%20two%0D%0Alines\r\n"
                               "[HKEY_LOCAL_MACHINE\\Enum\\Infrared\\com\\Root&Infrared&0000]\r\n"
                               "PortName=COM5\r\n";
    app.write("registry.ini", written);
    const QString windows = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";

    // Blanks around both the name and the value are trimmed, and the name matches without regard
    // to case.
    EXPECT_EQ(RegistryRead(HKeyLocalMachine, windows, "version").toString(), "Windows 98");
    EXPECT_EQ(RegistryRead(HKeyLocalMachine, windows, "ProgramFilesDir").toString(), "C:\\Program Files\\");
    // ";", "#", brackets and quotes inside a value are kept, not taken as comment or section
    // markers.
    EXPECT_EQ(RegistryRead(HKeyLocalMachine, windows, "Notes").toString(), "a;b # c [d] \"e\"");
    EXPECT_EQ(RegistryRead(HKeyLocalMachine, windows, "Encoded").toString(), " two\r\nlines");
    // A query with "/" separators finds the value written under the bare root section with a
    // backslash path in its name.
    EXPECT_EQ(RegistryRead(HKeyLocalMachine, "Software/Harnwick/Fenlor", "Location").toString(), "/opt/old/");
    EXPECT_EQ(RegistryRead(HKeyLocalMachine, "Enum\\Infrared\\com\\Root&Infrared&0000", "PortName").toString(), "COM5");
    // A line without "=" yields no value, even when queried by its whole text.
    EXPECT_FALSE(RegistryRead(HKeyLocalMachine, "", "junk without equals").isValid());

    ASSERT_TRUE(RegistryWrite(HKeyLocalMachine, "Software\\Harnwick\\Fenlor", "Location", "/opt/new/"));
    ASSERT_TRUE(RegistryWrite(HKeyLocalMachine, "Enum\\Infrared\\com\\Root&Infrared&0000", "Driver", "ir\tcomm"));
    // The rewrite changes only the old value's line, keeping its lower-case name and CR LF end.
    // The new Driver value follows the last line of its section, which here ends the file, with CR
    // LF and a raw tab.
    QByteArray expected = written;
    expected.replace("location=/opt/old/", "location=/opt/new/");
    expected += "Driver=ir\tcomm\r\n";
    EXPECT_EQ(app.read("registry.ini"), expected);
    EXPECT_EQ(RegistryRead(HKeyLocalMachine, "Software\\Harnwick\\Fenlor", "Location").toString(), "/opt/new/");
}

// A file of any size is read and written: a line far longer than any value
// is passed over on reading and kept byte for byte when a value is written.
TEST(RegistryTest, AFileOfAnySizeKeepsItsValuesAndItsLongLines) {
    test::TempAppDir app;
    // A 6 MiB comment line, and a second such line followed by "=" so that it looks like a name,
    // check that long lines are passed over on reading and survive a write byte for byte.
    const QByteArray junk = "; " + QByteArray(6 * 1024 * 1024, 'x');
    app.write("registry.ini", "[HKEY_LOCAL_MACHINE\\Software\\Harnwick\\Fenlor]\n" + junk +
                                  "\nLocation=/opt/old/\n" + junk + "=not a value either\nKept=yes\r");

    EXPECT_EQ(RegistryRead(HKeyLocalMachine, "Software\\Harnwick\\Fenlor", "Location").toString(), "/opt/old/");
    EXPECT_EQ(RegistryRead(HKeyLocalMachine, "Software\\Harnwick\\Fenlor", "Kept").toString(), "yes");

    ASSERT_TRUE(RegistryWrite(HKeyLocalMachine, "Software\\Harnwick\\Fenlor", "Location", "/opt/new/"));
    ASSERT_TRUE(RegistryWrite(HKeyLocalMachine, "Software\\Harnwick\\Fenlor", "Added", "1"));
    // The lone "\r" that ended Kept=yes comes back as "\n", and Added=1 follows it with "\n".
    EXPECT_EQ(app.read("registry.ini"), "[HKEY_LOCAL_MACHINE\\Software\\Harnwick\\Fenlor]\n" + junk +
                                            "\nLocation=/opt/new/\n" + junk + "=not a value either\nKept=yes\nAdded=1\n");
}

// The registry file holds values other programs and earlier runs put there:
// a write that finds the disk full must fail and leave every one of them.
TEST(RegistryTest, AWriteOnAFullDiskFailsAndKeepsTheFileWhole) {
    test::FullDisk disk;
    const QByteArray previous = qgetenv("FENLOR_REGISTRY");
    qputenv("FENLOR_REGISTRY", disk.file("registry.ini").toLocal8Bit());
    // Forty values from other keys fill the file first, so the test can show that a failed write
    // loses none of them.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(RegistryWrite(HKeyLocalMachine, "Software\\Others\\Program" + QString::number(i), "Location",
                                  "/opt/program/" + QString::number(i) + "/"));
    const QByteArray before = disk.read("registry.ini");
    bool written = true;
    {
        // The disk stays full only while this scope lasts, and the write inside it must fail.
        const auto full = disk.fill();
        written = RegistryWrite(HKeyLocalMachine, "Software\\Harnwick\\Fenlor", "Location", "/opt/fenlor/");
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(disk.read("registry.ini"), before);
    // Only the registry file is in the folder, so the failed write left no temporary file beside
    // it.
    EXPECT_EQ(disk.entries(), QStringList{"registry.ini"});
    EXPECT_EQ(RegistryRead(HKeyLocalMachine, "Software\\Others\\Program39", "Location").toString(), "/opt/program/39/");
    // With room again the value is stored beside the others.
    EXPECT_TRUE(RegistryWrite(HKeyLocalMachine, "Software\\Harnwick\\Fenlor", "Location", "/opt/fenlor/"));
    EXPECT_EQ(RegistryRead(HKeyLocalMachine, "Software\\Others\\Program0", "Location").toString(), "/opt/program/0/");
    qputenv("FENLOR_REGISTRY", previous);
}

TEST(FoldersTest, EnvironmentMovesTheFolders) {
    test::TempAppDir app;
    // ApplicationPath resolves to the TempAppDir folder.
    EXPECT_EQ(ApplicationPath(), app.path());
    qputenv("FENLOR_QC_DIR", "/tmp/qc-station");
    // QcDirectory takes FENLOR_QC_DIR and adds a trailing slash.
    EXPECT_EQ(QcDirectory(), "/tmp/qc-station/");
    // Backslashes become slashes, and WithTrailingSlash adds a slash only where one is missing.
    EXPECT_EQ(NormalizeSeparators("C:\\QC\\x.ini"), "C:/QC/x.ini");
    EXPECT_EQ(WithTrailingSlash("a\\b"), "a/b/");
    EXPECT_EQ(WithTrailingSlash("a/b/"), "a/b/");
}

TEST(DialogsTest, ResponderAnswersAndRecordsBoxes) {
    test::MsgBoxRecorder boxes;
    // The queued No answers the first box. The second box, with nothing queued, gets OK.
    boxes.queueAnswers({Mb::No});
    EXPECT_EQ(MsgBox("Delete?", Mb::YesNo | Mb::Question, "Fenlor"), Mb::No);
    EXPECT_EQ(MsgBox("Done"), Mb::OK);
    ASSERT_EQ(boxes.calls().size(), 2);
    EXPECT_EQ(boxes.calls()[0].title, "Fenlor");
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::YesNo | Mb::Question);
    EXPECT_EQ(boxes.calls()[1].prompt, "Done");
}

TEST(DialogsTest, FileDialogResponderGetsTheRequest) {
    FileDialogRequest seen;
    // The responder records the request it is given, and its return value becomes RunFileDialog's
    // result.
    SetFileDialogResponder([&](const FileDialogRequest& request) {
        seen = request;
        return QStringLiteral("/data/a.vlt");
    });
    FileDialogRequest request;
    request.title = "Open";
    request.filter = "Vexa Lite DL files (*.vlt)|*.vlt|";
    EXPECT_EQ(RunFileDialog(request), "/data/a.vlt");
    SetFileDialogResponder({});
    EXPECT_EQ(seen.title, "Open");
    EXPECT_EQ(seen.filter, request.filter);
}

// The dialog shows each pattern list once, the one it filters by, whether
// the name already shows one (as every family's data-file filter does) or not.
TEST(DialogsTest, FileDialogFiltersShowTheirPatternsOnce) {
    // A filter alternates display names and pattern lists, separated by "|". A parenthesised list
    // already in a name is replaced by the real patterns, with ";" turned into spaces:
    // "(*.vx5;.vlt)" becomes "(*.vx5 *.vlt)", and "(*.log)" with the pattern *.txt shows as
    // "(*.txt)". A trailing "|" adds no empty filter.
    const struct {
        const char* filter;
        QStringList shown;
    } cases[] = {
        {"Dorrun DL files (*.drr)|*.drr", {"Dorrun DL files (*.drr)"}},
        {"Vexa Lite DL files (*.vlt)|*.vlt|", {"Vexa Lite DL files (*.vlt)"}},
        {"Text|*.txt|All|*.*", {"Text (*.txt)", "All (*.*)"}},
        {"Pictures|*.jpg;*.jpeg", {"Pictures (*.jpg *.jpeg)"}},
        {"All DL files (*.vx5;.vlt)|*.vx5;*.vlt", {"All DL files (*.vx5 *.vlt)"}},
        {"Excel Comma Delimited File (*.csv)|*.csv|Text File (*.txt)|*.txt",
         {"Excel Comma Delimited File (*.csv)", "Text File (*.txt)"}},
        {"Shows (*.log)|*.txt", {"Shows (*.txt)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(FileDialogNameFilters(QString::fromLatin1(c.filter)), c.shown) << c.filter;
}

TEST(DialogsTest, InputBoxResponderAnswersOrCancels) {
    QList<InputBoxCall> calls;
    // The first call is answered "12345", and every later call cancels by returning nullopt.
    SetInputBoxResponder([&](const InputBoxCall& call) -> std::optional<QString> {
        calls << call;
        if (calls.size() == 1) return QStringLiteral("12345");
        return std::nullopt;
    });
    EXPECT_EQ(InputBox("Serial?", "Fenlor", "1").value_or("cancelled"), "12345");
    EXPECT_FALSE(InputBox("Serial?").has_value());
    SetInputBoxResponder({});
    ASSERT_EQ(calls.size(), 2);
    // The default text and the title reach the responder as given.
    EXPECT_EQ(calls[0].defaultText, "1");
    EXPECT_EQ(calls[0].title, "Fenlor");
}

// The input box is a window of its own when no test answers it: its box
// takes in only what the field the answer feeds keeps, typed or pasted.
TEST(DialogsTest, AnInputBoxTakesOnlyWhatItsFieldKeeps) {
    QString shown;
    // The scope acts as the user in the modal dialog. "12a" typed and "3 4.5" pasted leave
    // "12345", since KeepingEach drops every character that fails isDigit. With no line edit
    // found, the dialog is rejected.
    test::ModalResponderScope user([&](QDialog& dialog) {
        auto* box = dialog.findChild<QLineEdit*>();
        if (!box) return int(QDialog::Rejected);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "12a");
        PasteWithKeys(box, "3 4.5");
        shown = box->text();
        dialog.accept();
        return int(QDialog::Accepted);
    });
    const std::optional<QString> answer = InputBox("Serial?", "Fenlor", "1", desktop::KeepingEach([](QChar c) {
                                                       return c.isDigit();
                                                   }));
    EXPECT_EQ(shown, "12345");
    EXPECT_EQ(answer.value_or("cancelled"), "12345");
}
