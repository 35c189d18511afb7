/*
 * Turns a Kiro Ultra configuration record into the text form of a .cfg file and back, and reads
 * the older binary form, then wraps both in the File > Open and Save As steps of the configuration
 * dialog. Writing goes through TextWriter, one CR LF line per field. Reading picks TextReader or
 * OldReader by the file's first line and feeds either one to ReadFields, which fixes the field
 * order both forms share. KU_GetConfigFromFile and KU_SaveConfigToFile set KUConfigFileTitle and
 * KUConfigFilePath only after the read or write has succeeded.
 */
#include "families/vexaultra_kiroultra/KiroUltra_ConfigFile.h"

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexaultra_kiroultra/KiroUltra_Config.h"
#include "families/vexaultra_kiroultra/KiroUltra_Link.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/SafeFile.h"
#include "platform/WaitCursor.h"

#include <QFileInfo>

namespace fenlor {

namespace {

const QByteArray FormatMark = "NewFormat";
const QByteArray FormatMark2 = "NewFormat2";
// The mark line plus 35 field lines: 16 byte lines for the three times and the setup bytes, two
// text fields and 17 other numbers.
constexpr int TextLines = 36;
// The number of bytes ReadFields takes through OldReader: 16 for the times and setup bytes, 40 of
// text, one sensor code, four nibbles and 12 two-byte words.
constexpr int OldFormBytes = 85;
constexpr int UnitIDLength = 32;
constexpr int OffNameLength = 8;
constexpr quint8 KeptSensorCode = 170;
// File dialog flags: the file and its path must exist, no read-only box, ask
// before replacing.
constexpr int FileDialogFlags = 0x1806;

// Example: 300 becomes " 300 "; the reader trims the blanks off again.
QByteArray Number(qint64 value) { return ' ' + QByteArray::number(value) + ' '; }

// CR and LF would break the line a field is written on.
QByteArray OneLine(const QByteArray& field, int length) {
    // Pads with blanks or cuts a longer field, so the line always has exactly length bytes before
    // its CR LF; a 40-byte unit ID keeps its first 32.
    QByteArray line = field.leftJustified(length, ' ', true);
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    return line;
}

class TextWriter {
public:
    // Every line ends in CR LF, the format mark included.
    void Line(const QByteArray& text) { out_ += text + "\r\n"; }
    void Value(qint64 value) { Line(Number(value)); }
    void Bytes(const std::array<quint8, 4>& bytes) {
        for (const quint8 b : bytes) Value(b);
    }
    QByteArray Text() const { return out_; }

private:
    QByteArray out_;
};

// Reads the field lines in order; the first failure sticks.
class TextReader {
public:
    // Splitting on LF alone and then chopping a trailing CR accepts both CR LF and bare LF line
    // ends.
    explicit TextReader(const QByteArray& file) {
        for (QByteArray line : file.split('\n')) {
            if (line.endsWith('\r')) line.chop(1);
            lines_ << line;
        }
        // A file ending in CR LF leaves one empty piece after its last line.
        if (file.endsWith('\n')) lines_.removeLast();
    }
    bool Ok() const { return ok_; }

    // Past the last line it marks failure and gives an empty line, so a short file fails at its
    // first missing field instead of reading out of range.
    QByteArray Line() {
        if (next_ >= lines_.size()) {
            ok_ = false;
            return {};
        }
        return lines_[next_++];
    }
    // A decimal number between blanks, within 0..max.
    qint64 Value(qint64 max) {
        // Once any field has failed, this and every later value comes back as 0; only Ok decides
        // for the caller.
        bool number = false;
        const qint64 value = Line().trimmed().toLongLong(&number);
        // A blank line, text, a negative number or one above max all fail; " 256 " fails for a
        // byte field, for example.
        if (!number || value < 0 || value > max) ok_ = false;
        return ok_ ? value : 0;
    }
    quint8 Byte() { return quint8(Value(255)); }
    quint8 Nibble() { return quint8(Value(15)); }
    // The text form stores the sensor code as it is, not complemented as in the old form.
    quint8 SensorCode() { return Byte(); }
    quint16 Word() { return quint16(Value(65535)); }
    std::array<quint8, 4> Bytes() {
        std::array<quint8, 4> bytes{};
        for (quint8& b : bytes) b = Byte();
        return bytes;
    }
    // A shorter line is padded with blanks and a longer one cut, so a field line never fails on
    // its length alone.
    QByteArray Field(int length) { return Line().leftJustified(length, ' ', true); }

private:
    QList<QByteArray> lines_;
    int next_ = 1;  // the format mark is not a field
    bool ok_ = true;
};

// The old form's bytes at a running 1-based position.
class OldReader {
public:
    explicit OldReader(const QByteArray& file) : file_(file) {}
    // Starts at byte 0 and moves on one byte per call with no bound check, so
    // KU_ReadOldConfigFile's size test has to cover all 85 bytes ReadFields takes.
    quint8 Byte() { return quint8(file_[position_++]); }
    // Only the low four bits are kept: a byte of 0x3A gives 10.
    quint8 Nibble() { return Byte() & 15; }
    // The old form keeps 255 - c for every sensor code c but 170.
    quint8 SensorCode() {
        const quint8 code = Byte();
        // A stored 250 gives 5; a stored 170 stays 170.
        return code == KeptSensorCode ? code : quint8(255 - code);
    }
    quint16 Word() {
        const quint16 low = Byte();
        // Low byte first: the bytes 0x2C then 0x01 give 300.
        return quint16(low | Byte() << 8);
    }
    std::array<quint8, 4> Bytes() {
        std::array<quint8, 4> bytes{};
        for (quint8& b : bytes) b = Byte();
        return bytes;
    }
    QByteArray Field(int length) {
        // The bytes are copied as they stand, CR and LF included.
        const QByteArray field = file_.mid(position_, length);
        position_ += length;
        return field;
    }

private:
    const QByteArray& file_;
    int position_ = 0;
};

// The fields in the order both forms keep them; intervals in seconds as held
// in memory.
template <class Reader>
KUHeaderData ReadFields(Reader& in) {
    // Each field is read in its own statement, so the reader moves through exactly this list,
    // which must match the order KU_ConfigFileText writes. TimeBase is not among the fields;
    // KU_GetConfigFromFile keeps the caller's own.
    KUHeaderData r;
    r.InstTime = in.Bytes();
    r.ZeroCalTime = in.Bytes();
    r.SpanCalTime = in.Bytes();
    r.HeaderWord1 = in.Word();
    r.HeaderWord2 = in.Word();
    r.UnitID = in.Field(UnitIDLength);
    r.SensorCode = in.SensorCode();
    r.OffName = in.Field(OffNameLength);
    r.TwaAlarm = in.Word();
    r.DataLogInterval = in.Word();
    r.BeepInterval = in.Word();
    r.OptionFlags = in.Nibble();
    r.OptionFlags2 = in.Nibble();
    r.SensorTypeIndex = in.Nibble();
    r.OperatingMode = in.Nibble();
    r.StelAlarm = in.Word();
    r.CeilingAlarm = in.Word();
    r.SerialNumber = in.Word();
    r.SensorSetupWord1 = in.Word();
    r.SensorSetupBytes = in.Bytes();
    r.SensorSetupWord2 = in.Word();
    r.AutoCalLevel = in.Word();
    r.Checksum = in.Word();
    return r;
}

QByteArray FirstLine(const QByteArray& file) {
    // A file with no LF counts as one whole line, so an old-form file without one is compared
    // whole and goes to the old reader.
    const qsizetype end = file.indexOf('\n');
    QByteArray line = end < 0 ? file : file.left(end);
    if (line.endsWith('\r')) line.chop(1);
    return line;
}

// The Open (action 1) or Save As (2) dialog of configuration files: the
// path chosen, empty when cancelled.
QString ChooseFile(QWidget* parent, const QString& folder, const QString& title, int action) {
    FileDialogRequest request;
    request.parent = parent;
    request.initialDirectory = folder;
    request.title = title;
    request.defaultExtension = QStringLiteral("cfg");
    request.filter = KUFamilyName + UITexts[1115];
    request.flags = FileDialogFlags;
    request.action = action;
    return RunFileDialog(request);
}

// A file that is not one, or cannot be read, says why; one that reads as no
// configuration may be damaged.
void ShowReadFailure(const QString& unreadable) {
    // An empty reason means the bytes were read but held no configuration; otherwise the reason
    // the reading gave is shown.
    MsgBox(unreadable.isEmpty() ? UITexts[1133] + "\r\n" + UITexts[1134] : unreadable + ".", Mb::Information,
           QStringLiteral("Error in KU_GetConfigFromFile"));
}

}  // namespace

QByteArray KU_ConfigFileText(const KUHeaderData& r) {
    TextWriter w;
    w.Line(FormatMark);
    w.Bytes(r.InstTime);
    w.Bytes(r.ZeroCalTime);
    w.Bytes(r.SpanCalTime);
    w.Value(r.HeaderWord1);
    w.Value(r.HeaderWord2);
    // Both text fields go through OneLine at the same widths the reader's Field takes back.
    w.Line(OneLine(r.UnitID, UnitIDLength));
    // Written plainly, not as 255 - c; only old-form files complement it.
    w.Value(r.SensorCode);
    w.Line(OneLine(r.OffName, OffNameLength));
    w.Value(r.TwaAlarm);
    w.Value(r.DataLogInterval);
    w.Value(r.BeepInterval);
    w.Value(r.OptionFlags);
    w.Value(r.OptionFlags2);
    w.Value(r.SensorTypeIndex);
    w.Value(r.OperatingMode);
    w.Value(r.StelAlarm);
    w.Value(r.CeilingAlarm);
    w.Value(r.SerialNumber);
    w.Value(r.SensorSetupWord1);
    w.Bytes(r.SensorSetupBytes);
    w.Value(r.SensorSetupWord2);
    w.Value(r.AutoCalLevel);
    w.Value(r.Checksum);
    return w.Text();
}

std::optional<KUHeaderData> KU_ReadConfigTextFile(const QByteArray& file) {
    TextReader t(file);
    const KUHeaderData r = ReadFields(t);
    // One bad or missing field anywhere discards the whole record; lines after the 36th are
    // ignored.
    if (!t.Ok()) return std::nullopt;
    return r;
}

std::optional<KUHeaderData> KU_ReadOldConfigFile(const QByteArray& file) {
    // Only the length is checked: any unmarked file of 85 bytes or more gives a record, and bytes
    // after the 85th are ignored.
    if (file.size() < OldFormBytes) return std::nullopt;
    OldReader b(file);
    return ReadFields(b);
}

std::optional<KUHeaderData> KU_ReadConfigFile(const QByteArray& file) {
    const QByteArray mark = FirstLine(file);
    // The match is exact and case-sensitive, so "newformat" or a mark with a trailing blank goes
    // to the old reader; both marks are read the same way.
    if (mark == FormatMark || mark == FormatMark2) return KU_ReadConfigTextFile(file);
    return KU_ReadOldConfigFile(file);
}

bool KU_GetConfigFromFile(QWidget* parent, KUHeaderData& record) {
    // Opens in the Kiro Ultra configuration folder when one is set, else in the general
    // configuration folder.
    const QString path = ChooseFile(parent, KUConfigDir.isEmpty() ? ConfigDir : KUConfigDir, UITexts[246], 1);
    if (path.isEmpty()) return false;
    WaitCursor wait;
    // The folder is remembered even when the file then fails to read.
    LastDirectory = QFileInfo(path).absolutePath() + "/";
    QString reason;
    // A file larger than KUConfigFileMaxBytes, or one that cannot be read, gives no bytes and a
    // reason for the message.
    const std::optional<QByteArray> bytes = ReadChosenFile(path, KUConfigFileMaxBytes, &reason);
    const std::optional<KUHeaderData> read = bytes ? KU_ReadConfigFile(*bytes) : std::nullopt;
    if (!read) {
        ShowReadFailure(bytes ? QString() : reason);
        return false;
    }
    KUConfigFilePath = path;
    KUConfigFileTitle = QFileInfo(path).fileName();
    // The file holds no time base, so the record keeps its own across the replacement.
    const int timeBase = record.TimeBase;
    record = *read;
    record.TimeBase = timeBase;
    return true;
}

bool KU_SaveConfigToFile(QWidget* parent, const KUHeaderData& record) {
    const QString path = ChooseFile(parent, WriteDirectory, UITexts[489], 2);
    if (path.isEmpty()) return false;
    WaitCursor wait;
    // The folder is remembered before the write, so even a failed write changes the folder of the
    // next Save As.
    WriteDirectory = QFileInfo(path).absolutePath() + "/";
    // The status line appears only while the download window is loaded.
    if (IsLoaded<frmDownload>())
        LoadedForm<frmDownload>().DisplayStatusLine(true, 0, UITexts[1031] + path + UITexts[1168]);
    QString error;
    if (!WriteFileSafely(path, KU_ConfigFileText(record), &error)) {
        MsgBox("The configuration could not be saved to " + path + ":\r\n" + error, Mb::Critical, ProgramTitle);
        return false;
    }
    KUConfigFilePath = path;
    KUConfigFileTitle = QFileInfo(path).fileName();
    return true;
}

}  // namespace fenlor
