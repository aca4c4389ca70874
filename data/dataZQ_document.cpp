// Document records and their readers.
#include "data/Dox.h"
#include "data/GatewayReads.h"
#include "data/KeyList.h"
#include "data/dataZQ.h"

using namespace GatewayReads;

// The result is nullopt both for an empty table, which is noted at level 1, and for a failed read,
// which is reported at level 0. A list that does come back therefore holds at least one document.
std::optional<QList<std::shared_ptr<Dox>>> dataZQ::loadDox() {
    const QString sql = QStringLiteral("Select * from document");
    try {
        RecordsetPtr r = runRs(sql);
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-LoadDox") + kCrLf + QStringLiteral("No Document records found."), 1);
            return std::nullopt;
        }
        // Every row, however many; a Null or unreadable value reads as empty text, 0 or the zero date, so
        // one damaged row never hides the whole list (whose save rewrites the table).
        QList<std::shared_ptr<Dox>> documents;
        documents.reserve(r->recordCount());
        for (r->moveFirst(); !r->eof(); r->moveNext()) {
            // Each row needs its own object: the list stores shared pointers, so filling one Dox
            // again and again would leave every entry showing the last row.
            auto d = std::make_shared<Dox>();
            d->dateEntry = lenientDateTime(r->value(QStringLiteral("CreationDate")));
            d->docName = r->nzText(QStringLiteral("Document"));
            d->docNotes = r->nzText(QStringLiteral("Notes"));
            d->docPath = r->nzText(QStringLiteral("Path"));
            d->docType = r->nzText(QStringLiteral("Type"));
            d->sentCount = r->nzInt(QStringLiteral("Sent"));
            d->style = r->nzText(QStringLiteral("Style"));
            d->Target = r->nzText(QStringLiteral("Target"));
            d->version = r->nzText(QStringLiteral("Version"));
            // The document's key lives in the ResumeKey column. It is the same number that
            // getDocument and getDocumentByKey search for and getDocumentKey returns.
            d->docKey = r->nzInt(QStringLiteral("ResumeKey"));
            documents << d;
        }
        return documents;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-LoadDox"), sql, {}, 0);
        return std::nullopt;
    }
}

// The statement has no where clause, so it empties the whole table. A failure is reported and goes
// no further; the caller gets no result to test.
void dataZQ::delDox() {
    const QString sql = QStringLiteral("Delete from document");
    try {
        runRs(sql);
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-DelDox"), sql, {}, 0);
    }
}

// Goes through readFirstRow, so a non-null recordset already stands on the document's row, and
// null means either no such key or a failed read.
RecordsetPtr dataZQ::getDocument(int resumeKey) {
    return readFirstRow(QStringLiteral("Select * from document where resumekey=?"), {resumeKey},
                        QStringLiteral("DataZQ-GetDocument - DocumentKey not found."), 0,
                        QStringLiteral("DataZQ-GetDocument"), QStringLiteral("Query:"));
}

// Gives only the Document column, where getDocument hands over the whole row. A trapped failure
// yields an empty string.
QString dataZQ::getDocumentByKey(int resumeKey) {
    const QString sql = QStringLiteral("Select * from document where resumeKey=?");
    try {
        RecordsetPtr r = runRs(sql, {resumeKey});
        r->moveFirst();
        return r->text(QStringLiteral("Document"));
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetDocumentByKey"), sql, {resumeKey}, 0);
        return {};
    }
}

// The unnamed second argument is ignored. The result is 0 both when no document has the name,
// which is noted, and when the read fails, which is reported.
int dataZQ::getDocumentKey(const QString& name, int) {
    const QString sql = QStringLiteral("Select * from document where document=?");
    try {
        RecordsetPtr r = runRs(sql, {name});
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-GetDocumentKey") + kCrLf + QStringLiteral("Query: ") +
                     statementText(sql, {name}) + QStringLiteral(" - No document found"),
                 1);
            return 0;
        }
        return lastInt(*r, QStringLiteral("ResumeKey"));
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetDocumentKey"), sql, {name}, 0);
        return 0;
    }
}

// Works in two steps: SQL drops the contacts whose DocumentList is Null or empty, then each
// remaining list is searched for docKey. An empty result means that no contact holds the document;
// nullopt is kept for a failed read. The level applies to the note and to the error report alike.
std::optional<QList<int>> dataZQ::getContactKeyFromDocumentKey(int docKey, int level) {
    const QString sql = QStringLiteral("Select * from Contact where DocumentList > ''");
    try {
        RecordsetPtr r = runRs(sql);
        QList<int> keys;
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-GetContactKeyFromDocumentKey - No document keys found not found."),
                 level);
            return keys;
        }
        // Membership is decided by KeyList and not by a LIKE in the statement, because a plain
        // text match for key 2 would also hit key 12.
        for (r->moveFirst(); !r->eof(); r->moveNext())
            if (KeyList::contains(nzString(r->value(QStringLiteral("DocumentList"))), docKey))
                keys << r->integer(QStringLiteral("ContactKey"));
        return keys;
    } catch (const DbError& e) {
        reportAs(e, QStringLiteral("DataZQ-GetContactKeyFromDocumentKey"), QStringLiteral("Query:"), sql, {},
                 level);
        return std::nullopt;
    }
}
