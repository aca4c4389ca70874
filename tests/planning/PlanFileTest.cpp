// Plan files read and written without the window: the format, what makes a file unreadable, the name.
#include "planning/PlanFile.h"
#include "tests/support/FailingFileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each line ends in CR LF, the last too, because text() is compared with this result character for
// character.
QString lines(const QStringList& l) {
    return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The phase count, the marker, the two dates, then five blocks of category, name and threshold;
// ::0 is an empty block. The refusal cases replace lines by their index here, so 0 is the phase
// count and 5 the first empty block.
const QStringList kOnePhase{"1",
                            "TM1",
                            "03/01/2026",
                            "03/31/2026",
                            "research:Companies entered:10",
                            "::0",
                            "Conversion:Offers:2.5",
                            "generation:New contacts:0",
                            "::0"};

TEST(PlanFile, ReadsAPlanAndWritesItBackAsItWas) {
    const std::optional<PlanFile> plan = PlanFile::parse(lines(kOnePhase));
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->phases.size(), 1);
    const PlanFile::Phase& p = plan->phases[0];
    EXPECT_EQ(p.start, QDate(2026, 3, 1));
    EXPECT_EQ(p.end, QDate(2026, 3, 31));
    EXPECT_EQ(p.blocks[0].category, "research");
    EXPECT_EQ(p.blocks[0].name, "Companies entered");
    EXPECT_EQ(p.blocks[0].threshold, 10.0);
    EXPECT_EQ(p.blocks[1].category, "");
    EXPECT_EQ(p.blocks[2].category, "Conversion");
    EXPECT_EQ(p.blocks[2].threshold, 2.5);
    // The round trip keeps the leading zeros of the dates and the short forms 10 and 2.5 of the
    // thresholds.
    EXPECT_EQ(plan->text(), lines(kOnePhase));
}

TEST(PlanFile, ReadsLooseFormsOfItsValues) {
    // Lines ended by LF alone, dates without leading zeros, thresholds that are not numbers (0) or begin
    // with one, block lines with more fields than three, lines after the last phase.
    const std::optional<PlanFile> plan =
        PlanFile::parse("1\nTM1\n3/1/2026\n3/31/2026\nresearch:A:abc\nresearch:B:7 days\nresearch:C:-3\n"
                        "research:D:4:extra\n::0\nanything\n");
    ASSERT_TRUE(plan);
    const auto& b = plan->phases[0].blocks;
    EXPECT_EQ(plan->phases[0].start, QDate(2026, 3, 1));
    EXPECT_EQ(b[0].threshold, 0.0);
    EXPECT_EQ(b[1].threshold, 7.0);
    // A threshold written as -3 reads as 0, so it does not come in as a negative number.
    EXPECT_EQ(b[2].threshold, 0.0);
    EXPECT_EQ(b[3].name, "D");
    EXPECT_EQ(b[3].threshold, 4.0);
}

TEST(PlanFile, RefusesAFileThatIsNotAWholePlan) {
    // Changes one line in a copy of the plan that parses, so a refusal can be traced to that line.
    auto with = [](int line, const QString& text) {
        QStringList l = kOnePhase;
        l[line] = text;
        return lines(l);
    };
    // The date 13/45/2026 has the form of a date but no such month or day. The last text stops
    // after the third of the five block lines.
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"empty", ""},
        {"phase count 0", with(0, "0")},
        {"phase count 4", with(0, "4")},
        {"phase count not a number", with(0, "two")},
        {"more phases than the file holds", with(0, "2")},
        {"wrong marker", with(1, "TM2")},
        {"marker in lower case", with(1, "tm1")},
        {"start date no date", with(2, "someday")},
        {"end date no date", with(3, "13/45/2026")},
        {"block line with two fields", with(5, "research:A")},
        {"unknown category", with(5, "other:A:1")},
        {"ends early", lines(kOnePhase.mid(0, 7))},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(PlanFile::parse(c.text)) << c.what;
}

// A path that holds obj in lower case anywhere, even in a folder name, is kept; otherwise obj goes
// in front of the file name. Objjune becomes objObjjune because case counts, and in
// /home/june.zqg/june.zqg the folder of the same name stays as it is.
TEST(PlanFile, SavedNamesBeginWithObj) {
    const struct {
        const char* chosen;
        const char* saved;
    } cases[] = {
        {"/home/ann/plans/june.zqg", "/home/ann/plans/objjune.zqg"},
        {"/home/ann/objectives/plan.zqg", "/home/ann/objectives/plan.zqg"},
        {"/home/ann/plans/objjune.zqg", "/home/ann/plans/objjune.zqg"},
        {"/home/ann/plans/Objjune.zqg", "/home/ann/plans/objObjjune.zqg"},
        {"/home/june.zqg/june.zqg", "/home/june.zqg/objjune.zqg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanFile::withObjPrefix(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.saved))
            << c.chosen;
}

TEST(PlanFile, SavesWholeFilesAndSaysWhenItCannot) {
    QTemporaryDir dir;
    const QString path = dir.filePath("objplan.zqg");
    PlanFile plan = *PlanFile::parse(lines(kOnePhase));
    ASSERT_TRUE(plan.save(path));
    plan.phases[0].blocks[0].threshold = 99;
    // The second save goes over an existing file, which has to be replaced and must not stop the
    // save.
    ASSERT_TRUE(plan.save(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(PlanFile::parse(QString::fromUtf8(f.readAll()))->phases[0].blocks[0].threshold, 99.0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"objplan.zqg"})
        << "no temporary file is left";

    // A missing folder is not created, and a folder standing in place of the file makes the save
    // fail.
    EXPECT_FALSE(plan.save(dir.filePath("missing/objplan.zqg")));
    EXPECT_FALSE(plan.save(dir.path()));
    // A disk that fills up part-way keeps the earlier file whole.
    {
        // The failing disk lives only in this block, so the file is read back after it is gone.
        FailingFileSystem disk;
        disk.fullAtWrite = 1;
        plan.phases[0].blocks[0].threshold = 5;
        QString error;
        EXPECT_FALSE(plan.save(path, &error));
        EXPECT_EQ(error, "No space left on device");
    }
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // Still the 99 of the second save and not the 5 held in memory.
    EXPECT_EQ(PlanFile::parse(QString::fromUtf8(again.readAll()))->phases[0].blocks[0].threshold, 99.0);
    // Hidden files are listed too, so a leftover temporary file with a hidden name would be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"objplan.zqg"});
}

} // namespace
