// The objectives library: the one the program ships, and lines it must skip.
#include "planning/ObjectiveLibrary.h"
#include "tests/data/QueryFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Reads the library from the source tree through a path fixed at build time, so the test does not
// depend on the working directory.
QString shippedLibrary() {
    return QStringLiteral(ZQ_SOURCE_DIR "/resources/planning/objectives.zqd");
}

// Writes the lines with CR LF ends, the last one included, into the fixture's folder. The file is
// closed when the function returns, so the library can read it whole afterwards.
QString writeLibrary(const TestEnvironment& env, const QStringList& lines) {
    const QString path = env.file(QStringLiteral("objectives.zqd"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return path;
}

TEST(ObjectiveLibrary, TheShippedLibraryLoadsWholeAndEveryMeasureEvaluates) {
    QueryFixture f;
    ObjectiveLibrary library;
    ASSERT_TRUE(library.loadObjectives(shippedLibrary()));
    // An empty difference against an empty list means that nothing was logged, so no line of the
    // shipped library was skipped.
    EXPECT_EQ(f.logDiff({}), QString());

    // The lambda is called on the spot, which closes the file again before the measures are
    // evaluated.
    const QByteArray bytes = [] {
        QFile file(shippedLibrary());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // A bare LF raises only the second count, so the two are equal just when each LF has a CR
    // before it.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "every line ends with CR LF";
    int total = 0;
    QSet<QString> types;
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(ObjectiveLibrary::categories()[c].toStdString());
        EXPECT_GE(library.count(c), 6);
        total += library.count(c);
        // Positions start at 1, because entry 0 of each list is the empty objective returned for
        // failed look-ups.
        for (int position = 1; position <= library.count(c); ++position) {
            const Objective& o = library.list(c)[position];
            SCOPED_TRACE(o.objName().toStdString());
            types.insert(o.objType());
            // Counts full stops, so an abbreviation or a decimal number in a description would
            // fail here too.
            EXPECT_EQ(o.objDescription().count(QLatin1Char('.')), 1) << "one sentence";
            EXPECT_EQ(library.findObjectiveIndex(o.objName(), QString()), position);
            QString result;
            // The rule is the line's middle fields joined by commas. For a ratio the first two are
            // the names of the measures to divide, and for an average the first is the measure to
            // spread. Both are looked up in the objective's own category.
            const QStringList rule = o.objRule().split(QLatin1Char(','));
            if (o.isCounting())
                result = o.parseCounter(from, to);
            else if (o.objType() == QLatin1String("ratio"))
                result = o.parseRatio(*library.getLibraryObjective(rule[0], o.objCategory()),
                                      *library.getLibraryObjective(rule[1], o.objCategory()), from, to);
            else
                result = o.parseAverage(*library.getLibraryObjective(rule[0], o.objCategory()), from, to);
            // Counting measures give a whole number, while ratios and averages give two decimals.
            // A zero divisor must also come out as 0.00.
            EXPECT_EQ(result, o.isCounting() ? QStringLiteral("0") : QStringLiteral("0.00"));
        }
    }
    EXPECT_GE(total, 24);
    // Comparing the whole set shows that each of the four types occurs in the shipped library and
    // that no other does.
    EXPECT_EQ(types, (QSet<QString>{"counter", "joincounter", "ratio", "average"}));
    // Checked again after the loop, because evaluating a measure could log an error that loading
    // did not.
    EXPECT_EQ(f.logDiff({}), QString());
}

TEST(ObjectiveLibrary, LinesThatWouldMisleadAreSkippedWithAnEntry) {
    QueryFixture f;
    const QString path = writeLibrary(
        f.env, {
                   "research:Companies:New companies.:Company:CompanyKey:BETWEEN:EntryDate::counter",
                   "research:Short:Eight fields.:Company:CompanyKey:BETWEEN:EntryDate:counter",
                   "generation:Companies:Again.:Company:CompanyKey:BETWEEN:EntryDate::counter",
                   "other:Elsewhere:Skipped quietly.:Company:CompanyKey:BETWEEN:EntryDate::counter",
                   "",
                   "research:Broken:Bad rule.:Company:Nothing:BETWEEN:EntryDate::counter",
                   "research:Lost share:Over a missing measure.:Companies:Missing::::ratio",
                   "Research:Per position:Kept as written.:Companies:Positions::::ratio",
                   "research:Positions:New positions.:Position:PositionKey:BETWEEN:EntryDate::counter",
                   "conversion:Cross:Another category's measure.:Companies:::::average",
                   "conversion:Own pace:A pace over a ratio.:Per position:::::average",
               });
    ObjectiveLibrary library;
    ASSERT_TRUE(library.loadObjectives(path));
    EXPECT_EQ(
        f.logDiff({
            quietly("Objectives library line 2 skipped: 8 fields instead of 9"),
            quietly("Objectives library line 3 skipped: the name Companies is already used"),
            quietly("Objectives library line 6 skipped: rule not valid: Company,Nothing,BETWEEN,EntryDate,"),
            quietly(
                "Objectives library line 7 skipped: Missing is not a counting measure of category research"),
            quietly("Objectives library line 10 skipped: Companies is not a counting measure of category "
                    "conversion"),
            quietly("Objectives library line 11 skipped: Per position is not a counting measure of category "
                    "conversion"),
        }),
        QString());
    // Companies, Per position and Positions remain in file order, so the ratio stays at position 2
    // although one of its operands comes later.
    ASSERT_EQ(library.researchCount(), 3);
    EXPECT_EQ(library.generationCount() + library.interactionCount() + library.conversionCount(), 0);
    const Objective& kept = library.researchObjectives()[2];
    EXPECT_EQ(kept.objName(), "Per position");
    // The category is matched ignoring case but kept as the line spells it.
    EXPECT_EQ(kept.objCategory(), "Research");
    EXPECT_EQ(kept.objRule(), "Companies,Positions,,,");
    EXPECT_EQ(kept.objType(), "ratio");

    // Look-ups by name: position 0 and the list's empty objective when there is none, nothing for a
    // category that is none of the four.
    EXPECT_EQ(library.findObjectiveIndex("Positions", "anything"), 3);
    EXPECT_EQ(library.findObjectiveIndex("positions", "research"), 0);
    EXPECT_EQ(library.getLibraryObjective("Positions", "RESEARCH")->objRule(),
              "Position,PositionKey,BETWEEN,EntryDate,");
    EXPECT_EQ(library.getLibraryObjective("Elsewhere", "research")->objName(), "");
    // Fetching an objective does respect the category: the name exists under research, yet
    // conversion gives the empty objective.
    EXPECT_EQ(library.getLibraryObjective("Positions", "conversion")->objName(), "");
    EXPECT_EQ(library.getLibraryObjective("Positions", "other"), nullptr);
}

TEST(ObjectiveLibrary, AMissingLibraryLeavesTheListsEmpty) {
    QueryFixture f;
    ObjectiveLibrary library;
    // The path points into the fixture's folder, where no such file has been written, so loading
    // must return false.
    EXPECT_FALSE(library.loadObjectives(f.env.file("objectives.zqd")));
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(library.count(c), 0);
        // Size 1 with a count of 0: the empty objective at position 0 is present even when nothing
        // was loaded.
        EXPECT_EQ(library.list(c).size(), 1);
    }
}

TEST(ObjectiveLibrary, AListGrowsPastAHundred) {
    QueryFixture f;
    QStringList lines;
    // Each name gets its own number, since a repeated name would be skipped and the count would
    // fall short of 150.
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("interaction:Talk %1:Talks.:History:HistoryKey:BETWEEN:ContactDate::counter")
                     .arg(i);
    ObjectiveLibrary library;
    ASSERT_TRUE(library.loadObjectives(writeLibrary(f.env, lines)));
    EXPECT_EQ(library.interactionCount(), 150);
    // The last line read sits at position 150, so growing the list neither drops nor reorders
    // entries at its end.
    EXPECT_EQ(library.findObjectiveIndex("Talk 150", "interaction"), 150);
    EXPECT_EQ(f.logDiff({}), QString());
}

} // namespace
