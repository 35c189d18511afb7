// Writes the seed corpora that are made from the Vexa Lite and Halvex 3 byte
// builders of the tests, so the fuzzers start from real images, records and
// files:  fuzz-make-seeds tests/fuzz/corpus
// The text seeds (settings, text tables, replies, numbers) are plain files in
// the corpus folders. Crashes found are added there by hand, never here.
#include <QDir>
#include <QFile>
#include <cstdio>

#include "FamilyChecks.h"
#include "families/vexalite_halvex/VexaLiteImages.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Files.h"
#include "platform/Format.h"

using namespace fenlor;

namespace {

QString root;

void Seed(const QString& target, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(root + "/" + target);
    QFile file(root + "/" + target + "/" + name);
    if (!file.open(QIODevice::WriteOnly)) std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    file.write(bytes);
}

QByteArray Pattern(int size, int step) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = char((i * step + 0x20) & 0xFF);
    return bytes;
}

// The bits of fuzz::LayoutOfBits for a record layout.
quint8 BitsOf(const HVX3VLRecordLayout& layout) {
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
        const bool decoded = hvx3 ? HVX3_DecodeSessionHeader(Val(image.flashVersion), header, reply)
                                  : VL_DecodeSessionHeader(header, reply);
        if (!decoded) continue;
        const HVX3VLRecordLayout layout = HVX3_VL_GetRecordLayout(image.model, header, false);
        const QList<QByteArray> records = session.records.mid(0, RecordsKept);
        for (const QByteArray& bytes : records) {
            HVX3VLDataloggerRecord record;
            const QString hex = fuzz::HexOf(bytes);
            const int number = int(data.Sessions.size()) + 1;
            if (hvx3 ? HVX3_DecodeDataloggerRecord(record, hex, number, layout)
                     : VL_DecodeDataloggerRecord(record, hex, number, layout))
                data.Records.push_back(record);
        }
        header.RecordCount = qint16(records.size());
        header.Comment = "Seed session " + QString::number(data.Sessions.size() + 1);
        data.Sessions.push_back(header);
    }
    return data;
}

void ImageSeeds(const QString& name, const sim::VexaLiteImage& image) {
    const bool hvx3 = image.model == Halvex3Model;
    Seed(hvx3 ? "unit_block_hvx3" : "unit_block_vl", name, image.blocks.value(1));
    const quint8 flash = quint8(qRound(Val(image.flashVersion) * 10));
    for (int s = 0; s < image.sessions.size(); ++s) {
        const auto& session = image.sessions[s];
        const QString sessionName = name + "-session-" + QString::number(s + 1);
        if (hvx3)
            Seed("session_header_hvx3", sessionName, char(flash) + session.header);
        else
            Seed("session_header_vl", sessionName, session.header);
        if (session.records.isEmpty()) continue;
        HVX3VLSessionHeader header;
        hvx3 ? HVX3_DecodeSessionHeader(Val(image.flashVersion), header, fuzz::AcknowledgedReply(session.header))
             : VL_DecodeSessionHeader(header, fuzz::AcknowledgedReply(session.header));
        const quint8 bits = BitsOf(HVX3_VL_GetRecordLayout(image.model, header, false));
        Seed(hvx3 ? "datalogger_record_hvx3" : "datalogger_record_vl", sessionName, char(bits) + session.records[0]);
        QByteArray block(1, char(std::min<int>(session.records.size(), 3)));
        for (int r = 0; r < std::min<int>(session.records.size(), 3); ++r) block += session.records[r];
        Seed("record_block", sessionName, char(bits | (hvx3 ? 0x80 : 0)) + block);
    }
    const HVX3VLDatalogger data = Downloaded(image);
    Seed(hvx3 ? "hx3_file_table" : "vlt_file_table", name, HVX3_VL_EncodeDataFile(image.model, data));
}

// A Vexa Lite file of an old firmware (no session alarm byte) and an empty
// Halvex 3 download. (The Halvex 3 file of format 1 is a plain seed file.)
void OtherFileSeeds() {
    HVX3VLDatalogger data = Downloaded(test::VexaLite());
    data.Sessions[0].FirmwareText = "1.17";
    Seed("vlt_file_table", "vexa-lite-firmware-1.17", HVX3_VL_EncodeDataFile(VexaLiteModel, data));
    Seed("hx3_file_table", "halvex-empty", HVX3_VL_EncodeDataFile(Halvex3Model, {}));
}

void NameListSeeds() {
    QByteArray names;
    for (int n = 0; n < HVX3VLUserCount + HVX3VLLocationCount; ++n)
        names += QByteArray(n < HVX3VLUserCount ? "USER " : "SITE ").append(QByteArray::number(n)).leftJustified(15, ' ');
    Seed("name_lists", "numbered", names);
    Seed("name_lists", "pattern", Pattern(525, 7));
}

void ClockSeeds() {
    Seed("clock", "vexa-lite", test::Bytes({0, 1, 1, 31, 12, 1, 25}).prepend('\0'));
    Seed("clock", "halvex", test::Bytes({59, 59, 23, 7, 29, 2, 24}).prepend('\1'));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-make-seeds <corpus folder>\n");
        return 2;
    }
    root = QString::fromLocal8Bit(argv[1]);
    ImageSeeds("vexa-lite", test::VexaLite());
    ImageSeeds("halvex", test::Halvex3());
    ImageSeeds("halvex-short", test::Halvex3Short());
    OtherFileSeeds();
    Seed("unit_block_vl", "pattern", Pattern(217, 13));
    Seed("unit_block_hvx3", "pattern", Pattern(310, 11));
    Seed("sensor_block", "pattern", Pattern(248, 5));
    Seed("sensor_block", "carbon-monoxide", QByteArray("CO   123456").leftJustified(248, '\1'));
    NameListSeeds();
    ClockSeeds();
    return 0;
}
