#pragma once
// The rows a report database holds in a table, read back through a
// connection of its own once the benchmark has closed the file: a fill that
// wrote nothing timed nothing.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "WorkDone.h"

inline qint64 ReportRowCount(const QString& path, const QString& table) {
    const QString connection = QStringLiteral("benchmark-row-count");
    qint64 rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)) && query.next())
                rows = query.value(0).toLongLong();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

inline bool ReportRowsWritten(benchmark::State& state, const QString& path, const QString& table, qint64 expected) {
    const qint64 rows = ReportRowCount(path, table);
    return WorkDone(state, rows == expected,
                    QStringLiteral("%1 holds %2 rows, not %3").arg(table).arg(rows).arg(expected));
}
