/*
 * Simulates an instrument on the far end of a Carrier that answers three-letter commands: ENQ,
 * VFL, WEP carrying one page, and PFM to program. Incoming bytes gather in input_, noise bytes are
 * dropped, and each whole command goes to handle, which records it and answers through reply.
 * Pages must arrive in order with a valid 16-bit sum, and PFM checks the assembled image and takes
 * the new version from its trailer. Test switches can silence, refuse, mis-echo or hang up on
 * chosen commands, and reply can pace answers at a baud rate or split them in two.
 */
#include "sim/kirovision/KiroVisionInstrument.h"

#include <QElapsedTimer>

#include "sim/kirovision/Carriers.h"

namespace romsmith::sim {

namespace {

constexpr int kPageCommandSize = 133;
// Long enough that a page split by a carrier and delayed by a busy machine
// still arrives whole; Romsmith's own page time-out is far longer.
constexpr int kShortCommandMs = 2000;
// The second piece of a reply cut in two follows after this pause: apart
// on the line, yet well inside Romsmith's quiet time.
constexpr int kSplitPauseMs = 3;
constexpr int kTrailerOffset = 61124;
constexpr int kVersionInTrailer = 20;
const QList<QByteArray> kCommands = {"ENQ", "VFL", "WEP", "PFM"};

// True while the first three bytes (or fewer) start a known command, so a partial "WE" waits for
// more while "x" counts as noise.
bool IsCommandStart(const QByteArray& bytes) {
    for (const QByteArray& command : kCommands)
        if (command.startsWith(bytes.left(3))) return true;
    return false;
}

// Plain byte sum, wrapping at 65536.
quint16 Sum16(const QByteArray& bytes) {
    quint16 sum = 0;
    for (const char byte : bytes) sum = quint16(sum + quint8(byte));
    return sum;
}

qint64 NowUs() {
    // The clock starts on first use, and later calls measure from then.
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock.nsecsElapsed() / 1000;
}

}  // namespace

KiroVisionInstrument::KiroVisionInstrument(QObject* parent)
    : QObject(parent), image_(PageCount * PageDataSize, '\0'), written_(PageCount, false) {
    shortCommand_.setSingleShot(true);
    shortCommand_.setInterval(kShortCommandMs);
    // A partial command left for kShortCommandMs is dropped and refused, and the refusal's pacing
    // counts no command bytes.
    connect(&shortCommand_, &QTimer::timeout, this, [this] {
        faults_ << QString("short command of %1 bytes").arg(input_.size());
        input_.clear();
        reply("NAK", 0);
    });
}

void KiroVisionInstrument::attach(Carrier* carrier) {
    carrier_ = carrier;
    connect(carrier, &Carrier::received, this, &KiroVisionInstrument::hear);
}

void KiroVisionInstrument::hear(const QByteArray& bytes) {
    // The timer restarts only when bytes remain, so the time-out is measured from the last
    // arrival.
    shortCommand_.stop();
    input_ += bytes;
    while (takeCommand()) {
    }
    if (!input_.isEmpty()) shortCommand_.start();
}

// Takes one whole command off the input; false when it must wait for more.
bool KiroVisionInstrument::takeCommand() {
    while (!input_.isEmpty() && !IsCommandStart(input_)) {
        faults_ << QString("noise byte %1").arg(quint8(input_[0]));
        input_.remove(0, 1);
    }
    if (input_.size() < 3) return false;
    // A page command is 133 bytes: the letters, two page-number bytes, the data, and a two-byte
    // sum in bytes 131 and 132. Every other command is just its three letters.
    const int size = input_.startsWith("WEP") ? kPageCommandSize : 3;
    if (input_.size() < size) return false;
    const QByteArray command = input_.left(size);
    input_.remove(0, size);
    handle(command);
    return true;
}

void KiroVisionInstrument::handle(const QByteArray& command) {
    const QByteArray letters = command.left(3);
    letters_ << letters;
    emit commandHeard(letters);
    if (letters == "ENQ") {
        // silentEnq_ ignores that many ENQs, or every ENQ when negative.
        if (silentEnq_ != 0) {
            if (silentEnq_ > 0) --silentEnq_;
            return;
        }
        reply("ACK", 3);
    } else if (letters == "VFL") {
        reply("ACK" + version_, 3);
        // The stray ACK goes straight out through sendNow, bypassing the pacing.
        if (strayAckMs_ >= 0) QTimer::singleShot(strayAckMs_, this, [this] { sendNow("ACK"); });
    } else if (letters == "WEP") {
        handlePage(command);
    } else {
        // Only PFM reaches this branch, since takeCommand passes nothing but whole known letters.
        handleProgram();
    }
}

// A page's entry counts how many more times the switch applies. A negative count applies every
// time; zero or no entry never applies.
bool KiroVisionInstrument::takeSwitch(QHash<int, int>& table, int page) {
    auto entry = table.find(page);
    if (entry == table.end() || entry.value() == 0) return false;
    if (entry.value() > 0) --entry.value();
    return true;
}

void KiroVisionInstrument::handlePage(const QByteArray& command) {
    // The page number is big-endian in bytes 3 and 4.
    const int page = quint8(command[3]) * 256 + quint8(command[4]);
    pagesHeard_ << page;
    // Hangs up before any reply, so the page gets no answer.
    if (page == dropAtPage_) {
        carrier_->hangUp();
        return;
    }
    if (takeSwitch(silentPages_, page)) return;
    if (takeSwitch(nakPages_, page)) {
        reply("NAK", kPageCommandSize);
        return;
    }
    const QByteArray data = command.mid(5, PageDataSize);
    const quint16 sent = quint16(quint8(command[131]) << 8 | quint8(command[132]));
    if (Sum16(data) != sent) {
        faults_ << QString("bad sum on page %1").arg(page);
        reply("NAK", kPageCommandSize);
        return;
    }
    // A page is the next one, or the last one again (its answer was lost).
    if (page >= PageCount || (page != lastPage_ + 1 && page != lastPage_)) {
        faults_ << QString("page %1 out of order after %2").arg(page).arg(lastPage_);
        reply("NAK", kPageCommandSize);
        return;
    }
    image_.replace(page * PageDataSize, PageDataSize, data);
    written_[page] = true;
    lastPage_ = page;
    // wrongEcho_ makes the answer name the following page.
    reply(pageReply(takeSwitch(wrongEcho_, page) ? page + 1 : page), kPageCommandSize);
}

QByteArray KiroVisionInstrument::pageReply(int echo) const {
    return QByteArray("ACK") + char(echo >> 8) + char(echo & 0xFF);
}

void KiroVisionInstrument::handleProgram() {
    if (ackToProgram_) {
        reply("ACK", 3);
        return;
    }
    // The image is accepted only if every page was written since the last programming, all bytes
    // past ImageFileSize are zero, and the file matches expected_ unless none was set.
    const bool allPages = !written_.contains(false);
    const bool padded = image_.mid(ImageFileSize) == QByteArray(image_.size() - ImageFileSize, '\0');
    const bool asExpected = expected_.isEmpty() || image_.left(ImageFileSize) == expected_;
    if (!allPages || !padded || !asExpected) {
        faults_ << QString("image refused: all pages %1, zero padding %2, the file %3")
                       .arg(allPages)
                       .arg(padded)
                       .arg(asExpected);
        reply("NAK", 3);
        return;
    }
    // On success the version comes from the image's trailer and the page state is reset for a new
    // upload; a refusal keeps the page state.
    version_ = image_.mid(kTrailerOffset + kVersionInTrailer, 4);
    programmed_ = true;
    lastPage_ = -1;
    written_.fill(false);
    reply("ACKBYE", 3);
}

void KiroVisionInstrument::reply(const QByteArray& bytes, int commandBytes) {
    // Only five-byte ACK replies, such as page answers, are split, and splitReplies_ counts down
    // like the page switches.
    const bool splitting = splitReplies_ != 0 && bytes.size() == 5 && bytes.startsWith("ACK");
    if (splitting && splitReplies_ > 0) --splitReplies_;
    if (baud_ <= 0 && !splitting) {
        sendNow(bytes);
        return;
    }
    // Paced: the command and the reply each take their wire time, one after
    // the other on a half-duplex line. Kept in microseconds so that timer
    // rounding does not add up over hundreds of pages.
    qint64 atUs = NowUs();
    if (baud_ > 0) {
        // The wire carries ten bits per byte. At 9600 baud a page command and its five-byte answer
        // take (133 + 5) * 10 * 1000000 / 9600 = 143750 microseconds. Each reply starts no earlier
        // than the previous one ended.
        wireFreeAtUs_ = qMax(wireFreeAtUs_, atUs) + (commandBytes + bytes.size()) * 10 * 1000000LL / baud_;
        atUs = wireFreeAtUs_;
    }
    const int delay = int(qMax<qint64>(0, atUs - NowUs()) / 1000);
    if (!splitting) {
        QTimer::singleShot(delay, Qt::PreciseTimer, this, [this, bytes] { sendNow(bytes); });
        return;
    }
    // The first two bytes go out, then the rest follows kSplitPauseMs later.
    QTimer::singleShot(delay, Qt::PreciseTimer, this, [this, bytes] { sendNow(bytes.left(2)); });
    QTimer::singleShot(delay + kSplitPauseMs, Qt::PreciseTimer, this, [this, bytes] { sendNow(bytes.mid(2)); });
}

void KiroVisionInstrument::sendNow(const QByteArray& bytes) {
    // With no carrier attached, replies are dropped.
    if (carrier_) carrier_->write(bytes);
}

}  // namespace romsmith::sim
