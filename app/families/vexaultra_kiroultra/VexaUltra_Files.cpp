/*
 * Converts between the fixed ".vxu" image and the session headers and datalogger records, reusing
 * the instrument codec with little-endian byte order. Decoding refuses any image shorter than the
 * layout. It then reads each of the 45 headers from the header area and its comment from the
 * comment area, and fills the 3,600 record slots. Records are handled sixteen slots at a time
 * against a cached all-DDh run, so empty runs are matched or copied in bulk.
 */
#include "families/vexaultra_kiroultra/VexaUltra_Files.h"

#include "core/Utilities.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace fenlor {

namespace {

// Byte 110 of a stored header holds the low temperature word, and byte 112 the peak one.
constexpr int LowTemperatureOffset = 92 + 2 * 9;

// An unsigned word, low byte first: the bytes FB FF give 65531.
int FileWord(QByteArrayView image, int offset) {
    return quint8(image.at(offset)) | quint8(image.at(offset + 1)) << 8;
}

// The codec's values for the two temperatures are replaced by the unsigned words as stored.
VUSessionHeader DecodeFullFileHeader(QByteArrayView image) {
    VUSessionHeader header = VU_DecodeSessionHeader(image, ByteOrder::LittleEndian);
    header.LowTemperature = FileWord(image, LowTemperatureOffset);
    header.PeakTemperature = FileWord(image, LowTemperatureOffset + 2);
    return header;
}

// A slot the instrument never wrote holds DDh throughout, and most slots of a
// file are such. The records are taken a run of slots at a time: a run wholly
// empty is matched and copied at once, any other is decoded slot by slot.
static_assert(std::has_unique_object_representations_v<VUDataloggerRecord>);
constexpr int SlotsPerRun = 16;
// 3,600 slots make 225 whole runs, so no run crosses the end of the records.
static_assert(VURecordSlots % SlotsPerRun == 0);

const QByteArray& EmptyRunFileImage() {
    static const QByteArray image(SlotsPerRun * VURecordSize, char(0xDD));
    return image;
}

// One DDh slot is decoded once and repeated for every slot. It is both the fill of a fresh ring
// and the pattern an empty run is compared with.
const std::vector<VUDataloggerRecord>& EmptySlotRecords() {
    static const std::vector<VUDataloggerRecord> records(
        VURecordSlots, VU_DecodeDataloggerRecord(QByteArrayView(EmptyRunFileImage()).first(VURecordSize),
                                                 ByteOrder::LittleEndian));
    return records;
}

// The byte comparison is valid because the record type has no padding, as the assertion above
// requires.
bool IsEmptyRun(const VUDataloggerRecord* run) {
    return std::memcmp(run, EmptySlotRecords().data(), SlotsPerRun * sizeof *run) == 0;
}

// VU_DecodeDataFile has already checked the size, so every slice lies within the bytes.
void DecodeFileRecords(const QByteArray& bytes, std::vector<VUDataloggerRecord>& records) {
    // One copy of the whole empty ring: a copy per slot costs a call per slot.
    records.resize(VURecordSlots);
    std::memcpy(records.data(), EmptySlotRecords().data(), VURecordSlots * sizeof(VUDataloggerRecord));
    for (int run = 0; run < VURecordSlots; run += SlotsPerRun) {
        const QByteArrayView image = QByteArrayView(bytes).sliced(VUFileRecordsOffset + qint64(run) * VURecordSize,
                                                                  SlotsPerRun * VURecordSize);
        // An all-DDh run keeps the records already copied in.
        if (image == QByteArrayView(EmptyRunFileImage())) continue;
        for (int slot = 0; slot < SlotsPerRun; ++slot)
            records[std::size_t(run + slot)] = VU_DecodeDataloggerRecord(
                image.sliced(slot * VURecordSize, VURecordSize), ByteOrder::LittleEndian);
    }
}

void EncodeFileRecords(const std::vector<VUDataloggerRecord>& records, QByteArray& file) {
    const int given = int(std::min<std::size_t>(records.size(), VURecordSlots));
    for (int slot = 0; slot < VURecordSlots;) {
        // A run is written whole only at its start, when all sixteen of its records were given and
        // all are empty. With 20 records, the run at slot 16 needs 32 ≤ 20 and fails, so slots
        // 16–19 are encoded one by one and slots from 20 on as default records.
        if (slot % SlotsPerRun == 0 && slot + SlotsPerRun <= given && IsEmptyRun(&records[std::size_t(slot)])) {
            file += EmptyRunFileImage();
            slot += SlotsPerRun;
            continue;
        }
        VU_AppendDataloggerRecord(file, slot < given ? records[std::size_t(slot)] : VUDataloggerRecord{},
                                  ByteOrder::LittleEndian);
        ++slot;
    }
}

}  // namespace

QByteArray VU_EncodeFileSessionHeader(const VUSessionHeader& header) {
    QByteArray image;
    image.reserve(VUHeaderSize);
    VU_AppendSessionHeader(image, header, ByteOrder::LittleEndian);
    return image;
}

VUSessionHeader VU_DecodeFileSessionHeader(const QByteArray& image) {
    // A short image is padded with NULs to a full header, so the decoder never reads past it.
    if (image.size() >= VUHeaderSize) return DecodeFullFileHeader(image);
    return DecodeFullFileHeader(image.leftJustified(VUHeaderSize, '\0'));
}

QByteArray VU_EncodeFileDataloggerRecord(const VUDataloggerRecord& record) {
    QByteArray image;
    image.reserve(VURecordSize);
    VU_AppendDataloggerRecord(image, record, ByteOrder::LittleEndian);
    return image;
}

VUDataloggerRecord VU_DecodeFileDataloggerRecord(const QByteArray& image) {
    return VU_DecodeDataloggerRecord(image, ByteOrder::LittleEndian);
}

QByteArray VU_FileComment(const QByteArray& comment) {
    return PadPrintableAnsi(comment, VUCommentSize).left(VUCommentSize);
}

QByteArray VU_EncodeDataFile(const std::vector<VUSessionHeader>& headers,
                             const std::vector<VUDataloggerRecord>& records) {
    // Slots beyond the given headers are written from a default header.
    static const VUSessionHeader unused;
    const auto header = [&](int slot) -> const VUSessionHeader& {
        return slot < int(headers.size()) ? headers[std::size_t(slot)] : unused;
    };
    QByteArray file;
    file.reserve(VUDataFileSize);
    // All comments come before all headers, matching the offsets the decoder reads.
    for (int slot = 0; slot < VUHeaderSlots; ++slot) file += VU_FileComment(header(slot).Comment);
    for (int slot = 0; slot < VUHeaderSlots; ++slot)
        VU_AppendSessionHeader(file, header(slot), ByteOrder::LittleEndian);
    EncodeFileRecords(records, file);
    return file;
}

VUDataFileContent VU_DecodeDataFile(const QByteArray& bytes) {
    VUDataFileContent content;
    // Under 10,800 bytes the headers are incomplete, and under 126,000 the records are; either way
    // no header or record is returned.
    if (bytes.size() < VUFileRecordsOffset) {
        content.outcome = VUDataFileContent::SessionsEnded;
        return content;
    }
    if (bytes.size() < VUDataFileSize) {
        content.outcome = VUDataFileContent::RecordsEnded;
        return content;
    }
    content.Headers.resize(VUHeaderSlots);
    for (int slot = 0; slot < VUHeaderSlots; ++slot) {
        VUSessionHeader& header = content.Headers[std::size_t(slot)];
        // Header slot s starts at 3,600 + 160·s. Its comment at 80·s replaces whatever the codec
        // decoded there.
        header = DecodeFullFileHeader(QByteArrayView(bytes).sliced(VUCommentsSize + slot * VUHeaderSize, VUHeaderSize));
        header.Comment = bytes.mid(slot * VUCommentSize, VUCommentSize);
    }
    DecodeFileRecords(bytes, content.Records);
    return content;
}

}  // namespace fenlor
