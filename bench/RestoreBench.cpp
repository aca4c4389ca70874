// The restore (importXML of a restore file that createXML wrote) of a large address book whose names
// repeat at the same companies, as a book imported twice holds them: every name of a company twice, the
// second of each pair written after all the first ones, each contact with an address and two history
// entries. Beside it, the floor: a book of the same size whose names are all different. Both are backed up
// and restored into the database they came from, as the Restore command does; the rows are counted before
// and after, and the restore is the better of two rounds.
// Goals: every contact and history entry comes back; the book of repeated names restores in about the
// floor's time, and twice the contacts in at most a little over twice the time.
//
// Usage: restore_bench [contacts...]   (default 10000 20000; ZQ_BENCH_SIZES as well)
#include "bench/BenchSupport.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace bench;

namespace {

const QStringList kFirst{QStringLiteral("Jan"),       QStringLiteral("Anna"),
                         QStringLiteral("Piotr"),     QStringLiteral("Małgorzata"),
                         QStringLiteral("Krzysztof"), QStringLiteral("Katarzyna"),
                         QStringLiteral("Tomasz"),    QStringLiteral("Agnieszka"),
                         QStringLiteral("Paweł"),     QStringLiteral("Ewa")};
const QStringList kLast{QStringLiteral("Nowak"),       QStringLiteral("Kowalski"),
                        QStringLiteral("Wiśniewski"),  QStringLiteral("Wójcik"),
                        QStringLiteral("Kowalczyk"),   QStringLiteral("Kamiński"),
                        QStringLiteral("Lewandowski"), QStringLiteral("Zieliński"),
                        QStringLiteral("Szymański"),   QStringLiteral("Woźniak")};
constexpr int kNamesPerCompany = 10;

// Fills the blank database: contacts / 20 companies of 10 names each, every name twice (twice = false: the
// second of each pair under a name of its own).
void fillBook(const QString& path, int contacts, bool twice) {
    Connection db;
    db.open(path);
    db.execute(QStringLiteral("BEGIN"));
    const auto address = [&](const QString& street) {
        db.execute(
            QStringLiteral("INSERT INTO Address(Address1,Address2,City,State,Zip,Country,Phone1,Phone2,"
                           "Phone3,Fax,Email1,Email2,URL1,URL2,EntryDate) "
                           "VALUES(?,'','Łódź','','90-001','Poland','','','','','','','','','1/2/2020')"),
            {street});
        return db.lastInsertRowId();
    };
    const int companies = std::max(1, contacts / (2 * kNamesPerCompany));
    QList<qint64> companyKeys;
    for (int c = 0; c < companies; ++c) {
        const qint64 a = address(QStringLiteral("ul. Piotrkowska %1").arg(c));
        db.execute(QStringLiteral("INSERT INTO Company(Name,ShortName,AddressKey,Industry,Notes,EntryDate) "
                                  "VALUES(?,'',?,'','','1/2/2020')"),
                   {QStringLiteral("Firma %1 sp. z o.o.").arg(c), a});
        companyKeys << db.lastInsertRowId();
    }
    int made = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int c = 0; c < companies && made < contacts; ++c)
            for (int n = 0; n < kNamesPerCompany && made < contacts; ++n, ++made) {
                const qint64 a = address(QStringLiteral("ul. Długa %1/%2").arg(made).arg(pass));
                const QString last = twice || pass == 0
                                         ? kLast[(c + n) % kLast.size()]
                                         : kLast[(c + n) % kLast.size()] + QString::number(made);
                db.execute(
                    QStringLiteral("INSERT INTO Contact(FirstName,Middle,LastName,Title,AddressKey,"
                                   "Department,ReportsTo,HiringMgr,BestMedium,ContactTime,Notes,EventKey,"
                                   "ContactList,DocumentList,CompanyKey,ContactLevel) "
                                   "VALUES(?,'',?,'',?,'','','','','',?,0,'','',?,0)"),
                    {kFirst[n], last, a, QStringLiteral("import %1").arg(pass + 1), companyKeys[c]});
                const qint64 key = db.lastInsertRowId();
                for (int h = 1; h <= 2; ++h)
                    db.execute(QStringLiteral("INSERT INTO History(HistoryKey,ContactKey,ContactCount,Medium,"
                                              "Length,Topic,Details,Location,\"Return\",NextCall,ContactDate,"
                                              "DocumentXfer) VALUES(?,?,?,'Phone','5','Call','Details','','',"
                                              "'','3/4/2021',0)"),
                               {QStringLiteral("%1-%2").arg(key).arg(h), key, h});
            }
    db.execute(QStringLiteral("COMMIT"));
}

QString counts(dataZQ& db) {
    return QStringLiteral("%1 contacts, %2 history entries, %3 addresses")
        .arg(db.getExecQueryRecords(QStringLiteral("SELECT count(*) FROM Contact"))->at(0, 0).toString(),
             db.getExecQueryRecords(QStringLiteral("SELECT count(*) FROM History"))->at(0, 0).toString(),
             db.getExecQueryRecords(QStringLiteral("SELECT count(*) FROM Address"))->at(0, 0).toString());
}

// The restore of the book, the better of two rounds; prints the rows before and after.
Timing restoreOf(const QString& dbPath, int contacts, bool twice) {
    globalZQ::sharedData.reset();
    QFile::remove(dbPath);
    QString error;
    Schema::createBlankDatabase(dbPath, Schema::initialSettings(), &error);
    fillBook(dbPath, contacts, twice);
    dataZQ& db = globalZQ::data();
    const QString before = counts(db);
    db.createXML(QStringLiteral("restore.xml"), true);
    const QString file = QFileInfo(dbPath).absolutePath() + QStringLiteral("/restore.xml");
    Timing best;
    for (int round = 0; round < 2; ++round) {
        const double cpu = cpuSeconds();
        QElapsedTimer clock;
        clock.start();
        if (!db.importXML(file))
            std::printf("  the restore failed: %s\n", qPrintable(globalZQ::xmlImportStatus));
        best.wall = std::min(best.wall, seconds(clock));
        best.cpu = std::min(best.cpu, cpuSeconds() - cpu);
    }
    std::printf("  %-22s before: %s\n  %-22s after:  %s\n", twice ? "names twice" : "names apart",
                qPrintable(before), "", qPrintable(counts(db)));
    return best;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // the import yields to a real event loop, as in the program
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir tmp;
    const QString dbPath = makeProgramFolder(tmp);
    if (dbPath.isEmpty()) return 1;
    printLoad();
    CountingPresenter presenter;
    setMessagePresenter(&presenter);
    std::printf(
        "The restore of a book whose names repeat at the same companies, beside one of names apart.\n");
    for (int contacts : sizesFrom(argc, argv, {10000, 20000})) {
        std::printf("\n%d contacts\n", contacts);
        const Timing twice = restoreOf(dbPath, contacts, true);
        const Timing apart = restoreOf(dbPath, contacts, false);
        timingRow("restore: names twice / names apart", twice, apart, 1.0, "s");
    }
    globalZQ::sharedData.reset();
    return finish(presenter);
}
