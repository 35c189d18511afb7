// Configure and Clear of a Kiro Ultra through the search-results window,
// against a simulated instrument in its optical dock on a pseudo-terminal:
// the header read, the dialog answered by the test, the image written, the
// clock set after it, the "From File" checks, and the ways it can fail.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "config_editor/frmKIROConfig.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexaultra_kiroultra/KiroUltraConfigFixtures.h"
#include "families/vexaultra_kiroultra/KiroUltra_Config.h"
#include "families/vexaultra_kiroultra/KiroUltra_Configure.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "platform/SpinButton.h"
#include "sim/lib/KiroUltraInstrument.h"
#include "support/Beeps.h"
#include "support/OneLineBoxes.h"
#include "support/Responders.h"

#include <optional>
#include <QToolButton>

using namespace fenlor;
using sim::KiroUltraInstrument;
using test::CoConfiguration;
using test::O2Configuration;

namespace {

constexpr int Port = 21;

qint64 WallClock() {
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), now.time(), Qt::UTC).toSecsSinceEpoch();
}

// The header image an instrument holding `h` sends (data bytes): its
// intervals counted from 0.
QByteArray InstrumentImage(KUHeaderData h) {
    h.DataLogInterval -= 1;
    if (h.BeepInterval > 0) h.BeepInterval -= 1;
    return KiroUltraInstrument::Complemented(KU_EncodeHeaderData(h));
}

// The 0-based positions at which two images differ.
QList<int> Differences(const QByteArray& a, const QByteArray& b) {
    QList<int> at;
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) at << i;
    return at;
}

quint16 WordAt(const QByteArray& image, int offset) {
    return quint16(quint8(image[offset]) | quint8(image[offset + 1]) << 8);
}

class KiroUltraConfigureTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDir = app.path() + "/";
        test::LoadEnglishTables();
        LinkTimeScale = 0.02;
        SetKiroTimeDuringConfigurationUpload = true;
        KUConfigSource.clear();
        ForgetSessions();
        window = &LoadedForm<frmDownload>();
        ku.registerAsComPort(Port);
        FoundInstrumentCount = 1;
        FoundInstruments[1] = {KUModelCode, Port, "4800,N,8,1"};
        window->lst_Instruments->clear();
        window->lst_Instruments->addItem(QStringLiteral("Kiro/Ozvi Ultra on COM%1:").arg(Port));
        window->lst_Instruments->setCurrentRow(0);
    }
    void TearDown() override {
        EXPECT_EQ(ku.burstsWithoutPause(), 0) << "the program sent a wake-up burst with no pause before it";
        UnloadForm<frmDownload>();
        SetKiroTimeDuringConfigurationUpload = true;
        KUConfigSource.clear();
        ForgetSessions();
        LinkTimeScale = 1.0;
    }

    // No sessions of an earlier download: a download that finds none keeps
    // what was there.
    static void ForgetSessions() {
        KUSessions.clear();
        SessionCount = 0;
        KUHeader = {};
    }
    void Hold(const KUHeaderData& h) { ku.setHeaderImage(InstrumentImage(h)); }
    void Configure() { window->RunOperation(frmDownload::Operation::Configure); }
    QStringList Boxes() const {
        QStringList texts;
        for (const MsgBoxCall& call : boxes.calls())
            if (call.title != "Establishing Communication") texts << call.title;
        return texts;
    }
    bool PortOpen() const { return CommPort && CommPort->PortOpen(); }
    QString Status() const { return window->lbl_Inprogress->text(); }
    // A box's text ends so.
    bool Told(const QString& end) const {
        return std::any_of(boxes.calls().begin(), boxes.calls().end(),
                           [&end](const MsgBoxCall& box) { return box.prompt.endsWith(end); });
    }
    QByteArray Written() const {
        return ku.configurationsWritten().isEmpty() ? QByteArray() : ku.configurationsWritten().front();
    }

    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    // What the user does in the dialog; by default presses Upload.
    std::function<void(frmKIROConfig&)> user = [](frmKIROConfig& form) { form.CB[0]->click(); };
    int dialogsShown = 0;
    test::ModalResponderScope modal{[this](QDialog& dialog) {
        if (auto* form = qobject_cast<frmKIROConfig*>(&dialog)) {
            ++dialogsShown;
            user(*form);
        }
        return 0;
    }};
    frmDownload* window = nullptr;
    KiroUltraInstrument ku;
};

TEST_F(KiroUltraConfigureTest, AnUntouchedUploadSendsTheHeaderAsReadButForTheClockAndThePreparation) {
    KUHeaderData h = CoConfiguration();
    h.OptionFlags |= 2;          // beep bit set with the beep off: cleared
    h.OffName[7] = ' ';          // an unlit last position sent as 0000h
    Hold(h);
    const QByteArray read = ku.headerImage();
    const qint64 before = WallClock();
    Configure();
    const qint64 after = WallClock();

    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(ku.commands(), (QList<int>{75, 93, 149}));
    const QByteArray written = Written();
    ASSERT_EQ(written.size(), 82);
    const int clock0 = 0, clock3 = 3, offNameLast = 55, options = 62, sum0 = 80, sum1 = 81;
    QList<int> expected{0, 1, 2, 3, offNameLast, options, sum0, sum1};
    QList<int> differences = Differences(read, written);
    // Clock bytes equal by chance do not count.
    differences.removeIf([&](int i) { return i >= clock0 && i <= clock3; });
    expected.removeIf([&](int i) { return i >= clock0 && i <= clock3; });
    EXPECT_EQ(differences, expected);
    EXPECT_EQ(quint8(written[options]), h.OptionFlags & ~2);
    EXPECT_EQ(quint8(written[offNameLast]), 0);
    // The clock from one reading of the PC, little-endian half-seconds.
    const qint64 clock = qint64(WordAt(written, 0) | quint32(WordAt(written, 2)) << 16) / 2;
    EXPECT_GE(clock, before);
    EXPECT_LE(clock, after);
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(Status(), " Upload of New Configuration Complete");
}

// The image's clock is the PC's as the image goes out, not as it stood
// before the wake-up (a slow one here: four bursts unanswered, at least
// 2.8 s) and the waits before the write command. Both bounds hold however
// late a busy machine runs the test: the wake-up can only take longer, and
// the image is seen only after it arrived.
TEST_F(KiroUltraConfigureTest, AnUnchangedUploadStampsTheClockAsTheImageIsSent) {
    LinkTimeScale = 0.2;
    SetKiroTimeDuringConfigurationUpload = false;
    Hold(CoConfiguration());
    qint64 arrived = -1;
    qint64 pressed = -1;
    QObject::connect(&ku, &KiroUltraInstrument::configurationHeard, [&] {
        if (arrived < 0) arrived = WallClock();
    });
    user = [&](frmKIROConfig& form) {
        ku.ignoreBursts(4);  // read once the dialog is up: only the upload's wake-up is slow
        pressed = WallClock();
        form.CB[0]->click();
    };
    Configure();

    ASSERT_EQ(ku.commands(), (QList<int>{75, 93}));
    ASSERT_GE(arrived, 0);
    const QByteArray written = Written();
    const qint64 clock = qint64(WordAt(written, 0) | quint32(WordAt(written, 2)) << 16) / 2;
    EXPECT_GE(clock, pressed + 2);
    EXPECT_LE(clock, arrived);
}

TEST_F(KiroUltraConfigureTest, AnEditChangesExactlyItsBytesAndIntervalsGoOneLessWithoutTouchingTheRecord) {
    KUHeaderData h = CoConfiguration();
    h.BeepInterval = 120;
    h.OptionFlags |= 2;  // as the preparation leaves it for a beep of 2 s or more
    Hold(h);
    const QByteArray read = ku.headerImage();
    user = [](frmKIROConfig& form) {
        form.spn_TOX1_Stel_Alarm->UpArrow()->click();
        form.CB[0]->click();
    };
    Configure();
    const QByteArray written = Written();
    ASSERT_EQ(written.size(), 82);
    QList<int> differences = Differences(read, written);
    differences.removeIf([](int i) { return i < 4; });
    // The STEL word's low byte (1000 to 1010) and the sum's.
    EXPECT_EQ(differences, (QList<int>{64, 80}));
    EXPECT_EQ(WordAt(written, 64), 1010);
    EXPECT_EQ(WordAt(written, 58), 59);   // 60 s
    EXPECT_EQ(WordAt(written, 60), 119);  // 120 s
    // The configuration read keeps its seconds.
    EXPECT_EQ(KUConfiguration.DataLogInterval, 60);
    EXPECT_EQ(KUConfiguration.BeepInterval, 120);
    EXPECT_EQ(KUConfiguration.StelAlarm, 1000);
}

// An instrument ID pasted as two lines goes into the box as the one line it
// shows, and that line is what the instrument receives: no line feed.
TEST_F(KiroUltraConfigureTest, APastedInstrumentIDReachesTheInstrumentAsTheBoxShowsIt) {
    Hold(CoConfiguration());
    QString shown;
    user = [&shown](frmKIROConfig& form) {
        form.txt_Unit_ID->setFocus();
        form.txt_Unit_ID->selectAll();
        PasteWithKeys(form.txt_Unit_ID, "LINE1\nLINE2");
        shown = form.txt_Unit_ID->text();
        form.CB[0]->click();
    };
    Configure();
    EXPECT_EQ(shown, "LINE1 LINE2");
    // The ID's 31 bytes follow the clock, the two calibration stamps and two words.
    const QByteArray id = Written().mid(16, 31);
    EXPECT_FALSE(id.contains('\n'));
    EXPECT_EQ(id, shown.toLatin1().leftJustified(31, ' '));
    EXPECT_EQ(Status(), " Upload of New Configuration Complete");
}

// The instrument keeps its ID as Windows-1252 capitals: a character that has
// no such capital is not taken into the box, typed (with the refusal beep)
// or pasted, so the box shows exactly what the instrument receives, but for
// the capitals the upload makes. The off-display name takes only what the
// display can draw.
TEST_F(KiroUltraConfigureTest, TheBoxesTakeOnlyWhatTheInstrumentKeeps) {
    KUHeaderData h = CoConfiguration();
    h.OptionFlags |= 8;  // the off-display name shown
    Hold(h);
    QString id, offName;
    test::BeepCounter beeps;
    int beepsAfterId = 0;
    user = [&](frmKIROConfig& form) {
        form.txt_Unit_ID->setFocus();
        form.txt_Unit_ID->selectAll();
        PasteWithKeys(form.txt_Unit_ID, QString::fromUtf8("Ωmega café 1"));
        TypeKeys(form.txt_Unit_ID, QString::fromUtf8("ßµ€"));
        id = form.txt_Unit_ID->text();
        beepsAfterId = beeps.count;
        form.txt_Offname->setFocus();
        form.txt_Offname->selectAll();
        TypeKeys(form.txt_Offname, QString::fromUtf8("a é+1"));
        offName = form.txt_Offname->text();
        form.CB[0]->click();
    };
    Configure();

    EXPECT_EQ(id, QString::fromUtf8("mega café 1€"));
    EXPECT_EQ(beepsAfterId, 2) << "ß and µ refused";
    EXPECT_EQ(offName, "A+1");
    EXPECT_EQ(beeps.count - beepsAfterId, 2) << "the blank and é refused";
    EXPECT_EQ(Written().mid(16, 31), QByteArray("MEGA CAF\xC9 1\x80").leftJustified(31, ' '));
    EXPECT_EQ(Status(), " Upload of New Configuration Complete");
}

TEST_F(KiroUltraConfigureTest, WithTheClockSettingOffThereIsNoSecondWakeUp) {
    Hold(CoConfiguration());
    SetKiroTimeDuringConfigurationUpload = false;
    Configure();
    EXPECT_EQ(ku.commands(), (QList<int>{75, 93}));
    EXPECT_EQ(ku.wakeUps(), 2);
    EXPECT_EQ(Status(), " Upload of New Configuration Complete");
}

TEST_F(KiroUltraConfigureTest, CancelWritesNothingAndLeavesTheSessionsAndTheirHeader) {
    KUHeader = O2Configuration();
    KUSessions.assign(2, {});
    KUSessions[0].PointCount = 77;
    Hold(CoConfiguration());
    user = [](frmKIROConfig& form) {
        form.spn_TOX1_Stel_Alarm->UpArrow()->click();
        form.CB[3]->click();
    };
    Configure();
    EXPECT_EQ(ku.commands(), (QList<int>{75}));
    EXPECT_TRUE(test::SameFields(KUHeader, O2Configuration()));
    EXPECT_EQ(KUSessions.size(), 2u);
    EXPECT_EQ(KUSessions[0].PointCount, 77);
    EXPECT_EQ(KUConfiguration.StelAlarm, 1000);
    EXPECT_EQ(Status(), " Kiro/Ozvi Ultra Configuration Unchanged");
    EXPECT_FALSE(PortOpen());
}

// The image went out, so the instrument may hold it (this one does).
TEST_F(KiroUltraConfigureTest, AnUnansweredImageFailsRedWithThePortClosed) {
    Hold(CoConfiguration());
    ku.setConfigurationUnanswered(true);
    Configure();
    EXPECT_EQ(ku.commands(), (QList<int>{75, 93}));
    EXPECT_EQ(ku.headerImage().mid(4), Written().mid(4));
    EXPECT_TRUE(Boxes().contains(ProgramTitle)) << Boxes().join('|').toStdString();
    EXPECT_TRUE(Told("COMMUNICATION ERROR: Lost Contact with Instrument...\r\n\r\nSent but not acknowledged, so it "
                     "may have been written: the configuration."))
        << Boxes().join('|').toStdString();
    // Not "Configuration Unchanged": it may have changed.
    EXPECT_EQ(Status().toStdString(), "COMMUNICATION ERROR: Lost Contact with Instrument...Kiro Ultra...");
    EXPECT_FALSE(PortOpen());
}

// Cancel counts until the image goes, then is held off; a line cut after
// the image leaves it possibly written.
struct Interruption {
    const char* name;
    // Sets the instrument up; a Cancel press records whether it could be pressed.
    std::function<void(KiroUltraInstrument&, frmDownload&, std::optional<bool>& pressable)> arrange;
    QList<int> commands;  // what the instrument heard
    int images;           // the images it took
    QString told;         // how the message ends; empty: the upload succeeds
    QString status;
};

class KiroUltraInterruptedUpload : public KiroUltraConfigureTest, public ::testing::WithParamInterface<Interruption> {};

TEST_P(KiroUltraInterruptedUpload, SaysWhatTheInstrumentMayHold) {
    const Interruption& c = GetParam();
    Hold(CoConfiguration());
    std::optional<bool> pressable;
    c.arrange(ku, *window, pressable);
    Configure();
    EXPECT_EQ(ku.commands(), c.commands);
    EXPECT_EQ(ku.configurationsWritten().size(), c.images);
    // Cancel can be pressed until the image goes, and not after.
    if (pressable) {
        EXPECT_EQ(*pressable, c.images == 0);
    }
    if (!c.told.isEmpty()) {
        EXPECT_TRUE(Told(c.told)) << Boxes().join('|').toStdString();
    }
    EXPECT_EQ(Status().toStdString(), c.status.toStdString());
    EXPECT_TRUE(window->CB_Cancel->isEnabled());
    EXPECT_FALSE(PortOpen());
}

void PressCancel(frmDownload& window, std::optional<bool>& pressable) {
    pressable = !window.CB_Cancel->isHidden() && window.CB_Cancel->isEnabled();
    window.CB_Cancel->click();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KiroUltraInterruptedUpload,
    ::testing::Values(
        Interruption{"CancelBeforeTheImage",
                     [](KiroUltraInstrument& ku, frmDownload& window, std::optional<bool>& pressable) {
                         QObject::connect(&ku, &KiroUltraInstrument::commandHeard, &window,
                                          [w = &window, p = &pressable](int command) {
                                              if (command == KiroUltraInstrument::WriteConfiguration)
                                                  PressCancel(*w, *p);
                                          });
                     },
                     {75, 93}, 0, " Download Interrupted by User!\r\n\r\nNothing was written to the instrument.",
                     " Download Interrupted by User!"},
        Interruption{"CancelAwaitingTheAnswer",
                     [](KiroUltraInstrument& ku, frmDownload& window, std::optional<bool>& pressable) {
                         QObject::connect(&ku, &KiroUltraInstrument::configurationHeard, &window,
                                          [w = &window, p = &pressable] { PressCancel(*w, *p); });
                     },
                     {75, 93, 149}, 1, {}, " Upload of New Configuration Complete"},
        Interruption{"LineCutAfterTheImage",
                     [](KiroUltraInstrument& ku, frmDownload&, std::optional<bool>&) {
                         ku.setLineCutAfterConfiguration(true);
                     },
                     {75, 93}, 1,
                     "COMMUNICATION ERROR: Lost Contact with Instrument...\r\n\r\nSent but not acknowledged, so it "
                     "may have been written: the configuration.",
                     "COMMUNICATION ERROR: Lost Contact with Instrument...Kiro/Ozvi Ultra..."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KiroUltraConfigureTest, AnInstrumentAsleepAtTheUploadFailsRedWithNothingWritten) {
    Hold(CoConfiguration());
    user = [this](frmKIROConfig& form) {
        ku.setWakeByte(-1);
        LinkTimeScale = 0.01;  // nothing answers: the wake-up is only waited through
        form.CB[0]->click();
    };
    Configure();
    EXPECT_EQ(ku.commands(), (QList<int>{75}));
    EXPECT_TRUE(ku.configurationsWritten().isEmpty());
    EXPECT_EQ(Status(), " Kiro/Ozvi Ultra Configuration Unchanged");
    EXPECT_TRUE(Boxes().contains("Communication Error")) << Boxes().join('|').toStdString();
    EXPECT_FALSE(PortOpen());
}

TEST_F(KiroUltraConfigureTest, AnInstrumentAsleepAtTheReadShowsNoDialog) {
    LinkTimeScale = 0.01;  // nothing answers: the wake-up is only waited through
    ku.setWakeByte(-1);
    Configure();
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_TRUE(ku.commands().isEmpty());
    EXPECT_FALSE(PortOpen());
}

// ---- "From File" ---------------------------------------------------------------------------------

struct FromFileCase {
    const char* name;
    KUHeaderData file;
    KUHeaderData instrument;
    const char* refusal;  // the box's title, none when it passes
};

KUHeaderData Gas(KUHeaderData h, quint8 code, quint8 index) {
    h.SensorCode = code;
    h.SensorTypeIndex = index;
    return h;
}

class KiroUltraFromFile : public KiroUltraConfigureTest, public ::testing::WithParamInterface<FromFileCase> {};

TEST_P(KiroUltraFromFile, TheFileMustSuitTheSensorInTheDock) {
    const FromFileCase& c = GetParam();
    Hold(c.instrument);
    KUConfigSource = KUFromFile;
    KUHeaderData edited = c.file;
    const KUUploadResult result = KU_ConfigurationUpload(*window, edited);
    EXPECT_TRUE(KUConfigSource.isEmpty());
    EXPECT_TRUE(test::SameFields(edited, c.file));
    EXPECT_FALSE(PortOpen());
    if (c.refusal) {
        EXPECT_EQ(result, KUUploadResult::NothingWritten);
        EXPECT_EQ(Boxes(), QStringList({c.refusal}));
        EXPECT_EQ(ku.commands(), (QList<int>{75}));
        EXPECT_TRUE(ku.configurationsWritten().isEmpty());
        return;
    }
    EXPECT_EQ(result, KUUploadResult::Uploaded);
    EXPECT_EQ(ku.commands(), (QList<int>{75, 93, 149}));
    // The file's settings on the instrument's own calibration and set-up.
    const QByteArray written = Written();
    ASSERT_EQ(written.size(), 82);
    EXPECT_EQ(written.mid(4, 12), ku.headerImage().mid(4, 12));
    EXPECT_EQ(WordAt(written, 68), c.file.SerialNumber);
}

KUHeaderData Serial(KUHeaderData h, quint16 serial) {
    h.SerialNumber = serial;
    return h;
}

INSTANTIATE_TEST_SUITE_P(
    Checks, KiroUltraFromFile,
    ::testing::Values(
        FromFileCase{"CoToHcn", CoConfiguration(), Gas(CoConfiguration(), 0, 7), "HCN Sensor Information"},
        FromFileCase{"O2ToCo", O2Configuration(), CoConfiguration(), "O2Sensor Information"},
        FromFileCase{"CoToO2", CoConfiguration(), O2Configuration(), "O2 Sensor Information"},
        FromFileCase{"HcnToHcn", Serial(Gas(CoConfiguration(), 0, 7), 555), Gas(CoConfiguration(), 0, 7), nullptr},
        // Index 7 of the second list is not HCN.
        FromFileCase{"CoToSecondListIndex7", Serial(CoConfiguration(), 4242), Gas(CoConfiguration(), 170, 7),
                     nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Clear ---------------------------------------------------------------------------------------

TEST_F(KiroUltraConfigureTest, ClearAsksThenSendsTheCommandAndSaysItWasSent) {
    ku.setRing(KiroUltraInstrument::Ring({{2u * 1704067200u, 60, {5, 5, 5}, 0, false}}));
    boxes.queueAnswers({Mb::OK, Mb::No});
    window->RunOperation(frmDownload::Operation::Clear);
    EXPECT_EQ(ku.burstsHeard(), 0);
    EXPECT_FALSE(PortOpen());

    window->RunOperation(frmDownload::Operation::Clear);
    EXPECT_EQ(ku.commands(), (QList<int>{37}));
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(Status(), " Clear Command Sent to the Kiro/Ozvi Ultra");
    EXPECT_FALSE(Status().contains("Acknowledged"));
    const QStringList texts = [&] {
        QStringList prompts;
        for (const MsgBoxCall& call : boxes.calls()) prompts << call.prompt;
        return prompts;
    }();
    EXPECT_TRUE(texts.contains("Clear the memory of the Kiro/Ozvi Ultra Datalogger ?"));

    // The next download finds nothing.
    window->RunOperation(frmDownload::Operation::Download);
    EXPECT_TRUE(KUSessions.empty());
    EXPECT_EQ(ku.blocksSent(), 2);  // the header block, then at once the end mark
}

}  // namespace
