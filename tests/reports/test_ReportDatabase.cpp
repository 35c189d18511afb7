// The report database: made anew for every print from the tables and fields
// given, values bound as parameters, and only its own files replaced.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "core/Global.h"
#include "platform/RuntimeError.h"
#include "reports/ReportDatabase.h"
#include "support/Responders.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// Both tables need quoting, with spaces in "Labels Table" and in "Serial Num". Each FieldType maps
// to the column type checked below: Text of size 25 becomes VARCHAR(25), YesNo becomes BOOLEAN,
// Long becomes INTEGER and LongBinary becomes BLOB.
const std::vector<ReportTable> Tables{
    {"Labels Table", {{"lbl_Title", FieldType::Text, 25}, {"Wrapped", FieldType::YesNo}, {"Count", FieldType::Long},
                      {"Printed", FieldType::DateTime}, {"User_Logo", FieldType::LongBinary}}},
    {"Data_Table", {{"Run", FieldType::Text, 8}, {"Serial Num", FieldType::Text, 10}}},
};

// Reads a query of a database file through a connection of its own.
QList<QVariantList> Query(const QString& path, const QString& sql) {
    QList<QVariantList> rows;
    {
        // Each call opens its own connection under one fixed name. The inner block destroys the
        // QSqlDatabase and QSqlQuery handles before removeDatabase, because Qt warns and keeps the
        // connection while handles to it still live.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "report-db-test");
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery query(sql, db);
        while (query.next()) {
            QVariantList row;
            // Every column is copied in select order, so callers index the results by position.
            for (int i = 0; i < query.record().count(); ++i) row << query.value(i);
            rows << row;
        }
    }
    QSqlDatabase::removeDatabase("report-db-test");
    return rows;
}

class ReportDatabaseTest : public ::testing::Test {
protected:
    // DataDir is swapped for the temporary folder with a trailing slash and put back when the test
    // ends. The first test shows the result: PathOf("VexaLiteSum") yields that folder plus
    // VexaLiteSum.db. dir_ is declared before oldDataDir_, so it exists when the constructor body
    // reads its path.
    ReportDatabaseTest() : oldDataDir_(DataDir) { DataDir = dir_.path() + "/"; }
    ~ReportDatabaseTest() override { DataDir = oldDataDir_; }
    QString File(const QString& name) const { return dir_.filePath(name); }
    // On failure ASSERT_TRUE returns only from this helper; the test goes on, and its later checks
    // fail instead.
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(File(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir_;
    QString oldDataDir_;
};

TEST_F(ReportDatabaseTest, LivesInTheDataFolderUnderItsBaseName) {
    EXPECT_EQ(ReportDatabase::PathOf("VexaLiteSum"), File("VexaLiteSum.db"));
}

TEST_F(ReportDatabaseTest, TablesHoldTheirFieldsInOrderWithTheirKinds) {
    const QString path = ReportDatabase::PathOf("Report");
    // Calling Close() on the temporary releases the file before Query opens it through another
    // connection.
    ReportDatabase(path, Tables).Close();
    const auto fields = Query(path, R"(SELECT name, type FROM pragma_table_info('Labels Table') ORDER BY cid)");
    ASSERT_EQ(fields.size(), 5);
    const QStringList expected{"lbl_Title VARCHAR(25)", "Wrapped BOOLEAN", "Count INTEGER", "Printed DATETIME",
                               "User_Logo BLOB"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(fields[i][0].toString() + " " + fields[i][1].toString(), expected[i]);
    const auto data = Query(path, R"(SELECT name FROM pragma_table_info('Data_Table') ORDER BY cid)");
    ASSERT_EQ(data.size(), 2);
    EXPECT_EQ(data[1][0].toString(), "Serial Num");
}

TEST_F(ReportDatabaseTest, ValuesAreStoredWholeAndAsGivenWhateverTheyHold) {
    const QString path = ReportDatabase::PathOf("Report");
    {
        ReportDatabase db(path, Tables);
        // The value holds quotes, a closing parenthesis and a second statement. It must come back
        // verbatim and leave Data_Table standing, which holds only if values are bound rather than
        // spliced into the SQL. Printed and User_Logo are not given, and User_Logo reads back as
        // NULL.
        db.AddRow("Labels Table", {{"lbl_Title", "It's \"x\"); DROP TABLE Data_Table; --"},
                                   {"Wrapped", true},
                                   {"Count", 42}});
        // Longer than the field's size: kept whole.
        db.AddRows("Data_Table", {{{"Run", "00:00:01 and then some"}, {"Serial Num", "A"}},
                                  {{"Run", "00:00:02"}}});
    }
    const auto labels = Query(path, R"(SELECT "lbl_Title", "Wrapped", "Count", "User_Logo" FROM "Labels Table")");
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0][0].toString(), "It's \"x\"); DROP TABLE Data_Table; --");
    // The YesNo value true is stored as 1.
    EXPECT_EQ(labels[0][1].toInt(), 1);
    EXPECT_EQ(labels[0][2].toInt(), 42);
    EXPECT_TRUE(labels[0][3].isNull());
    const auto rows = Query(path, R"(SELECT "Run", "Serial Num" FROM "Data_Table" ORDER BY rowid)");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), "00:00:01 and then some");
    // The second row names no Serial Num, so that column is NULL rather than an empty string.
    EXPECT_TRUE(rows[1][1].isNull());
}

TEST_F(ReportDatabaseTest, ANewPrintReplacesOnlyTheFilesOfTheOldOne) {
    const QString path = ReportDatabase::PathOf("VexaLiteSum");
    {
        ReportDatabase db(path, Tables);
        db.AddRow("Data_Table", {{"Run", "first"}});
    }
    // This journal carries the database file's name; the second print must remove it along with
    // the old file.
    Write("VexaLiteSum.db-journal", "stale journal");
    // The user's own files of the same stem and others stay as they are.
    for (const QString name : {"VexaLiteSum.mdb", "VexaLiteSum.txt", "VexaLiteSum.db.bak", "Other.db"})
        Write(name, name.toUtf8());
    {
        ReportDatabase db(path, Tables);
        db.AddRow("Data_Table", {{"Run", "second"}});
    }
    const auto rows = Query(path, R"(SELECT "Run" FROM "Data_Table")");
    // A single row reading "second" shows the file was made anew, not appended to.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), "second");
    EXPECT_FALSE(QFile::exists(File("VexaLiteSum.db-journal")));
    for (const QString name : {"VexaLiteSum.mdb", "VexaLiteSum.txt", "VexaLiteSum.db.bak", "Other.db"}) {
        QFile file(File(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(file.readAll(), name.toUtf8());
    }
}

TEST_F(ReportDatabaseTest, ADatabaseThatCannotBeMadeSaysWhichAndWhy) {
    struct Case {
        const char* what;
        QString path;
        const char* named;
    };
    // Busy.db is a folder with contents, so the old database cannot be removed. The final check
    // shows the constructor left those contents in place rather than deleting them.
    ASSERT_TRUE(QDir(dir_.path()).mkpath("Busy.db/inside"));  // not a file: cannot be replaced
    const Case cases[] = {
        {"missing folder", File("absent/Report.db"), "absent"},
        {"old database cannot be replaced", File("Busy.db"), "Busy.db"},
    };
    for (const Case& c : cases) {
        try {
            ReportDatabase db(c.path, Tables);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const RuntimeError& error) {
            // Both failures share the number DatabaseUnusable, and each description must name the
            // part of the path at fault.
            EXPECT_EQ(error.Number, ReportError::DatabaseUnusable) << c.what;
            EXPECT_TRUE(error.Description.contains(c.named)) << c.what << ": " << error.Description.toStdString();
        }
    }
    EXPECT_TRUE(QDir(File("Busy.db/inside")).exists());
}

TEST_F(ReportDatabaseTest, ARowNamingAnUnknownFieldWritesNothingOfTheBatch) {
    const QString path = ReportDatabase::PathOf("Report");
    ReportDatabase db(path, Tables);
    // The first row is valid and the second names no such field. After the error nothing of the
    // batch is in the table, so AddRows writes a batch whole or not at all.
    EXPECT_EQ(ErrorOf([&] { db.AddRows("Data_Table", {{{"Run", "kept?"}}, {{"NoSuchField", "x"}}}); }),
              ReportError::DatabaseUnusable);
    // Close still runs without raising after the failed batch, and it releases the file for Query.
    db.Close();
    EXPECT_TRUE(Query(path, R"(SELECT "Run" FROM "Data_Table")").isEmpty());
}

}  // namespace
