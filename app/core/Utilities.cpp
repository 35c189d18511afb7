/*
 * Implements the shared helpers that the header declares: waits and window placement, English date
 * pictures, the file dialog wrapper, registry reads, Windows-1252 text filters and box rules, hex
 * conversions, path and download-name building, and the date-box steps. Most groups stand alone.
 * The text filters and field rules all read characters through AnsiCode, and PadPrintable,
 * PadPrintableAnsi and CommentField share one table, so a box rejects exactly what the file filter
 * would drop. FormatDateTime runs in two passes: it first tokenizes the picture, then renders the
 * tokens.
 */
#include "core/Utilities.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <array>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "platform/RuntimeError.h"
#include "desktop/Waits.h"

namespace fenlor {

// ---- Waits and windows ------------------------------------------------------

void DelayMs(int ms) { desktop::WaitUntil([] { return false; }, qMax(0, ms) + 1); }

// The scaled time is rounded to the nearest millisecond by adding 0.5 before truncating, so 100 ms
// at a scale of 0.255 gives 26.
void PauseMs(int ms) { DelayMs(int(ms * PauseScale + 0.5)); }

void CenterForm(QWidget* form) {
    if (form->isMinimized()) return;
    const QScreen* screen = form->screen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QSize size = form->frameGeometry().size();
    // The frame size is used so that title bar and borders are centred too; an 800-wide frame on a
    // 1920-wide area at x 0 lands at x 560.
    form->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void WidenWithinScreen(QWidget& window, int pixels) {
    const QScreen* screen = window.screen();
    // Before the window is first shown its frame is not known yet: it is
    // widened again once shown.
    const int frame = window.frameGeometry().width() - window.width();
    // The frame width is taken off so that the outer edges fit the available area; with no screen
    // the cap is the requested width itself.
    const int most = screen ? screen->availableGeometry().width() - frame : pixels;
    const int wanted = std::max(window.width(), pixels);
    // The least width wins over the screen cap. For example, width 600, pixels 900 and 1264 usable
    // gives 900, while pixels 1500 gives 1264.
    window.resize(std::max(std::min(wanted, most), window.minimumWidth()), window.height());
}

void SelectAllText(QWidget* textBox) {
    if (auto* line = qobject_cast<QLineEdit*>(textBox)) {
        line->setSelection(0, int(line->text().size()));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(textBox)) {
        plain->selectAll();
    } else if (auto* rich = qobject_cast<QTextEdit*>(textBox)) {
        rich->selectAll();
    }
    QCoreApplication::processEvents();
}

bool IsFormLoaded(const QString& formName) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [&](const QWidget* window) { return window->objectName() == formName; });
}

namespace {

// One element of a date picture: a run of one field letter, or literal text.
struct DateToken {
    QChar field;  // 'd', 'm', 'y', 'h', 'n', 's', 'a' (AM/PM) or 0 for text
    int count = 0;
    QString text;  // the literal text, or the AM/PM spelling as written
};

// Turns a picture into field runs and literal text. AM/PM forms are matched first and
// case-sensitively, so a lone "a" or "p" that starts none of them is copied as literal text. For
// example, "dd/mm/yy" gives d×2, "/", m×2, "/", y×2.
QList<DateToken> TokenizeDatePicture(const QString& picture) {
    static const QString ampmForms[] = {"AM/PM", "am/pm", "A/P", "a/p"};
    QList<DateToken> tokens;
    // Adjacent literal pieces are merged into one text token, so the renderer sees one run for "/"
    // and any quoted text beside it.
    auto literal = [&](const QString& text) {
        if (!tokens.isEmpty() && tokens.last().field.isNull()) tokens.last().text += text;
        else tokens.append({QChar(), 0, text});
    };
    for (int i = 0; i < picture.size();) {
        const QChar c = picture[i];
        const QChar lower = c.toLower();
        const auto ampm = std::find_if(std::begin(ampmForms), std::end(ampmForms),
                                       [&](const QString& form) { return QStringView(picture).mid(i).startsWith(form); });
        if (ampm != std::end(ampmForms)) {
            tokens.append({QChar('a'), 1, *ampm});
            i += int(ampm->size());
        } else if (c == '\\' && i + 1 < picture.size()) {
            literal(picture.mid(i + 1, 1));
            i += 2;
        } else if (c == '"') {
            const qsizetype end = picture.indexOf('"', i + 1);
            // An unclosed quote makes the rest of the picture literal, and i then steps past the
            // end, which ends the loop.
            const qsizetype stop = end < 0 ? picture.size() : end;
            literal(picture.mid(i + 1, stop - i - 1));
            i = int(stop) + 1;
        } else if (QStringLiteral("dmyhns").contains(lower)) {
            int count = 1;
            while (i + count < picture.size() && picture[i + count].toLower() == lower) ++count;
            tokens.append({lower, count, QString()});
            i += count;
        } else {
            literal(QString(c));
            ++i;
        }
    }
    return tokens;
}

// Pads to at least two digits but never cuts, so 5 gives "05" and 123 stays "123".
QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QChar('0')); }

QString NumberField(int value, int count) { return count >= 2 ? TwoDigits(value) : QString::number(value); }

}  // namespace

QString FormatDateTime(const QDateTime& value, const QString& picture) {
    const QList<DateToken> tokens = TokenizeDatePicture(picture);
    // The 12-hour choice is made over the whole picture before rendering, so an AM/PM placed after
    // the hours still affects them.
    const bool twelveHour = std::any_of(tokens.begin(), tokens.end(), [](const DateToken& t) { return t.field == 'a'; });
    // The C locale gives English day and month names whatever the machine's language is.
    const QLocale english = QLocale::c();
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    QChar previousField;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const DateToken& token = tokens[k];
        const int n = token.count;
        // An "m" beside an hour or seconds field means minutes.
        const bool nextIsSeconds = [&] {
            for (qsizetype j = k + 1; j < tokens.size(); ++j)
                if (!tokens[j].field.isNull()) return tokens[j].field == 's';
            return false;
        }();
        switch (token.field.unicode()) {
        case 'd':
            if (n <= 2) out += NumberField(date.day(), n);
            else out += english.dayName(date.dayOfWeek(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case 'm':
            // previousField holds the last field token, so it is not reset by literals: in "h:mm",
            // hour 14 and minute 5 give "14:05".
            if (n <= 2 && (previousField == 'h' || nextIsSeconds)) out += NumberField(time.minute(), n);
            else if (n <= 2) out += NumberField(date.month(), n);
            else out += english.monthName(date.month(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case 'y':
            // A single "y" is the day of the year, "yy" and "yyy" give two digits (1995 gives
            // "95"), and four or more give the full year.
            if (n == 1) out += QString::number(date.dayOfYear());
            else if (n <= 3) out += TwoDigits(date.year() % 100);
            else out += QString::number(date.year());
            break;
        case 'h': {
            int hour = time.hour();
            // Hour 0 becomes 12, 13 becomes 1 and 12 stays 12.
            if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
            out += NumberField(hour, n);
            break;
        }
        case 'n': out += NumberField(time.minute(), n); break;
        case 's': out += NumberField(time.second(), n); break;
        case 'a': {
            // The spelling as written: "AM/PM" gives "PM", "a/p" gives "p".
            const QStringList forms = token.text.split('/');
            out += time.hour() < 12 ? forms.first() : forms.last();
            break;
        }
        // Text tokens carry a null field, whose code 0 lands here.
        default: out += token.text; break;
        }
        if (!token.field.isNull()) previousField = token.field;
    }
    return out;
}

void ShowFormattedDateMessage(const QDateTime& date, const QString& picture, const QString& title) {
    MsgBox(FormatDateTime(date, picture), Mb::OKOnly, title);
}

QString ShowFileDialog(QWidget* window, const QString& initialDirectory, const QString& title,
                       const QString& defaultExtension, const QString& filter, int filterIndex, int flags,
                       int action, const QString& fileName) {
    FileDialogRequest request;
    request.parent = window;
    request.initialDirectory = initialDirectory;
    request.title = title;
    request.defaultExtension = defaultExtension;
    request.filter = filter;
    request.filterIndex = filterIndex;
    // Saving must be able to create a new file.
    request.flags = action == 2 ? (flags & ~FileMustExistFlag) : flags;
    request.action = action;
    request.fileName = fileName;
    // Every exception from the dialog is turned into the same empty result as a cancel.
    try {
        return RunFileDialog(request);
    } catch (...) {
        return QString();
    }
}

// ---- Registry and system ----------------------------------------------------

int QueryRegistryValue(const QString& root, const QString& keyPath, const QString& valueName, QVariant& value) {
    const QVariant stored = RegistryRead(root, keyPath, valueName);
    // An invalid variant means nothing was found, and `value` is left untouched in that case.
    if (!stored.isValid()) return RegistryStatus::NotFound;
    switch (stored.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        value = stored;
        return RegistryStatus::Success;
    default:
        return RegistryStatus::UnsupportedType;
    }
}

QString ReadLocalMachineValue(const QString& keyPath, const QString& valueName) {
    QVariant value;
    // NotFound and UnsupportedType both give an empty text here.
    if (QueryRegistryValue(HKeyLocalMachine, keyPath, valueName, value) != RegistryStatus::Success) return {};
    return value.toString();
}

QString GetSystemDirectoryPath() { return QStringLiteral("/usr/lib"); }

// ---- Ports ------------------------------------------------------------------

bool IsInfraredComPort(int port) {
    // On NT-family systems every port from COM4 upward counts as infrared.
    if (WindowsName == QLatin1String("Windows_NT") && port > 3) return true;
    if (!InfraredInstalled) return false;
    // The port number is matched as text anywhere inside InfraredPortName.
    return InfraredPortName.contains(QString::number(port));
}

// ---- Text filters -----------------------------------------------------------

namespace {

// The Windows-1252 code of the character, or -1 when the code page lacks it.
int AnsiCode(QChar c) {
    // ASCII and Latin-1 letters are their own codes; only the rest is looked
    // up (filters run over every comment of a file, character by character).
    const char16_t u = c.unicode();
    // These ranges map one to one onto Windows-1252, so only C1 controls and non-Latin-1
    // characters go through ToAnsi, for example "€" to 128.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    const QByteArray byte = ToAnsi(QString(c));
    // ToAnsi writes "?" for a character it cannot map, so a "?" that came from any other character
    // means the code page lacks it.
    if (byte[0] == '?' && c != QLatin1Char('?')) return -1;
    return static_cast<unsigned char>(byte[0]);
}

bool IsAsciiLetterOrDigit(int code) {
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

// Letters, digits, blank, apostrophe and , - . / survive the fixed-text filters.
bool IsFixedTextChar(int code) {
    return IsAsciiLetterOrDigit(code) || code == ' ' || code == '\'' || code == ',' || code == '-' || code == '.' ||
           code == '/';
}

QString FixedTextFilter(const QString& text, bool nulEndsText) {
    QString out;
    for (QChar c : text) {
        const int code = AnsiCode(c);
        // A foreign character (code -1) fails the test and becomes a blank like any other dropped
        // character.
        out += IsFixedTextChar(code) ? c : QChar(' ');
        // The NUL has already been written as a blank, so "AB", NUL, "CD" gives "AB " when NUL
        // ends the text and "AB  CD" when it does not.
        if (code == 0 && nulEndsText) break;
    }
    return out;
}

QString SensorNameFilter(const QString& text, bool nulEndsText) {
    QString out;
    for (QChar c : text) {
        const int code = AnsiCode(c);
        if (code == 0) {
            if (nulEndsText) break;
            out += ' ';
        } else if (IsAsciiLetterOrDigit(code) || code == '+' || code == '-') {
            out += c;
        } else if (code == '[') {
            // For example, "CO[" gives "CO2" and "H[S" gives "H2S"; characters matching no branch
            // add nothing.
            out += '2';
        } else if (code == '\\') {
            out += '3';
        }
    }
    return out;
}

// Looked up, not worked out: every character of every comment of a file
// passes through here.
constexpr std::array<bool, 128> PadPrintableCodes = [] {
    // The table is built at compile time, and PadPrintableAnsi indexes it directly by byte.
    std::array<bool, 128> kept{};
    for (int code = 0; code < 128; ++code)
        kept[code] = code == 32 || (code >= 40 && code <= 43) || code == 45 || (code >= 48 && code <= 58) ||
                     (code >= 63 && code <= 91) || code == 93 || (code >= 97 && code <= 126);
    return kept;
}();

// The range test keeps the foreign code -1 and codes from 128 up away from the table.
bool IsPadPrintableChar(int code) { return code >= 0 && code < 128 && PadPrintableCodes[code]; }

}  // namespace

QString PrintablePrefix(const QString& text) {
    qsizetype length = 0;
    while (length < text.size()) {
        const int code = AnsiCode(text[length]);
        // The codes from 127 through 132 count as printable here, and a foreign character (-1)
        // ends the prefix; for example, "AB", code 1, "C" gives "AB".
        if (!((code >= 32 && code <= 132) || code == 255)) break;
        ++length;
    }
    return text.left(length);
}

QString CleanFixedText(const QString& text) { return FixedTextFilter(text, true); }

QString FilterFileNameChars(const QString& text) { return FixedTextFilter(text, false); }

QString DecodeSensorName(const QString& text) { return SensorNameFilter(text, false); }

QString DecodeSensorNameUpToNul(const QString& text) { return SensorNameFilter(text, true); }

QString PadPrintable(const QString& text, int length) {
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if (IsPadPrintableChar(AnsiCode(c))) kept += c;
    // Blank is the only white space kept, so trimmed() trims blanks alone.
    return kept.trimmed().leftJustified(length, QChar(' '));
}

QByteArray PadPrintableAnsi(const QByteArray& text, int length) {
    // The buffer starts filled with blanks at the final width, so whatever lies past the kept
    // bytes is already padding.
    QByteArray kept(std::max<qsizetype>(text.size(), length), ' ');
    char* out = kept.data();
    qsizetype size = 0;
    for (char c : text)
        if (quint8(c) < 128 && PadPrintableCodes[quint8(c)] && (size > 0 || c != ' ')) out[size++] = c;
    // Trailing blanks trimmed are blanks of the padding again.
    while (size > 0 && out[size - 1] == ' ') --size;
    // The buffer never cuts; "  ab  " at length 5 gives "ab" and three blanks, as PadPrintable
    // does.
    kept.resize(std::max<qsizetype>(size, length));
    return kept;
}

void TrimOrBlank(QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QChar(' ')) ++first;
    while (last > first && text[last - 1] == QChar(' ')) --last;
    // Both "" and "   " become a single blank.
    text = last > first ? text.mid(first, last - first) : QStringLiteral(" ");
}

// ---- What a field keeps of a text typed into its box --------------------------

namespace {

bool IsGraphicAscii(QChar c) { return c.unicode() >= 32 && c.unicode() <= 126; }

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool InCodePage(QChar c) { return AnsiCode(c) >= 0; }

}  // namespace

desktop::FieldRule CommentField() {
    // Uses the same table and the same code reading as PadPrintable, so a box accepts exactly what
    // the saved comment keeps.
    return desktop::KeepingEach([](QChar c) { return IsPadPrintableChar(AnsiCode(c)); });
}

desktop::FieldRule GraphicAsciiNameField() {
    // The text's own length is used as the limit, so only the cut at the first non-graphic
    // character applies; "Ann", tab, "B" gives "Ann".
    return [](const QString& text) { return StorableName(text, int(text.size())); };
}

QString StorableName(const QString& text, int maxLength) {
    // The run ends at the first character outside codes 32 to 126, and the result is then capped
    // at maxLength.
    const auto end = std::find_if_not(text.begin(), text.end(), IsGraphicAscii);
    return text.left(std::min<qsizetype>(end - text.begin(), maxLength));
}

desktop::FieldRule DigitsField() { return desktop::KeepingEach(IsAsciiDigit); }

desktop::FieldRule SignedDecimalField() {
    return desktop::KeepingEach([](QChar c) { return IsAsciiDigit(c) || c == u'+' || c == u'-' || c == u'.'; });
}

desktop::FieldRule CapitalsInCodePageField() {
    return desktop::KeepingEach([](QChar c) {
        // A capital of two characters (ß) or outside the code page (µ, ƒ)
        // would not be the character the box shows.
        const QString capital = QString(c).toUpper();
        // The capital is tested rather than the typed character, because the stored text is the
        // capital.
        return capital.size() == 1 && InCodePage(capital[0]);
    });
}

desktop::FieldRule FileNamePartField() {
    return desktop::KeepingEach([](QChar c) { return InCodePage(c) && c != u'/' && c != u'\\'; });
}

// ---- Hex and byte conversions ----------------------------------------------

namespace {

int HexDigitValue(QChar c) {
    // The digit is upper-cased first, so "b" and "B" both give 11.
    const qsizetype digit = QStringView(u"0123456789ABCDEF").indexOf(c.toUpper());
    if (digit < 0) throw RuntimeError(ErrorNumber::TypeMismatch, QStringLiteral("Type mismatch"));
    return int(digit);
}

QString UpperHex(quint32 value) { return QString::number(value, 16).toUpper(); }

}  // namespace

QByteArray HexToBytes(const QString& hex) {
    QByteArray bytes;
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2)
        bytes.append(char(HexDigitValue(hex[i]) * 16 + HexDigitValue(hex[i + 1])));
    return bytes;
}

// toHex writes lower-case digits, so the result is upper-cased.
QString BytesToHex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

QString StringToHexPairs(const QString& text) { return BytesToHex(ToAnsi(text)); }

QString PadHexEven(const QString& hex) {
    const QString digits = hex.trimmed();
    // "ABC" gives "0ABC", while an odd text of 21 characters is returned trimmed but unpadded.
    return digits.size() % 2 == 1 && digits.size() <= 19 ? '0' + digits : digits;
}

// The value is cast to 16 bits unsigned first, so -1 gives "FFFF" and 10 gives "0A".
QString IntToHexEven(qint16 value) { return PadHexEven(UpperHex(quint16(value))); }

// For example, 255 gives "000000FF".
QString LongToHex8(qint32 value) { return UpperHex(quint32(value)).rightJustified(8, QChar('0')); }

// An unsigned 32-bit value has at most 8 hex digits, so the cut to 8 never shortens it; 255 gives
// "00FF" and 0x12345 gives "12345".
QString LongToHex4(qint32 value) { return Right8Pad4(UpperHex(quint32(value))); }

// For example, "123456789" gives "23456789" and "7" gives "0007".
QString Right8Pad4(const QString& text) { return text.right(8).rightJustified(4, QChar('0')); }

// ---- Paths and names --------------------------------------------------------

namespace {

qsizetype LastSeparator(const QString& path) {
    // Gives -1 when neither separator occurs, because both searches then return -1.
    return std::max(path.lastIndexOf(QChar('/')), path.lastIndexOf(QChar('\\')));
}

}  // namespace

// With no separator, -1 + 1 starts at 0 and keeps the whole text; a trailing separator gives an
// empty name.
QString FileNameFromPath(const QString& path) { return path.mid(LastSeparator(path) + 1); }

QString DirectoryOfPath(const QString& path) {
    const qsizetype separator = LastSeparator(path);
    if (separator < 0) return QString();
    const QString directory = path.left(separator);
    // The drive letters are matched anywhere in the folder part and in either case, so "a:\logs"
    // gives DataDir.
    if (directory.contains(QStringLiteral("A:"), Qt::CaseInsensitive) ||
        directory.contains(QStringLiteral("B:"), Qt::CaseInsensitive)) {
        QString data = DataDir;
        while (data.endsWith('/') || data.endsWith('\\')) data.chop(1);
        return data;
    }
    return directory;
}

void CopyStringPair(const QString& first, const QString& second, QString& third, QString& fourth) {
    // Copies first, since the outputs may be the inputs themselves.
    const QString a = first;
    const QString b = second;
    third = b;
    fourth = a;
}

QString StripPathParts(const QString& name) {
    QString stripped = desktop::OneLineText(name);
    stripped.remove(QChar('/')).remove(QChar('\\'));
    while (stripped.contains(QStringLiteral(".."))) stripped.remove(QStringLiteral(".."));
    return stripped;
}

namespace {

// "a".."z", then "aa".."zz", "aaa" ...: the n-th (from 1) letter suffix.
QString LetterSuffix(int n) {
    QString letters;
    // Bijective base 26: 1 gives "a", 26 gives "z", 27 gives "aa" and 28 gives "ab".
    for (; n > 0; n = (n - 1) / 26) letters.prepend(QChar('a' + (n - 1) % 26));
    return letters;
}

QString DownloadExtension(int modelCode) {
    // Code 0 and codes past the table give no extension, the same as unknown models.
    if (modelCode < 1 || modelCode >= int(InstrumentTypeNames.size())) return QString();
    const QString& name = InstrumentTypeNames[std::size_t(modelCode)];
    // The extension is chosen by the model's name in the table, not by its code.
    if (name == QLatin1String("Vexa Ultra")) return QStringLiteral(".vxu");
    if (name == QLatin1String("Vexa 5")) return QStringLiteral(".vx5");
    if (name == QLatin1String("Kiro/Ozvi Ultra")) return QStringLiteral(".fnl");
    return QString();
}

}  // namespace

QString BuildDownloadFileName(const QString& directory, const QString& prefix, int modelCode) {
    const QDate today = QDate::currentDate();
    const QString folder = directory.isEmpty() ? QString() : WithTrailingSlash(directory);
    // The numbers have no padding, so prefix "run" with month 7 and day 4 gives "run_7_4_"
    // followed by the four-digit year.
    const QString base = folder + StripPathParts(prefix) + QStringLiteral("_%1_%2_%3").arg(today.month()).arg(today.day()).arg(today.year());
    const QString extension = DownloadExtension(modelCode);
    QString candidate = base + extension;
    // The bare name is tried first and LetterSuffix only after it exists; with an empty directory,
    // QFileInfo resolves the name against the current folder.
    for (int n = 1; QFileInfo::exists(candidate); ++n) candidate = base + LetterSuffix(n) + extension;
    PauseMs(100);
    return candidate;
}

// ---- Date steps -------------------------------------------------------------

void SpinMonth(int& month, const QString& direction, int step) {
    if (direction == QLatin1String("+")) {
        month += step;
        // The month wraps to 1 rather than by modulo: month 11 with step 3 gives 14, then 1.
        if (month > 12) month = 1;
    } else if (direction == QLatin1String("-")) {
        month -= step;
        // Likewise any result below 1 becomes 12, whatever the step was.
        if (month < 1) month = 12;
    }
}

void SpinYear(int& year, const QString& direction, int step) {
    // The year is clamped, not wrapped, so 2050 plus 5 stays at 2053.
    if (direction == QLatin1String("+")) year = std::min(year + step, LastSpinYear);
    else if (direction == QLatin1String("-")) year = std::max(year - step, FirstSpinYear);
}

void SpinDay(int& day, int& month, const QString& direction) {
    // The month is a reference, so the caller's out-of-range month is also reset to 1.
    if (month > 12 || month < 1) month = 1;
    const int length = DaysPerMonth[std::size_t(month - 1)];
    // A day already past the length is pulled back to it; day 31 in a 30-day month gives 30.
    if (direction == QLatin1String("+")) day = day < length ? day + 1 : length;
    else if (direction == QLatin1String("-")) day = std::max(day - 1, 1);
}

bool IsLeapYear(int year) { return QDate::isLeapYear(year); }

void CorrectLeapDay(int& day, int month, int year) {
    // Only February days 29 and up can be wrong, so every other case returns at once.
    if (day <= 28 || month != 2) return;
    if (DebugMode) {
        // Year 2023 shows 505.75 and 505, a difference of 0.75.
        const double quotient = year / 4.0;
        const double whole = double(year / 4);
        MsgBox(QStringLiteral("LYear1: ") + QString::number(quotient) + "\r\n" + QStringLiteral("LYear2: ") +
                   QString::number(whole) + "\r\n" + QStringLiteral("LYear1 - LYear2: ") +
                   QString::number(quotient - whole),
               Mb::OKOnly, QStringLiteral("Debugging Leap Year"));
    }
    // February's table length is 29; a common year ends a day earlier.
    const int february = IsLeapYear(year) ? DaysPerMonth[1] : DaysPerMonth[1] - 1;
    // For example, day 30 of February in a common year becomes 28, and in a leap year 29.
    day = std::min(day, february);
    // Pending events are also run when DebugMode is off.
    QCoreApplication::processEvents();
}

}  // namespace fenlor
