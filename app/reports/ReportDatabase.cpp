#include "reports/ReportDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <atomic>

#include "core/Global.h"
#include "platform/RuntimeError.h"

namespace fenlor {

namespace {

std::atomic<int> connectionCounter{0};

QString DeclaredType(const ReportField& field) {
    switch (field.Type) {
    case FieldType::Text: return QStringLiteral("VARCHAR(%1)").arg(field.Size);
    case FieldType::YesNo: return QStringLiteral("BOOLEAN");
    case FieldType::Long: return QStringLiteral("INTEGER");
    case FieldType::DateTime: return QStringLiteral("DATETIME");
    case FieldType::LongBinary: return QStringLiteral("BLOB");
    }
    return QString();
}

// The files an earlier print of the same database left: the database and the
// journal SQLite keeps beside it while writing.
QStringList OwnFiles(const QString& path) { return {path, path + QStringLiteral("-journal")}; }

}  // namespace

QString ReportDatabase::PathOf(const QString& baseName) { return DataDir + baseName + QStringLiteral(".db"); }

ReportDatabase::ReportDatabase(const QString& path, const std::vector<ReportTable>& tables)
    : path_(path), connection_(QStringLiteral("fenlor-report-db-%1").arg(connectionCounter.fetch_add(1))) {
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) Fail(QStringLiteral("its folder does not exist"));
    for (const QString& file : OwnFiles(path)) {
        const QFileInfo info(file);
        if (!info.exists() && !info.isSymLink()) continue;
        if (!info.isFile() || !QFile::remove(file))
            Fail(QStringLiteral("the old file %1 cannot be replaced (it is in use or read-only)")
                     .arg(QDir::toNativeSeparators(file)));
    }
    try {
        CreateTables(tables);
    } catch (...) {
        Close();  // a constructor that throws runs no destructor
        throw;
    }
}

void ReportDatabase::CreateTables(const std::vector<ReportTable>& tables) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path_);
    if (!db.open()) Fail(db.lastError().text());
    QSqlDriver* driver = db.driver();
    // A scratch file made anew for each print: nothing is gained by waiting
    // for the disk on every commit, nor by a journal on disk (one in memory
    // still takes a failed batch back), nor by turning every text to UTF-8
    // on its way in and back on its way out (the file keeps Qt's UTF-16).
    Execute(QStringLiteral("PRAGMA encoding = 'UTF-16'"));
    Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    Execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    Execute(QStringLiteral("BEGIN"));
    for (const ReportTable& table : tables) {
        QStringList columns;
        for (const ReportField& field : table.Fields)
            columns << driver->escapeIdentifier(field.Name, QSqlDriver::FieldName) + ' ' + DeclaredType(field);
        Execute(QStringLiteral("CREATE TABLE %1 (%2)")
                    .arg(driver->escapeIdentifier(table.Name, QSqlDriver::TableName), columns.join(QStringLiteral(", "))));
    }
    Execute(QStringLiteral("COMMIT"));
}

ReportDatabase::~ReportDatabase() { Close(); }

void ReportDatabase::Close() {
    if (connection_.isEmpty()) return;
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
    connection_.clear();
}

void ReportDatabase::Fail(const QString& why) const {
    throw RuntimeError(ReportError::DatabaseUnusable,
                       QStringLiteral("The report database %1 cannot be written: %2")
                           .arg(QDir::toNativeSeparators(path_), why));
}

void ReportDatabase::Execute(const QString& statement) {
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (!query.exec(statement)) Fail(query.lastError().text());
}

void ReportDatabase::AddRows(const QString& table, const std::vector<ReportRow>& rows) {
    if (connection_.isEmpty()) Fail(QStringLiteral("it is closed"));
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlDriver* driver = db.driver();
    Execute(QStringLiteral("BEGIN"));
    QSqlQuery query(db);
    const QString target = driver->escapeIdentifier(table, QSqlDriver::TableName);
    QStringList preparedFor;
    // Values are bound by placeholder name: bound by position, Qt makes up
    // a name for each value it binds, which took most of a large table's time.
    QStringList marks;
    bool prepared = false;
    for (const ReportRow& row : rows) {
        QStringList fields;
        fields.reserve(qsizetype(row.size()));
        for (const auto& field : row) fields << field.first;
        // Rows of one table usually name the same fields: prepare once.
        if (!prepared || fields != preparedFor) {
            QStringList names;
            marks.clear();
            for (const QString& name : fields) {
                names << driver->escapeIdentifier(name, QSqlDriver::FieldName);
                marks << QStringLiteral(":v%1").arg(marks.size());
            }
            const QString statement =
                names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(target)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(target, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            if (!query.prepare(statement)) {
                const QString why = query.lastError().text();
                Execute(QStringLiteral("ROLLBACK"));
                Fail(why);
            }
            preparedFor = fields;
            prepared = true;
        }
        for (std::size_t i = 0; i < row.size(); ++i) query.bindValue(marks[qsizetype(i)], row[i].second);
        if (!query.exec()) {
            const QString why = query.lastError().text();
            Execute(QStringLiteral("ROLLBACK"));
            Fail(why);
        }
    }
    Execute(QStringLiteral("COMMIT"));
}

}  // namespace fenlor
