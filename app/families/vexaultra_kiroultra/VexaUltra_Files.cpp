#include "families/vexaultra_kiroultra/VexaUltra_Files.h"

#include "core/Utilities.h"
#include "platform/AnsiText.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace fenlor {

namespace {

// The header's fields in order, by width: a text is kept as it is, any
// other field has its bytes reversed between the instrument's image and the
// file's.
struct Field {
    int width;
    bool text;
};
constexpr Field Word{2, false}, Quad{4, false};
constexpr Field Text(int width) { return {width, true}; }

const std::vector<Field>& HeaderFields() {
    static const std::vector<Field> fields = [] {
        std::vector<Field> f(4, Word);
        f.insert(f.end(), {Text(VUNameLength), Text(VUNameLength), Quad, Quad, Quad});
        f.insert(f.end(), 4, Text(6));
        f.insert(f.end(), {Text(4), Text(4), Text(5), Text(5)});
        f.insert(f.end(), 11 + 9, Word);
        f.insert(f.end(), 7, Quad);
        return f;
    }();
    return fields;
}

const std::vector<Field>& RecordFields() {
    static const std::vector<Field> fields(VURecordSize / 2, Word);
    return fields;
}

// Turns an instrument image into a file image or back: the same operation
// both ways.
QByteArray ReverseNumbers(QByteArray image, const std::vector<Field>& fields) {
    int offset = 0;
    for (const Field& field : fields) {
        if (!field.text && offset + field.width <= image.size())
            std::reverse(image.begin() + offset, image.begin() + offset + field.width);
        offset += field.width;
    }
    return image;
}

constexpr int LowTemperatureOffset = 92 + 2 * 9;

int FileWord(const QByteArray& image, int offset) {
    return quint8(image.at(offset)) | quint8(image.at(offset + 1)) << 8;
}

// A slot the instrument never wrote holds DDh throughout, and most slots of a
// file are such: theirs is decoded and encoded once, and a slot is matched
// against it byte for byte.
static_assert(std::has_unique_object_representations_v<VUDataloggerRecord>);

const QByteArray& EmptySlotImage() {
    static const QByteArray image(VURecordSize, char(0xDD));
    return image;
}

const VUDataloggerRecord& EmptySlotRecord() {
    static const VUDataloggerRecord record = VU_DecodeFileDataloggerRecord(EmptySlotImage());
    return record;
}

const QByteArray& EmptySlotFileImage() {
    static const QByteArray image = VU_EncodeFileDataloggerRecord(EmptySlotRecord());
    return image;
}

VUDataloggerRecord DecodeFileRecordAt(const QByteArray& bytes, qint64 offset) {
    const char* image = bytes.constData() + offset;
    if (std::memcmp(image, EmptySlotImage().constData(), VURecordSize) == 0) return EmptySlotRecord();
    return VU_DecodeFileDataloggerRecord(QByteArray(image, VURecordSize));
}

QByteArray EncodeFileRecord(const VUDataloggerRecord& record) {
    if (std::memcmp(&record, &EmptySlotRecord(), sizeof record) == 0) return EmptySlotFileImage();
    return VU_EncodeFileDataloggerRecord(record);
}

}  // namespace

QByteArray VU_EncodeFileSessionHeader(const VUSessionHeader& header) {
    return ReverseNumbers(VU_EncodeSessionHeader(header), HeaderFields());
}

VUSessionHeader VU_DecodeFileSessionHeader(const QByteArray& image) {
    const QByteArray full = image.leftJustified(VUHeaderSize, '\0', true);
    VUSessionHeader header = VU_DecodeSessionHeader(ReverseNumbers(full, HeaderFields()));
    header.LowTemperature = FileWord(full, LowTemperatureOffset);
    header.PeakTemperature = FileWord(full, LowTemperatureOffset + 2);
    return header;
}

QByteArray VU_EncodeFileDataloggerRecord(const VUDataloggerRecord& record) {
    return ReverseNumbers(VU_EncodeDataloggerRecord(record), RecordFields());
}

VUDataloggerRecord VU_DecodeFileDataloggerRecord(const QByteArray& image) {
    return VU_DecodeDataloggerRecord(ReverseNumbers(image, RecordFields()));
}

QByteArray VU_FileComment(const QByteArray& comment) {
    return ToAnsi(PadPrintable(FromAnsi(comment), VUCommentSize)).leftJustified(VUCommentSize, ' ', true);
}

QByteArray VU_EncodeDataFile(const std::vector<VUSessionHeader>& headers,
                             const std::vector<VUDataloggerRecord>& records) {
    const auto header = [&](int slot) { return slot < int(headers.size()) ? headers[slot] : VUSessionHeader{}; };
    QByteArray file;
    file.reserve(VUDataFileSize);
    for (int slot = 0; slot < VUHeaderSlots; ++slot) file += VU_FileComment(header(slot).Comment);
    for (int slot = 0; slot < VUHeaderSlots; ++slot) file += VU_EncodeFileSessionHeader(header(slot));
    for (int slot = 0; slot < VURecordSlots; ++slot)
        file += EncodeFileRecord(slot < int(records.size()) ? records[slot] : VUDataloggerRecord{});
    return file;
}

VUDataFileContent VU_DecodeDataFile(const QByteArray& bytes) {
    VUDataFileContent content;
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
        VUSessionHeader& header = content.Headers[slot];
        header = VU_DecodeFileSessionHeader(bytes.mid(VUCommentsSize + slot * VUHeaderSize, VUHeaderSize));
        header.Comment = bytes.mid(slot * VUCommentSize, VUCommentSize);
    }
    content.Records.resize(VURecordSlots);
    for (int slot = 0; slot < VURecordSlots; ++slot)
        content.Records[slot] = DecodeFileRecordAt(bytes, VUFileRecordsOffset + qint64(slot) * VURecordSize);
    return content;
}

}  // namespace fenlor
