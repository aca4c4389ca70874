#include "history/HistoryStore.h"

#include "data/DateText.h"
#include "data/ErrorText.h"
#include "data/FailureWatch.h"
#include "data/KeyList.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"

namespace {
constexpr int kMediumOther = 7; // the pipeline's medium code for "Other"

QString dateText(const QDate& date) {
    return DateText::shortDate(date);
}
} // namespace

HistoryStore::HistoryStore(dataZQ& db) : m_db(db) {}

void HistoryStore::sortByContactDate(QList<History>& entries) {
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QDate earliest = entries[i].ContactDate;
        for (qsizetype j = i; j < entries.size(); ++j) {
            if (entries[j].ContactDate < earliest) {
                earliest = entries[j].ContactDate;
                entries.swapItemsAt(i, j);
            }
        }
    }
}

bool HistoryStore::save(int contactKey, QList<History> entries) {
    sortByContactDate(entries);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        History& h = entries[i];
        h.ContactCount = static_cast<int>(i + 1);
        h.HistKey = QString::number(h.ContactKey) + QLatin1Char('-') + QString::number(h.ContactCount);
    }
    try {
        return store(contactKey, entries);
    } catch (const DbError& e) {
        ErrLogger().AddLog(
            ErrorText::message(e.description, e.number, e.source, QStringLiteral("frmHistory - Form_Unload")),
            0);
    }
    return false;
}

bool HistoryStore::store(int contactKey, const QList<History>& entries) {
    // Each gateway call reports its own failure; the save checks after each that none was reported.
    const FailureWatch watch(m_db);
    dataZQ::Transaction tx(m_db);

    m_db.execQuery(QStringLiteral("Delete from History where contactkey = ?"), {contactKey});
    if (watch.failed()) return false;

    // The key is a text the history makes itself, so the rows are written with their key rather than
    // through the row writer, which leaves the key to the database.
    QDate latest(1999, 1, 1);
    for (const History& h : entries) {
        m_db.execQuery(
            QStringLiteral("INSERT INTO History(HistoryKey,ContactKey,ContactCount,Medium,Length,Topic,"
                           "Details,Location,Return,NextCall,ContactDate,DocumentXfer) "
                           "VALUES(?,?,?,?,?,?,?,?,?,?,?,?)"),
            {h.HistKey, h.ContactKey, h.ContactCount, h.medium, h.Length, h.topic, h.Details, h.Location,
             h.ReturnCall, dateText(h.NextCall), dateText(h.ContactDate), h.DocXfer});
        if (watch.failed()) return false;
        if (h.ContactDate > latest) latest = h.ContactDate;
    }

    m_db.execQuery(QStringLiteral("UPDATE Contact SET LastContact=? where contactKey=?"),
                   {dateText(latest), contactKey});
    if (watch.failed() || !updatePipeline(contactKey) || watch.failed()) return false;
    tx.commit();
    return true;
}

bool HistoryStore::updatePipeline(int contactKey) {
    // The positions of the contact's own company (read by the contact's key, so a namesake's company is
    // never taken) that list the contact's key as a whole item.
    const RecordsetPtr positions =
        m_db.getExecQueryRecords(QStringLiteral("Select p.PositionKey, p.ContactList from Position p "
                                                "join Contact c on c.CompanyKey = p.CompanyKey "
                                                "join Company o on o.CompanyKey = c.CompanyKey "
                                                "where c.ContactKey = ? order by p.Title"),
                                 {contactKey});
    if (!positions) return false;
    QList<int> counting;
    for (const QVariantList& row : positions->rows())
        if (KeyList::contains(row.at(1).toString(), contactKey)) counting << row.at(0).toInt();
    if (counting.isEmpty()) return true;

    // The rows just written, in the order they were written.
    const RecordsetPtr rows = m_db.getHistoryByContactKeyCnt(contactKey);
    if (!rows) return false;
    if (rows->isEmpty()) return true;

    std::optional<QString> infoFollow;
    std::optional<QString> sentResume;
    bool followUp = false;
    for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
        const QString contactDate = rows->nzText(QStringLiteral("ContactDate"));
        if (followUp) infoFollow = contactDate;
        // Exact case: the mail capture's "Follow-Up" does not count.
        if (rows->nzText(QStringLiteral("Return")) == QLatin1String("Follow-up")) followUp = true;
        bool number = false;
        const double docs = rows->nzText(QStringLiteral("DocumentXfer")).trimmed().toDouble(&number);
        if (number && docs == 1) sentResume = contactDate;
    }
    // Each statement's failure ends the save at once: nothing runs after a failure.
    for (const int key : counting) {
        if (infoFollow &&
            !m_db.execQuery(
                QStringLiteral("Update position set InfoFollow=?, InfoFollowMedium=? where PositionKey=?"),
                {*infoFollow, kMediumOther, key}))
            return false;
        if (sentResume &&
            !m_db.execQuery(
                QStringLiteral("Update position set SentResume=?, SentResumeMedium=? where PositionKey=?"),
                {*sentResume, kMediumOther, key}))
            return false;
    }
    return true;
}
