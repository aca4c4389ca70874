// Times ZQSetup's work on the real payload of build/setup (each step, without the window's pause of about
// a second per report line, whose count it prints), and the backup of a generated database of 10,000
// companies with SQLite's online backup beside a plain copy of the same file, both in this run.
// Usage: setup_bench [companies] (default 10000).
#include "bench/DatabaseGenerator.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "setup/DatabaseBackup.h"
#include "setup/InstallContext.h"
#include "setup/SetupSteps.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

// The install window as the steps see it, without its pause and without menu entries.
class BenchContext : public zqsetup::InstallContext {
public:
    BenchContext(const QString& tool, const QString& install) : m_tool(tool), m_install(install) {}
    // Keeps the line for lines() and returns at once, which is what leaves the window's pause out
    // of the step times. Failures also go to stderr, since a failed step would otherwise just look
    // like a quick one.
    QString rept(const QString& inval, int) override {
        m_lines << inval;
        if (inval.startsWith(QStringLiteral("FAILED: "))) std::fprintf(stderr, "%s\n", qPrintable(inval));
        return {};
    }
    void showCurrent(const QString&) override {}
    void hideCurrent() override {}
    QString installPath() const override { return m_install; }
    QString tempPath() const override { return m_temp; }
    // Whatever path a step sets here is handed back by tempPath() to the steps after it, so they
    // must share one context.
    void setTempPath(const QString& path) override { m_temp = path; }
    QString toolFolder() const override { return m_tool; }
    bool libraryDateChecked() const override { return false; }
    void waitTenths(int) override {}
    // A fixed 0, with setLineCount ignored; the number of report lines that gets printed comes
    // from lines() instead.
    int lineCount() const override { return 0; }
    void setLineCount(int) override {}
    void dumpRpt() override {}
    // Waits without a time limit, so the program's whole run counts towards the step that started
    // it. Only standard output is handed back, and a null output drops it.
    int ExecCmd(const QString& program, const QStringList& arguments, QByteArray* output) override {
        QProcess p;
        p.start(program, arguments);
        p.waitForFinished(-1);
        if (output) *output = p.readAllStandardOutput();
        return p.exitCode();
    }
    void processEventsOnce() override {}
    void CreateOSLink(const QString&, const QString&, const QStringList&, const QString&) override {}
    int lines() const { return int(m_lines.size()); }

private:
    QString m_tool, m_install, m_temp;
    QStringList m_lines;
};

// Wall time, not processor time: it includes waiting for the disk and for programs started through
// ExecCmd.
double seconds(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e9;
}

void installTimes(const QString& root) {
    const QString tool = root + QStringLiteral("/tool");
    QDir().mkpath(tool);
    // The cabinets are put in place before any clock starts, so fetching them from the payload
    // folder is not part of a step's time.
    for (const QString& name :
         {QStringLiteral("Zarqen.CAB"), QStringLiteral("ZQNHelp.CAB"), QStringLiteral("ZQNLibrary.CAB")})
        QFile::copy(QStringLiteral(ZQ_SETUP_PAYLOAD_DIR "/") + name, tool + QLatin1Char('/') + name);
    const QString install = root + QStringLiteral("/Zarqen");
    QDir().mkpath(install);
    zqsetup::SetupSteps steps;
    BenchContext ctx(tool, install);
    // The steps work on the same install folder through the same context, so each is timed once,
    // in this order, and not as the best of several runs.
    const double library = seconds([&] { steps.libraryCheck(ctx); });
    const double database = seconds([&] { steps.dbCheck(ctx, false); });
    const double program = seconds([&] { steps.installCheck(ctx); });
    const double help = seconds([&] { steps.installHelp(ctx); });
    const double total = library + database + program + help;
    qint64 bytes = 0;
    for (const QString& cab : QDir(tool).entryList({QStringLiteral("*.CAB")}))
        bytes += QFileInfo(tool + QLatin1Char('/') + cab).size();
    // Copies from the tool folder, where the cabinets have just been written, under names such as
    // copy-Zarqen.CAB beside it, so the originals stay untouched.
    const double copy = seconds([&] {
        for (const QString& cab : QDir(tool).entryList({QStringLiteral("*.CAB")}))
            QFile::copy(tool + QLatin1Char('/') + cab, root + QStringLiteral("/copy-") + cab);
    });
    std::printf("install of the payload (%.1f MB of cabinets), work only:\n", double(bytes) / 1e6);
    std::printf(
        "  library step %.2f s, database step %.2f s, program files %.2f s, help set %.2f s; total %.2f s\n",
        library, database, program, help, total);
    std::printf("  floor: a plain copy of the three cabinets %.2f s\n", copy);
    // Counts one second per report line and adds the work rounded to the nearest second: 12 lines
    // and 7.6 s of work give 12 + 8 = 20 s.
    std::printf(
        "  report lines %d: the window pauses about a second after each, so an install takes about %d s\n",
        ctx.lines(), ctx.lines() + int(total + 0.5));
}

void backupTimes(const QString& root, int companies) {
    const QString source = root + QStringLiteral("/Plenwick.db");
    QString error;
    if (!Schema::createBlankDatabase(source, Schema::initialSettings(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return;
    }
    {
        // The connection lives only in this block, so the filling is over and its object gone
        // before the copies are timed.
        Connection db;
        db.open(source);
        bench::fillDatabase(db, companies);
    }
    // A negative value means that no run has been timed yet; the first run replaces it and later
    // ones can only lower it. Times of 0.30, 0.25 and 0.28 s leave 0.25.
    double backup = -1, copy = -1;
    for (int run = 0; run < 3; ++run) {
        // Every run writes to new names. QFile::copy refuses a target that exists, so a reused
        // name would make the later runs return at once and pass for the best time.
        const QString target = root + QStringLiteral("/PlenwickBKUP-%1.db").arg(run);
        const QString plain = root + QStringLiteral("/plain-%1.db").arg(run);
        const double b = seconds([&] {
            if (auto failure = zqsetup::DatabaseBackup::copy(source, target))
                std::fprintf(stderr, "%s\n", qPrintable(failure->line()));
        });
        const double c = seconds([&] { QFile::copy(source, plain); });
        backup = backup < 0 ? b : std::min(backup, b);
        copy = copy < 0 ? c : std::min(copy, c);
    }
    std::printf("backup of a database of %d companies (%.1f MB), best of 3:\n", companies,
                double(QFileInfo(source).size()) / 1e6);
    std::printf("  online backup with integrity check %.3f s; floor: plain file copy %.3f s\n", backup, copy);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int companies = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir dir;
    // Points the user's configuration and data folders into the temporary directory before any
    // step runs, so that whatever follows these variables is written there and removed with it at
    // the end.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("share")).toUtf8());
    installTimes(dir.path());
    backupTimes(dir.path(), companies);
    return 0;
}
