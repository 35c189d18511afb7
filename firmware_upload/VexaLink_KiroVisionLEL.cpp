/*
 * Runs the KiroVision EX flash loader's exchange over a TVexaLink. Pure functions judge page and
 * program replies, and TKiroVisionLEL drives a state machine whose awaiting_ decides which reply
 * the link's callbacks are taken for. Connect installs the link handlers and starts with ENQ, then
 * VFL; SendEEPage and SendProgFlash each replace the receive handler and reset the resend count.
 * Send keeps the pending message, so a bad reply or a timeout can repeat it through Resend, which
 * gives up after MaxResends.
 */
#include "VexaLink_KiroVisionLEL.h"

#include "VexaLink.h"
#include "platform/Boxes.h"

namespace romsmith {

namespace {

constexpr int kEchoBytes = 2;

qsizetype AckAt(const QByteArray& reply) { return reply.indexOf("ACK"); }

}  // namespace

PageReplyResult DecodePageReply(const QByteArray& reply, int pageSent) {
    const qsizetype ack = AckAt(reply);
    if (ack < 0 || reply.size() < ack + 3 + kEchoBytes) return {};
    // The echo is the page number, high byte first: ACK 01 2C reads as 300. Only the first ACK in
    // the reply is used.
    const int echo = quint8(reply[ack + 3]) * 256 + quint8(reply[ack + 4]);
    return {echo == pageSent ? PageReplyKind::Confirmed : PageReplyKind::WrongEcho, echo};
}

bool PageReplyComplete(const QByteArray& reply) {
    const qsizetype ack = AckAt(reply);
    // This is installed as the link's ReplyComplete while a page is pending; a NAK completes the
    // reply at once.
    return reply.contains("NAK") || (ack >= 0 && reply.size() >= ack + 3 + kEchoBytes);
}

bool ProgFlashReplyComplete(const QByteArray& reply) { return reply.contains("ACKBYE") || reply.contains("NAK"); }

TKiroVisionLEL::TKiroVisionLEL(QObject* parent) : QObject(parent) {}

void TKiroVisionLEL::Connect(bool flag) {
    if (!VexaLink) {
        MsgBox("No VexaLink Assigned!");
        return;
    }
    if (!flag) {
        CloseLink();
        return;
    }
    awaiting_ = Awaiting::Enquiry;
    resends_ = 0;
    // Connect(true) comes back here through LinkUp once the link is up, so the ENQ goes out on
    // that second, connected pass.
    if (VexaLink->Connected()) {
        VexaLink->OnTimeOut = [this](int) { LinkTimeOut(); };
        VexaLink->OnReceiveMsg = [this](const QByteArray& reply) { ConnectReply(reply); };
        Send(Awaiting::Enquiry, "ENQ", EnquiryTimeOut);
        return;
    }
    VexaLink->InstrumentType = TVexaType::tpKiroVisionLEL;
    VexaLink->OnLinkUp = [this](bool status) { LinkUp(status); };
    VexaLink->OnLinkDown = [this](bool status) { LinkDown(status); };
    VexaLink->SetConnected(true);
}

void TKiroVisionLEL::CloseLink() {
    awaiting_ = Awaiting::Nothing;
    if (VexaLink->Connected()) VexaLink->SetConnected(false);
}

void TKiroVisionLEL::Send(Awaiting awaiting, const QByteArray& message, int timeOut) {
    awaiting_ = awaiting;
    message_ = message;
    timeOut_ = timeOut;
    // Enquiry and version replies get no completeness test; an empty function is installed for
    // them.
    VexaLink->ReplyComplete = awaiting == Awaiting::Page      ? PageReplyComplete
                              : awaiting == Awaiting::Program ? ProgFlashReplyComplete
                                                              : std::function<bool(const QByteArray&)>();
    VexaLink->SendMsg(message, timeOut);
}

// The pending message again, or, after its tenth resend, the end.
void TKiroVisionLEL::Resend() {
    // resends_ counts only repeats: with MaxResends 10, a message is sent at most 11 times before
    // GiveUp.
    if (resends_ >= MaxResends) {
        GiveUp();
        return;
    }
    ++resends_;
    Send(awaiting_, message_, timeOut_);
}

void TKiroVisionLEL::GiveUp() {
    const Awaiting failed = awaiting_;
    awaiting_ = Awaiting::Nothing;
    VexaLink->ReplyComplete = {};
    // A failed program command is reported through OnProgFlashSent with 1 and leaves the link
    // open; the other failures show a box and close the link.
    if (failed == Awaiting::Program) {
        if (OnProgFlashSent) OnProgFlashSent(1);
        return;
    }
    if (failed == Awaiting::Page)
        MsgBox(QString("Page %1 was not confirmed after %2 retries!").arg(LastPageNumber).arg(MaxResends),
               QMessageBox::Ok, QMessageBox::Warning);
    else
        MsgBox("The instrument did not report its flash version!", QMessageBox::Ok, QMessageBox::Warning);
    CloseLink();
}

void TKiroVisionLEL::ConnectReply(const QByteArray& reply) {
    // An answer to ENQ without ACK is ignored here; LinkTimeOut asks again.
    if (awaiting_ == Awaiting::Enquiry && reply.contains("ACK")) {
        resends_ = 0;
        Send(Awaiting::Version, "VFL", CommandTimeOut);
    } else if (awaiting_ == Awaiting::Version && reply.contains("ACK")) {
        // From here until the next connect, connect replies are ignored: a
        // late or stray "ACK" must not start a second upload.
        awaiting_ = Awaiting::Nothing;
        // The version text is everything after the first ACK.
        flashVersion_ = reply.mid(AckAt(reply) + 3);
        onLine_ = true;
        if (OnIsOnline) OnIsOnline(true);
    } else if (awaiting_ == Awaiting::Version) {
        Resend();
    }
}

void TKiroVisionLEL::SendEEPage(int page, const QByteArray& data) {
    // A page the instrument would write to the wrong place, or with the
    // wrong length, is never sent.
    const bool inBounds = page >= 0 && page < PageCountLimit;
    if (!inBounds || data.size() != PageDataBytes) {
        MsgBox(inBounds ? "Wrong data length" : "Page out of bounds!", QMessageBox::Ok, QMessageBox::Warning);
        CloseLink();
        return;
    }
    LastPageNumber = page;
    LastPageData = data;
    resends_ = 0;
    pageErrorShown_ = false;
    VexaLink->OnReceiveMsg = [this](const QByteArray& reply) { PageReply(reply); };
    // Example: page 300 goes out as WEP, then 01 2C, then the 128 data bytes, 133 bytes in all.
    Send(Awaiting::Page, "WEP" + QByteArray(1, char(page / 256)) + char(page % 256) + data, CommandTimeOut);
}

void TKiroVisionLEL::PageReply(const QByteArray& reply) {
    if (awaiting_ != Awaiting::Page) return;
    const PageReplyResult result = DecodePageReply(reply, LastPageNumber);
    if (result.kind == PageReplyKind::Confirmed) {
        awaiting_ = Awaiting::Nothing;
        if (OnSentEEPage) OnSentEEPage(0);
        return;
    }
    // The wrong-echo box appears once per page; later wrong echoes, like NAKs and noise, only lead
    // to a resend.
    if (result.kind == PageReplyKind::WrongEcho && !pageErrorShown_) {
        pageErrorShown_ = true;
        MsgBox(QString("Page Error! %1=%2").arg(LastPageNumber).arg(result.echo), QMessageBox::Ok, QMessageBox::Warning);
        if (awaiting_ != Awaiting::Page) return;  // the link went down while the box was open
    }
    Resend();
}

void TKiroVisionLEL::SendProgFlash() {
    VexaLink->OnReceiveMsg = [this](const QByteArray& reply) { ProgFlashReply(reply); };
    resends_ = 0;
    // Without a connected link nothing is sent and OnProgFlashSent is not called.
    if (VexaLink->Connected()) Send(Awaiting::Program, "PFM", CommandTimeOut);
}

void TKiroVisionLEL::ProgFlashReply(const QByteArray& reply) {
    if (awaiting_ != Awaiting::Program) return;
    // A NAK, or any reply without ACKBYE, sends the command again.
    if (!reply.contains("ACKBYE")) {
        Resend();
        return;
    }
    awaiting_ = Awaiting::Nothing;
    if (OnProgFlashSent) OnProgFlashSent(0);
}

void TKiroVisionLEL::LinkTimeOut() {
    if (!VexaLink->Connected()) return;
    // While the user places the instrument, it is asked again and again;
    // a message it did not answer once it spoke is sent again, counted.
    if (awaiting_ == Awaiting::Enquiry) Send(Awaiting::Enquiry, "ENQ", EnquiryTimeOut);
    else if (awaiting_ != Awaiting::Nothing) Resend();
}

void TKiroVisionLEL::LinkUp(bool status) {
    // LinkUp(false) clears onLine_ without calling OnIsOnline.
    if (status) Connect(true);
    else onLine_ = false;
}

void TKiroVisionLEL::LinkDown(bool status) {
    if (status) {
        MsgBox("Unexpected Event!");
        return;
    }
    onLine_ = false;
    // With awaiting_ cleared, late replies are ignored by PageReply and ProgFlashReply, and a page
    // box that returns after this resends nothing.
    awaiting_ = Awaiting::Nothing;
    if (OnIsOnline) OnIsOnline(false);
}

}  // namespace romsmith
