// Times the XML backup (createXML) and restore (importXML) of generated campaigns (5 contacts per company,
// 10 history rows per contact), each beside its floors measured in the same run:
//  - backup: the statements it runs ("Select * from" each of the twelve tables) through SQLite's C API in
//    this process, every value of every row fetched; and the sqlite3 shell's .dump of the same tables;
//  - restore: that dump loaded through the C API in this process into a new database, statement by
//    statement; and the sqlite3 shell's .read of it.
// Each is the best of three rounds (ZQ_BENCH_ROUNDS), wall and processor time. Peak resident memory is read
// for the backups and for the restores alone (the process's peak is reset before each). After the last
// restore, the first contact save beside a later one.
// Goals: backup <= 2x .dump, restore <= 2.5x .read, both with a peak under 60 MB at every size.
//
// Usage: xml_backup_bench [companies...]   (default 1000 10000; ZQ_BENCH_SIZES="1000 10000 50000")
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/XmlBackupWriter.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "platform/FirstStart.h"
#include "platform/Registry.h"
#include "records/ContactStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <sqlite3.h>

namespace reg = platform::reg;

namespace {

int rounds() {
    const int n = qEnvironmentVariableIntValue("ZQ_BENCH_ROUNDS");
    return n > 0 ? n : 3;
}

// Runs prepare (untimed) and then work, rounds() times; the least wall and processor time. False when a
// round failed.
bool timed(bench::Timing& t, const std::function<void()>& prepare, const std::function<bool()>& work) {
    bool ok = true;
    for (int round = 0; round < rounds(); ++round) {
        prepare();
        const double cpu = bench::cpuSeconds();
        QElapsedTimer clock;
        clock.start();
        ok = work() && ok;
        t.wall = std::min(t.wall, bench::seconds(clock));
        t.cpu = std::min(t.cpu, bench::cpuSeconds() - cpu);
    }
    return ok;
}

// The peak of a phase alone: memory the earlier phases freed is handed back first.
void startPeak() {
    malloc_trim(0);
    bench::resetPeakMemory();
}

double megabytes(const QString& path) {
    return static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

// Points the shared gateway at a database file.
dataZQ& gatewayOver(const QString& path) {
    globalZQ::sharedData.reset();
    reg::setText(reg::HKEY_CURRENT_USER, dataZQ::dataSourceKey(), QStringLiteral("DBQ"), path);
    return globalZQ::data();
}

QString blankDatabase(const QString& path) {
    QString error;
    if (!Schema::createBlankDatabase(path, Schema::initialSettings(), &error))
        std::fprintf(stderr, "cannot create %s: %s\n", qPrintable(path), qPrintable(error));
    return path;
}

// The sqlite3 shell runs as a child process: only its wall time is known here.
bool runShell(const QString& shell, const QStringList& args, const QString& outFile) {
    QProcess p;
    if (!outFile.isEmpty()) p.setStandardOutputFile(outFile);
    p.start(shell, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The backup's statements through the C API, every value fetched.
bool selectEveryTable(const QString& dbPath) {
    Connection db;
    db.open(dbPath);
    for (const QString& table : XmlBackupWriter::tables()) {
        const QByteArray sql = "Select * from " + table.toUtf8();
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            return false;
        bench::fetchAll(statement);
        sqlite3_finalize(statement);
    }
    return true;
}

// A dump loaded statement by statement through the C API, read a block at a time.
bool loadDump(const QString& dumpPath, const QString& dbPath) {
    QFile dump(dumpPath);
    if (!dump.open(QIODevice::ReadOnly)) return false;
    Connection db;
    db.open(dbPath, true);
    QByteArray pending;
    while (!dump.atEnd()) {
        pending += dump.readLine();
        if (!sqlite3_complete(pending.constData())) continue;
        const char* tail = pending.constData();
        while (*tail) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db.handle(), tail, -1, &statement, &tail) != SQLITE_OK) return false;
            if (!statement) break;
            bench::fetchAll(statement);
            sqlite3_finalize(statement);
        }
        pending.clear();
    }
    return true;
}

void line(const char* what, const bench::Timing& t, double sizeMb) {
    std::printf("  %-40s %9.3f s %9s %9.1f MB\n", what, t.wall,
                t.cpu < 1e8 ? qPrintable(QStringLiteral("%1 s").arg(t.cpu, 0, 'f', 3)) : "-", sizeMb);
}

void benchmark(const QString& folder, int companies, const QString& shell) {
    const QString n = QString::number(companies);
    const QString source = blankDatabase(folder + QStringLiteral("/source-") + n + QStringLiteral(".db"));
    if (!bench::fillCampaign(source, companies, 1, bench::Proportions{5, 10})) return;
    long rows = 0;
    {
        Connection db;
        db.open(source);
        for (const QString& table : XmlBackupWriter::tables())
            rows += db.execute(QStringLiteral("SELECT count(*) FROM ") + table)->at(0, 0).toLongLong();
    }
    std::printf("\nN = %d companies: %ld rows in the twelve backup tables\n", companies, rows);
    const auto nothing = [] {};

    const QString xml = QStringLiteral("backup-") + n + QStringLiteral(".xml");
    const QString xmlPath = folder + QLatin1Char('/') + xml;
    bench::Timing backup, selects, restore, dumpLoad, dump, load;
    dataZQ& src = gatewayOver(source);
    startPeak();
    if (!timed(backup, nothing, [&] { return src.createXML(xml, true); }))
        std::printf("  createXML failed\n");
    const double peakBackup = bench::peakMegabytes();
    timed(selects, nothing, [&] { return selectEveryTable(source); });
    globalZQ::sharedData.reset();

    // ZQ_BENCH_ONLY=restore: the restore alone, once, for a profiler.
    if (qEnvironmentVariable("ZQ_BENCH_ONLY") == QLatin1String("restore")) {
        const QString restored = folder + QStringLiteral("/restored-") + n + QStringLiteral(".db");
        QFile::remove(restored);
        dataZQ& target = gatewayOver(blankDatabase(restored));
        QElapsedTimer t;
        t.start();
        const bool ok = target.importXML(xmlPath);
        std::printf("  restore alone: %s in %.3f s, peak %.0f MB\n", ok ? "done" : "failed",
                    bench::seconds(t), bench::peakMegabytes());
        globalZQ::sharedData.reset();
        for (const QString& path : {xmlPath, restored, source})
            QFile::remove(path);
        return;
    }
    const QString restored = folder + QStringLiteral("/restored-") + n + QStringLiteral(".db");
    dataZQ* target = nullptr;
    const auto freshTarget = [&] {
        globalZQ::sharedData.reset();
        QFile::remove(restored);
        target = &gatewayOver(blankDatabase(restored));
        startPeak();
    };
    double peakRestore = 0;
    if (!timed(restore, freshTarget, [&] {
            const bool ok = target->importXML(xmlPath);
            peakRestore = std::max(peakRestore, bench::peakMegabytes());
            return ok;
        }))
        std::printf("  importXML failed: %s\n", qPrintable(globalZQ::xmlImportStatus));

    // The first contact save after the restore, and a later one.
    bench::Timing firstSave, laterSave;
    {
        dataZQ& db = *target;
        int key = db.getExecQueryRecords("SELECT max(ContactKey) / 2 FROM Contact")->at(0, 0).toInt();
        ContactValues v;
        v.firstName = QStringLiteral("Saved");
        v.lastName = QStringLiteral("After");
        v.addressKey = db.getExecQueryRecords("SELECT AddressKey FROM Contact WHERE ContactKey=?", {key})
                           ->at(0, 0)
                           .toInt();
        for (bench::Timing* save : {&firstSave, &laterSave}) {
            const double cpu = bench::cpuSeconds();
            QElapsedTimer t;
            t.start();
            const auto saved = ContactStore(db).save(v, key);
            *save = {bench::seconds(t), bench::cpuSeconds() - cpu};
            if (saved) key = saved->contactKey;
        }
    }
    globalZQ::sharedData.reset();

    const QString dumpPath = folder + QStringLiteral("/dump-") + n + QStringLiteral(".sql");
    const QString fresh = folder + QStringLiteral("/loaded-") + n + QStringLiteral(".db");
    if (!shell.isEmpty()) {
        const QStringList dumpArgs{QStringLiteral("-batch"), source,
                                   QStringLiteral(".dump ") +
                                       XmlBackupWriter::tables().join(QLatin1Char(' '))};
        if (!timed(dump, nothing, [&] { return runShell(shell, dumpArgs, dumpPath); }))
            std::printf("  sqlite3 .dump failed\n");
        const QStringList loadArgs{QStringLiteral("-batch"), fresh, QStringLiteral(".read ") + dumpPath};
        if (!timed(
                load, [&] { QFile::remove(fresh); }, [&] { return runShell(shell, loadArgs, QString()); }))
            std::printf("  sqlite3 .read failed\n");
        dump.cpu = load.cpu = 1e9; // a child's: not known here
        if (!timed(
                dumpLoad, [&] { QFile::remove(fresh); }, [&] { return loadDump(dumpPath, fresh); }))
            std::printf("  loading the dump through the C API failed\n");
    }

    std::printf("  %-40s %11s %11s %12s\n", "(best of the rounds)", "wall", "cpu", "file");
    line("backup: createXML", backup, megabytes(xmlPath));
    line("  floor: its SELECTs through the C API", selects, 0);
    line("  sqlite3 .dump", dump, megabytes(dumpPath));
    line("restore: importXML", restore, megabytes(xmlPath));
    line("  floor: the dump through the C API", dumpLoad, 0);
    line("  sqlite3 .read of the dump", load, 0);
    std::printf("  ratios (wall): backup / SELECTs %.2fx, backup / .dump %.2fx (goal <= 2); restore / dump "
                "through the C API %.2fx, restore / .read %.2fx (goal <= 2.5)\n",
                backup.wall / selects.wall, backup.wall / dump.wall, restore.wall / dumpLoad.wall,
                restore.wall / load.wall);
    std::printf("  ratio (cpu): backup / SELECTs %.2fx, restore / dump through the C API %.2fx\n",
                backup.cpu / selects.cpu, restore.cpu / dumpLoad.cpu);
    std::printf("  peak resident memory: backup %.0f MB, restore %.0f MB (goal < 60 MB)\n", peakBackup,
                peakRestore);
    bench::timingRow("first contact save after / a later one", firstSave, laterSave, 1e3, "ms");
    for (const QString& path : {xmlPath, dumpPath, fresh, restored, source})
        QFile::remove(path);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // the import yields to a real event loop, as in the program
    const QList<int> sizes = bench::sizesFrom(argc, argv, {1000, 10000});

    QTemporaryDir tmp;
    const QString folder = tmp.path() + QStringLiteral("/program");
    QDir().mkpath(folder);
    qputenv("ZARQEN_HOME", folder.toUtf8());
    qputenv("XDG_CONFIG_HOME", (tmp.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (tmp.path() + QStringLiteral("/share")).toUtf8());
    reg::setText(reg::HKEY_CURRENT_USER, platform::programKeyPath(), QStringLiteral("Version"),
                 QStringLiteral("1.9.7"));

    bench::printLoad();
    bench::CountingPresenter presenter;
    setMessagePresenter(&presenter);
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        std::printf("sqlite3 shell not found: the shell's and the dump's floors are left out\n");
    for (int companies : sizes)
        if (companies > 0) benchmark(folder, companies, shell);
    return bench::finish(presenter);
}
