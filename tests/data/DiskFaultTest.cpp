// Every whole-record save and import on a failing disk. For each save, the file-system call number n of
// the save fails in turn (one I/O error at n; and a disk that fills up at n), and afterwards the database
// must pass SQLite's integrity check and hold exactly what it held before the save or what the same save
// writes on a sound disk, its indexes and triggers included: a save that reports success holds the whole
// save, one that reports failure holds nothing of it and has told the user why. A second connection opened
// afterwards must see the same.
#include "calendar/EventStore.h"
#include "data/CsvFile.h"
#include "data/DateText.h"
#include "data/Dox.h"
#include "data/MappedImport.h"
#include "data/OutAddress.h"
#include "data/OutCompany.h"
#include "data/OutContact.h"
#include "data/PimContactStore.h"
#include "data/Target.h"
#include "history/HistoryStore.h"
#include "pipeline/DocumentStore.h"
#include "pipeline/PipelineStore.h"
#include "planning/TargetStore.h"
#include "platform/PimContact.h"
#include "platform/ProgramFolder.h"
#include "profile/ProfileStore.h"
#include "records/CompanyStore.h"
#include "records/ContactStore.h"
#include "records/PositionStore.h"
#include "tests/data/DatabaseContent.h"
#include "tests/data/QueryFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/FaultVfs.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using Snapshot = QMap<QString, QStringList>;

// Every row of every table, and the schema: the restore and the imports drop or pause indexes and
// triggers inside their transaction, and a failed run must leave every one of them as it was.
Snapshot contentAndSchema(dataZQ& db) {
    Snapshot s = DatabaseContent::snapshot(db);
    s.insert(QStringLiteral("schema"), DatabaseContent::schema(db));
    return s;
}

// What a save tells: whether it reports success, and what the user is told besides the gateway's own
// messages (an import's summary).
struct Told {
    bool ok = false;
    QString message;
};

// The keys of the small database every save works on.
struct Keys {
    int acmeAddress = 0, acme = 0, delta = 0, ann = 0, bob = 0, dee = 0, engineer = 0, lead = 0,
        interview = 0, cv = 0, letter = 0;
};

// Acme with Ann (two history entries) and Bob, who lists Ann; Delta with Dee, who lists Ann and Bob and
// holds both documents; a position at each company listing the contacts; an interview of Ann's; both
// questionnaires of Acme; two targets and a company questionnaire.
Keys fill(QueryFixture& f) {
    Keys k;
    k.acmeAddress = f.add("Address", {{"Address1", "1 Quay"}, {"City", "Halifax"}, {"Country", "Canada"}});
    k.acme = f.add("Company", {{"Name", "Acme"}, {"AddressKey", k.acmeAddress}, {"EntryDate", "3/2/2004"}});
    const int deltaAddress = f.add("Address", {{"Address1", "9 Hill Road"}, {"Country", "USA"}});
    k.delta = f.add("Company", {{"Name", "Delta"}, {"AddressKey", deltaAddress}, {"EntryDate", "1/5/2005"}});
    const int annAddress = f.add("Address", {{"Address1", "4 Elm"}, {"Email1", "ann@acme.example"}});
    k.ann = f.add("Contact", {{"FirstName", "Ann"},
                              {"LastName", "Lee"},
                              {"CompanyKey", k.acme},
                              {"AddressKey", annAddress},
                              {"EntryDate", "3/2/2004"}});
    k.bob = f.add("Contact", {{"FirstName", "Bob"},
                              {"LastName", "Ray"},
                              {"CompanyKey", k.acme},
                              {"AddressKey", f.add("Address", {{"Address1", "5 Elm"}})},
                              {"ContactList", QString::number(k.ann)}});
    k.cv = f.add("Document", {{"Document", "CV"}, {"Path", "/home/cv.odt"}, {"CreationDate", "3/1/2004"}});
    k.letter = f.add("Document",
                     {{"Document", "Letter"}, {"Path", "/home/letter.odt"}, {"CreationDate", "3/1/2004"}});
    k.dee = f.add("Contact", {{"FirstName", "Dee"},
                              {"LastName", "Fox"},
                              {"CompanyKey", k.delta},
                              {"AddressKey", f.add("Address", {{"Address1", "8 Oak"}})},
                              {"ContactList", QString("%1,%2").arg(k.ann).arg(k.bob)},
                              {"DocumentList", QString("%1,%2").arg(k.cv).arg(k.letter)}});
    for (int n : {1, 2})
        f.add("History", {{"HistoryKey", QString("%1-%2").arg(k.ann).arg(n)},
                          {"ContactKey", k.ann},
                          {"ContactCount", n},
                          {"ContactDate", QString("3/%1/2004").arg(n)},
                          {"Topic", "call"}});
    k.engineer = f.add("Position", {{"Title", "Engineer"},
                                    {"CompanyKey", k.acme},
                                    {"ContactList", QString::number(k.ann)},
                                    {"InfoFollow", "12/31/1999"},
                                    {"SentResume", "12/31/1999"}});
    k.lead = f.add("Position", {{"Title", "Lead"},
                                {"CompanyKey", k.delta},
                                {"ContactList", QString("%1,%2").arg(k.ann).arg(k.bob)}});
    k.interview = f.add("Event", {{"Event", "Interview"},
                                  {"EventDate", "3/9/2004"},
                                  {"CompanyKey", k.acme},
                                  {"ContactKey", k.ann},
                                  {"PositionKey", k.engineer}});
    f.add("CProfile", {{"CompanyKey", k.acme}, {"QAns", "#1#2#"}, {"PR", 5}, {"QCount", 2}});
    f.add("JProfile", {{"PositionKey", k.engineer}, {"CompanyKey", k.acme}, {"PR", 2}});
    for (int n : {1, 2})
        f.add("Target", {{"TargetKey", n}, {"Name", QString("Target %1").arg(n)}, {"Flags", "0000"}});
    for (int n : {1, 2})
        f.add("Question", {{"QKey", n},
                           {"Question", QString("Question %1").arg(n)},
                           {"Answers", "#yes#no#"},
                           {"AnswerCount", 2},
                           {"AnswerPref", 1},
                           {"ProfileType", 0}});
    return k;
}

History entry(int contact, int day, const QString& returnCall, const QString& docs) {
    History h;
    h.ContactKey = contact;
    h.ContactDate = QDate(2004, 3, day);
    h.NextCall = h.ContactDate.addDays(7);
    h.topic = QStringLiteral("talk %1").arg(day);
    h.medium = QStringLiteral("Phone");
    h.ReturnCall = returnCall;
    h.DocXfer = docs;
    return h;
}

// The staging records of the PIM import, kept alive for the store.
struct Staged {
    OutAddress business, own;
    OutCompany company;
    OutContact contact;
    Staged(const QString& companyName, const QString& first, const QString& last) {
        business.setOAddress(companyName + QStringLiteral(" Street 1"));
        business.setOCity(QStringLiteral("Boston"));
        company.setOCompanyName(companyName);
        own.setOAddress(QStringLiteral("2 Home Lane"));
        own.setOEmail1(first.toLower() + QStringLiteral("@example.org"));
        contact.setOFName(first);
        contact.setOLName(last);
    }
};

struct Save {
    const char* name;
    std::function<Told(dataZQ&, const Keys&)> run;
    // Work done once on the filled database before the sweep (the restore file).
    std::function<void(QueryFixture&, const Keys&)> prepare = {};
};

const Save kSaves[] = {
    {"ContactSave",
     [](dataZQ& db, const Keys& k) {
         ContactValues c;
         c.firstName = "Ann";
         c.lastName = "Lee-Hart";
         c.companyKey = k.acme;
         c.contactList = QString::number(k.bob);
         c.documentList = QString::number(k.cv);
         c.address.pendingAddress = "7 New Street\nFlat 2";
         c.address.pendingCity = "Halifax";
         return Told{ContactStore(db).save(c, k.ann).has_value(), {}};
     }},
    {"CompanySave",
     [](dataZQ& db, const Keys& k) {
         CompanyValues c;
         c.name = "Acme Works";
         c.industry = "Shipping";
         c.address = "2 Quay\nDock 4";
         c.city = "Halifax";
         return Told{CompanyStore(db).save(c, k.acme).has_value(), {}};
     }},
    {"CompanyRemoval",
     [](dataZQ& db, const Keys& k) {
         return Told{CompanyStore(db).remove(k.acme), {}};
     }},
    {"PositionSave",
     [](dataZQ& db, const Keys& k) {
         PositionValues p;
         p.title = "Senior Engineer";
         p.entryDate = "3/2/2004";
         p.companyKey = k.acme;
         p.contactList = QString::number(k.ann);
         p.steps = {{"3/3/2004", 5}, {"3/4/2004", 5}};
         return Told{PositionStore(db).save(p, k.engineer).has_value(), {}};
     }},
    {"EventSave",
     [](dataZQ& db, const Keys& k) {
         EventRow row;
         row.event = "Second interview";
         row.eventDate = "3/12/2004";
         row.eventTime = "10:00";
         row.ampm = "AM";
         row.companyKey = k.delta;
         row.contactKey = k.dee;
         row.eventType = "Event";
         const PlaceholderPosition placeholder{"Position 36000", "3/8/2024", QString::number(k.dee), k.delta};
         return Told{EventStore(db).save(row, k.interview, placeholder).has_value(), {}};
     }},
    {"PipelineStep",
     [](dataZQ& db, const Keys& k) {
         return Told{PipelineStore(db).writeStep(k.engineer, "Interview", "3/8/2024", 6), {}};
     }},
    {"HistorySave",
     [](dataZQ& db, const Keys& k) {
         const QList<History> entries{entry(k.ann, 4, "Follow-up", "0"), entry(k.ann, 1, "Other", "0"),
                                      entry(k.ann, 6, "Other", "1"), entry(k.ann, 8, "Other", "0")};
         return Told{HistoryStore(db).save(k.ann, entries), {}};
     }},
    {"DocumentList",
     [](dataZQ& db, const Keys& k) {
         auto letter = std::make_shared<Dox>();
         letter->docName = "Letter";
         letter->docPath = "/home/letter-2.odt";
         letter->docKey = k.letter;
         auto portfolio = std::make_shared<Dox>();
         portfolio->docName = "Portfolio";
         portfolio->docPath = "/home/portfolio.pdf";
         return Told{DocumentStore(db).rewrite({letter, portfolio}, {k.cv}).has_value(), {}};
     }},
    {"TargetList",
     [](dataZQ& db, const Keys&) {
         QList<std::shared_ptr<Target>> targets;
         for (const char* name : {"Target 2", "Orbit", "Target 1"}) {
             targets << std::make_shared<Target>();
             targets.last()->TargetName = name;
             targets.last()->Flags = "1000";
         }
         return Told{TargetStore(db).save(targets), {}};
     }},
    {"QuestionnaireRewrite",
     [](dataZQ& db, const Keys&) {
         QList<QuestionTemplate::Question> questions;
         for (int n = 1; n <= 3; ++n)
             questions.append({QStringLiteral("Asked %1").arg(n), QStringLiteral("1"), {"low", "high"}});
         return Told{ProfileStore(db).savePreferences(0, questions, {2, 1, 0}), {}};
     }},
    {"CompanyProfile",
     [](dataZQ& db, const Keys& k) {
         return Told{ProfileStore(db).saveProfile({0, k.acme, k.acme, "#2#1#", 1, 2}, QDate(2024, 3, 8)), {}};
     }},
    {"CommaSeparatedImport",
     [](dataZQ& db, const Keys&) {
         const CsvFile::Records records = CsvFile::parse(
             "Acme,Cy,Ng,5 Pier\r\nOrbit,Eve,Stone,6 Ring Road\r\nNova,Fay,Hill,7 Star Way\r\n");
         MappedImport import(db, {{"Address1:4"}, {"FirstName:2", "LastName:3"}, {"Name:1"}});
         const MappedImport::Result result = import.run(records, 1, 3);
         return Told{result.failure.isEmpty() && result.refused.empty(), MappedImport::summary(result)};
     }},
    {"PimImport",
     [](dataZQ& db, const Keys&) {
         Staged orbit("Orbit", "Eve", "Stone"), acme("Acme", "Cy", "Ng");
         const PimContactStore::Result result =
             PimContactStore(db).storeStaged({{&orbit.business, &orbit.company, &orbit.own, &orbit.contact},
                                              {&acme.business, &acme.company, &acme.own, &acme.contact}});
         QString told = result.failure;
         for (const PimContactStore::Failure& f : result.failed)
             told += f.name + QStringLiteral(": ") + f.reason + QLatin1Char('\n');
         return Told{result.failure.isEmpty() && result.failed.empty(), told};
     }},
    {"PimDirectImport",
     [](dataZQ& db, const Keys&) {
         platform::PimContact item;
         item.FirstName = "Eve";
         item.LastName = "Stone";
         item.FullName = "Eve Stone";
         item.CompanyName = "Orbit";
         item.BusinessAddress = "1 Ring Road";
         item.HomeAddress = "2 Home Lane";
         QString reason;
         const bool stored = PimContactStore(db).storeDirect(item, &reason).has_value();
         return Told{stored, reason};
     }},
    {"XmlRestore",
     [](dataZQ& db, const Keys&) {
         return Told{db.importXML(platform::programFolder() + "/restore.xml"), {}};
     },
     [](QueryFixture& f, const Keys& k) {
         ASSERT_TRUE(f.db.createXML("restore.xml", true));
         // What the restore undoes: a removed contact, a new company, a changed position.
         ASSERT_TRUE(f.db.execQuery("DELETE FROM Contact WHERE ContactKey=?", {k.bob}));
         f.add("Company", {{"Name", "Orbit"}});
         ASSERT_TRUE(f.db.execQuery("UPDATE Position SET Title='Chief' WHERE PositionKey=?", {k.lead}));
     }},
};

// The calls of one save where a fault is tried: every call, or a sample of a save that makes many (evenly
// spread, and every one of its last calls, where the commit is).
QList<int> faultPoints(int calls) {
    constexpr int kEvery = 240;
    constexpr int kSpread = 60;
    constexpr int kLast = 30;
    QList<int> points;
    if (calls <= kEvery || qEnvironmentVariableIsSet("ZQ_FULL_FAULT_SWEEP")) {
        for (int n = 1; n <= calls; ++n)
            points << n;
        return points;
    }
    for (int i = 0; i < kSpread; ++i)
        points << 1 + static_cast<int>(qint64(i) * (calls - kLast) / kSpread);
    for (int n = calls - kLast + 1; n <= calls; ++n)
        points << n;
    return points;
}

// A copy of the database file, made and put back through a connection of its own.
void copyDatabase(const QString& from, const QString& to) {
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    ASSERT_EQ(sqlite3_open_v2(from.toUtf8().constData(), &source, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_open_v2(to.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr),
              SQLITE_OK);
    sqlite3_backup* copy = sqlite3_backup_init(target, "main", source, "main");
    ASSERT_NE(copy, nullptr) << sqlite3_errmsg(target);
    EXPECT_EQ(sqlite3_backup_step(copy, -1), SQLITE_DONE);
    EXPECT_EQ(sqlite3_backup_finish(copy), SQLITE_OK);
    sqlite3_close(source);
    sqlite3_close(target);
}

void PrintTo(const Save& save, std::ostream* out) {
    *out << save.name;
}

QString shownText(const MessageRecorder& rec) {
    QString text;
    for (const MessageRecorder::Shown& s : rec.shown)
        text += QLatin1Char('\n') + s.text;
    return text;
}

class DiskFault : public testing::TestWithParam<Save> {
protected:
    FaultVfs vfs; // before the database opens
    QueryFixture f;
    FakePlatform fake;
};

TEST_P(DiskFault, EveryFailedCallLeavesTheDatabaseBeforeOrAfterTheSave) {
    const Save& save = GetParam();
    fake.clock.set(QDateTime(QDate(2024, 3, 8), QTime(10, 0)));
    const Keys k = fill(f);
    if (save.prepare) save.prepare(f, k);
    if (testing::Test::HasFatalFailure()) return;
    const QString original = f.env.file("original.db");
    copyDatabase(f.env.databasePath(), original);
    const Snapshot before = contentAndSchema(f.db);

    // Each attempt starts from the same file, which the program's connection reads afresh.
    const auto attempt = [&](FaultVfs::Fault fault, int at) {
        copyDatabase(original, f.env.databasePath());
        f.rec.shown.clear();
        vfs.arm(fault, at);
        const Told told = save.run(f.db, k);
        vfs.disarm();
        return told;
    };

    // The save on a sound disk: what it writes, and how many file-system calls it makes.
    const Told sound = attempt(FaultVfs::Fault::None, 0);
    const int calls = vfs.calls();
    ASSERT_TRUE(sound.ok) << sound.message.toStdString() << shownText(f.rec).toStdString();
    const Snapshot after = contentAndSchema(f.db);
    ASSERT_NE(DatabaseContent::difference(before, after), "");
    // The count is exact: a fault one call further is never met.
    ASSERT_TRUE(attempt(FaultVfs::Fault::IoError, calls + 1).ok);
    ASSERT_FALSE(vfs.struck());
    ASSERT_EQ(vfs.calls(), calls);

    int tried = 0, failures = 0;
    const QList<int> points = faultPoints(calls);
    for (const FaultVfs::Fault fault : {FaultVfs::Fault::IoError, FaultVfs::Fault::DiskFull}) {
        for (const int at : points) {
            const char* kind = fault == FaultVfs::Fault::IoError ? "I/O error" : "full disk";
            SCOPED_TRACE(testing::Message() << kind << " at call " << at << " of " << calls);
            const Told told = attempt(fault, at);
            ++tried;

            EXPECT_EQ(f.scalar("PRAGMA integrity_check").toString(), "ok");
            const Snapshot now = contentAndSchema(f.db);
            {
                dataZQ second;
                EXPECT_EQ(DatabaseContent::difference(now, contentAndSchema(second)), "");
            }
            if (told.ok) {
                EXPECT_EQ(DatabaseContent::difference(after, now), "") << "reported as saved";
            } else {
                ++failures;
                EXPECT_TRUE(vfs.struck());
                EXPECT_EQ(DatabaseContent::difference(before, now), "")
                    << "reported as not saved; the " << vfs.failedCall() << " failed";
                // The user is told why, in SQLite's words for the failed call.
                const QString shown = told.message + shownText(f.rec);
                const QString reason = QString::fromUtf8(sqlite3_errstr(vfs.injected()));
                EXPECT_TRUE(shown.contains(reason))
                    << "no \"" << reason.toStdString() << "\" in: " << shown.toStdString();
            }
            if (testing::Test::HasFailure()) return;
        }
    }
    std::printf("[ faults   ] %s: %d calls, %d fault points tried, %d saves failed\n", save.name, calls,
                tried, failures);
}

INSTANTIATE_TEST_SUITE_P(Stores, DiskFault, testing::ValuesIn(kSaves),
                         [](const testing::TestParamInfo<Save>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
