#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

class QFile;

namespace fenlor {
class SerialPort;
}

namespace fenlor {

// The docked instruments' serial exchange over the active serial port object
// (CommPort): write a string, wait for a number of bytes, and receive a
// checked block, answering it with ACK or NAK. The families build their own
// requests and decode their own blocks; these handle the buffers, the waits,
// the block sum and the tries, and report to the search-results window's
// status line and the communication trace.

constexpr char SerialAck = 6;
constexpr char SerialNak = 21;

// The data length and byte sum of the frame being sent, left here by the
// docked families' frame builders; the send trace shows them.
inline int FrameSize = 0;
inline qint32 FrameChecksum = 0;

// A checked block of n data bytes is n + 7 bytes: a four-byte head, the
// 16-bit sum of the data (high byte first), the data and an end byte. Only
// the sum and the data are examined here.
constexpr int CheckedBlockExtraBytes = 7;

// The sum of the bytes modulo 65536.
quint16 SerialBlockSum(const QByteArray& data);
// The sum a block carries in its fifth and sixth bytes, and the sum of its
// data bytes (the seventh up to the one before the last).
quint16 CarriedBlockSum(const QByteArray& block);
quint16 ComputedBlockSum(const QByteArray& block);

// What ReceiveSerialBytes gives back.
constexpr quint8 SerialReceived = 1;
constexpr quint8 SerialTimedOut = 255;

// Empties the port's input and output, then writes `output`. Emptying the
// output lets what went before (the ACK of the last block) leave first: it
// is never thrown away. Port errors are ignored (a closed port simply sends
// nothing). The second argument is not used.
void SendSerialBytes(const QByteArray& output, int unused = 0);

// Waits until `count` bytes are in and reads them into `input`; bytes that
// came after them stay in the port for the next receive. A poll is 100 ms
// (scaled by LinkTimeScale); the wait ends as soon as the bytes are in, and
// gives up after `tries` + 1 polls in vain, at Cancel or once the line is
// lost: what did come is read into `input` and dropped from the port.
// SerialReceived or SerialTimedOut.
quint8 ReceiveSerialBytes(QByteArray& input, int count, int tries);

// Receives one checked block of `count` data bytes (`count` + 7 in all)
// into `data`, with up to six tries: a block that does not come in `tries`
// polls, or comes with a wrong sum, is answered with NAK and awaited again;
// after a wrong sum `tries` becomes 100 (the caller's too), as the instrument
// may need long to send the block again. A good block is answered with ACK,
// and what the instrument sends after it (the next block of a transfer) is
// kept. Cancel and a port that has gone end the tries. `label` names the
// instrument in the trace. 1 for a good block, -1 when none came.
int ReceiveCheckedSerialBlock(const QString& label, QByteArray& data, int count, int& tries);

// ---- The docked models' requests and frames --------------------------------

constexpr char SerialEtx = 3;
constexpr char SerialEtb = 23;

// The 7-byte request: two letters, four NULs, ETX.
QByteArray DockedRequest(const char* letters);

// A lettered frame: the two letters, the payload length and its 16-bit sum
// (high bytes first), the payload and the end byte (ETB when another frame of
// the same transmission follows, else ETX). Leaves the length and sum in
// FrameSize and FrameChecksum for the trace.
QByteArray DockedFrame(const char* letters, const QByteArray& payload, char endByte);

// The payload of a checked block: the bytes from the seventh up to the one
// before the end byte.
QByteArray DockedReplyPayload(const QByteArray& block);

// How the instrument answered a request: only a lone ACK or NAK counts as
// one; anything else, or nothing, is no answer.
enum class DockedAnswer { Ack, Nak, None };

// Sends the request and waits for its one-byte answer with `polls` polls of
// 100 ms, clearing the COM lamps before and after.
DockedAnswer ExchangeDockedRequest(const char* letters, int polls);

// Sends a frame up to `tries` times, each answered within `polls` polls,
// with `pauseMs` (scaled) after a failed try; true on a lone ACK. Cancel
// ends the tries.
bool SendDockedFrame(const QByteArray& frame, int tries, int polls, int pauseMs);

// Ends a docked session: the "EX" request up to `tries` times, each after a
// pause of `pauseMs` (scaled; only after a failed try when `pauseBeforeFirst`
// is false), answered within `polls` polls. True when one was acknowledged.
// After a Cancel the instrument is still told the session is over, once and
// without pauses, with at most three polls for the answer; a line that is
// lost is told nothing.
bool EndDockedSession(int tries, int pauseMs, int polls, bool pauseBeforeFirst = true);

// ---- What the docked operations share ----------------------------------------

class frmDownload;

// Why a docked operation must stop now: the user pressed Cancel, or the
// port's line was lost (the device went away or the far end hung up).
enum class DockedStop { None, Cancelled, LineLost };
DockedStop DockedOperationStopped();

// Waits `milliseconds` (scaled by the link's time scale) while delivering
// events; Cancel or a lost line ends the wait early. True when the whole
// time passed.
bool DockedWait(int milliseconds);

// When the operation must stop (DockedOperationStopped), tells the user why:
// "Connection Interrupted by User!" and the red " Download Interrupted by
// User!", or the lost-contact box and the family's red `lostStatus`; an
// upload adds what it had `written`. True when it told; false when nothing
// stops the operation.
bool ReportDockedStop(frmDownload& window, const QString& lostStatus, const QString& written = {});

// The red status line of ReportDockedStop alone, for a stop already told
// whose line a later step wrote over; nothing when nothing stops.
void ShowDockedStopStatus(frmDownload& window, const QString& lostStatus);

// What a failed step tells the user: the box titled `title` (in an unattended
// run the line `log` in the results file, the box's text when empty) and the
// red status line; the box's text is traced with the brackets `trace` when
// they are given.
struct DockedFailure {
    QString box;
    QString title;
    QString status;
    QString log = {};
    QString trace = {};
};

// A step that failed once a docked session was open: the session ended with
// `endSession`, then the reason told, so the red line is the last word: a
// Cancel or a lost line as ReportDockedStop tells them (with the family's
// `lostStatus`), else `failure`. Always false.
bool FailDockedStep(frmDownload& window, const DockedFailure& failure, const std::function<void()>& endSession,
                    const QString& lostStatus);

// A failure's message: a critical box titled `title`, or in an unattended
// run the line `logText` (the box's text when empty) in the results file.
void ReportDockedFailure(const QString& text, const QString& title, const QString& logText = {});

// One wake-up poll on CommPort: `poll` goes out, then a wait of 100 ms
// (scaled; Cancel or a lost line ends it). True only when exactly one ACK
// came; whatever came is read and dropped. A port that has gone sends
// nothing: false at once.
bool DockedPollAnswered(char poll);

// A probe of the port scan whose line went away raises the lost-contact
// error, so the scan reports that port and goes on with the next.
void ThrowIfLineLost(const SerialPort& port);

// A port that would not open for a session: error 68 (the device is in use
// or gone) names the error and its description, any other the usual
// "already open or not available" text; titled "Communication Error".
void ReportDockedPortFailure(int number, const QString& description);

// Deletes and reopens a download's raw dump for writing; a dump that cannot
// be written is no reason to stop the download.
void StartDockedDump(QFile& file);

// Every way out of a docked operation: the port closed (one that has gone
// is closed enough, and its loss, told by now, forgotten), the lamps and
// progress bars put away, the connection lamp red and Cancel hidden.
void EndDockedOperation(frmDownload& window, const QString& modelName);

}  // namespace fenlor
