// The link's field readers and value conversions: the reader (first byte),
// the digit count and the 1-based position, then the field text or bytes.
#include <cstring>

#include "FuzzInput.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/RuntimeError.h"

using namespace fenlor;

namespace {

// Reads the first four bytes as a native-order 32-bit integer, padding with zero bytes when fewer
// are given, so a lone byte 05h yields 5 on a little-endian machine.
qint32 Long32(const QByteArray& bytes) {
    qint32 value = 0;
    std::memcpy(&value, bytes.leftJustified(sizeof value, '\0').constData(), sizeof value);
    return value;
}

// Readers 0 to 5 each get their own case and 6 falls to the default. The results are thrown away,
// so only a crash or a raised error counts.
void ReadHexFields(int reader, const QString& text, int position, int n) {
    switch (reader) {
    case 0: ReadHexLong(text, position, n); break;
    case 1: ReadHexInteger(text, position, n); break;
    case 2: ReadHexByte(text, position, n); break;
    case 3: ReadHexLongLE(text, position, n); break;
    case 4: ReadHexCurrencyLE(text, position, n); break;
    case 5: ReadHexString(text, position, n); break;
    default: ReadHexAsciiNumber(text, position, n).toInt(); break;
    }
}

// All eight reads share one position variable, in this fixed order, starting from the fuzzed
// position.
void ReadByteFields(const QByteArray& bytes, int start) {
    int position = start;
    ReadRawByte(bytes, position);
    ReadRawByteAsByte(bytes, position);
    ReadWordLE(bytes, position);
    ReadWordBE(bytes, position);
    ReadIntegerLE(bytes, position);
    FormatSerialNumber(ReadDWordBE(bytes, position));
    ReadDWordBEChecked(bytes, position);
    ReadDWordLE(bytes, position);
}

// Whatever a stamp's bytes, it unpacks into parts that pack again into a
// stamp of the same parts.
void UnpackAndPackStamp(const QByteArray& bytes, int pivot) {
    // Shorter input is padded with zero bytes and only the first four bytes form the stamp.
    const QByteArray four = bytes.leftJustified(4, '\0');
    const PackedTimestamp stamp{quint8(four[0]), quint8(four[1]), quint8(four[2]), quint8(four[3])};
    TimestampToDate(stamp, true, pivot, QDate(1998, 9, 17));
    UnpackedTimestamp parts = UnpackTimestamp(stamp);
    // The parts are copied before packing, so the comparison is against the parts as first
    // unpacked.
    const UnpackedTimestamp unpacked = parts;
    const std::optional<PackedTimestamp> packed = PackTimestamp(parts);
    fuzz::Require(packed && UnpackTimestamp(*packed) == unpacked, "an unpacked stamp packs back");
}

void ConvertValues(const QByteArray& bytes) {
    const qint32 value = Long32(bytes);
    WordToSigned(value);
    WordToSignedNoMax(value);
    WordToSignedLimit(value);
    ClampInt16Min(value);
    FormatSensorMonthYear(value, -1);
    FormatPackedMonthYear(value);
    FormatTemperatureCF(value);
    FormatMinutes(value);
    // The second call scales the value by 65536 and adds the input length, so most nonzero values
    // land outside a word's range: value 1 with four bytes gives 65540. Overflow is the only error
    // allowed here.
    try {
        DoubleToWordChars(value);
        DoubleToWordChars(double(value) * 65536.0 + bytes.size());
    } catch (const RuntimeError& error) {
        fuzz::Require(error.Number == ErrorNumber::Overflow, "a word too big raises Overflow");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    // The reader picks one branch below, n runs 0 to 39, and position 0 to 255.
    const int reader = input.Byte() % 10;
    const int n = input.Byte() % 40;
    const int position = input.Byte();
    const QByteArray rest = input.Rest();
    try {
        if (reader < 7) ReadHexFields(reader, QString::fromLatin1(rest), position, n);
        if (reader == 7) ReadByteFields(rest, position);
        // Passing n + 70 gives pivots from 70 to 109.
        if (reader == 8) UnpackAndPackStamp(rest, n + 70);
        if (reader == 9) ConvertValues(rest);
    } catch (const RuntimeError& error) {
        fuzz::Require(error.Number == 5 || error.Number == ErrorNumber::Overflow ||
                          error.Number == ErrorNumber::TypeMismatch,
                      "a bad field raises one of the errors the decoders handle");
    }
    return 0;
}
