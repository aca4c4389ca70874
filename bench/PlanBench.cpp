// Times every measure of the shipped objectives library, evaluated as the action plan evaluates a block
// over a 30-day phase, on generated databases, next to its floor in the same run: the sqlite3 shell
// counting the measure's date column over the whole table (or running the measure's join without its
// date filter); a ratio's floor is its two operands', an average's its operand's.
//
// Usage: plan_bench [companies...]   (default 1000 10000)
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/globalZQ.h"
#include "planning/ObjectiveLibrary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr double kGoal = 4.0;
const QDate kFrom(2012, 6, 1);
const QDate kTo(2012, 7, 1);

// The shell statement a counting measure is measured against.
QString floorStatement(const Objective& o) {
    const QStringList f = o.objRule().split(QLatin1Char(','));
    if (o.objType().toLower() == QLatin1String("joincounter"))
        return QStringLiteral("select count(%1.%2) from %1 inner join %3 on %1.%2=%3.%2;\n")
            .arg(Schema::quoted(f[0]), Schema::quoted(f[1]), Schema::quoted(f[4]));
    return QStringLiteral("select count(%1) from %2;\n").arg(Schema::quoted(f[3]), Schema::quoted(f[0]));
}

int runSize(const ObjectiveLibrary& library, int companies) {
    QTemporaryDir dir;
    const QString dbPath = bench::makeProgramFolder(dir);
    if (dbPath.isEmpty()) return 1;
    {
        Connection conn;
        conn.open(dbPath);
        bench::fillDatabase(conn, companies, 42);
    }
    bench::CountingPresenter presenter;
    setMessagePresenter(&presenter);
    globalZQ::sharedData.reset();
    globalZQ::data();

    std::printf("\n%d companies, database %.1f MB, phase %s to %s\n", companies,
                static_cast<double>(QFileInfo(dbPath).size()) / 1e6, qPrintable(kFrom.toString(Qt::ISODate)),
                qPrintable(kTo.toString(Qt::ISODate)));
    std::printf("  %-44s %12s %12s %9s  %s\n", "measure (result)", "program ms", "floor ms", "ratio", "");
    // The shell runs more copies, so that starting it weighs little against one statement.
    const int repeats = companies >= 10000 ? 10 : 50;
    const int shellRepeats = companies >= 10000 ? 50 : 500;
    int over = 0, measures = 0;
    double worst = 0;
    for (int c = 0; c < 4; ++c) {
        for (int position = 1; position <= library.count(c); ++position) {
            const Objective& o = library.list(c)[position];
            const QStringList rule = o.objRule().split(QLatin1Char(','));
            const QString type = o.objType().toLower();
            const Objective* first = library.getLibraryObjective(rule.value(0), o.objCategory());
            const Objective* second = library.getLibraryObjective(rule.value(1), o.objCategory());
            QString result;
            std::function<void(int)> evaluate;
            QString floor;
            if (o.isCounting()) {
                evaluate = [&](int) { result = o.parseCounter(kFrom, kTo); };
                floor = floorStatement(o);
            } else if (type == QLatin1String("ratio")) {
                evaluate = [&](int) { result = o.parseRatio(*first, *second, kFrom, kTo); };
                floor = floorStatement(*first) + floorStatement(*second);
            } else {
                evaluate = [&](int) { result = o.parseAverage(*first, kFrom, kTo); };
                floor = floorStatement(*first);
            }
            const double program = 1e3 * bench::gatewaySeconds(evaluate, repeats);
            const double shell = 1e3 * bench::shellFloor(dbPath, floor, shellRepeats);
            const QString label = o.objName() + QStringLiteral(" (") + result + QLatin1Char(')');
            bench::row(label.toUtf8().constData(), program, shell, "ms per evaluation");
            ++measures;
            if (shell > 0) {
                worst = std::max(worst, program / shell);
                if (program / shell > kGoal) ++over;
            }
        }
    }
    std::printf("  %d measures; worst ratio %.2fx; %d above the goal of %.0fx\n", measures, worst, over,
                kGoal);
    globalZQ::sharedData.reset();
    setMessagePresenter(nullptr);
    if (presenter.shown) {
        std::fprintf(stderr, "%d error messages were shown\n", presenter.shown);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ObjectiveLibrary library;
    if (!library.loadObjectives(QStringLiteral(ZQ_SOURCE_DIR "/resources/planning/objectives.zqd"))) {
        std::fprintf(stderr, "objectives.zqd not found\n");
        return 1;
    }
    std::printf("Action plan measures against the sqlite3 shell on the same file (best of 3 rounds).\n");
    const QList<int> sizes = bench::sizesFrom(argc, argv, {1000, 10000});
    for (int n : sizes)
        if (int rc = runSize(library, n)) return rc;
    return 0;
}
