// The configuration's option bits and serial numbers: the model code (first
// byte, signed), the option and flag words (four bytes each), then the option
// bytes, which also serve as the serial number typed.
#include <cstring>

#include "FuzzInput.h"
#include "link/Instrument_IO_Config.h"

using namespace fenlor;

namespace {

qint32 Word(fuzz::Input& input) {
    quint32 word = 0;
    for (int i = 0; i < 4; ++i) word = word << 8 | input.Byte();
    qint32 value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

void ReadOptions(int model, qint32 optionWord, qint32 flagWord, std::span<const quint8> bytes) {
    GetCalDueLockoutOption(model, bytes, flagWord);
    GetDisableWarningAlarmsOption(model, optionWord, flagWord);
    GetNoShutOffOption(model, flagWord);
    GetVibPowerSaveOption(model, bytes);
    GetPeakAlarmsOption(model, bytes);
    GetStelAlarmsOption(model, bytes);
    GetTwaAlarmsOption(model, bytes);
    fuzz::Require(GetGasIndicatorOption(model, bytes) == IsGasIndicatorEnabled(model, bytes),
                  "the gas indicator and ship mode read the same bit");
    GetTox1DecimalPointOption(model, bytes);
    GetStelTwaSilenceOption(model, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const int model = qint8(input.Byte());
    const qint32 optionWord = Word(input);
    const qint32 flagWord = Word(input);
    const QByteArray rest = input.Rest();
    ReadOptions(model, optionWord, flagWord,
                std::span<const quint8>(reinterpret_cast<const quint8*>(rest.constData()), std::size_t(rest.size())));
    if (const std::optional<qint64> serial = DigitsOnlyNumber(QString::fromLatin1(rest))) {
        fuzz::Require(*serial >= 0, "digits stand for no negative number");
        // The configuration keeps an accepted serial number in 32 bits.
        if (IsAcceptableSerialNumber(model, *serial))
            fuzz::Require(*serial <= SerialNumberLimitFor(model) && *serial <= 2147483647, "a serial fits its field");
    }
    return 0;
}
