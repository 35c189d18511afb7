/*
 * Simulates a 1-Wire network held in memory behind the OneWireBus calls, and builds memory-device
 * file images and a controller-and-docks layout on it. Devices live in one list guarded by a
 * single mutex. StartSession hands out numbered sessions and SelectRom records one ROM per
 * session; Access, ReadPage and Transact then act on that device only while it is still present.
 * Memory devices answer page reads from a byte image laid out by MakeFileImage, and switches
 * answer two request shapes in SwitchReply with an inverted CRC-16. Counters and injected failures
 * (busy, no driver, setup result, bad CRC) let a test steer and observe the program.
 */
#include "sim/kirovision/FakeMicroLan.h"

#include <QMutexLocker>

namespace romsmith::sim {

namespace {

// Memory devices are read in pages of this many bytes, and PageCountOf gives how many pages each
// family has.
constexpr int kPageSize = 32;

// The devices' CRC-16, bit by bit as the data sheet draws it (x^16 + x^15 +
// x^2 + 1, low bit first), written apart from the program's own.
quint16 DeviceCrc16(const QByteArray& bytes) {
    quint16 crc = 0;
    for (const char c : bytes) {
        for (int bit = 0; bit < 8; ++bit) {
            // Reflected form: each data bit, low bit first, is XORed with the register's low bit.
            // The register shifts right, and 0xA001 is folded in when that bit was 1. The register
            // starts at 0.
            const bool in = ((quint8(c) >> bit) ^ crc) & 1;
            crc >>= 1;
            if (in) crc ^= 0xA001;
        }
    }
    return crc;
}

QByteArray InvertedCrcBytes(const QByteArray& block) {
    // Devices send the ones' complement of the CRC, low byte first, so a CRC of 0x1234 goes out as
    // 0xCB, 0xED.
    const quint16 crc = quint16(~DeviceCrc16(block));
    QByteArray bytes;
    bytes += char(crc & 0xFF);
    bytes += char(crc >> 8);
    return bytes;
}

// CRC-8 over the first seven ROM bytes, using the same reflected shift with 0x8C; Add stores it in
// the eighth byte.
quint8 RomCrc8(const RomCode& rom) {
    quint8 crc = 0;
    for (int i = 0; i < 7; ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            const bool in = ((rom[i] >> bit) ^ crc) & 1;
            crc >>= 1;
            if (in) crc ^= 0x8C;
        }
    }
    return crc;
}

// Family 0x0A has 64 pages and 0x23 has 16, which is 2048 and 512 bytes at 32 per page. Any other
// family, such as the 0x12 switches, gets 0 and therefore an empty image.
int PageCountOf(quint8 family) { return family == 0x0A ? 64 : family == 0x23 ? 16 : 0; }

QByteArray Hex(const RomCode& rom) {
    QByteArray text;
    // Bytes are written most significant first, so the CRC byte leads and the family comes last,
    // each as two upper-case digits. For family 0x0A and serial 1 the text is the CRC's two digits
    // followed by 5A00000000010A.
    for (int i = 7; i >= 0; --i) text += QByteArray::number(rom[i], 16).rightJustified(2, '0').toUpper();
    return text;
}

}  // namespace

// Layout is one length byte, the data, the next page number (0 ends a chain), then the inverted
// CRC of all of those. The result is padded with zero bytes or cut to pageSize. With 32-byte
// pages, 5 data bytes make a 9-byte packet plus 23 bytes of padding, and at most 28 data bytes
// keep the CRC inside the page.
QByteArray MakePacketPage(int pageSize, const QByteArray& data, int nextPage) {
    QByteArray packet;
    packet += char(data.size());
    packet += data;
    packet += char(nextPage);
    packet += InvertedCrcBytes(packet);
    return packet.leftJustified(pageSize, '\0', true);
}

QByteArray MakeFileImage(const MemoryLayout& layout, const QList<FakeFile>& files) {
    // Each page spends four bytes on length, next page and CRC, so room is pageSize - 4 (28 for
    // 32-byte pages). pagesFor rounds up and never returns less than 1, so an empty file still
    // takes a page, and 100 bytes need 4 pages.
    const int room = layout.pageSize - 4;
    const auto pagesFor = [room](qsizetype bytes) { return int(qMax<qsizetype>(1, (bytes + room - 1) / room)); };
    // Directory: control record, then one entry per file.
    QByteArray directory("AA\0\0\0\0\0", 7);
    // The directory is 7 bytes plus 7 per entry: 4 name bytes padded with spaces or cut,
    // extension, first page and page count. File chains start right after the directory's pages.
    // With one file the directory is 14 bytes on one page, and the file starts at page 1.
    const int directoryPages = pagesFor(7 + 7 * files.size());
    int nextFree = directoryPages;
    QList<int> starts;
    for (const FakeFile& file : files) {
        starts << nextFree;
        directory += file.name.leftJustified(4, ' ', true);
        directory += char(file.extension);
        directory += char(nextFree);
        directory += char(pagesFor(file.data.size()));
        nextFree += pagesFor(file.data.size());
    }
    // Pages that no chain writes keep 0xFF.
    QByteArray image(layout.pageSize * layout.pageCount, '\xFF');
    const auto writeChain = [&](int first, const QByteArray& data) {
        const int pages = pagesFor(data.size());
        for (int i = 0; i < pages; ++i) {
            // A chain occupies consecutive pages; each page points at the following one and the
            // last points at 0. A 4-page file starting at page 1 links 1 to 2 to 3 to 4, then 0.
            const int next = i + 1 < pages ? first + i + 1 : 0;
            image.replace((first + i) * layout.pageSize, layout.pageSize,
                          MakePacketPage(layout.pageSize, data.mid(i * room, room), next));
        }
    };
    writeChain(0, directory);
    for (qsizetype i = 0; i < files.size(); ++i) writeChain(starts[i], files[i].data);
    // left keeps the image no longer than pageSize * pageCount bytes.
    return image.left(layout.pageSize * layout.pageCount);
}

// The ROM is built and the device appended under the lock. Serials count up from 1, so ROMs differ
// within one network.
RomCode FakeMicroLan::Add(Device device, quint8 family) {
    QMutexLocker lock(&mutex_);
    RomCode rom{};
    rom[0] = family;
    const int serial = nextSerial_++;
    // Bytes 1 to 4 hold the serial low byte first, bytes 5 and 6 are fixed, and byte 7 is the
    // CRC-8 of the other seven. The first device added has serial 1, which gives 01 00 00 00 after
    // the family byte.
    for (int i = 1; i <= 4; ++i) rom[i] = quint8(serial >> (8 * (i - 1)));
    rom[5] = 0x00;
    rom[6] = 0x5A;
    rom[7] = RomCrc8(rom);
    device.rom = rom;
    devices_ << device;
    return rom;
}

RomCode FakeMicroLan::AddMemory(quint8 family, const QByteArray& image) {
    Device device;
    // The image is padded with 0xFF or cut to the family's full size, so ReadPage's bounds follow
    // the family.
    device.image = image.leftJustified(kPageSize * PageCountOf(family), '\xFF', true);
    return Add(device, family);
}

RomCode FakeMicroLan::AddConfigMemory(quint8 family, const QByteArray& configText) {
    const MemoryLayout layout{kPageSize, PageCountOf(family)};
    // The device holds a single file named TNSY with extension 0, containing the text.
    return AddMemory(family, MakeFileImage(layout, {{"TNSY", 0, configText}}));
}

RomCode FakeMicroLan::AddSwitch() { return Add(Device{}, 0x12); }

// Callers must already hold mutex_; the first device with that ROM wins.
FakeMicroLan::Device* FakeMicroLan::Find(const RomCode& rom) {
    for (Device& device : devices_)
        if (device.rom == rom) return &device;
    return nullptr;
}

const FakeMicroLan::Device* FakeMicroLan::Find(const RomCode& rom) const {
    for (const Device& device : devices_)
        if (device.rom == rom) return &device;
    return nullptr;
}

void FakeMicroLan::SetPresent(const RomCode& rom, bool present) {
    QMutexLocker lock(&mutex_);
    if (Device* device = Find(rom)) device->present = present;
}

void FakeMicroLan::SetLevels(const RomCode& rom, bool levelA, bool levelB) {
    QMutexLocker lock(&mutex_);
    if (Device* device = Find(rom)) {
        // A latch is set by any change of its level and stays set until a channel read asks to
        // clear it. Setting the same level again leaves the latch as it is.
        device->latchA |= device->levelA != levelA;
        device->latchB |= device->levelB != levelB;
        device->levelA = levelA;
        device->levelB = levelB;
    }
}

void FakeMicroLan::SetSupply(const RomCode& rom, bool supply) {
    QMutexLocker lock(&mutex_);
    if (Device* device = Find(rom)) device->supply = supply;
}

QList<quint8> FakeMicroLan::StatusWrites(const RomCode& rom) const {
    QMutexLocker lock(&mutex_);
    const Device* device = Find(rom);
    return device ? device->statusWrites : QList<quint8>{};
}

int FakeMicroLan::ChannelReads(const RomCode& rom) const {
    QMutexLocker lock(&mutex_);
    const Device* device = Find(rom);
    return device ? device->channelReads : 0;
}

void FakeMicroLan::SetBusy(int tries) {
    QMutexLocker lock(&mutex_);
    busyTries_ = tries;
}

void FakeMicroLan::SetNoDriver(bool noDriver) {
    QMutexLocker lock(&mutex_);
    noDriver_ = noDriver;
}

void FakeMicroLan::SetSetupResult(int result) {
    QMutexLocker lock(&mutex_);
    setupResult_ = result;
}

void FakeMicroLan::SetBadCrc(const RomCode& rom, bool bad) {
    QMutexLocker lock(&mutex_);
    if (Device* device = Find(rom)) device->badCrc = bad;
}

int FakeMicroLan::OpenSessions() const {
    QMutexLocker lock(&mutex_);
    return int(selected_.size());
}

int FakeMicroLan::SessionStarts() const {
    QMutexLocker lock(&mutex_);
    return sessionStarts_;
}

int FakeMicroLan::Transactions() const {
    QMutexLocker lock(&mutex_);
    return transactions_;
}

// Every call counts in SessionStarts, whether it fails or not. No driver gives -1. While
// busyTries_ is non-zero the start gives 0, counting down when positive and staying busy when
// negative, so SetBusy(2) makes the third start succeed. Sessions are numbered from 1, apart from
// both failure codes, and open with no ROM selected.
int FakeMicroLan::StartSession(int, int) {
    QMutexLocker lock(&mutex_);
    ++sessionStarts_;
    if (noDriver_) return -1;
    if (busyTries_ != 0) {
        if (busyTries_ > 0) --busyTries_;
        return 0;
    }
    const int session = nextSession_++;
    selected_.insert(session, RomCode{});
    selectedValid_.insert(session, false);
    return session;
}

int FakeMicroLan::Setup(int) {
    QMutexLocker lock(&mutex_);
    return setupResult_;
}

// Closing keeps the session open; only EndSession removes it from OpenSessions.
void FakeMicroLan::Close(int) {}

void FakeMicroLan::EndSession(int session) {
    QMutexLocker lock(&mutex_);
    selected_.remove(session);
    selectedValid_.remove(session);
}

// Returns -1 for an unknown session and 1 otherwise, even when nothing matches.
int FakeMicroLan::FamilySearch(int session, quint8 family, QList<RomCode>& found) {
    QMutexLocker lock(&mutex_);
    found.clear();
    if (!selected_.contains(session)) return -1;
    // The search starts at the family asked for and runs on to the end of
    // the network, as a real one does.
    for (const Device& device : std::as_const(devices_))
        if (device.present && device.rom[0] >= family) found << device.rom;
    return 1;
}

// The ROM is recorded even when it is absent, with the valid flag false, so later access fails
// until a present device is selected.
int FakeMicroLan::SelectRom(int session, const RomCode& rom) {
    QMutexLocker lock(&mutex_);
    if (!selected_.contains(session)) return 0;
    const Device* device = Find(rom);
    const bool there = device && device->present;
    selected_[session] = rom;
    selectedValid_[session] = there;
    return there ? 1 : 0;
}

// Presence is checked again here, so a device that leaves after being selected stops answering
// Access, ReadPage and Transact. Caller holds mutex_; an unknown session reads as not valid.
FakeMicroLan::Device* FakeMicroLan::Current(int session) {
    if (!selectedValid_.value(session)) return nullptr;
    Device* device = Find(selected_.value(session));
    return device && device->present ? device : nullptr;
}

int FakeMicroLan::Access(int session) {
    QMutexLocker lock(&mutex_);
    return Current(session) ? 1 : 0;
}

int FakeMicroLan::ReadPage(int session, int page, QByteArray& bytes) {
    QMutexLocker lock(&mutex_);
    const Device* device = Current(session);
    // The whole page must lie inside the image. A 0x23 device of 512 bytes reads pages 0 to 15;
    // page 16 would need 544 bytes, so it fails. Switches have no image, so their page reads
    // always fail.
    if (!device || page < 0 || (page + 1) * kPageSize > device->image.size()) return 0;
    bytes = device->image.mid(page * kPageSize, kPageSize);
    return 1;
}

QByteArray FakeMicroLan::Transact(int session, const QByteArray& request, int replySize) {
    QMutexLocker lock(&mutex_);
    // Counted before any check, so failed transactions are included.
    ++transactions_;
    Device* device = Current(session);
    if (!device || device->rom[0] != 0x12) return {};
    QByteArray reply = SwitchReply(*device, request);
    // The caller's expected size must match exactly: 4 bytes for a channel access, 2 for a status
    // write. An unknown request gets no reply.
    if (reply.size() != replySize) return {};
    // Flipping the lowest bit of the last byte, the CRC's high byte, spoils the check while
    // keeping the length.
    if (device->badCrc) reply[reply.size() - 1] = char(reply[reply.size() - 1] ^ 0x01);
    return reply;
}

QByteArray FakeMicroLan::SwitchReply(Device& device, const QByteArray& request) {
    const auto byte = [&](int i) { return quint8(request[i]); };
    if (request.size() == 3 && byte(0) == 0xF5 && byte(2) == 0xFF) {
        ++device.channelReads;
        // Info byte bits: 0 and 1 are the flip-flops, 2 and 3 the levels, 4 and 5 the latches, 7
        // the supply, and 6 is always clear. The defaults give 0x83. The byte is built before the
        // latches clear, so the read that clears them still reports them.
        const quint8 info = quint8(device.flipFlopA) | quint8(device.flipFlopB) << 1 | quint8(device.levelA) << 2 |
                            quint8(device.levelB) << 3 | quint8(device.latchA) << 4 | quint8(device.latchB) << 5 |
                            quint8(device.supply) << 7;
        if (byte(1) & 0x80) device.latchA = device.latchB = false;
        QByteArray reply;
        reply += char(info);
        reply += char(device.levelA ? 0xFF : 0x00);  // one sample of the channel
        // The CRC covers the request and the two reply bytes, giving a four-byte reply.
        return reply + InvertedCrcBytes(request + reply);
    }
    if (request.size() == 4 && byte(0) == 0x55 && byte(1) == 0x07 && byte(2) == 0x00) {
        device.statusWrites << byte(3);
        // Bit 5 of the written status sets flip-flop A and bit 6 sets flip-flop B. The reply is
        // only the CRC of the request.
        device.flipFlopA = byte(3) & 0x20;
        device.flipFlopB = byte(3) & 0x40;
        return InvertedCrcBytes(request);
    }
    return {};
}

QByteArray ControllerConfigText(const TarnNetwork::Controller& controller, bool irdaCapable) {
    // Lines end in CR LF under bracketed sections. ROMs are written with Hex, so each one starts
    // with its CRC byte.
    return "[Tarn]\r\nTP=1\r\n[Controller]\r\nMAIN=" + Hex(controller.main) + "\r\nPUMP=" + Hex(controller.pump) +
           "\r\nSW_L=" + Hex(controller.lineSwitch) + "\r\nGAS_1=" + Hex(controller.gas1) +
           "\r\nCONTROLLER_ID=C1\r\nIRDA=" + (irdaCapable ? "1" : "0") + "\r\n";
}

QByteArray DockConfigText(const TarnNetwork::Dock& dock) {
    return "[Tarn]\r\nTP=" + QByteArray::number(dock.role) + "\r\n[Dock]\r\nIN_PROCESS=" + Hex(dock.inProcess) +
           "\r\nFAULT=" + Hex(dock.fault) + "\r\nREADY=" + Hex(dock.ready) + "\r\nSORT=" + Hex(dock.sort) +
           "\r\nID=" + dock.id.toLatin1() + "\r\nTYPE=TYPE" + QByteArray::number(dock.role) + "\r\n";
}

TarnNetwork AddTarnNetwork(FakeMicroLan& lan, const QList<int>& dockRoles, bool irdaCapable) {
    TarnNetwork network;
    // Devices are added in a fixed order, so serials follow it. On a fresh network, main, pump,
    // line switch and gas switch take serials 1 to 4, and the controller memory takes 5.
    network.controller.main = lan.AddSwitch();
    network.controller.pump = lan.AddSwitch();
    network.controller.lineSwitch = lan.AddSwitch();
    // Both pressure inputs high: the line pressure is neither high nor low.
    lan.SetLevels(network.controller.lineSwitch, true, true);
    network.controller.gas1 = lan.AddSwitch();
    // The configuration is built only after the four switch ROMs exist, since it names them.
    network.controller.memory = lan.AddConfigMemory(0x0A, ControllerConfigText(network.controller, irdaCapable));
    for (qsizetype i = 0; i < dockRoles.size(); ++i) {
        TarnNetwork::Dock dock;
        dock.inProcess = lan.AddSwitch();
        dock.fault = lan.AddSwitch();
        dock.ready = lan.AddSwitch();
        dock.sort = lan.AddSwitch();
        dock.id = QString("D%1").arg(i + 1);
        dock.role = dockRoles[i];
        // Docks alternate between the two memory families.
        dock.memory = lan.AddConfigMemory(i % 2 ? 0x0A : 0x23, DockConfigText(dock));
        network.docks << dock;
    }
    return network;
}

}  // namespace romsmith::sim
