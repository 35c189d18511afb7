/*
 * Holds shared helpers for the data tables, export files and report database. The cell-mark
 * functions give a TableCell a colour and symbol, and most of them also set its Alarm flag. The
 * name and text helpers build default export file names, duration and ppm texts, and fields for
 * delimited export. StoreUserLogoInReportDb writes a picture into the first row of a SQLite table
 * through its own temporary connection. FileErrorNumber maps system error codes to the numbers
 * that ShowFileErrorMessage explains, and WriteFileOrRaise throws that number when a write fails.
 */
#include "core/File_IO.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <atomic>
#include <cerrno>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/Utilities.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/MSFlexGrid.h"
#include "platform/RuntimeError.h"
#include "platform/SafeFile.h"

namespace fenlor {

// ---- Table-cell marks ---------------------------------------------------------

namespace {

// These colours are packed integers stored in cell.ForeColor. Red is 255 and Blue is 0xFF0000, so
// red sits in the low byte.
constexpr std::uint32_t Black = 0;
constexpr std::uint32_t Red = 255;
constexpr std::uint32_t Green = 0x8000;
constexpr std::uint32_t Blue = 0xFF0000;

// This sets only the colour and symbol. Whether Alarm changes is up to each caller.
void SetMark(TableCell& cell, std::uint32_t color, const QString& symbol) {
    cell.ForeColor = color;
    cell.Symbol = symbol;
}

// Every alarm mark is red and sets Alarm.
void SetAlarmMark(TableCell& cell, const QString& symbol) {
    SetMark(cell, Red, symbol);
    cell.Alarm = true;
}

}  // namespace

void ClearCellMark(TableCell& cell) {
    SetMark(cell, Black, QString());
    cell.Alarm = false;
}

void MarkCellNotAvailable(TableCell& cell) {
    SetMark(cell, Blue, QStringLiteral("N/A"));
    cell.Alarm = false;
}

// Pump-attached, leak and needs-cal marks leave Alarm as it was, so an earlier alarm flag on the
// cell survives.
void MarkCellPumpAttached(TableCell& cell) { SetMark(cell, Green, QStringLiteral("P")); }
void MarkCellPumpLowFlow(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("PLF")); }
void MarkCellPumpFailure(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("PF")); }
void MarkCellDilutionPumpFailure(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("DPF")); }
void MarkCellLeakDetection(TableCell& cell) { SetMark(cell, Red, QStringLiteral("L")); }
void MarkCellNeedsCal(TableCell& cell) { SetMark(cell, Red, QString(QChar(0xA9))); }
// TWA, STEL and ceiling alarms share "*", so the symbol alone does not tell them apart.
void MarkCellTWAAlarm(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("*")); }
void MarkCellSTELAlarm(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("*")); }
void MarkCellCeilingAlarm(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("*")); }
void MarkCellLELFault(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("LFX")); }
void MarkCellLELOverrange(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("ORX")); }
void MarkCellO2TooLowForLEL(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("O2LX")); }
void MarkCellAmbientO2TooLow(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("AO2L")); }
void MarkCellMissingSensor(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("MX")); }
void MarkCellTemperatureAlarm(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("T")); }
void MarkCellOverrange(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("R")); }
void MarkCellLowBattery(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("LB")); }
void MarkCellDeadBattery(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("DB")); }
void MarkCellDeadBatteryShutdown(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("DBS")); }
void MarkCellSpanCalData(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("!")); }
void MarkCellAlarmD(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("D")); }
void MarkCellWarning(TableCell& cell) { SetAlarmMark(cell, QStringLiteral("W")); }

// This sets the cell text rather than its symbol, and leaves Symbol as it was.
void MarkCellPeakReset(TableCell& cell) {
    cell.Text = QStringLiteral("RESET");
    cell.ForeColor = Green;
    cell.Alarm = true;
}

// ---- Names and texts ------------------------------------------------------------

namespace {

// These model codes matter only for naming O2 exports.
constexpr int KiroProCode = 9;
constexpr int KiroLtdCode = 10;

// The last part of a path written with "/" or "\".
QString PathFileName(const QString& path) {
    // lastIndexOf gives -1 when neither separator occurs, so mid(0) returns the whole text. For
    // example, "C:\d/x.txt" gives "x.txt".
    const qsizetype separator = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(separator + 1);
}

QString ExportModelName(int modelCode, const QString& sensorName, const QString& kiroUnitModelName) {
    if (sensorName == QLatin1String("O2")) {
        if (modelCode == KiroProCode) return QStringLiteral("OzviPro");
        if (modelCode == KiroLtdCode) return QStringLiteral("OzviLtd");
    }
    if (kiroUnitModelName.contains(QLatin1String("KiroVision IR"))) return QStringLiteral("KiroVision IR");
    return GetInstrumentName(modelCode);
}

}  // namespace

QString BuildDefaultExportFileName(const QString& dataFilePath, const QString& suffix, int modelCode,
                                   QString& serialNumber, const QString& sensorName,
                                   const QString& kiroUnitModelName) {
    // The serial is trimmed in the caller's variable too.
    serialNumber = serialNumber.trimmed();
    if (!dataFilePath.isEmpty()) {
        const QString name = PathFileName(dataFilePath);
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        // A name is cut at its first dot, so "log.v2.dat" with suffix "Sum" gives "log_Sum". A
        // name without a dot is returned unchanged, with no suffix.
        return dot < 0 ? name : name.left(dot) + QLatin1Char('_') + suffix;
    }
    // With neither a data file nor a serial, there is no proposed name.
    if (serialNumber.isEmpty()) return QString();
    // The numbers are not zero-padded, so a time of 9:05 ends the name in "_9_5".
    const QDateTime now = ProposedNameClock();
    // The serial becomes part of a path: it may not lead out of the folder.
    return ExportModelName(modelCode, sensorName, kiroUnitModelName) + QStringLiteral("-#") +
           StripPathParts(serialNumber) +
           QStringLiteral("_%1_%2_%3_%4_%5")
               .arg(now.date().year())
               .arg(now.date().month())
               .arg(now.date().day())
               .arg(now.time().hour())
               .arg(now.time().minute());
}

namespace {

QString FormatDuration(qint32 seconds, const QString& hours, const QString& minutes, const QString& secs) {
    // Negative durations count as zero.
    const qint32 s = std::max(seconds, 0);
    if (s < 60) return Format(s, " 00 ") + secs;
    const QString tail = Format(s % 60, " ##00 ") + secs;
    if (s < 3600) return Format(s / 60, " ##0 ") + minutes + tail;
    // For example, 3725 seconds gives 3725/3600 = 1 hour, (3725/60)%60 = 2 minutes and 3725%60 = 5
    // seconds.
    return Format(s / 3600, " ##0 ") + hours + Format((s / 60) % 60, " ##0 ") + minutes + tail;
}

}  // namespace

QString FormatDurationHMS(qint32 seconds) {
    return FormatDuration(seconds, QStringLiteral("h"), QStringLiteral("m"), QStringLiteral("s"));
}

QString FormatDurationTranslated(qint32 seconds, const std::array<QString, UITextCount>& uiTexts) {
    // Texts 947, 945 and 946 take the hours, minutes and seconds places, in that order.
    return FormatDuration(seconds, uiTexts[947], uiTexts[945], uiTexts[946]);
}

QString FormatPpmOrPercent(qint32 value, qint16 multiplier) {
    // Values below -998 read as not available.
    if (value < -998) return QStringLiteral("N/A");
    // The product is taken in 64 bits, so a large value times the multiplier cannot overflow.
    const qint64 ppm = qint64(value) * multiplier;
    if (ppm < 10000) return Format(double(ppm), "#0") + QStringLiteral(" ppm");
    // From 10000 ppm up, the value is shown in percent at 10000 ppm per percent. For example, 250
    // times 100 is 25000 ppm, shown as 2.50 %.
    return Format(ppm / 10000.0, " #.00") + QStringLiteral(" %");
}

// ---- Texts in text files ----------------------------------------------------------

QString WithoutLineBreaks(const QString& text) { return desktop::OneLineText(text); }

QString ExportField(const QString& text, QStringView separator, bool quoted) {
    // One line holds no tab either.
    QString field = WithoutLineBreaks(text);
    // Tab-separated fields are never quoted.
    if (separator == u"\t") return field;
    const QLatin1Char quote('"');
    // A field with no comma or quote, when quoting is not asked for, is written bare.
    if (!quoted && !field.contains(QLatin1Char(',')) && !field.contains(quote)) return field;
    // Inner quotes are doubled, so a"b becomes "a""b".
    return quote + field.replace(quote, QStringLiteral("\"\"")) + quote;
}

// ---- Pictures, logo and grid --------------------------------------------------

void LoadInstrumentPicture(QLabel* image, const QString& fileName) {
    const QString path = AppDir + fileName;
    // A missing file hides the label and leaves its current pixmap in place.
    if (!QFileInfo::exists(path)) {
        image->hide();
        return;
    }
    image->setPixmap(QPixmap(path));
}

namespace {

// A connection of its own for each use, removed when done, so that no other
// user of the same database file is disturbed.
class ReportDbConnection {
public:
    // The atomic counter gives each connection a distinct name. Whether the open succeeded is
    // checked by the caller through isOpen.
    explicit ReportDbConnection(const QString& path)
        : name_(QStringLiteral("fenlor-report-%1").arg(counter_.fetch_add(1))) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.open();
    }
    // The connection is closed before it is removed from Qt's registry.
    ~ReportDbConnection() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase database() const { return QSqlDatabase::database(name_, false); }

private:
    static inline std::atomic<int> counter_{0};
    QString name_;
};

}  // namespace

// The read is limited to UserLogoMaxBytes. The reason for a failure goes to `reason` when one is
// given.
std::optional<QByteArray> ReadUserLogo(const QString& path, QString* reason) {
    return ReadChosenFile(path, UserLogoMaxBytes, reason);
}

bool StoreUserLogoInReportDb(const QString& databasePath, const QString& recordSource, const QString& logoPath) {
    // A null QByteArray variant binds as SQL NULL, which clears the logo when the path is "NONE"
    // in any case.
    QVariant logo{QMetaType::fromType<QByteArray>()};  // no picture: NULL
    if (logoPath.toUpper() != QLatin1String("NONE")) {
        const std::optional<QByteArray> bytes = ReadUserLogo(logoPath);
        // An unreadable file or one that is not an image returns false before the database is
        // touched.
        if (!bytes || QImage::fromData(*bytes).isNull()) return false;
        logo = *bytes;
    }
    // Opening a missing file would create an empty database instead.
    if (!QFileInfo(databasePath).isFile()) return false;
    const ReportDbConnection connection(databasePath);
    QSqlDatabase db = connection.database();
    if (!db.isOpen()) return false;
    // Both names are escaped by the driver, because the table name comes from the caller.
    const QString table = db.driver()->escapeIdentifier(recordSource, QSqlDriver::TableName);
    const QString field = db.driver()->escapeIdentifier(QStringLiteral("User_Logo"), QSqlDriver::FieldName);
    QSqlQuery query(db);
    const bool stored =
        query.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = (SELECT min(rowid) FROM %1)").arg(table, field));
    query.addBindValue(logo);
    // This succeeds only when exactly one row changed, so an empty table returns false.
    return stored && query.exec() && query.numRowsAffected() == 1;
}

void SetupTableGrid(MSFlexGrid& grid) {
    grid.SetScrollBars(MSFlexGrid::ScrollBoth);
    grid.SetGridLines(MSFlexGrid::GridFlat);
    grid.SetAllowUserResizing(MSFlexGrid::ResizeBoth);
    grid.SetFocusRect(MSFlexGrid::FocusNone);
}

// ---- Messages -------------------------------------------------------------------

namespace {

const QString EofTitle = QStringLiteral("File Read Error: EOF Incountered");

}  // namespace

void ShowDataloggerEofMessage() {
    MsgBox(QStringLiteral("The End of the File was reached before all Datalogger records were found.  "
                          "DL Data is imcomplete.  The older sessions will be missing data!"),
           Mb::Critical, EofTitle);
}

void ShowSessionEofMessage() {
    MsgBox(QStringLiteral("The End of the File was reached before all reported session data was found.  "
                          "Session Data is imcomplete and no Datalogger records will be read!"),
           Mb::Critical, EofTitle);
}

void ShowFileErrorMessage(int errorNumber) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    const QString gap = QStringLiteral("\r\n\r\n");
    QString text;
    switch (errorNumber) {
    case 57:
    // Numbers 57 and 68 share one message.
    case 68: text = UITexts[118]; break;
    case 61: text = UITexts[119] + gap + UITexts[121]; break;
    case 70: text = UITexts[122] + gap + UITexts[123]; break;
    case 71: text = UITexts[124] + gap + UITexts[125]; break;
    default:
        // Unmapped numbers show the raw number ahead of the general texts.
        text = QStringLiteral("Error:") + QString::number(errorNumber) + gap + UITexts[126] + gap + UITexts[127];
    }
    MsgBox(text, Mb::Critical, UITexts[128]);
}

int FileErrorNumber(int systemError) {
    // Any code not listed maps to 75.
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 61;  // no room for a file of that size there
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY: return 70;
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO: return 68;
    case EIO: return 57;
    case ENOMEDIUM: return 71;
    default: return 75;
    }
}

void WriteFileOrRaise(const QString& path, const QByteArray& bytes) {
    QString error;
    int systemError = 0;
    // The thrown error carries the mapped number and the write's own error text.
    if (!WriteFileSafely(path, bytes, &error, &systemError)) throw RuntimeError(FileErrorNumber(systemError), error);
}

}  // namespace fenlor
