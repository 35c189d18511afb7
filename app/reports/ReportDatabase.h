#pragma once
#include <QString>
#include <vector>

#include "core/ReportTables.h"

namespace fenlor {

// The database a report prints from: `<base>.db` in DataDir, made anew for
// each print. Making it replaces only the files an earlier print made (the
// database and its journal); every other file in the folder stays. Failures
// raise RuntimeError(ReportError::DatabaseUnusable) naming the file and why.
class ReportDatabase {
public:
    // DataDir & base & ".db".
    static QString PathOf(const QString& baseName);

    // Deletes the old database of the path, then creates the tables, their
    // fields in the order given.
    ReportDatabase(const QString& path, const std::vector<ReportTable>& tables);
    ~ReportDatabase();
    ReportDatabase(const ReportDatabase&) = delete;
    ReportDatabase& operator=(const ReportDatabase&) = delete;

    // Adds the rows to the table, values bound as parameters, all or none.
    void AddRows(const QString& table, const std::vector<ReportRow>& rows);
    void AddRow(const QString& table, const ReportRow& row) { AddRows(table, {row}); }

    // Closes the file; the report engine and the logo step open it by path.
    void Close();

    const QString& Path() const { return path_; }

private:
    void CreateTables(const std::vector<ReportTable>& tables);
    [[noreturn]] void Fail(const QString& why) const;
    void Execute(const QString& statement);

    QString path_;
    QString connection_;
};

}  // namespace fenlor
