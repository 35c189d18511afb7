// Configure of a docked Vexa 5 through the search-results window against
// the simulated instrument: the read, the dialog, and the frames it takes.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <set>

#include "config_editor/ConfigTestFamily.h"
#include "families/docked/DockedUploadInterruptions.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5ConfigImages.h"
#include "families/vexa5/Vexa5TestLine.h"
#include "families/vexa5/Vexa5_Config.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "sim/lib/Vexa5Instrument.h"
#include "support/Responders.h"

using namespace fenlor;
using Fault = sim::DockedInstrument::Fault;
using sim::Vexa5Instrument;

namespace {

constexpr int Port = 21;
// Mask for a unit with O2, LEL, TOX1 and TOX2 all installed.
constexpr quint8 AllFour = test::V5O2 | test::V5LEL | test::V5TOX1 | test::V5TOX2;

QByteArray Lists() {
    QByteArray lists;
    // 16 site names and then 11 technician names, each padded to 15 bytes: 405 bytes, of which the
    // first 240 are the locations.
    for (int i = 1; i <= 16; ++i) lists += QStringLiteral("Site %1").arg(i).toLatin1().leftJustified(15, ' ');
    for (int i = 1; i <= 11; ++i) lists += QStringLiteral("Tech %1").arg(i).toLatin1().leftJustified(15, ' ');
    // Offset 240 is the first user entry. It is ended by NUL bytes rather than blanks, and the
    // upload must send it back unchanged.
    lists.replace(15 * 16, 15, QByteArray("Ann\0\0\0\0\0\0\0\0\0\0\0\0", 15));  // a name ended by NULs
    return lists;
}

class Vexa5ConfigureTest : public ::testing::Test {
protected:
    // A unit of firmware 3.17 whose calibration reminder (30 days) it takes
    // as it is, so that nothing the dialog did not edit changes.
    static QByteArray UnitImage() {
        QByteArray unit = test::V5UnitImage(AllFour);
        // 30 days, which firmware 3.17 keeps (45 would be lowered), so an upload without edits
        // changes no byte.
        unit[test::V5UnitAt::CalReminder] = 30;
        return unit;
    }

    void SetUp() override {
        AppDir = app.path() + "/";
        test::LoadEnglishTables();
        // Shortens every link wait; TearDown puts the scale back to 1.0 so other suites run at
        // normal speed.
        LinkTimeScale = 0.02;
        V5_BlockSizes = {264, 254};
        window = &LoadedForm<frmDownload>();
        // The simulated instrument answers on port 21, and the window lists a Vexa 5 there for
        // Configure to find.
        v5.registerAsComPort(Port);
        test::ListVexa5(*window, Port);
        v5.unitBlock() = UnitImage();
        v5.sensorBlocks() = sensors;
        v5.nameLists() = Lists();
        SetInputBoxResponder([](const InputBoxCall&) { return std::optional<QString>(); });
    }
    void TearDown() override {
        SetInputBoxResponder({});
        // Clears a Cancel left by an interrupted-upload case, so the next test does not start out
        // cancelled.
        CancelRequested = false;
        UnloadForm<frmVexaConfig>();
        UnloadForm<frmDownload>();
        LinkTimeScale = 1.0;
    }

    // Configure with the dialog driven by `drive`; Upload unless it closes it.
    void Configure(const std::function<void(frmVexaConfig&)>& drive = {}, bool upload = true) {
        test::ModalResponderScope modal([&](QDialog& dialog) {
            if (auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) {
                if (drive) drive(*form);
                (upload ? form->CB[1] : form->CB[2])->click();
            }
            return 0;
        });
        window->RunOperation(frmDownload::Operation::Configure);
    }

    QList<QByteArray> Frames() const { return v5.base().frames(); }
    QList<QByteArray> Requests() const { return v5.base().requests(); }
    bool PortOpen() const { return CommPort && CommPort->PortOpen(); }
    QString Status() const { return window->lbl_Inprogress->text(); }
    QString Boxes() const {
        QStringList texts;
        for (const MsgBoxCall& call : boxes.calls()) texts << call.title + ": " + call.prompt;
        return texts.join("\n");
    }
    // The images the instrument keeps, in the order the frames go.
    QList<QByteArray> Images() const {
        const QByteArray lists = Lists();
        // Seven images in frame order: unit, the four sensors, locations (first 240 bytes of the
        // lists) and users (the remaining 165).
        return QList<QByteArray>{UnitImage()} + sensors +
               QList<QByteArray>{lists.left(240), lists.mid(240)};
    }

    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    frmDownload* window = nullptr;
    Vexa5Instrument v5;
    QList<QByteArray> sensors{test::V5SensorImage("O2", 235, 195), test::V5SensorImage("LEL", 100),
                              test::V5SensorImage("CO", 350), test::V5SensorImage("H2S", 100)};
};

TEST_F(Vexa5ConfigureTest, AnUploadWithoutEditsGivesTheInstrumentItsImagesBackByteForByte) {
    Configure();

    // One request each for the unit, the sensor data and the lists, then EX to end the session.
    EXPECT_EQ(Requests(), (QList<QByteArray>{"UO", "UC", "UL", "EX"}));
    const QList<QByteArray> images = Images();
    ASSERT_EQ(Frames().size(), images.size());
    for (int i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(test::FramePayload(Frames()[i]), images[i]);
    }
    // The last frame, the users list, ends with byte 3; the frames before it end otherwise.
    EXPECT_EQ(Frames().last().right(1), QByteArray(1, char(0x03)));
    EXPECT_EQ(Status().trimmed(), "Vexa 5 Configuration Upload Successful");
    EXPECT_FALSE(PortOpen());
}

// One edit of each kind changes its own bytes and no other.
struct EditCase {
    const char* name;
    std::function<void(frmVexaConfig&)> edit;
    // frame indexes Images(): 0 is the unit, 1 to 4 the sensors in O2, LEL, TOX1, TOX2 order, 5
    // the locations and 6 the users.
    int frame;
    int offset, length;
};

class Vexa5ConfigureEditTest : public Vexa5ConfigureTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(Vexa5ConfigureEditTest, ChangesExactlyItsBytes) {
    Configure(GetParam().edit);
    const QList<QByteArray> images = Images();
    ASSERT_EQ(Frames().size(), images.size());
    std::set<int> changedFrames;
    for (int i = 0; i < images.size(); ++i) {
        const QByteArray sent = test::FramePayload(Frames()[i]);
        // Any differing byte outside the case's range fails. The set of changed frames must then
        // be exactly the case's frame, so an edit that changed nothing also fails.
        for (int b = 0; b < sent.size(); ++b) {
            if (sent[b] == images[i][b]) continue;
            changedFrames.insert(i);
            EXPECT_TRUE(i == GetParam().frame && b >= GetParam().offset && b < GetParam().offset + GetParam().length)
                << "frame " << i << " byte " << b;
        }
    }
    EXPECT_EQ(changedFrames, std::set<int>{GetParam().frame});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Vexa5ConfigureEditTest,
    ::testing::Values(
        EditCase{"ToxCeiling", [](frmVexaConfig& f) { ASSERT_TRUE(test::TypeAndLeave(f.Sspn_TOX1_Ceiling_Alarm, "40")); },
                 3, test::V5SensorAt::Ceiling, 2},
        EditCase{"O2Low", [](frmVexaConfig& f) { ASSERT_TRUE(test::TypeAndLeave(f.Sspn_O2_Low_Alarm, "18.0")); }, 1,
                 test::V5SensorAt::Low, 2},
        EditCase{"ClockHour", [](frmVexaConfig& f) { test::Press(f.spn_Time_Hr, true); }, 0,
                 test::V5UnitAt::Clock + 2, 1},
        EditCase{"ServiceDueDay", [](frmVexaConfig& f) { test::Press(f.spn_O2_SS_Due_Date_Day, true); }, 1,
                 test::V5SensorAt::ServiceDue, 4},
        EditCase{"UnitID", [](frmVexaConfig& f) { test::TypeInto(f.txt_Serial_Number, "77"); }, 0,
                 test::V5UnitAt::Word0, 2},
        EditCase{"UserName",
                 [](frmVexaConfig& f) {
                     f.UserList().SelectItem(1);
                     // List item 1 is the second user, bytes 15 to 29 of the users payload; item 0
                     // is Ann.
                     f.cbo_UserList->setItemText(1, "Bob");
                 },
                 6, 15, 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Vexa5ConfigureTest, CancelSendsNoFrameAndEndsTheSession) {
    // Closing the form still ends the session with EX and closes the port, but sends no frame.
    Configure({}, false);
    EXPECT_TRUE(Frames().isEmpty());
    EXPECT_EQ(Requests().last(), "EX");
    EXPECT_EQ(Status().trimmed(), "Vexa 5 Configuration Unchanged");
    EXPECT_FALSE(PortOpen());
}

// The toxic frames name this instrument's gases, on the first Configure of a
// run and after another instrument's data named other gases.
TEST_F(Vexa5ConfigureTest, TheToxicFramesNameThisInstrumentsGases) {
    for (const char* namedBefore : {"", "SO2"}) {
        SCOPED_TRACE(namedBefore);
        // Whatever gas names the globals hold beforehand, the titles must come from this unit's CO
        // and H2S sensors.
        GasNameTOX1 = GasNameTOX2 = GasNameTOX3 = QString::fromLatin1(namedBefore);
        QStringList frames;
        Configure([&frames](frmVexaConfig& f) { frames << f.fra_TOX1Alarms->title() << f.fra_TOX2Alarms->title(); },
                  false);
        EXPECT_EQ(frames, (QStringList{"CO Sensor", "H2S Sensor"}));
    }
}

TEST_F(Vexa5ConfigureTest, ARefusedOtpRequestShowsNoVersionAndGoesOn) {
    // The refused request leaves the OTP label at "N/A", yet the read and all seven frames still
    // go through.
    v5.base().injectFault(Fault::RefuseRequest);
    QString otp;
    Configure([&otp](frmVexaConfig& f) { otp = f.lbl_OTP_Version->text(); });
    EXPECT_EQ(otp, "OTP:  N/A");
    EXPECT_EQ(Frames().size(), 7);
}

TEST_F(Vexa5ConfigureTest, TheListsAreAskedForAgainOnlyWhileNothingAnswers) {
    // The simulator stays silent after UC. UL goes out three times before the lists come, and all
    // seven frames are still sent.
    v5.ignoreRequestsAfter("UC", 2);
    Configure();
    EXPECT_EQ(Requests(), (QList<QByteArray>{"UO", "UC", "UL", "UL", "UL", "EX"}));
    EXPECT_EQ(Frames().size(), 7);
}

TEST_F(Vexa5ConfigureTest, ANakToTheListRequestEndsTheReadAtOnce) {
    // A refused list request is not repeated: EX follows at once, no frame is sent, and a
    // lost-contact message is shown.
    v5.ignoreRequestsAfter("UC", 1, Fault::RefuseRequest);
    Configure();
    EXPECT_EQ(Requests(), (QList<QByteArray>{"UO", "UC", "UL", "EX"}));
    EXPECT_TRUE(Frames().isEmpty());
    EXPECT_TRUE(Boxes().contains("Lost Contact with Instrument"));
    EXPECT_FALSE(PortOpen());
}

// An upload cut short says what the instrument may now hold; Cancel counts
// only until the first frame goes, and the control shows it.
class Vexa5InterruptedUploadTest : public Vexa5ConfigureTest,
                                   public ::testing::WithParamInterface<test::DockedInterruption> {};

TEST_P(Vexa5InterruptedUploadTest, SaysWhatTheInstrumentMayHold) {
    const test::DockedInterruption& c = GetParam();
    test::CancelWatch watch(c, v5.base(), *window);
    Configure([&](frmVexaConfig&) {
        // A negative cancelAtFrame clicks Cancel before any frame goes, when Cancel still stops
        // the upload.
        if (c.cancelAtFrame < 0) window->CB_Cancel->click();
    });

    test::ExpectToldWhatTheInstrumentMayHold(c, watch, v5.base(), *window, boxes.calls(), "Vexa 5");
}

std::vector<test::DockedInterruption> Interruptions() {
    // The shared cases for seven frames, plus one for the location list.
    std::vector<test::DockedInterruption> cases = test::CommonInterruptions("Vexa 5", 7, 2);
    // The location list silent: the one resend, and the message names what came before it.
    cases.push_back({.name = "SilentAtTheLocationList",
                     .endAtFrame = 6,
                     .frames = 7,
                     .boxEnd = "Could NOT send LOCATION List to Vexa 5...\r\n\r\nWritten to the instrument before "
                               "the upload stopped: the unit data, the O2 sensor data, the LEL sensor data, the TOX1 "
                               "sensor data, the TOX2 sensor data.\r\nSent but not acknowledged, so it may have been "
                               "written: the location list."});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, Vexa5InterruptedUploadTest, ::testing::ValuesIn(Interruptions()),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Vexa5ConfigureTest, ABadSensorFrameSumIsSentAgain) {
    // The O2 frame is refused once as if its sum were wrong.
    v5.base().setFrameJudge([this](const QByteArray&, bool) {
        // Refuses while the second frame (the O2 sensor, after the unit) is the latest received,
        // and accepts every other frame.
        return v5.base().frames().size() == 2 ? sim::DockedInstrument::Nak : sim::DockedInstrument::Ack;
    });
    Configure();
    ASSERT_EQ(Frames().size(), 8);
    // The resent O2 frame is identical to the refused one, and the upload still ends successfully
    // after eight frames.
    EXPECT_EQ(Frames()[1], Frames()[2]);
    EXPECT_EQ(Status().trimmed(), "Vexa 5 Configuration Upload Successful");
}

TEST_F(Vexa5ConfigureTest, AValueTheFieldCannotHoldSendsNothing) {
    // 70000 does not fit the sensor's 16-bit field. The upload is refused before any frame, with a
    // message naming the TOX1 levels, and the session still ends with EX.
    Configure([](frmVexaConfig&) { V5TOX1Sensor.CeilingAlarm = 70000; });
    EXPECT_TRUE(Frames().isEmpty());
    EXPECT_TRUE(Boxes().contains("TOX1 sensor's levels")) << Boxes().toStdString();
    EXPECT_TRUE(Requests().contains("EX"));
    EXPECT_FALSE(PortOpen());
}

TEST_F(Vexa5ConfigureTest, ADualSensorInTheFirstToxPlaceIsReadAndSentFifth) {
    // A dual H2SX sensor in TOX1 brings a fifth block, the H2S second channel, which is read as
    // TOX3 in slot 1 and sent after the four sensor frames, as frame 5.
    sensors[2] = test::V5SensorImage("H2SX", 350);
    sensors << test::V5SensorImage("H2S", 100);
    v5.sensorBlocks() = sensors;
    Configure();
    EXPECT_TRUE(V5TOX3Present);
    EXPECT_EQ(V5TOX3Slot, 1);
    ASSERT_EQ(Frames().size(), 8);
    EXPECT_EQ(test::FramePayload(Frames()[5]), sensors[4]);
}

}  // namespace
