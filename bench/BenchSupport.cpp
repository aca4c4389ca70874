#include "bench/BenchSupport.h"

#include "data/Connection.h"
#include "data/Schema.h"
#include "data/dataZQ.h"
#include "platform/FirstStart.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sqlite3.h>
#include <unistd.h>

namespace bench {

int CountingPresenter::showMessage(const QString& text, int, const QString&) {
    ++shown;
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
    return 1;
}

int finish(CountingPresenter& presenter) {
    setMessagePresenter(nullptr);
    if (!presenter.shown) return 0;
    std::fprintf(stderr, "%d error messages were shown\n", presenter.shown);
    return 1;
}

QList<int> sizesFrom(int argc, char** argv, const QList<int>& defaults) {
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        for (const QString& size :
             qEnvironmentVariable("ZQ_BENCH_SIZES").split(QRegularExpression("[ ,]+"), Qt::SkipEmptyParts))
            sizes << size.toInt();
    return sizes.isEmpty() ? defaults : sizes;
}

void printLoad() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("machine load average at start: %.1f %.1f %.1f\n", load[0], load[1], load[2]);
}

double seconds(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

Timing bestOfThree(const std::function<void()>& call) {
    Timing b;
    for (int round = 0; round < 3; ++round) {
        const double cpu = cpuSeconds();
        QElapsedTimer t;
        t.start();
        call();
        b.wall = std::min(b.wall, seconds(t));
        b.cpu = std::min(b.cpu, cpuSeconds() - cpu);
    }
    return b;
}

void timingRow(const char* what, const Timing& program, const Timing& floor, double scale, const char* unit) {
    std::printf("  %-40s wall %10.3f / %10.3f = %6.2fx   cpu %10.3f / %10.3f = %6.2fx  %s\n", what,
                program.wall * scale, floor.wall * scale, floor.wall > 0 ? program.wall / floor.wall : 0.0,
                program.cpu * scale, floor.cpu * scale, floor.cpu > 0 ? program.cpu / floor.cpu : 0.0, unit);
}

long fetchAll(sqlite3_stmt* statement) {
    long rows = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        ++rows;
        for (int i = 0, n = sqlite3_column_count(statement); i < n; ++i) {
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER:
                (void)sqlite3_column_int64(statement, i);
                break;
            case SQLITE_FLOAT:
                (void)sqlite3_column_double(statement, i);
                break;
            case SQLITE_NULL:
                break;
            default:
                (void)sqlite3_column_text(statement, i);
                (void)sqlite3_column_bytes(statement, i);
            }
        }
    }
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement))), rc, "SQLite");
    return rows;
}

void runStatements(Connection& db, const QStringList& statements) {
    for (const QString& sql : statements) {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &statement, nullptr) !=
            SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db.handle())) + ": " + sql, 1, "SQLite");
        try {
            fetchAll(statement);
        } catch (...) {
            sqlite3_finalize(statement);
            throw;
        }
        sqlite3_finalize(statement);
    }
}

double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

QString makeProgramFolder(const QTemporaryDir& dir) {
    const QString program = dir.filePath(QStringLiteral("program"));
    QDir().mkpath(program);
    qputenv("ZARQEN_HOME", program.toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("share")).toUtf8());
    const QString dbPath = program + QStringLiteral("/Plenwick.db");
    QString error;
    if (!Schema::createBlankDatabase(dbPath, Schema::initialSettings(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return {};
    }
    namespace reg = platform::reg;
    reg::setText(reg::HKEY_CURRENT_USER, dataZQ::dataSourceKey(), QStringLiteral("DBQ"), dbPath);
    reg::setText(reg::HKEY_CURRENT_USER, platform::programKeyPath(), QStringLiteral("Version"),
                 QStringLiteral("bench"));
    return dbPath;
}

double shellSeconds(const QString& db, const QString& script) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("sqlite3"), {db});
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const double s = seconds(t);
    if (p.exitCode() != 0) std::fprintf(stderr, "sqlite3 failed: %s\n", p.readAllStandardError().constData());
    return s;
}

double shellFloor(const QString& db, const QString& once, int repeats) {
    QString script;
    for (int i = 0; i < repeats; ++i)
        script += once;
    double best = 1e9, base = 1e9;
    for (int round = 0; round < 3; ++round) {
        base = std::min(base, shellSeconds(db, QStringLiteral(".output /dev/null\n")));
        best = std::min(best, shellSeconds(db, QStringLiteral(".output /dev/null\n") + script));
    }
    return std::max(0.0, best - base) / repeats;
}

double shellOnCopies(const QString& db, const QString& script, const QString& copy) {
    double best = 1e9, base = 1e9;
    for (int round = 0; round < 3; ++round) {
        QFile::remove(copy);
        QFile::copy(db, copy);
        // Written to the disk first: else the script's commit would wait for the whole copy.
        if (QFile f(copy); f.open(QIODevice::ReadWrite)) ::fsync(f.handle());
        base = std::min(base, shellSeconds(copy, QStringLiteral(".output /dev/null\n")));
        best = std::min(best, shellSeconds(copy, QStringLiteral(".output /dev/null\n") + script));
    }
    return std::max(best - base, 1e-9);
}

double shellReloadSeconds(const QString& db, const QString& fresh, int rounds) {
    double best = 1e9;
    for (int round = 0; round < rounds; ++round) {
        QFile::remove(fresh);
        QProcess dump, load;
        dump.setStandardOutputProcess(&load);
        load.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        load.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), fresh});
        dump.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), db, QStringLiteral(".dump")});
        const bool ok = dump.waitForFinished(-1) && load.waitForFinished(-1) &&
                        dump.exitStatus() == QProcess::NormalExit && dump.exitCode() == 0 &&
                        load.exitStatus() == QProcess::NormalExit && load.exitCode() == 0;
        const double s = seconds(t);
        QFile::remove(fresh);
        if (!ok) {
            std::fprintf(stderr, "sqlite3 dump and load failed: %s%s\n",
                         dump.readAllStandardError().constData(), load.readAllStandardError().constData());
            return -1;
        }
        best = std::min(best, s);
    }
    return best;
}

double gatewaySeconds(const std::function<void(int)>& call, int repeats) {
    return bestOfThree([&] {
               for (int i = 0; i < repeats; ++i)
                   call(i);
           }).wall /
           repeats;
}

void row(const char* what, double gateway, double floor, const char* unit) {
    std::printf("  %-44s %12.3f %12.3f %8.2fx  %s\n", what, gateway, floor, floor > 0 ? gateway / floor : 0.0,
                unit);
}

} // namespace bench
