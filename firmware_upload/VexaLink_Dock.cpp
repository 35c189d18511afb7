// The instrument link over a Tarn Express dock: the dock reports the
// instrument coming and going, and carries its bytes on its data channel.
#include <QMetaObject>

#include "USBPipe.h"
#include "VexaLink.h"
#include "platform/Timing.h"

namespace romsmith {

namespace {

// Turns of the event loop that let a freshly enabled dock settle.
constexpr int kSettleTurns = 1001;

}  // namespace

TTarnExpressDock* TVexaLink::Dock() const {
    if (TarnExpressDock) return TarnExpressDock;
    return DRTarnExpressDock;
}

void TVexaLink::OpenDockLink(TTarnExpressDock& dock) {
    // The handlers go in before slave mode is asked for: a dock that holds an
    // instrument reports it with its answer, and that report must not be lost.
    dock.OnInstrumentConnected = [this] { DockInstrumentConnected(); };
    dock.OnInstrumentDisconnected = [this] { DockInstrumentDisconnected(); };
    dock.OnRcvUserData = [this](const QByteArray& data) { DockUserData(data); };
    // A dock that goes away (its connections closed, its USB device pulled)
    // takes the instrument with it.
    dock.OnTCPClosed = [this] { DockInstrumentDisconnected(); };
    dock.OnUsbRemoved = [this] { DockInstrumentDisconnected(); };
    if (!dock.Enabled()) dock.SetEnabled(true);
    if (dock.Enabled() && dock.USBDevice()) dock.USBDevice()->SetHalted(false);
    for (int turn = 0; turn < kSettleTurns; ++turn) ProcessMessages();
    dock.SetSlaveMode(true);
}

// The dock may outlive the link: it is left with no handler of the link's.
void TVexaLink::ReleaseDock() {
    TTarnExpressDock* dock = Dock();
    if (!dock) return;
    dock->OnInstrumentConnected = {};
    dock->OnInstrumentDisconnected = {};
    dock->OnRcvUserData = {};
    dock->OnTCPClosed = {};
    dock->OnUsbRemoved = {};
}

// Link up and down reach the protocol on a later turn, as the poll brings
// them on the other carriers, never from inside the dock's parsing.
void TVexaLink::DockInstrumentConnected() {
    closing_ = false;
    if (connected_) return;
    connected_ = lastConnected_ = true;
    QMetaObject::invokeMethod(this, [this] {
        if (connected_ && OnLinkUp) OnLinkUp(true);
    }, Qt::QueuedConnection);
}

void TVexaLink::DockInstrumentDisconnected() {
    closing_ = false;
    if (!connected_) return;
    connected_ = lastConnected_ = false;
    replyTimer_.stop();
    quiet_.stop();
    reply_.clear();
    QMetaObject::invokeMethod(this, [this] {
        if (!connected_ && OnLinkDown) OnLinkDown(false);
    }, Qt::QueuedConnection);
}

void TVexaLink::DockUserData(const QByteArray& data) {
    replyTimer_.stop();
    if (connected_) ReceiveChunk(data);
}

// The dock's send waits while the window thread runs; a reply that comes
// meanwhile is held and handed on after the send, on a later turn, so the
// next message is never sent from inside this one.
void TVexaLink::SendOverDock(TTarnExpressDock& dock, const QByteArray& message, int timeOut) {
    ProcessMessages();
    if (!connected_) return;  // the instrument left meanwhile
    if (OnDebugSend) OnDebugSend(message);
    holdReplies_ = true;
    dock.SendUserData(message);
    holdReplies_ = false;
    if (!connected_) return;
    ArmReplyTimer(timeOut);
    if (reply_.isEmpty()) return;
    replyTimer_.stop();
    if (ReplyComplete && ReplyComplete(reply_))
        QMetaObject::invokeMethod(this, &TVexaLink::DeliverReply, Qt::QueuedConnection);
    else
        quiet_.start();
}

}  // namespace romsmith
