// A restore or an import settles the address check list in its own transaction, so the first save after
// it has no more addresses to look at than any other save. What that save leaves must be what it left
// when it looked at every address the job had put on the list.
#include "data/CsvFile.h"
#include "data/MappedImport.h"
#include "records/ContactStore.h"
#include "tests/data/DatabaseContent.h"
#include "tests/data/QueryFixture.h"
#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

namespace {

// Acme with its address, Ann and Bob with their own, and an address nobody uses that no purge has
// deleted yet.
struct Campaign : QueryFixture {
    FakePlatform fake;
    Campaign() {
        fake.clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        const int acme =
            add("Company", {{"Name", "Acme"}, {"AddressKey", add("Address", {{"Address1", "1 Quay"}})}});
        for (const char* name : {"Ann", "Bob"})
            add("Contact", {{"FirstName", name},
                            {"LastName", "Lee"},
                            {"CompanyKey", acme},
                            {"AddressKey", add("Address", {{"Address1", QString(name) + " Street"}})}});
        add("Address", {{"Address1", "nobody's"}});
        clearLog();
    }
    int checkList() { return scalar("SELECT count(*) FROM AddressToCheck").toInt(); }
};

struct Outcome {
    QMap<QString, QStringList> tables;
    QStringList log;
    int checkListAfterJob = 0;
};

// Runs the job on a new campaign, then saves Ann with an address of her own (her old one falls unused).
// withFullList puts every address on the check list before the save, as no job settles it.
Outcome jobThenSave(const std::function<void(Campaign&)>& job, bool withFullList) {
    Campaign c;
    job(c);
    Outcome out;
    out.checkListAfterJob = c.checkList();
    if (withFullList) c.db.execQuery("INSERT INTO AddressToCheck(AddressKey) SELECT AddressKey FROM Address");
    c.clearLog();
    ContactValues ann;
    ann.firstName = "Ann";
    ann.lastName = "Lee";
    ann.companyKey = c.scalar("SELECT CompanyKey FROM Company WHERE Name='Acme'").toInt();
    ann.address.pendingAddress = "2 Quay";
    EXPECT_TRUE(ContactStore(c.db).save(
        ann, c.scalar("SELECT ContactKey FROM Contact WHERE FirstName='Ann'").toInt()));
    out.tables = DatabaseContent::snapshot(c.db);
    for (const LogEntry& e : c.log())
        out.log << e.text;
    return out;
}

} // namespace

TEST(SaveAfterImport, ARestoreOrAnImportFollowedByASaveLeavesTheSameTablesAsBefore) {
    struct Job {
        const char* what;
        std::function<void(Campaign&)> run;
        int checkList; // the addresses the job leaves on the list: those no row uses
        int purged;    // the addresses the save then deletes
    };
    const std::vector<Job> jobs{
        {"restore",
         [](Campaign& c) {
             ASSERT_TRUE(c.db.createXML("restore.xml", true));
             ASSERT_TRUE(c.db.importXML(c.env.file("restore.xml")));
         },
         0, 1},
        {"merge of a backup",
         [](Campaign& c) {
             ASSERT_TRUE(c.db.createXML("restore.xml", true));
             c.db.execQuery("DELETE FROM Contact WHERE FirstName='Bob'");
             ASSERT_TRUE(c.db.importXML(c.env.file("restore.xml"), true));
         },
         2, 3},
        {"comma-separated import",
         [](Campaign& c) {
             const CsvFile::Records records = CsvFile::read("Zenith,Cy,Roe,Erie\nAcme,Dee,Fox,Salem\n");
             ASSERT_EQ(MappedImport(c.db, {{"City:4"}, {"FirstName:2", "LastName:3"}, {"Name:1"}})
                           .run(records, 1, 2)
                           .stored,
                       2);
         },
         1, 2},
    };
    for (const Job& job : jobs) {
        const Outcome settled = jobThenSave(job.run, false);
        const Outcome reference = jobThenSave(job.run, true);
        EXPECT_EQ(settled.checkListAfterJob, job.checkList) << job.what;
        EXPECT_EQ(DatabaseContent::difference(reference.tables, settled.tables), QString()) << job.what;
        EXPECT_EQ(settled.log, reference.log) << job.what;
        // The save purged Ann's old address and whatever else no row uses, each audited.
        EXPECT_EQ(settled.log.filter("Delete from Address").size(), job.purged) << job.what;
    }
}
