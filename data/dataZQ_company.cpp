// Readers of companies, counters over any table and column names.
#include "data/DateText.h"
#include "data/GatewayReads.h"
#include "data/dataZQ.h"

#include <QRegularExpression>

using namespace GatewayReads;

namespace {
// A count the way getCount and getCountSp give it: the number of rows, or the number the first column of
// the last row begins with (the highest key when the rows are ordered by it).
int countOf(Recordset& r, bool countRows) {
    if (r.isEmpty()) return 0;
    if (countRows) return r.recordCount();
    r.moveLast();
    return leadingNumber(variantText(r.value(0)));
}
} // namespace

// ---- Query helpers ------------------------------------------------------------------------------------

RecordsetPtr dataZQ::runReadOnlyRs(const QString& sql, const QVariantList& params) {
    rs = m_conn.executeReadOnly(sql, params);
    return rs;
}

void dataZQ::reportAs(const DbError& error, const QString& label, const QString& queryLabel,
                      const QString& sql, const QVariantList& params, int level) {
    ++m_trappedErrors;
    m_lastTrapped = error;
    m_error = error;
    // A statement refused after its transaction was lost repeats a failure that was met and reported
    // before: it is written, not shown a second time.
    logError(label + kCrLf + queryLabel + statementText(sql, params), error.refused ? 1 : level);
    m_error.reset();
}

QString dataZQ::sqlTable(const QString& table) {
    return sqlName(checkedTable(table));
}

QString dataZQ::sqlColumn(const QString& table, const QString& column) {
    return sqlName(checkedColumn(table, column));
}

// ---- Counters ------------------------------------------------------------------------------------------

namespace {
// An order clause of a caller: one column, optionally followed by ASC or DESC. Gives the column and puts the
// direction (with its blank) into *direction.
QString orderColumn(const QString& orderBy, QString* direction) {
    static const QRegularExpression form(QStringLiteral("^\\s*(\\S+)(?:\\s+(ASC|DESC))?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(orderBy);
    if (!m.hasMatch())
        throw DbError(QStringLiteral("no such column: ") + orderBy, 1, QStringLiteral("SQLite"));
    *direction = m.captured(2).isEmpty() ? QString() : QLatin1Char(' ') + m.captured(2).toUpper();
    return m.captured(1);
}
} // namespace

QString dataZQ::orderByClause(const QString& table, const QString& orderBy, const QString& orderField) {
    if (!orderBy.isEmpty()) {
        QString direction;
        const QString column = orderColumn(orderBy, &direction);
        return QStringLiteral(" order by ") + sqlColumn(table, column) + direction;
    }
    if (!orderField.isEmpty()) return QStringLiteral(" order by ") + sqlColumn(table, orderField);
    return {};
}

int dataZQ::getCount(const QString& table, bool countRows, const QString& keyField, int keyValue,
                     const QString& orderBy) {
    QString sql;
    QVariantList params;
    try {
        const QString from = QStringLiteral(" from ") + sqlTable(table);
        QString where;
        if (keyValue > 0) {
            where = QStringLiteral(" where ") + sqlColumn(table, keyField) + QStringLiteral("=?");
            params = {keyValue};
        }
        sql = QStringLiteral("Select *") + from + where + orderByClause(table, orderBy, keyField);
        // Counting rows needs none of them: the database counts, and an error still names the statement
        // as written above.
        if (countRows)
            return firstInt(*runRs(QStringLiteral("Select count(*) AS n") + from + where, params), "n");
        return countOf(*runRs(sql, params), countRows);
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetCount"), sql, params, 0);
        return 0;
    }
}

int dataZQ::getCountSp(const QString& table, bool countRows, const QString& whereText,
                       const QString& orderField, int whereFlag, const QString& orderBy) {
    QString sql;
    try {
        QString built = QStringLiteral("Select * from ") + sqlTable(table);
        if (!whereText.isEmpty() || whereFlag >= 1) built += QStringLiteral(" where ") + whereText;
        sql = built + orderByClause(table, orderBy, orderField);
        // The where-text is the caller's own SQL: it runs read-only, so it can read but never change data.
        return countOf(*runReadOnlyRs(sql), countRows);
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetCountSp"), sql, {}, 0);
        return 0;
    }
}

int dataZQ::getCounter(const QString& statement, const QVariantList& params) {
    try {
        RecordsetPtr r = runReadOnlyRs(statement, params);
        if (r->isEmpty()) return 0;
        r->moveFirst();
        const QVariant count = r->value(0);
        if (count.isNull())
            throw DbError(QStringLiteral("Invalid use of Null"), 94, QStringLiteral("Recordset"));
        return textToInt(variantText(count));
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetCounter"), statement, params, 0);
        return 0;
    }
}

QDate dataZQ::getFirstEntryDate() {
    const QString sql = QStringLiteral("Select * from Company order by zqdate(EntryDate)");
    try {
        // The first row alone, and of it the one column read; an error names the statement as written above.
        RecordsetPtr r =
            runRs(QStringLiteral("Select EntryDate from Company order by zqdate(EntryDate) LIMIT 1"));
        if (r->isEmpty()) return DateText::kZeroDate;
        r->moveFirst();
        return strictDate(*r, QStringLiteral("EntryDate"));
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetFirstEntryDate"), sql, {}, 0);
        return DateText::kZeroDate;
    }
}

std::optional<QStringList> dataZQ::getFields(const QString& table) {
    QString sql;
    try {
        // One row tells whether the table is empty, and the columns come with any result: reading the
        // whole table would cost every save that builds its column list here.
        sql = QStringLiteral("Select * from ") + sqlTable(table) + QStringLiteral(" LIMIT 1");
        RecordsetPtr r = runRs(sql);
        if (r->isEmpty()) note(QStringLiteral("DataZQ-GetFields-No Data available in ") + table, 1);
        // An empty result still has its columns, so the list is complete for an empty table too.
        return r->fieldNames();
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetFields"), sql, {}, 0);
        return std::nullopt;
    }
}

// ---- Companies -----------------------------------------------------------------------------------------

RecordsetPtr dataZQ::getCompany(const QString& name) {
    QString sql;
    QVariantList params;
    if (name == QLatin1String("*")) {
        sql = QStringLiteral("Select * from Company");
    } else {
        sql = QStringLiteral("Select * from Company where Name = ?");
        params = {name};
    }
    try {
        RecordsetPtr r = runRs(sql, params);
        r->moveFirst();
        return r;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetCompany"), sql, params, 0);
        return nullptr;
    }
}

QString dataZQ::getCompanyNameByKey(int key, int level) {
    const QString sql = QStringLiteral("Select * from Company where CompanyKey=?");
    try {
        RecordsetPtr r = runRs(sql, {key});
        r->moveFirst();
        return r->text(QStringLiteral("Name"));
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetCompanyNameByKey"), sql, {key}, level);
        return {};
    }
}

QStringList dataZQ::namesOf(const QList<NamedKey>& entries) {
    QStringList names;
    names.reserve(entries.size());
    for (const NamedKey& e : entries)
        names << e.name;
    return names;
}

std::optional<QStringList> dataZQ::getCompanyNames() {
    QStringList names;
    if (!readCompanyNames([&names](const StatementRow& row) { names << row.value(1).strictText(); }))
        return std::nullopt;
    return names;
}

std::optional<QList<dataZQ::NamedKey>> dataZQ::getCompanyEntries() {
    QList<NamedKey> entries;
    if (!readCompanyNames([&entries](const StatementRow& row) {
            entries.append({row.value(1).strictText(), row.value(0).strictWhole()});
        }))
        return std::nullopt;
    return entries;
}

bool dataZQ::readCompanyNames(const std::function<void(const StatementRow& row)>& onRow) {
    // The two columns the list needs, read as SQLite steps through them: the list is read at every start
    // and a company's other columns (its notes) would be most of what is read.
    const QString sql = QStringLiteral("Select CompanyKey, Name from company order by name");
    try {
        if (m_conn.forEachRow(sql, {}, onRow) == 0) {
            note(QStringLiteral("DataZQ-GetCompanyNames") + kCrLf +
                     QStringLiteral(" No Company Names found."),
                 1);
            return false;
        }
        return true;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetCompanyNames"), sql, {}, 0);
        return false;
    }
}

int dataZQ::getCompanyKey(const QString& name, bool quiet) {
    const QString sql = QStringLiteral("Select * from company where name=?");
    try {
        return lastInt(*runRs(sql, {name}), QStringLiteral("CompanyKey"));
    } catch (const DbError& e) {
        if (!quiet)
            reportAs(e, QStringLiteral("DataZQ-GetCompanyKey"), QStringLiteral("Query:"), sql, {name}, 0);
        return 0;
    }
}

int dataZQ::getLastKeyInTable(const QString& table, const QString& keyField) {
    QString sql;
    try {
        // The last row in key order is the first in descending order: reading that one row instead of
        // the whole table keeps the read-back after every insert cheap on a large database.
        sql = QStringLiteral("Select * from ") + sqlTable(table) + QStringLiteral(" order by ") +
              sqlColumn(table, keyField) + QStringLiteral(" DESC LIMIT 1");
        RecordsetPtr r = runRs(sql);
        r->moveFirst();
        r->moveLast();
        return r->integer(keyField);
    } catch (const DbError& e) {
        reportAs(e, QStringLiteral("DataZQ-GetLastKeyInTable"), QStringLiteral("Query:"), sql, {}, 0);
        return 0;
    }
}

bool dataZQ::keyVerification(int key, const QString& keyField, const QString& table, bool skip) {
    if (skip) return false;
    QString sql;
    try {
        sql = QStringLiteral("Select * from ") + sqlTable(table) + QStringLiteral(" where ") +
              sqlColumn(table, keyField) + QStringLiteral("=?");
        RecordsetPtr r = runRs(sql, {key});
        if (r->isEmpty()) return false;
        r->moveFirst();
        return true;
    } catch (const DbError& e) {
        reportAs(e, QStringLiteral("DataZQ-KeyVerification"), QStringLiteral("Query:"), sql, {key}, 0);
        return false;
    }
}
