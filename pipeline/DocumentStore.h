#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class Dox;
class dataZQ;

// The database work of the document screen, without widgets: the rewrite of the whole repository and the
// single-column savers.
class DocumentStore {
public:
    explicit DocumentStore(dataZQ& db);

    // Rewrites table Document from documents, in order: every row goes and every document is inserted
    // afresh, so each one gets a new key. In the same transaction every contact's DocumentList is brought
    // up to date in one pass, each list rewritten at most once: a document's old key (its docKey) becomes
    // its new key, each of removedKeys is emptied, any other key stays. The new keys in the documents'
    // order; none after a failure, which the gateway has reported and which leaves the database as it was.
    std::optional<QList<int>> rewrite(const QList<std::shared_ptr<Dox>>& documents,
                                      const QList<int>& removedKeys = {});

    // The columns a field saver writes, each of one document by its key.
    enum class Column { Type, Style, CreationDate, Notes, Target, Version };
    // Writes one column of the document with this key; false when nothing was written (a failure, shown
    // by the gateway, or key 0).
    bool write(int docKey, Column column, const QVariant& value);

    // CreationDate as stored: "M/d/yyyy", followed by " h:mm:ss AP" when it holds a time of day.
    static QString creationDateText(const QDateTime& entry);

private:
    std::optional<QList<int>> store(const QList<std::shared_ptr<Dox>>& documents,
                                    const QList<int>& removedKeys);
    // Rewrites the contacts' lists with the key map; false after a failure.
    bool repointContacts(const QHash<int, int>& keyMap);

    dataZQ& m_db;
};
