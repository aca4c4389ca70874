/*
 * Replaces the whole Document table in one transaction and carries the contacts' document lists
 * over to the new keys; apart from that, it updates single columns of one document. rewrite
 * catches what beginning or committing throws, while store deletes, inserts, builds the map from
 * old to new keys and passes it to repointContacts before the commit. The Dox objects keep their
 * old docKey, so a caller has to take over the returned keys before using write on those
 * documents.
 */
#include "pipeline/DocumentStore.h"

#include "data/DateText.h"
#include "data/Dox.h"
#include "data/ErrorText.h"
#include "data/FailureWatch.h"
#include "data/KeyList.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"

#include <QHash>

DocumentStore::DocumentStore(dataZQ& db) : m_db(db) {}

// A time of exactly midnight counts as no time of day, so such an entry is stored as its date
// alone.
QString DocumentStore::creationDateText(const QDateTime& entry) {
    const QString date = DateText::shortDate(entry.date());
    return entry.time() == QTime(0, 0) ? date : date + QLatin1Char(' ') + DateText::longTime(entry.time());
}

std::optional<QList<int>> DocumentStore::rewrite(const QList<std::shared_ptr<Dox>>& documents,
                                                 const QList<int>& removedKeys) {
    try {
        return store(documents, removedKeys);
    } catch (const DbError& e) {
        // Only beginning or committing the transaction throws; every statement reports its own failure.
        ErrLogger().AddLog(ErrorText::message(e.description, e.number, e.source,
                                              QStringLiteral("frmData - updateDocumentList")),
                           0);
    }
    return std::nullopt;
}

std::optional<QList<int>> DocumentStore::store(const QList<std::shared_ptr<Dox>>& documents,
                                               const QList<int>& removedKeys) {
    // Failed statements don't throw, so the watch is set up ahead of the first one and asked
    // between the steps. Each early return below leaves the transaction without a commit.
    const FailureWatch watch(m_db);
    dataZQ::Transaction tx(m_db);

    m_db.delDox();
    if (watch.failed()) return std::nullopt;

    // Removed keys map to 0 and old keys to new ones. With 7 removed and document 3 inserted as
    // 12, a list of 3, 7 and 9 keeps 9, gets 12 for 3 and has 7 emptied. Documents are entered
    // later, so a key in both groups ends with its new value.
    QHash<int, int> keyMap;
    for (int removed : removedKeys)
        if (removed != 0) keyMap.insert(removed, 0);
    QList<int> newKeys;
    newKeys.reserve(documents.size());
    for (const std::shared_ptr<Dox>& d : documents) {
        const int key = m_db.insertRow(QStringLiteral("Document"),
                                       {
                                           {QStringLiteral("Document"), d->docName},
                                           {QStringLiteral("version"), d->version},
                                           {QStringLiteral("target"), d->Target},
                                           {QStringLiteral("sent"), d->sentCount},
                                           {QStringLiteral("CreationDate"), creationDateText(d->dateEntry)},
                                           {QStringLiteral("style"), d->style},
                                           {QStringLiteral("Notes"), d->docNotes},
                                           {QStringLiteral("Path"), d->docPath},
                                           {QStringLiteral("Type"), d->docType},
                                       });
        if (watch.failed() || key == 0) return std::nullopt;
        // A docKey of 0 means there is no old key to carry over.
        if (d->docKey != 0) keyMap.insert(d->docKey, key);
        newKeys << key;
    }
    // The lists are changed before the commit, so new document keys and the lists naming them take
    // effect together.
    if (!repointContacts(keyMap) || watch.failed()) return std::nullopt;
    tx.commit();
    return newKeys;
}

bool DocumentStore::repointContacts(const QHash<int, int>& keyMap) {
    if (keyMap.isEmpty()) return true;
    const RecordsetPtr contacts = m_db.getExecQueryRecords(
        QStringLiteral("SELECT ContactKey, DocumentList FROM Contact WHERE DocumentList > ''"));
    if (!contacts) return false;
    const QString update = QStringLiteral("UPDATE Contact SET DocumentList=? WHERE ContactKey=?");
    for (const QVariantList& row : contacts->rows()) {
        const QString list = dataZQ::nzString(row.value(1));
        QStringList items = KeyList::split(list);
        bool changed = false;
        // Each item is looked up once, by its old key. With 3 becoming 5 and 5 becoming 6, a list
        // of 3 and 5 turns into 5 and 6; replacing key after key across the list could change the
        // first item twice.
        for (QString& item : items) {
            bool isKey = false;
            const int key = item.toInt(&isKey);
            // An item that is not a number stays as it stands.
            if (!isKey) continue;
            const auto mapped = keyMap.constFind(key);
            if (mapped == keyMap.cend()) continue;
            item = KeyList::keyText(*mapped);
            changed = true;
        }
        if (changed && !m_db.execQuery(update, {KeyList::join(items), row.value(0)})) return false;
    }
    return true;
}

bool DocumentStore::write(int docKey, Column column, const QVariant& value) {
    if (docKey == 0) return false;
    // The order must match the Column enumeration, whose value is the index: Notes is 3 and picks
    // "Notes". A new column needs its name at the same position.
    static const char* const kColumns[] = {"Type", "Style", "CreationDate", "Notes", "Target", "Version"};
    const QString sql = QStringLiteral("UPDATE Document SET ") +
                        QString::fromLatin1(kColumns[static_cast<int>(column)]) +
                        QStringLiteral("=? WHERE ResumeKey=?");
    return m_db.execQuery(sql, {value, docKey});
}
