// Times the matching of the targets window: 100 targets named after generated companies with a small
// spelling change, matched against every company of generated databases (each "Name Confirm" question
// answered No), next to the floor measured in the same run: the sqlite3 shell reading the company names
// in order plus the name comparison over the same pairs alone.
//
// Usage: target_bench [companies...]   (default 1000 10000)
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "data/Connection.h"
#include "data/Target.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "planning/TargetMatching.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr double kGoal = 2.0;
constexpr int kTargets = 100;

// The name with two letters of its first word swapped, as a hurried typist spells it.
QString misspelt(const QString& name) {
    QString s = name;
    const qsizetype blank = s.indexOf(QLatin1Char(' '));
    const qsizetype at = blank > 3 ? blank / 2 : 0;
    if (at + 1 < s.size()) std::swap(s[at], s[at + 1]);
    return s;
}

int runSize(int companies) {
    QTemporaryDir dir;
    const QString dbPath = bench::makeProgramFolder(dir);
    if (dbPath.isEmpty()) return 1;
    {
        Connection conn;
        conn.open(dbPath);
        bench::fillDatabase(conn, companies, 7);
    }
    bench::CountingPresenter presenter;
    setMessagePresenter(&presenter);
    globalZQ::sharedData.reset();
    dataZQ& db = globalZQ::data();

    const QStringList names = *db.getCompanyNames();
    QStringList targetNames;
    for (int i = 0; i < kTargets; ++i)
        targetNames << misspelt(names.at(int(qint64(i) * names.size() / kTargets)));

    int questions = 0;
    int matched = 0;
    TargetMatching matching(db, [&](const QString&, const QString&) {
        ++questions;
        return false;
    });
    const double program = bench::gatewaySeconds(
        [&](int) {
            questions = 0;
            matched = 0;
            matching.readCompanyNames();
            for (const QString& name : std::as_const(targetNames)) {
                Target t;
                t.TargetName = name;
                t.indb = QStringLiteral("No");
                matching.sync(t);
                matched += t.indb == QLatin1String("Yes");
            }
        },
        1);

    int same = 0;
    const double compare = bench::gatewaySeconds(
        [&](int) {
            same = 0;
            for (const QString& a : std::as_const(targetNames))
                for (const QString& b : names)
                    same += compNames(a, b) != 0;
        },
        1);
    const double shell =
        bench::shellFloor(dbPath, QStringLiteral("select Name from Company order by Name;\n"), 20);

    std::printf("\n%d companies, database %.1f MB; %d targets: %d questions (all answered No), %d matched; "
                "%d look-alike pairs\n",
                companies, static_cast<double>(QFileInfo(dbPath).size()) / 1e6, kTargets, questions, matched,
                same);
    std::printf("  %-44s %12s %12s %9s  %s\n", "", "program ms", "floor ms", "ratio", "");
    bench::row("match 100 targets (floor: shell + compNames)", 1e3 * program, 1e3 * (shell + compare),
               "ms per matching");
    std::printf("  (floor parts: sqlite3 shell %.2f ms, compNames alone %.2f ms)\n", 1e3 * shell,
                1e3 * compare);
    const double ratio = program / (shell + compare);
    std::printf("  goal <= %.1fx: %s\n", kGoal, ratio <= kGoal ? "met" : "NOT met");
    return bench::finish(presenter);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QList<int> sizes = bench::sizesFrom(argc, argv, {1000, 10000});
    int failed = 0;
    for (const int companies : sizes)
        failed |= runSize(companies);
    return failed;
}
