#include "pipeline/PipelineStore.h"

#include "data/ErrorText.h"
#include "data/FailureWatch.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"

#include <QHash>
#include <algorithm>
#include <vector>

PipelineStore::PipelineStore(dataZQ& db) : m_db(db) {}

bool PipelineStore::writeStep(int positionKey, const QString& column, const QString& date, int medium) {
    if (positionKey == 0) return false;
    const FailureWatch watch(m_db);
    try {
        dataZQ::Transaction tx(m_db);
        // The column names come from the fixed step list, never from outside input.
        m_db.execQuery(QStringLiteral("Update Position set %1=? where PositionKey=?").arg(column),
                       {date, positionKey});
        if (watch.failed()) return false;
        m_db.execQuery(QStringLiteral("Update Position set %1Medium=? where PositionKey=?").arg(column),
                       {medium, positionKey});
        if (watch.failed()) return false;
        tx.commit();
        return true;
    } catch (const DbError& e) {
        ErrLogger().AddLog(
            ErrorText::message(e.description, e.number, e.source, QStringLiteral("frmData - stepWrite")), 0);
        return false;
    }
}

bool PipelineStore::writeOfferStatus(int positionKey, const QString& status) {
    return m_db.execQuery(QStringLiteral("Update position set OfferStatus=? where positionkey=?"),
                          {status, positionKey});
}

RecordsetPtr PipelineStore::page(int start, int count) {
    // The key breaks ties between equal titles, so consecutive pages neither repeat nor skip a position.
    return m_db.getExecQueryRecords(
        QStringLiteral("Select * from Position order by Title, PositionKey limit ? offset ?"),
        {count + 1, qMax(0, start)});
}

namespace {

// Whether two names are equal under the NOCASE collation the company names are ordered by: ASCII letters
// equal ignoring case, every other character as it is.
bool equalNoCase(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (fold(a[i].unicode()) != fold(b[i].unicode())) return false;
    return true;
}

// For each company row in name order, the key its name's positions are read by: that of the last company
// row of that name, as the lookup of a company by name finds it. Rows of one name are neighbours in name
// order (the NOCASE collation keeps rows equal in it together), so only such neighbours are compared.
std::vector<int> keysOfNames(const QStringList& names, std::vector<int> keys) {
    const qsizetype rows = names.size();
    // Bytes that are no UTF-8 can read as the same text in two places; such lists are compared whole.
    bool undecodable = false;
    for (const QString& t : names)
        undecodable = undecodable || t.contains(QChar(QChar::ReplacementCharacter));
    for (qsizetype start = 0; start < rows;) {
        qsizetype end = start + 1;
        while (end < rows && (undecodable || equalNoCase(names[start], names[end])))
            ++end;
        if (end - start > 1) {
            QHash<QString, int> last;
            for (qsizetype i = start; i < end; ++i) {
                int& known = last[names[i]];
                known = qMax(known, keys[size_t(i)]);
            }
            for (qsizetype i = start; i < end; ++i)
                keys[size_t(i)] = last.value(names[i]);
        }
        start = end;
    }
    return keys;
}

} // namespace

QList<PipelineStore::HireCompany> PipelineStore::hireTree() {
    QList<HireCompany> companies;
    QStringList names;
    std::vector<int> keys;
    const bool read = m_db.readRows(QStringLiteral("Select CompanyKey, Name from Company order by Name"), {},
                                    [&](const StatementRow& row) {
                                        keys.push_back(row.value(0).whole().value_or(0));
                                        names << row.value(1).text();
                                    });
    if (!read || names.isEmpty()) return companies;

    // The positions company by company, each company's in title order, read through an index in that
    // order: each company's titles are one run of rows.
    struct Run {
        int key;
        StoredValue::Type kind; // of the key as stored
        qsizetype start, end;   // in titles
    };
    std::vector<Run> runs;
    QStringList titles;
    bool inKeyOrder = true;
    if (!m_db.readRows(
            QStringLiteral("Select CompanyKey, Title from Position order by CompanyKey, Title, PositionKey"),
            {}, [&](const StatementRow& row) {
                const StoredValue company = row.value(0);
                const int key = company.whole().value_or(0);
                titles << row.value(1).text();
                if (!runs.empty() && runs.back().key == key && runs.back().kind == company.type &&
                    (company.type == StoredValue::Integer || company.type == StoredValue::Null)) {
                    runs.back().end = titles.size();
                    return;
                }
                // Keys that are not all whole numbers of their own (Null, text, fractions) may read as
                // one key in several places of the order; they are gathered by key in title order below.
                inKeyOrder = inKeyOrder && (runs.empty() || runs.back().key < key);
                runs.push_back({key, company.type, titles.size() - 1, titles.size()});
            }))
        return companies;
    if (!inKeyOrder) return hireTreeByTitle(names, keysOfNames(names, keys));

    keys = keysOfNames(names, std::move(keys));
    companies.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const int key = keys[size_t(i)];
        const auto run =
            std::lower_bound(runs.begin(), runs.end(), key, [](const Run& r, int k) { return r.key < k; });
        if (run != runs.end() && run->key == key)
            companies.emplaceBack(HireCompany{
                names[i], key, QStringList(titles.cbegin() + run->start, titles.cbegin() + run->end)});
        else
            companies.emplaceBack(HireCompany{names[i], key, {}});
    }
    return companies;
}

QList<PipelineStore::HireCompany> PipelineStore::hireTreeByTitle(const QStringList& names,
                                                                 const std::vector<int>& keys) {
    QList<HireCompany> companies;
    QHash<int, QStringList> titlesOf;
    if (!m_db.readRows(QStringLiteral("Select CompanyKey, Title from Position order by Title, PositionKey"),
                       {}, [&](const StatementRow& row) {
                           titlesOf[row.value(0).whole().value_or(0)] << row.value(1).text();
                       }))
        return companies;
    companies.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        companies << HireCompany{names[i], keys[size_t(i)], titlesOf.value(keys[size_t(i)])};
    return companies;
}
