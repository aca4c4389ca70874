/*
 * Checks how statements run on a connection and how their results are read, using a real SQLite
 * file made afresh for each test. Results come in two forms, a recordset that keeps its rows after
 * the statement and a row read while the statement steps, and both must agree on the same values.
 * Other tests cover bound values, errors, repeated statements, read-only runs and the date
 * functions that SQL can call on dates stored as text.
 */
#include "data/Connection.h"
#include "data/DateText.h"
#include "data/Schema.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {
// The connection is declared after the environment, so it is destroyed first and the file is
// closed before the environment goes. The constructor uses EXPECT because a fatal ASSERT cannot be
// used in one.
struct Db {
    TestEnvironment env;
    Connection conn;
    Db() {
        QString error;
        EXPECT_TRUE(Schema::createBlankDatabase(env.databasePath(), {}, &error)) << qPrintable(error);
        conn.open(env.databasePath());
    }
};
} // namespace

TEST(Recordset, StaysReadableAfterLaterStatementsAndReadsFieldsIgnoringCase) {
    Db db;
    db.conn.execute(QStringLiteral("INSERT INTO Company (Name, Notes) VALUES (?, ?)"),
                    {QStringLiteral("Acme"), QVariant()});
    db.conn.execute(QStringLiteral("INSERT INTO Company (Name, Notes) VALUES (?, ?)"),
                    {QStringLiteral("Brightsoft"), QString("")});
    // Read before the DELETE, so the two rows checked below can only come from the recordset's own
    // copy.
    RecordsetPtr first = db.conn.execute(QStringLiteral("SELECT * FROM Company ORDER BY CompanyKey"));
    db.conn.execute(QStringLiteral("DELETE FROM Company"));
    RecordsetPtr second = db.conn.execute(QStringLiteral("SELECT * FROM Company"));

    EXPECT_TRUE(second->isEmpty());
    ASSERT_EQ(first->recordCount(), 2);
    first->moveFirst();
    EXPECT_EQ(first->text(QStringLiteral("NAME")), QStringLiteral("Acme"));
    // Column numbers count from 0, with CompanyKey first, so 1 is Name.
    EXPECT_EQ(first->value(1).toString(), QStringLiteral("Acme"));
    EXPECT_TRUE(first->isNull(QStringLiteral("notes")));
    // nzText() turns Null into an empty text, whereas text() refuses it. Code that must tell Null
    // from empty has to ask isNull().
    EXPECT_EQ(first->nzText(QStringLiteral("Notes")), QString());
    EXPECT_THROW(first->text(QStringLiteral("Notes")), DbError); // Null is not text
    first->moveNext();
    EXPECT_FALSE(first->isNull(QStringLiteral("Notes"))); // empty text is not Null
    EXPECT_EQ(first->text(QStringLiteral("Notes")), QString());
    // Moving on from the last row is allowed and reaches eof. From there, reading a field or
    // moving again throws.
    first->moveNext();
    EXPECT_TRUE(first->eof());
    EXPECT_THROW(first->value(QStringLiteral("Name")), DbError);
    EXPECT_THROW(first->moveNext(), DbError);
    // Going back to a valid row first makes sure the next error comes from the unknown field and
    // not from the position.
    first->moveFirst();
    EXPECT_THROW(first->value(QStringLiteral("NoSuchField")), DbError);
}

TEST(Recordset, EmptyResultStillNamesEveryColumnInStoredOrder) {
    Db db;
    RecordsetPtr r = db.conn.execute(QStringLiteral("SELECT * FROM Address"));
    EXPECT_TRUE(r->isEmpty());
    EXPECT_TRUE(r->eof());
    // An empty recordset is at both ends at once, and even moveFirst() throws, so callers have to
    // test for rows before moving.
    EXPECT_TRUE(r->bof());
    EXPECT_EQ(r->fieldNames(), Schema::columns(QStringLiteral("Address")));
    EXPECT_EQ(r->fieldCount(), 16);
    EXPECT_THROW(r->moveFirst(), DbError);
}

TEST(Connection, RowsReadAsTheyStepReadEveryValueAsARecordsetDoes) {
    Db db;
    // The values cover Null, empty text, text with blanks around a number, a whole number too
    // large for 32 bits, fractions and raw bytes. The first byte array is given its length because
    // it contains a zero byte, at which a plain C string would end.
    const QVariantList values{QVariant(),
                              QString(),
                              QStringLiteral("Zoë O'Hara"),
                              QStringLiteral("  42 "),
                              qlonglong(7),
                              qlonglong(3000000000),
                              2.5,
                              -1.0,
                              QByteArray("\xff\x00z", 3),
                              QByteArray("12", 2)};
    for (const QVariant& v : values)
        db.conn.execute(QStringLiteral("INSERT INTO Status (StatusValue) VALUES (?)"), {v});
    const QString sql =
        QStringLiteral("SELECT StatusValue, typeof(StatusValue) FROM Status ORDER BY StatusKey");
    // The recordset serves as the reference: the same SQL is then stepped row by row, and each way
    // of reading a value is compared with its counterpart here.
    const RecordsetPtr all = db.conn.execute(sql);
    // Counts along with the callback, so each stepped row is compared with the recordset row of
    // the same number.
    int row = 0;
    const qint64 rows = db.conn.forEachRow(sql, {}, [&](const StatementRow& r) {
        SCOPED_TRACE(all->nzTextAt(row, 0).toStdString() + " " + all->nzTextAt(row, 1).toStdString());
        const StoredValue v = r.value(0);
        EXPECT_EQ(r.isNull(0), all->isNullAt(row, 0));
        EXPECT_EQ(v.variant(), all->at(row, 0));
        EXPECT_EQ(v.text(), all->nzTextAt(row, 0));
        // A value that is not a whole number has no result here, which must match the 0 that the
        // recordset gives for it.
        EXPECT_EQ(v.whole().value_or(0), all->nzIntAt(row, 0));
        EXPECT_EQ(v.utf8Text(), all->utf8Text(row, 0));
        // Turns a read into the text of its error, or an empty text if it succeeds. Comparing two
        // of these checks that both readers accept the same values and refuse the others with the
        // same words.
        const auto failure = [](const auto& read) -> QString {
            try {
                read();
                return {};
            } catch (const DbError& e) {
                return e.description;
            }
        };
        EXPECT_EQ(failure([&] { v.strictText(); }), failure([&] { all->textAt(row, 0); }));
        EXPECT_EQ(failure([&] { v.strictWhole(); }), failure([&] { all->integerAt(row, 0); }));
        EXPECT_EQ(r.columnIndex(QStringLiteral("statusvalue")), 0);
        ++row;
    });
    // The returned number of rows must equal the number of times the callback ran.
    EXPECT_EQ(rows, values.size());
    EXPECT_EQ(row, values.size());
    // An unknown column fails as a recordset's lookup does; the statement is free again afterwards.
    EXPECT_THROW(
        db.conn.forEachRow(sql, {}, [](const StatementRow& r) { r.columnIndex(QStringLiteral("Name")); }),
        DbError);
    // The same SQL ran into an exception halfway just before. Getting the full count shows that it
    // starts again from the first row.
    EXPECT_EQ(db.conn.forEachRow(sql, {}, [](const StatementRow&) {}), values.size());
}

TEST(Connection, BindsValuesSoApostrophesAndSqlTextAreStoredAsTyped) {
    Db db;
    // Put straight into the SQL, the apostrophe would end the string and the rest would run as a
    // statement. Bound, it is plain data.
    const QString nasty = QStringLiteral("O'Brien'); DROP TABLE Company; --");
    db.conn.execute(QStringLiteral("INSERT INTO Company (Name) VALUES (?)"), {nasty});
    // Searching with the same text checks binding in a WHERE as well as in the INSERT.
    RecordsetPtr r = db.conn.execute(QStringLiteral("SELECT Name FROM Company WHERE Name=?"), {nasty});
    ASSERT_EQ(r->recordCount(), 1);
    r->moveFirst();
    EXPECT_EQ(r->text(QStringLiteral("Name")), nasty);
}

TEST(Connection, RunsOneStatementOnlyAndReportsSqliteErrors) {
    Db db;
    try {
        db.conn.execute(QStringLiteral("SELECT 1; DELETE FROM Company"));
        FAIL() << "two statements ran";
    } catch (const DbError& e) {
        EXPECT_EQ(e.source, QStringLiteral("SQLite"));
    }
    // A closing semicolon followed by blanks does not count as a second statement.
    EXPECT_NO_THROW(db.conn.execute(QStringLiteral("SELECT 1;  ")));
    try {
        db.conn.execute(QStringLiteral("SELEC * FROM Company"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description.contains(QStringLiteral("syntax error")));
        // 1 is SQLite's general error code, SQLITE_ERROR, which it gives for a syntax error.
        EXPECT_EQ(e.number, 1);
        EXPECT_EQ(e.source, QStringLiteral("SQLite"));
    }
}

TEST(Connection, StatementsRunAgainAfterFailuresAndSchemaChangesAndHoldNoLockBetweenRuns) {
    Db db;
    db.conn.execute(QStringLiteral("CREATE TABLE t (a INTEGER UNIQUE)"));
    const QString insert = QStringLiteral("INSERT INTO t (a) VALUES (?)");
    db.conn.execute(insert, {1});
    // The second 1 breaks the UNIQUE rule. The same statement must then work with 2, which leaves
    // two rows.
    EXPECT_THROW(db.conn.execute(insert, {1}), DbError);
    EXPECT_NO_THROW(db.conn.execute(insert, {2}));
    EXPECT_EQ(db.conn.execute(QStringLiteral("SELECT count(*) FROM t"))->rows()[0][0].toInt(), 2);
    // A statement that ran, also a reading one, holds no lock: another connection can write at once.
    Connection other;
    other.open(db.env.databasePath());
    // Dropping a table needs a write lock, so this fails if the first connection still holds a
    // read or write open.
    EXPECT_NO_THROW(other.execute(QStringLiteral("DROP TABLE t")));
    EXPECT_NO_THROW(other.execute(QStringLiteral("CREATE TABLE t (b TEXT, a INTEGER)")));
    // The table now has b before a, yet the SQL text is the same as before the change. The 3 must
    // land in a, leaving b Null, so nothing remembered about the old table may be used.
    db.conn.execute(insert, {3});
    EXPECT_EQ(db.conn.execute(QStringLiteral("SELECT b, a FROM t"))->rows(),
              (std::vector<QVariantList>{{QVariant(), 3}}));
    // Many different statements: every one gives its own result.
    for (int i = 0; i < 250; ++i)
        ASSERT_EQ(db.conn.execute(QStringLiteral("SELECT %1 + ?").arg(i), {1})->rows()[0][0].toInt(), i + 1);
    // The same text also ran in the loop above with 1 bound. The read-only run must use its own
    // value: 0 + 5 is 5.
    EXPECT_EQ(db.conn.executeReadOnly(QStringLiteral("SELECT 0 + ?"), {5})->rows()[0][0].toInt(), 5);
}

TEST(Connection, ReadOnlyStatementsCannotWrite) {
    Db db;
    EXPECT_NO_THROW(db.conn.executeReadOnly(QStringLiteral("SELECT COUNT(*) FROM Company WHERE Name LIKE ?"),
                                            {QStringLiteral("%a%")}));
    // Refusal has to go beyond changes to rows: dropping a table, attaching another file and
    // changing a setting must throw too.
    for (const char* sql : {"DELETE FROM Company", "UPDATE Status SET StatusValue='x'", "DROP TABLE Company",
                            "INSERT INTO Company (Name) VALUES ('x')", "ATTACH DATABASE '/tmp/x.db' AS x",
                            "PRAGMA writable_schema=1"}) {
        EXPECT_THROW(db.conn.executeReadOnly(QString::fromUtf8(sql)), DbError) << sql;
    }
    // An ordinary statement still runs on the same connection after the refusals.
    EXPECT_EQ(db.conn.execute(QStringLiteral("SELECT COUNT(*) FROM Status"))->rows()[0][0].toInt(), 0);
}

TEST(Connection, TextDatesOrderAndCompareAsDates) {
    Db db;
    // Sorted as plain text, 1/5/2000 would come before the dates of 1999. The empty text and the
    // one that is no date are there to be left out.
    for (const char* d : {"1/5/2000", "12/31/1999", "2/1/1999", "12/31/99", "", "not a date"})
        db.conn.execute(QStringLiteral("INSERT INTO Company (Name, EntryDate) VALUES (?, ?)"),
                        {QString::fromUtf8(d), QString::fromUtf8(d)});
    RecordsetPtr r = db.conn.execute(QStringLiteral("SELECT EntryDate FROM Company WHERE zqdate(EntryDate) "
                                                    "IS NOT NULL ORDER BY zqdate(EntryDate), CompanyKey"));
    QStringList order;
    for (const auto& row : r->rows())
        order << row[0].toString();
    // 12/31/99 is read as 1999 and so ties with 12/31/1999; CompanyKey then puts them in the order
    // they were added.
    EXPECT_EQ(order, (QStringList{"2/1/1999", "12/31/1999", "12/31/99", "1/5/2000"}));
    RecordsetPtr before =
        db.conn.execute(QStringLiteral("SELECT COUNT(*) FROM Company WHERE zqdate(EntryDate) < zqdate(?)"),
                        {QStringLiteral("1/1/2000")});
    // The three dates of 1999 count. Texts that are no date become NULL, and a comparison with
    // NULL does not select a row.
    EXPECT_EQ(before->rows()[0][0].toInt(), 3);
    // The plain form and the others give the same texts.
    const QVariantList forms =
        db.conn
            .execute(QStringLiteral(
                "SELECT zqdate('3/1/2026'), zqdate(' 3/1/26'), zqdate('3/1/2026 4:05 PM'), "
                "zqdatetime('3/1/2026'), zqdatetime('2026-03-01'), zqdatetime('3/1/2026 4:05 PM'), "
                "zqdate('2/30/2026'), zqdatetime(NULL)"))
            ->rows()[0];
    // zqdate drops a time, while zqdatetime adds midnight where none is given and turns 4:05 PM
    // into 16:05:00. A day that does not exist, such as 2/30, gives NULL rather than rolling over
    // into March.
    EXPECT_EQ(forms, (QVariantList{"2026-03-01", "2026-03-01", "2026-03-01", "2026-03-01 00:00:00",
                                   "2026-03-01 00:00:00", "2026-03-01 16:05:00", QVariant(), QVariant()}));
}

TEST(Connection, TextComparesIgnoringCase) {
    Db db;
    db.conn.execute(
        QStringLiteral("INSERT INTO Status (StatusDescription, StatusValue) VALUES ('TimeDelta', '10')"));
    // SQLite's own comparison of text with = respects case, so finding TimeDelta by timedelta
    // depends on how the database or connection is set up, not on this query.
    EXPECT_EQ(db.conn
                  .execute(QStringLiteral("SELECT * FROM Status WHERE StatusDescription=?"),
                           {QStringLiteral("timedelta")})
                  ->recordCount(),
              1);
}

TEST(Connection, TheDateFunctionReadsEveryTextAsTheDateReaderDoes) {
    Db db;
    // The texts sit at the edges of the format: leap days in 1900 and 2000, two-digit years 29 and
    // 30, months and days out of range, missing parts, and blanks, tabs or line ends around a
    // time. No results are listed, because the test asks for agreement with DateText::isoDate, not
    // for particular dates. A change to either reader has to be made in both.
    for (const char* text : {"3/1/2026",
                             "03/01/2026",
                             "12/31/1999",
                             "12/31/99",
                             "1/5/29",
                             "1/5/30",
                             "2/29/2024",
                             "2/29/2023",
                             "2/29/1900",
                             "2/29/2000",
                             "4/31/2026",
                             "13/1/2026",
                             "0/1/2026",
                             "1/0/2026",
                             "1/1/0",
                             "1/1/123",
                             "1/1/0000",
                             "1/1/20261",
                             "3/31/2026 4:15:00 PM",
                             "3/31/2026  9:00",
                             "3/31/2026\t9:00",
                             "3/31/2026 9:00\n",
                             "3/31/2026\n",
                             "3/31/2026 x\ny",
                             " 3/1/2026",
                             "3/1/2026x",
                             "3-1-2026",
                             "2026-03-01",
                             "2026-3-1 10:00",
                             "100/1/2026",
                             "1//2026",
                             "3/1/",
                             "/1/2026",
                             "",
                             "soon",
                             "3/1/2026 caf\xc3\xa9",
                             "\xd9\xa3/1/2026"}) {
        const QString t = QString::fromUtf8(text);
        const QVariant sql = db.conn.execute(QStringLiteral("SELECT zqdate(?)"), {t})->rows()[0][0];
        const QString expected = DateText::isoDate(t);
        // The SQL function reports an unreadable date as NULL and the reader as an empty text, so
        // both are written as NULL before comparing.
        EXPECT_EQ(sql.isNull() ? QStringLiteral("NULL") : sql.toString(),
                  expected.isEmpty() ? QStringLiteral("NULL") : expected)
            << text;
    }
    EXPECT_TRUE(db.conn.execute(QStringLiteral("SELECT zqdate(NULL)"))->rows()[0][0].isNull());
    // Passes a number instead of a text; it must count as a date exactly when the text 20 does.
    EXPECT_EQ(db.conn.execute(QStringLiteral("SELECT zqdate(20)"))->rows()[0][0].isNull(),
              DateText::isoDate("20").isEmpty());
}
