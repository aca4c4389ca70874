// Times the comma-separated import on a generated contact export: 10,000 records (a header row, quoted
// commas and line breaks, apostrophes) of 2,000 companies, a tenth of which the generated campaign (5
// contacts per company, 10 history rows per contact, with the derived schema the program gives every
// database) already holds. Prints the parse alone (MB/s), the mapped import through MappedImport in its
// one transaction and, in the same run, the floor: the same INSERT statements with their values, in one
// transaction, through SQLite's C API on a copy of the same database, its full-text triggers firing row by
// row. Then the first contact save after the import beside a later one. Each figure is the best of three
// rounds, each on a fresh copy of the database.
// Goals: 10,000 records into the 1,000-company database in < 2 s processor time and <= 2x the floor;
// into the 10,000-company database <= 1.5x that time.
//
// Usage: csv_import_bench [companies...]   (default 1000 10000; ZQ_BENCH_SIZES; ZQ_BENCH_RECORDS=10000)
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "data/Connection.h"
#include "data/CsvFile.h"
#include "data/MappedImport.h"
#include "data/dataZQ.h"
#include "platform/Registry.h"
#include "records/ContactStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kCompanies = 2000;
constexpr int kExisting = 200; // of the export's companies, already in the database

QString field(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// The export: Company, First, Last, Title, Street, City, State, Zip, Phone, Email, Notes.
QByteArray makeExport(int records, const QStringList& existing) {
    QByteArray csv = "Company,First,Last,Title,Street,City,State,Zip,Phone,Email,Notes\r\n";
    for (int i = 0; i < records; ++i) {
        const int c = i % kCompanies;
        const QString company =
            c < kExisting ? existing.at(c % existing.size()) : QStringLiteral("Company %1, Inc").arg(c);
        const QString street = i % 10 == 0 ? QStringLiteral("%1 Main St\r\nBuilding B").arg(i)
                                           : QStringLiteral("%1 Main St").arg(i);
        const QStringList fields = {company,
                                    QStringLiteral("First%1").arg(i),
                                    i % 7 == 0 ? QStringLiteral("O'Last%1").arg(i)
                                               : QStringLiteral("Last%1").arg(i),
                                    QStringLiteral("Manager, Sales"),
                                    street,
                                    QStringLiteral("Salem"),
                                    QStringLiteral("MA"),
                                    QStringLiteral("01970"),
                                    QStringLiteral("(978) 555-%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
                                    QStringLiteral("first%1@example.com").arg(i),
                                    QStringLiteral("Met at the \"spring\" fair")};
        QStringList written;
        for (const QString& f : fields)
            written << field(f);
        csv += written.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    return csv;
}

const MappedImport::Maps kMaps = {
    {"Address1:5", "City:6", "State:7", "Zip:8", "Phone1:9", "Email1:10"},
    {"FirstName:2", "LastName:3", "Title:4", "Notes:11"},
    {"Name:1"},
};

QString literal(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::Int) return QString::number(v.toInt());
    QString t = v.toString();
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// One INSERT as the row writer writes it: every column but the key, in stored order.
QString insert(Connection& db, const QString& table, const QHash<QString, QVariant>& values) {
    const QStringList columns =
        db.execute(QStringLiteral("SELECT * FROM ") + table + " LIMIT 0")->fieldNames().mid(1);
    QStringList literals;
    for (const QString& c : columns)
        literals << literal(values.value(c.toLower()));
    return QStringLiteral("INSERT INTO %1 ( %2 ) VALUES (%3)")
        .arg(table, columns.join(','), literals.join(','));
}

QHash<QString, QVariant> mapped(const QStringList& map, const QStringList& fields) {
    QHash<QString, QVariant> row;
    for (const QString& entry : map)
        row.insert(entry.section(':', 0, 0).toLower(), fields.value(entry.section(':', 1).toInt() - 1));
    return row;
}

int maxKey(Connection& db, const QString& table) {
    return db.execute(QStringLiteral("SELECT IFNULL(MAX(%1Key), 0) FROM %1").arg(table))
        ->rows()
        .front()
        .front()
        .toInt();
}

// The statements the import runs, with the values and keys it gets, in one transaction.
QStringList floorStatements(const QString& dbPath, const CsvFile::Records& records) {
    Connection db;
    db.open(dbPath);
    QSet<QString> known;
    const RecordsetPtr names = db.execute(QStringLiteral("SELECT Name FROM Company"));
    for (const QVariantList& row : names->rows())
        known.insert(row.front().toString().trimmed().toCaseFolded());
    int address = maxKey(db, "Address"), company = maxKey(db, "Company");
    QHash<QString, int> companies;
    QStringList statements{QStringLiteral("BEGIN")};
    for (std::size_t i = 1; i < records.size(); ++i) {
        const QStringList& f = records[i].fields;
        const QString name = f.value(0).trimmed().toCaseFolded();
        auto addressRow = mapped(kMaps.address, f);
        if (!known.contains(name) && !companies.contains(name)) {
            statements << insert(db, "Address", addressRow);
            auto row = mapped(kMaps.company, f);
            row.insert("addresskey", ++address);
            statements << insert(db, "Company", row);
            companies.insert(name, ++company);
        }
        statements << insert(db, "Address", addressRow);
        auto contact = mapped(kMaps.contact, f);
        contact.insert("addresskey", ++address);
        contact.insert("companykey", companies.value(name, 1));
        statements << insert(db, "Contact", contact);
    }
    return statements << QStringLiteral("COMMIT");
}

// One size: the import into a campaign of `companies` companies, beside its floor, and the first and a
// later contact save after it.
bool runSize(int companies, int records, QTemporaryDir& dir, double* importCpu) {
    bench::CountingPresenter presenter;
    setMessagePresenter(&presenter);
    const QString dbPath = bench::makeProgramFolder(dir);
    if (dbPath.isEmpty() || !bench::fillCampaign(dbPath, companies, 1, bench::Proportions{5, 10}))
        return false;
    QStringList existing;
    {
        Connection c;
        c.open(dbPath);
        const RecordsetPtr names = c.execute("SELECT Name FROM Company ORDER BY CompanyKey LIMIT 200");
        for (const QVariantList& row : names->rows())
            existing << row.front().toString();
    }
    const QByteArray bytes = makeExport(records, existing);

    double parse = 1e9;
    CsvFile::Records parsed;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        parsed = CsvFile::read(bytes);
        parse = std::min(parse, bench::seconds(t));
    }
    if (static_cast<int>(parsed.size()) != records + 1) {
        std::fprintf(stderr, "parsed %zu records, expected %d\n", parsed.size(), records + 1);
        return false;
    }

    namespace reg = platform::reg;
    const auto freshCopy = [&](const QString& name) {
        const QString copy = dir.filePath(name);
        QFile::remove(copy);
        QFile::copy(dbPath, copy);
        if (QFile f(copy); f.open(QIODevice::ReadWrite)) ::fsync(f.handle());
        return copy;
    };
    bench::Timing import;
    MappedImport::Result result;
    bench::Timing firstSave, laterSave;
    for (int round = 0; round < 3; ++round) {
        const QString copy = freshCopy(QStringLiteral("round.db"));
        reg::setText(reg::HKEY_CURRENT_USER, dataZQ::dataSourceKey(), QStringLiteral("DBQ"), copy);
        dataZQ importData;
        const double cpu = bench::cpuSeconds();
        QElapsedTimer t;
        t.start();
        result = MappedImport(importData, kMaps).run(parsed, 2, records + 1);
        import.wall = std::min(import.wall, bench::seconds(t));
        import.cpu = std::min(import.cpu, bench::cpuSeconds() - cpu);
        // The first contact saves after the import: the first has no more addresses to look at than
        // the second.
        const int contact =
            importData.getExecQueryRecords("SELECT max(ContactKey) FROM Contact")->at(0, 0).toInt();
        ContactValues v;
        v.firstName = QStringLiteral("Saved");
        v.lastName = QStringLiteral("After");
        v.addressKey =
            importData.getExecQueryRecords("SELECT AddressKey FROM Contact WHERE ContactKey=?", {contact})
                ->at(0, 0)
                .toInt();
        int key = contact;
        for (bench::Timing* save : {&firstSave, &laterSave}) {
            const double saveCpu = bench::cpuSeconds();
            QElapsedTimer s;
            s.start();
            const auto saved = ContactStore(importData).save(v, key);
            save->wall = std::min(save->wall, bench::seconds(s));
            save->cpu = std::min(save->cpu, bench::cpuSeconds() - saveCpu);
            if (saved) key = saved->contactKey;
        }
    }
    // The floor: the same INSERTs with their values, in one transaction, through the C API on a copy of
    // the same database (its full-text triggers fire row by row).
    const QStringList statements = floorStatements(dbPath, parsed);
    bench::Timing floor;
    for (int round = 0; round < 3; ++round) {
        Connection shell;
        shell.open(freshCopy(QStringLiteral("floor.db")));
        const double cpu = bench::cpuSeconds();
        QElapsedTimer t;
        t.start();
        bench::runStatements(shell, statements);
        floor.wall = std::min(floor.wall, bench::seconds(t));
        floor.cpu = std::min(floor.cpu, bench::cpuSeconds() - cpu);
        if (round == 2) {
            Connection ours;
            ours.open(dir.filePath(QStringLiteral("round.db")));
            const auto contacts = [](Connection& c) {
                return c.execute("SELECT COUNT(*) FROM Contact")->rows().front().front().toInt();
            };
            if (contacts(shell) != contacts(ours))
                std::fprintf(stderr, "the floor and the import stored different numbers of contacts\n");
        }
    }

    const double mb = static_cast<double>(bytes.size()) / 1e6;
    std::printf(
        "\n%d companies in the database; export: %d records, %.2f MB, %d companies (%d already in the "
        "database)\n",
        companies, records, mb, kCompanies, kExisting);
    std::printf("  stored %d of %d: %d new companies, %d contacts, %zu refused\n", result.stored,
                result.attempted, result.newCompanies, result.contacts, result.refused.size());
    std::printf("  parse: %8.1f ms  %8.1f MB/s\n", parse * 1e3, mb / parse);
    bench::timingRow("import / floor with triggers", import, floor, 1e3, "ms");
    bench::timingRow("first contact save after / a later one", firstSave, laterSave, 1e3, "ms");
    std::printf("  goals: processor time < 2000 ms (%.0f) and <= 2x the floor (%.2fx)\n", import.cpu * 1e3,
                import.cpu / floor.cpu);
    *importCpu = import.cpu;
    return bench::finish(presenter) == 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int records = qEnvironmentVariableIntValue("ZQ_BENCH_RECORDS") > 0
                            ? qEnvironmentVariableIntValue("ZQ_BENCH_RECORDS")
                            : 10000;
    bench::printLoad();
    QList<double> cpu;
    const QList<int> sizes = bench::sizesFrom(argc, argv, {1000, 10000});
    for (int companies : sizes) {
        QTemporaryDir dir;
        double c = 0;
        if (!runSize(companies, records, dir, &c)) return 1;
        cpu << c;
    }
    for (int i = 1; i < sizes.size(); ++i)
        std::printf("import processor time, %d -> %d companies: %.2fx (goal <= 1.5x)\n", sizes[0], sizes[i],
                    cpu[i] / cpu[0]);
    return 0;
}
