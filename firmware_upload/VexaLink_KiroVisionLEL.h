#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

namespace romsmith {

class TVexaLink;

// How a reply to a page write reads: confirmed (the echo is the page sent),
// acknowledged with another page's echo, or not acknowledged at all (NAK,
// noise, an "ACK" without its two echo bytes).
enum class PageReplyKind { Confirmed, WrongEcho, Refused };
struct PageReplyResult {
    PageReplyKind kind = PageReplyKind::Refused;
    int echo = -1;
};
PageReplyResult DecodePageReply(const QByteArray& reply, int pageSent);
// A page reply is whole once "ACK" and both echo bytes, or "NAK", are in;
// a program reply once "ACKBYE" or "NAK" is in.
bool PageReplyComplete(const QByteArray& reply);
bool ProgFlashReplyComplete(const QByteArray& reply);

// The KiroVision EX flash loader over an instrument link: brings the
// instrument on line ("ENQ", then "VFL" for its flash version), writes
// pages ("WEP") and sends the program command ("PFM"). A page, command or
// request not confirmed is sent again, at most ten times; then the upload
// fails and the link closes.
class TKiroVisionLEL : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxResends = 10;
    static constexpr int EnquiryTimeOut = 5;   // seconds
    static constexpr int CommandTimeOut = 30;  // seconds
    static constexpr int PageCountLimit = 512;
    static constexpr int PageDataBytes = 128;

    explicit TKiroVisionLEL(QObject* parent = nullptr);

    TVexaLink* VexaLink = nullptr;

    // Error is 0 for a page; for the program command 0 success, 1 failure.
    std::function<void(int error)> OnSentEEPage;
    std::function<void(int error)> OnProgFlashSent;
    std::function<void(bool status)> OnIsOnline;

    bool OnLine() const { return onLine_; }
    QByteArray FlashVersionText() const { return flashVersion_; }

    void Connect(bool flag);
    void SendEEPage(int page, const QByteArray& data);
    void SendProgFlash();

private:
    // What the link's replies are taken for: the connect exchange, the last
    // page, the program command; after the version answer, nothing until
    // the next connect.
    enum class Awaiting { Enquiry, Version, Nothing, Page, Program };

    void Send(Awaiting awaiting, const QByteArray& message, int timeOut);
    void Resend();
    void GiveUp();
    void ConnectReply(const QByteArray& reply);
    void PageReply(const QByteArray& reply);
    void ProgFlashReply(const QByteArray& reply);
    void LinkTimeOut();
    void LinkUp(bool status);
    void LinkDown(bool status);
    void CloseLink();

    Awaiting awaiting_ = Awaiting::Nothing;
    QByteArray message_;  // the pending message, for resends
    int timeOut_ = 0;
    int resends_ = 0;
    bool pageErrorShown_ = false;
    bool onLine_ = false;
    QByteArray flashVersion_;
    QByteArray LastPageData;
    int LastPageNumber = -1;
};

}  // namespace romsmith
