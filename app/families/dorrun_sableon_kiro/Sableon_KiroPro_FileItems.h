#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace fenlor {

// The items of the family's data files: comma-separated, numbers as plain
// decimal text, dates between number signs (#yyyy-mm-dd hh:mm:ss#, the date
// alone at midnight, the time alone when there is no date), texts between
// double quotes without escapes; statements end with CR LF; Windows-1252.

class DRKPItemWriter {
public:
    void Number(qint64 value);
    void Date(const QDateTime& value);
    // A text written as it is but for a quote or a control character, which
    // would end the text early or break the statement: each becomes a blank.
    void Text(const QString& text);
    void EndStatement();
    QByteArray Result() const { return bytes_; }

private:
    void Separate();
    QByteArray bytes_;
    bool started_ = false;
};

// Reads items in order, wherever the statements end. An item that is no
// number, does not fit its field or is no date gives the default the caller
// names and is remembered (the first such error, for one message a file);
// reading goes on with the next item. Reading past the end of the file is
// remembered apart: the file is then incomplete.
class DRKPItemReader {
public:
    explicit DRKPItemReader(const QByteArray& bytes) : bytes_(bytes) {}

    bool AtEnd() const;
    qint64 Number(qint64 minimum, qint64 maximum, qint64 fallback);
    // The number, or nullopt when the item is no number or past the end
    // (nothing is remembered: the caller decides).
    std::optional<qint64> OptionalNumber(qint64 minimum, qint64 maximum, bool* overflow = nullptr);
    QDateTime Date();
    QString Text();

    bool PastEnd() const { return pastEnd_; }
    bool ItemFailed() const { return errorNumber_ != 0; }
    int ErrorNumber() const { return errorNumber_; }
    QString ErrorDescription() const { return errorDescription_; }
    void FailItem(int number, const QString& description);

private:
    std::optional<QByteArray> Item();
    QByteArray bytes_;
    qsizetype position_ = 0;
    bool pastEnd_ = false;
    int errorNumber_ = 0;
    QString errorDescription_;
};

// Widths of the file's number forms.
namespace DRKPItem {
constexpr qint64 IntegerMin = -32768, IntegerMax = 32767;
constexpr qint64 LongMin = -2147483648LL, LongMax = 2147483647LL;
// Error numbers the read message names.
constexpr int Overflow = 6;
constexpr int TypeMismatch = 13;
}  // namespace DRKPItem

}  // namespace fenlor
