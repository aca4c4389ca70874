// Times the gateway on a generated campaign next to the sqlite3 shell running the same statements on the
// same file (the floor). Prints, per size: rows per second of the generator (written through the gateway)
// against the shell loading a dump of the same rows; and the time of getCompanyNames, getContactNames of
// one company, a contact re-key (updateContactSubset) and getKSearch over every text column of Contact,
// each against the same statements in the shell, with the ratio.
//
// Usage: query_bench [companies...]   (default 1000 10000)
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "data/Connection.h"
#include "data/MessagePresenter.h"
#include "data/Schema.h"
#include "data/dataZQ.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <tuple>

namespace {

using bench::CountingPresenter;
using bench::gatewaySeconds;
using bench::row;
using bench::seconds;
using bench::shellFloor;

QString sqlText(const QString& s) {
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

int runSize(int companies) {
    QTemporaryDir dir;
    const QString dbPath = bench::makeProgramFolder(dir);
    if (dbPath.isEmpty()) return 1;

    CountingPresenter presenter;
    setMessagePresenter(&presenter);
    int rows = 0;
    double genSeconds = 0, loadSeconds = 0;
    {
        dataZQ db;
        QElapsedTimer t;
        t.start();
        bench::fillThroughGateway(db, companies, 42, bench::Proportions{5, 10});
        genSeconds = seconds(t);
        for (const QString& table : Schema::tables())
            rows += db.getExecQueryRecords(QStringLiteral("SELECT COUNT(*) FROM ") + Schema::quoted(table))
                        ->rows()[0][0]
                        .toInt();
    }
    // Floor of the generator: the shell loading a dump of the same rows into a new file (fewer rounds
    // at the large sizes, where one takes minutes).
    loadSeconds = bench::shellReloadSeconds(dbPath, dir.filePath(QStringLiteral("fresh.db")),
                                            companies >= 50000 ? 1 : 3);
    if (loadSeconds <= 0) return 1;

    dataZQ db;
    const QStringList names = *db.getCompanyNames();
    const QString company = names[names.size() / 2];
    const int companyKey = db.getCompanyKey(company, false);
    const QList<int> contactKeys = *db.getContactKeys(companyKey);
    const int contact = contactKeys.first();
    const int spare = 2000000000;
    QStringList textColumns;
    for (const auto& r :
         db.getExecQueryRecords(QStringLiteral("SELECT name, type FROM pragma_table_info('Contact')"))
             ->rows())
        if (r[1].toString() == QLatin1String("TEXT")) textColumns << r[0].toString();

    std::printf("\n%d companies: %d rows, database %.1f MB\n", companies, rows,
                static_cast<double>(QFileInfo(dbPath).size()) / 1e6);
    std::printf("  %-44s %12s %12s %9s\n", "", "gateway", "sqlite3", "ratio");
    // Rows per second: the ratio is floor / gateway, so above 1 means slower here too.
    std::printf("  %-44s %12.0f %12.0f %8.2fx  rows/s (ratio: shell rate / gateway rate)\n",
                "generate (execQuery + getLastKeyInTable)", rows / genSeconds, rows / loadSeconds,
                (rows / loadSeconds) / (rows / genSeconds));

    const int repeats = companies >= 10000 ? 10 : 50;
    row("getCompanyNames", 1e3 * gatewaySeconds([&](int) { db.getCompanyNames(); }, repeats),
        1e3 * shellFloor(dbPath, QStringLiteral("Select CompanyKey, Name from company order by name;\n"),
                         repeats),
        "ms per call");
    row("getContactNames (one company)", 1e3 * gatewaySeconds([&](int) { db.getContactNames(company); }, 200),
        1e3 * shellFloor(
                  dbPath,
                  QStringLiteral(
                      "Select * from company where name=%1;\nSelect * from Contact where companyKey=%2;\n")
                      .arg(sqlText(company))
                      .arg(companyKey),
                  200),
        "ms per call");
    // Re-keys alternate between the contact's key and a spare one, so every round moves the same rows.
    row("updateContactSubset (contact re-key)",
        1e3 * gatewaySeconds(
                  [&](int i) {
                      if (i % 2 == 0)
                          db.updateContactSubset(spare, contact);
                      else
                          db.updateContactSubset(contact, spare);
                  },
                  20),
        1e3 *
            shellFloor(dbPath,
                       QStringLiteral("BEGIN;\nUpdate Event set ContactKey=%1 where ContactKey=%2;\n"
                                      "Update History set ContactKey=%1 where ContactKey=%2;\n"
                                      "Update History set HistoryKey=(%1 || '-' || ifnull(ContactCount, '')) "
                                      "where contactkey=%1;\nCOMMIT;\n"
                                      "BEGIN;\nUpdate Event set ContactKey=%2 where ContactKey=%1;\n"
                                      "Update History set ContactKey=%2 where ContactKey=%1;\n"
                                      "Update History set HistoryKey=(%2 || '-' || ifnull(ContactCount, '')) "
                                      "where contactkey=%2;\nCOMMIT;\n")
                           .arg(spare)
                           .arg(contact),
                       10) /
            2,
        "ms per re-key");
    QString searches;
    for (const QString& c : textColumns)
        searches += QStringLiteral("Select * FROM Contact where %1 LIKE '%soft%' ESCAPE '\\';\n")
                        .arg(Schema::quoted(c));
    row(qPrintable(QStringLiteral("getKSearch \"soft\", %1 text columns of Contact").arg(textColumns.size())),
        1e3 * gatewaySeconds(
                  [&](int) {
                      for (const QString& c : textColumns)
                          db.getKSearch(QStringLiteral("Contact"), c, QStringLiteral("soft"));
                  },
                  companies >= 10000 ? 3 : 10),
        1e3 * shellFloor(dbPath, searches, companies >= 10000 ? 3 : 10), "ms per search");
    // "soft" is in about one row of four of the generated texts; "Zyx" in none: the index pays off by
    // how few rows match.
    for (const auto& [table, column, term] :
         {std::tuple{QStringLiteral("History"), QStringLiteral("Details"), QStringLiteral("soft")},
          std::tuple{QStringLiteral("History"), QStringLiteral("Details"), QStringLiteral("Zyx")},
          std::tuple{QStringLiteral("Company"), QStringLiteral("Name"), QStringLiteral("soft")}}) {
        const int n = companies >= 10000 ? 5 : 20;
        const std::optional<QList<int>> found = db.getKSearch(table, column, term);
        row(qPrintable(QStringLiteral("getKSearch \"%1\", %2.%3 (%4 rows)")
                           .arg(term, table, column)
                           .arg(found ? found->size() : 0)),
            1e3 * gatewaySeconds([&](int) { db.getKSearch(table, column, term); }, n),
            1e3 * shellFloor(dbPath,
                             QStringLiteral("Select * FROM %1 where %2 LIKE '%%3%' ESCAPE '\\';\n")
                                 .arg(table, column, term),
                             n),
            "ms per search");
    }
    // The parts of a contact save that used to read whole tables: the purge of unused addresses and the
    // re-pointing of the key lists to a contact's new key. The floor runs the same look-ups as plain SQL
    // without the indexes (an anti-join over every address, a filter over every list).
    row("contact save's purge + key-list re-pointing",
        1e3 * gatewaySeconds(
                  [&](int i) {
                      const int from = i % 2 == 0 ? contact : spare, to = i % 2 == 0 ? spare : contact;
                      // In one transaction, as the save runs them.
                      dataZQ::Transaction tx(db);
                      db.purgeOrphanAddresses();
                      db.updateContactList(to, from, QStringLiteral("Contact"), 0);
                      db.updateContactList(to, from, QStringLiteral("Position"), 0);
                      db.updateDocList(to, from, QStringLiteral("Contact"), 0);
                      tx.commit();
                  },
                  20),
        1e3 *
            shellFloor(
                dbPath,
                QStringLiteral(
                    "BEGIN;\nSelect AddressKey FROM Address a WHERE NOT EXISTS (SELECT 1 FROM Contact WHERE "
                    "AddressKey=a.AddressKey) AND NOT EXISTS (SELECT 1 FROM Company WHERE "
                    "AddressKey=a.AddressKey);\n"
                    "Select ContactKey, ContactList FROM Contact WHERE instr(',' || ContactList || ',', "
                    "',%1,') > 0;\n"
                    "Select PositionKey, ContactList FROM Position WHERE instr(',' || ContactList || ',', "
                    "',%1,') > 0;\n"
                    "Select ContactKey, DocumentList FROM Contact WHERE instr(',' || DocumentList || ',', "
                    "',%1,') > 0;\nCOMMIT;\n")
                    .arg(contact),
                20),
        "ms per save");
    // What the indexes of saves and searches cost on disk (SQLite's page statistics).
    try {
        Connection stats;
        stats.open(dbPath);
        const RecordsetPtr r = stats.execute(QStringLiteral(
            "SELECT sum(CASE WHEN name LIKE '%Search%' OR name LIKE '%KeyLists%' OR name LIKE "
            "'AddressToCheck%' "
            "OR name IN ('ContactAddress','CompanyAddress','EventContact','ContactByName','PositionByTitle',"
            "'DocumentByName') THEN pgsize ELSE 0 END), sum(pgsize) FROM dbstat"));
        const double derived = r->at(0, 0).toDouble() / 1e6, all = r->at(0, 1).toDouble() / 1e6;
        std::printf("  database %.1f MB, of which the indexes of saves and searches %.1f MB (+%.0f%%)\n", all,
                    derived, 100.0 * derived / std::max(all - derived, 1e-9));
    } catch (const DbError& e) {
        std::printf("  index sizes not measured: %s\n", qPrintable(e.description));
    }
    setMessagePresenter(nullptr);
    if (presenter.shown) {
        std::fprintf(stderr, "%d error messages were shown\n", presenter.shown);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QList<int> sizes = bench::sizesFrom(argc, argv, {1000, 10000});
    std::printf("Gateway against the sqlite3 shell on the same file (best of 3 rounds).\n");
    for (int n : sizes)
        if (int rc = runSize(n)) return rc;
    return 0;
}
