// Times the keyword search on a generated campaign: for each of the seven areas a word with a few hundred
// hits (the candidate closest to 300 hits and not over 1,000) and one with none. Each search is timed in
// the real window on the offscreen platform (the tree built) and in its database part alone (the field
// searches, the hit names and the counts), beside the floor: the same statements, with their values
// written in, run by the sqlite3 shell on the same file.
//
// Usage: keysearch_bench [companies...]   (default 1000 10000)
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "data/GatewayReads.h"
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
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// ASCII texts found in the generated records in varying numbers.
const char* const kCandidates[] = {"Northwind", "Brightsoft", "Hyperion", "Gamma Ray", "O'Neill",  "<Beta>",
                                   "stand 1",   "stand 2>",   "stand 12", "stand 1>",  "Lee",      "Ng",
                                   "Ann",       "Eve",        "Phone",    "Email",     "Meeting",  "Post",
                                   "Lead 1",    "Target 1",   "Target 2", "Role 1",    "Role 2",   "Sub \"1",
                                   "embedded",  "Referral",   "<Sales>",  "Call \"H",  "Call \"N", "Boss",
                                   "5 & Co",    "55 & Co",    "555 & Co", "Experience"};
const char* const kNone = "qqzx";
using bench::bestOfThree;
using bench::Timing;

int hitCount(dataZQ& db, const KeySearchArea& area, const QString& text) {
    KeySearch search(db);
    int n = 0;
    for (int i = 0; i < area.fields.size(); ++i)
        n += int(search.fieldHits(area, i, text).size());
    return n;
}

QString literal(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// The statements of one search as the gateway runs them: each field's search, one read per record named
// (the event's without its date ordering, a function of the program's), and the counts.
QString statementsOf(dataZQ& db, const KeySearchArea& area, const QString& text) {
    QString script;
    QSet<int> named;
    KeySearch search(db);
    const QString table = area.table;
    for (int i = 0; i < area.fields.size(); ++i) {
        script += QStringLiteral("Select * FROM %1 where %2 LIKE %3 ESCAPE '\\';\n")
                      .arg(table, area.fields[i], literal(GatewayReads::containsPattern(text.toLower())));
        for (const KeySearchHit& hit : search.fieldHits(area, i, text)) {
            if (named.contains(hit.key)) continue;
            named.insert(hit.key);
            using N = KeySearchArea::Naming;
            const char* read = area.naming == N::Contact    ? "Select * from contact where ContactKey=%1;\n"
                               : area.naming == N::Company  ? "Select * from Company where CompanyKey=%1;\n"
                               : area.naming == N::Position ? "Select * from Position where PositionKey=%1;\n"
                               : area.naming == N::Event    ? "Select * from Event where EventKey = %1;\n"
                               : area.naming == N::Profile  ? "Select * from UProfile where UProfileKey=%1;\n"
                                                            : "Select * from Target where TargetKey=%1;\n";
            script += QString::fromLatin1(read).arg(hit.key);
        }
    }
    if (table == QLatin1String("History")) script += QStringLiteral("Select count(*) AS n from Contact;\n");
    script += QStringLiteral("Select count(*) AS n from %1;\n").arg(table);
    return script;
}

QString chooseWord(dataZQ& db, const KeySearchArea& area) {
    QString chosen;
    int chosenHits = -1;
    for (const char* c : kCandidates) {
        const QString text = QString::fromUtf8(c);
        if (text.toLatin1() != text.toUtf8()) continue; // ASCII only: the floor runs the same LIKE
        const int hits = hitCount(db, area, text);
        const auto score = [](int h) { return h > 1000 ? 100000 + h : std::abs(h - 300); };
        if (chosenHits < 0 || score(hits) < score(chosenHits)) {
            chosen = text;
            chosenHits = hits;
        }
    }
    return chosen;
}

int runSize(int companies) {
    QTemporaryDir dir;
    const QString dbPath = bench::makeProgramFolder(dir);
    if (dbPath.isEmpty() || !bench::fillCampaign(dbPath, companies, 42)) return 1;
    bench::CountingPresenter presenter;
    setMessagePresenter(&presenter);
    dataZQ& db = globalZQ::data();

    frmData main; // the host the routes would open records in; not started, not shown
    frmKeySearch window(main);
    window.show();
    QApplication::processEvents();

    std::printf("\n%d companies, database %.1f MB\n", companies, double(QFileInfo(dbPath).size()) / 1e6);
    std::printf("  %-16s %-12s %6s %10s %10s %10s %10s %8s\n", "area", "word", "hits", "window ms",
                "window cpu", "search ms", "sqlite3 ms", "ratio");
    double worstRatio = 0, slowest = 0, slowestCpu = 0;
    for (const KeySearchArea& area : KeySearchArea::all()) {
        for (const QString& text : {chooseWord(db, area), QString::fromLatin1(kNone)}) {
            const int hits = hitCount(db, area, text);
            const Timing search = bestOfThree([&] {
                KeySearch s(db);
                for (int i = 0; i < area.fields.size(); ++i)
                    s.fieldHits(area, i, text);
                s.searchedFields(area);
            });
            window.txtSearch->setText(text);
            window.cmbSearchby->setCurrentText(area.name);
            const Timing shown = bestOfThree([&] { Q_EMIT window.Image1->released(Qt::NoModifier); });
            const double floor = bench::shellFloor(dbPath, statementsOf(db, area, text), 5);
            const double ratio = floor > 0 ? search.wall / floor : 0;
            worstRatio = std::max(worstRatio, ratio);
            if (hits <= 1000) {
                slowest = std::max(slowest, shown.wall);
                slowestCpu = std::max(slowestCpu, shown.cpu);
            }
            std::printf("  %-16s %-12s %6d %10.1f %10.1f %10.1f %10.1f %7.2fx\n", qPrintable(area.name),
                        qPrintable(QLatin1Char('"') + text + QLatin1Char('"')), hits, shown.wall * 1e3,
                        shown.cpu * 1e3, search.wall * 1e3, floor * 1e3, ratio);
        }
    }
    std::printf(
        "  goals: search part <= 2x the floor (worst %.2fx); every area under 100 ms at 10,000 companies "
        "for up to 1,000 hits (slowest here %.1f ms, %.1f ms of processor time)\n",
        worstRatio, slowest * 1e3, slowestCpu * 1e3);
    return bench::finish(presenter);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QList<int> sizes = bench::sizesFrom(argc, argv, {1000, 10000});
    int failed = 0;
    for (const int n : sizes)
        failed |= runSize(n);
    return failed;
}
