#include "data/DerivedSchema.h"

#include "data/Connection.h"

#include <QSet>
#include <vector>

namespace DerivedSchema {
namespace {

// A full-text index over some columns of a table, kept in step by three triggers.
struct FullText {
    QString name;
    QString table;
    QString rowKey; // the table's key column, or "rowid" for a table without one
    QStringList columns;
    QString tokenizer;
};

const std::vector<FullText>& fullTexts() {
    static const std::vector<FullText> all{
        // The fields of the keyword search's areas. Target and UProfile are small: a scan is as quick.
        {QStringLiteral("ContactSearch"),
         QStringLiteral("Contact"),
         QStringLiteral("ContactKey"),
         {QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("Title"),
          QStringLiteral("Department"), QStringLiteral("ReportsTo"), QStringLiteral("Notes"),
          QStringLiteral("ContactTime")},
         QStringLiteral("trigram")},
        {QStringLiteral("CompanySearch"),
         QStringLiteral("Company"),
         QStringLiteral("CompanyKey"),
         {QStringLiteral("Name"), QStringLiteral("ShortName"), QStringLiteral("Industry"),
          QStringLiteral("Notes")},
         QStringLiteral("trigram")},
        {QStringLiteral("PositionSearch"),
         QStringLiteral("Position"),
         QStringLiteral("PositionKey"),
         {QStringLiteral("Title"), QStringLiteral("Responsibilities"), QStringLiteral("Qualifications"),
          QStringLiteral("Keyword"), QStringLiteral("Notes"), QStringLiteral("Benefits"),
          QStringLiteral("Location"), QStringLiteral("Source")},
         QStringLiteral("trigram")},
        {QStringLiteral("HistorySearch"),
         QStringLiteral("History"),
         QStringLiteral("rowid"),
         {QStringLiteral("Medium"), QStringLiteral("Length"), QStringLiteral("Topic"),
          QStringLiteral("Details"), QStringLiteral("Location")},
         QStringLiteral("trigram")},
        {QStringLiteral("EventSearch"),
         QStringLiteral("Event"),
         QStringLiteral("EventKey"),
         {QStringLiteral("Event"), QStringLiteral("Description"), QStringLiteral("Medium")},
         QStringLiteral("trigram")},
        // Key lists: the ascii tokenizer makes each key of a list ("3,15,7") a word of its own.
        {QStringLiteral("ContactKeyLists"),
         QStringLiteral("Contact"),
         QStringLiteral("ContactKey"),
         {QStringLiteral("ContactList"), QStringLiteral("DocumentList")},
         QStringLiteral("ascii")},
        {QStringLiteral("PositionKeyLists"),
         QStringLiteral("Position"),
         QStringLiteral("PositionKey"),
         {QStringLiteral("ContactList")},
         QStringLiteral("ascii")},
    };
    return all;
}

// One thing to create: its name in sqlite_master and its statement.
struct Object {
    QString name;
    QString sql;
};

// A set of objects that only work together, created together and filled once they all exist.
struct Group {
    std::vector<Object> objects;
    QStringList fill;
};

QString prefixed(const QString& prefix, const QStringList& columns) {
    QStringList out;
    for (const QString& c : columns)
        out << prefix + c;
    return out.join(QLatin1Char(','));
}

Group fullTextGroup(const FullText& f) {
    const QString cols = f.columns.join(QLatin1Char(','));
    const QString insertNew = QStringLiteral("INSERT INTO %1(rowid,%2) VALUES(new.%3,%4);")
                                  .arg(f.name, cols, f.rowKey, prefixed(QStringLiteral("new."), f.columns));
    const QString deleteOld = QStringLiteral("INSERT INTO %1(%1,rowid,%2) VALUES('delete',old.%3,%4);")
                                  .arg(f.name, cols, f.rowKey, prefixed(QStringLiteral("old."), f.columns));
    // A table without a key column of its own keeps its rowid through updates.
    const QString watched = f.rowKey == QLatin1String("rowid") ? cols : f.rowKey + QLatin1Char(',') + cols;
    Group g;
    g.objects = {
        {f.name, QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content='%3', content_rowid='%4', "
                                "tokenize='%5')")
                     .arg(f.name, cols, f.table, f.rowKey, f.tokenizer)},
        {f.name + QStringLiteral("_insert"),
         QStringLiteral("CREATE TRIGGER %1_insert AFTER INSERT ON %2 BEGIN %3 END")
             .arg(f.name, f.table, insertNew)},
        {f.name + QStringLiteral("_delete"),
         QStringLiteral("CREATE TRIGGER %1_delete AFTER DELETE ON %2 BEGIN %3 END")
             .arg(f.name, f.table, deleteOld)},
        {f.name + QStringLiteral("_update"),
         QStringLiteral("CREATE TRIGGER %1_update AFTER UPDATE OF %2 ON %3 "
                        "BEGIN %4 %5 END")
             .arg(f.name, watched, f.table, deleteOld, insertNew)},
    };
    // The index is built in one pass over the table. With FTS5's default 1 MB of pending terms a large
    // table is written as many small segments that are then merged again and again; 16 MB halves the
    // build (and a restore's time) for about 40 MB more memory while it runs. The default comes back
    // afterwards for the one-row writes of the triggers.
    g.fill = {QStringLiteral("INSERT INTO %1(%1,rank) VALUES('hashsize',%2)").arg(f.name).arg(16 << 20),
              QStringLiteral("INSERT INTO %1(%1) VALUES('rebuild')").arg(f.name),
              QStringLiteral("INSERT INTO %1(%1,rank) VALUES('hashsize',%2)").arg(f.name).arg(1 << 20)};
    return g;
}

// An address key goes onto the list once; a statement in a trigger that could fail on a duplicate would
// make the statement that fired it fail.
QString checkAddress(const QString& key) {
    return QStringLiteral("INSERT INTO AddressToCheck(AddressKey) SELECT %1 WHERE NOT EXISTS "
                          "(SELECT 1 FROM AddressToCheck WHERE AddressKey=%1);")
        .arg(key);
}

Group addressGroup() {
    Group g;
    g.objects = {
        {kAddressToCheck, QStringLiteral("CREATE TABLE AddressToCheck(AddressKey INTEGER)")},
        {QStringLiteral("AddressToCheckKey"),
         QStringLiteral("CREATE INDEX AddressToCheckKey ON AddressToCheck(AddressKey)")},
        {QStringLiteral("AddressToCheck_address"),
         QStringLiteral("CREATE TRIGGER AddressToCheck_address AFTER INSERT ON Address BEGIN %1 END")
             .arg(checkAddress(QStringLiteral("new.AddressKey")))},
        {QStringLiteral("AddressToCheck_addressKey"),
         QStringLiteral(
             "CREATE TRIGGER AddressToCheck_addressKey AFTER UPDATE OF AddressKey ON Address BEGIN %1 END")
             .arg(checkAddress(QStringLiteral("new.AddressKey")))},
    };
    for (const QString& table : {QStringLiteral("Contact"), QStringLiteral("Company")}) {
        g.objects.push_back(
            {QStringLiteral("AddressToCheck_%1Delete").arg(table.toLower()),
             QStringLiteral("CREATE TRIGGER AddressToCheck_%1Delete AFTER DELETE ON %2 WHEN "
                            "old.AddressKey IS NOT NULL BEGIN %3 END")
                 .arg(table.toLower(), table, checkAddress(QStringLiteral("old.AddressKey")))});
        g.objects.push_back(
            {QStringLiteral("AddressToCheck_%1Update").arg(table.toLower()),
             QStringLiteral("CREATE TRIGGER AddressToCheck_%1Update AFTER UPDATE OF AddressKey ON "
                            "%2 WHEN old.AddressKey IS NOT NULL BEGIN %3 END")
                 .arg(table.toLower(), table, checkAddress(QStringLiteral("old.AddressKey")))});
    }
    // Every address may be unused when the list begins.
    g.fill = {QStringLiteral("INSERT INTO AddressToCheck(AddressKey) SELECT AddressKey FROM Address")};
    return g;
}

std::vector<Group> groups() {
    std::vector<Group> all;
    for (const auto& [name, sql] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ContactAddress", "CREATE INDEX ContactAddress ON Contact(AddressKey)"},
             {"CompanyAddress", "CREATE INDEX CompanyAddress ON Company(AddressKey)"},
             {"EventContact", "CREATE INDEX EventContact ON Event(ContactKey)"},
             {"EventCompany", "CREATE INDEX EventCompany ON Event(CompanyKey)"},
             {"EventPosition", "CREATE INDEX EventPosition ON Event(PositionKey)"},
             {"CProfileCompany", "CREATE INDEX CProfileCompany ON CProfile(CompanyKey)"},
             {"JProfileCompany", "CREATE INDEX JProfileCompany ON JProfile(CompanyKey)"},
             {"JProfilePosition", "CREATE INDEX JProfilePosition ON JProfile(PositionKey)"},
             {"ContactByName", "CREATE INDEX ContactByName ON Contact(CompanyKey,FirstName,LastName) WHERE "
                               "FirstName IS NOT NULL"},
             {"PositionByTitle",
              "CREATE INDEX PositionByTitle ON Position(CompanyKey,Title) WHERE Title IS NOT NULL"},
             {"DocumentByName",
              "CREATE INDEX DocumentByName ON Document(Document) WHERE Document IS NOT NULL"},
             // The pipeline's pages in title order (the key, the rowid, breaks ties) and the hire tree's
             // positions company by company in title order: read through these, never sorted whole.
             {"PositionTitleOrder", "CREATE INDEX PositionTitleOrder ON Position(Title)"},
             {"PositionCompanyTitleOrder",
              "CREATE INDEX PositionCompanyTitleOrder ON Position(CompanyKey,Title)"},
         })
        all.push_back({{{QString::fromLatin1(name), QString::fromLatin1(sql)}}, {}});
    all.push_back(addressGroup());
    for (const FullText& f : fullTexts())
        all.push_back(fullTextGroup(f));
    return all;
}

TextIndex find(const QString& table, const QString& column, bool keyLists) {
    for (const FullText& f : fullTexts()) {
        if ((f.tokenizer == QLatin1String("ascii")) != keyLists) continue;
        if (f.table.compare(table, Qt::CaseInsensitive) != 0) continue;
        for (const QString& c : f.columns)
            if (c.compare(column, Qt::CaseInsensitive) == 0) return {f.name, c, f.rowKey};
    }
    return {};
}

// A full-text index whose triggers deferFullText() has swapped on this connection keeps its new rows in a
// table of the connection's own.
QString pendingTable(const FullText& f) {
    return f.name + QStringLiteral("_pending");
}

bool deferred(Connection& db, const FullText& f) {
    return !db.execute(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type='table' AND name=?"),
                       {pendingTable(f)})
                ->isEmpty();
}

bool indexed(Connection& db, const FullText& f) {
    return !db.execute(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"), {f.name})
                ->isEmpty();
}

} // namespace

void ensure(Connection& db) {
    QSet<QString> present;
    const RecordsetPtr names = db.execute(QStringLiteral("SELECT name FROM sqlite_master"));
    for (int row = 0; row < names->recordCount(); ++row)
        present.insert(names->at(row, 0).toString());
    std::vector<Group> missing;
    for (Group& g : groups()) {
        bool whole = true;
        for (const Object& o : g.objects)
            whole = whole && present.contains(o.name);
        if (!whole) missing.push_back(std::move(g));
    }
    if (missing.empty()) return;

    // All of it or nothing: a failure leaves the database as it was and goes to the caller as it was met.
    ConnectionTransaction tx(db);
    for (const Group& g : missing) {
        // A group that is there only in part is made again from nothing: a full-text index without one of
        // its triggers may have missed changes.
        for (auto o = g.objects.rbegin(); o != g.objects.rend(); ++o) {
            if (!present.contains(o->name)) continue;
            const QString kind = o->sql.section(QLatin1Char(' '), 1, 1);
            db.execute(QStringLiteral("DROP %1 IF EXISTS \"%2\"")
                           .arg(kind == QLatin1String("VIRTUAL") ? QStringLiteral("TABLE") : kind, o->name));
        }
        for (const Object& o : g.objects)
            db.execute(o.sql);
        for (const QString& sql : g.fill)
            db.execute(sql);
    }
    tx.commit();
}

void dropFullText(Connection& db) {
    for (const FullText& f : fullTexts()) {
        for (const char* trigger : {"_insert", "_delete", "_update"})
            db.execute(QStringLiteral("DROP TRIGGER IF EXISTS \"%1%2\"").arg(f.name, QLatin1String(trigger)));
        db.execute(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(f.name));
    }
}

void settleAddressChecks(Connection& db) {
    db.execute(
        QStringLiteral("DELETE FROM AddressToCheck WHERE NOT EXISTS (SELECT 1 FROM Address WHERE "
                       "Address.AddressKey=AddressToCheck.AddressKey) OR EXISTS (SELECT 1 FROM Contact WHERE "
                       "Contact.AddressKey=AddressToCheck.AddressKey) OR EXISTS (SELECT 1 FROM Company WHERE "
                       "Company.AddressKey=AddressToCheck.AddressKey)"));
}

void suspendAddressChecks(Connection& db) {
    for (const Object& o : addressGroup().objects)
        if (o.sql.startsWith(QLatin1String("CREATE TRIGGER")))
            db.execute(QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(o.name));
    db.execute(QStringLiteral("DELETE FROM AddressToCheck"));
}

void resumeAddressChecks(Connection& db) {
    for (const Object& o : addressGroup().objects)
        if (o.sql.startsWith(QLatin1String("CREATE TRIGGER"))) db.execute(o.sql);
}

void deferFullText(Connection& db, const QStringList& tables) {
    for (const FullText& f : fullTexts()) {
        if (!tables.contains(f.table, Qt::CaseInsensitive) || !indexed(db, f) || deferred(db, f)) continue;
        const Group g = fullTextGroup(f);
        for (size_t i = 1; i < g.objects.size(); ++i)
            db.execute(QStringLiteral("DROP TRIGGER IF EXISTS main.\"%1\"").arg(g.objects[i].name));
        const QString pending = pendingTable(f);
        const QString cols = f.columns.join(QLatin1Char(','));
        // A row that was indexed before leaves the index with its old values, at once; a row the job
        // inserted is only noted, and is indexed as it stands at the end.
        const QString leave =
            QStringLiteral("INSERT INTO %1(%1,rowid,%2) SELECT 'delete',old.%3,%4 WHERE NOT "
                           "EXISTS (SELECT 1 FROM %5 WHERE id=old.%3); DELETE FROM %5 WHERE "
                           "id=old.%3;")
                .arg(f.name, cols, f.rowKey, prefixed(QStringLiteral("old."), f.columns), pending);
        const QString note =
            QStringLiteral("INSERT OR IGNORE INTO %1(id) VALUES(new.%2);").arg(pending, f.rowKey);
        const QString watched =
            f.rowKey == QLatin1String("rowid") ? cols : f.rowKey + QLatin1Char(',') + cols;
        for (const QString& sql :
             {QStringLiteral("CREATE TEMP TABLE %1(id INTEGER PRIMARY KEY)").arg(pending),
              QStringLiteral("CREATE TEMP TRIGGER %1_insert AFTER INSERT ON main.%2 BEGIN %3 END")
                  .arg(pending, f.table, note),
              QStringLiteral("CREATE TEMP TRIGGER %1_delete AFTER DELETE ON main.%2 BEGIN %3 END")
                  .arg(pending, f.table, leave),
              QStringLiteral("CREATE TEMP TRIGGER %1_update AFTER UPDATE OF %2 ON main.%3 BEGIN %4 %5 END")
                  .arg(pending, watched, f.table, leave, note)})
            db.execute(sql);
    }
}

void catchUpFullText(Connection& db) {
    for (const FullText& f : fullTexts()) {
        if (!deferred(db, f)) continue;
        const QString pending = pendingTable(f);
        const QString cols = f.columns.join(QLatin1Char(','));
        db.execute(
            QStringLiteral("INSERT INTO main.%1(rowid,%2) SELECT %3,%2 FROM main.%4 WHERE %3 IN (SELECT id "
                           "FROM temp.%5)")
                .arg(f.name, cols, f.rowKey, f.table, pending));
        for (const char* trigger : {"_insert", "_delete", "_update"})
            db.execute(QStringLiteral("DROP TRIGGER temp.%1%2").arg(pending, QLatin1String(trigger)));
        db.execute(QStringLiteral("DROP TABLE temp.%1").arg(pending));
        const Group g = fullTextGroup(f);
        for (size_t i = 1; i < g.objects.size(); ++i)
            db.execute(g.objects[i].sql);
    }
}

TextIndex keywordIndex(const QString& table, const QString& column) {
    return find(table, column, false);
}

TextIndex keyListIndex(const QString& table, const QString& column) {
    return find(table, column, true);
}

QString phraseQuery(const QString& column, const QString& phrase) {
    return QLatin1Char('{') + column + QStringLiteral("} : \"") +
           QString(phrase).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace DerivedSchema
