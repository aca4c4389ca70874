// Times the pipeline screen on a generated campaign (two positions per company) with the main window
// offscreen, each figure beside its floor measured in the same run:
// - the refresh's rebuild of the hire tree, beside the sqlite3 shell reading the company names and their
//   positions' titles plus a plain QTreeWidget filled with the same texts from memory;
// - drawing the first and the last page of the visual pipeline, beside the shell reading that page's rows.
// Goal: each within 2x its floor; the rebuild under 1 s and a page under 100 ms at 10,000 companies.
//
// Usage: pipeline_bench [companies...]   (default 1000 10000)
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/PipelineStore.h"
#include "pipeline/frmePipeline.h"
#include "shell/KeyedTree.h"
#include "shell/frmData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

using namespace bench;

namespace {

// A plain tree filled with the hire tree's texts, already in memory; best of three, seconds.
double plainTreeSeconds(const QList<PipelineStore::HireCompany>& companies) {
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        QTreeWidget tree;
        tree.show();
        QElapsedTimer t;
        t.start();
        auto* root = new QTreeWidgetItem(&tree, {QStringLiteral("Zarqen")});
        for (const PipelineStore::HireCompany& c : companies) {
            auto* company = new QTreeWidgetItem(root, {c.name});
            for (const QString& title : c.titles)
                new QTreeWidgetItem(company, {title});
        }
        root->setExpanded(true);
        best = std::min(best, seconds(t));
    }
    return best;
}

QString pageScript(int start) {
    return QStringLiteral("select * from Position order by Title limit 11 offset %1;\n").arg(start);
}

int runSize(int companies) {
    QTemporaryDir dir;
    const QString dbPath = makeProgramFolder(dir);
    if (dbPath.isEmpty()) return 1;
    globalZQ::sharedData.reset();
    dataZQ& db = globalZQ::data();
    fillThroughGateway(db, companies, 42);
    globalZQ::visualPageSize = 10;
    const int positions = db.getCount(QStringLiteral("Position"), true, QString(), 0, QString());
    std::printf("\n%d companies, %d positions\n", companies, positions);
    std::printf("  %-44s %12s %12s %9s\n", "", "program", "floor", "ratio");

    frmData window;
    window.show();
    window.pipelineScreen()->show();
    const double rebuild = gatewaySeconds(
        [&](int) {
            globalZQ::pipelineReload = true;
            window.loadPipelineFrame();
        },
        3);
    const double treeFloor =
        shellFloor(dbPath,
                   QStringLiteral("select Name from Company order by Name;\n"
                                  "select CompanyKey, Title from Position order by Title;\n"),
                   1) +
        plainTreeSeconds(PipelineStore(db).hireTree());
    row("hire tree rebuild", 1e3 * rebuild, 1e3 * treeFloor, "ms");

    const int repeats = 20;
    const double first = gatewaySeconds([&](int) { window.displayVisual(0, 10); }, repeats);
    row("visual pipeline, first page", 1e3 * first, 1e3 * shellFloor(dbPath, pageScript(0), repeats), "ms");
    const int lastStart = positions > 10 ? positions - 10 : 0;
    const double last =
        gatewaySeconds([&](int) { window.displayVisual(lastStart, lastStart + 10); }, repeats);
    row("visual pipeline, last page", 1e3 * last, 1e3 * shellFloor(dbPath, pageScript(lastStart), repeats),
        "ms");
    std::printf("  (tree: %d nodes; last page from position %d)\n",
                window.pipelineScreen()->tvwHire->nodeCount(), lastStart);
    window.close();
    globalZQ::sharedData.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CountingPresenter presenter;
    setMessagePresenter(&presenter);
    std::printf("Pipeline screen against its floors on the same file (best of 3 rounds).\n");
    const QList<int> sizes = bench::sizesFrom(argc, argv, {1000, 10000});
    for (int n : sizes)
        if (int rc = runSize(n)) return rc;
    return finish(presenter);
}
