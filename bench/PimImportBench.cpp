// The contacts of the PIM folder into the database: 10,000 generated cards read, staged into the import
// window's lists (offscreen) and every listed contact imported, over generated campaigns of 1,000 and
// 10,000 companies (5 contacts per company, 10 history rows per contact, the program's derived schema)
// that also hold a fifth of the cards' companies and a tenth of their contacts. Beside the import its
// floor: the same lookups and inserts as literal statements through SQLite's C API in one transaction
// on a copy of the same database, its full-text triggers firing row by row.
// Goals: the import < 2 s processor time and <= 2x the floor into the 1,000-company database; into the
// 10,000-company one <= 1.5x that time.
//
// Usage: pim_import_bench [companies...]   (default 1000 10000; ZQ_BENCH_SIZES)
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "bench/VCardCards.h"
#include "data/Connection.h"
#include "data/MessagePresenter.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "import/StagingList.h"
#include "import/frmImport.h"
#include "platform/OfficeProbe.h"
#include "platform/PimContacts.h"
#include "platform/Registry.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kCards = 10000;
constexpr int kFiles = 10;
constexpr int kDatabaseCompanies = 1000;

QString q(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

QString firstWord(const QString& s) {
    const qsizetype b = s.indexOf(QLatin1Char(' '));
    return b < 0 ? s : s.left(b);
}

QString afterFirstBlank(const QString& s) {
    const qsizetype b = s.indexOf(QLatin1Char(' '));
    return b < 0 ? s : s.mid(b + 1);
}

QStringList companyNames(const QList<platform::PimContact>& items) {
    QStringList names;
    QSet<QString> seen;
    for (const platform::PimContact& item : items)
        if (!seen.contains(item.CompanyName)) {
            seen.insert(item.CompanyName);
            names << item.CompanyName;
        }
    return names;
}

// Every fifth of the cards' companies is in the database.
int seededCompanies(const QList<platform::PimContact>& items) {
    return int((companyNames(items).size() + 4) / 5);
}

// A fifth of the cards' companies and a tenth of their contacts into the database.
void seedCardRecords(const QString& dbPath, const QList<platform::PimContact>& items) {
    Connection c;
    c.open(dbPath);
    c.execute(QStringLiteral("BEGIN"));
    const QStringList names = companyNames(items);
    for (int i = 0; i < names.size(); i += 5) {
        c.execute(QStringLiteral("INSERT INTO Address (Address1, City) VALUES (?, 'Springfield')"),
                  {QStringLiteral("%1 Company Way").arg(i)});
        c.execute(QStringLiteral("INSERT INTO Company (Name, AddressKey) VALUES (?, last_insert_rowid())"),
                  {names.at(i)});
    }
    for (qsizetype i = 0; i < items.size(); i += 10)
        c.execute(QStringLiteral("INSERT INTO Contact (FirstName, LastName) VALUES (?, ?)"),
                  {firstWord(items.at(i).FirstName), afterFirstBlank(items.at(i).LastName)});
    c.execute(QStringLiteral("COMMIT"));
}

// What the load and the import run, as literal statements.
QStringList floorStatements(frmImport& w) {
    QString s = QStringLiteral("BEGIN;\n");
    const size_t count = w.outContacts.size();
    for (size_t n = 1; n < count; ++n) {
        if (!w.outCompanyAddresses[n].oAddress().isEmpty())
            s += QStringLiteral("SELECT * FROM Address where Address1=%1;\n")
                     .arg(q(w.outCompanyAddresses[n].oAddress()));
        s +=
            QStringLiteral("SELECT * FROM Company where Name=%1;\n").arg(q(w.outCompanies[n].oCompanyName()));
        s += QStringLiteral("SELECT * FROM Contact where FirstName=%1 and LastName=%2;\n")
                 .arg(q(w.outContacts[n].oFName()), q(w.outContacts[n].oLName()));
    }
    QSet<QString> created;
    for (int r = 0; r < w.lvwContacts->rowCount(); ++r) {
        const size_t n = size_t(StagingList::subItemText(w.lvwContacts->rowAt(r), 3).toInt());
        const OutAddress& b = w.outCompanyAddresses[n];
        const OutAddress& a = w.outContactAddresses[n];
        const OutContact& p = w.outContacts[n];
        const QString name = w.outCompanies[n].oCompanyName();
        s += QStringLiteral("SELECT * FROM Company where Name=%1;\n").arg(q(name));
        if (!w.outCompanies[n].lastExists() && !created.contains(name)) {
            created.insert(name);
            s += QStringLiteral("SELECT * FROM Address where Address1=%1;\n").arg(q(b.oAddress()));
            s += QStringLiteral(
                     "INSERT INTO Address (Address1,Address2,City,State,Zip,Country,Phone1,Phone2,Fax,"
                     "Email1,URL1,EntryDate) VALUES (%1,%2,%3,%4,%5,'USA',%6,%7,%8,%9,%10,'3/7/26');\n")
                     .arg(q(b.oAddress()), q(b.oAddress2()), q(b.oCity()), q(b.oState()), q(b.oZip()),
                          q(b.oTel()), q(b.oTel2()), q(b.oFax()), q(b.oEmail1()))
                     .arg(q(b.oUrl()));
            s += QStringLiteral(
                     "INSERT INTO Company (Name,AddressKey,EntryDate) VALUES (%1,last_insert_rowid(),"
                     "'3/7/2026');\n")
                     .arg(q(name));
        }
        s += QStringLiteral(
                 "INSERT INTO Address (Address1,Address2,City,State,Zip,Country,Phone1,Phone2,Phone3,"
                 "Email1,Email2) VALUES (%1,%2,%3,%4,%5,'USA',%6,%7,%8,%9,%10);\n")
                 .arg(q(a.oAddress()), q(a.oAddress2()), q(a.oCity()), q(a.oState()), q(a.oZip()),
                      q(a.oTel()), q(a.oTel2()), q(a.oTel3()), q(a.oEmail1()))
                 .arg(q(a.oEmail2()));
        s += QStringLiteral(
                 "INSERT INTO Contact (FirstName,Middle,LastName,Title,AddressKey,CompanyKey) VALUES "
                 "(%1,%2,%3,%4,last_insert_rowid(),(SELECT CompanyKey FROM Company WHERE Name=%5 "
                 "LIMIT 1));\n")
                 .arg(q(p.oFName()), q(p.oMiddle()), q(p.oLName()), q(p.oTitle()), q(name));
    }
    s += QStringLiteral("COMMIT;\n");
    // Each statement ends its line; a value never holds ";" and a line break together.
    QStringList statements = s.split(QStringLiteral(";\n"), Qt::SkipEmptyParts);
    return statements;
}

double ms(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

// One size: the cards into a campaign of `databaseCompanies` companies.
bool runSize(int databaseCompanies, const QList<platform::PimContact>& items, QTemporaryDir& dir,
             double* importCpu) {
    const QString dbPath = bench::makeProgramFolder(dir);
    if (dbPath.isEmpty()) return false;
    namespace reg = platform::reg;
    reg::setText(reg::HKEY_CURRENT_USER, platform::pimFolderKeyPath(), platform::pimFolderValueName(),
                 qEnvironmentVariable("ZQ_BENCH_PIM"));
    if (!bench::fillCampaign(dbPath, databaseCompanies - seededCompanies(items), 1,
                             bench::Proportions{5, 10}))
        return false;
    seedCardRecords(dbPath, items);
    const QString floorDb = dir.filePath(QStringLiteral("floor.db"));
    QFile::copy(dbPath, floorDb);
    if (QFile f(floorDb); f.open(QIODevice::ReadWrite)) ::fsync(f.handle());

    globalZQ::sharedData.reset();
    dataZQ& db = globalZQ::data();
    const int dbCompanies = db.getCount(QStringLiteral("Company"), true, QString(), 0, QString());
    frmImport w;
    w.show();
    QElapsedTimer t;
    t.start();
    w.cmdLoadOut_Click();
    const double loadMs = ms(t);
    const int contacts = w.lvwContacts->rowCount();
    const int companies = w.lvwCompanies->rowCount();
    const QStringList statements = floorStatements(w);

    w.cmdSelectAll_Click();
    QTimer closer; // the closing message is answered at once
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* m = QApplication::activeModalWidget()) m->close();
    });
    closer.start(2);
    const int before = db.getCount(QStringLiteral("Contact"), true, QString(), 0, QString());
    bench::Timing import;
    {
        const double cpu = bench::cpuSeconds();
        t.restart();
        w.cmdImportList_Click();
        import = {bench::seconds(t), bench::cpuSeconds() - cpu};
    }
    closer.stop();
    const int stored = db.getCount(QStringLiteral("Contact"), true, QString(), 0, QString()) - before;
    bench::Timing floor;
    {
        Connection c;
        c.open(floorDb);
        const double cpu = bench::cpuSeconds();
        t.restart();
        bench::runStatements(c, statements);
        floor = {bench::seconds(t), bench::cpuSeconds() - cpu};
    }
    std::printf("\n%d companies in the database; %d contacts and %d companies listed, %d contacts stored\n",
                dbCompanies, contacts, companies, stored);
    std::printf("  staging load (reading included): %.1f ms\n", loadMs);
    bench::timingRow("import of every listed contact / floor", import, floor, 1e3, "ms");
    std::printf("  goals: processor time < 2000 ms (%.0f) and <= 2x the floor (%.2fx)\n", import.cpu * 1e3,
                import.cpu / floor.cpu);
    *importCpu = import.cpu;
    globalZQ::sharedData.reset();
    return stored == contacts;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int cores = bench::keepToTwoCores();
    QApplication app(argc, argv);
    bench::CountingPresenter presenter;
    setMessagePresenter(&presenter);
    QTemporaryDir cards;
    const QString pim = cards.filePath(QStringLiteral("pim"));
    const QString folder = platform::PimContacts::contactsFolder(pim);
    QDir().mkpath(folder);
    qint64 bytes = 0;
    if (bench::writeCards(folder, kCards, kFiles, &bytes).isEmpty()) return 1;
    qputenv("ZQ_BENCH_PIM", pim.toUtf8());
    namespace reg = platform::reg;
    QElapsedTimer t;
    bench::printLoad();
    std::printf("pim_import_bench: %d cards (%.1f MB, %d files), %d cores; the floor: the same lookups and "
                "inserts as literal statements through the C API in one transaction\n",
                kCards, bytes / 1e6, kFiles, cores);
    QList<double> cpu;
    const QList<int> sizes = bench::sizesFrom(argc, argv, {kDatabaseCompanies, 10000});
    for (int companies : sizes) {
        QTemporaryDir dir;
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        reg::setText(reg::HKEY_CURRENT_USER, platform::pimFolderKeyPath(), platform::pimFolderValueName(),
                     pim);
        t.start();
        const platform::PimContacts::Result read = platform::PimContacts::read();
        if (read.items.size() != kCards) return 1;
        std::printf("reading (PimContacts::read): %.1f ms\n", ms(t));
        double c = 0;
        if (!runSize(companies, read.items, dir, &c)) return 1;
        cpu << c;
    }
    for (int i = 1; i < sizes.size(); ++i)
        std::printf("import processor time, %d -> %d companies: %.2fx (goal <= 1.5x)\n", sizes[0], sizes[i],
                    cpu[i] / cpu[0]);
    return bench::finish(presenter);
}
