#include "history/History.h"

#include "data/ErrorText.h"
#include "data/OpLog.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The error the gateway trapped for a query that gave no recordset, or a plain one when it kept none.
DbError failure(const dataZQ& db) {
    if (db.lastTrappedError()) return *db.lastTrappedError();
    return DbError(QStringLiteral("The query could not be run."), 0, QStringLiteral("dataZQ"));
}

QDate dateOf(const Recordset& row, const QString& column) {
    const QDate date = DateText::parseDate(row.nzText(column));
    return date.isValid() ? date : DateText::kZeroDate;
}
} // namespace

History History::fromRow(const Recordset& row) {
    History h;
    h.HistKey = row.nzText(QStringLiteral("HistoryKey"));
    h.ContactKey = row.nzInt(QStringLiteral("ContactKey"));
    h.ContactCount = row.nzInt(QStringLiteral("ContactCount"));
    h.medium = row.nzText(QStringLiteral("Medium"));
    h.Length = row.nzText(QStringLiteral("Length"));
    h.topic = row.nzText(QStringLiteral("Topic"));
    h.Details = row.nzText(QStringLiteral("Details"));
    h.Location = row.nzText(QStringLiteral("Location"));
    h.ReturnCall = row.nzText(QStringLiteral("Return"));
    h.NextCall = dateOf(row, QStringLiteral("NextCall"));
    h.ContactDate = dateOf(row, QStringLiteral("ContactDate"));
    h.DocXfer = row.nzText(QStringLiteral("DocumentXfer"));
    return h;
}

void History::loadDataFromDatabase(int contactKey, int n) {
    dataZQ& db = globalZQ::data();
    const RecordsetPtr rows = db.getHistoryByContactKeyCnt(contactKey);
    try {
        if (!rows) throw failure(db);
        rows->moveFirst();
        for (int i = 1; i < n; ++i)
            rows->moveNext();
        // Past the last row there is nothing to read: reading there fails like a move past the end.
        *this = fromRow(*rows);
    } catch (const DbError& e) {
        m_error = e;
        logError(QStringLiteral("History-LoadDataFromDatabaseError") + kCrLf, 0);
        m_error.reset();
    }
}

int History::getHistoryCount(int contactKey) {
    dataZQ& db = globalZQ::data();
    const RecordsetPtr rows = db.getHistoryByContactKey(contactKey);
    if (!rows) {
        m_error = failure(db);
        logError(QStringLiteral("History-getHistoryCountError") + kCrLf, 0);
        m_error.reset();
        return 0;
    }
    return rows->recordCount();
}

void History::logError(const QString& text, int level) {
    const QString message =
        ErrorText::message(m_error ? m_error->description : QString(), m_error ? m_error->number : 0,
                           m_error ? m_error->source : QString(), text);
    ErrLogger().AddLog(message, level > 0 ? level : 0);
}
