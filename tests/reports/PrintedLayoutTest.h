#pragma once
// What the printed layout tests share: a fixture that prints a family's
// report tables to PDF and reads them back, with the longest values of
// LongestValues.h.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>
#include <array>

#include "core/Global.h"
#include "core/Settings.h"
#include "reports/ReportTestSupport.h"
#include "support/LongestValues.h"
#include "support/PdfLayout.h"
#include "views/SessionViews.h"
#include "views/TablePrint.h"
#include "views/frmVexaLiteDtable.h"

namespace fenlor::test {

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
