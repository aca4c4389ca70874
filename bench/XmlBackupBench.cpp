// Times the XML backup (createXML) and restore (importXML) of generated databases, next to what the same
// rows cost the sqlite3 shell (.dump into a file, and loading that file into a fresh database) and what
// parsing the backup file alone costs pugixml. Usage: xml_backup_bench [companies...] (default 1000 10000).
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/XmlBackupWriter.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "platform/FirstStart.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <pugixml.hpp>
#include <sys/resource.h>

namespace reg = platform::reg;

namespace {

constexpr int kRuns = 3;

struct Timing {
    double seconds = 0; // wall time, best of the runs
    double cpu = 0;     // processor time of this process (user and system) in that run
    double megabytes = 0;
};

using bench::cpuSeconds;

// The largest resident memory this process has had so far.
double peakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Runs prepare (untimed) and then work, kRuns times; keeps the fastest run. False when a run failed.
bool timed(Timing& t, const std::function<void()>& prepare, const std::function<bool()>& work) {
    bool ok = true;
    t.seconds = -1;
    for (int run = 0; run < kRuns; ++run) {
        prepare();
        QElapsedTimer clock;
        const double cpu = cpuSeconds();
        clock.start();
        ok = work() && ok;
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        if (t.seconds < 0 || seconds < t.seconds) {
            t.seconds = seconds;
            t.cpu = cpuSeconds() - cpu;
        }
    }
    return ok;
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

bool runSqlite(const QString& shell, const QStringList& args, const QString& outFile) {
    QProcess p;
    if (!outFile.isEmpty()) p.setStandardOutputFile(outFile);
    p.start(shell, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The sqlite3 shell runs as a child process: its processor time is not counted here ("-").
void line(const char* what, const Timing& t, long rows) {
    const bool child = QByteArray(what).contains("sqlite3");
    std::printf("  %-27s %8.3f s %8s %8.1f MB %9.1f MB/s %11.0f rows/s\n", what, t.seconds,
                child ? "-" : qPrintable(QStringLiteral("%1 s").arg(t.cpu, 0, 'f', 3)), t.megabytes,
                t.megabytes / t.seconds, static_cast<double>(rows) / t.seconds);
}

void benchmark(const QString& folder, int companies, const QString& shell) {
    const QString n = QString::number(companies);
    const QString source = blankDatabase(folder + QStringLiteral("/source-") + n + QStringLiteral(".db"));
    long rows = 0;
    {
        Connection db;
        db.open(source);
        QElapsedTimer clock;
        clock.start();
        bench::fillDatabase(db, companies);
        for (const QString& table : XmlBackupWriter::tables())
            rows += db.execute(QStringLiteral("SELECT count(*) FROM ") + table)
                        ->rows()
                        .front()
                        .front()
                        .toLongLong();
        std::printf("\nN = %d companies: %ld rows in the twelve backup tables (generated in %.1f s)\n",
                    companies, rows, static_cast<double>(clock.elapsed()) / 1000.0);
    }
    const auto nothing = [] {};

    const QString xml = QStringLiteral("backup-") + n + QStringLiteral(".xml");
    const QString xmlPath = folder + QLatin1Char('/') + xml;
    Timing backup, parse, restore, dump, load;
    dataZQ& src = gatewayOver(source);
    if (!timed(backup, nothing, [&] { return src.createXML(xml, true); }))
        std::printf("  createXML failed\n");
    backup.megabytes = parse.megabytes = restore.megabytes = megabytes(xmlPath);
    const double peakAfterBackup = peakMegabytes();

    const QString restored = folder + QStringLiteral("/restored-") + n + QStringLiteral(".db");
    dataZQ* target = nullptr;
    const auto freshTarget = [&] {
        globalZQ::sharedData.reset();
        QFile::remove(restored);
        target = &gatewayOver(blankDatabase(restored));
    };
    if (!timed(restore, freshTarget, [&] { return target->importXML(xmlPath); }))
        std::printf("  importXML failed: %s\n", qPrintable(globalZQ::xmlImportStatus));
    globalZQ::sharedData.reset();
    const double peakAfterRestore = peakMegabytes();
    // The parse of the whole file comes last: its document would set the peak of everything after it.
    timed(parse, nothing, [&] {
        pugi::xml_document doc;
        return static_cast<bool>(doc.load_file(xmlPath.toUtf8().constData()));
    });

    if (!shell.isEmpty()) {
        const QString dumpPath = folder + QStringLiteral("/dump-") + n + QStringLiteral(".sql");
        const QStringList dumpArgs{QStringLiteral("-batch"), source,
                                   QStringLiteral(".dump ") +
                                       XmlBackupWriter::tables().join(QLatin1Char(' '))};
        if (!timed(dump, nothing, [&] { return runSqlite(shell, dumpArgs, dumpPath); }))
            std::printf("  sqlite3 .dump failed\n");
        dump.megabytes = load.megabytes = megabytes(dumpPath);
        const QString fresh = folder + QStringLiteral("/loaded-") + n + QStringLiteral(".db");
        const QStringList loadArgs{QStringLiteral("-batch"), fresh, QStringLiteral(".read ") + dumpPath};
        if (!timed(
                load, [&] { QFile::remove(fresh); }, [&] { return runSqlite(shell, loadArgs, QString()); }))
            std::printf("  sqlite3 load failed\n");
    }

    std::printf("  %-27s %10s %10s %11s %14s %16s\n", "(best of 3)", "wall", "cpu", "size", "throughput",
                "rows");
    line("backup: createXML", backup, rows);
    if (!shell.isEmpty()) line("floor: sqlite3 .dump", dump, rows);
    line("restore: importXML", restore, rows);
    if (!shell.isEmpty()) line("floor: sqlite3 load dump", load, rows);
    line("floor: pugixml parse only", parse, rows);
    if (!shell.isEmpty())
        std::printf("  ratios (wall): createXML / .dump = %.1f x, importXML / load dump = %.1f x, ",
                    backup.seconds / dump.seconds, restore.seconds / load.seconds);
    else
        std::printf("  ratios (wall): ");
    std::printf("importXML / pugixml parse = %.1f x\n", restore.seconds / parse.seconds);
    std::printf(
        "  peak resident memory of the process (generator included): %.0f MB after the backups, %.0f MB "
        "after the restores\n",
        peakAfterBackup, peakAfterRestore);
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
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) std::printf("sqlite3 shell not found: the sqlite3 floor is left out\n");
    for (int companies : sizes)
        if (companies > 0) benchmark(folder, companies, shell);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\npeak resident memory of this process: %.0f MB\n",
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
