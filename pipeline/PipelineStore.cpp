#include "pipeline/PipelineStore.h"

#include "data/ErrorText.h"
#include "data/FailureWatch.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"

#include <QHash>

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

QList<PipelineStore::HireCompany> PipelineStore::hireTree() {
    QList<HireCompany> companies;
    const RecordsetPtr names =
        m_db.getExecQueryRecords(QStringLiteral("Select CompanyKey, Name from Company order by Name"));
    if (!names || names->isEmpty()) return companies;
    const RecordsetPtr titles = m_db.getExecQueryRecords(
        QStringLiteral("Select CompanyKey, Title from Position order by Title, PositionKey"));
    if (!titles) return companies;

    // A name's positions are those of its last company row, as the lookup of a company by name finds it.
    QHash<QString, int> keyOfName;
    for (names->moveFirst(); !names->eof(); names->moveNext()) {
        const int key = names->nzInt(QStringLiteral("CompanyKey"));
        int& known = keyOfName[names->nzText(QStringLiteral("Name"))];
        known = qMax(known, key);
    }
    QHash<int, QStringList> titlesOf;
    for (titles->moveFirst(); !titles->eof(); titles->moveNext())
        titlesOf[titles->nzInt(QStringLiteral("CompanyKey"))] << titles->nzText(QStringLiteral("Title"));

    companies.reserve(names->recordCount());
    for (names->moveFirst(); !names->eof(); names->moveNext()) {
        HireCompany c;
        c.name = names->nzText(QStringLiteral("Name"));
        c.key = keyOfName.value(c.name);
        c.titles = titlesOf.value(c.key);
        companies << c;
    }
    return companies;
}
