// Configure of a docked Vexa Ultra through the search-results window against
// the simulated instrument: the read, the dialog, and the frames it takes.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <set>

#include "config_editor/ConfigTestFamily.h"
#include "families/docked/DockedUploadInterruptions.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "families/vexaultra_kiroultra/VexaUltraConfigImages.h"
#include "families/vexaultra_kiroultra/VexaUltraTestLine.h"
#include "families/vexaultra_kiroultra/VexaUltra_Config.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "sim/lib/VexaUltraInstrument.h"
#include "support/Beeps.h"
#include "support/OneLineBoxes.h"
#include "support/Responders.h"

using namespace fenlor;
using sim::VexaUltraInstrument;

namespace {

// The simulated instrument is registered as this COM port and listed in the window, so Configure
// reaches it.
constexpr int Port = 23;
constexpr quint8 AllFour = test::VUO2 | test::VULEL | test::VUTOX1 | test::VUTOX2;

QByteArray Lists() {
    QByteArray lists;
    // Sixteen site names and then eleven tech names, each padded to 15 bytes, fill the 405-byte
    // lists. The sixteen sites are the first 240 bytes.
    for (int i = 1; i <= 16; ++i) lists += QStringLiteral("Site %1").arg(i).toLatin1().leftJustified(15, ' ');
    for (int i = 1; i <= 11; ++i) lists += QStringLiteral("Tech %1").arg(i).toLatin1().leftJustified(15, ' ');
    // The first tech name ends in NULs, so the tests also check that NUL bytes come back as they
    // went, not as spaces.
    lists.replace(15 * 16, 15, QByteArray("Ann\0\0\0\0\0\0\0\0\0\0\0\0", 15));  // a name ended by NULs
    return lists;
}

class VexaUltraConfigureTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDir = app.path() + "/";
        test::LoadEnglishTables();
        // Link timing is scaled to 0.02 for these runs; TearDown restores 1.0.
        LinkTimeScale = 0.02;
        UseFirmwareBelow300(false);
        window = &LoadedForm<frmDownload>();
        vu.registerAsComPort(Port);
        test::ListVexaUltra(*window, Port);
        Install(AllFour, sensors);
        vu.nameLists() = Lists();
        // Input boxes raised during a run are answered with no value.
        SetInputBoxResponder([](const InputBoxCall&) { return std::optional<QString>(); });
    }
    void TearDown() override {
        SetInputBoxResponder({});
        // Some interruption cases raise the cancel request, and it is global, so it is cleared
        // before the next test.
        CancelRequested = false;
        UseFirmwareBelow300(false);
        UnloadForm<frmVexaConfig>();
        UnloadForm<frmDownload>();
        LinkTimeScale = 1.0;
    }

    void UseFirmwareBelow300(bool below) {
        // The app flag, the block sizes (56/226 below 300, 70/254 otherwise) and the simulator's
        // mode are set together so the three agree. Images needs the same sizes passed in.
        VUFirmwareBelow300 = below;
        VU_BlockSizes = below ? BlockSizesRecord{56, 226} : BlockSizesRecord{70, 254};
        vu.setFirmwareBelow300(below);
    }
    void Install(quint8 fitted, const QList<QByteArray>& images, quint32 firmware = 0x1300) {
        // A copy of the unit image is kept so Images can compare what comes back with what was
        // installed.
        unit = test::VUUnitImage(fitted, firmware);
        vu.unitBlock() = unit;
        vu.sensorBlocks() = images;
    }

    // Configure with the dialog driven by `drive`; Upload unless it closes it.
    void Configure(const std::function<void(frmVexaConfig&)>& drive = {}, bool upload = true) {
        // Every modal dialog goes to this callback. Only the configuration dialog is driven and
        // closed, with CB[1] to upload or CB[2] to cancel, and dialogsShown counts it.
        test::ModalResponderScope modal([&](QDialog& dialog) {
            if (auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) {
                ++dialogsShown;
                if (drive) drive(*form);
                (upload ? form->CB[1] : form->CB[2])->click();
            }
            return 0;
        });
        // This one call runs the whole read, the dialog and any upload against the simulator.
        window->RunOperation(frmDownload::Operation::Configure);
    }

    // Frames are the data blocks the simulator received; Requests are the commands it was sent.
    QList<QByteArray> Frames() const { return vu.base().frames(); }
    QList<QByteArray> Requests() const { return vu.base().requests(); }
    bool PortOpen() const { return CommPort && CommPort->PortOpen(); }
    QString Status() const { return window->lbl_Inprogress->text(); }
    // Red here means exactly (255, 0, 0) in the WindowText role of the status label.
    bool StatusRed() const { return window->lbl_Inprogress->palette().color(QPalette::WindowText) == QColor(255, 0, 0); }
    QString Boxes() const {
        QStringList texts;
        for (const MsgBoxCall& call : boxes.calls())
            if (call.title != "Establishing Communication") texts << call.title + ": " + call.prompt;
        return texts.join("\n");
    }
    // The images the instrument keeps, in the order the frames go.
    QList<QByteArray> Images(int unitSize = 70, int sensorSize = 254) const {
        // Each image is cut to the block size the firmware uses. The lists split into the 240 site
        // bytes and the remaining 165 user bytes, one image per list frame.
        QList<QByteArray> images{unit.left(unitSize)};
        for (const QByteArray& s : vu.sensorBlocks()) images << s.left(sensorSize);
        const QByteArray lists = Lists();
        return images + QList<QByteArray>{lists.left(240), lists.mid(240)};
    }
    void ExpectImagesSentBack(const QList<QByteArray>& images) {
        // The counts must match first, so the loop below never indexes past either list.
        ASSERT_EQ(Frames().size(), images.size());
        for (int i = 0; i < images.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(test::VUFramePayload(Frames()[i]), images[i]);
        }
    }
    QStringList FrameLetters() const {
        QStringList letters;
        // The first two bytes of each frame are its kind, such as DU for the unit or DL for a
        // list.
        for (const QByteArray& f : Frames()) letters << QString::fromLatin1(f.left(2));
        return letters;
    }

    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    frmDownload* window = nullptr;
    VexaUltraInstrument vu;
    QByteArray unit;
    QList<QByteArray> sensors{test::VUSensorImage("O2", 1), test::VUSensorImage("LEL", 2),
                              test::VUSensorImage("CO", 3), test::VUSensorImage("H2S", 4)};
    int dialogsShown = 0;
};

TEST_F(VexaUltraConfigureTest, AnUntouchedUploadGivesTheInstrumentItsImagesBackByteForByte) {
    Configure();

    // An untouched dialog still uploads: seven frames go out, the unit, four sensors and two list
    // frames, each equal to what was read.
    EXPECT_EQ(Requests(), (QList<QByteArray>{"LS", "UE", "UL", "EX"}));
    EXPECT_EQ(FrameLetters(), (QStringList{"DU", "NO", "NL", "N1", "N2", "DL", "DL"}));
    ExpectImagesSentBack(Images());
    // The two list frames end in different final bytes, so the first and the last can be told
    // apart.
    EXPECT_EQ(Frames()[5].right(1), QByteArray(1, char(0x17)));
    EXPECT_EQ(Frames()[6].right(1), QByteArray(1, char(0x03)));
    EXPECT_EQ(Status().trimmed(), "Vexa Ultra Configuration Upload Successful");
    // The port is closed once the run ends.
    EXPECT_FALSE(PortOpen());
}

TEST_F(VexaUltraConfigureTest, BelowFirmware300TheShortImagesComeBackByteForByte) {
    UseFirmwareBelow300(true);
    // The 0x1299 firmware word goes with the below-300 mode set just above.
    Install(AllFour, sensors, 0x1299);

    Configure();

    // Below 300 the read starts with UC instead of LS and UE, and the five data blocks all go as
    // DC frames, cut to 56 and 226 bytes.
    EXPECT_EQ(Requests(), (QList<QByteArray>{"UC", "UL", "EX"}));
    EXPECT_EQ(FrameLetters(), (QStringList{"DC", "DC", "DC", "DC", "DC", "DL", "DL"}));
    ExpectImagesSentBack(Images(56, 226));
    EXPECT_EQ(Status().trimmed(), "Vexa Ultra Configuration Upload Successful");
}

// One edit of each kind changes its own bytes and no other.
struct EditCase {
    const char* name;
    std::function<void(frmVexaConfig&)> edit;
    int frame;
    int offset, length;
};

class VexaUltraConfigureEditTest : public VexaUltraConfigureTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(VexaUltraConfigureEditTest, ChangesExactlyItsBytes) {
    Configure(GetParam().edit);
    const QList<QByteArray> images = Images();
    ASSERT_EQ(Frames().size(), images.size());
    std::set<int> changedFrames;
    for (int i = 0; i < images.size(); ++i) {
        const QByteArray sent = test::VUFramePayload(Frames()[i]);
        for (int b = 0; b < sent.size(); ++b) {
            // Every byte that differs from the installed image must lie inside the case's window.
            if (sent[b] == images[i][b]) continue;
            changedFrames.insert(i);
            EXPECT_TRUE(i == GetParam().frame && b >= GetParam().offset && b < GetParam().offset + GetParam().length)
                << "frame " << i << " byte " << b;
        }
    }
    // Exactly that one frame must have changed, so an edit that changes nothing also fails.
    EXPECT_EQ(changedFrames, std::set<int>{GetParam().frame});
}

// One edit of each kind: the TOX1 ceiling (two bytes of frame 3), the O2 low level (two bytes of
// frame 1), one hour press (one clock byte of frame 0), a service-due day (four bytes of frame 1)
// and a renamed user (bytes 15 to 29 of frame 6, the second user's name).
INSTANTIATE_TEST_SUITE_P(
    Kinds, VexaUltraConfigureEditTest,
    ::testing::Values(
        EditCase{"ToxCeiling", [](frmVexaConfig& f) { ASSERT_TRUE(test::TypeAndLeave(f.Sspn_TOX1_Ceiling_Alarm, "40")); },
                 3, test::VUSensorAt::Ceiling, 2},
        EditCase{"O2Low", [](frmVexaConfig& f) { ASSERT_TRUE(test::TypeAndLeave(f.Sspn_O2_Low_Alarm, "18.0")); }, 1,
                 test::VUSensorAt::Low, 2},
        EditCase{"ClockHour", [](frmVexaConfig& f) { test::Press(f.spn_Time_Hr, true); }, 0,
                 test::VUUnitAt::Clock + 2, 1},
        EditCase{"ServiceDueDay", [](frmVexaConfig& f) { test::Press(f.spn_O2_SS_Due_Date_Day, true); }, 1,
                 test::VUSensorAt::ServiceDue, 4},
        EditCase{"UserName",
                 [](frmVexaConfig& f) {
                     // The user is selected and then renamed in the combo box, so the change
                     // reaches the list the dialog uploads.
                     f.UserList().SelectItem(1);
                     f.cbo_UserList->setItemText(1, "Bob");
                 },
                 6, 15, 15}),
    [](const auto& info) { return std::string(info.param.name); });

// The toxic frames name this instrument's gases, on the first Configure of a
// run and after another instrument's data named other gases.
// A current user pasted as two lines goes into the box as the one line it
// shows, and the user list the instrument receives holds that line.
TEST_F(VexaUltraConfigureTest, APastedCurrentUserReachesTheInstrumentAsTheBoxShowsIt) {
    QString shown;
    Configure([&shown](frmVexaConfig& form) {
        // The tab holding the current-defaults frame is brought up before the box is focused.
        form.sst_Config_Tabs->setCurrentWidget(form.fra_CurrentDefaults->parentWidget());
        form.txt_Current_User->setFocus();
        form.txt_Current_User->selectAll();
        // The pasted CR LF becomes a single space, so "AB\r\nCD" shows as "AB CD".
        PasteWithKeys(form.txt_Current_User, "AB\r\nCD");
        shown = form.txt_Current_User->text();
    });
    EXPECT_EQ(shown, "AB CD");
    ASSERT_EQ(FrameLetters(), (QStringList{"DU", "NO", "NL", "N1", "N2", "DL", "DL"}));
    // The last frame holds the eleven users, the current user last.
    EXPECT_EQ(test::VUFramePayload(Frames()[6]).mid(10 * 15), shown.toLatin1().leftJustified(15, ' '));
    EXPECT_EQ(Status().trimmed(), "Vexa Ultra Configuration Upload Successful");
}

// The instrument keeps a name as its leading run of printable ASCII: a paste
// puts in that run ("AB Müller" ends at the ü) and a key past ASCII is
// refused with the beep, so the box shows what the instrument receives.
TEST_F(VexaUltraConfigureTest, TheCurrentUserBoxTakesOnlyWhatTheInstrumentKeeps) {
    QString pasted, typed;
    test::BeepCounter beeps;
    Configure([&](frmVexaConfig& form) {
        form.sst_Config_Tabs->setCurrentWidget(form.fra_CurrentDefaults->parentWidget());
        form.txt_Current_User->setFocus();
        form.txt_Current_User->selectAll();
        // The paste stops at the first character past ASCII, so "AB Müller" leaves "AB M".
        PasteWithKeys(form.txt_Current_User, QString::fromUtf8("AB Müller"));
        pasted = form.txt_Current_User->text();
        // The "é" is refused with one beep and the "x" is taken, giving "AB Mx".
        TypeKeys(form.txt_Current_User, QString::fromUtf8("éx"));
        typed = form.txt_Current_User->text();
    });
    EXPECT_EQ(pasted, "AB M");
    EXPECT_EQ(typed, "AB Mx");
    EXPECT_EQ(beeps.count, 1);
    ASSERT_EQ(FrameLetters(), (QStringList{"DU", "NO", "NL", "N1", "N2", "DL", "DL"}));
    EXPECT_EQ(test::VUFramePayload(Frames()[6]).mid(10 * 15), QByteArray("AB Mx").leftJustified(15, ' '));
}

TEST_F(VexaUltraConfigureTest, TheToxicFramesNameThisInstrumentsGases) {
    // The run is repeated with the global gas names left blank and then left as "SO2", as another
    // instrument's data might leave them.
    for (const char* namedBefore : {"", "SO2"}) {
        SCOPED_TRACE(namedBefore);
        GasNameTOX1 = GasNameTOX2 = QString::fromLatin1(namedBefore);
        QStringList frames;
        // Starting true means a dialog that never reached the callback fails the hidden-box check.
        bool lastFullCal = true;
        Configure(
            [&](frmVexaConfig& f) {
                frames << f.fra_TOX1Alarms->title() << f.fra_TOX2Alarms->title();
                lastFullCal = !f.txt_Last_Full_Cal->isHidden();
            },
            false);
        EXPECT_EQ(frames, (QStringList{"CO Sensor", "H2S Sensor"}));
        EXPECT_FALSE(lastFullCal) << "the Vexa Ultra keeps no last full calibration";
    }
}

TEST_F(VexaUltraConfigureTest, OnlyTheFittedSensorsAreReadAndSent) {
    // A stale ceiling of 999 is left in the TOX1 record before a read that has no TOX1 sensor.
    VUTOX1Sensor.CeilingAlarm = 999;  // left by an earlier instrument
    Install(test::VUO2 | test::VULEL, {sensors[0], sensors[1]});
    Configure();
    // Only the O2 and LEL sensor frames go out between the unit frame and the two list frames.
    EXPECT_EQ(FrameLetters(), (QStringList{"DU", "NO", "NL", "DL", "DL"}));
    // The read clears the TOX1 record that has no sensor, so the 999 does not survive to be sent
    // later.
    EXPECT_EQ(VUTOX1Sensor.CeilingAlarm, 0);
}

TEST_F(VexaUltraConfigureTest, CancelSendsNoFrameKeepsTheRecordsAndEndsTheSession) {
    // A ceiling of 40 is typed and then the dialog is cancelled.
    Configure([](frmVexaConfig& f) { ASSERT_TRUE(test::TypeAndLeave(f.Sspn_TOX1_Ceiling_Alarm, "40")); }, false);
    EXPECT_TRUE(Frames().isEmpty());
    EXPECT_EQ(Requests().last(), "EX");
    EXPECT_EQ(Status().trimmed(), "Vexa Ultra Configuration Unchanged");
    EXPECT_TRUE(StatusRed());
    // 235 is the ceiling in the sensor image as read, not the 40 typed, so Cancel leaves the
    // records as the read left them.
    EXPECT_EQ(VUTOX1Sensor.CeilingAlarm, 235);
    EXPECT_FALSE(PortOpen());
}

TEST_F(VexaUltraConfigureTest, TheListsAreAskedForAgainOnlyWhileNothingAnswers) {
    // The simulator leaves the first two list requests unanswered, so UL goes out three times and
    // the upload then proceeds as usual.
    vu.answerListsLate(2);
    Configure();
    EXPECT_EQ(Requests(), (QList<QByteArray>{"LS", "UE", "UL", "UL", "UL", "EX"}));
    EXPECT_EQ(Frames().size(), 7);
}

TEST_F(VexaUltraConfigureTest, ANakToTheListRequestEndsTheReadWithoutTheDialog) {
    // This value stands for what the last good read left in the record.
    VUTOX1Sensor.CeilingAlarm = 999;  // the last good read's
    // A refused list request stops the run after one UL: no dialog opens and no frame is sent.
    vu.refuseLists();
    Configure();
    EXPECT_EQ(Requests(), (QList<QByteArray>{"LS", "UE", "UL", "EX"}));
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_TRUE(Frames().isEmpty());
    EXPECT_TRUE(Boxes().contains("Lost Contact with Instrument")) << Boxes().toStdString();
    EXPECT_EQ(Status(), " Communication Lost, Please check connections and try again");
    // Nothing of the broken read reaches the records.
    EXPECT_EQ(VUTOX1Sensor.CeilingAlarm, 999);
    EXPECT_FALSE(PortOpen());
}

TEST_F(VexaUltraConfigureTest, AFailedUploadEndsTheSessionRedAndNamesWhatWasTaken) {
    int sent = 0;
    // The first two frames are answered with char(6) and every later one with char(0x15). The unit
    // and O2 frames go through, and the LEL frame is then sent three times before the run gives
    // up.
    vu.base().setFrameJudge([&sent](const QByteArray&, bool) { return ++sent <= 2 ? char(6) : char(0x15); });
    Configure();
    EXPECT_EQ(Frames().size(), 2 + 3);  // unit and O2 taken, LEL refused three times
    EXPECT_TRUE(Boxes().contains("LEL SENSOR Data Not Sent to Vexa Ultra")) << Boxes().toStdString();
    // The box lists the frames that were taken, and separately the refused one that may still have
    // been written.
    EXPECT_TRUE(Boxes().contains("the unit data, the O2 sensor data.\r\nSent but not acknowledged, so it may have "
                                 "been written: the LEL sensor data."))
        << Boxes().toStdString();
    EXPECT_EQ(Requests().last(), "EX");
    EXPECT_TRUE(Status().contains("Unable to Send New Vexa Ultra")) << Status().toStdString();
    EXPECT_TRUE(StatusRed());
    EXPECT_FALSE(PortOpen());
}

// An upload cut short says what the instrument may now hold; Cancel counts
// only until the first frame goes, and the control shows it.
class VexaUltraInterruptedUploadTest : public VexaUltraConfigureTest,
                                       public ::testing::WithParamInterface<test::DockedInterruption> {};

TEST_P(VexaUltraInterruptedUploadTest, SaysWhatTheInstrumentMayHold) {
    const test::DockedInterruption& c = GetParam();
    test::CancelWatch watch(c, vu.base(), *window);
    Configure([&](frmVexaConfig&) {
        // A negative cancelAtFrame clicks the window's Cancel while the dialog is still open; the
        // other cases are left to the watch.
        if (c.cancelAtFrame < 0) window->CB_Cancel->click();
    });

    test::ExpectToldWhatTheInstrumentMayHold(c, watch, vu.base(), *window, boxes.calls(), "Vexa Ultra");
}

INSTANTIATE_TEST_SUITE_P(Cases, VexaUltraInterruptedUploadTest,
                         ::testing::ValuesIn(test::CommonInterruptions("Vexa Ultra", 7, 3)),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VexaUltraConfigureTest, AValueTheFieldCannotHoldSendsNothing) {
    // The record is set from inside the dialog: 70000 exceeds 65535, the largest value the
    // two-byte ceiling field can hold. The upload then stops before any frame and names the TOX1
    // levels.
    Configure([](frmVexaConfig&) { VUTOX1Sensor.CeilingAlarm = 70000; });
    EXPECT_TRUE(Frames().isEmpty());
    EXPECT_TRUE(Boxes().contains("TOX1 sensor's levels")) << Boxes().toStdString();
    EXPECT_EQ(Requests().last(), "EX");
    EXPECT_FALSE(PortOpen());
}

}  // namespace
