// Times the profile evaluation's position correlation on a generated campaign: a fixed 300-word PAR text
// measured against the words of every position, as the Evaluate button runs it (one statement reading
// every position, the words split, one measurement per position). The floor, measured in the same run,
// is the sqlite3 shell reading the five text columns of every position plus the measurements alone,
// over position word lists split beforehand.
//
// Usage: evaluation_bench [companies...]   (default 1000 10000)
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "data/Connection.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "profile/ProfileEvaluation.h"
#include "profile/WordLists.h"
#include "profile/WordStat.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace bench;

namespace {

// A PAR text of 300 words: one in ten drawn from the generated positions' own words (those that stay one
// word when the text is split), the rest ordinary prose.
QString parText(const QList<QStringList>& positionWords) {
    static const char* const kProse[] = {"Managed",  "a",    "team",    "of",      "eight",  "engineers",
                                         "and",      "cut",  "costs",   "by",      "twenty", "percent.",
                                         "Launched", "the",  "billing", "service", "ahead",  "of",
                                         "schedule", "grew", "annual",  "revenue", "3",      "million."};
    QStringList words;
    qsizetype drawn = 0, prose = 0;
    while (words.size() < 300) {
        QString word = QString::fromLatin1(kProse[prose++ % std::size(kProse)]);
        if (words.size() % 10 == 9 && !positionWords.isEmpty()) {
            const QStringList& from = positionWords.at((drawn * 7) % positionWords.size());
            const QString candidate = from.value((drawn * 3) % qMax<qsizetype>(1, from.size()));
            ++drawn;
            if (WordLists::parseWords(candidate) == QStringList{candidate}) word = candidate;
        }
        words << word;
    }
    return words.join(QLatin1Char(' '));
}

int runSize(int companies) {
    QTemporaryDir dir;
    const QString dbPath = makeProgramFolder(dir);
    if (dbPath.isEmpty()) return 1;
    {
        Connection c;
        c.open(dbPath);
        fillDatabase(c, companies, 42);
    }
    CountingPresenter presenter;
    setMessagePresenter(&presenter);
    dataZQ db; // on this size's database (the shared gateway would stay on the first one)

    // The positions' word lists, split once, for the floor's measurements.
    QList<QStringList> positionWords;
    const RecordsetPtr rows = db.getExecQueryRecords(
        QStringLiteral("Select Keyword, Title, Responsibilities, Qualifications, Notes from Position"));
    for (rows->moveFirst(); !rows->eof(); rows->moveNext())
        positionWords << dataZQ::splitWords(rows->nzText(QStringLiteral("Keyword")) + QLatin1Char(' ') +
                                            rows->nzText(QStringLiteral("Title")) + QLatin1Char(' ') +
                                            rows->nzText(QStringLiteral("Responsibilities")) +
                                            QLatin1Char(' ') +
                                            rows->nzText(QStringLiteral("Qualifications")) +
                                            QLatin1Char(' ') + rows->nzText(QStringLiteral("Notes")));
    const QStringList words = WordLists::parseWords(parText(positionWords));

    std::printf("\n%d companies: %lld positions, PAR text of %lld words, database %.1f MB\n", companies,
                static_cast<long long>(positionWords.size()), static_cast<long long>(words.size()),
                static_cast<double>(QFileInfo(dbPath).size()) / 1e6);
    std::printf("  %-44s %12s %12s %9s\n", "", "program", "floor", "ratio");

    const int repeats = companies >= 10000 ? 3 : 10;
    int listed = 0;
    const double program = gatewaySeconds(
        [&](int) {
            WordStat stat;
            QList<ProfileEvaluation::PositionMatch> matches;
            QString report;
            ProfileEvaluation::correlatePositions(
                db, stat, words, ProfileEvaluation::kDefaultPositionThreshold, matches, report);
            listed = int(matches.size());
        },
        repeats);
    const double reading = shellFloor(
        dbPath,
        QStringLiteral("select Keyword, Title, Responsibilities, Qualifications, Notes from Position;\n"),
        repeats);
    const double measuring = gatewaySeconds(
        [&](int) {
            WordStat stat;
            for (const QStringList& terms : std::as_const(positionWords))
                stat.evaluate(terms, words);
        },
        repeats);
    row("position correlation", 1e3 * program, 1e3 * (reading + measuring), "ms per run");
    std::printf("  (floor: sqlite3 reading %.3f ms, measuring alone %.3f ms; %d positions listed)\n",
                1e3 * reading, 1e3 * measuring, listed);
    return finish(presenter);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::printf("Profile evaluation's position correlation against its floor on the same file (best of 3 "
                "rounds; goal: at most 2x).\n");
    printLoad();
    for (int n : sizesFrom(argc, argv, {1000, 10000}))
        if (int rc = runSize(n)) return rc;
    return 0;
}
