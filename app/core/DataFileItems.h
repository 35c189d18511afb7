#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace fenlor {

// The items of the text data files: comma-separated, numbers as plain
// decimal text, texts between double quotes (a quote inside a text is
// written as an apostrophe and a line break as a blank, so what is written
// reads back and keeps its line; a comma inside one is kept), lines ended by
// CR LF, Windows-1252. Readers go item by item
// and do not care where the lines end.

// Error numbers the file-read messages report.
constexpr int DataFileTypeMismatch = 13;
constexpr int DataFileOverflow = 6;
constexpr int DataFileInputPastEnd = 62;
constexpr int DataFileSubscriptOutOfRange = 9;

// Writes items in the files' syntax.
class DataFileItemWriter {
public:
    void Number(qint64 value);
    void Text(const QString& text);
    void Bytes(const std::array<quint8, 4>& bytes);
    void EndLine();
    QByteArray Result() const { return bytes_; }

private:
    void Separate();
    QByteArray bytes_;
    bool lineStarted_ = false;
};

// Reads items in the files' syntax. A failed read remembers the first error
// (its number and description, as the file-read message shows them); later
// reads then give zeros and empty texts.
class DataFileItemReader {
public:
    explicit DataFileItemReader(const QByteArray& bytes) : bytes_(bytes) {}

    // Nothing but blanks and line ends is left.
    bool AtEnd();
    qint64 Number(qint64 minimum, qint64 maximum);
    QString Text();
    std::array<quint8, 4> Bytes();

    bool Failed() const { return errorNumber_ != 0; }
    int ErrorNumber() const { return errorNumber_; }
    QString ErrorDescription() const { return errorDescription_; }
    void Fail(int number, const QString& description);

private:
    std::optional<QByteArray> Item();
    QByteArray bytes_;
    qsizetype position_ = 0;
    int errorNumber_ = 0;
    QString errorDescription_;
};

// The next item of a data file written as comma-separated items: a quoted
// text up to its closing quote (with `dates`, likewise a date between number
// signs, kept with its leading "#"), or everything up to the next comma or
// line end; blanks and line ends before the item and blanks around it are
// skipped, and the delimiter after it is consumed. nullopt past the end.
std::optional<QByteArray> NextDataFileItem(const QByteArray& bytes, qsizetype& position, bool dates);

// Nothing but blanks and line ends is left from `position`.
bool DataFileItemsEnded(const QByteArray& bytes, qsizetype position);

}  // namespace fenlor
