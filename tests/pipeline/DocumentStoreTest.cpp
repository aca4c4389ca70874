// The document repository's rewrite and field savers against a real database file, without a window.
#include "pipeline/DocumentStore.h"
#include "data/Dox.h"
#include "tests/data/DatabaseContent.h"
#include "tests/data/QueryFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The key 0 stands for a document that has no row yet, as "doc61" and "letter.odt" below. The date
// is at midnight, which the store writes as the date alone, "3/8/2024".
std::shared_ptr<Dox> dox(const QString& name, int key = 0) {
    auto d = std::make_shared<Dox>();
    d->docName = name;
    d->docKey = key;
    d->docType = "Resume";
    d->style = "100000000000";
    d->dateEntry = QDateTime(QDate(2024, 3, 8), QTime(0, 0));
    return d;
}

// Three stored documents and contacts whose lists name them, among other items.
struct Repository : QueryFixture {
    QList<std::shared_ptr<Dox>> docs;
    int ann, bob, cy;
    Repository() {
        for (const char* name : {"cv.odt", "cover.odt", "sample.pdf"}) {
            const int key =
                add("Document", {{"Document", name}, {"CreationDate", "3/8/2024"}, {"Type", "Resume"}});
            docs << dox(name, key);
        }
        // Only the object gets the new date and the row keeps 3/8/2024, so a rewrite that shows
        // 3/9/2024 2:05:09 PM has taken its values from the objects and not from the old rows.
        docs[1]->dateEntry = QDateTime(QDate(2024, 3, 9), QTime(14, 5, 9));
        ann = add("Contact", {{"FirstName", "Ann"}, {"DocumentList", list({2})}});
        // Bob's list also holds an empty item and 77, a key none of the three documents has. Both
        // must come through a rewrite untouched.
        bob = add("Contact", {{"FirstName", "Bob"}, {"DocumentList", list({1, 2, 3}) + ",,77"}});
        cy = add("Contact", {{"FirstName", "Cy"}, {"DocumentList", "77"}});
        clearLog();
    }
    // The documents' keys at the given places (from 1), as a key list.
    QString list(const QList<int>& places) const {
        QStringList keys;
        // Places count from 1 and the list from 0, so list({2}) gives the key of docs[1],
        // "cover.odt".
        for (int p : places)
            keys << QString::number(docs[p - 1]->docKey);
        return keys.join(',');
    }
    QString documentList(int contact) {
        return scalar("SELECT DocumentList FROM Contact WHERE ContactKey=?", {contact}).toString();
    }
};

TEST(DocumentStore, RemovingRenumbersEveryDocumentAndEveryContactFollows) {
    Repository r;
    const int removed = r.docs[0]->docKey;
    const QList<std::shared_ptr<Dox>> kept{r.docs[1], r.docs[2]};
    // The first argument is what stays, in order, and the second the keys that go. The answer
    // holds the new keys in the order of the first, or nothing on failure, so it is asserted
    // before it is read.
    const std::optional<QList<int>> keys = DocumentStore(r.db).rewrite(kept, {removed});
    ASSERT_TRUE(keys);
    ASSERT_EQ(keys->size(), 2);
    // Ordering by key also shows that the new keys rise in the order the documents were given.
    EXPECT_EQ(
        r.column("SELECT ResumeKey || '|' || Document || '|' || CreationDate || '|' || Type FROM Document "
                 "ORDER BY ResumeKey"),
        (QStringList{QString("%1|cover.odt|3/9/2024 2:05:09 PM|Resume").arg(keys->at(0)),
                     QString("%1|sample.pdf|3/8/2024|Resume").arg(keys->at(1))}));
    // The three rows had keys 1 to 3 in the fresh table. No new key may repeat one of them, or an
    // item in a contact's list could mean either an old document or a new one.
    for (int k : *keys)
        EXPECT_FALSE(k == 1 || k == 2 || k == 3) << k;
    EXPECT_EQ(r.documentList(r.ann), QString::number(keys->at(0)));
    // The removed document's item becomes empty but its comma stays: "1,2,3,,77" turns into an
    // empty item, the two new keys, the empty item that was there and 77.
    EXPECT_EQ(r.documentList(r.bob), QString(",%1,%2,,77").arg(keys->at(0)).arg(keys->at(1)));
    EXPECT_EQ(r.documentList(r.cy), "77");
    EXPECT_TRUE(r.rec.shown.isEmpty());
}

TEST(DocumentStore, ARepositoryOfAnySizeIsKeptWhole) {
    QueryFixture f;
    QList<std::shared_ptr<Dox>> docs;
    for (int i = 1; i <= 60; ++i)
        docs << dox(QString("doc%1").arg(i), f.add("Document", {{"Document", QString("doc%1").arg(i)}}));
    // The last document has no row, so one rewrite has to both renumber 60 rows and add a new one.
    docs << dox("doc61");
    const std::optional<QList<int>> keys = DocumentStore(f.db).rewrite(docs);
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->size(), 61);
    EXPECT_EQ(f.scalar("SELECT count(*) FROM Document").toInt(), 61);
    EXPECT_EQ(f.scalar("SELECT Document FROM Document WHERE ResumeKey=?", {keys->last()}).toString(),
              "doc61");
}

TEST(DocumentStore, AFailureAnywhereLeavesTableAndListsAsTheyWere) {
    // Each trigger stops the rewrite at another step: an insert, the delete, or the update of the
    // contacts. ABORT undoes only its own statement and leaves the transaction open, so earlier
    // steps still have to be rolled back. ROLLBACK ends the transaction itself, so the store meets
    // a failure with none left open.
    const char* triggers[] = {
        "BEFORE INSERT ON Document WHEN NEW.Document = 'sample.pdf' BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END",
        "BEFORE DELETE ON Document BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "BEFORE UPDATE ON Contact WHEN NEW.FirstName = 'Bob' BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "BEFORE UPDATE ON Contact BEGIN SELECT RAISE(ROLLBACK, 'refused'); END",
    };
    for (const char* trigger : triggers) {
        SCOPED_TRACE(trigger);
        // A new database for each trigger, since a trigger left from the round before would refuse
        // first.
        Repository r;
        ASSERT_TRUE(r.db.execQuery(QStringLiteral("CREATE TRIGGER refuse ") + trigger));
        const QMap<QString, QStringList> before = DatabaseContent::snapshot(r.db);
        r.docs << dox("letter.odt");
        EXPECT_FALSE(DocumentStore(r.db).rewrite(r.docs, {}));
        EXPECT_EQ(DatabaseContent::difference(before, DatabaseContent::snapshot(r.db)), "");
        // One failure gives one message, and it carries the database's own text.
        ASSERT_EQ(r.rec.shown.size(), 1);
        EXPECT_TRUE(r.rec.shown[0].text.contains("refused")) << r.rec.shown[0].text.toStdString();
    }
}

TEST(DocumentStore, FieldSaversWriteOneColumnOfOneRowByKey) {
    Repository r;
    using C = DocumentStore::Column;
    DocumentStore store(r.db);
    const int key = r.docs[1]->docKey;
    // The apostrophe shows that the text reaches the column as it is and does not end an SQL
    // string.
    EXPECT_TRUE(store.write(key, C::Notes, "it's final"));
    EXPECT_TRUE(store.write(key, C::Target, "Acme"));
    EXPECT_TRUE(store.write(key, C::Version, "3"));
    EXPECT_TRUE(store.write(key, C::Type, "Cover"));
    EXPECT_TRUE(store.write(key, C::Style, "000011000000"));
    EXPECT_TRUE(store.write(key, C::CreationDate, DocumentStore::creationDateText(r.docs[1]->dateEntry)));
    // No row has key 0, so a write that changes nothing answers false.
    EXPECT_FALSE(store.write(0, C::Notes, "nowhere"));
    // In SQL a NULL joined with || makes the whole line NULL, hence ifnull for the columns the
    // fixture leaves unset. The first and third rows are read too, to show that the writes touched
    // only the second.
    EXPECT_EQ(r.column("SELECT Document || '|' || ifnull(Notes,'') || '|' || ifnull(Target,'') || '|' || "
                       "ifnull(Version,'') || '|' || Type || '|' || ifnull(Style,'') || '|' || CreationDate "
                       "FROM Document ORDER BY ResumeKey"),
              (QStringList{"cv.odt||||Resume||3/8/2024",
                           "cover.odt|it's final|Acme|3|Cover|000011000000|3/9/2024 2:05:09 PM",
                           "sample.pdf||||Resume||3/8/2024"}));
}

} // namespace
