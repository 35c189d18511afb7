/*
 * Tests the instrument option-bit accessors, the serial-number question and the routines that fill
 * and copy the user and location name lists. For the option tests, each accessor is paired with
 * rows that map sets of model codes to one bit place. Each check starts from all-clear or all-set
 * fields and flips exactly that bit. For the serial tests, each case swaps in a scripted input-box
 * responder and its own command line for its lifetime, then compares the returned number and the
 * error boxes shown. The name-list tests drive a fake set of controls and inspect the global
 * UserListFull and LocationListFull flags that the fill routines set.
 */
#include <gtest/gtest.h>

#include "link/Instrument_IO_Config.h"
#include "core/Global.h"
#include "link/Instrument_IO_Config.h"
#include "support/Responders.h"

#include <QList>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <set>
#include <vector>

using namespace fenlor;

// ---- Option bits ------------------------------------------------------------------
//
// Each accessor is checked against every model code 0..15: where the model has
// the option, exactly its bit decides (every other bit set or clear changes
// nothing); where it has not, the answer is false whatever the fields hold.

namespace {

// Which of the three raw inputs an option bit is read from.
enum class Field { Byte, OptionWord, FlagWord };

// Where one option sits. When inverted is true, the accessor is expected to report the option
// while the bit is clear.
struct BitPlace {
    Field field;
    int byte = 0;  // for Field::Byte
    int bit = 0;
    bool inverted = false;
};

// The raw inputs an accessor may read. Every member starts at zero, and the four bytes are
// value-initialised.
struct OptionFieldValues {
    std::array<quint8, 4> bytes{};
    qint32 optionWord = 0;
    qint32 flagWord = 0;
};

using Reader = std::function<bool(int model, const OptionFieldValues&)>;

// One accessor under test. The name becomes the test name, read adapts the accessor's own
// signature to a common one, and rows say where each model keeps the bit. A model listed in no row
// must read false.
struct AccessorCase {
    const char* name;
    Reader read;
    // PlaceFor takes the first row that contains the model, so a model listed twice gets the
    // earlier row's bit.
    std::vector<std::pair<std::set<int>, BitPlace>> rows;  // models -> bit, as the option table lists them
};

// Adapts accessors that take only the model and the option bytes. The four-byte array converts to
// a span over all four bytes.
Reader ByBytes(bool (*accessor)(int, std::span<const quint8>)) {
    return [accessor](int model, const OptionFieldValues& v) { return accessor(model, v.bytes); };
}

// gtest calls this to print a failing parameter by its name instead of dumping its raw bytes.
void PrintTo(const AccessorCase& c, std::ostream* os) { *os << c.name; }

// Model-code sets shared by several rows. KiroNotVisionEx is AllKiro without 13.
const std::set<int> AllKiro = {9, 10, 13, 14};
const std::set<int> KiroNotVisionEx = {9, 10, 14};

// Accessors that also take optionWord or flagWord are wrapped in lambdas. GetCalDueLockoutOption
// reads bytes for models 1, 3, 5, 8 and 12, but bit 6 of flagWord for 9, 10, 13 and 14.
std::vector<AccessorCase> Accessors() {
    return {
        {"GetCalDueLockoutOption",
         [](int m, const OptionFieldValues& v) { return GetCalDueLockoutOption(m, v.bytes, v.flagWord); },
         {{{1, 5}, {Field::Byte, 1, 7}},
          {{3}, {Field::Byte, 0, 1}},
          {{8, 12}, {Field::Byte, 1, 3, true}},
          {AllKiro, {Field::FlagWord, 0, 6}}}},
        {"GetDisableWarningAlarmsOption",
         [](int m, const OptionFieldValues& v) { return GetDisableWarningAlarmsOption(m, v.optionWord, v.flagWord); },
         {{{8, 12}, {Field::OptionWord, 0, 4}}, {KiroNotVisionEx, {Field::FlagWord, 0, 5}}}},
        {"GetNoShutOffOption", [](int m, const OptionFieldValues& v) { return GetNoShutOffOption(m, v.flagWord); },
         {{AllKiro, {Field::FlagWord, 0, 1}}}},
        {"GetVibPowerSaveOption", ByBytes(GetVibPowerSaveOption), {{KiroNotVisionEx, {Field::Byte, 0, 5}}}},
        {"GetPeakAlarmsOption", ByBytes(GetPeakAlarmsOption),
         {{AllKiro, {Field::Byte, 1, 5}}, {{12}, {Field::Byte, 1, 1}}}},
        {"GetStelAlarmsOption", ByBytes(GetStelAlarmsOption),
         {{KiroNotVisionEx, {Field::Byte, 1, 7}}, {{12}, {Field::Byte, 1, 0}}}},
        {"GetTwaAlarmsOption", ByBytes(GetTwaAlarmsOption),
         {{KiroNotVisionEx, {Field::Byte, 1, 4}}, {{12}, {Field::Byte, 2, 7}}}},
        {"GetGasIndicatorOption", ByBytes(GetGasIndicatorOption), {{AllKiro, {Field::Byte, 0, 0}}}},
        {"IsGasIndicatorEnabled", ByBytes(IsGasIndicatorEnabled), {{AllKiro, {Field::Byte, 0, 0}}}},
        {"GetTox1DecimalPointOption", ByBytes(GetTox1DecimalPointOption), {{{9, 10}, {Field::Byte, 0, 7}}}},
        {"GetStelTwaSilenceOption", ByBytes(GetStelTwaSilenceOption), {{{9, 10}, {Field::Byte, 0, 2}}}},
    };
}

// optionWord is filled only in its low 16 bits, while flagWord = -1 sets all 32. The one
// optionWord row uses bit 4, which falls within the filled part.
OptionFieldValues AllBits(bool set) {
    OptionFieldValues v;
    v.bytes.fill(set ? 0xFF : 0x00);
    v.optionWord = set ? 0xFFFF : 0;
    v.flagWord = set ? -1 : 0;
    return v;
}

// Flips one bit of the fields.
OptionFieldValues Toggle(OptionFieldValues v, const BitPlace& place) {
    // XOR flips the bit whichever state AllBits left it in. From all-clear it gives only that bit
    // set; from all-set it gives every bit but that one.
    switch (place.field) {
        // The quint8 cast keeps the mask inside one byte. place.byte must be 0..3, because
        // std::array's operator[] does no bounds check.
        case Field::Byte: v.bytes[place.byte] ^= quint8(1u << place.bit); break;
        case Field::OptionWord: v.optionWord ^= qint32(1) << place.bit; break;
        case Field::FlagWord: v.flagWord ^= qint32(1) << place.bit; break;
    }
    return v;
}

// Returns a pointer into the accessor's own rows, valid as long as the accessor lives. nullptr
// means the model lacks the option.
const BitPlace* PlaceFor(const AccessorCase& accessor, int model) {
    for (const auto& [models, place] : accessor.rows)
        if (models.contains(model)) return &place;
    return nullptr;
}

}  // namespace

// One instance runs for each entry of Accessors(), covering every model code 0..15.
class OptionAccessor : public ::testing::TestWithParam<AccessorCase> {};

TEST_P(OptionAccessor, ReadsExactlyItsBitForEachListedModel) {
    const AccessorCase& accessor = GetParam();
    for (int model = 0; model <= 15; ++model) {
        // Labels any failure below with the model being checked.
        SCOPED_TRACE(testing::Message() << "model " << model);
        const BitPlace* place = PlaceFor(accessor, model);
        // A model without the option must read false both with nothing set and with everything
        // set.
        if (!place) {
            EXPECT_FALSE(accessor.read(model, AllBits(false)));
            EXPECT_FALSE(accessor.read(model, AllBits(true)));
            continue;
        }
        // whenSet is the expected result while the bit is set; inverted rows expect the opposite.
        const bool whenSet = !place->inverted;
        // Example: model 8 with GetCalDueLockoutOption uses byte 1 bit 3, inverted. Only that bit
        // set gives bytes[1] = 0x08 and expects false, while everything but it gives 0xF7 and
        // expects true.
        EXPECT_EQ(accessor.read(model, Toggle(AllBits(false), *place)), whenSet) << "only the bit set";
        EXPECT_EQ(accessor.read(model, Toggle(AllBits(true), *place)), !whenSet) << "every bit but it set";
        // The two plain cases catch a reader that returns a constant or reads some other bit.
        EXPECT_EQ(accessor.read(model, AllBits(false)), !whenSet) << "nothing set";
        EXPECT_EQ(accessor.read(model, AllBits(true)), whenSet) << "everything set";
    }
}

// The name generator lists each instance under its accessor's name.
INSTANTIATE_TEST_SUITE_P(EveryModel, OptionAccessor, ::testing::ValuesIn(Accessors()),
                         [](const auto& info) { return std::string(info.param.name); });

// The Dorrun and Sableon lock out on a due calibration unless their bit says
// otherwise.
TEST(OptionAccessorFields, DorrunSableonCalDueLockoutIsTheClearBit) {
    // bytes[1] = 0xF7 clears only bit 3, with every other bit set. flagWord = 0 shows the word
    // plays no part for these models.
    const std::array<quint8, 4> lockoutOn{0x00, 0xF7, 0xFF, 0xFF};
    // Only bit 3 of byte 1 is set, and flagWord = -1 sets every flag bit, yet the lockout reads
    // off.
    const std::array<quint8, 4> lockoutOff{0x00, 0x08, 0x00, 0x00};
    for (int model : {8, 12}) {
        EXPECT_TRUE(GetCalDueLockoutOption(model, lockoutOn, 0));
        EXPECT_FALSE(GetCalDueLockoutOption(model, lockoutOff, -1));
    }
}

// Records with fewer option bytes than the byte read (the Kiro keeps two) read
// it as clear rather than past their end.
TEST(OptionAccessorFields, AByteTheRecordLacksReadsClear) {
    const std::array<quint8, 2> twoBytes{0xFF, 0xFF};
    // Model 12 reads this option from byte 2, which a two-byte span lacks, so it reads clear.
    EXPECT_FALSE(GetTwaAlarmsOption(12, twoBytes));
    // Model 9 reads byte 1 bit 4, which lies inside the two bytes, so 0xFF gives true.
    EXPECT_TRUE(GetTwaAlarmsOption(9, twoBytes));
    // An empty span lacks even byte 1, which model 12 reads for peak alarms.
    EXPECT_FALSE(GetPeakAlarmsOption(12, std::span<const quint8>{}));
}

// ---- Serial number question ---------------------------------------------------------

namespace {

// Expected error-box texts, compared character for character, double blanks included.
const QString RangeUpTo99999 = "Serial Number must be between 1 and  99999!";
const QString KiroRange =
    "Serial Number must be between 1 and  999999999!  Note: '999999' is a reserved serial number and cannot be used.";
const QString NotNumeric = "Serial Number entered is NOT numeric!.  The Serial Number will NOT be corrected!";

using Answer = std::optional<QString>;
// A nullopt answer stands for the user cancelling the input box.
const Answer Cancel = std::nullopt;

// stored is the number passed to ValidateSerialNumber, and expected is what it must return.
struct SerialCase {
    const char* name;
    int model;
    qint32 stored;
    QString commandLine;
    QList<Answer> answers;     // the input box's answers in turn
    qint32 expected;
    QStringList messages;      // the error boxes shown, in order
};

void PrintTo(const SerialCase& c, std::ostream* os) { *os << c.name; }

// Answers the input box from a script and records each question; a question
// past the end of the script is a test failure answered with Cancel.
class ScriptedInputBox {
public:
    // The responder captures this, so the object must outlive every question asked during the
    // test.
    explicit ScriptedInputBox(QList<Answer> answers) : answers_(std::move(answers)) {
        SetInputBoxResponder([this](const InputBoxCall& call) -> Answer {
            calls_.append(call);
            if (answers_.isEmpty()) {
                ADD_FAILURE() << "question asked past the scripted answers";
                return std::nullopt;
            }
            // Answers are used front to back, one per question.
            return answers_.takeFirst();
        });
    }
    // Clearing the responder keeps later tests from calling into a destroyed object.
    ~ScriptedInputBox() { SetInputBoxResponder({}); }
    const QList<InputBoxCall>& calls() const { return calls_; }
    // Counts scripted answers never asked for; the test requires zero.
    qsizetype unused() const { return answers_.size(); }

private:
    QList<Answer> answers_;
    QList<InputBoxCall> calls_;
};

// Swaps the global CommandLineText for the scope's lifetime and puts the previous value back, so
// no case leaks its command line into the next.
class CommandLineScope {
public:
    explicit CommandLineScope(const QString& text) : saved_(CommandLineText) { CommandLineText = text; }
    ~CommandLineScope() { CommandLineText = saved_; }

private:
    QString saved_;
};

}  // namespace

class SerialNumberQuestion : public ::testing::TestWithParam<SerialCase> {};

TEST_P(SerialNumberQuestion, ReturnsTheValidNumberAfterTheRightMessages) {
    const SerialCase& c = GetParam();
    // The command line, box recorder and input script are all in place before the call, and they
    // unwind in reverse order after it.
    CommandLineScope commandLine(c.commandLine);
    test::MsgBoxRecorder boxes;
    ScriptedInputBox input(c.answers);

    EXPECT_EQ(ValidateSerialNumber(c.model, c.stored), c.expected);

    QStringList shown;
    // Every error box must carry the "Input Error!" title with critical, OK-only buttons; only the
    // prompts are compared, in order.
    for (const MsgBoxCall& box : boxes.calls()) {
        shown << box.prompt;
        EXPECT_EQ(box.title, "Input Error!");
        EXPECT_EQ(box.buttons, Mb::Critical | Mb::OKOnly);
    }
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(input.unused(), 0) << "every scripted answer is used";
}

// Examples: model 1 stored as 0 is outside 1..99999, so "100000" draws one range message and "123"
// is accepted. "00042" is taken as 42 with no message. Each of seven non-digit answers draws
// NotNumeric before "5" is accepted. Models 9 and 10 refuse 999999 with KiroRange, while for model
// 12 that value is simply above 99999. The service keyword, in any case, asks even for a valid
// stored number, and cancel keeps the stored value.
INSTANTIATE_TEST_SUITE_P(
    Cases, SerialNumberQuestion,
    ::testing::Values(
        SerialCase{"VexaLiteValidKept", 1, 12345, "", {}, 12345, {}},
        SerialCase{"VexaLiteTopOfRangeKept", 1, 99999, "", {}, 99999, {}},
        SerialCase{"VexaLiteZeroAskedUntilInRange", 1, 0, "", {"100000", "123"}, 123, {RangeUpTo99999}},
        SerialCase{"Halvex3AboveRangeAsked", 3, 100000, "", {"0", "99999"}, 99999, {RangeUpTo99999}},
        SerialCase{"Vexa5NegativeAsked", 5, -7, "", {"00042"}, 42, {}},
        SerialCase{"BlanksAroundDigitsAccepted", 1, 0, "", {"  77 "}, 77, {}},
        SerialCase{"NotDigitsRefused",
                   1,
                   0,
                   "",
                   {"abc", "", "-5", "+5", "1.5", "1 2", "12a", "5"},
                   5,
                   {NotNumeric, NotNumeric, NotNumeric, NotNumeric, NotNumeric, NotNumeric, NotNumeric}},
        SerialCase{"EndlessDigitsAreOutOfRange", 1, 0, "", {"123456789012345678901234567890", "9"}, 9,
                   {RangeUpTo99999}},
        SerialCase{"CancelKeepsStored", 1, 0, "", {Cancel}, 0, {}},
        SerialCase{"CancelAfterARefusalKeepsStored", 1, 100000, "", {"x", Cancel}, 100000, {NotNumeric}},
        SerialCase{"KiroProReservedAskedAndRefused", 9, 999999, "", {"999999", "999999999"}, 999999999, {KiroRange}},
        SerialCase{"KiroLtdTopOfRangeStoredAsked", 10, 999999999, "", {"1000000000", "0", "5"}, 5,
                   {KiroRange, KiroRange}},
        SerialCase{"KiroProLargeValidKept", 9, 123456789, "", {}, 123456789, {}},
        SerialCase{"OtherModelsHaveNoReservedNumber", 12, 999999, "", {"999999", "12"}, 12, {RangeUpTo99999}},
        SerialCase{"ServiceKeywordAsksForValidNumber", 1, 500, "mosaic_kettle_blooms", {"777"}, 777, {}},
        SerialCase{"ServiceKeywordCancelKeepsStored", 9, 123456, "MOSAIC_KETTLE_BLOOMS", {Cancel}, 123456, {}},
        SerialCase{"OtherCommandLineDoesNotAsk", 1, 500, "C:\\data\\MOSAIC_KETTLE_BLOOMS.vlt", {}, 500, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the title and prompt of the question itself, with an empty command line so only the
// invalid stored 0 triggers it.
TEST(SerialNumberQuestionText, AsksWithTheInstrumentNote) {
    CommandLineScope commandLine("");
    test::MsgBoxRecorder boxes;
    ScriptedInputBox input({"1"});
    ValidateSerialNumber(1, 0);
    // ASSERT stops the test before calls()[0] could index an empty list.
    ASSERT_EQ(input.calls().size(), 1);
    EXPECT_EQ(input.calls()[0].title, "Serial Number Invalid");
    EXPECT_EQ(input.calls()[0].prompt,
              "The Serial Number is stored in the Instrument is Out of Range!\r\n\r\n"
              "Please Enter Instrument Serial Number (Located on the Back of Instrument):\r\n\r\n"
              "(NOTE: The configuration must be uploaded for the serial number to be corrected)");
    // Its box takes in digits alone, as the number is kept.
    ASSERT_TRUE(input.calls()[0].field);
    // The field filter drops every non-digit, so "12a 3.4" becomes "1234".
    EXPECT_EQ(input.calls()[0].field("12a 3.4"), "1234");
}

// The keyword must be the whole command line, ignoring case; an extra word, another word or an
// empty line does not match.
TEST(SerialNumberServiceMode, KeywordMatchesInAnyCaseAndNothingElse) {
    for (const auto& [line, expected] : std::vector<std::pair<QString, bool>>{{"MOSAIC_KETTLE_BLOOMS", true},
                                                                             {"Mosaic_Kettle_Blooms", true},
                                                                             {"MOSAIC_KETTLE_BLOOMS X", false},
                                                                             {"PLOVK", false},
                                                                             {"", false}}) {
        // The scope is inside the loop, so each line is restored before the next is set.
        CommandLineScope commandLine(line);
        EXPECT_EQ(IsSerialNumberServiceMode(), expected) << line.toStdString();
    }
}

// ---- User and location lists ----------------------------------------------------------

namespace {

// Stands in for the configuration dialog's list, current-name box and
// new-name button; refuses what a combo box would not take.
class FakeNameListControls : public NameListControls {
public:
    // Public, so tests can preset items and current and read back what the routines wrote.
    QStringList items;
    int selected = -2;  // never selected
    // A non-empty start value shows whether a fill cleared or replaced the current-name box.
    QString current = "stale";
    // A start value distinct from the 1 and 15 the routines set shows whether the limit was
    // written.
    int currentMaxLength = 28;
    // Stays nullopt until the routine sets it, so "never set" is told apart from false.
    std::optional<bool> newButtonEnabled;

    // Refilling drops any selection to -1, so a later selected of 0 proves the fill chose the
    // first item.
    void SetItems(const QStringList& texts) override {
        items = texts;
        selected = -1;
    }
    int ItemCount() const override { return int(items.size()); }
    // QStringList::value gives an empty string for an out-of-range index instead of failing.
    QString Item(int index) const override { return items.value(index); }
    void SelectItem(int index) override {
        // A selection must be -1 or the index of an existing item.
        EXPECT_TRUE(index == -1 || (index >= 0 && index < items.size())) << "selection " << index;
        selected = index;
    }
    QString CurrentText() const override { return current; }
    void SetCurrentText(const QString& text) override { current = text; }
    void SetCurrentMaxLength(int length) override { currentMaxLength = length; }
    void SetNewButtonEnabled(bool enabled) override { newButtonEnabled = enabled; }
};

// Names(3) gives "Name0", "Name1", "Name2".
std::vector<QString> Names(int count, const QString& prefix = "Name") {
    std::vector<QString> names;
    for (int i = 0; i < count; ++i) names.push_back(prefix + QString::number(i));
    return names;
}

}  // namespace

TEST(FillNameLists, AFullVexaLiteListDisablesNewAndClosesTheCurrentBox) {
    FakeNameListControls users;
    users.items = {"old"};
    // UserListFull is global, so it is reset before the fill is expected to set it.
    UserListFull = false;
    const auto names = Names(15);

    // Model 1 with 15 slots, a 15-character limit and all 15 slots named.
    FillUserList(users, 1, 15, 15, names);

    EXPECT_EQ(users.items, QStringList(names.begin(), names.end()));
    EXPECT_EQ(users.selected, 0);
    EXPECT_TRUE(UserListFull);
    EXPECT_EQ(users.newButtonEnabled, false);
    // With the list full, the current-name box is emptied and limited to one character.
    EXPECT_EQ(users.current, "");
    EXPECT_EQ(users.currentMaxLength, 1);
}

TEST(FillNameLists, OneEmptySlotEnablesNewForThatListOnly) {
    FakeNameListControls users, locations;
    auto userNames = Names(15);
    auto locationNames = Names(20, "Site");
    // Three NUL characters clean to "", leaving one slot free in the location list only.
    locationNames[19] = QString(3, QChar(0));  // an unused slot as the instrument sends it
    UserListFull = false;

    FillUserList(users, 1, 15, 15, userNames);
    FillLocationList(locations, 1, 20, 15, locationNames);

    EXPECT_TRUE(UserListFull);
    EXPECT_FALSE(LocationListFull);
    EXPECT_EQ(locations.newButtonEnabled, true);
    EXPECT_EQ(locations.items.size(), 20);
    EXPECT_EQ(locations.items[19], "") << "an empty slot keeps its place";
}

// Names are cleaned to printable file-name characters, trimmed and held to
// the field length before they are shown.
TEST(FillNameLists, NamesAreCleanedTrimmedAndCut) {
    // "ABCDEFGHIJKLMN P" cut to 15 characters leaves "ABCDEFGHIJKLMN " with a trailing blank,
    // which trimming removes. In another case, NUL ends the name and "#" becomes a blank.
    const std::vector<std::pair<QString, QString>> cases = {
        {"  Bob  ", "Bob"},
        {QString("AB") + QChar(0) + "C", "AB"},
        {"A#B", "A B"},
        {QString("Ann") + QChar(0x2026) + "x", "Ann"},  // code 133 ends the name
        {QString(QChar(0xFF)) + "Joe", "Joe"},         // code 255 passes, then becomes a blank
        {"O'Neil, J.-P/2", "O'Neil, J.-P/2"},
        {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},  // the longest name
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNO"},
        {"ABCDEFGHIJKLMN P", "ABCDEFGHIJKLMN"},
        {"   ", ""},
    };
    std::vector<QString> names;
    for (const auto& c : cases) names.push_back(c.first);
    FakeNameListControls users;

    // The count equals the number of cases, so every cleaned name lands in its own slot.
    FillUserList(users, 1, int(names.size()), 15, names);

    ASSERT_EQ(users.items.size(), qsizetype(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(users.items[i], cases[i].second) << "case " << i;
    EXPECT_FALSE(UserListFull);
}

TEST(FillNameLists, VexaUltraShowsTheCurrentNameAfterTheList) {
    FakeNameListControls users;
    auto names = Names(11);
    // For model 4, the name after the ten list slots is the current name; it is cleaned to "Shift
    // 2".
    names[10] = "  Shift#2 ";

    FillUserList(users, 4, 10, 15, names);

    EXPECT_EQ(users.items.size(), 10);
    EXPECT_EQ(users.current, "Shift 2");
    EXPECT_EQ(users.currentMaxLength, 15);
}

// Fewer names than slots give empty slots, and an empty list selects nothing.
TEST(FillNameLists, SelectionStaysInsideTheList) {
    FakeNameListControls users;
    // Three names in 15 slots leave twelve empty slots, and the first item is still selected.
    FillUserList(users, 1, 15, 15, Names(3));
    EXPECT_EQ(users.items.size(), 15);
    EXPECT_EQ(users.selected, 0);
    EXPECT_FALSE(UserListFull);

    // A count of zero with no names leaves no items to select, so the selection stays at -1.
    FillUserList(users, 4, 0, 15, std::vector<QString>{});
    EXPECT_TRUE(users.items.isEmpty());
    EXPECT_EQ(users.selected, -1);
    EXPECT_EQ(users.current, "");
}

TEST(CopyNameLists, ItemsComeBackAsTheInstrumentCanStoreThem) {
    FakeNameListControls users;
    // The 18-character name is cut to 15. Both U+00E9 and U+007F end a name, so "Ann" and "X"
    // remain.
    users.items = {"Bob", "ABCDEFGHIJKLMNOPQR", QString("Ann") + QChar(0xE9) + "e", QString("X") + QChar(0x7F), ""};
    users.current = "ignored";
    // Sixteen entries against a count of 15. Model 1 stores no current name, so entry 15 keeps
    // "old".
    std::vector<QString> names(16, "old");  // one more than the list: left alone for the Vexa Lite

    CopyUserListFromConfigForm(users, 1, 15, names);

    const std::vector<QString> expected = {"Bob", "ABCDEFGHIJKLMNO", "Ann", "X", "", "", "", "", "",
                                           "",    "",                "",    "",  "", "", "old"};
    EXPECT_EQ(names, expected);
}

TEST(CopyNameLists, VexaUltraStoresTheCurrentNameAfterTheList) {
    FakeNameListControls locations;
    const auto sites = Names(15, "Site");
    locations.items = QStringList(sites.begin(), sites.end());
    // Only the text before the NUL is stored.
    locations.current = QString("Dock 7") + QChar(0) + "junk";
    std::vector<QString> names(16);

    // For model 4, the current name is stored at index 15, right after the 15 list entries.
    CopyLocationListFromConfigForm(locations, 4, 15, names);

    EXPECT_TRUE(std::equal(sites.begin(), sites.end(), names.begin()));
    EXPECT_EQ(names[15], "Dock 7");
}

// A name array shorter than the count is never written past its end.
TEST(CopyNameLists, ShortArrayIsFilledOnlyToItsEnd) {
    FakeNameListControls users;
    users.items = {"A", "B", "C"};
    users.current = "Cur";
    std::vector<QString> names(2);
    // Count 3 into a two-entry vector: only A and B are written, and the current name has no slot.
    CopyUserListFromConfigForm(users, 4, 3, names);
    EXPECT_EQ(names, (std::vector<QString>{"A", "B"}));
}

// Round trip for model 4: entry 10 ("Lead") travels through the current-name box, and only the
// name with "#" and blanks changes.
TEST(CopyNameLists, FillThenCopyGivesTheCleanedNames) {
    FakeNameListControls users;
    std::vector<QString> names = Names(10);
    names[3] = "  Pat#1 ";
    names.push_back("Lead");
    FillUserList(users, 4, 10, 15, names);

    std::vector<QString> back(11);
    CopyUserListFromConfigForm(users, 4, 10, back);

    names[3] = "Pat 1";
    EXPECT_EQ(back, names);
}
