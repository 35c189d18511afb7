// Writes the seed corpora that are made from the simulated instruments and
// the byte builders of the tests, so the fuzzers start from real images,
// records, replies and files:  fuzz-make-seeds tests/fuzz/corpus
// The text seeds (settings, text tables, replies, numbers) are plain files in
// the corpus folders. Crashes found are added there by hand, never here.
#include <QDir>
#include <QFile>
#include <cstdio>

#include "FamilyChecks.h"
#include "FlashImage.h"
#include "OneWireBus.h"
#include "TarnExpressDock_Control.h"
#include "families/dorrun_sableon_kiro/DorrunSableonImages.h"
#include "families/vexa5/Vexa5ConfigImages.h"
#include "families/vexa5/Vexa5_Files.h"
#include "families/vexaultra_kiroultra/KiroUltraConfigFixtures.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_ConfigFile.h"
#include "families/vexaultra_kiroultra/KiroUltra_Files.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "families/vexaultra_kiroultra/VexaUltraConfigImages.h"
#include "families/vexaultra_kiroultra/VexaUltra_Files.h"
#include "families/vexaultra_kiroultra/VexaUltra_QC.h"
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"
#include "families/vexalite_halvex/VexaLiteImages.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Files.h"
#include "link/frmDownload.h"
#include "platform/Format.h"
#include "platform/Registry.h"
#include "sim/kirovision/FakeMicroLan.h"
#include "sim/kirovision/FakeUsb.h"
#include "sim/kirovision/SampleImage.h"
#include "sim/lib/KiroUltraInstrument.h"
#include "sim/lib/Vexa5Instrument.h"
#include "sim/lib/VexaUltraInstrument.h"

using namespace fenlor;
using fenlor::sim::KiroUltraInstrument;
using fenlor::sim::Vexa5Instrument;
using fenlor::sim::VexaUltraInstrument;

namespace {

// The corpus folder named on the command line. Each seed lands in a subfolder of it named for its
// target, so main sets it before the first seed is written.
QString root;

// Creates the target's folder as needed and writes the seed whole, replacing any file of the same
// name. A file that cannot be opened is reported on stderr and the run goes on with the other
// seeds, so main's exit code does not show it.
void Seed(const QString& target, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(root + "/" + target);
    QFile file(root + "/" + target + "/" + name);
    if (!file.open(QIODevice::WriteOnly)) std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    file.write(bytes);
}

// Bytes that step through many values instead of repeating one. Byte i is (i × step + 0x20) mod
// 256, so with step 7 the bytes run 0x20, 0x27, 0x2E, and byte 37 wraps to 0x23.
QByteArray Pattern(int size, int step) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = char((i * step + 0x20) & 0xFF);
    return bytes;
}

// The bits of fuzz::LayoutOfBits for a record layout.
quint8 BitsOf(const HVX3VLRecordLayout& layout) {
    // The seven groups in bit order, O2 in bit 0 up to CO2 in bit 6, so O2 and TOX1 alone give
    // 0x01 | 0x08 = 0x09. Bit 7 stays clear, which lets the record_block seed use it to mark
    // Halvex 3.
    const bool groups[] = {layout.O2, layout.LEL, layout.HC, layout.TOX1, layout.TOX2, layout.TOX3, layout.CO2};
    quint8 bits = 0;
    for (int bit = 0; bit < 7; ++bit) bits |= quint8(groups[bit] << bit);
    return bits;
}

// Decodes an image's sessions and records as a download does, keeping a few
// records a session so the files stay short seeds.
HVX3VLDatalogger Downloaded(const sim::VexaLiteImage& image) {
    constexpr int RecordsKept = 6;
    const bool hvx3 = image.model == Halvex3Model;
    HVX3VLDatalogger data;
    for (const auto& session : image.sessions) {
        HVX3VLSessionHeader header;
        const QString reply = fuzz::AcknowledgedReply(session.header);
        // The header bytes go through the decoder in the form the link replies with: an
        // acknowledgement, then hex digits. Halvex 3 decoding also needs the flash version.
        const bool decoded = hvx3 ? HVX3_DecodeSessionHeader(Val(image.flashVersion), header, reply)
                                  : VL_DecodeSessionHeader(header, reply);
        // A header that does not decode adds no session, and its records are dropped with it.
        if (!decoded) continue;
        const HVX3VLRecordLayout layout = HVX3_VL_GetRecordLayout(image.model, header, false);
        const QList<QByteArray> records = session.records.mid(0, RecordsKept);
        for (const QByteArray& bytes : records) {
            HVX3VLDataloggerRecord record;
            const QString hex = fuzz::HexOf(bytes);
            // Records are numbered by the session they belong to. The header is pushed only after
            // its records, so the second kept session's records decode while one session is
            // listed, and they get 2.
            const int number = int(data.Sessions.size()) + 1;
            if (hvx3 ? HVX3_DecodeDataloggerRecord(record, hex, number, layout)
                     : VL_DecodeDataloggerRecord(record, hex, number, layout))
                data.Records.push_back(record);
        }
        // The header counts the records taken from the image, at most six, not the session's full
        // length, so the file describes the shortened session.
        header.RecordCount = qint16(records.size());
        header.Comment = "Seed session " + QString::number(data.Sessions.size() + 1);
        data.Sessions.push_back(header);
    }
    return data;
}

void ImageSeeds(const QString& name, const sim::VexaLiteImage& image) {
    const bool hvx3 = image.model == Halvex3Model;
    // The unit block is block 1 of the image; a missing block seeds an empty file.
    Seed(hvx3 ? "unit_block_hvx3" : "unit_block_vl", name, image.blocks.value(1));
    // The flash version in tenths as one byte, so a version of 2.5 becomes 25. Only the Halvex 3
    // header seeds carry it, ahead of the header bytes.
    const quint8 flash = quint8(qRound(Val(image.flashVersion) * 10));
    for (int s = 0; s < image.sessions.size(); ++s) {
        const auto& session = image.sessions[s];
        const QString sessionName = name + "-session-" + QString::number(s + 1);
        if (hvx3)
            Seed("session_header_hvx3", sessionName, char(flash) + session.header);
        else
            Seed("session_header_vl", sessionName, session.header);
        // A session with no records seeds only its header.
        if (session.records.isEmpty()) continue;
        HVX3VLSessionHeader header;
        // Decoded only to learn the record layout. The result is not checked, so the layout comes
        // from whatever the header holds.
        hvx3 ? HVX3_DecodeSessionHeader(Val(image.flashVersion), header, fuzz::AcknowledgedReply(session.header))
             : VL_DecodeSessionHeader(header, fuzz::AcknowledgedReply(session.header));
        const quint8 bits = BitsOf(HVX3_VL_GetRecordLayout(image.model, header, false));
        Seed(hvx3 ? "datalogger_record_hvx3" : "datalogger_record_vl", sessionName, char(bits) + session.records[0]);
        // A record_block seed is a byte of layout bits, with 0x80 added for Halvex 3, then a count
        // of at most three, then that many records. A Halvex 3 session of five records with bits
        // 0x09 starts 0x89, 0x03, then records one to three.
        QByteArray block(1, char(std::min<int>(session.records.size(), 3)));
        for (int r = 0; r < std::min<int>(session.records.size(), 3); ++r) block += session.records[r];
        Seed("record_block", sessionName, char(bits | (hvx3 ? 0x80 : 0)) + block);
    }
    const HVX3VLDatalogger data = Downloaded(image);
    // The file table seed is encoded from the shortened download, the same data a saved file would
    // hold.
    Seed(hvx3 ? "hx3_file_table" : "vlt_file_table", name, HVX3_VL_EncodeDataFile(image.model, data));
}

// A Vexa Lite file of an old firmware (no session alarm byte) and an empty
// Halvex 3 download. (The Halvex 3 file of format 1 is a plain seed file.)
void OtherFileSeeds() {
    // Relies on the Vexa Lite test image decoding to at least one session, since the first is
    // changed.
    HVX3VLDatalogger data = Downloaded(test::VexaLite());
    data.Sessions[0].FirmwareText = "1.17";
    Seed("vlt_file_table", "vexa-lite-firmware-1.17", HVX3_VL_EncodeDataFile(VexaLiteModel, data));
    Seed("hx3_file_table", "halvex-empty", HVX3_VL_EncodeDataFile(Halvex3Model, {}));
}

void NameListSeeds() {
    QByteArray names;
    // Users first, then locations. Each entry is a label and its number padded with blanks to 15
    // bytes, so entry 3 is "USER 3" and nine blanks.
    for (int n = 0; n < HVX3VLUserCount + HVX3VLLocationCount; ++n)
        names += QByteArray(n < HVX3VLUserCount ? "USER " : "SITE ").append(QByteArray::number(n)).leftJustified(15, ' ');
    Seed("name_lists", "numbered", names);
    Seed("name_lists", "pattern", Pattern(525, 7));
}

void ClockSeeds() {
    // The leading byte picks the model, 0 for Vexa Lite and 1 for Halvex 3, and seven clock bytes
    // follow.
    Seed("clock", "vexa-lite", test::Bytes({0, 1, 1, 31, 12, 1, 25}).prepend('\0'));
    Seed("clock", "halvex", test::Bytes({59, 59, 23, 7, 29, 2, 24}).prepend('\1'));
}

// ---- Dorrun and Sableon configuration -----------------------------------------

// The model's index in the target's list, a firmware of 1.50, then the unit
// block and the four sensor blocks as the instrument hands them over.
void DorrunSableonConfigSeeds() {
    // Each tuple is the seed's name, the model's index in the target's list, and the test image it
    // is built from.
    for (const auto& [name, index, image] : {std::tuple{"dorrun", 1, test::Dorrun()},
                                             std::tuple{"sableon", 0, test::Sableon("3.90")}}) {
        QByteArray seed = QByteArray(1, char(index)) + char(150) + char(0) + image.unitBlock;
        // Sensor blocks 1 to 4 in order. value() yields an empty block for any block the image
        // lacks, and the seed just ends sooner.
        for (int block = 1; block <= 4; ++block) seed += image.sensorBlocks.value(block);
        Seed("fenlor_dsk_config", name, seed);
    }
}

// ---- Vexa 5 -----------------------------------------------------------------

// Three sessions on the instrument's ring, as the download tests place them.
Vexa5Instrument& Vexa5WithSessions() {
    // Static, so the instrument lives for the run and the function only fills it; main calls it
    // once.
    static Vexa5Instrument v5;
    constexpr quint32 Start = 0x38CAD49D;
    int at = 0;
    // Each session puts a marker record, 0xE000 plus its number, on the ring, then 10 × n readings
    // of 201 upward. The sessions take 11, 21 and 31 slots, 63 in all from slot 0. Headers start
    // an hour apart and end ten minutes after their start.
    for (int n = 1; n <= 3; ++n) {
        v5.setHeader(n - 1, Vexa5Instrument::Header(n, quint16(500 + n), 60, Start + quint32(3600 * n), Start + quint32(3600 * n + 600)));
        v5.setRecord(at++, Vexa5Instrument::Record(quint16(0xE000 | n), 0));
        for (int i = 1; i <= 10 * n; ++i) v5.setRecord(at++, Vexa5Instrument::Record(quint16(n), qint16(200 + i)));
    }
    return v5;
}

QByteArray V5NameLists() {
    QByteArray lists;
    // Fifteen site entries, then twelve user entries of 15 bytes each, 405 bytes in all, cut to
    // the size of the lists block.
    for (int n = 0; n < 27; ++n) lists += QByteArray(n < 15 ? "SITE " : "USER ").append(QByteArray::number(n)).leftJustified(15, ' ');
    return lists.left(V5ListsSize);
}

void Vexa5Seeds() {
    const Vexa5Instrument& v5 = Vexa5WithSessions();
    // 64 records cover the 63 slots the sessions fill, so the seed keeps every session and stays
    // short.
    const QByteArray ring = v5.ring().left(Vexa5Instrument::RecordSize * 64);
    Seed("fenlor_vexa5", "unit", test::V5UnitImage(test::V5O2 | test::V5LEL | test::V5TOX1));
    Seed("fenlor_vexa5", "sensor-co", test::V5SensorImage("CO"));
    Seed("fenlor_vexa5", "headers-and-ring", v5.headerBlock() + ring);
    // The file seeds come from the program's own conversion of the decoded slots. When the
    // conversion yields no set, no file seed is written.
    const V5ConvertResult sessions = V5_ConvertOldSessions(V5_DecodeHeaderSlots(v5.headerBlock()), V5_DecodeRecordSlots(v5.ring()));
    if (sessions.Set) {
        // Read as it is (0), and its start as the items of a text file (1).
        const QByteArray file = V5_EncodeDataFile(sessions.Set->Sessions, sessions.Set->Records);
        Seed("fenlor_vx5_file", "three-sessions", char(0) + file);
        Seed("fenlor_vx5_file", "as-items", char(1) + file.left(600));
    }
    // The configuration: firmware sizes (0: today's), unit, installed sensors, lists.
    QByteArray config(1, '\0');
    config += test::V5UnitImage(test::V5O2 | test::V5LEL | test::V5TOX1 | test::V5TOX2);
    for (const char* name : {"O2", "LEL", "CO", "H2S"}) config += test::V5SensorImage(name);
    Seed("fenlor_vexa5_config", "four-sensors", config + V5NameLists());
}

// ---- Vexa Ultra -------------------------------------------------------------

VexaUltraInstrument& VexaUltraWithSessions() {
    static VexaUltraInstrument vu;
    constexpr quint32 Start = 0x38CAD49D;
    // All three headers share 4321. Session n starts 120 × n seconds after the fixed start and
    // ends 3720 × n seconds after it.
    for (int n = 1; n <= 3; ++n)
        vu.setHeader(n - 1, VexaUltraInstrument::Header(n, 4321, 60, Start + quint32(120 * n), Start + quint32(3720 * n)));
    // Sessions 2 and 3 are placed from the index that placing session 1 returns, with session 3
    // one slot later than session 2.
    const int next = vu.placeSession(1, 0, 20);
    vu.placeSession(2, next, 10, 2);
    vu.placeSession(3, next + 1, 10, 2);
    return vu;
}

void VexaUltraSeeds() {
    const VexaUltraInstrument& vu = VexaUltraWithSessions();
    // The seeds keep the first 50 records of the ring. The file seed is cut to the same records so
    // the two agree.
    const int used = 50 * VexaUltraInstrument::RecordSize;
    Seed("fenlor_vexaultra", "unit", test::VUUnitImage(test::VUO2 | test::VULEL | test::VUTOX1));
    Seed("fenlor_vexaultra", "sensor-h2s", test::VUSensorImage("H2S"));
    Seed("fenlor_vexaultra", "headers-and-ring", vu.headerBlock() + vu.ring().left(used));
    // A file holds comments, headers and the ring; the records past those
    // used are unused, as the reader fills them.
    const QByteArray file = VU_EncodeDataFile(VU_DecodeHeaderSlots(vu.headerBlock()), VU_DecodeRecordSlots(vu.ring()));
    // Cut at the record offset plus the same 50 records, which drops the unused ring slots the
    // encoder writes.
    Seed("fenlor_vxu_file", "three-sessions", file.left(VUFileRecordsOffset + used));
    QByteArray config(1, '\0');
    config += test::VUUnitImage(test::VUO2 | test::VULEL | test::VUTOX1 | test::VUTOX2);
    for (const char* name : {"O2", "LEL", "CO", "H2S"}) config += test::VUSensorImage(name);
    // The configuration reuses the Vexa 5 name lists for its lists block.
    Seed("fenlor_vexaultra_config", "four-sensors", config + V5NameLists());
    // The QC block after the model byte; names of the burn gases at its end.
    QByteArray qc = test::RandomImage(VUQCBlockLong, 7);
    // The last ten bytes become two names of five characters each, padded with blanks.
    qc.replace(VUQCBlockLong - 10, 10, "CO   H2S  ");
    Seed("fenlor_vexaultra_qc", "long-block", char(1) + qc);
}

// ---- Kiro Ultra -------------------------------------------------------------

QList<KiroUltraInstrument::Session> KiroUltraSessions() {
    QList<KiroUltraInstrument::Session> sessions;
    // Stop times are in half seconds, hence the doubled count of seconds. A step of 7200 half
    // seconds puts the three sessions' stops one hour apart.
    const quint32 june2024 = 2 * 1717200000u;
    for (int n = 0; n < 3; ++n) {
        KiroUltraInstrument::Session s;
        s.stopHalfSeconds = june2024 + 7200u * quint32(n);
        // Sessions hold 20, 30 and 40 readings. Each reading is (i × 7 + n) mod 140, so every
        // value lies from 0 to 139.
        for (int i = 0; i < 20 + 10 * n; ++i) s.readings.push_back(qint16((i * 7 + n) % 140));
        s.quarterHourSum = 320;
        sessions << s;
    }
    return sessions;
}

// The first datalogger block as the instrument sends it: the header, the
// ring's first 32 bytes, the word sum, all complemented.
QByteArray KiroUltraFirstBlock(const QByteArray& header, const QByteArray& ring) {
    // The block starts as zeros. The header goes at its start and 32 ring bytes at offset 96, and
    // the sum is stored low byte first at 128 and 129. The whole block, sum included, is then
    // complemented.
    QByteArray data(KiroUltraInstrument::BlockSize, '\0');
    data.replace(0, KiroUltraInstrument::HeaderSize, header);
    data.replace(96, 32, ring.left(32));
    const quint16 sum = KiroUltraInstrument::WordSum(data, 1, 64);
    data[128] = char(sum & 0xFF);
    data[129] = char(sum >> 8);
    return KiroUltraInstrument::Complemented(data);
}

void KiroUltraSeeds() {
    const QByteArray header = KiroUltraInstrument::HeaderImage({});
    const QByteArray ring = KiroUltraInstrument::Ring(KiroUltraSessions());
    // The header reply is the header and 14 zero bytes, complemented as a whole. Both the link
    // seed and the plain seed use it.
    const QByteArray headerReply = KiroUltraInstrument::Complemented(header + QByteArray(14, '\0'));
    // The leading byte of a kiroultra_link seed picks what the line brings: 1 for the header
    // reply, 0 for the first datalogger block.
    Seed("kiroultra_link", "header-reply", char(1) + headerReply);
    Seed("kiroultra_link", "first-block", char(0) + KiroUltraFirstBlock(header, ring));
    Seed("fenlor_kiroultra", "header-reply", headerReply);
    Seed("fenlor_kiroultra", "ring", KiroUltraInstrument::Complemented(ring.left(600)));
    const KUHeaderData decoded = KU_AssignHeaderData(headerReply);
    // The file seed goes through the program's own decoders, for the header reply and the whole
    // complemented ring, before it is encoded again.
    std::vector<KUSession> sessions = KU_ExtractSessionData(KiroUltraInstrument::Complemented(ring));
    Seed("fenlor_kiroultra_file", "three-sessions", KU_EncodeDataFile(decoded, sessions));
    KUHeaderData co = test::CoConfiguration();
    Seed("fenlor_kiroultra_config", "co.cfg", KU_ConfigFileText(co));
    // The same configuration as text and as a complemented header reply with its 14 trailing zero
    // bytes.
    Seed("fenlor_kiroultra_config", "co-header", KiroUltraInstrument::Complemented(KU_EncodeHeaderData(co) + QByteArray(14, '\0')));
}

// ---- The download window's replies ------------------------------------------

// The mode (0 Kiro Pro framed, 1 Dorrun framed with checksum, 2 unframed),
// the delivery size, then what the line brings.
void DownloadReplySeeds() {
    // The acknowledgement's hex digits, followed by eight payload bytes as hex.
    const QString ack = QStringLiteral("41434B") + "0102E6E7E8030405";
    // Frames the hex with EncodeCHRs2 and turns the framed hex back into bytes.
    const auto frame = [](const QString& hex) { return QByteArray::fromHex(EncodeCHRs2(hex, true).toLatin1()); };
    // The length 2 is needed because the mode byte is zero. Built from a plain string, the array
    // would stop at that byte and lose the size byte.
    Seed("download_replies", "kiropro-frame", QByteArray("\0\x07", 2) + frame(ack));
    // A fresh zero sum for the one checksum appended to the Dorrun frame.
    qint32 sum = 0;
    Seed("download_replies", "dorrun-frame", QByteArray("\1\x05") + frame(ack + CalculateChecksum(ack, sum)));
    Seed("download_replies", "unframed-ack", QByteArray("\2\x40") + "ACK" + QByteArray::fromHex("00112233445566"));
    Seed("download_replies", "nak-bye", QByteArray("\0\x40", 2) + char(0xE6) + "NAKBYE" + char(0xE7));
}

// ---- Registry files, command lines, line settings ---------------------------

void RegistrySeeds() {
    // The old file is removed and FENLOR_REGISTRY set to its path before the first write, so the
    // written.ini seed holds only the values written below.
    const QString path = root + "/registry/written.ini";
    QDir().mkpath(root + "/registry");
    QFile::remove(path);
    qputenv("FENLOR_REGISTRY", path.toLocal8Bit());
    const QString nt = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\");
    RegistryWrite(HKeyLocalMachine, nt, "CurrentVersion", "6.1");
    RegistryWrite(HKeyLocalMachine, nt, "ProductName", "Windows 7 Professional");
    RegistryWrite(HKeyLocalMachine, nt, "CSDVersion", "Service Pack 1");
    RegistryWrite(HKeyLocalMachine, "Software\\PIE_IrDA Infrared\\1.0\\Parameters", "IrComm", "COM5");
    RegistryWrite(HKeyLocalMachine, "Software\\Harnwick\\Fenlor", "Location", "C:/Program Files/Fenlor/");
    QDir().mkpath(root + "/romsmith_registry");
    romsmith::sim::WriteInfraredPortRegistry(root + "/romsmith_registry/infrared-port.ini", 5);
    // A registry file given as text, with CR LF line ends and a comment line among its keys.
    Seed("romsmith_registry", "docks-and-server",
         "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\{6EE29A82-690F-11D8-A041-0030BD035F12}]\r\n"
         "Devices=0BCD:0101, 0bcd:0102\r\n"
         "; the owserver of the 1-Wire docks\r\n"
         "[HKEY_LOCAL_MACHINE\\Software\\Romsmith\\OneWire]\r\n"
         "OwServer=localhost:4304\r\n");
    Seed("command_line", "debug", "PLOVK");
    Seed("command_line", "qc-with-settings", "TULIPGARNET %SCRATCH%Fenlor.ini");
    Seed("command_line", "qc-missing-settings", "GRANITEWOLFHOUND C:\\QC\\Fenlor.ini");
    Seed("command_line", "qc-bare", "zebrakitemoonglow");
    Seed("line_settings", "vexa-ultra", "38400,N,8,1");
    Seed("line_settings", "kiro-ultra-wake", "300,n,8,1");
    Seed("line_settings", "odd-half-stop", "4800,O,7,1.5");
}

// ---- Romsmith -----------------------------------------------------------------

void RomsmithSeeds() {
    using namespace romsmith;
    namespace sim = romsmith::sim;
    Seed("flash_image", "kirovision-1.31", sim::MakeSampleImage());
    Seed("flash_image", "short", sim::MakeSampleImage("1.20", 14, 4096));
    Seed("usb_descriptors", "dock", sim::ConfigurationBlock(sim::DockEndpoints()));
    // Packet size 64, trigger 8, then reads: full, short, empty, failing.
    Seed("usb_pipe", "reads", QByteArray("\x3F\x08") + char(16) + QByteArray(16, 'A') + char(3) + "ACK" + char(0) +
                                  char(0x40 | 2) + "EV");
    const QByteArray request = ds2406::ChannelAccessRequest(false);
    const QByteArray body = QByteArray::fromHex("8500");
    // The inverted CRC-16 covers the request as well as the body that answers it.
    Seed("ds2406_replies", "channel-access", QByteArray("\x01\x00", 2) + body + InvertedCrc16(request + body));
    // Here the CRC covers the request alone, with no body.
    Seed("ds2406_replies", "write-status", QByteArray("\x00\x1F", 2) + InvertedCrc16(ds2406::WriteStatusRequest(0x1F)));
    const MemoryLayout layout = MemoryLayoutOf(FamilyDS2433);
    sim::TarnNetwork::Dock dock;
    dock.id = "D1";
    dock.role = 2;
    const QByteArray config = sim::DockConfigText(dock);
    // A memory image laid out as a DS2433, holding one file, TNSY, with the dock's configuration
    // text, behind a leading byte of 2.
    Seed("onewire_files", "dock-config", char(2) + sim::MakeFileImage(layout, {{"TNSY", 0, config}}));
    // The owserver: the listing, the ROM text, present twice, two pages, the
    // switch's four properties and the latch reset.
    const auto reply = [](const QByteArray& bytes) { return char(bytes.size()) + bytes; };
    Seed("owfs_replies", "one-switch",
         char(1) + reply("12.010203040506/,bus.0/,settings/") + reply("AB06050403020112") + reply("1") + reply("1") +
             reply(QByteArray(32, 'P')) + reply(QByteArray(32, 'Q')) + reply("1,0") + reply("0,0") + reply("1,1") +
             reply("1") + reply("1"));
    Seed("owfs_replies", "rom-text", char(0) + QByteArray("AB06050403020112"));
    // Control channel: the dock variant and pending answer, the chunk size,
    // then an event and the answer of its kind.
    for (const auto variant : {TDockVariant::TarnExpress, TDockVariant::Dorrun}) {
        const int kind = KindBatteryCounts;
        // The answer is ACK and then the kind's payload of '1' bytes. qMax turns a negative
        // payload size into none, which leaves ACK alone.
        const QByteArray answer = "ACK" + QByteArray(qMax(0, PayloadBytes(variant, kind)), char(0x31));
        Seed("dock_control", variant == TDockVariant::Dorrun ? "dorrun-battery" : "tarn-battery",
             QByteArray(1, char((kind + 1) << 1 | (variant == TDockVariant::Dorrun))) + char(7) + "EVT1" + answer);
    }
    // Four bytes, four more, the name padded with zero bytes to 22, then three bytes.
    QByteArray devices = QByteArray::fromHex("01000000") + QByteArray::fromHex("11223344") +
                         QByteArray("KiroVision").leftJustified(22, '\0') + QByteArray::fromHex("820400");
    Seed("ias", "one-device", devices);
    // A 332-byte answer, zero except for 2 at byte 324 and 3 at byte 328, with three bytes after
    // it.
    QByteArray answer(332, '\0');
    answer[324] = 2;
    answer[328] = 3;
    Seed("ias", "octets", answer + QByteArray::fromHex("000104"));
    // The count 300 goes high byte first, 0x01 then 0x2C, after the leading 5 and ACK.
    Seed("replies", "page-reply", QByteArray("\x05") + "ACK" + char(300 >> 8) + char(300 & 0xFF));
    Seed("replies", "frame", QByteArray("\x03") + char(0xE6) + "ACK" + QByteArray::fromHex("E8C7") + "OK" + char(0xE7));
}

}  // namespace

int main(int argc, char** argv) {
    // Exits with 2 and writes nothing unless exactly one folder is named.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-make-seeds <corpus folder>\n");
        return 2;
    }
    // Must be set before any seed is written; the calls below can run in any order after it.
    root = QString::fromLocal8Bit(argv[1]);
    ImageSeeds("vexa-lite", test::VexaLite());
    ImageSeeds("halvex", test::Halvex3());
    ImageSeeds("halvex-short", test::Halvex3Short());
    OtherFileSeeds();
    Seed("unit_block_vl", "pattern", Pattern(217, 13));
    Seed("unit_block_hvx3", "pattern", Pattern(310, 11));
    Seed("sensor_block", "pattern", Pattern(248, 5));
    // A name of CO and digits, padded to the block's 248 bytes with 0x01.
    Seed("sensor_block", "carbon-monoxide", QByteArray("CO   123456").leftJustified(248, '\1'));
    NameListSeeds();
    ClockSeeds();
    DorrunSableonConfigSeeds();
    Vexa5Seeds();
    VexaUltraSeeds();
    KiroUltraSeeds();
    DownloadReplySeeds();
    RegistrySeeds();
    RomsmithSeeds();
    return 0;
}
