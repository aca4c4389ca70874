/*
 * Checks what the gateway's document and target readers return, and what they log, for full, null,
 * unreadable, missing and duplicate rows. The database tests follow one path: f.add writes rows,
 * clearLog drops what the setup logged, a reader runs through f.db, and logDiff compares the log
 * with the expected entries, an empty text meaning no difference. Expected entries are either
 * quiet, written to the log only, or shown to the user as well. Two tests build Dox and Target
 * objects directly and use no database.
 */
#include "data/DateText.h"
#include "data/Dox.h"
#include "data/Target.h"
#include "data/modClassIDGenerator.h"
#include "tests/data/QueryFixture.h"

#include <gtest/gtest.h>

TEST(Documents, LoadDoxReadsEveryRowAndANullNeverSpoilsTheList) {
    QueryFixture f;
    for (int i = 1; i <= 60; ++i)
        f.add("Document", {{"Document", QString("doc%1").arg(i)},
                           {"Version", "v2"},
                           {"Target", "Acme"},
                           {"Sent", i},
                           {"CreationDate", i == 2 ? "3/15/2026 2:05:09 PM" : "3/15/2026"},
                           {"Style", "100000000001"},
                           {"Notes", "n"},
                           {"Path", "/home/me/cv.odt"},
                           {"Type", "Resume"}});
    f.add("Document", {{"Document", "bare"}});
    // Here the values are present but cannot be read as a number or a date, unlike the row above,
    // which leaves those columns unset.
    f.add("Document", {{"Document", "odd"}, {"Sent", "many"}, {"CreationDate", "someday"}});
    f.clearLog();
    const auto docs = f.db.loadDox();
    ASSERT_TRUE(docs);
    ASSERT_EQ(docs->size(), 62);
    const Dox& first = *docs->at(0);
    EXPECT_EQ(first.docName, "doc1");
    EXPECT_EQ(first.version, "v2");
    EXPECT_EQ(first.Target, "Acme");
    EXPECT_EQ(first.sentCount, 1);
    EXPECT_EQ(first.dateEntry, QDateTime(QDate(2026, 3, 15), QTime(0, 0)));
    EXPECT_EQ(docs->at(1)->dateEntry, QDateTime(QDate(2026, 3, 15), QTime(14, 5, 9)));
    EXPECT_EQ(first.style, "100000000001");
    EXPECT_EQ(first.docNotes, "n");
    EXPECT_EQ(first.docPath, "/home/me/cv.odt");
    EXPECT_EQ(first.docType, "Resume");
    EXPECT_EQ(first.docKey, 1);
    EXPECT_EQ(docs->at(59)->docName, "doc60");
    // Indexes 60 and 61 are the rows "bare" and "odd", with keys 61 and 62. Null and unreadable
    // values end in the same defaults, count 0 and the zero date at midnight, and neither logs an
    // error.
    for (int i : {60, 61}) {
        const Dox& d = *docs->at(i);
        EXPECT_EQ(d.docKey, i + 1);
        EXPECT_EQ(d.sentCount, 0);
        EXPECT_EQ(d.dateEntry, QDateTime(DateText::kZeroDate, QTime(0, 0)));
        EXPECT_EQ(d.docPath, "");
    }
    EXPECT_EQ(f.logDiff({}), QString());

    f.db.delDox();
    EXPECT_EQ(f.scalar("SELECT count(*) FROM Document").toInt(), 0);
    // With no rows the reader gives back no list at all, not an empty one, so a caller must test
    // the result before using it.
    EXPECT_FALSE(f.db.loadDox());
    EXPECT_EQ(f.logDiff({quietly("DataZQ-LoadDox\r\nNo Document records found.")}), QString());
}

TEST(Documents, KeysNamesAndRows) {
    QueryFixture f;
    // Both rows have the same name under different keys, and its apostrophe must survive being
    // placed in the query text.
    for (int k : {4, 9})
        f.add("Document", {{"ResumeKey", k}, {"Document", "CV's final"}, {"Type", "Cover"}});
    f.clearLog();
    EXPECT_EQ(f.db.getDocumentKey("cv's FINAL", 1), 9); // the last of the same name
    EXPECT_EQ(f.db.getDocumentByKey(4), "CV's final");
    RecordsetPtr doc = f.db.getDocument(9);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->text("Type"), "Cover");
    EXPECT_EQ(f.logDiff({}), QString());

    // The level passed is 0, yet a name that is not found is still expected as a quiet entry; the
    // lookups by key below report a missing record with a shown one.
    EXPECT_EQ(f.db.getDocumentKey("Gone", 0), 0);
    EXPECT_EQ(f.logDiff({quietly("DataZQ-GetDocumentKey\r\nQuery: Select * from document where "
                                 "document='Gone' - No document found")}),
              QString());
    f.clearLog();
    EXPECT_EQ(f.db.getDocumentByKey(5), "");
    EXPECT_EQ(f.db.getDocument(5), nullptr);
    EXPECT_EQ(f.logDiff({shown("DataZQ-GetDocumentByKey\r\nQuery: Select * from document where resumeKey=5"),
                         shown("DataZQ-GetDocument - DocumentKey not found.")}),
              QString());
}

TEST(Documents, ContactsOfADocumentMatchWholeItems) {
    QueryFixture f;
    QList<int> contacts;
    // Key 5 stands alone, last, first and in the middle, then as a mere digit of 15, 51 and 55,
    // and finally after an empty item. A plain substring search would wrongly take the lists with
    // 15, 51 and 55.
    for (const char* list : {"5", "7,5", "5,9", "1,5,9", "15", "51", "2,55", "3,,5"})
        contacts << f.add("Contact", {{"FirstName", list}, {"DocumentList", list}});
    const int twelveTwo = f.add("Contact", {{"DocumentList", "12,2"}});
    f.add("Contact", {{"DocumentList", QVariant()}});
    f.clearLog();
    EXPECT_EQ(f.db.getContactKeyFromDocumentKey(5, 1),
              (QList<int>{contacts[0], contacts[1], contacts[2], contacts[3], contacts[7]}));
    EXPECT_EQ(f.db.getContactKeyFromDocumentKey(2, 1), (QList<int>{contacts[6], twelveTwo}));
    // No list holds 8, but there were lists to search, so the result is empty and nothing is
    // logged. The not-found entry appears once every list is blank, as after the update below.
    EXPECT_EQ(f.db.getContactKeyFromDocumentKey(8, 1), QList<int>{});
    EXPECT_EQ(f.logDiff({}), QString());
    f.db.execQuery("UPDATE Contact SET DocumentList=''");
    for (int level : {1, 0}) {
        f.clearLog();
        EXPECT_EQ(show(f.db.getContactKeyFromDocumentKey(5, level)), "[]");
        // The first member is true for a quiet entry: level 1 keeps the message from the user,
        // level 0 shows it.
        const Expected e{level == 1,
                         "DataZQ-GetContactKeyFromDocumentKey - No document keys found not found."};
        EXPECT_EQ(f.logDiff({e}), QString());
    }
}

TEST(Documents, EachDoxTakesASerialNumber) {
    // The serial counter is shared by the whole process, so without this reset the numbers would
    // depend on the tests run before.
    modClassIDGenerator::resetForTests();
    Dox a;
    Dox b;
    EXPECT_EQ(a.ClassDebugID(), 1);
    EXPECT_EQ(b.ClassDebugID(), 2);
    b.docName = "cv";
    const Dox c = b; // a new instance: the values, and a serial number of its own
    EXPECT_EQ(c.docName, "cv");
    EXPECT_EQ(c.ClassDebugID(), 3);
    EXPECT_EQ(a.dateEntry, QDateTime(DateText::kZeroDate, QTime(0, 0)));
    EXPECT_EQ(a.docKey, 0);
}

TEST(Targets, GetTargetsReadsEveryRowAndNullsReadAsEmpty) {
    QueryFixture f;
    // Rank runs against the key, from 59 down to 0, so finding T1 first shows that the list is not
    // in ascending rank order. Only row 7 has a null, in Sales.
    for (int i = 1; i <= 60; ++i)
        f.add("Target", {{"TargetKey", i},
                         {"Name", QString("T%1").arg(i)},
                         {"InDB", "Yes"},
                         {"Contacted", "No"},
                         {"Contacts", 2},
                         {"Positions", 3},
                         {"Flags", "1010"},
                         {"Business", "b"},
                         {"Industry", "i"},
                         {"Sector", "s"},
                         {"Type", "ty"},
                         {"Employees", "100"},
                         {"Sales", i == 7 ? QVariant() : "1M"},
                         {"ExecCEO", "Ann"},
                         {"Exec1", "e1"},
                         {"Exec2", "e2"},
                         {"Exec3", "e3"},
                         {"Exec4", "e4"},
                         {"BusinessUnits", "bu"},
                         {"Public", "Public"},
                         {"TargetURL", "http://t"},
                         {"Rank", 60 - i},
                         {"ProfileRank", "High"},
                         {"CompanyKey", 9},
                         {"EntryDate", "2/3/2026"}});
    f.clearLog();
    const auto targets = f.db.getTargets();
    ASSERT_TRUE(targets);
    ASSERT_EQ(targets->size(), 60);
    const Target& t = *targets->at(0);
    EXPECT_EQ(t.TargetName, "T1");
    EXPECT_EQ(t.TargetKey, 1);
    EXPECT_EQ(t.indb, "Yes");
    EXPECT_EQ(t.Contacted, "No");
    EXPECT_EQ(t.ContactCount, 2);
    EXPECT_EQ(t.PositionCount, 3);
    EXPECT_EQ(t.Flags, "1010");
    EXPECT_EQ(QStringList({t.Business, t.Industry, t.Sector, t.BizType, t.Employees, t.Sales}),
              (QStringList{"b", "i", "s", "ty", "100", "1M"}));
    EXPECT_EQ(QStringList({t.ExecCEO, t.Exec1, t.Exec2, t.Exec3, t.Exec4}),
              (QStringList{"Ann", "e1", "e2", "e3", "e4"}));
    EXPECT_EQ(QStringList({t.BizUnits, t.PubPriv, t.TargetURL, t.ProfileRank}),
              (QStringList{"bu", "Public", "http://t", "High"}));
    EXPECT_EQ(t.Rank, 59);
    EXPECT_EQ(t.CompanyKey, 9);
    // The stored text is month first: 2/3/2026 is 3 February.
    EXPECT_EQ(t.EntryDate, QDate(2026, 2, 3));
    EXPECT_EQ(targets->at(59)->TargetName, "T60");
    // Index 6 is row T7; its null Sales becomes empty text here and in the single reader below.
    EXPECT_EQ(targets->at(6)->Sales, "");
    EXPECT_EQ(f.db.getTargetByKey(7)->Sales, "");
    EXPECT_EQ(f.db.getTargetCount(), 60);
    EXPECT_EQ(f.logDiff({}), QString());
}

TEST(Targets, ReadersOfSingleTargets) {
    QueryFixture f;
    f.add("Target", {{"TargetKey", 3}, {"Name", "Acme"}, {"Rank", 1}});
    f.add("Target", {{"TargetKey", 3}, {"Name", "Brightsoft"}, {"Rank", 2}});
    f.clearLog();
    EXPECT_EQ(f.db.getTargetByKey(3)->TargetName, "Acme"); // the first row of the key
    // The name as the caller wrote it, matched as the database compares names.
    EXPECT_EQ(f.db.getTargetName("ACME"), "ACME");
    EXPECT_EQ(f.logDiff({}), QString());

    // An empty table is no failure: each reader answers with its own empty value and leaves one
    // quiet entry.
    f.db.execQuery("DELETE FROM Target");
    f.clearLog();
    EXPECT_FALSE(f.db.getTargets());
    EXPECT_EQ(f.db.getTargetCount(), 0);
    EXPECT_EQ(f.db.getTargetByKey(1), nullptr);
    EXPECT_EQ(f.db.getTargetName("O'Hara"), "");
    EXPECT_EQ(f.logDiff({quietly("DataZQ-getTargets\r\nNo Target Companies records found."),
                         quietly("DataZQ-GetTargetCount\r\nQuery: Select * from Target - No contacts found."),
                         quietly("DataZQ-getTargetByKey\r\nNo Target Companies records found."),
                         quietly("DataZQ-getTargetName\r\nNo Target Companies records found.")}),
              QString());
    // A missing table makes the query itself fail, which is shown to the user, while getTargets
    // returns the same as for no rows. Only the log tells the two cases apart.
    f.db.execQuery("DROP TABLE Target");
    f.clearLog();
    EXPECT_FALSE(f.db.getTargets());
    EXPECT_EQ(f.logDiff({shown("DataZQ-GetTargets\r\nQuery: Select * from Target")}), QString());
}

TEST(Targets, ExecutivesFillFiveSlots) {
    Target t;
    // Slots outside 1 to 5 are ignored and leave the record unchanged.
    for (int slot : {0, 6, -1})
        t.AddExec("nobody", slot);
    EXPECT_EQ(QStringList({t.ExecCEO, t.Exec1, t.Exec2, t.Exec3, t.Exec4}), QStringList(5, QString()));
    // Slot numbers run one ahead of the field names: slot 1 fills ExecCEO, slot 2 fills Exec1, and
    // slot 5 fills Exec4. Slot 6 has no field, so its text is dropped and Exec4 keeps its own.
    for (int slot = 1; slot <= 6; ++slot)
        t.AddExec(QString("Exec %1, Title").arg(slot), slot);
    EXPECT_EQ(
        QStringList({t.ExecCEO, t.Exec1, t.Exec2, t.Exec3, t.Exec4}),
        (QStringList{"Exec 1, Title", "Exec 2, Title", "Exec 3, Title", "Exec 4, Title", "Exec 5, Title"}));
    // The record never takes an executive text apart.
    t.setExec4Title("CFO");
    EXPECT_EQ(t.Exec4, "Exec 5, Title");
    EXPECT_EQ(t.retExecName(t.ExecCEO) + t.retExecTitle(t.ExecCEO) + t.retExecInDB(t.ExecCEO) +
                  t.retEName(t.ExecCEO) + t.retETitle(t.ExecCEO, 1) + t.retEinDB(t.ExecCEO),
              "");
    EXPECT_EQ(t.EntryDate, DateText::kZeroDate);
}
