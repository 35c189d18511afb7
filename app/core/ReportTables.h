#pragma once
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace fenlor {

// What a report database holds, described without the database: every
// window that prints builds its tables and rows in memory with these, and
// the reports write them.

// The kinds of field a report database holds.
enum class FieldType { Text, YesNo, Long, DateTime, LongBinary };

struct ReportField {
    QString Name;
    FieldType Type = FieldType::Text;
    int Size = 0;  // characters of a Text field; stored values are never cut
};

struct ReportTable {
    QString Name;
    std::vector<ReportField> Fields;
};

// One row: values by field name. A field the row does not name stays NULL.
using ReportRow = std::vector<std::pair<QString, QVariant>>;

// A table with the rows it is to receive.
struct FilledReportTable {
    ReportTable Table;
    std::vector<ReportRow> Rows;
};

// One print of a report whose database is made on use: the report's design
// in ReportsDir, its database `<base>.db` in DataDir with the tables and the
// rows built in memory, and the table whose first row takes the logo.
struct ReportJob {
    QString Title;  // of the preview window
    QString Design;
    QString DatabaseBase;
    QString LogoTable;
    std::vector<FilledReportTable> Tables;
};

// Error numbers of the report database and the report run.
namespace ReportError {
constexpr int DatabaseUnusable = 3051;  // cannot be replaced, created or written
constexpr int DesignUnreadable = 20525;
constexpr int NoPrinter = 20526;
constexpr int PrinterFailed = 482;
constexpr int PrintCancelled = 32755;
}  // namespace ReportError

}  // namespace fenlor
