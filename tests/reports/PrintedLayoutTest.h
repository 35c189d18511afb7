#pragma once
// What the printed layout tests share: the longest texts each kind of field
// can hold, and a fixture that prints a family's report tables to PDF and
// reads them back.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>
#include <array>

#include "core/Global.h"
#include "core/Settings.h"
#include "reports/ReportTestSupport.h"
#include "support/PdfLayout.h"
#include "views/SessionViews.h"
#include "views/TablePrint.h"
#include "views/frmVexaLiteDtable.h"

namespace fenlor::test {

// The longest texts the windows show in each kind of field.
namespace Longest {
inline const QString DateTime = QStringLiteral("12/31/2053 12:59:59 PM");
inline const QString EndDateTime = QStringLiteral("12/30/2053 11:58:58 PM");
inline const QString Date = QStringLiteral("12/29/2053");
inline const QString Time = QStringLiteral("12:59:59 PM");
inline const QString RunTime = QStringLiteral("9999:59:59");
inline const QString Reading = QStringLiteral("99999*\u00A9");
inline const QString Oxygen = QStringLiteral("25.0*\u00A9");
inline const QString Combustible = QStringLiteral("100+*\u00A9");
inline const QString Battery = QStringLiteral("LB 8.1");
inline const QString Fahrenheit = QStringLiteral("-40.0");
inline const QString Celsius = QStringLiteral("-40.0");
inline const QString Serial = QStringLiteral("123456789");
inline const QString User = QStringLiteral("WWWWWWWWWWWWWW");
inline const QString Gas = QStringLiteral("CO/H2S");
inline const QString Caption = QStringLiteral("Session 9999 of 9999");
inline const QString FileName = QStringLiteral("Tank farm north 2053-12-31 afternoon.vlt");
// The company's description: 25 characters at most.
inline const QString Description = QStringLiteral("Harbour Gas Safety Works");
// The latest moment the instruments keep, a Wednesday in September for the
// widest weekday and month of the print date.
inline const QDateTime LastMoment(QDate(2053, 12, 31), QTime(12, 59, 59));
inline const QDateTime PrintMoment(QDate(2053, 9, 24), QTime(12, 59, 59));
// What the instruments store in a signed word at most, and the least reading
// that is still one (below it there is none).
constexpr qint32 Word = 32767;
constexpr qint32 LeastReading = -998;
// The coldest temperature a signed byte of degrees Fahrenheit holds.
constexpr qint32 Coldest = -256;
// A text field of `size` characters filled with the widest letter.
inline QString Widest(int size) { return QString(size, QLatin1Char('W')); }
inline QByteArray WidestBytes(int size) { return QByteArray(size, 'W'); }
}  // namespace Longest

// The session values of the summary window at their longest.
inline PrintedSession LongestSession() {
    return {Longest::Serial,   Longest::User,        Longest::User,    Longest::Caption,
            Longest::DateTime, Longest::EndDateTime, Longest::FileName};
}

// The print date and time of the rows, as printed at Longest::PrintMoment.
void AtLongestPrintMoment(std::vector<FilledReportTable>& tables);

class PrintedLayout : public ::testing::Test {
protected:
    PrintedLayout();
    ~PrintedLayout() override;

    // The design printed on a database of the tables, read back from PDF.
    PrintedReport Print(const QString& design, const std::vector<FilledReportTable>& tables) const;

    static void ExpectSound(const PrintedReport& report, const QString& design);
    // Each text is printed whole as a field of its own on the first page.
    static void ExpectWhole(const PrintedReport& report, const QString& design, const QStringList& texts);

    ReportFolderScope folders_;

private:
    std::array<QString, 6> names_;
    QString dataFile_;
    qint16 sessionCount_;
};

}  // namespace fenlor::test
