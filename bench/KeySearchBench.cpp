// Times the keyword search on a generated campaign (5 contacts per company, 10 history rows per contact):
// for each of the seven areas a frequent word (the candidate with the most hits), a word with a few hundred
// hits (the candidate closest to 300 and not over 1,000) and one with none. Each search is timed in its
// database part (every field's hits with their names, and the "Searched Fields" counts) beside its floor:
// the very statements that part ran, caught as SQLite ran them, run through the C API on a connection of
// the bench's own with every value of every row fetched; the two timed in turns, best of five rounds. The
// search in the real window (offscreen, the tree built) is timed too. Last, the History search alone
// (getKSearch of History.Details) beside its statement.
//
// Usage: keysearch_bench [companies...]   (default 1000 10000; ZQ_BENCH_SIZES as well)
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "reports/KeySearch.h"
#include "reports/KeySearchArea.h"
#include "reports/frmKeySearch.h"
#include "shell/ImageButton.h"
#include "shell/frmData.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// ASCII texts the generator writes in varying numbers ("soft" is in "Brightsoft", one of its words).
const char* const kCandidates[] = {"soft",     "stand 1>", "stand 12>", "stand 123>", "55 & Co",
                                   "555 & Co", "Lee0",     "Role 1",    "Target 1",   "Target 12",
                                   "Hyperion", "Lead 1",   "Target 123"};
const char* const kNone = "qqzx";
using bench::bestOfThree;
using bench::Timing;

int hitCount(dataZQ& db, const KeySearchArea& area, const QString& text) {
    int n = 0;
    for (const QString& field : area.fields)
        n += int(db.getKSearch(area.table, field, text).value_or(QList<int>()).size());
    return n;
}

// The search's database part: what the window asks of the gateway.
void searchPart(dataZQ& db, const KeySearchArea& area, const QString& text) {
    KeySearch s(db);
    for (int i = 0; i < area.fields.size(); ++i)
        s.fieldHits(area, i, text);
    s.searchedFields(area);
}

struct Words {
    QString frequent, few;
};

Words chooseWords(dataZQ& db, const KeySearchArea& area) {
    Words w;
    int most = -1, closest = -1;
    // "soft" is the frequent word wherever it is found at all.
    if (hitCount(db, area, QStringLiteral("soft")) > 0) {
        w.frequent = QStringLiteral("soft");
        most = 1 << 30;
    }
    for (const char* c : kCandidates) {
        const QString text = QString::fromUtf8(c);
        const int hits = hitCount(db, area, text);
        if (hits > most) {
            most = hits;
            w.frequent = text;
        }
        if (hits > 0 && hits <= 1000 && (closest < 0 || std::abs(hits - 300) < std::abs(closest - 300))) {
            closest = hits;
            w.few = text;
        }
    }
    return w;
}

int runSize(int companies) {
    QTemporaryDir dir;
    const QString dbPath = bench::makeProgramFolder(dir);
    if (dbPath.isEmpty() || !bench::fillCampaign(dbPath, companies, 42, bench::Proportions{5, 10})) return 1;
    bench::CountingPresenter presenter;
    setMessagePresenter(&presenter);
    dataZQ& db = globalZQ::data();
    bench::Floor floor(dbPath);

    frmData main; // the host the routes would open records in; not started, not shown
    frmKeySearch window(main);
    window.show();
    QApplication::processEvents();

    std::printf("\n%d companies, database %.1f MB (times in ms; best of 3)\n", companies,
                double(QFileInfo(dbPath).size()) / 1e6);
    std::printf("  %-16s %-12s %7s %5s %9s %9s %9s %9s %7s %7s %9s\n", "area", "word", "hits", "stmts",
                "search", "cpu", "floor", "cpu", "ratio", "cpu", "window");
    double worst = 0, worstCpu = 0, slowFrequent = 0, slowFew = 0;
    for (const KeySearchArea& area : KeySearchArea::all()) {
        const Words words = chooseWords(db, area);
        for (const QString& text : {words.frequent, words.few, QString::fromLatin1(kNone)}) {
            if (text.isEmpty()) continue;
            const int hits = hitCount(db, area, text);
            const QList<bench::Statement> statements =
                bench::statementsOf(dbPath, [&] { searchPart(db, area, text); });
            if (qEnvironmentVariableIsSet("ZQ_BENCH_SHOW"))
                for (const bench::Statement& st : statements)
                    std::printf("    %s\n", qPrintable(st.sql.left(200)));
            const bench::Compared c =
                bench::inTurns([&] { searchPart(db, area, text); }, [&] { floor.run(statements); });
            const Timing search = c.program, base = c.floor;
            window.txtSearch->setText(text);
            window.cmbSearchby->setCurrentText(area.name);
            const Timing shown = bestOfThree([&] { Q_EMIT window.Image1->released(Qt::NoModifier); });
            const double ratio = search.wall / base.wall, ratioCpu = search.cpu / base.cpu;
            worst = std::max(worst, ratio);
            worstCpu = std::max(worstCpu, ratioCpu);
            if (text == words.frequent) slowFrequent = std::max(slowFrequent, shown.wall);
            if (hits <= 1000) slowFew = std::max(slowFew, shown.wall);
            std::printf("  %-16s %-12s %7d %5d %9.2f %9.2f %9.2f %9.2f %6.2fx %6.2fx %9.1f\n",
                        qPrintable(area.name), qPrintable(QLatin1Char('"') + text + QLatin1Char('"')), hits,
                        int(statements.size()), search.wall * 1e3, search.cpu * 1e3, base.wall * 1e3,
                        base.cpu * 1e3, ratio, ratioCpu, shown.wall * 1e3);
        }
    }
    std::printf(
        "  goals: every area <= 1.3x its floor (worst %.2fx, processor time %.2fx); at 10,000 companies "
        "in the window a frequent word < 300 ms (slowest %.1f ms), up to 1,000 hits < 50 ms (slowest "
        "%.1f ms)\n",
        worst, worstCpu, slowFrequent * 1e3, slowFew * 1e3);

    // The History search alone: the gateway's getKSearch on the contact history's details.
    std::printf("  (ms: program / floor = ratio)\n");
    for (const char* term : {"soft", "stand 12>", kNone}) {
        const QString text = QString::fromLatin1(term);
        const auto search = [&] {
            db.getKSearch(QStringLiteral("History"), QStringLiteral("Details"), text);
        };
        const int hits =
            int(db.getKSearch(QStringLiteral("History"), QStringLiteral("Details"), text)->size());
        const QList<bench::Statement> statements = bench::statementsOf(dbPath, search);
        const bench::Compared c = bench::inTurns(search, [&] { floor.run(statements); });
        bench::timingRow(qPrintable(QStringLiteral("History search \"%1\" (%2 rows)").arg(text).arg(hits)),
                         c.program, c.floor, 1e3, "ms");
    }
    return bench::finish(presenter);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::catchStatements();
    QApplication app(argc, argv);
    const QList<int> sizes = bench::sizesFrom(argc, argv, {1000, 10000});
    bench::printLoad();
    int failed = 0;
    for (const int n : sizes)
        failed |= runSize(n);
    return failed;
}
