#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace fenlor {

// ---- The user-interface texts of the current language -----------------------

// Every caption, message and heading shown in the user's language, by number.
// A text carries its own leading and trailing blanks; callers join texts as
// they are. Loading never clears the table: a cell no table gives keeps what it
// held (empty at start).
constexpr int UITextCount = 1337;
inline std::array<QString, UITextCount> UITexts;

inline QString ProgramTitle;   // title of message boxes and windows
inline QString OkCaption;      // caption of OK buttons
inline QString CancelCaption;  // caption of Cancel buttons

// Month abbreviations January to December; the last entry ("N/A") serves
// dates that are not available.
constexpr int NotAvailableMonth = 12;
inline std::array<QString, 13> MonthNames;

// Fills the texts for the Language setting (upper-cased). The English table is
// always loaded; "FRANCAIS" then loads the French texts over it, so a text the
// French table lacks shows in English. Every other language shows English.
// When HelpFileExists, English and French also set HelpFileName; other
// languages keep the help file their setting chose.
void LoadUITexts();

// Text `index`, or an empty text for an index outside the table.
const QString& UIText(int index);

// ---- Language table files ---------------------------------------------------

// The tables are compiled-in text files, UTF-8, one entry a line: a key, a tab
// and the value. A key is a cell index, or ProgramTitle, OkCaption,
// CancelCaption, HelpFileName or MonthNames (13 tab-separated values). Values
// keep every blank; "\\" is a backslash, "\t" a tab, "\n" a line break and
// "\T" the program title. Lines that are empty or begin with "#" are skipped.
inline const QString EnglishTablePath = QStringLiteral(":/texts/english.txt");
inline const QString FrenchTablePath = QStringLiteral(":/texts/french.txt");

struct LanguageTable {
    struct Cell {
        int index = 0;
        QStringList pieces;  // the text is these pieces joined by the program title
    };
    std::optional<std::array<QString, 13>> monthNames;
    std::optional<QString> programTitle;
    std::optional<QString> okCaption;
    std::optional<QString> cancelCaption;
    std::optional<QString> helpFileName;
    std::vector<Cell> cells;  // in the order of the file
    QList<int> badLines;      // line numbers (from 1) that could not be read
};

LanguageTable ParseLanguageTable(const QString& text);

// Reads and parses a table file; an unreadable file gives an empty table.
LanguageTable ReadLanguageTable(const QString& path);

}  // namespace fenlor
