#include "sim/lib/VexaLiteInstrument.h"

#include <algorithm>

namespace fenlor::sim {

VexaLiteHalvexInstrument::VexaLiteHalvexInstrument(VexaLiteImage image)
    : line_(WireProfile::Unframed), image_(std::move(image)) {
    // The model byte follows the image, so a test may change it later.
    line_.setHandler("WHO", [this](const QByteArray&) { return QByteArray("ACK") + char(image_.model); });
    line_.setHandler("BIM", [this](const QByteArray&) {
        return QByteArray(image_.bimEchoes ? "ACKBIM" : "ACK");
    });
    line_.setHandler("VER", [this](const QByteArray&) { return "ACK" + image_.otpVersion; });
    line_.setHandler("VFL", [this](const QByteArray&) { return "ACK" + image_.flashVersion; });
    line_.setHandler("CKD", [this](const QByteArray&) { return checkDatalogger(); });
    line_.setHandler("RTC", [this](const QByteArray&) { return "ACK" + image_.clock; });
    line_.setHandler("RAE", [this](const QByteArray& arguments) {
        // Block number, then a byte the instrument ignores.
        if (arguments.size() != 2) return QByteArray("NAK");
        const auto block = image_.blocks.constFind(quint8(arguments[0]));
        return block == image_.blocks.constEnd() ? QByteArray("NAK") : "ACK" + *block;
    });
    line_.setHandler("RUL", [this](const QByteArray&) { return "ACK" + image_.lists; });
    line_.setHandler("RSS", [this](const QByteArray& arguments) { return readSession(arguments); });
    line_.setHandler("DSD", [this](const QByteArray& arguments) { return readRecords(arguments); });
    line_.setHandler("STC", [this](const QByteArray& arguments) {
        if (takeFault({Fault::EepromWriteError})) return QByteArray(EepromError);
        if (arguments.size() != 7) return QByteArray("NAK");
        image_.clock = arguments;
        clockWrites_.append(arguments);
        return QByteArray("ACK");
    });
    line_.setHandler("WAE", [this](const QByteArray& arguments) { return writeBlock(arguments); });
    line_.setHandler("WUL", [this](const QByteArray& arguments) {
        if (takeFault({Fault::EepromWriteError})) return QByteArray(EepromError);
        image_.lists = arguments;
        listWrites_.append(arguments);
        return QByteArray("ACK");
    });
    // STB and JMP are acknowledged by the line itself.
}

void VexaLiteHalvexInstrument::injectFault(Fault fault, int commands) {
    if (commands > 0) faults_.append({fault, commands});
}

std::optional<VexaLiteHalvexInstrument::Fault> VexaLiteHalvexInstrument::takeFault(
    std::initializer_list<Fault> wanted) {
    // A fault waits for a command it can apply to, so a test can queue a
    // block fault ahead of the identity and list commands that come first.
    if (faults_.isEmpty()) return std::nullopt;
    const Fault fault = faults_.front().first;
    if (std::find(wanted.begin(), wanted.end(), fault) == wanted.end()) return std::nullopt;
    if (--faults_.front().second == 0) faults_.removeFirst();
    return fault;
}

QByteArray VexaLiteHalvexInstrument::checkDatalogger() const {
    if (!image_.dataloggerBoard) return "ACK" + QByteArray(NotDatalogger) + image_.boardTail;
    if (image_.boardAnswer) return "ACK" + *image_.boardAnswer;
    const quint16 word = image_.sessionCountWord.value_or(quint16(image_.sessions.size()));
    QByteArray reply("ACK");
    reply.append(char(word >> 8)).append(char(word & 0xFF));
    return reply;
}

QByteArray VexaLiteHalvexInstrument::readSession(const QByteArray& arguments) const {
    const int number = BigEndianNumber(arguments);  // 1-based
    if (arguments.isEmpty() || number < 1 || number > image_.sessions.size() || !image_.sessions[number - 1].found)
        return SessionMissing;
    return "ACK" + image_.sessions[number - 1].header;
}

QByteArray VexaLiteHalvexInstrument::readRecords(const QByteArray& arguments) {
    // Session number (one or more bytes), first record (two bytes, 1-based),
    // number of records (one byte).
    if (arguments.size() < 4) return "NAK";
    const int number = BigEndianNumber(arguments.left(arguments.size() - 3));
    const int first = BigEndianNumber(arguments.mid(arguments.size() - 3, 2));
    const int asked = quint8(arguments.back());
    if (number < 1 || number > image_.sessions.size() || !image_.sessions[number - 1].found)
        return SessionMissing;
    const std::optional<Fault> fault = takeFault(
        {Fault::ShortBlock, Fault::ZeroRecords, Fault::TooManyRecords, Fault::SessionNotFound});
    if (fault == Fault::SessionNotFound) return SessionMissing;
    if (fault == Fault::ZeroRecords) return QByteArray("ACK") + char(0);

    const QList<QByteArray>& records = image_.sessions[number - 1].records;
    if (first < 1 || first > records.size()) return DataMissing;
    const QList<QByteArray> block = records.mid(first - 1, asked);
    QByteArray data = block.join();
    int announced = int(block.size());
    if (fault == Fault::TooManyRecords) announced = asked + 1;
    if (fault == Fault::ShortBlock && !block.isEmpty()) data.chop(qMax<qsizetype>(1, block.back().size() / 2));
    return QByteArray("ACK") + char(announced) + data;
}

QByteArray VexaLiteHalvexInstrument::writeBlock(const QByteArray& arguments) {
    // Block number, a filler byte FF, then the block image.
    if (takeFault({Fault::EepromWriteError})) return EepromError;
    if (arguments.size() < 2 || quint8(arguments[1]) != 0xFF) return "NAK";
    const int block = quint8(arguments[0]);
    if (refusedWrites_.value(block) > 0) {
        --refusedWrites_[block];
        return EepromError;
    }
    const QByteArray bytes = arguments.mid(2);
    image_.blocks[block] = bytes;
    blockWrites_.append({block, bytes});
    return "ACK";
}

}  // namespace fenlor::sim
