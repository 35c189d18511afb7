/*
 * Implements the 1-Wire helpers: the network's CRC-16, the page layouts of the two memory
 * families, ROM codes as text and back, and the request bytes and reply checks of the DS2406
 * transactions. It also chooses the adapter. MakeOneWireBus calls the factory that
 * SetOneWireBusFactory installed, if there is one, and otherwise falls back to the OWFS bus when
 * the program is built with it.
 */
#include "OneWireBus.h"

#include <algorithm>

#ifdef ROMSMITH_HAVE_OWCAPI
#include "OwfsBus.h"
#endif

namespace romsmith {

quint16 Crc16(const QByteArray& bytes, quint16 crc) {
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        // The reflected CRC is computed bit by bit: shift right, and XOR 0xA001 whenever the bit
        // shifted out was set.
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

QByteArray InvertedCrc16(const QByteArray& block) {
    // The complement is what goes on the wire, so a block followed by these two bytes drives Crc16
    // to OneWireCrcResidue.
    const quint16 crc = quint16(~Crc16(block));
    QByteArray bytes(2, '\0');
    bytes[0] = char(crc & 0xFF);
    bytes[1] = char(crc >> 8);
    return bytes;
}

MemoryLayout MemoryLayoutOf(quint8 family) {
    switch (family) {
    case FamilyDS1995: return {32, 64};
    case FamilyDS2433: return {32, 16};
    default: return {};
    }
}

QString RomText(const RomCode& rom) {
    QString text;
    // Prints from byte 7 (CRC) down to byte 0 (family), each as two upper-case hex digits.
    for (int i = 7; i >= 0; --i) text += QString("%1").arg(rom[i], 2, 16, QChar('0')).toUpper();
    return text;
}

std::optional<RomCode> ParseRomText(const QString& text) {
    if (text.size() != 16) return std::nullopt;
    // Digits only: a number reader would also take blanks and signs.
    const auto hexDigit = [](QChar c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    if (!std::all_of(text.begin(), text.end(), hexDigit)) return std::nullopt;
    RomCode rom{};
    // Mirrors RomText: text digits 0-1 become byte 7 and digits 14-15 become byte 0.
    for (int i = 0; i < 8; ++i) rom[i] = quint8(QStringView(text).mid(2 * (7 - i), 2).toUInt(nullptr, 16));
    return rom;
}

namespace ds2406 {

namespace {

QByteArray Bytes(std::initializer_list<quint8> bytes) {
    QByteArray block;
    for (const quint8 byte : bytes) block += char(byte);
    return block;
}

}  // namespace

QByteArray ChannelAccessRequest(bool resetLatches) {
    return Bytes({ChannelAccess, resetLatches ? ChannelControlResetLatches : ChannelControlRead, 0xFF});
}

// Example: A set and B clear gives 0x1F + 32 = 0x3F; both set gives 0x1F + 96 = 0x7F.
quint8 StatusByte(bool flipFlopA, bool flipFlopB) { return quint8(0x1F + 32 * (int(flipFlopA) + 2 * int(flipFlopB))); }

QByteArray WriteStatusRequest(quint8 status) {
    return Bytes({WriteStatus, 0x07, 0x00, status});
}

bool ReplyChecks(const QByteArray& request, const QByteArray& reply, int replySize) {
    // A reply of the wrong size fails before any CRC is computed; otherwise the CRC runs over the
    // request and the reply as one stream.
    return reply.size() == replySize && Crc16(request + reply) == OneWireCrcResidue;
}

SwitchFlags DecodeChannelInfo(quint8 info) {
    SwitchFlags flags;
    flags.supply = info & 0x80;
    flags.latchB = info & 0x20;
    flags.latchA = info & 0x10;
    flags.levelB = info & 0x08;
    flags.levelA = info & 0x04;
    flags.notFlipFlopB = !(info & 0x02);
    // The flip-flop bits are read inverted: a clear bit 0 sets notFlipFlopA.
    flags.notFlipFlopA = !(info & 0x01);
    return flags;
}

}  // namespace ds2406

namespace {

OneWireBusFactory& Factory() {
    // This function-local static is built on first use and shared by MakeOneWireBus and
    // SetOneWireBusFactory.
    static OneWireBusFactory factory;
    return factory;
}

}  // namespace

std::shared_ptr<OneWireBus> MakeOneWireBus() {
    // An installed factory wins even when it returns null.
    if (Factory()) return Factory()();
#ifdef ROMSMITH_HAVE_OWCAPI
    return MakeOwfsBus();
#else
    return nullptr;  // built without the OWFS library: no adapter on any port
#endif
}

void SetOneWireBusFactory(OneWireBusFactory factory) { Factory() = std::move(factory); }

}  // namespace romsmith
