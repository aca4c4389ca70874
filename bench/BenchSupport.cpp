#include "bench/BenchSupport.h"

#include "data/Schema.h"
#include "data/dataZQ.h"
#include "platform/FirstStart.h"
#include "platform/Registry.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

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

double seconds(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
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

double gatewaySeconds(const std::function<void(int)>& call, int repeats) {
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < repeats; ++i)
            call(i);
        best = std::min(best, seconds(t));
    }
    return best / repeats;
}

void row(const char* what, double gateway, double floor, const char* unit) {
    std::printf("  %-44s %12.3f %12.3f %8.2fx  %s\n", what, gateway, floor, floor > 0 ? gateway / floor : 0.0,
                unit);
}

} // namespace bench
