/*
 * Fills a blank test database through the gateway, reads small results back, and takes the error
 * log apart so tests can compare it. The helpers that run SQL put db.rs back afterwards, so a test
 * still sees the recordset that the call under test left there. Log checks use two sources
 * together: the entries parsed from ErrorLog.txt and the messages held by the recorder. A table of
 * cases clears both before each call, so what is found afterwards belongs to that call.
 */
#include "tests/data/QueryFixture.h"

#include <QFile>
#include <gtest/gtest.h>

// Column names are quoted, so a reserved word such as Index works as a column, while the table
// name goes in as given. Names, marks and parameters grow in the same loop and so stay in step:
// {"Name": "Acme"} gives ("Name") VALUES (?) with Acme bound. An empty map would make invalid SQL.
int QueryFixture::add(const QString& table, const QVariantMap& values) {
    QStringList columns, marks;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << QLatin1Char('"') + it.key() + QLatin1Char('"');
        marks << QStringLiteral("?");
        params << it.value();
    }
    const RecordsetPtr saved = db.rs;
    db.execQuery(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(','), marks.join(',')),
        params);
    // SQLite keeps this rowid per connection, so it has to be read before another insert runs.
    const int key = scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    db.rs = saved;
    return key;
}

QVariant QueryFixture::scalar(const QString& sql, const QVariantList& params) {
    const RecordsetPtr saved = db.rs;
    const RecordsetPtr r = db.getExecQueryRecords(sql, params);
    db.rs = saved;
    // moveFirst() throws on an empty recordset, so a failed query and one without rows both leave
    // here with an invalid QVariant.
    if (!r || r->isEmpty()) return {};
    r->moveFirst();
    return r->value(0);
}

QStringList QueryFixture::column(const QString& sql, const QVariantList& params) {
    const RecordsetPtr saved = db.rs;
    const RecordsetPtr r = db.getExecQueryRecords(sql, params);
    db.rs = saved;
    QStringList out;
    // A failed query gives the same empty list as one without rows.
    if (r)
        for (const auto& row : r->rows())
            out << variantText(row[0]);
    return out;
}

QList<LogEntry> QueryFixture::log() const {
    const QString crlf = QStringLiteral("\r\n");
    QList<LogEntry> out;
    // The file begins with the separator, which would leave an empty first part; skipping empty
    // parts keeps it from becoming an entry.
    for (QString body : env.readFile(QStringLiteral("ErrorLog.txt"))
                            .split(QStringLiteral("\r\n>>> ERROR:"), Qt::SkipEmptyParts)) {
        LogEntry e;
        const QString mark = QStringLiteral("\r\nSuppressed ");
        e.suppressed = body.startsWith(mark);
        if (e.suppressed) body = body.mid(mark.size());
        // The last dashed line is the closing one, so dashes within the text survive the cut.
        body = body.left(body.lastIndexOf(QStringLiteral("\r\n-------")));
        e.description = body.section(crlf, 0, 0);
        e.number = body.section(crlf, 1, 1).toInt();
        e.source = body.section(crlf, 2, 2);
        // Takes the rest from the fourth line on, so a text of several lines stays whole.
        e.text = body.section(crlf, 3);
        out << e;
    }
    return out;
}

void QueryFixture::clearLog() {
    QFile::remove(env.file(QStringLiteral("ErrorLog.txt")));
    rec.shown.clear();
}

QString QueryFixture::logDiff(const QList<Expected>& expected) const {
    const QList<LogEntry> entries = log();
    QStringList problems;
    // Runs to the longer of the two lists, so both a missing and an extra entry are reported.
    for (qsizetype i = 0; i < std::max(entries.size(), expected.size()); ++i) {
        if (i >= entries.size()) {
            problems << QStringLiteral("missing entry: ") + expected[i].text;
        } else if (i >= expected.size()) {
            problems << QStringLiteral("extra entry: ") + entries[i].text;
        } else if (entries[i].text != expected[i].text || entries[i].suppressed != expected[i].suppressed) {
            problems << QStringLiteral("entry %1 is %2\"%3\", expected %4\"%5\"")
                            .arg(i)
                            .arg(entries[i].suppressed ? "suppressed " : "shown ", entries[i].text)
                            .arg(expected[i].suppressed ? "suppressed " : "shown ", expected[i].text);
        }
    }
    // Shown messages are compared by number, not by wording.
    qsizetype shownEntries = 0;
    for (const Expected& e : expected)
        shownEntries += e.suppressed ? 0 : 1;
    if (rec.shown.size() != shownEntries)
        problems << QStringLiteral("%1 messages shown, expected %2").arg(rec.shown.size()).arg(shownEntries);
    // Problems are joined with a bare line feed, so replacing CR LF keeps each one on its own
    // line.
    return problems.join(QLatin1Char('\n')).replace(QStringLiteral("\r\n"), QStringLiteral("|"));
}

QString show(int v) {
    return QString::number(v);
}
QString show(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
QString show(const QString& v) {
    // The quotes tell an empty text from the "none" of a missing result.
    return QLatin1Char('"') + v + QLatin1Char('"');
}
QString show(const QDate& v) {
    return v.toString(Qt::ISODate);
}
QString show(const RecordsetPtr& r) {
    if (!r) return QStringLiteral("none");
    return QStringLiteral("rows %1 at %2").arg(r->recordCount()).arg(r->position());
}
QString show(const std::optional<QStringList>& v) {
    return v ? QLatin1Char('[') + v->join(QLatin1Char(',')) + QLatin1Char(']') : QStringLiteral("none");
}
QString show(const std::optional<QList<int>>& v) {
    if (!v) return QStringLiteral("none");
    QStringList items;
    for (int k : *v)
        items << QString::number(k);
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

void runCases(QueryFixture& f, const std::vector<ReaderCase>& cases) {
    // The checks are EXPECTs, so a failing case does not stop the ones after it.
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        f.clearLog();
        EXPECT_EQ(c.call(f.db), c.result);
        EXPECT_EQ(f.logDiff(c.entries), QString());
    }
}
