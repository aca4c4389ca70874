// Times the pipeline screen on a generated campaign (two positions per company) with the main window
// offscreen, each figure beside its floor measured in the same run. A floor is the very statements the
// program ran, caught as SQLite ran them, run through the C API on a connection of the bench's own with
// every value of every row fetched.
// - the hire tree's data (PipelineStore::hireTree) beside its statements;
// - the refresh's rebuild of the hire tree, beside those statements plus a plain QTreeWidget filled with
//   the same texts from memory;
// - drawing the first, a middle and the last page of the visual pipeline, beside the page's statements.
// Goals: the hire tree's data within 1.5x its floor; any page under 50 ms at 50,000 companies.
//
// Usage: pipeline_bench [companies...]   (default 1000 10000; ZQ_BENCH_SIZES as well)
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

// A plain tree filled with the hire tree's texts, already in memory; best of three.
Timing plainTree(const QList<PipelineStore::HireCompany>& companies) {
    QTreeWidget tree;
    tree.show();
    return bestOfThree([&] {
        tree.clear();
        auto* root = new QTreeWidgetItem(&tree, {QStringLiteral("Zarqen")});
        QList<QTreeWidgetItem*> nodes;
        for (const PipelineStore::HireCompany& c : companies) {
            auto* company = new QTreeWidgetItem({c.name});
            for (const QString& title : c.titles)
                new QTreeWidgetItem(company, {title});
            nodes << company;
        }
        root->addChildren(nodes);
        root->setExpanded(true);
    });
}

Timing sum(const Timing& a, const Timing& b) {
    return {a.wall + b.wall, a.cpu + b.cpu};
}

int runSize(int companies) {
    QTemporaryDir dir;
    const QString dbPath = makeProgramFolder(dir);
    if (dbPath.isEmpty() || !fillCampaign(dbPath, companies, 42, Proportions{5, 10})) return 1;
    globalZQ::sharedData.reset();
    dataZQ& db = globalZQ::data();
    globalZQ::visualPageSize = 10;
    const int positions = db.getCount(QStringLiteral("Position"), true, QString(), 0, QString());
    Floor floor(dbPath);
    std::printf("\n%d companies, %d positions (ms, best of 3)\n", companies, positions);
    std::printf("  (ms: program / floor = ratio)\n");

    const auto data = [&] { PipelineStore(db).hireTree(); };
    const QList<Statement> treeStatements = statementsOf(dbPath, data);
    const Compared tree = inTurns(data, [&] { floor.run(treeStatements); });
    const Timing treeFloor = tree.floor;
    timingRow("hire tree's data", tree.program, treeFloor, 1e3, "ms");

    frmData window;
    window.show();
    window.pipelineScreen()->show();
    const auto rebuild = [&] {
        globalZQ::pipelineReload = true;
        window.loadPipelineFrame();
    };
    rebuild();
    timingRow("hire tree rebuild (floor: statements + plain tree)", bestOfThree(rebuild),
              sum(treeFloor, plainTree(PipelineStore(db).hireTree())), 1e3, "ms");

    const int last = positions > 10 ? positions - 10 : 0;
    for (const auto& [what, start] : {std::pair{"visual pipeline, first page", 0},
                                      std::pair{"visual pipeline, middle page", positions / 20 * 10},
                                      std::pair{"visual pipeline, last page", last}}) {
        const auto page = [&, start = start] { window.displayVisual(start, start + 10); };
        const QList<Statement> statements = statementsOf(dbPath, page);
        const Compared c = inTurns(page, [&] { floor.run(statements); });
        timingRow(what, c.program, c.floor, 1e3, "ms");
    }
    std::printf("  (tree: %d nodes; last page from position %d)\n",
                window.pipelineScreen()->tvwHire->nodeCount(), last);
    window.close();
    globalZQ::sharedData.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    catchStatements();
    QApplication app(argc, argv);
    CountingPresenter presenter;
    setMessagePresenter(&presenter);
    printLoad();
    std::printf("Pipeline screen against its floors on the same file.\n");
    const QList<int> sizes = bench::sizesFrom(argc, argv, {1000, 10000});
    for (int n : sizes)
        if (int rc = runSize(n)) return rc;
    std::printf(
        "goals: the hire tree's data within 1.5x its floor; any page under 50 ms at 50,000 companies\n");
    return finish(presenter);
}
