/*
 * Runs the position screen's database work through the gateway. save wraps store and turns a
 * DbError into a logged message and an empty result; store writes the new row and its recovery
 * copy, then removes the old row and moves what hangs on it. The gateway calls report their
 * failures instead of handing them back here, so a FailureWatch is asked after the steps, and an
 * early return leaves the transaction uncommitted. stored and carriedSteps read what an old row
 * passes on to its replacement. markInfoContact is the exception that updates a row in place, so
 * the key stays the same.
 */
#include "records/PositionStore.h"

#include "data/DateText.h"
#include "data/ErrorText.h"
#include "data/FailureWatch.h"
#include "data/OpLog.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "records/RecordValues.h"

namespace {
// The index is the step number shared by stepColumn, carriedSteps and PositionValues::steps:
// steps[2] is written to InfoContact and InfoContactMedium. Changing the order here alone would
// store steps under the wrong columns.
const char* const kStepColumns[PositionStore::kSteps] = {
    "CompanyResearch", "PositionResearch", "InfoContact", "InfoFollow", "PrepareCover", "PrepareResume",
    "SentResume",      "Response",         "Interview",   "FollowUp",   "Hired"};

// The medium code of a meeting.
constexpr int kMeeting = 6;
} // namespace

PositionStore::PositionStore(dataZQ& db) : m_db(db) {}

QString PositionStore::stepColumn(int i) {
    return i >= 0 && i < kSteps ? QString::fromLatin1(kStepColumns[i]) : QString();
}

std::optional<PositionStore::Stored> PositionStore::stored(int key) {
    const RecordsetPtr row = m_db.getExecQueryRecords(
        QStringLiteral("SELECT EntryDate, CompanyKey FROM Position WHERE PositionKey=?"), {key});
    if (!row || row->isEmpty()) return std::nullopt;
    row->moveFirst();
    return Stored{row->value(QStringLiteral("EntryDate")), row->nzInt(QStringLiteral("CompanyKey"))};
}

QList<PipelineStep> PositionStore::carriedSteps(const Recordset& row) {
    const QDate noDate = DateText::parseDate(DateText::kNoDate);
    QList<PipelineStep> steps;
    for (int i = 0; i < kSteps; ++i) {
        const QDate done = DateText::parseDate(row.nzText(stepColumn(i)));
        // The no-date value itself passes this test, so such a step keeps its medium number. A
        // step dated 12/30/1999 with medium 3 becomes the no-date value with medium 0.
        if (done.isValid() && done >= noDate)
            steps.append({DateText::shortDate(done),
                          RecordValues::leadingNumber(row.nzText(stepColumn(i) + QStringLiteral("Medium")))});
        else
            steps.append({DateText::kNoDate, 0});
    }
    return steps;
}

std::optional<int> PositionStore::save(const PositionValues& position, int oldKey) {
    // store sets this as soon as the first insert is done, so it counts only when store returns
    // true; a later step may still have failed.
    int newKey = 0;
    try {
        if (store(position, oldKey, newKey)) return newKey;
    } catch (const DbError& e) {
        ErrLogger().AddLog(
            ErrorText::message(e.description, e.number, e.source, QStringLiteral("frmData - upPosx")), 0);
    }
    return std::nullopt;
}

bool PositionStore::store(const PositionValues& p, int oldKey, int& newKey) {
    // Each gateway call reports its own failure; the save checks after each that none was reported.
    const FailureWatch watch(m_db);
    // Each return false below leaves this scope without a commit, which is what takes back the
    // rows already written.
    dataZQ::Transaction tx(m_db);
    dataZQ::RowValues row{
        {QStringLiteral("Title"), p.title},
        {QStringLiteral("EntryDate"), p.entryDate},
        {QStringLiteral("Responsibilities"), p.responsibilities},
        {QStringLiteral("Qualifications"), p.qualifications},
        {QStringLiteral("Keyword"), p.keyword},
        {QStringLiteral("Notes"), p.notes},
        {QStringLiteral("Benefits"), p.benefits},
        {QStringLiteral("Location"), p.location},
        {QStringLiteral("PersonalRanking"), QString()},
        {QStringLiteral("OfferStatus"), p.offerStatus},
        {QStringLiteral("Source"), p.source},
        {QStringLiteral("ContactList"), p.contactList},
        {QStringLiteral("CompanyKey"), p.companyKey},
        {QStringLiteral("Expires"), p.expires},
    };
    // Runs over kSteps and not over the list given, so all 22 step columns are written: a list of
    // three steps leaves eight at no date, and entries beyond the eleventh are ignored.
    for (int i = 0; i < kSteps; ++i) {
        // A step the caller does not give is not done.
        const PipelineStep step = p.steps.value(i, PipelineStep{DateText::kNoDate, 0});
        row.insert(stepColumn(i), step.date);
        row.insert(stepColumn(i) + QStringLiteral("Medium"), step.medium);
    }
    newKey = m_db.insertRow(QStringLiteral("Position"), row);
    if (watch.failed() || newKey == 0) return false;
    // The recovery copy carries the columns of Position under the same names.
    m_db.insertRow(QStringLiteral("PositionRecovery"), row, QStringLiteral("Position"));
    if (watch.failed()) return false;
    // The events and the profile move only once the new row is there, and only from a stored position.
    if (oldKey != 0) {
        m_db.delRecord(oldKey, QStringLiteral("Position"));
        if (watch.failed()) return false;
        for (const char* statement : {"Update Event Set PositionKey=? where PositionKey=?",
                                      "Update JProfile set PositionKey=? where PositionKey=?"}) {
            // The values follow the order of the question marks: when 57 replaces 41, the
            // statement sets 57 where the key is 41.
            m_db.execQuery(QString::fromLatin1(statement), {newKey, oldKey});
            if (watch.failed()) return false;
        }
    }
    tx.commit();
    return true;
}

bool PositionStore::markInfoContact(int key, const QString& date) {
    if (key == 0) return false;
    const FailureWatch watch(m_db);
    try {
        dataZQ::Transaction tx(m_db);
        m_db.execQuery(QStringLiteral("Update Position set InfoContact=? where positionKey=?"), {date, key});
        // Read before the next statement, whose own count would replace this one. For a key
        // without a row both updates change nothing, the commit still runs and the result is
        // false.
        const bool changed = m_db.changes() > 0;
        m_db.execQuery(QStringLiteral("Update Position set InfoContactMedium=? where positionKey=?"),
                       {kMeeting, key});
        if (watch.failed()) return false;
        tx.commit();
        return changed;
    } catch (const DbError& e) {
        ErrLogger().AddLog(ErrorText::message(e.description, e.number, e.source,
                                              QStringLiteral("frmData - assignContactToPosition")),
                           0);
        return false;
    }
}
