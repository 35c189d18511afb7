/*
 * Supplies the configuration dialog's field routines: a serial-number check with a repeating
 * prompt, option-bit accessors, and the fill and copy-back of user and location name lists.
 * ValidateSerialNumber first tests the stored number through IsValidStoredSerialNumber, which adds
 * one stored-only refusal to IsAcceptableSerialNumber, and only prompts when that fails or service
 * mode is on. Each option accessor hands a table of OptionBitRule entries to ReadOptionBit,
 * directly or through another accessor. ReadOptionBit takes the first rule whose model set holds
 * the model code and reads one bit from an option byte, the option word or the flag word. The user
 * and location wrappers forward to FillNameList and CopyNameList, and the fill wrappers differ
 * only in which global full flag they set.
 */
#include "link/Instrument_IO_Config.h"

#include "core/Utilities.h"

#include "core/Global.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"

#include <QCoreApplication>
#include <algorithm>
#include <initializer_list>
#include <limits>
#include <optional>

namespace fenlor {

namespace {

// ---- Serial number ------------------------------------------------------------

constexpr qint32 SerialNumberLimit = 99999;
// Used only for model codes 9 and 10, through SerialNumberLimitFor.
constexpr qint32 KiroSerialNumberLimit = 999999999;
// Never accepted as a KiroPro or KiroLtd serial number.
constexpr qint32 KiroReservedSerialNumber = 999999;

bool IsKiroProOrLtd(int modelCode) { return modelCode == 9 || modelCode == 10; }

// A stored KiroPro or KiroLtd number at the very top of the range is
// corrected as well, although the user may type it.
bool IsValidStoredSerialNumber(int modelCode, qint32 number) {
    // Example: a KiroPro storing 999999999 passes IsAcceptableSerialNumber, since it equals the
    // limit, but is refused here, so the prompt appears; typing that same number is then accepted.
    if (IsKiroProOrLtd(modelCode) && number == KiroSerialNumberLimit) return false;
    return IsAcceptableSerialNumber(modelCode, number);
}

QString SerialNumberQuestion() {
    return QStringLiteral(
        "The Serial Number is stored in the Instrument is Out of Range!\r\n\r\n"
        "Please Enter Instrument Serial Number (Located on the Back of Instrument):\r\n\r\n"
        "(NOTE: The configuration must be uploaded for the serial number to be corrected)");
}

QString SerialNumberRangeMessage(int modelCode) {
    QString text = QStringLiteral("Serial Number must be between 1 and ") + Str(SerialNumberLimitFor(modelCode)) +
                   QStringLiteral("!");
    if (IsKiroProOrLtd(modelCode))
        text += QStringLiteral("  Note: '999999' is a reserved serial number and cannot be used.");
    return text;
}

// ---- Option bits --------------------------------------------------------------

// The set of model codes a rule applies to, one bit per code.
constexpr quint32 Models(std::initializer_list<int> codes) {
    quint32 set = 0;
    // Each code sets bit `code`, so Models({1, 5}) is 0x22; codes must be below 32 for the shift
    // to be defined.
    for (const int code : codes) set |= 1u << code;
    return set;
}

constexpr quint32 VexaLiteVexa5 = Models({1, 5});
constexpr quint32 Halvex3 = Models({3});
constexpr quint32 DorrunSableon = Models({8, 12});
constexpr quint32 Dorrun = Models({12});
constexpr quint32 AllKiro = Models({9, 10, 13, 14});
constexpr quint32 KiroWithoutVisionEx = Models({9, 10, 14});
constexpr quint32 KiroProLtd = Models({9, 10});

enum class BitSource { OptionByte, OptionWord, FlagWord };

struct OptionBitRule {
    quint32 models;
    BitSource source;
    int byteIndex;  // for BitSource::OptionByte
    int bit;
    // When true the option reads as on while the stored bit is clear.
    bool setMeansOff = false;
};

struct OptionFields {
    std::span<const quint8> bytes;
    qint32 optionWord = 0;
    qint32 flagWord = 0;
};

qint64 SourceValue(const OptionBitRule& rule, const OptionFields& fields) {
    switch (rule.source) {
        case BitSource::OptionByte:
            // An index beyond the span reads as 0, so a short option-byte array gives false, or
            // true for a setMeansOff rule.
            return rule.byteIndex < static_cast<int>(fields.bytes.size()) ? fields.bytes[rule.byteIndex] : 0;
        case BitSource::OptionWord: return fields.optionWord;
        case BitSource::FlagWord: return fields.flagWord;
    }
    return 0;
}

// The bit of the first rule that applies to the model; false when none does.
bool ReadOptionBit(std::initializer_list<OptionBitRule> rules, int modelCode, const OptionFields& fields) {
    // Codes outside 0..31 cannot be tested against the 32-bit model sets, because the shift would
    // be undefined, so they count as lacking the option.
    if (modelCode < 0 || modelCode >= 32) return false;
    for (const OptionBitRule& rule : rules) {
        if (!(rule.models & (1u << modelCode))) continue;
        const bool set = (SourceValue(rule, fields) >> rule.bit) & 1;
        // Only the first matching rule is read, so rule order decides when model sets overlap.
        // Example: CalDueLockout on model 12 with byte 1 = 0x08 gives set = true, and setMeansOff
        // turns that into false.
        return set != rule.setMeansOff;
    }
    return false;
}

bool ReadOptionByteBit(std::initializer_list<OptionBitRule> rules, int modelCode,
                       std::span<const quint8> optionBytes) {
    // Only the bytes are filled and both words stay 0, so a rule in this table that names a word
    // source would always read 0.
    return ReadOptionBit(rules, modelCode, {optionBytes});
}

// ---- Name lists -----------------------------------------------------------------

// A name as the instrument sent it, made fit to show and edit.
QString DisplayName(const QString& name, int maxLength) {
    // The text is trimmed again after the cut, because cutting at maxLength can leave trailing
    // blanks.
    return FilterFileNameChars(CleanInstrumentText(name)).trimmed().left(maxLength).trimmed();
}

void FillNameList(NameListControls& controls, int modelCode, int count, int maxLength,
                  std::span<const QString> names, bool& listFull) {
    // Starts true and drops to false on the first empty entry; a count of zero or less leaves it
    // true, which disables the new-name button.
    listFull = true;
    QStringList entries;
    entries.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i) {
        // Slots past the end of names become empty entries, so the list holds exactly max(count,
        // 0) items.
        entries << (i < static_cast<int>(names.size()) ? DisplayName(names[i], maxLength) : QString());
        if (entries.back().isEmpty()) listFull = false;
    }
    // Filled in one go: a list with every entry at once, not one by one.
    controls.SetItems(entries);
    controls.SetNewButtonEnabled(!listFull);
    // Selects the first item, or none when the list is empty.
    controls.SelectItem(controls.ItemCount() > 0 ? 0 : -1);
    // Pending events are processed before the current-name box is updated.
    QCoreApplication::processEvents();

    if (modelCode == CurrentNameModelCode) {
        // The current name sits right after the list, at index count; when names has no such slot
        // the box is cleared.
        const bool present = count >= 0 && count < static_cast<int>(names.size());
        controls.SetCurrentText(present ? DisplayName(names[count], maxLength) : QString());
        controls.SetCurrentMaxLength(maxLength);
    } else {
        controls.SetCurrentText(QString());
        // Other models get an empty box limited to one character.
        controls.SetCurrentMaxLength(1);
    }
}

void CopyNameList(const NameListControls& controls, int modelCode, int count, std::span<QString> names,
                  int maxLength) {
    // Never writes past the end of names; a count of zero or less copies nothing.
    const int copied = std::min(count, static_cast<int>(names.size()));
    for (int i = 0; i < copied; ++i)
        names[i] = i < controls.ItemCount() ? StorableName(controls.Item(i), maxLength) : QString();
    // Only the current-name model writes the box back, into slot count, and only when that slot
    // exists.
    if (modelCode == CurrentNameModelCode && count >= 0 && count < static_cast<int>(names.size()))
        names[count] = StorableName(controls.CurrentText(), maxLength);
}

}  // namespace

// ---- Serial number ------------------------------------------------------------

std::optional<qint64> DigitsOnlyNumber(const QString& text) {
    const QString digits = text.trimmed();
    // Blank input is not a number, unlike digits that overflow.
    if (digits.isEmpty()) return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9') return std::nullopt;
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    // Every character is a digit, so the conversion fails only on overflow; the max() value then
    // exceeds every limit and draws the range message rather than the not-numeric one.
    return ok ? number : std::numeric_limits<qint64>::max();
}

qint64 SerialNumberLimitFor(int modelCode) {
    return IsKiroProOrLtd(modelCode) ? KiroSerialNumberLimit : SerialNumberLimit;
}

bool IsAcceptableSerialNumber(int modelCode, qint64 number) {
    // Example: with the 99999 limit, 0, negatives and 100000 are all refused.
    if (number <= 0 || number > SerialNumberLimitFor(modelCode)) return false;
    return !(IsKiroProOrLtd(modelCode) && number == KiroReservedSerialNumber);
}

bool IsSerialNumberServiceMode() {
    // The trimmed command line is upper-cased before the comparison, so its case does not matter.
    return CommandLineText.trimmed().toUpper() == SerialNumberServiceKeyword;
}

qint32 ValidateSerialNumber(int modelCode, qint32 storedSerialNumber) {
    // A valid stored number is returned without a prompt unless service mode forces the question.
    if (IsValidStoredSerialNumber(modelCode, storedSerialNumber) && !IsSerialNumberServiceMode())
        return storedSerialNumber;
    // Repeats until an acceptable number is entered or Cancel is pressed, showing an error after
    // each bad entry.
    for (;;) {
        const std::optional<QString> answer = InputBox(SerialNumberQuestion(), QStringLiteral("Serial Number Invalid"),
                                                        QString(), DigitsField());
        // Cancel returns the stored number unchanged, even when it is invalid.
        if (!answer) return storedSerialNumber;
        const std::optional<qint64> number = DigitsOnlyNumber(*answer);
        // The narrowing cast keeps the value, since the largest accepted number, 999999999, fits
        // in 32 bits.
        if (number && IsAcceptableSerialNumber(modelCode, *number)) return static_cast<qint32>(*number);
        const QString message =
            number ? SerialNumberRangeMessage(modelCode)
                   : QStringLiteral("Serial Number entered is NOT numeric!.  The Serial Number will NOT be corrected!");
        MsgBox(message, Mb::Critical, QStringLiteral("Input Error!"));
    }
}

// ---- Option bits --------------------------------------------------------------

bool GetCalDueLockoutOption(int modelCode, std::span<const quint8> optionBytes, qint32 flagWord) {
    // AllKiro models read bit 6 of the flag word, while DorrunSableon models store the lockout
    // inverted.
    return ReadOptionBit({{VexaLiteVexa5, BitSource::OptionByte, 1, 7},
                          {Halvex3, BitSource::OptionByte, 0, 1},
                          {DorrunSableon, BitSource::OptionByte, 1, 3, true},
                          {AllKiro, BitSource::FlagWord, 0, 6}},
                         modelCode, {optionBytes, 0, flagWord});
}

bool GetDisableWarningAlarmsOption(int modelCode, qint32 optionWord, qint32 flagWord) {
    // Model 13 is in AllKiro but not in KiroWithoutVisionEx, so it matches no rule here and gets
    // false.
    return ReadOptionBit({{DorrunSableon, BitSource::OptionWord, 0, 4}, {KiroWithoutVisionEx, BitSource::FlagWord, 0, 5}},
                         modelCode, {{}, optionWord, flagWord});
}

bool GetNoShutOffOption(int modelCode, qint32 flagWord) {
    return ReadOptionBit({{AllKiro, BitSource::FlagWord, 0, 1}}, modelCode, {{}, 0, flagWord});
}

bool GetVibPowerSaveOption(int modelCode, std::span<const quint8> optionBytes) {
    return ReadOptionByteBit({{KiroWithoutVisionEx, BitSource::OptionByte, 0, 5}}, modelCode, optionBytes);
}

bool GetPeakAlarmsOption(int modelCode, std::span<const quint8> optionBytes) {
    return ReadOptionByteBit({{AllKiro, BitSource::OptionByte, 1, 5}, {Dorrun, BitSource::OptionByte, 1, 1}}, modelCode,
                             optionBytes);
}

bool GetStelAlarmsOption(int modelCode, std::span<const quint8> optionBytes) {
    return ReadOptionByteBit(
        {{KiroWithoutVisionEx, BitSource::OptionByte, 1, 7}, {Dorrun, BitSource::OptionByte, 1, 0}}, modelCode,
        optionBytes);
}

bool GetTwaAlarmsOption(int modelCode, std::span<const quint8> optionBytes) {
    return ReadOptionByteBit(
        {{KiroWithoutVisionEx, BitSource::OptionByte, 1, 4}, {Dorrun, BitSource::OptionByte, 2, 7}}, modelCode,
        optionBytes);
}

bool GetGasIndicatorOption(int modelCode, std::span<const quint8> optionBytes) {
    return ReadOptionByteBit({{AllKiro, BitSource::OptionByte, 0, 0}}, modelCode, optionBytes);
}

bool IsGasIndicatorEnabled(int modelCode, std::span<const quint8> optionBytes) {
    return GetGasIndicatorOption(modelCode, optionBytes);
}

bool GetTox1DecimalPointOption(int modelCode, std::span<const quint8> optionBytes) {
    return ReadOptionByteBit({{KiroProLtd, BitSource::OptionByte, 0, 7}}, modelCode, optionBytes);
}

bool GetStelTwaSilenceOption(int modelCode, std::span<const quint8> optionBytes) {
    return ReadOptionByteBit({{KiroProLtd, BitSource::OptionByte, 0, 2}}, modelCode, optionBytes);
}

// ---- User and location lists --------------------------------------------------

void FillUserList(NameListControls& controls, int modelCode, int count, int maxLength,
                  std::span<const QString> names) {
    // Sets the global UserListFull that the new-user button follows.
    FillNameList(controls, modelCode, count, maxLength, names, UserListFull);
}

void FillLocationList(NameListControls& controls, int modelCode, int count, int maxLength,
                      std::span<const QString> names) {
    // Sets the global LocationListFull instead.
    FillNameList(controls, modelCode, count, maxLength, names, LocationListFull);
}

void CopyUserListFromConfigForm(const NameListControls& controls, int modelCode, int count, std::span<QString> names,
                                int maxLength) {
    CopyNameList(controls, modelCode, count, names, maxLength);
}

void CopyLocationListFromConfigForm(const NameListControls& controls, int modelCode, int count,
                                    std::span<QString> names, int maxLength) {
    CopyNameList(controls, modelCode, count, names, maxLength);
}

}  // namespace fenlor
