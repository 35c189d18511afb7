#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace romsmith {

// The 8-byte ROM code of a 1-Wire device: byte 0 the family code, bytes 1-6
// the serial number, byte 7 the CRC-8 of the others.
using RomCode = std::array<quint8, 8>;

inline constexpr quint8 FamilyDS1995 = 0x0A;
inline constexpr quint8 FamilyDS2433 = 0x23;
inline constexpr quint8 FamilyDS2406 = 0x12;

// The CRC-16 of the 1-Wire network (reflected polynomial 0xA001, start 0),
// continued from `crc`. A block followed by its inverted CRC-16, low byte
// first, leaves OneWireCrcResidue.
quint16 Crc16(const QByteArray& bytes, quint16 crc = 0);
inline constexpr quint16 OneWireCrcResidue = 0xB001;
// The two bytes a device sends after `block`: the inverted CRC-16, low first.
QByteArray InvertedCrc16(const QByteArray& block);

// The memory of the two memory families: 32-byte pages, 64 of them in a
// DS1995 (0x0A), 16 in a DS2433 (0x23); no pages in any other family.
struct MemoryLayout {
    int pageSize = 0;
    int pageCount = 0;
};
MemoryLayout MemoryLayoutOf(quint8 family);

// ROM text: 16 upper-case hexadecimal digits, the CRC byte first and the
// family code last ("AB06050403020112" is family 0x12, CRC 0xAB).
QString RomText(const RomCode& rom);
// The ROM code of a ROM text; nothing when the text is not 16 hex digits.
std::optional<RomCode> ParseRomText(const QString& text);

// The DS2406 transactions, as the bytes the master sends and the bytes the
// device returns after them.
namespace ds2406 {
inline constexpr quint8 ChannelAccess = 0xF5;
inline constexpr quint8 ChannelControlRead = 0x55;
inline constexpr quint8 ChannelControlResetLatches = 0xD5;
inline constexpr quint8 WriteStatus = 0x55;
inline constexpr int ChannelAccessReplySize = 4;  // info byte, data byte, CRC low, CRC high
inline constexpr int WriteStatusReplySize = 2;    // CRC low, CRC high

QByteArray ChannelAccessRequest(bool resetLatches);
// Status byte 0x1F + 32 x (PIO-A flip-flop + 2 x PIO-B flip-flop).
quint8 StatusByte(bool flipFlopA, bool flipFlopB);
QByteArray WriteStatusRequest(quint8 status);
// True when request and reply together leave the CRC residue, the reply
// having the size its transaction returns.
bool ReplyChecks(const QByteArray& request, const QByteArray& reply, int replySize);

// The seven flags of a channel info byte, as a switch read returns them.
struct SwitchFlags {
    bool supply = false;       // bit 7
    bool latchB = false;       // bit 5
    bool latchA = false;       // bit 4
    bool levelB = false;       // bit 3
    bool levelA = false;       // bit 2
    bool notFlipFlopB = false; // bit 1, inverted
    bool notFlipFlopA = false; // bit 0, inverted
};
SwitchFlags DecodeChannelInfo(quint8 info);
}  // namespace ds2406

// What the dock system asks of a 1-Wire adapter, call by call. A session
// handle is > 0 when the session started, 0 while the port is busy and < 0
// when the port type has no driver. Results of 1 mean done. Calls may come
// from the monitoring thread; an implementation is safe to call from any one
// thread at a time per session.
class OneWireBus {
public:
    virtual ~OneWireBus() = default;

    virtual int StartSession(int port, int portType) = 0;
    // 1 or 2: the network is ready.
    virtual int Setup(int session) = 0;
    virtual void Close(int session) = 0;
    virtual void EndSession(int session) = 0;

    // The ROM codes a family search returns, in search order. The search
    // starts at `family` but may run on into other families; a negative
    // result when the search could not be set up, else 1.
    virtual int FamilySearch(int session, quint8 family, QList<RomCode>& found) = 0;
    // Makes the device current: 1 when it answered.
    virtual int SelectRom(int session, const RomCode& rom) = 0;
    // Addresses the current device: 1 when it is there.
    virtual int Access(int session) = 0;

    // One memory page of the current device (MemoryLayoutOf its family):
    // 1 with the page's bytes, or <= 0 when it could not be read.
    virtual int ReadPage(int session, int page, QByteArray& bytes) = 0;

    // One transaction with the current device: sends `request`, returns the
    // bytes that followed (empty when the device did not answer).
    virtual QByteArray Transact(int session, const QByteArray& request, int replySize) = 0;
};

// The adapter the program talks to: by default the owserver that the
// registry names (value OwServer under the key
// HKEY_LOCAL_MACHINE\Software\Romsmith\OneWire; "localhost:4304" when missing); none when the program was built
// without the OWFS library. Tests install their own.
std::shared_ptr<OneWireBus> MakeOneWireBus();
using OneWireBusFactory = std::function<std::shared_ptr<OneWireBus>()>;
void SetOneWireBusFactory(OneWireBusFactory factory);

}  // namespace romsmith
