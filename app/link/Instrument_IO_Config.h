#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <span>

namespace fenlor {

// Field routines the families use when they fill the configuration dialog
// from a downloaded configuration and when they take its edits back.

// True when no empty user (location) slot is left; the dialog's "Define New
// User" ("Define New Location") button is usable only while false.
inline bool UserListFull = false;
inline bool LocationListFull = false;

// ---- Instrument clock ------------------------------------------------------------

// The clock an infrared instrument reported, shared by the families that read
// one: hour in 12-hour form (1..12) with AmPmIndex 0 = AM, 1 = PM, a two-digit
// year. The configuration dialog edits it in place (with a four-digit year)
// before an upload.
struct InstrumentClockData {
    qint16 Second = 0;
    qint16 Minute = 0;
    qint16 Hour = 0;
    qint16 Month = 0;
    qint16 Day = 0;
    qint16 Weekday = 0;
    qint16 Year = 0;
    qint16 AmPmIndex = 0;

    bool operator==(const InstrumentClockData&) const = default;
};
inline InstrumentClockData InstrumentClock;

// ---- Serial number ------------------------------------------------------------

// Started with this command line, the program asks for the serial number of
// every configuration it shows, valid or not, so service staff can correct it.
inline const QString SerialNumberServiceKeyword = QStringLiteral("MOSAIC_KETTLE_BLOOMS");

// True when the command line is the serial-number service keyword (any case).
bool IsSerialNumberServiceMode();

// The number an entry of digits only stands for (blanks around them
// allowed); none for any other text. A number too long for 64 bits reads as
// the largest value, so it is refused as out of range rather than as not
// numeric.
std::optional<qint64> DigitsOnlyNumber(const QString& text);

// The highest serial number of the model: 99999, for the KiroPro and KiroLtd
// 999999999.
qint64 SerialNumberLimitFor(int modelCode);

// A serial number the user may give the model: 1 to its limit, and for the
// KiroPro and KiroLtd never the reserved 999999.
bool IsAcceptableSerialNumber(int modelCode, qint64 number);

// The stored serial number when it is valid for the model (1..99999; KiroPro
// and KiroLtd 1..999999999 without the reserved 999999 and 999999999), and
// the service keyword is not in force. Otherwise the user is asked for the
// number on the back of the instrument until the answer is valid; Cancel ends
// the question and keeps the stored number.
qint32 ValidateSerialNumber(int modelCode, qint32 storedSerialNumber);

// ---- Option bits ------------------------------------------------------------
//
// Each accessor reads one option bit from the raw fields of the family's unit
// record, passed in as they are stored: the option bytes (element n is option
// byte n; a byte the span lacks reads as 0), the Dorrun/Sableon option word and
// the Kiro flag word. A model the option does not exist on gives false.

bool GetCalDueLockoutOption(int modelCode, std::span<const quint8> optionBytes, qint32 flagWord);
bool GetDisableWarningAlarmsOption(int modelCode, qint32 optionWord, qint32 flagWord);
bool GetNoShutOffOption(int modelCode, qint32 flagWord);
bool GetVibPowerSaveOption(int modelCode, std::span<const quint8> optionBytes);
bool GetPeakAlarmsOption(int modelCode, std::span<const quint8> optionBytes);
bool GetStelAlarmsOption(int modelCode, std::span<const quint8> optionBytes);
bool GetTwaAlarmsOption(int modelCode, std::span<const quint8> optionBytes);
// The configuration display reads the gas indicator through the first, the
// ship-mode operation through the second; both read the same bit.
bool GetGasIndicatorOption(int modelCode, std::span<const quint8> optionBytes);
bool IsGasIndicatorEnabled(int modelCode, std::span<const quint8> optionBytes);
bool GetTox1DecimalPointOption(int modelCode, std::span<const quint8> optionBytes);
bool GetStelTwaSilenceOption(int modelCode, std::span<const quint8> optionBytes);

// ---- User and location lists --------------------------------------------------

// The configuration dialog's controls of one name list: the drop-down list of
// names (cbo_UserList or cbo_LocationsList), the box of the current name
// (txt_Current_User or txt_Current_Location) and the button that defines a
// new name (CB(7) or CB(8)).
class NameListControls {
public:
    virtual ~NameListControls() = default;

    // The list holds these items and no others.
    virtual void SetItems(const QStringList& texts) = 0;
    virtual int ItemCount() const = 0;
    virtual QString Item(int index) const = 0;
    // Selects an item (-1: none) and redraws the list.
    virtual void SelectItem(int index) = 0;

    virtual QString CurrentText() const = 0;
    virtual void SetCurrentText(const QString& text) = 0;
    virtual void SetCurrentMaxLength(int length) = 0;

    virtual void SetNewButtonEnabled(bool enabled) = 0;
};

// Names and locations are kept on the instrument in fields of this many
// characters (Vexa Lite, Halvex 3, Vexa 5, Vexa Ultra).
constexpr int NameFieldLength = 15;

// Only the Vexa Ultra keeps the current user (location) after its list, at
// index `count`, and shows it in the dialog.
constexpr int CurrentNameModelCode = 4;

// Fills the list with the first `count` names, each cleaned to printable
// characters, trimmed and cut to `maxLength` (empty names stay as empty
// slots), selects the first and sets UserListFull (LocationListFull): a list
// with an empty slot enables the new-name button. The current-name box shows
// the name after the list (Vexa Ultra) or stays empty and closed to typing.
void FillUserList(NameListControls& controls, int modelCode, int count, int maxLength,
                  std::span<const QString> names);
void FillLocationList(NameListControls& controls, int modelCode, int count, int maxLength,
                      std::span<const QString> names);

// Copies the first `count` items back into the names (a missing item gives an
// empty name) and, for the Vexa Ultra, the current-name box into the name
// after them. Each keeps its leading run of codes 32 to 126, at most
// `maxLength` characters, so nothing the instrument cannot store is uploaded.
void CopyUserListFromConfigForm(const NameListControls& controls, int modelCode, int count,
                                std::span<QString> names, int maxLength = NameFieldLength);
void CopyLocationListFromConfigForm(const NameListControls& controls, int modelCode, int count,
                                    std::span<QString> names, int maxLength = NameFieldLength);

}  // namespace fenlor
