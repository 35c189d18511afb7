/*
 * Checks how interface texts are loaded from per-language tables into shared globals. The English
 * table fills every cell it names. Another language's table is laid over it, and cells that no
 * table names keep whatever they held. A fixture clears those globals before and after each test
 * and puts back the language and help-file settings, so tests can load languages in any order.
 * Snapshots of the whole loaded state let a language switch be compared with a fresh start, while
 * separate tests parse small tables from text to pin down the line format, its escapes and the
 * lines it rejects.
 */
#include <gtest/gtest.h>


#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"

namespace fenlor {
namespace {

// Holds every global the loader writes, so one equality check compares two whole loaded states;
// the defaulted operator== compares the arrays and strings member by member.
struct Snapshot {
    std::array<QString, UITextCount> texts;
    std::array<QString, 13> months;
    QString title, ok, cancel;
    bool operator==(const Snapshot&) const = default;
};

class UITextsTest : public ::testing::Test {
protected:
    // Clearing first means any cell found non-empty after a load was written by that load, not
    // left over from an earlier test.
    void SetUp() override { Clear(); }
    // Clears again and restores the three settings saved when gtest constructed the fixture, since
    // Load and the help-file test overwrite them.
    void TearDown() override {
        Clear();
        Language = savedLanguage_;
        HelpFileName = savedHelpFileName_;
        HelpFileExists = savedHelpFileExists_;
    }

    // Empties exactly the globals a Snapshot holds; Language and the help-file settings are left
    // as they are.
    static void Clear() {
        UITexts.fill(QString());
        MonthNames.fill(QString());
        ProgramTitle.clear();
        OkCaption.clear();
        CancelCaption.clear();
    }
    // LoadUITexts takes the language from the Language global, so that global must be set before
    // the call.
    static void Load(const QString& language) {
        Language = language;
        LoadUITexts();
    }
    // The state after a fresh start in `language`.
    static Snapshot FreshStart(const QString& language) {
        Clear();
        Load(language);
        return Current();
    }
    static Snapshot Current() { return {UITexts, MonthNames, ProgramTitle, OkCaption, CancelCaption}; }

private:
    // Default member initializers run when the fixture is constructed, before SetUp, so these keep
    // the values from before the test.
    QString savedLanguage_ = Language;
    QString savedHelpFileName_ = HelpFileName;
    bool savedHelpFileExists_ = HelpFileExists;
};

// One expected text, written as UTF-8 in the source so accented French texts compare correctly
// after QString::fromUtf8.
struct Cell {
    int index;
    const char* text;  // UTF-8
};

// EXPECT rather than ASSERT, so every mismatching cell is reported, each tagged with its index.
void ExpectCells(std::initializer_list<Cell> cells) {
    for (const auto& [index, text] : cells)
        EXPECT_EQ(UITexts[size_t(index)], QString::fromUtf8(text)) << "text " << index;
}

void ExpectTitleAndCaptions(const char* cancel) {
    EXPECT_EQ(ProgramTitle, "Fenlor");
    EXPECT_EQ(OkCaption, "&OK");
    EXPECT_EQ(CancelCaption, QString::fromUtf8(cancel));
}

// `names`: the 13 month names separated by blanks (UTF-8).
void ExpectMonthNames(const char* names) {
    // Splitting on single blanks means no expected name may itself contain a blank: twelve month
    // names plus the last entry give 13 pieces.
    const QStringList expected = QString::fromUtf8(names).split(u' ');
    // ASSERT stops the test here, so a wrong count can never index past the end of expected in the
    // loop.
    ASSERT_EQ(expected.size(), qsizetype(MonthNames.size()));
    for (size_t m = 0; m < MonthNames.size(); ++m) EXPECT_EQ(MonthNames[m], expected[qsizetype(m)]) << m;
}

// After Clear, a cell the table leaves out and a cell it assigns empty look the same, so the empty
// checks at the end cover both kinds.
TEST_F(UITextsTest, EnglishTableKeepsTextsExactlyAsGiven) {
    Load("English");
    ExpectCells({
        {0, "About "},
        {1336, "A = Session Data Available | N = Not Available"},
        {295, "Auto-Download begins at "},
        {930, "Please wait, "},
        {931, " Loading..."},
        {442, "Error was #:"},
        {443, "Description: "},
        {444, "Please Contact Harnwick Customer Support for assistance"},
        {45, "    until 'Communication Mode' is displayed on LCD and appears in the Taskbar."},
        {283, "Turbo        (38400)"},
        {142, "Fahrenheit (°F)"},
        {28, " DL files (*.fnl)|*.fnl|All DL files (*.fnl;*.hx3;*.drr;*.sb1;*.vx5;*.vxu;*.vlt;*.kir;*.kvl;*.kxl;"
             "*.kxp)|*.fnl;*.hx3;*.drr;*.sb1;*.vx5;*.vxu;*.vlt;*.kir;*.kvl;*.kxl;*.kxp"},
        {373, "Disabled"},
        {662, "> 1.48"},
        {1083, "None"},
        {1322, " Initializing Connection with "},
        // Cells the table leaves or assigns empty.
        {56, ""}, {107, ""}, {184, ""}, {224, ""}, {569, ""},
        {1230, ""}, {1249, ""}, {1323, ""}, {1324, ""},
    });
    ExpectTitleAndCaptions("&Cancel");
    ExpectMonthNames("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec N/A");
}

TEST_F(UITextsTest, EnglishHelpAndAboutEntriesNameTheProgram) {
    Load("English");
    EXPECT_EQ(UITexts[242], "&Fenlor Help");
    EXPECT_EQ(UITexts[245], "&About Fenlor...");
}

// Parses the table files directly rather than through LoadUITexts, so a malformed line shows up as
// a bad line number instead of a silently missing text.
TEST_F(UITextsTest, TableFilesAreWhole) {
    const LanguageTable english = ReadLanguageTable(EnglishTablePath);
    const LanguageTable french = ReadLanguageTable(FrenchTablePath);
    EXPECT_TRUE(english.badLines.isEmpty()) << english.badLines.size();
    EXPECT_TRUE(french.badLines.isEmpty()) << french.badLines.size();
    // Every index but the 123 that no table assigns, each once and in order.
    EXPECT_EQ(english.cells.size(), 1214u);
    // Strictly increasing indexes prove that each index appears at most once and in ascending
    // order, in both files.
    for (const auto* table : {&english, &french})
        for (size_t i = 1; i < table->cells.size(); ++i)
            EXPECT_LT(table->cells[i - 1].index, table->cells[i].index);
    EXPECT_EQ(english.cells.back().index, UITextCount - 1);
}

// Cell 56 is empty in English but has a French text, and cell 44 has an English text but is
// assigned empty in French. An empty French value therefore overrides the English one rather than
// falling back to it.
TEST_F(UITextsTest, FrenchShowsItsTextsOverTheEnglishOnes) {
    Load("Francais");
    ExpectCells({
        {0, "A Propos du "},
        {1, "Web Site : "},
        {242, "&Aide du logiciel"},
        {245, "&A propos..."},
        {442, "Erreur N° : "},
        {443, "Description : "},
        {444, "Veuillez contacter le Support Technique de Harnwick pour assistance"},
        {930, " Patientez,  "},
        {931, " Chargement..."},
        {1083, " Aucune"},
        {1217, "Transfert Automatique annulé à "},
        {56, " en Mode Sleep"},
        {662, "> 1.48"},
        // Assigned empty in French although English has a text.
        {44, ""}, {984, ""}, {1035, ""}, {1308, ""},
        // No French text: the English one shows.
        {2, "Technical Support: "},
        {373, "Disabled"},
        {1334, "Available Data:"},
        {1336, "A = Session Data Available | N = Not Available"},
        {1230, ""}, {107, ""},
    });
    ExpectTitleAndCaptions("&Annuler");
    ExpectMonthNames("Jan Fév Mar Avr Mai Jun Jul Aoû Sep Oct Nov Déc N/A");
}

TEST_F(UITextsTest, SwitchingLanguageShowsWhatAFreshStartShows) {
    const Snapshot english = FreshStart("English");
    const Snapshot french = FreshStart("Francais");
    // Keeps the later checks from passing vacuously: if both snapshots were equal, the switch
    // checks would prove nothing.
    ASSERT_NE(english, french);

    Clear();
    Load("English");
    Load("Francais");
    EXPECT_EQ(Current(), french);
    // Back to English: French-only and French-emptied cells return to English.
    Load("English");
    EXPECT_EQ(Current(), english);
    // Cell 56 exists only in French and cell 44 was emptied by French; after reloading English,
    // both show the English value again.
    EXPECT_EQ(UITexts[56], "");
    EXPECT_EQ(UITexts[44], "'s MODE button and hold it down");
}

TEST_F(UITextsTest, LanguageIsMatchedWithoutRegardToCase) {
    const Snapshot english = FreshStart("English");
    const Snapshot french = FreshStart("Francais");
    for (const char* language : {"english", "ENGLISH", "eNgLiSh"})
        EXPECT_EQ(FreshStart(language), english) << language;
    for (const char* language : {"francais", "FRANCAIS"})
        EXPECT_EQ(FreshStart(language), french) << language;
}

// The empty name is among the cases, so an unset Language also falls back to English.
TEST_F(UITextsTest, LanguagesWithoutATableShowEnglish) {
    const Snapshot english = FreshStart("English");
    for (const char* language : {"Portugues", "Espanol", "Deutsch", ""}) {
        EXPECT_EQ(FreshStart(language), english) << language;
        // Also after French: nothing French is left behind.
        Load("Francais");
        Load(language);
        EXPECT_EQ(Current(), english) << language;
    }
}

// Cells 107 and 1249 get no value from the English table, so texts put there before a load survive
// it; loading does not clear the cells first.
TEST_F(UITextsTest, CellsNoTableGivesKeepTheirText) {
    UITexts[107] = "kept";
    UITexts[1249] = "kept too";
    Load("English");
    EXPECT_EQ(UITexts[107], "kept");
    EXPECT_EQ(UITexts[1249], "kept too");
}

// Each case sets both settings before loading. The name changes only when the loaded language's
// own table names a help file and HelpFileExists is true. A language with no table keeps the name
// already set, even though the English texts load.
TEST_F(UITextsTest, HelpFileNameIsSetOnlyWhenTheHelpFileExists) {
    struct Case {
        const char* language;
        bool exists;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"English", true, "FenlorF.hlp", "Fenlor.hlp"},
        {"English", false, "FenlorF.hlp", "FenlorF.hlp"},
        {"Francais", true, "Fenlor.hlp", "FenlorF.hlp"},
        {"Francais", false, "Fenlor.hlp", "Fenlor.hlp"},
        // The English texts do not take away the help file the setting chose.
        {"Portugues", true, "FenlorP.hlp", "FenlorP.hlp"},
        {"Espanol", true, "FenlorS.hlp", "FenlorS.hlp"},
    };
    for (const auto& c : cases) {
        HelpFileExists = c.exists;
        HelpFileName = c.before;
        Load(c.language);
        EXPECT_EQ(HelpFileName, c.after) << c.language << " exists=" << c.exists;
    }
}

// UIText is the bounds-checked reader: an index below 0, or at or above UITextCount, gives an
// empty text instead of reading outside the array.
TEST_F(UITextsTest, UITextGivesEmptyOutsideTheTable) {
    Load("English");
    EXPECT_EQ(UIText(0), "About ");
    EXPECT_EQ(UIText(UITextCount - 1), UITexts[UITextCount - 1]);
    EXPECT_TRUE(UIText(-1).isEmpty());
    EXPECT_TRUE(UIText(UITextCount).isEmpty());
}

// Parses text held in memory, so each line rule is tested without files. Comment and empty lines
// are skipped without counting as bad. A CRLF line loses its carriage return, but trailing blanks
// are kept, as the OkCaption and cell 3 values show.
TEST(LanguageTableTest, ReadsEntriesWithTheirBlanksAndEscapes) {
    const LanguageTable table = ParseLanguageTable(QString::fromUtf8(
        "# comment\n"
        "\n"
        "ProgramTitle\tTitle\r\n"
        "OkCaption\t&Yes \n"
        "CancelCaption\t\n"
        "HelpFileName\tx.hlp\n"
        "MonthNames\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t-\n"
        "3\t  two blanks each side  \n"
        "7\t\n"
        "9\ta\\tb\\nc\\\\d\\\\T\n"
        "11\t&\\T Help\n"
        "12\t\\T\\T\n"));
    EXPECT_TRUE(table.badLines.isEmpty());
    EXPECT_EQ(table.programTitle, "Title");
    EXPECT_EQ(table.okCaption, "&Yes ");
    EXPECT_EQ(table.cancelCaption, "");
    EXPECT_EQ(table.helpFileName, "x.hlp");
    ASSERT_TRUE(table.monthNames);
    EXPECT_EQ((*table.monthNames)[0], "1");
    EXPECT_EQ((*table.monthNames)[12], "-");
    ASSERT_EQ(table.cells.size(), 5u);
    // Each \T splits a cell into pieces, so "&\T Help" gives "&" and " Help", and "\T\T" gives
    // three empty pieces. In cell 9, "\\T" is an escaped backslash followed by a plain T, so that
    // cell stays one piece.
    const std::pair<int, QStringList> expected[] = {
        {3, {"  two blanks each side  "}},
        {7, {""}},
        {9, {"a\tb\nc\\d\\T"}},
        {11, {"&", " Help"}},
        {12, {"", "", ""}},
    };
    for (size_t i = 0; i < table.cells.size(); ++i) {
        EXPECT_EQ(table.cells[i].index, expected[i].first);
        EXPECT_EQ(table.cells[i].pieces, expected[i].second) << expected[i].first;
    }
}

TEST(LanguageTableTest, ReportsLinesItCannotRead) {
    const char* badLines[] = {
        "12",                     // no value
        "1337\ttoo far",          // outside the table
        "-1\tnegative",
        "+5\tsigned",
        "abc\tunknown key",
        "5\tunknown \\q escape",
        "5\tcut off \\",
        "5\ttwo\tvalues",
        "MonthNames\tJan\tFeb",  // not 13 names
        "ProgramTitle\ta\\Tb",    // the title cannot hold itself
    };
    for (const char* line : badLines) {
        const LanguageTable table = ParseLanguageTable(QString("0\tgood\n") + line + "\n1\tgood\n");
        EXPECT_EQ(table.badLines, QList<int>{2}) << line;
        EXPECT_EQ(table.cells.size(), 2u) << line;
        // A rejected ProgramTitle or MonthNames line must leave the optional field unset rather
        // than partly filled.
        EXPECT_FALSE(table.programTitle) << line;
        EXPECT_FALSE(table.monthNames) << line;
    }
}

// A path that cannot be opened gives a table with no cells and no title rather than failing.
TEST(LanguageTableTest, MissingFileGivesAnEmptyTable) {
    const LanguageTable table = ReadLanguageTable(":/texts/none.txt");
    EXPECT_TRUE(table.cells.empty());
    EXPECT_FALSE(table.programTitle);
}

}  // namespace
}  // namespace fenlor
