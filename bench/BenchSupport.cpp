/*
 * Times the program's database work beside a floor that does the same work with as little as
 * possible around it. The floor is either the sqlite3 shell, run as a child process, or the
 * program's own statements replayed through SQLite's C API. For the replay, a trace hook records
 * statements in one process-wide Catcher while statementsOf runs a call, and Floor steps them
 * again with fetchAll. The timing helpers keep the least of several rounds, since other load can
 * only add time.
 */
#include "bench/BenchSupport.h"

#include "data/Connection.h"
#include "data/Schema.h"
#include "data/dataZQ.h"
#include "platform/FirstStart.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Answers 1 whatever buttons were asked for, so a run goes on unattended; the count makes finish
// report failure afterwards.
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

// The environment variable is read only when the command line names no size. A run of blanks and
// commas counts as one separator, so "1000, 10000" gives two sizes.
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

// Prints nothing unless all three averages could be had.
void printLoad() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("machine load average at start: %.1f %.1f %.1f\n", load[0], load[1], load[2]);
}

double seconds(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// Counts the time of every thread in the process, so it can exceed the wall time of the same call.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The least wall and the least processor time are kept separately and may come from different
// rounds.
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

Compared inTurns(const std::function<void()>& program, const std::function<void()>& floor, int repeats,
                 int rounds) {
    if (repeats <= 0) {
        QElapsedTimer t;
        t.start();
        program();
        // One trial call sets the count: 3 ms gives 0.02 / 0.003, cut to 6 calls a round; 50 ms
        // gives 0, raised to 1; a microsecond or less gives 20000, held to 1000.
        repeats = std::clamp(int(0.02 / std::max(seconds(t), 1e-6)), 1, 1000);
    }
    // Takes repeats by value, so it has to be defined after the trial call has settled the count.
    const auto round = [repeats](const std::function<void()>& call, Timing& best) {
        const double cpu = cpuSeconds();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < repeats; ++i)
            call();
        best.wall = std::min(best.wall, seconds(t) / repeats);
        best.cpu = std::min(best.cpu, (cpuSeconds() - cpu) / repeats);
    };
    Compared c;
    floor(); // the floor's statements prepared
    for (int i = 0; i < rounds; ++i) {
        round(program, c.program);
        round(floor, c.floor);
    }
    return c;
}

// An unset variable or one that is no number reads as 0, and it and negative values fall back to
// the default.
int roundsFrom(int defaults) {
    const int rounds = qEnvironmentVariableIntValue("ZQ_BENCH_ROUNDS");
    return rounds > 0 ? rounds : defaults;
}

void growthRow(const Timing& first, const Timing& later, double inputGrowth) {
    std::printf("  %-40s cpu x%.2f for x%.2f input\n", "growth", first.cpu > 0 ? later.cpu / first.cpu : 0.0,
                inputGrowth);
}

// The times come in seconds and scale turns them into unit: with 1000 and "ms", 0.0125 s prints as
// 12.500. A ratio of 0.00 means the floor's time was zero.
void timingRow(const char* what, const Timing& program, const Timing& floor, double scale, const char* unit) {
    std::printf("  %-40s wall %10.3f / %10.3f = %6.2fx   cpu %10.3f / %10.3f = %6.2fx  %s\n", what,
                program.wall * scale, floor.wall * scale, floor.wall > 0 ? program.wall / floor.wall : 0.0,
                program.cpu * scale, floor.cpu * scale, floor.cpu > 0 ? program.cpu / floor.cpu : 0.0, unit);
}

// SQLite decodes a column only when it is asked for, so stepping alone would understate the cost
// of reading. The statement stays the caller's to reset or finalize, also when this throws.
long fetchAll(sqlite3_stmt* statement) {
    long rows = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        ++rows;
        for (int i = 0, n = sqlite3_column_count(statement); i < n; ++i) {
            // The stored type picks the accessor, so that no value is converted, which would add
            // work to the floor.
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER:
                (void)sqlite3_column_int64(statement, i);
                break;
            case SQLITE_FLOAT:
                (void)sqlite3_column_double(statement, i);
                break;
            case SQLITE_NULL:
                break;
            // Text and blobs both end here. The text is asked for before its length, because
            // fetching it may convert the value and change the length.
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

// Each entry should hold a single statement, as the prepare call compiles only the first one in a
// text. The first failure throws and leaves the later entries unrun.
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
    // A line such as "VmHWM: 204800 kB" is cut after the colon, trimmed and split, and 204800 /
    // 1024 gives 200 MB. Without such a line the result is 0.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Has the kernel lower the peak to the memory resident now. If the file can't be opened, the old
// peak stands.
void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

QString makeProgramFolder(const QTemporaryDir& dir) {
    const QString program = dir.filePath(QStringLiteral("program"));
    QDir().mkpath(program);
    // These variables hold for the whole process and its children, so call this before anything
    // looks up its folders. The folder lasts only as long as dir keeps it.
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
    // Registered only once the database exists, so a failed creation leaves no data source
    // pointing at a missing file.
    reg::setText(reg::HKEY_CURRENT_USER, dataZQ::dataSourceKey(), QStringLiteral("DBQ"), dbPath);
    reg::setText(reg::HKEY_CURRENT_USER, platform::programKeyPath(), QStringLiteral("Version"),
                 QStringLiteral("bench"));
    return dbPath;
}

// The time includes starting the shell, which is why callers subtract a run with an empty script.
// A failing script is reported on stderr, but its time is still returned.
double shellSeconds(const QString& db, const QString& script) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("sqlite3"), {db});
    p.write(script.toUtf8());
    // The end of input is what makes the shell quit; without it the unlimited wait below would not
    // return.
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
    // With 100 copies, 0.104 s for the script and 0.004 s for the empty one give 0.1 / 100, or 1
    // ms a copy. Noise can make the difference negative, hence the limit at 0.
    return std::max(0.0, best - base) / repeats;
}

double shellOnCopies(const QString& db, const QString& script, const QString& copy) {
    double best = 1e9, base = 1e9;
    for (int round = 0; round < 3; ++round) {
        // QFile::copy does not overwrite, so the changed copy of the round before has to go first.
        QFile::remove(copy);
        QFile::copy(db, copy);
        // Written to the disk first: else the script's commit would wait for the whole copy.
        if (QFile f(copy); f.open(QIODevice::ReadWrite)) ::fsync(f.handle());
        base = std::min(base, shellSeconds(copy, QStringLiteral(".output /dev/null\n")));
        best = std::min(best, shellSeconds(copy, QStringLiteral(".output /dev/null\n") + script));
    }
    // Kept above zero so that the result can serve as a divisor.
    return std::max(best - base, 1e-9);
}

double shellReloadSeconds(const QString& db, const QString& fresh, int rounds) {
    double best = 1e9;
    for (int round = 0; round < rounds; ++round) {
        // The dump creates its tables anew, so it needs a file that does not hold them yet.
        QFile::remove(fresh);
        QProcess dump, load;
        // The pipe has to be set up before either process starts.
        dump.setStandardOutputProcess(&load);
        load.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        load.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), fresh});
        dump.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), db, QStringLiteral(".dump")});
        // Both ends must finish cleanly: a dump that broke off could still leave the loading shell
        // with exit code 0. One failed round ends the whole measurement.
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

// The call is given its index, 0 to repeats - 1, so it can vary what it asks for; all three rounds
// go through the same indexes. repeats must be positive.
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

namespace {

// What the trace hook and statementsOf share. Nothing here is locked, so the statements being
// caught must run on one thread at a time.
struct Catcher {
    bool on = false;
    // Kept as a canonical path, so that links and different spellings of the same file compare
    // equal.
    QByteArray file;
    sqlite3* floor = nullptr; // the floor's own connection, never caught
    QList<Statement> caught;
};
Catcher& catcher() {
    static Catcher c;
    return c;
}

// For this event p is the statement and text its SQL before expansion; SQLite passes a text
// starting with "--" when a trigger's statement begins. The cheap tests come first, since the hook
// runs for each statement on every hooked connection.
int traced(unsigned type, void*, void* p, void* text) {
    Catcher& c = catcher();
    if (type != SQLITE_TRACE_STMT || !c.on) return 0;
    auto* statement = static_cast<sqlite3_stmt*>(p);
    sqlite3* db = sqlite3_db_handle(statement);
    if (db == c.floor || qstrncmp(static_cast<const char*>(text), "--", 2) == 0) return 0;
    const char* file = sqlite3_db_filename(db, "main");
    if (!file || c.file != QFileInfo(QString::fromUtf8(file)).canonicalFilePath().toUtf8()) return 0;
    // Expansion gives null when memory or the length limit runs out, and the statement is then
    // left out. The text belongs to SQLite's allocator, hence sqlite3_free.
    if (char* sql = sqlite3_expanded_sql(statement)) {
        // The full-text index's own statements are recognised by the quoted schema name. The
        // params stay empty because the values are already in the text.
        if (!QByteArray(sql).contains("'main'.")) c.caught.append({QString::fromUtf8(sql), {}});
        sqlite3_free(sql);
    }
    return 0;
}

// SQLite calls this while a connection opens; any result but SQLITE_OK would make the opening
// fail.
int traceConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traced, nullptr);
    return SQLITE_OK;
}

void bind(sqlite3_stmt* s, int i, const QVariant& v) {
    if (v.isNull() || !v.isValid()) {
        sqlite3_bind_null(s, i);
    } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
               v.typeId() == QMetaType::Bool) {
        sqlite3_bind_int64(s, i, v.toLongLong());
    } else if (v.typeId() == QMetaType::Double) {
        sqlite3_bind_double(s, i, v.toDouble());
    } else {
        const QByteArray t = v.toString().toUtf8();
        // SQLITE_TRANSIENT has SQLite copy the bytes, which is needed because t is gone before the
        // statement is stepped.
        sqlite3_bind_text(s, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
}

} // namespace

void catchStatements() {
    // The registration holds for the whole process, and repeating it has no effect.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
}

// The database file must exist already, as the canonical path of a missing file is empty.
// Statements come in the order they ran, repeats included: a query run three times gives three
// entries.
QList<Statement> statementsOf(const QString& dbPath, const std::function<void()>& call) {
    Catcher& c = catcher();
    c.file = QFileInfo(dbPath).canonicalFilePath().toUtf8();
    c.caught.clear();
    c.on = true;
    call();
    c.on = false;
    return std::exchange(c.caught, {});
}

// The handle is known to the catcher only after the opening, so build a Floor outside
// statementsOf. The catcher holds one floor handle, that of the Floor built last.
Floor::Floor(const QString& dbPath) : m_conn(std::make_unique<Connection>()) {
    m_conn->open(dbPath);
    catcher().floor = m_conn->handle();
}

// The statements are finalized here, before the member m_conn is destroyed, because SQLite can't
// fully close a connection that still has some. The catcher is cleared only if it still names this
// floor.
Floor::~Floor() {
    for (sqlite3_stmt* s : std::as_const(m_kept))
        sqlite3_finalize(s);
    if (catcher().floor == m_conn->handle()) catcher().floor = nullptr;
}

qint64 Floor::run(const QList<Statement>& statements) {
    qint64 rowCount = 0;
    sqlite3* db = m_conn->handle();
    for (const Statement& st : statements) {
        // A reference into the hash, so the prepare call below fills the kept entry itself. Caught
        // statements have their values written in, so the same query with other values is prepared
        // and kept separately.
        sqlite3_stmt*& s = m_kept[st.sql];
        if (!s) {
            const QByteArray text = st.sql.toUtf8();
            if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &s, nullptr) !=
                SQLITE_OK)
                throw DbError(QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(": ") + st.sql, 1,
                              QStringLiteral("floor"));
        }
        // The list counts from 0, SQLite's parameters from 1.
        for (int i = 0; i < st.params.size(); ++i)
            bind(s, i + 1, st.params[i]);
        try {
            rowCount += fetchAll(s);
        } catch (...) {
            // Ends the failed statement so that it can be run again; fetchAll has already put
            // SQLite's message into the exception.
            sqlite3_reset(s);
            throw;
        }
        // Must precede the next binding, which SQLite refuses on a statement stepped but not
        // reset. Clearing keeps old values out of the next run.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    return rowCount;
}

// Even with repeats at 1 the statements run four times, once to prepare and three times timed, so
// they should be ones that can be repeated without changing the result. repeats must be positive.
Timing Floor::time(const QList<Statement>& statements, int repeats) {
    run(statements);
    Timing t = bestOfThree([&] {
        for (int i = 0; i < repeats; ++i)
            run(statements);
    });
    t.wall /= repeats;
    t.cpu /= repeats;
    return t;
}

} // namespace bench
