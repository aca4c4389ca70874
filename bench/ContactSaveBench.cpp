// Times the whole save of a contact (the contact screen's Update: a new Contact row and its recovery copy,
// the old row deleted, every reference re-pointed, unused addresses purged, in one transaction) on a
// generated campaign, next to the floor: the very statements the save ran, caught as SQLite ran them
// (with their values written in), replayed by the sqlite3 shell on a copy of the file as it was before
// that save. Prints, per size, the figure, the floor and their ratio, and the growth between sizes.
//
// Usage: contact_save_bench [companies...]   (default 1000 10000)
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "data/dataZQ.h"
#include "records/ContactStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// The statements the program's database runs while `catching` is set, as SQLite expands them. Left out:
// other files (the logs), the statements triggers run ("--" comments) and those the full-text index
// runs on its own tables ('main'. prefix), which the shell runs again by itself.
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

ContactValues valuesOf(dataZQ& db, int key) {
    const RecordsetPtr r = db.getExecQueryRecords(
        QStringLiteral(
            "SELECT FirstName, Middle, LastName, Title, AddressKey, Department, ReportsTo, HiringMgr, "
            "BestMedium, ContactTime, Notes, LastContact, ContactList, DocumentList, CompanyKey, "
            "ContactLevel FROM Contact WHERE ContactKey=?"),
        {key});
    const auto text = [&](int i) { return r->at(0, i).toString(); };
    ContactValues v;
    v.firstName = text(0);
    v.middle = text(1);
    v.lastName = text(2);
    v.title = text(3);
    v.addressKey = r->at(0, 4).toInt();
    v.department = text(5);
    v.reportsTo = text(6);
    v.hiringMgr = text(7);
    v.bestMedium = text(8);
    v.contactTime = text(9);
    v.notes = text(10);
    v.lastContact = text(11);
    v.contactList = text(12);
    v.documentList = text(13);
    v.companyKey = r->at(0, 14).toInt();
    v.contactLevel = r->at(0, 15).toInt();
    return v;
}

int number(dataZQ& db, const QString& sql, const QVariantList& params) {
    return db.getExecQueryRecords(sql, params)->at(0, 0).toInt();
}

struct Figures {
    double save = 0, floor = 0;
};

bool runSize(int companies, Figures& out) {
    QTemporaryDir dir;
    const QString dbPath = bench::makeProgramFolder(dir);
    if (dbPath.isEmpty() || !bench::fillCampaign(dbPath, companies, 42, bench::Proportions{5, 10}))
        return false;
    bench::CountingPresenter presenter;
    setMessagePresenter(&presenter);
    dataZQ db;
    // A contact in the middle of the table that another contact's list names.
    const int middle = number(db, QStringLiteral("SELECT max(ContactKey) / 2 FROM Contact"), {});
    int key =
        db.getExecQueryRecords(QStringLiteral("SELECT ContactList FROM Contact WHERE ContactKey >= ? AND "
                                              "ContactList <> '' LIMIT 1"),
                               {middle})
            ->at(0, 0)
            .toString()
            .section(QLatin1Char(','), 0, 0)
            .toInt();
    if (key == 0) key = middle;
    const ContactValues values = valuesOf(db, key);
    std::printf(
        "\n%d companies (database %.0f MB); contact %d: %d history rows, %d events, named in %d "
        "contact lists\n",
        companies, static_cast<double>(QFileInfo(dbPath).size()) / 1e6, key,
        number(db, QStringLiteral("SELECT count(*) FROM History WHERE ContactKey=?"), {key}),
        number(db, QStringLiteral("SELECT count(*) FROM Event WHERE ContactKey=?"), {key}),
        number(db,
               QStringLiteral("SELECT count(*) FROM Contact WHERE instr(',' || ContactList || ',', ',' "
                              "|| ? || ',') > 0"),
               {key}));

    // A first save, untimed, reads what the gateway keeps for later ones.
    std::optional<ContactStore::Saved> saved = ContactStore(db).save(values, key);
    if (!saved) return false;
    key = saved->contactKey;
    caughtFile = QFileInfo(dbPath).canonicalFilePath().toUtf8();
    const QString before = dir.filePath(QStringLiteral("before.db"));
    QFile::copy(dbPath, before);
    if (QFile f(before); f.open(QIODevice::ReadWrite)) ::fsync(f.handle()); // its writing is not timed

    // Saves of the same contact one after another, each under the key the last one gave it; the first
    // round's statements are caught for the floor.
    const int saves = companies >= 50000 ? 10 : 20;
    int round = 0;
    const bench::Timing t = bench::bestOfThree([&] {
        catching = round++ == 0;
        for (int i = 0; i < saves && saved; ++i) {
            saved = ContactStore(db).save(values, key);
            if (saved) key = saved->contactKey;
        }
        catching = false;
    });
    out.save = t.wall / saves;
    // The floor: the first round's saves replayed on copies of the file as it was before them.
    const QString script = caught.join(QStringLiteral(";\n")) + QStringLiteral(";\n");
    out.floor = bench::shellOnCopies(before, script, dir.filePath(QStringLiteral("copy.db"))) / saves;
    QFile::remove(before);
    QFile::remove(dir.filePath(QStringLiteral("copy.db")));

    std::printf("  %-44s %12s %12s %9s\n", "", "program", "sqlite3", "ratio");
    bench::row(qPrintable(QStringLiteral("contact save (%1 statements)").arg(caught.size() / saves)),
               out.save * 1e3, out.floor * 1e3, "ms per save");
    std::printf("  %-44s %12.3f %12s %9s  ms per save\n", "  its processor time", t.cpu / saves * 1e3, "-",
                "");
    caught.clear();
    return bench::finish(presenter) == 0 && saved.has_value();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QList<int> sizes = bench::sizesFrom(argc, argv, {1000, 10000});
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
    bench::printLoad();
    std::printf("Contact save against the sqlite3 shell running the same statements (best of 3 rounds).\n");
    QList<Figures> figures;
    for (int n : sizes) {
        Figures f;
        if (!runSize(n, f)) return 1;
        figures << f;
    }
    for (int i = 1; i < sizes.size(); ++i)
        std::printf("growth %d -> %d companies: save %.2fx, floor %.2fx\n", sizes[0], sizes[i],
                    figures[i].save / figures[0].save, figures[i].floor / figures[0].floor);
    std::printf("goals: under 20 ms at 10,000 companies; at 50,000 at most 1.5x the figure at 1,000\n");
    return 0;
}
