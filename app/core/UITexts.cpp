/*
 * Reads the compiled-in language tables and applies them to the global interface texts.
 * ReadLanguageTable reads a table file as UTF-8 and ParseLanguageTable gives each line to
 * ReadEntry. ReadEntry handles three kinds of key: MonthNames, a digits-only cell index, or one of
 * four named values. A line it cannot read is recorded in badLines, and parsing goes on with the
 * next line. LoadUITexts applies the English table and then, for French, the French table over it.
 */
#include "core/UITexts.h"

#include <QFile>
#include <QtDebug>
#include <algorithm>
#include <mutex>

#include "core/Global.h"
#include "core/Settings.h"

// The tables are resources of a static library, so nothing registers them
// unless this unit does (outside the namespace, as the macro requires).
static void RegisterTextResources() { Q_INIT_RESOURCE(fenlor); }

namespace fenlor {

namespace {

// Decodes an escaped value into the pieces between its title marks; no value
// when it holds an unknown escape or ends inside one.
std::optional<QStringList> DecodeValue(QStringView raw) {
    // The list starts with one empty piece, so a value without "\T" gives exactly one piece, and
    // an empty value gives one empty piece.
    QStringList pieces{QString()};
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'\\') {
            pieces.back() += raw[i];
            continue;
        }
        // A backslash as the last character leaves an unfinished escape, so the whole value is
        // refused.
        if (++i == raw.size()) return std::nullopt;
        switch (raw[i].unicode()) {
        case u'\\': pieces.back() += u'\\'; break;
        case u't': pieces.back() += u'\t'; break;
        case u'n': pieces.back() += u'\n'; break;
        // "\T" only starts a new piece; the title goes in when the pieces are joined. For example,
        // "Quit \T?" gives {"Quit ", "?"}.
        case u'T': pieces.append(QString()); break;
        default: return std::nullopt;
        }
    }
    return pieces;
}

// A value that cannot hold the program title (the title itself, captions...).
std::optional<QString> DecodePlainValue(QStringView raw) {
    const auto pieces = DecodeValue(raw);
    // A value holding "\T" has two or more pieces, so it is refused here.
    if (!pieces || pieces->size() != 1) return std::nullopt;
    return pieces->front();
}

std::optional<int> CellIndex(const QString& key) {
    // Only digits are accepted, which shuts out the signs and blanks that toInt would take: "+5"
    // falls through to the named keys and fails there.
    if (key.isEmpty() || !std::all_of(key.begin(), key.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    const int index = key.toInt(&ok);
    // An overlong run of digits fails toInt with ok false. Negatives cannot reach this check.
    if (!ok || index >= UITextCount) return std::nullopt;
    return index;
}

bool ReadMonthNames(LanguageTable& table, const QStringList& fields) {
    std::array<QString, 13> names;
    // The line must hold the key plus exactly 13 names, 14 fields in all.
    if (fields.size() != 1 + qsizetype(names.size())) return false;
    for (size_t m = 0; m < names.size(); ++m) {
        const auto name = DecodePlainValue(fields[qsizetype(m) + 1]);
        if (!name) return false;
        names[m] = *name;
    }
    // The names are stored only after all 13 decode, so one bad name leaves any earlier MonthNames
    // entry untouched.
    table.monthNames = names;
    return true;
}

std::optional<QString> LanguageTable::*NamedValue(const QString& key) {
    if (key == u"ProgramTitle") return &LanguageTable::programTitle;
    if (key == u"OkCaption") return &LanguageTable::okCaption;
    if (key == u"CancelCaption") return &LanguageTable::cancelCaption;
    if (key == u"HelpFileName") return &LanguageTable::helpFileName;
    return nullptr;
}

bool ReadEntry(LanguageTable& table, const QString& line) {
    const QStringList fields = line.split(u'\t');
    if (fields.size() < 2) return false;
    const QString& key = fields[0];
    // This is checked before the two-field rule, because MonthNames lines have 14 fields.
    if (key == u"MonthNames") return ReadMonthNames(table, fields);
    if (fields.size() != 2) return false;
    if (const auto index = CellIndex(key)) {
        auto pieces = DecodeValue(fields[1]);
        if (!pieces) return false;
        // Duplicate indexes are all kept in file order, so the last one wins when the table is
        // applied.
        table.cells.push_back({*index, std::move(*pieces)});
        return true;
    }
    const auto member = NamedValue(key);
    const auto value = DecodePlainValue(fields[1]);
    if (!member || !value) return false;
    table.*member = *value;
    return true;
}

// Assigns what the table gives, in the order the texts depend on: the title
// comes before the cells built from it.
void ApplyLanguageTable(const LanguageTable& table, bool setsHelpFile) {
    if (table.monthNames) MonthNames = *table.monthNames;
    if (table.programTitle) ProgramTitle = *table.programTitle;
    if (table.okCaption) OkCaption = *table.okCaption;
    if (table.cancelCaption) CancelCaption = *table.cancelCaption;
    if (setsHelpFile && HelpFileExists && table.helpFileName) HelpFileName = *table.helpFileName;
    // For example, the pieces {"Quit ", "?"} with title "T" give "Quit T?". The title comes from
    // this table, or stays as it was if the table has none.
    for (const auto& cell : table.cells) UITexts[size_t(cell.index)] = cell.pieces.join(ProgramTitle);
}

}  // namespace

LanguageTable ParseLanguageTable(const QString& text) {
    LanguageTable table;
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        // Splitting on "\n" and dropping a trailing "\r" reads both LF and CRLF files.
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (!ReadEntry(table, line)) table.badLines.append(int(n) + 1);
    }
    return table;
}

LanguageTable ReadLanguageTable(const QString& path) {
    static std::once_flag registered;
    // The resources are registered once, before the first ":/" path is opened.
    std::call_once(registered, RegisterTextResources);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Language table %s cannot be read", qPrintable(path));
        // An empty table has no values and no cells, so applying it changes nothing.
        return {};
    }
    LanguageTable table = ParseLanguageTable(QString::fromUtf8(file.readAll()));
    for (const int line : table.badLines)
        qWarning("Language table %s: line %d skipped", qPrintable(path), line);
    return table;
}

void LoadUITexts() {
    const QString language = Language.toUpper();
    ApplyLanguageTable(ReadLanguageTable(EnglishTablePath), language == u"ENGLISH");
    // The French table goes over the English one, so a text missing in French keeps its English
    // value.
    if (language == u"FRANCAIS") ApplyLanguageTable(ReadLanguageTable(FrenchTablePath), true);
}

const QString& UIText(int index) {
    static const QString none;
    // An out-of-range index gets a reference to a static empty text, never a dangling one.
    return index >= 0 && index < UITextCount ? UITexts[size_t(index)] : none;
}

}  // namespace fenlor
