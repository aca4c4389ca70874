// Times the comma-separated import on a generated contact export: 10,000 records (a header row, quoted
// commas and line breaks, apostrophes) of 2,000 companies, a tenth of which a generated database of 1,000
// companies already holds. Prints the parse alone (MB/s), the mapped import through MappedImport in its one
// transaction (records/s) and, in the same run, the floor: the same INSERT statements with literal values
// run by the sqlite3 shell in one transaction, with the import's ratio to it. Each figure is the best of
// three rounds, each import round on a fresh copy of the database.
// Goals: import within 2x the floor; parse and import of 10,000 records under 2 s.
//
// Usage: csv_import_bench [records]   (default 10000)
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "data/Connection.h"
#include "data/CsvFile.h"
#include "data/MappedImport.h"
#include "data/dataZQ.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kCompanies = 2000;
constexpr int kExisting = 200; // of the export's companies, already in the database
constexpr int kDatabaseCompanies = 1000;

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
    return QStringLiteral("INSERT INTO %1 ( %2 ) VALUES (%3);\n")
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

// The statements the import runs, with the keys it gets, as one script in one transaction.
QString floorScript(const QString& dbPath, const CsvFile::Records& records) {
    Connection db;
    db.open(dbPath);
    QSet<QString> known;
    const RecordsetPtr names = db.execute(QStringLiteral("SELECT Name FROM Company"));
    for (const QVariantList& row : names->rows())
        known.insert(row.front().toString().trimmed().toCaseFolded());
    int address = maxKey(db, "Address"), company = maxKey(db, "Company");
    QHash<QString, int> companies;
    QString script = QStringLiteral(".output /dev/null\nBEGIN;\n");
    for (std::size_t i = 1; i < records.size(); ++i) {
        const QStringList& f = records[i].fields;
        const QString name = f.value(0).trimmed().toCaseFolded();
        auto addressRow = mapped(kMaps.address, f);
        if (!known.contains(name) && !companies.contains(name)) {
            script += insert(db, "Address", addressRow);
            auto row = mapped(kMaps.company, f);
            row.insert("addresskey", ++address);
            script += insert(db, "Company", row);
            companies.insert(name, ++company);
        }
        script += insert(db, "Address", addressRow);
        auto contact = mapped(kMaps.contact, f);
        contact.insert("addresskey", ++address);
        contact.insert("companykey", companies.value(name, 1));
        script += insert(db, "Contact", contact);
    }
    return script + QStringLiteral("COMMIT;\n");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    bench::CountingPresenter presenter;
    setMessagePresenter(&presenter);
    QTemporaryDir dir;
    const QString dbPath = bench::makeProgramFolder(dir);
    if (dbPath.isEmpty()) return 1;
    {
        Connection c;
        c.open(dbPath);
        bench::fillDatabase(c, kDatabaseCompanies);
    }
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
        return 1;
    }

    namespace reg = platform::reg;
    double import = 1e9;
    MappedImport::Result result;
    const QString script = floorScript(dbPath, parsed);
    for (int round = 0; round < 3; ++round) {
        const QString copy = dir.filePath(QStringLiteral("round%1.db").arg(round));
        QFile::copy(dbPath, copy);
        reg::setText(reg::HKEY_CURRENT_USER, dataZQ::dataSourceKey(), QStringLiteral("DBQ"), copy);
        {
            dataZQ importData;
            QElapsedTimer t;
            t.start();
            result = MappedImport(importData, kMaps).run(parsed, 2, records + 1);
            import = std::min(import, bench::seconds(t));
        }
    }
    const QString shellCopy = dir.filePath(QStringLiteral("shell.db"));
    const double floor = bench::shellOnCopies(dbPath, script, shellCopy);
    {
        Connection shell;
        shell.open(shellCopy);
        const int contacts = shell.execute("SELECT COUNT(*) FROM Contact")->rows().front().front().toInt();
        Connection ours;
        ours.open(dir.filePath(QStringLiteral("round0.db")));
        if (contacts != ours.execute("SELECT COUNT(*) FROM Contact")->rows().front().front().toInt())
            std::fprintf(stderr, "the floor's script and the import stored different numbers of contacts\n");
    }

    const double mb = static_cast<double>(bytes.size()) / 1e6;
    std::printf("export: %d records, %.2f MB, %d companies (%d already in a database of %d)\n", records, mb,
                kCompanies, kExisting, kDatabaseCompanies);
    std::printf("stored %d of %d: %d new companies, %d contacts, %zu refused; messages shown: %d\n",
                result.stored, result.attempted, result.newCompanies, result.contacts, result.refused.size(),
                presenter.shown);
    std::printf("parse:   %8.1f ms  %8.1f MB/s\n", parse * 1e3, mb / parse);
    std::printf("import:  %8.1f ms  %8.0f records/s\n", import * 1e3, records / import);
    std::printf("floor:   %8.1f ms  %8.0f records/s (sqlite3 shell, same INSERTs, one transaction)\n",
                floor * 1e3, records / floor);
    std::printf("ratio import/floor: %.2f (goal <= 2)\n", import / floor);
    std::printf("parse + import: %.1f ms (goal < 2000 ms)\n", (parse + import) * 1e3);
    return 0;
}
