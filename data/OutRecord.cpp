/*
 * Runs the staging records' lookups on the shared gateway and turns a failure into a log entry and
 * a plain answer, false or 0. A failed lookup sets m_error, calls logError, which reads it, and
 * then clears it, so the order of those three steps matters. An existence check that ran is
 * remembered; a key lookup is not.
 */
#include "data/OutRecord.h"

#include "data/ErrorText.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"

namespace {
// The error the gateway trapped for a failed query, or a plain one when it kept none.
DbError failure(const dataZQ& db) {
    if (db.lastTrappedError()) return *db.lastTrappedError();
    return DbError(QStringLiteral("The query could not be run."), 0, QStringLiteral("dataZQ"));
}
} // namespace

QVariant OutRecord::logError(const QString& text, int level) {
    const QString message =
        ErrorText::message(m_error ? m_error->description : QString(), m_error ? m_error->number : 0,
                           m_error ? m_error->source : QString(), text);
    ErrLogger().AddLog(message, level > 0 ? level : 0);
    return {};
}

bool OutRecord::checkExists(const QString& sql, const QVariantList& params, const QString& errorText) {
    dataZQ& db = globalZQ::data();
    const RecordsetPtr found = db.getExecQueryRecords(sql, params);
    if (!found) {
        m_error = failure(db);
        logError(errorText, 0);
        m_error.reset();
        return false;
    }
    // Reached after a query that ran, so a failed check is asked again at the next call.
    m_chk = true;
    m_lastExists = !(found->eof() && found->bof());
    return m_lastExists;
}

int OutRecord::firstKey(const QString& sql, const QVariantList& params, const QString& keyColumn,
                        const QString& errorText) {
    dataZQ& db = globalZQ::data();
    const RecordsetPtr found = db.getExecQueryRecords(sql, params);
    if (!found) {
        m_error = failure(db);
        logError(errorText, 0);
        m_error.reset();
        return 0;
    }
    if (found->eof() && found->bof()) return 0;
    try {
        // A Null key reads as 0; a missing column throws and is logged.
        return found->nzInt(keyColumn);
    } catch (const DbError& e) {
        m_error = e;
        logError(errorText, 0);
        m_error.reset();
        return 0;
    }
}
