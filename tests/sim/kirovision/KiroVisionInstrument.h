#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace romsmith::sim {

class Carrier;

// A simulated KiroVision EX in its flash loader. The protocol core reads the
// byte stream of any carrier it is attached to (pseudo-terminal, infrared
// socket, later a dock): "ENQ", "VFL" + version, 133-byte "WEP" page writes
// assembled across reads and checked for order, length and sum, and "PFM",
// which checks the image it holds and adopts the image's version. Switches
// make it misbehave the ways a real instrument on a real line can.
class KiroVisionInstrument : public QObject {
    Q_OBJECT
public:
    static constexpr int PageCount = 486;
    static constexpr int PageDataSize = 126;
    static constexpr int ImageFileSize = 61186;

    explicit KiroVisionInstrument(QObject* parent = nullptr);

    // Serves this carrier: its bytes are heard, replies go back through it.
    void attach(Carrier* carrier);

    void setFlashVersion(const QByteArray& version) { version_ = version; }
    QByteArray flashVersion() const { return version_; }
    // "PFM" then also checks that the pages hold exactly this file.
    void expectImage(const QByteArray& file) { expected_ = file; }
    // Each reply waits for the wire time of its command and itself (0: none).
    void setBaudRate(int baud) { baud_ = baud; }

    // Switches. "times" counts commands met; -1 means every time.
    void setSilentToEnquiry(int times) { silentEnq_ = times; }
    void nakPage(int page, int times) { nakPages_[page] = times; }
    void echoWrongOnPage(int page) { wrongEcho_[page] = 1; }
    void silentOnPage(int page, int times) { silentPages_[page] = times; }
    // Replies to the next `replies` pages arrive in two pieces: "AC", a
    // pause, then "K" + echo (-1: every page).
    void splitPageReplies(int replies) { splitReplies_ = replies; }
    // "PFM" is answered "ACK" instead of "ACKBYE".
    void answerProgramWithAck(bool ack) { ackToProgram_ = ack; }
    // The line goes dead when this page arrives (-1: never).
    void dropLineAtPage(int page) { dropAtPage_ = page; }
    // An unasked "ACK" this long after the version answer (-1: none).
    void sendStrayAckAfterVersion(int delayMs) { strayAckMs_ = delayMs; }

    // What was heard, in order: the three letters of each command.
    const QList<QByteArray>& commandLetters() const { return letters_; }
    int count(const QByteArray& letters) const { return int(letters_.count(letters)); }
    // The page numbers of the page writes heard, in order.
    const QList<int>& pagesHeard() const { return pagesHeard_; }
    // The bytes the pages wrote, 486 x 126.
    const QByteArray& image() const { return image_; }
    bool programmed() const { return programmed_; }
    // Protocol faults it noticed (out-of-order page, bad sum, short page ...).
    const QStringList& faults() const { return faults_; }

signals:
    void commandHeard(const QByteArray& letters);

private:
    void hear(const QByteArray& bytes);
    bool takeCommand();
    void handle(const QByteArray& command);
    void handlePage(const QByteArray& command);
    void handleProgram();
    QByteArray pageReply(int echo) const;
    bool takeSwitch(QHash<int, int>& table, int page);
    void reply(const QByteArray& bytes, int commandBytes);
    void sendNow(const QByteArray& bytes);

    Carrier* carrier_ = nullptr;
    QByteArray version_ = "1.25";
    QByteArray expected_;
    int baud_ = 0;
    QByteArray input_;
    QTimer shortCommand_;  // a page write that stops short is answered NAK

    int silentEnq_ = 0;
    QHash<int, int> nakPages_, wrongEcho_, silentPages_;
    int splitReplies_ = 0;
    bool ackToProgram_ = false;
    int dropAtPage_ = -1;
    int strayAckMs_ = -1;

    QByteArray image_;
    QList<bool> written_;
    int lastPage_ = -1;
    bool programmed_ = false;
    QList<QByteArray> letters_;
    QList<int> pagesHeard_;
    QStringList faults_;
    qint64 wireFreeAtUs_ = 0;
};

}  // namespace romsmith::sim
