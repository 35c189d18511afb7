#pragma once
// The ways a docked configuration upload is cut short, for the families'
// tables: Cancel pressed before the upload writes or while a frame awaits
// its answer, and the instrument falling silent or the line going dead as a
// frame arrives.
#include <gtest/gtest.h>

#include <QLabel>
#include <QList>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/SerialPort.h"
#include "sim/lib/DockedInstrument.h"

namespace fenlor::test {

struct DockedInterruption {
    const char* name;
    int cancelAtFrame = 0;  // -1: pressed before Upload; n: as the nth frame arrives; 0: never
    int endAtFrame = 0;     // the frame at which the instrument stops answering (0: it does not)
    sim::DockedInstrument::FrameEnd end = sim::DockedInstrument::FrameEnd::Silence;
    int frames = 0;          // the frames the instrument heard, resends counted
    QString boxEnd = {};     // how the upload's message ends; empty: the upload succeeds
};

// The cases every docked family meets alike, for a `model` that sends
// `frames` frames in all and its unit frame up to `unitTries` times, with
// its O2 and LEL sensors fitted.
inline std::vector<DockedInterruption> CommonInterruptions(const QString& model, int frames, int unitTries) {
    const QString mayHave = QStringLiteral("Sent but not acknowledged, so it may have been written: ");
    return {
        {.name = "CancelBeforeAnyWrite",
         .cancelAtFrame = -1,
         .boxEnd = "Connection Interrupted by User!\r\n\r\nNothing was written to the instrument."},
        {.name = "CancelAwaitingTheFirstAnswer", .cancelAtFrame = 1, .frames = frames},
        {.name = "SilentFromTheFirstFrame",
         .endAtFrame = 1,
         .frames = unitTries,
         .boxEnd = "Could not Send UNIT Configuration Data..." + model + "...\r\n\r\n" + mayHave + "the unit data."},
        {.name = "LineLostAtTheLELFrame",
         .endAtFrame = 3,
         .end = sim::DockedInstrument::FrameEnd::HangUp,
         .frames = 3,
         .boxEnd = "Lost Contact with Instrument...\r\n\r\nWritten to the instrument before the upload stopped: the "
                   "unit data, the O2 sensor data.\r\n" + mayHave + "the LEL sensor data."},
    };
}

// Sets the instrument up for `c`, and watches the window's Cancel control as
// each frame arrives: whether it could be pressed then, and the press `c`
// asks for.
class CancelWatch {
public:
    CancelWatch(const DockedInterruption& c, sim::DockedInstrument& instrument, frmDownload& window) {
        if (c.endAtFrame > 0) instrument.endAtFrame(c.endAtFrame, c.end);
        auto heard = std::make_shared<qsizetype>(0);
        QObject::connect(&instrument, &sim::DockedInstrument::requestHeard, &context_,
                         [this, heard, &c, &instrument, &window](const QByteArray&) {
                             if (instrument.frames().size() == *heard) return;  // a request, not a frame
                             *heard = instrument.frames().size();
                             enabledAtFrames << window.CB_Cancel->isEnabled();
                             if (*heard == c.cancelAtFrame) window.CB_Cancel->click();
                         });
    }
    // The Cancel control as each frame arrived: true where it could be pressed.
    QList<bool> enabledAtFrames;

private:
    QObject context_;  // ends the watch with it
};

// What every docked family's upload leaves after `c`: the frames the
// instrument heard, Cancel held off while they went and given back, the port
// closed, and either success or a red failure whose message ends as `c`
// says, the session ended where the line still stands.
inline void ExpectToldWhatTheInstrumentMayHold(const DockedInterruption& c, const CancelWatch& watch,
                                               const sim::DockedInstrument& instrument, const frmDownload& window,
                                               const QList<MsgBoxCall>& boxes, const QString& model) {
    EXPECT_EQ(instrument.frames().size(), c.frames);
    EXPECT_FALSE(watch.enabledAtFrames.contains(true)) << "Cancel could be pressed while frames went";
    EXPECT_TRUE(window.CB_Cancel->isEnabled());
    EXPECT_FALSE(CommPort && CommPort->PortOpen());
    QString told;
    for (const MsgBoxCall& box : boxes)
        if ((box.buttons & 0x70) == Mb::Critical) told += box.prompt + "\n";
    const QString status = window.lbl_Inprogress->text().trimmed();
    if (c.boxEnd.isEmpty()) {
        EXPECT_EQ(status, model + " Configuration Upload Successful");
        EXPECT_TRUE(told.isEmpty()) << told.toStdString();
        return;
    }
    EXPECT_TRUE(told.contains(c.boxEnd + "\n")) << told.toStdString();
    EXPECT_EQ(window.lbl_Inprogress->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(status.contains("Successful"));
    if (c.end == sim::DockedInstrument::FrameEnd::HangUp) EXPECT_FALSE(instrument.requests().contains("EX"));
    else EXPECT_EQ(instrument.requests().last(), "EX");
}

}  // namespace fenlor::test
