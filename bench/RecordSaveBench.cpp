// Times the whole-record saves (contact, company, position, event and history, each as its store writes
// it in one transaction) on a generated campaign of 5 contacts per company and 10 history rows per
// contact, next to their floor: the very statements each save ran, caught as SQLite ran them (with their
// values written in) and run again through SQLite's C API in this process, on a copy of the file as it
// was before those saves, every value of every row fetched. Prints per size and save the wall and
// processor time of both and their ratio, and at the end the growth of each save's processor time over
// the first size.
// Goals: every save < 20 ms processor time at 50,000 companies and at most 1.5x its own time at 1,000.
//
// Usage: record_save_bench [companies...]   (default 1000 10000; or ZQ_BENCH_SIZES="1000 10000 50000")
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "calendar/EventStore.h"
#include "data/Connection.h"
#include "data/dataZQ.h"
#include "history/HistoryStore.h"
#include "records/CompanyStore.h"
#include "records/ContactStore.h"
#include "records/PositionStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// The statements the program's database file runs while `catching` is set, as SQLite expands them. Left
// out: other files (the logs), the statements triggers run ("--" comments) and those the full-text
// index runs on its own tables ('main'. prefix), which run again by themselves.
bool catching = false;
QByteArray caughtFile;
QStringList caught;

int traced(unsigned type, void*, void* p, void* text) {
    if (type != SQLITE_TRACE_STMT || !catching) return 0;
    auto* statement = static_cast<sqlite3_stmt*>(p);
    if (qstrncmp(static_cast<const char*>(text), "--", 2) == 0 ||
        caughtFile != sqlite3_db_filename(sqlite3_db_handle(statement), "main"))
        return 0;
    if (char* sql = sqlite3_expanded_sql(statement)) {
        if (!QByteArray(sql).contains("'main'.")) caught << QString::fromUtf8(sql);
        sqlite3_free(sql);
    }
    return 0;
}

int traceConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traced, nullptr);
    return SQLITE_OK;
}

RecordsetPtr row(dataZQ& db, const QString& sql, const QVariantList& params = {}) {
    RecordsetPtr r = db.getExecQueryRecords(sql, params);
    if (!r || r->isEmpty()) throw std::runtime_error(("no row: " + sql).toStdString());
    r->moveFirst();
    return r;
}

int number(dataZQ& db, const QString& sql, const QVariantList& params = {}) {
    return row(db, sql, params)->at(0, 0).toInt();
}

// One kind of save: a call that saves the record under its current key and moves on to the key the save
// gave it.
struct Save {
    const char* what;
    std::function<bool()> once;
};

ContactValues contactValues(dataZQ& db, int key) {
    const RecordsetPtr r = row(db, QStringLiteral("SELECT * FROM Contact WHERE ContactKey=?"), {key});
    ContactValues v;
    v.firstName = r->nzText("FirstName");
    v.middle = r->nzText("Middle");
    v.lastName = r->nzText("LastName");
    v.title = r->nzText("Title");
    v.addressKey = r->nzInt("AddressKey");
    v.department = r->nzText("Department");
    v.reportsTo = r->nzText("ReportsTo");
    v.hiringMgr = r->nzText("HiringMgr");
    v.bestMedium = r->nzText("BestMedium");
    v.contactTime = r->nzText("ContactTime");
    v.notes = r->nzText("Notes");
    v.lastContact = r->nzText("LastContact");
    v.contactList = r->nzText("ContactList");
    v.documentList = r->nzText("DocumentList");
    v.companyKey = r->nzInt("CompanyKey");
    v.contactLevel = r->nzInt("ContactLevel");
    return v;
}

CompanyValues companyValues(dataZQ& db, int key) {
    const RecordsetPtr r = row(db,
                               QStringLiteral("SELECT c.*, a.* FROM Company c JOIN Address a ON "
                                              "a.AddressKey=c.AddressKey WHERE c.CompanyKey=?"),
                               {key});
    CompanyValues v;
    v.name = r->nzText("Name");
    v.shortName = r->nzText("ShortName");
    v.industry = r->nzText("Industry");
    v.notes = r->nzText("Notes");
    v.address = r->nzText("Address1");
    v.city = r->nzText("City");
    v.state = r->nzText("State");
    v.zip = r->nzText("Zip");
    v.phone1 = r->nzText("Phone1");
    v.email1 = r->nzText("Email1");
    v.url1 = r->nzText("URL1");
    return v;
}

PositionValues positionValues(dataZQ& db, int key) {
    const RecordsetPtr r = row(db, QStringLiteral("SELECT * FROM Position WHERE PositionKey=?"), {key});
    PositionValues v;
    v.title = r->nzText("Title");
    v.entryDate = r->value("EntryDate");
    v.responsibilities = r->nzText("Responsibilities");
    v.qualifications = r->nzText("Qualifications");
    v.keyword = r->nzText("Keyword");
    v.notes = r->nzText("Notes");
    v.benefits = r->nzText("Benefits");
    v.location = r->nzText("Location");
    v.steps = PositionStore::carriedSteps(*r);
    v.offerStatus = r->nzText("OfferStatus");
    v.source = r->nzText("Source");
    v.contactList = r->nzText("ContactList");
    v.companyKey = r->nzInt("CompanyKey");
    v.expires = r->nzText("Expires");
    return v;
}

EventRow eventRow(dataZQ& db, int key) {
    const RecordsetPtr r = row(db, QStringLiteral("SELECT * FROM Event WHERE EventKey=?"), {key});
    EventRow e;
    e.event = r->nzText("Event");
    e.eventDate = r->nzText("EventDate");
    e.eventTime = r->nzText("EventTime");
    e.eventDuration = r->nzText("EventDuration");
    e.ampm = r->nzText("AMPM");
    e.description = r->nzText("Description");
    e.positionKey = r->nzInt("PositionKey");
    e.contactKey = r->nzInt("ContactKey");
    e.companyKey = r->nzInt("CompanyKey");
    e.medium = r->nzText("Medium");
    e.eventType = r->nzText("EventType");
    return e;
}

QList<History> historyOf(dataZQ& db, int contactKey) {
    QList<History> entries;
    const RecordsetPtr r = db.getHistoryByContactKey(contactKey);
    for (r->moveFirst(); !r->eof(); r->moveNext())
        entries << History::fromRow(*r);
    return entries;
}

struct Figures {
    QMap<QString, double> cpu; // processor ms per save, by kind
};

bool runSize(int companies, Figures& out) {
    QTemporaryDir dir;
    const QString dbPath = bench::makeProgramFolder(dir);
    if (dbPath.isEmpty() || !bench::fillCampaign(dbPath, companies, 42, bench::Proportions{5, 10}))
        return false;
    bench::CountingPresenter presenter;
    setMessagePresenter(&presenter);
    dataZQ db;
    caughtFile = QFileInfo(dbPath).canonicalFilePath().toUtf8();

    // Records in the middle of their tables; the contact is named in other contacts' lists.
    int company = number(db, QStringLiteral("SELECT max(CompanyKey) / 2 FROM Company"));
    int contact = row(db, QStringLiteral(
                              "SELECT ContactList FROM Contact WHERE ContactKey >= (SELECT max(ContactKey) / "
                              "2 FROM Contact) AND ContactList <> '' LIMIT 1"))
                      ->at(0, 0)
                      .toString()
                      .section(QLatin1Char(','), 0, 0)
                      .toInt();
    int position =
        number(db, QStringLiteral("SELECT PositionKey FROM Position WHERE CompanyKey=? LIMIT 1"), {company});
    int event = number(db, QStringLiteral("SELECT max(EventKey) / 2 FROM Event"));
    const int historyContact = number(db, QStringLiteral("SELECT max(ContactKey) / 3 FROM Contact"));
    const ContactValues contactV = contactValues(db, contact);
    const CompanyValues companyV = companyValues(db, company);
    const PositionValues positionV = positionValues(db, position);
    const EventRow eventV = eventRow(db, event);
    const QList<History> entries = historyOf(db, historyContact);
    std::printf(
        "\n%d companies (database %.0f MB): company %d, contact %d (%d history rows), position %d, event %d, "
        "history of contact %d (%lld rows)\n",
        companies, static_cast<double>(QFileInfo(dbPath).size()) / 1e6, company, contact,
        number(db, QStringLiteral("SELECT count(*) FROM History WHERE ContactKey=?"), {contact}), position,
        event, historyContact, static_cast<long long>(entries.size()));

    const std::vector<Save> saves{
        {"contact save",
         [&] {
             const auto saved = ContactStore(db).save(contactV, contact);
             if (saved) contact = saved->contactKey;
             return saved.has_value();
         }},
        {"company save",
         [&] {
             const auto saved = CompanyStore(db).save(companyV, company);
             if (saved) company = *saved;
             return saved.has_value();
         }},
        {"position save",
         [&] {
             PositionValues v = positionV;
             v.companyKey = company;
             const auto saved = PositionStore(db).save(v, position);
             if (saved) position = *saved;
             return saved.has_value();
         }},
        {"event save",
         [&] {
             const auto saved = EventStore(db).save(eventV, event, std::nullopt);
             if (saved) event = saved->eventKey;
             return saved.has_value();
         }},
        {"history save", [&] { return HistoryStore(db).save(historyContact, entries); }},
    };

    const int repeats = companies >= 50000 ? 10 : 20;
    std::printf("  %-40s %s\n", "(per save; program / floor)", "ms");
    const QString before = dir.filePath(QStringLiteral("before.db"));
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    const auto copied = [](const QString& from, const QString& to) {
        QFile::remove(to);
        QFile::copy(from, to);
        if (QFile f(to); f.open(QIODevice::ReadWrite)) ::fsync(f.handle()); // its writing is not timed
    };
    for (const Save& save : saves) {
        // A first save, untimed, reads what the gateway keeps for later ones.
        if (!save.once()) return false;
        // Each round of saves is set beside the statements it ran, run again on a copy of the file as it
        // was before that round; the best round of each.
        bench::Timing program, floor;
        int statements = 0;
        for (int round = 0; round < 3; ++round) {
            copied(dbPath, before);
            bool ok = true;
            catching = true;
            const double cpu = bench::cpuSeconds();
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < repeats && ok; ++i)
                ok = save.once();
            program.wall = std::min(program.wall, bench::seconds(t));
            program.cpu = std::min(program.cpu, bench::cpuSeconds() - cpu);
            catching = false;
            if (!ok) return false;
            copied(before, copy);
            Connection floorDb;
            floorDb.open(copy);
            const double floorCpu = bench::cpuSeconds();
            t.restart();
            bench::runStatements(floorDb, caught);
            floor.wall = std::min(floor.wall, bench::seconds(t));
            floor.cpu = std::min(floor.cpu, bench::cpuSeconds() - floorCpu);
            statements = static_cast<int>(caught.size()) / repeats;
            caught.clear();
        }
        bench::timingRow(qPrintable(QStringLiteral("%1 (%2 statements)").arg(save.what).arg(statements)),
                         {program.wall / repeats, program.cpu / repeats},
                         {floor.wall / repeats, floor.cpu / repeats}, 1e3, "ms");
        out.cpu[save.what] = program.cpu / repeats * 1e3;
    }
    QFile::remove(before);
    QFile::remove(copy);
    return bench::finish(presenter) == 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QList<int> sizes = bench::sizesFrom(argc, argv, {1000, 10000});
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
    bench::printLoad();
    std::printf("Whole-record saves beside the statements they ran, through the C API (best of 3 rounds).\n");
    QList<Figures> figures;
    for (int n : sizes) {
        Figures f;
        try {
            if (!runSize(n, f)) return 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        figures << f;
    }
    for (int i = 1; i < sizes.size(); ++i)
        for (auto it = figures[i].cpu.cbegin(); it != figures[i].cpu.cend(); ++it)
            std::printf("growth of processor time %d -> %d companies, %-14s %6.2fx (%.2f -> %.2f ms)\n",
                        sizes[0], sizes[i], qPrintable(it.key()), it.value() / figures[0].cpu.value(it.key()),
                        figures[0].cpu.value(it.key()), it.value());
    std::printf(
        "goals: every save < 20 ms processor time at 50,000 companies and at most 1.5x its time at 1,000\n");
    return 0;
}
