/*
 * Tests the shared helper routines. These cover timed waits and scaled pauses that keep the event
 * loop running, window placement and lookup, registry reads from a temporary application folder,
 * file dialogs answered through a settable responder, and character filters for fixed-width
 * instrument fields. They also cover hex conversions, path and download-file-name building, and
 * date stepping. Small scope classes set a global for one test and restore the previous value on
 * destruction, so no setting leaks between tests. Message boxes are recorded rather than shown, so
 * tests can check what would have been displayed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Utilities.h"
#include "platform/AnsiText.h"
#include "platform/Registry.h"
#include "platform/RuntimeError.h"
#include "support/Responders.h"

using namespace fenlor;

namespace {

// Even a zero wait lasts until the millisecond clock has moved by at least one, so a caller
// looping on DelayMs(0) still lets time pass.
TEST(DelayMs, ZeroStillWaitsForTheClockToAdvance) {
    QElapsedTimer clock;
    clock.start();
    DelayMs(0);
    EXPECT_GE(clock.elapsed(), 1);
}

// The single-shot timer can only fire if DelayMs processes events while it waits. The bound of 41
// for a 40 ms wait shows the wait ends only once the clock is strictly past the requested length.
TEST(DelayMs, WaitsLongEnoughAndRunsTimersMeanwhile) {
    bool fired = false;
    QTimer::singleShot(5, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    DelayMs(40);
    EXPECT_GE(clock.elapsed(), 41);
    EXPECT_TRUE(fired);
}

// The program's fixed pauses at a scale the test sets, the tests' own scale
// restored afterwards.
class PauseScaleScope {
public:
    // Saves the current scale before overwriting it so the destructor can put it back; copying is
    // deleted so no second object restores the same value.
    explicit PauseScaleScope(double scale) : saved_(PauseScale) { PauseScale = scale; }
    ~PauseScaleScope() { PauseScale = saved_; }
    PauseScaleScope(const PauseScaleScope&) = delete;
    PauseScaleScope& operator=(const PauseScaleScope&) = delete;

private:
    double saved_;
};

// A pause lasts its length at the scale: whole in the program, a fraction in
// tests; nothing at scale 0.
TEST(PauseMs, LastsItsLengthAtThePauseScale) {
    struct Case {
        double scale;
        int ms;
        qint64 atLeast;
    };
    // At scale 0.1 a 600 ms pause lasts at least 60 ms. At scale 0 it still lasts at least 1 ms,
    // as a zero DelayMs does.
    for (const Case& c : {Case{1.0, 120, 120}, Case{0.1, 600, 60}, Case{0.0, 600, 1}}) {
        const PauseScaleScope scale(c.scale);
        QElapsedTimer clock;
        clock.start();
        PauseMs(c.ms);
        EXPECT_GE(clock.elapsed(), c.atLeast) << c.scale;
    }
}

// Checks both sides: at least the scaled 0.001 × 100000 = 100 ms, and far less than the unscaled
// length, so the scale applies to the whole pause.
TEST(PauseMs, AShortScaleShortensALongPause) {
    const PauseScaleScope scale(0.001);
    QElapsedTimer clock;
    clock.start();
    PauseMs(100000);  // 100 ms at this scale
    EXPECT_GE(clock.elapsed(), 100);
    // Far below the unscaled 100 s, far above a busy machine's delay.
    EXPECT_LT(clock.elapsed(), 50000);
}

// A negative length means no wait at all; the call must return at once.
TEST(DelayMs, NegativeWaitReturns) {
    QElapsedTimer clock;
    clock.start();
    DelayMs(-100);
    // Far below any wrapped count of milliseconds, far above a busy machine's delay.
    EXPECT_LT(clock.elapsed(), 10000);
}

// The form is shown first so it has a screen and a frame. Frame centres are compared, so title bar
// and border are included, and a one-pixel difference allows for sizes that halve unevenly.
TEST(CenterForm, CentresOnTheAvailableScreenArea) {
    QWidget form;
    form.resize(200, 100);
    form.show();
    CenterForm(&form);
    const QRect area = form.screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);
}

// A minimised window is left where it is; its position before and after must be identical.
TEST(CenterForm, MinimisedWindowStaysWhereItIs) {
    QWidget form;
    form.setGeometry(10, 20, 200, 100);
    form.showMinimized();
    const QPoint before = form.pos();
    CenterForm(&form);
    EXPECT_EQ(form.pos(), before);
}

// test::TempAppDir gives the registry functions a private, initially empty store, so the first
// read finds nothing. A number written reads back as its decimal text, 1234567 as "1234567". A
// missing value or key reads as an empty text.
TEST(ReadLocalMachineValue, StringsNumbersAndMissingValues) {
    test::TempAppDir app;
    const QString key = QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\");
    EXPECT_EQ(ReadLocalMachineValue(key, "ProductName"), "");  // no registry file yet
    ASSERT_TRUE(RegistryWrite(HKeyLocalMachine, key, "ProductName", QStringLiteral("Windows NT, Workstation")));
    ASSERT_TRUE(RegistryWrite(HKeyLocalMachine, key, "InstallDate", 1234567));
    EXPECT_EQ(ReadLocalMachineValue(key, "ProductName"), "Windows NT, Workstation");
    EXPECT_EQ(ReadLocalMachineValue(key, "InstallDate"), "1234567");
    EXPECT_EQ(ReadLocalMachineValue(key, "CSDVersion"), "");
    EXPECT_EQ(ReadLocalMachineValue("SOFTWARE\\Nowhere\\", "ProductName"), "");
}

// Sets the system globals the infrared test reads for one case.
class InfraredGlobals {
public:
    // The member initializers save the three globals before the body overwrites them, and the
    // destructor writes them back in the same order.
    InfraredGlobals(const QString& windowsName, bool installed, const QString& portName)
        : name_(WindowsName), installed_(InfraredInstalled), port_(InfraredPortName) {
        WindowsName = windowsName;
        InfraredInstalled = installed;
        InfraredPortName = portName;
    }
    ~InfraredGlobals() {
        WindowsName = name_;
        InfraredInstalled = installed_;
        InfraredPortName = port_;
    }

private:
    QString name_;
    bool installed_;
    QString port_;
};

// On Windows_NT, any port from 4 up counts. Below 4 the same rule as elsewhere applies: infrared
// installed and the number found in the port name, as the three COM2 cases show.
TEST(IsInfraredComPort, Cases) {
    struct Case {
        const char* windowsName;
        bool installed;
        const char* portName;
        int port;
        bool expected;
    };
    const Case cases[] = {
        // From COM4 upward every port counts as infrared on NT, whatever the port name.
        {"Windows_NT", false, "", 4, true},
        {"Windows_NT", false, "", 8, true},
        {"Windows_NT", true, "COM1", 6, true},
        {"Windows_NT", false, "COM2", 2, false},
        {"Windows_NT", true, "COM2", 2, true},
        {"Windows_NT", true, "COM2", 3, false},
        // Elsewhere only an installed infrared port whose name holds the number.
        {"Windows 98", false, "COM4", 4, false},
        {"Windows 98", true, "COM4", 4, true},
        {"Windows 98", true, "COM4", 5, false},
        {"Windows 98", true, "COM14", 1, true},  // "1" occurs in "COM14"
        {"Windows 98", true, "", 4, false},
    };
    // Each iteration constructs its own InfraredGlobals, so the globals are restored at the end of
    // every case before the next one sets them.
    for (const Case& c : cases) {
        InfraredGlobals globals(c.windowsName, c.installed, c.portName);
        EXPECT_EQ(IsInfraredComPort(c.port), c.expected)
            << c.windowsName << " installed=" << c.installed << " name=" << c.portName << " port=" << c.port;
    }
}

// The out value is written only on Success; NotFound and UnsupportedType leave the caller's
// QVariant as it was. A binary value counts as UnsupportedType and reads as an empty text through
// ReadLocalMachineValue.
TEST(QueryRegistryValue, StatusesAndOutValue) {
    test::TempAppDir app;
    const QString key = QStringLiteral("SOFTWARE\\Harnwick\\Fenlor\\");
    ASSERT_TRUE(RegistryWrite(HKeyLocalMachine, key, "Location", QStringLiteral("C:\\Fenlor")));
    ASSERT_TRUE(RegistryWrite(HKeyLocalMachine, key, "Blob", QByteArray("\x01\x02", 2)));

    QVariant value = QStringLiteral("untouched");
    EXPECT_EQ(QueryRegistryValue(HKeyLocalMachine, key, "Missing", value), RegistryStatus::NotFound);
    EXPECT_EQ(value.toString(), "untouched");
    EXPECT_EQ(QueryRegistryValue(HKeyLocalMachine, key, "Blob", value), RegistryStatus::UnsupportedType);
    EXPECT_EQ(value.toString(), "untouched");
    EXPECT_EQ(QueryRegistryValue(HKeyLocalMachine, key, "Location", value), RegistryStatus::Success);
    EXPECT_EQ(value.toString(), "C:\\Fenlor");
    EXPECT_EQ(ReadLocalMachineValue(key, "Blob"), "");
}

// ---- Windows ------------------------------------------------------------------

TEST(SelectAllText, SelectsTheWholeTextOfEachKindOfBox) {
    QLineEdit line(QStringLiteral("Site B"));
    line.setCursorPosition(2);
    SelectAllText(&line);
    EXPECT_EQ(line.selectionStart(), 0);
    EXPECT_EQ(line.selectedText(), "Site B");

    QPlainTextEdit plain(QStringLiteral("first\nsecond"));
    SelectAllText(&plain);
    EXPECT_EQ(plain.textCursor().selectedText(), QStringLiteral("first") + QChar(0x2029) + "second");

    QTextEdit rich(QStringLiteral("comment"));
    SelectAllText(&rich);
    EXPECT_EQ(rich.textCursor().selectedText(), "comment");

    QLineEdit empty;
    SelectAllText(&empty);
    EXPECT_FALSE(empty.hasSelectedText());
    SelectAllText(nullptr);  // no box: nothing happens
}

// Only top-level widgets count, whether shown or hidden, and object names are compared exactly and
// case-sensitively. A child widget is not a window, so its name is never found. Leaving the block
// destroys all three widgets, after which the first name is not found again.
TEST(IsFormLoaded, MatchesExactNamesOfShownAndHiddenWindows) {
    EXPECT_FALSE(IsFormLoaded("frmVexaSummary"));
    {
        QWidget hidden;
        hidden.setObjectName("frmVexaSummary");
        QWidget shown;
        shown.setObjectName("frmDownload");
        shown.show();
        QWidget child(&shown);  // only windows count, not their controls
        child.setObjectName("frmChild");

        EXPECT_TRUE(IsFormLoaded("frmVexaSummary"));
        EXPECT_TRUE(IsFormLoaded("frmDownload"));
        EXPECT_FALSE(IsFormLoaded("frmdownload"));
        EXPECT_FALSE(IsFormLoaded("frmDownloa"));
        EXPECT_FALSE(IsFormLoaded("frmChild"));
    }
    EXPECT_FALSE(IsFormLoaded("frmVexaSummary"));  // unloaded with its object
}

// Pictures use fixed English names whatever the system locale. mm means minutes after an hour or
// before seconds and a month elsewhere, while nn always means minutes. With an AM/PM or A/P marker
// the hour runs on a 12-hour clock, so hour 0 shows as 12, and the marker keeps the picture's
// case. Quoted text and the character after a backslash are copied unchanged.
TEST(FormatDateTime, PicturesInFixedEnglish) {
    const QDateTime morning(QDate(2024, 3, 5), QTime(7, 4, 9));
    const QDateTime evening(QDate(2024, 11, 23), QTime(19, 45, 30));
    const QDateTime midnight(QDate(2024, 1, 1), QTime(0, 0, 0));
    struct Case {
        QDateTime value;
        const char* picture;
        const char* expected;
    };
    const Case cases[] = {
        {morning, "mm/dd/yyyy  hh:mm:ss", "03/05/2024  07:04:09"},
        {evening, "mm/dd/yyyy  hh:mm:ss", "11/23/2024  19:45:30"},
        {morning, "m/d/yy h:nn", "3/5/24 7:04"},
        {evening, "hh:mm AM/PM", "07:45 PM"},
        {morning, "h:mm am/pm", "7:04 am"},
        {midnight, "hh:nn A/P", "12:00 A"},
        {evening, "ddd dd mmm yyyy", "Sat 23 Nov 2024"},
        {morning, "dddd, mmmm d", "Tuesday, March 5"},
        {evening, "mm:ss", "45:30"},  // minutes before seconds
        {morning, "y", "65"},         // day of the year
        {morning, "\"Date\" d\\d", "Date 5d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(c.value, c.picture), c.expected) << c.picture;
}

// The date is formatted with the picture and becomes the prompt of a box with only an OK button;
// the recorder captures the single call instead of showing it.
TEST(ShowFormattedDateMessage, PlainOkBoxWithTheFormattedDate) {
    test::MsgBoxRecorder boxes;
    ShowFormattedDateMessage(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)), "mm/dd/yyyy  hh:mm:ss",
                             "Zero Calibration Date");
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt, "12/31/2023  23:59:58");
    EXPECT_EQ(boxes.calls()[0].title, "Zero Calibration Date");
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::OKOnly);
}

// Answers the file dialog while it lives and keeps the last request.
class FileDialogScope {
public:
    // The responder records each request in last before returning the test's answer. The
    // destructor installs an empty responder so the recording ends with the scope.
    explicit FileDialogScope(std::function<QString(const FileDialogRequest&)> answer) {
        SetFileDialogResponder([this, answer](const FileDialogRequest& request) {
            last = request;
            return answer(request);
        });
    }
    ~FileDialogScope() { SetFileDialogResponder({}); }
    FileDialogRequest last;
};

TEST(ShowFileDialog, PassesItsArgumentsAndReturnsTheChoice) {
    QWidget window;
    FileDialogScope dialog([](const FileDialogRequest&) { return QStringLiteral("/data/run.vlt"); });
    // Arguments in order: parent, initial folder, title, default extension, filter, filter index,
    // flags, action (1 for open here, 2 for save below) and file name. Each must reach the request
    // unchanged.
    const QString chosen = ShowFileDialog(&window, "/data/", "Open", "vlt", "Vexa Lite DL files (*.vlt)|*.vlt", 1,
                                          6150, 1, "run.vlt");
    EXPECT_EQ(chosen, "/data/run.vlt");
    EXPECT_EQ(dialog.last.parent, &window);
    EXPECT_EQ(dialog.last.initialDirectory, "/data/");
    EXPECT_EQ(dialog.last.title, "Open");
    EXPECT_EQ(dialog.last.defaultExtension, "vlt");
    EXPECT_EQ(dialog.last.filter, "Vexa Lite DL files (*.vlt)|*.vlt");
    EXPECT_EQ(dialog.last.filterIndex, 1);
    EXPECT_EQ(dialog.last.flags, 6150);  // an open dialog keeps "file must exist"
    EXPECT_EQ(dialog.last.action, 1);
    EXPECT_EQ(dialog.last.fileName, "run.vlt");
}

// For a save only the FileMustExistFlag bit is cleared from 6150, so the user can type a name that
// does not exist yet; every other bit is passed on.
TEST(ShowFileDialog, SaveDialogCanAlwaysNameANewFile) {
    FileDialogScope dialog([](const FileDialogRequest&) { return QStringLiteral("/data/new.txt"); });
    EXPECT_EQ(ShowFileDialog(nullptr, "/data/", "Save As", "txt", "Text Files (*.txt)|*.txt", 1, 6150, 2, ""),
              "/data/new.txt");
    EXPECT_EQ(dialog.last.action, 2);
    EXPECT_EQ(dialog.last.flags & FileMustExistFlag, 0);
    EXPECT_EQ(dialog.last.flags, 6150 & ~FileMustExistFlag);  // the other flags stay
}

// An empty answer and a RuntimeError thrown by the responder both give an empty text, so callers
// handle cancel and failure the same way.
TEST(ShowFileDialog, CancelAndFailuresGiveAnEmptyText) {
    {
        FileDialogScope cancelled([](const FileDialogRequest&) { return QString(); });
        EXPECT_EQ(ShowFileDialog(nullptr, "", "", "", "", 1, 0, 1, "x"), "");
        EXPECT_EQ(cancelled.last.title, "");  // an empty title leaves the dialog's own
    }
    FileDialogScope failing([](const FileDialogRequest&) -> QString { throw RuntimeError(32755, "Cancel"); });
    EXPECT_EQ(ShowFileDialog(nullptr, "", "Open", "", "", 1, 0, 1, ""), "");
}

// ---- Text filters ---------------------------------------------------------------

QString Text(std::initializer_list<char16_t> chars) {
    QString text;
    for (char16_t c : chars) text += QChar(c);
    return text;
}

const QString kNulText = Text({'A', 'B', 0, 'C'});     // 'AB', NUL, 'C'
const QString kHashNulText = Text({'A', '#', 'B', 0, 'C'});  // 'A#B', NUL, 'C'

// Limits refer to codes of the Windows-1252 code page, not to Unicode values: U+201E is code 132
// there and passes, while U+2026 is code 133 and stops the text. U+0142 has no code in that page
// and also stops it.
TEST(PrintablePrefix, StopsAtTheFirstCharacterOutside32To132And255) {
    struct Case {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {kNulText, "AB"},
        {Text({'A', 0xFF, 'B'}), Text({'A', 0xFF, 'B'})},  // code 255 passes
        {Text({'A', 0x201E, 'B'}), Text({'A', 0x201E, 'B'})},  // code 132 passes
        {Text({'A', 0x2026, 'B'}), "A"},  // code 133 ends the text
        {Text({'A', 0xA9, 'B'}), "A"},    // "©" is code 169
        {Text({'A', 0xE9}), "A"},         // accented letters are above 132
        {Text({'A', '\t', 'B'}), "A"},
        {Text({'A', 0x0142, 'B'}), "A"},  // outside the code page
        {"C:\\data/a b", "C:\\data/a b"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PrintablePrefix(c.text), c.expected) << c.text.toStdString();
}

// Both filters replace each barred or unprintable character with one blank, so lengths line up. At
// a NUL they differ: CleanFixedText writes one blank and drops the rest, while FilterFileNameChars
// writes a blank and goes on. For example, "A#B", NUL, "C" gives "A B " and "A B C".
TEST(FixedTextFilters, CleanFixedTextEndsAtNulFilterFileNameCharsGoesOn) {
    struct Case {
        QString text;
        QString clean;     // CleanFixedText
        QString fileName;  // FilterFileNameChars
    };
    const Case cases[] = {
        {kHashNulText, "A B ", "A B C"},
        {Text({0, 'X'}), " ", " X"},
        {"O'Neil, J. - 12/3", "O'Neil, J. - 12/3", "O'Neil, J. - 12/3"},
        {"a\\b:c*d?e\"f<g>h|i", "a b c d e f g h i", "a b c d e f g h i"},
        {Text({'S', 0xE9, 'r', 'i', 'e', 0xA9, '\r', '\n'}), "S rie   ", "S rie   "},
        {Text({'N', 0x0142, 'o'}), "N o", "N o"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CleanFixedText(c.text), c.clean) << c.text.toStdString();
        EXPECT_EQ(FilterFileNameChars(c.text), c.fileName) << c.text.toStdString();
    }
}

TEST(DecodeSensorName, SubscriptsKeptCharactersAndNul) {
    struct Case {
        QString text;
        QString decoded;  // DecodeSensorName
        QString upToNul;  // DecodeSensorNameUpToNul
    };
    const Case cases[] = {
        {"H[S", "H2S", "H2S"},
        {"C\\H8", "C3H8", "C3H8"},
        {"CO+", "CO+", "CO+"},
        {"H[S-", "H2S-", "H2S-"},
        {Text({'C', 'O', 0, 0, 0}), "CO   ", "CO"},
        {Text({'N', 'O', 0, 'X'}), "NO X", "NO"},
        {Text({0, 'O', '[', '?'}), " O2", ""},
        {Text({'C', 'l', ' ', '.', 0xE9, 0xA9, '/', '\t', '[', '1'}), "Cl21", "Cl21"},
        {"     ", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeSensorName(c.text), c.decoded) << c.text.toStdString();
        EXPECT_EQ(DecodeSensorNameUpToNul(c.text), c.upToNul) << c.text.toStdString();
    }
}

// Drops every character outside its kept set, trims blanks at both ends, then pads with blanks up
// to the length; a longer result is never cut. For example, the "Site" text trims to 19 characters
// and gets one blank to reach 20, while a length of 0 only trims.
TEST(PadPrintable, KeepsItsSetTrimsAndPads) {
    struct Case {
        QString text;
        int length;
        QString expected;
    };
    const Case cases[] = {
        {"", 80, QString(80, ' ')},
        {Text({0, '\t', '#', '&', '!', 0xA9}), 80, QString(80, ' ')},  // nothing kept
        {QString(85, 'x'), 80, QString(85, 'x')},                       // never cut
        {"  Site [3] {ok} ~ |x|  ", 20, "Site [3] {ok} ~ |x| "},
        // Dropped: ! " # $ % & ' , . / ; < = > \ ^ _ ` NUL, tab, accents; kept: ( ) * + - : ? @
        {QString("a!\"#$%&',./;<=>\\^_`b") + QChar(0) + "\t(c)*+-:?@" + Text({0xE9}), 12, "ab(c)*+-:?@ "},
        {"  A  ", 0, "A"},
    };
    for (const Case& c : cases) EXPECT_EQ(PadPrintable(c.text, c.length), c.expected) << c.text.toStdString();
}

// Runs all 256 byte values through the byte version and compares the result with converting to
// text, padding and converting back. The two versions must agree for every byte, length 0, 12 and
// 80, including the high bytes in the last case.
TEST(PadPrintable, AnsiBytesGiveWhatTheTextGives) {
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b) everyByte += char(b);
    const QByteArray cases[] = {"", "   ", "  Site [3] {ok} ~ |x|  ", everyByte, everyByte + "  tail  ", QByteArray(90, 'x'),
                                QByteArray(80, char(0xDD)), " \x81 a\x9D b \xE9 "};
    for (const QByteArray& bytes : cases)
        for (int length : {0, 12, 80})
            EXPECT_EQ(PadPrintableAnsi(bytes, length), ToAnsi(PadPrintable(FromAnsi(bytes), length))) << bytes.toHex().toStdString();
}

// Only blanks are trimmed, so a leading tab stays. An empty or all-blank text becomes a single
// blank so it is never left empty.
TEST(TrimOrBlank, TrimsBlanksInPlaceAndNeverLeavesItEmpty) {
    struct Case {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {"  Joe Bloggs  ", "Joe Bloggs"}, {"", " "}, {"     ", " "}, {"x", "x"}, {"\tx ", "\tx"},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        TrimOrBlank(text);
        EXPECT_EQ(text, c.expected) << c.text.toStdString();
    }
}

// ---- Hex and byte conversions -----------------------------------------------

TEST(HexConversions, BytesAndTextsBothWays) {
    EXPECT_EQ(HexToBytes("574A4F"), QByteArray("WJO"));
    EXPECT_EQ(HexToBytes("00ff80"), QByteArray("\x00\xFF\x80", 3));
    EXPECT_EQ(HexToBytes("41424"), QByteArray("AB"));  // a last single digit is ignored
    EXPECT_EQ(HexToBytes(""), QByteArray());
    EXPECT_THROW(HexToBytes("4G"), RuntimeError);
    try {
        HexToBytes("-1");
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.Number, ErrorNumber::TypeMismatch);
    }

    const QByteArray bytes("\x00\x0F\x10\x7F\xA9\xFF", 6);
    EXPECT_EQ(BytesToHex(bytes), "000F107FA9FF");
    EXPECT_EQ(HexToBytes(BytesToHex(bytes)), bytes);
    EXPECT_EQ(StringToHexPairs(Text({0, 0x0F, 0x10, 0x7F, 0xA9, 0xFF})), "000F107FA9FF");  // same as BytesToHex
    EXPECT_EQ(StringToHexPairs(Text({0x20AC, 0x2026})), "8085");  // Windows-1252 codes
    EXPECT_EQ(StringToHexPairs("WHO"), "57484F");
    EXPECT_EQ(StringToHexPairs(""), "");
}

// PadHexEven trims blanks and adds one leading zero to an odd digit count of up to 19, so 19
// digits become 20. IntToHexEven uses 16-bit two's complement for negatives and pads to an even
// count: 256 is 100, which becomes 0100.
TEST(HexConversions, NumbersToHexDigits) {
    struct Case {
        QString actual;
        const char* expected;
    };
    // LongToHex8 always gives 8 digits, negatives as 32-bit two's complement. LongToHex4 gives at
    // least 4 digits but never cuts, so 0x12345 keeps 5 and negatives take 8. Right8Pad4 keeps the
    // last 8 digits and left-pads to at least 4, so "1A" becomes 001A.
    const Case cases[] = {
        {PadHexEven("1"), "01"},
        {PadHexEven(" ABC "), "0ABC"},
        {PadHexEven("AB"), "AB"},
        {PadHexEven(""), ""},
        {PadHexEven(QString(19, 'F')), "0FFFFFFFFFFFFFFFFFFF"},
        {PadHexEven(QString(21, 'F')), "FFFFFFFFFFFFFFFFFFFFF"},  // left odd past 19 digits
        {IntToHexEven(0), "00"},
        {IntToHexEven(15), "0F"},
        {IntToHexEven(255), "FF"},
        {IntToHexEven(256), "0100"},
        {IntToHexEven(4095), "0FFF"},
        {IntToHexEven(-1), "FFFF"},
        {IntToHexEven(-32768), "8000"},
        {LongToHex8(0), "00000000"},
        {LongToHex8(0x1A2B), "00001A2B"},
        {LongToHex8(-1), "FFFFFFFF"},
        {LongToHex8(-2), "FFFFFFFE"},
        {LongToHex4(225), "00E1"},
        {LongToHex4(2115), "0843"},
        {LongToHex4(0x12345), "12345"},
        {LongToHex4(-1), "FFFFFFFF"},
        {LongToHex4(-32768), "FFFF8000"},
        {Right8Pad4("1A"), "001A"},
        {Right8Pad4("123456789A"), "3456789A"},
        {Right8Pad4("12345"), "12345"},
        {Right8Pad4(""), "0000"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// ---- Paths and names ---------------------------------------------------------

// Sets DataDir for one test.
class DataDirScope {
public:
    // Saves DataDir in the initializer before replacing it and puts it back on destruction.
    explicit DataDirScope(const QString& dir) : old_(DataDir) { DataDir = dir; }
    ~DataDirScope() { DataDir = old_; }

private:
    QString old_;
};

// Splits at whichever comes last of a slash or backslash, and the directory keeps no trailing
// separator. A path on drive A or B, in either letter case, gives DataDir without its trailing
// separator instead of its own directory.
TEST(Paths, FileNameAndDirectoryWithEitherSeparator) {
    DataDirScope data("/home/user/Fenlor/Data/");
    struct Case {
        const char* path;
        const char* fileName;
        const char* directory;
    };
    const Case cases[] = {
        {"C:\\data\\a.vlt", "a.vlt", "C:\\data"},
        {"/home/user/data/a.vlt", "a.vlt", "/home/user/data"},
        {"C:\\data/sub\\a.vlt", "a.vlt", "C:\\data/sub"},
        {"C:/data\\sub/a.vlt", "a.vlt", "C:/data\\sub"},
        {"C:\\data\\", "", "C:\\data"},
        {"a.vlt", "a.vlt", ""},
        {"", "", ""},
        // Floppy drives: the data folder instead.
        {"A:\\a.vlt", "a.vlt", "/home/user/Fenlor/Data"},
        {"b:/runs/a.vlt", "a.vlt", "/home/user/Fenlor/Data"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileNameFromPath(c.path), c.fileName) << c.path;
        EXPECT_EQ(DirectoryOfPath(c.path), c.directory) << c.path;
    }
}

// Both inputs are read before either output is written, so passing the outputs as the inputs still
// swaps correctly: a and b end as "b" and "a".
TEST(CopyStringPair, SwapsIntoTheOutputsEvenWhenTheyAreTheInputs) {
    QString third, fourth;
    CopyStringPair("first", "second", third, fourth);
    EXPECT_EQ(third, "second");
    EXPECT_EQ(fourth, "first");

    QString a = "a", b = "b";
    CopyStringPair(a, b, a, b);
    EXPECT_EQ(a, "b");
    EXPECT_EQ(b, "a");
}

// Slashes and backslashes are removed and each ".." pair is dropped: "...." loses two pairs, while
// "..." leaves one dot. A CR LF pair gives one blank and other control characters give one blank
// each, so ".\n./x" ends as ". .x".
TEST(StripPathParts, NoSeparatorsOrParentSteps) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"Plant", "Plant"}, {"../x", "x"}, {"..\\..\\x", "x"}, {"a/b\\c", "abc"},
        {"....//x", "x"},   {".../x", ".x"}, {"v1.2", "v1.2"},   {"", ""},
        // No line break, tab or other control character reaches a file name.
        {"P\r\nFX", "P FX"}, {"a\tb\x01" "c\x7f", "a b c "}, {".\n./x", ". .x"},
    };
    for (const Case& c : cases) EXPECT_EQ(StripPathParts(c.name), c.expected) << c.name;
}

// Model codes by display name, from the loaded tables.
int ModelCode(const QString& name) {
    InitInstrumentTables();
    for (std::size_t code = 1; code < InstrumentTypeNames.size(); ++code)
        if (InstrumentTypeNames[code] == name) return int(code);
    ADD_FAILURE() << "no model " << name.toStdString();
    return 0;
}

// The date part BuildDownloadFileName adds: month, day and year, each after an underscore and
// without zero padding.
QString Today() {
    const QDate today = QDate::currentDate();
    return QStringLiteral("_%1_%2_%3").arg(today.month()).arg(today.day()).arg(today.year());
}

// An empty file is enough, since only whether a name exists matters to the name search. An ASSERT
// in a void helper returns only from the helper, and the calling test continues.
void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Only some models add an extension. One listed model, code 0 and the unknown code 999 all give
// the base name with no extension.
TEST(BuildDownloadFileName, ExtensionByModel) {
    QTemporaryDir dir;
    const QString base = dir.path() + "/Plant" + Today();
    EXPECT_EQ(BuildDownloadFileName(dir.path(), "Plant", ModelCode("Vexa Ultra")), base + ".vxu");
    EXPECT_EQ(BuildDownloadFileName(dir.path(), "Plant", ModelCode("Vexa 5")), base + ".vx5");
    EXPECT_EQ(BuildDownloadFileName(dir.path(), "Plant", ModelCode("Kiro/Ozvi Ultra")), base + ".fnl");
    EXPECT_EQ(BuildDownloadFileName(dir.path(), "Plant", ModelCode("Vexa Lite")), base);
    EXPECT_EQ(BuildDownloadFileName(dir.path(), "Plant", 0), base);
    EXPECT_EQ(BuildDownloadFileName(dir.path(), "Plant", 999), base);
}

// A prefix read from the settings file may hold any character: the file's
// name holds it as a box would show it, on one line.
TEST(BuildDownloadFileName, APrefixWithALineBreakMakesAOneLineName) {
    QTemporaryDir dir;
    EXPECT_EQ(BuildDownloadFileName(dir.path(), "P\r\nFX", ModelCode("Vexa Ultra")),
              dir.path() + "/P FX" + Today() + ".vxu");
}

// When the plain name is taken, suffix letters a, b and so on are tried before the extension, and
// only a file with the same extension blocks a letter. After z come two-letter suffixes, aa then
// ab.
TEST(BuildDownloadFileName, NextFreeLetterAfterExistingFiles) {
    QTemporaryDir dir;
    const int vexaUltra = ModelCode("Vexa Ultra");
    const QString base = dir.path() + "/AutoDL" + Today();
    Touch(base + ".vxu");
    Touch(base + "a.vxu");
    EXPECT_EQ(BuildDownloadFileName(dir.path(), "AutoDL", vexaUltra), base + "b.vxu");
    Touch(base + "b.vx5");  // another model's file does not count
    EXPECT_EQ(BuildDownloadFileName(dir.path(), "AutoDL", vexaUltra), base + "b.vxu");

    // Past "z" the suffixes go on with two letters.
    for (char letter = 'b'; letter <= 'z'; ++letter) Touch(base + QChar(letter) + ".vxu");
    EXPECT_EQ(BuildDownloadFileName(dir.path(), "AutoDL", vexaUltra), base + "aa.vxu");
    Touch(base + "aa.vxu");
    EXPECT_EQ(BuildDownloadFileName(dir.path(), "AutoDL", vexaUltra), base + "ab.vxu");
}

// A trailing slash or backslash on the folder is not doubled, and a folder given with backslashes
// comes back with forward slashes. Path parts and leading separators in the prefix are stripped,
// so every case names the same file inside the folder.
TEST(BuildDownloadFileName, OneSeparatorAndNoWayOutOfTheFolder) {
    QTemporaryDir dir;
    const int vexaUltra = ModelCode("Vexa Ultra");
    const QString expected = dir.path() + "/x" + Today() + ".vxu";
    EXPECT_EQ(BuildDownloadFileName(dir.path() + "/", "x", vexaUltra), expected);
    EXPECT_EQ(BuildDownloadFileName(QString(dir.path()).replace('/', '\\') + "\\", "x", vexaUltra), expected);
    EXPECT_EQ(BuildDownloadFileName(dir.path(), "../x", vexaUltra), expected);
    EXPECT_EQ(BuildDownloadFileName(dir.path(), "..\\..\\x", vexaUltra), expected);
    EXPECT_EQ(BuildDownloadFileName(dir.path(), "/x", vexaUltra), expected);
}

// The scale is set to 1 so the tenth of a second is measured at its full length.
TEST(BuildDownloadFileName, WaitsATenthOfASecond) {
    const PauseScaleScope fullLength(1.0);
    QTemporaryDir dir;
    QElapsedTimer clock;
    clock.start();
    BuildDownloadFileName(dir.path(), "x", 0);
    EXPECT_GE(clock.elapsed(), 100);
}

// ---- Date steps --------------------------------------------------------------

TEST(DateSteps, SpinMonthAndSpinYear) {
    struct Case {
        int value;
        const char* direction;
        int step;
        int month;  // SpinMonth
        int year;   // SpinYear from 2000 + value
    };
    const Case cases[] = {
        {12, "+", 1, 1, 2013},  {11, "+", 1, 12, 2012}, {11, "+", 3, 1, 2014},
        {1, "-", 1, 12, 2000},  {2, "-", 1, 1, 2001},   {5, "-", 2, 3, 2003},
        {5, "x", 1, 5, 2005},   {5, "", 1, 5, 2005},
    };
    for (const Case& c : cases) {
        int month = c.value;
        SpinMonth(month, c.direction, c.step);
        EXPECT_EQ(month, c.month) << c.value << c.direction << c.step;
        int year = 2000 + c.value;
        SpinYear(year, c.direction, c.step);
        EXPECT_EQ(year, c.year) << c.value << c.direction << c.step;
    }
    // Years run over the whole 6-bit field of the instruments' time stamps.
    struct Limit {
        int year;
        const char* direction;
        int step;
        int expected;
    };
    const Limit limits[] = {
        {2021, "+", 1, 2022}, {2052, "+", 1, 2053}, {2053, "+", 1, 2053}, {2050, "+", 10, 2053},
        {1991, "-", 1, 1990}, {1990, "-", 1, 1990}, {1995, "-", 10, 1990},
    };
    for (const Limit& c : limits) {
        int year = c.year;
        SpinYear(year, c.direction, c.step);
        EXPECT_EQ(year, c.expected) << c.year << c.direction << c.step;
    }
}

// The upper limit is the month's day count from the table, with February at 29. On "+", a day at
// or above the limit becomes the limit, and on "-" a day stops at 1. Month 13 or 0 is treated as
// January, and the corrected month is written back.
TEST(DateSteps, SpinDayByTheMonthTable) {
    InitInstrumentTables();
    struct Case {
        int day, month;
        const char* direction;
        int newDay, newMonth;
    };
    const Case cases[] = {
        {31, 4, "+", 30, 4},  {29, 4, "+", 30, 4},  {30, 4, "+", 30, 4},  {31, 1, "+", 31, 1},
        {28, 2, "+", 29, 2},  {29, 2, "+", 29, 2},  {1, 4, "-", 1, 4},    {15, 4, "-", 14, 4},
        {31, 13, "+", 31, 1}, {5, 13, "-", 4, 1},   {31, 0, "+", 31, 1},  {10, 6, "?", 10, 6},
    };
    for (const Case& c : cases) {
        int day = c.day, month = c.month;
        SpinDay(day, month, c.direction);
        EXPECT_EQ(day, c.newDay) << c.day << "/" << c.month << c.direction;
        EXPECT_EQ(month, c.newMonth) << c.day << "/" << c.month << c.direction;
    }
}

// Only a February day is lowered: to 28 outside leap years and to 29 in them, using the Gregorian
// rule where centuries count only when divisible by 400 (2000 yes, 1900 and 2100 no). Other months
// are left alone, even day 31 of April.
TEST(CorrectLeapDay, GregorianFebruary) {
    InitInstrumentTables();
    test::MsgBoxRecorder boxes;
    struct Case {
        int day, month, year, expected;
    };
    const Case cases[] = {
        {29, 2, 2001, 28}, {29, 2, 2000, 29}, {29, 2, 2100, 28}, {29, 2, 2024, 29}, {29, 2, 1900, 28},
        {31, 2, 2024, 29}, {30, 2, 2023, 28}, {28, 2, 2023, 28}, {30, 4, 2001, 30}, {31, 4, 2001, 31},
    };
    for (const Case& c : cases) {
        int day = c.day;
        CorrectLeapDay(day, c.month, c.year);
        EXPECT_EQ(day, c.expected) << c.day << "/" << c.month << "/" << c.year;
    }
    EXPECT_TRUE(boxes.calls().isEmpty());  // no box outside debug mode
}

// DebugMode is restored before the checks so a failing ASSERT cannot leave it set. The box shows
// year / 4 and its whole part: 2001 / 4 = 500.25 and 500, a difference of 0.25, so the year is not
// a leap year.
TEST(CorrectLeapDay, DebugBoxShowsTheYearFigures) {
    InitInstrumentTables();
    const bool oldDebug = DebugMode;
    DebugMode = true;
    test::MsgBoxRecorder boxes;
    int day = 29;
    CorrectLeapDay(day, 2, 2001);
    int april = 30;
    CorrectLeapDay(april, 4, 2001);  // no box for other months
    DebugMode = oldDebug;

    EXPECT_EQ(day, 28);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Debugging Leap Year");
    EXPECT_EQ(boxes.calls()[0].prompt, "LYear1: 500.25\r\nLYear2: 500\r\nLYear1 - LYear2: 0.25");
}

}  // namespace
