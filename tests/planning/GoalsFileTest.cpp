// Goals files: what the window writes, what it reads back, the "goals" name rule, the dialogs, and
// files that are short, broken or cannot be written.
#include "planning/GoalsFile.h"
#include "data/dataZQ.h"
#include "shell/ImageButton.h"
#include "tests/planning/GoalsFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/ModalAnswerer.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {
// A file that cannot be opened gives the same empty array as an empty file, so only a comparison
// with non-empty bytes proves that the file is there.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing truncates what the file held, and the bytes are on disk once the QFile
// closes at the end of the function. A failed ASSERT leaves only this helper; the calling test
// runs on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Answers the next goals dialog: picks the file (a full path) or cancels when it is empty; `then` runs
// just before the dialog closes.
void answerDialog(const QString& file, QString* title = nullptr, QString* filter = nullptr,
                  std::function<void()> then = {}) {
    // The lambda runs after answerDialog has returned, so the file name and `then` are captured as
    // copies. The title and filter are plain pointers and must outlive the click that opens the
    // dialog.
    ModalAnswerer::whenShown(QStringLiteral("cdlgGoals"), [file, title, filter, then](QWidget* w) {
        auto* dialog = static_cast<QFileDialog*>(w);
        if (title) *title = dialog->windowTitle();
        if (filter) *filter = dialog->nameFilters().join('|');
        // Runs before the choice between cancelling and accepting, so a cancelled dialog calls it
        // too.
        if (then) then();
        if (file.isEmpty()) {
            dialog->reject();
            return;
        }
        // The file name typed into the dialog's name box, then the dialog's Open or Save button.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // The box is found by the object name Qt gives it in its own file dialog; a native dialog
        // would have no such child and the test would stop here.
        ASSERT_NE(name, nullptr);
        name->setText(file);
        // QFileDialog declares accept() protected, so the call goes through QDialog, where it is
        // public; being virtual, it still runs the file dialog's own checks. These can refuse a
        // name and leave the dialog open, which the next check reports along with the files
        // selected.
        static_cast<QDialog*>(dialog)->accept();
        EXPECT_FALSE(dialog->isVisible()) << qPrintable(dialog->selectedFiles().join(','));
    });
}

// A goals file as the program writes it, with rows given by lines.
QByteArray goalsFile(const QStringList& rowLines, const QString& first = "3/1/2026") {
    // The result has three heading lines and the given rows, without the trailer a real save adds:
    // ten rows of five lines make 53 lines. The first date can be replaced to build a file whose
    // line count is right but whose start is no date.
    QStringList lines{first, "3/8/2026", "Standard"};
    lines << rowLines;
    return (lines.join("\r\n") + "\r\n").toUtf8();
}

// Each row is five lines: goal, medium, target, period, separator. Even rows are interviews by
// phone and odd rows have neither goal nor medium, while the target is the row's own number, so a
// row loaded into the wrong place shows. Only row 1 takes the separator passed in.
QStringList tenRows(const QString& separatorOfRow1 = "#") {
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << (i % 2 ? QString() : "Interview") << (i % 2 ? QString() : "Phone") << QString::number(i)
              << "Weekly" << (i == 1 ? separatorOfRow1 : "#");
    return lines;
}
} // namespace

using GoalsFileWindow = GoalsFixture;

// Row 3 is left out on purpose, so an empty row between filled ones has to keep its place, and the
// accented name checks that the text survives as UTF-8.
TEST_F(GoalsFileWindow, SavedAndLoadedGivesTheSameRows) {
    const QString path = env.file("goalsTrip.zqg");
    setRange({2026, 2, 1}, {2026, 3, 1});
    setRow(0, "New Companies", "Status", "3", "Weekly");
    setRow(1, "Hours Working", "Status", "10", "Monthly");
    setRow(2, "Interview", "Phone", "2 a week", "Biweekly");
    setRow(4, "SentResume", "All", "5", "Custom");
    setRow(5, "Café visits", "Other", "", "");
    type(w->txtTemplateName, path);
    QString shown;
    answerNextMessage(&shown);
    QTest::mouseClick(w->imgSaveUp, Qt::LeftButton);
    EXPECT_EQ(shown, "Saved to " + path);

    const QByteArray bytes = bytesOf(path);
    // The file must carry no byte order mark, which would otherwise sit in front of the first
    // date.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const QStringList lines = QString::fromUtf8(bytes).split("\r\n");
    ASSERT_EQ(lines.size(), 55); // 54 lines, each ended
    EXPECT_EQ(lines.mid(0, 8), QStringList({"2/1/2026", "3/1/2026", "Standard", "New Companies", "Status",
                                            "3", "Weekly", "#"}));
    EXPECT_EQ(lines.mid(28, 5), QStringList({"Café visits", "Other", "", "", "#"}));
    EXPECT_EQ(lines.mid(48, 5), QStringList({"", "", "", "", "#"}));
    EXPECT_EQ(lines[53], path + " - Zarqen goals file (this line is not read)");
    // Equal counts mean that no line ends in a bare line feed.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));

    // Loaded into a fresh window through the browse dialog.
    w = std::make_unique<frmGoals>();
    w->show();
    QString title, filter;
    answerDialog(path, &title, &filter);
    QTest::mouseClick(w->cmdBrowse, Qt::LeftButton);
    EXPECT_EQ(title, "Zarqen - Goals");
    EXPECT_EQ(filter, "Goal Files (goals*.zqg)");
    EXPECT_EQ(w->txtTemplateName->text(), path);
    EXPECT_EQ(w->windowTitle(), "Goals - Standard");
    EXPECT_EQ(w->dtpStart->date(), QDate(2026, 2, 1));
    EXPECT_EQ(w->dtpEnd->date(), QDate(2026, 3, 1));
    const QStringList goals{"New Companies", "Hours Working", "Interview", "", "SentResume", "Café visits"};
    // The first medium is the one value expected to differ from what was saved: the file holds
    // "Status", but the box comes back blank with "Status" as its only item.
    const QStringList media{"", "Status", "Phone", "", "All", "Other"};
    const QStringList targets{"3", "10", "2 a week", "", "5", ""};
    const QStringList periods{"Weekly", "Monthly", "Biweekly", "", "Custom", ""};
    for (int i = 0; i < goals.size(); ++i) {
        EXPECT_EQ(w->cmbGoal[i]->currentText(), goals[i]) << i;
        EXPECT_EQ(w->cmbFormat[i]->currentText(), media[i]) << i;
        EXPECT_EQ(w->txtNewGoal[i]->text(), targets[i]) << i;
        EXPECT_EQ(w->cmbPeriod[i]->currentText(), periods[i]) << i;
    }
    EXPECT_EQ(items(w->cmbFormat[0]), QStringList{"Status"});
    EXPECT_EQ(items(w->cmbFormat[1]).size(), 6); // the hours row keeps its list
    // From February 1 to March 1, 2026 is 28 days. The 5 below matches the rows with a goal name:
    // 0, 1, 2, 4 and 5, the unknown name included.
    EXPECT_EQ(w->txtDelta->text(), "28");        // the load refreshes
    EXPECT_EQ(w->txtGoals->text(), "5");
    // "Café visits" names no goal: reported by the refresh.
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_TRUE(recorder.shown[0].text.contains("frmGoals - Unknown goal: Café visits"));
}

TEST_F(GoalsFileWindow, ChosenNamesWithoutGoalsGetIt) {
    // The search for "goals" ignores case and covers the folders as well as the file name, so the
    // second path stays as it is. When the word is missing it goes in front of the file name
    // alone, even if a folder has the same name, as in the last case.
    const struct {
        const char* chosen;
        const char* path;
    } cases[] = {
        {"/home/u/plan.zqg", "/home/u/goalsplan.zqg"},
        {"/home/u/Goals/plan.zqg", "/home/u/Goals/plan.zqg"},
        {"/home/u/GOALSplan.zqg", "/home/u/GOALSplan.zqg"},
        {"/home/u/plan/plan.zqg", "/home/u/plan/goalsplan.zqg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GoalsFile::goalsPath(c.chosen), c.path) << c.chosen;

    // Through the dialog: the renamed file does not exist, so nothing is loaded.
    const QString chosen = env.file("plan.zqg");
    // The chosen file is complete and could be loaded, so a load that skipped the renaming would
    // show in the title and in the first row. The test folder's own path must not contain "goals",
    // or no renaming would take place.
    writeBytes(chosen, goalsFile(tenRows()));
    answerDialog(chosen);
    QTest::mouseClick(w->cmdBrowse, Qt::LeftButton);
    EXPECT_EQ(w->txtTemplateName->text(), env.file("goalsplan.zqg"));
    EXPECT_EQ(w->windowTitle(), "Performance");
    EXPECT_TRUE(w->cmbGoal[0]->currentText().isEmpty());
}

// The bad separator belongs to row 1, so the rows after it show that loading goes on by line
// position.
TEST_F(GoalsFileWindow, AWrongSeparatorIsReportedOnceAndEveryRowLoads) {
    const QString path = env.file("goalsBad.zqg");
    writeBytes(path, goalsFile(tenRows("-")));
    type(w->txtTemplateName, path);
    w->cmdLoadTemplate_Click();
    // Counts only the messages with this text, since the refresh after a load may report others to
    // the same recorder.
    const int reports = std::count_if(recorder.shown.begin(), recorder.shown.end(), [](const auto& s) {
        return s.text.contains("Load Template - Template configuration is not correct.");
    });
    EXPECT_EQ(reports, 1);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(w->txtNewGoal[i]->text(), QString::number(i)) << i;
    EXPECT_EQ(w->cmbGoal[8]->currentText(), "Interview");
}

// The three files fail in different ways: 51 lines instead of 53, a full count with "soon" as the
// start date, and no lines at all. The window must be checked in full before anything is applied
// to it, so row 0, the dates and the title all keep their values.
TEST_F(GoalsFileWindow, AnIncompleteFileLeavesTheWindowAsItWas) {
    setRow(0, "Response", "Fax", "4", "Weekly");
    const QDate start = w->dtpStart->date();
    QStringList shortRows = tenRows();
    shortRows.removeLast();
    shortRows.removeLast(); // 51 lines
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"goalsShort.zqg", goalsFile(shortRows)},
        {"goalsSoon.zqg", goalsFile(tenRows(), "soon")},
        {"goalsEmpty.zqg", QByteArray()},
    };
    for (const auto& c : cases) {
        const QString path = env.file(c.name);
        writeBytes(path, c.bytes);
        type(w->txtTemplateName, path);
        QString shown;
        // Set up before the load, because the message appears while cmdLoadTemplate_Click is still
        // running.
        answerNextMessage(&shown);
        w->cmdLoadTemplate_Click();
        EXPECT_EQ(shown, path + " is not a complete goals file; nothing was loaded.");
        EXPECT_EQ(w->windowTitle(), "Performance") << c.name;
        EXPECT_EQ(w->cmbGoal[0]->currentText(), "Response") << c.name;
        EXPECT_EQ(w->cmbFormat[0]->currentText(), "Fax") << c.name;
        EXPECT_EQ(w->dtpStart->date(), start) << c.name;
        EXPECT_TRUE(w->txtDelta->text().isEmpty()) << c.name; // no refresh ran
    }
    // A file without the trailer line still loads; a missing file does nothing and says nothing.
    writeBytes(env.file("goalsNoTrailer.zqg"), goalsFile(tenRows()));
    // Comes after the broken files because a successful load changes the title and the rows they
    // are checked against.
    type(w->txtTemplateName, env.file("goalsNoTrailer.zqg"));
    w->cmdLoadTemplate_Click();
    EXPECT_EQ(w->windowTitle(), "Goals - Standard");
    type(w->txtTemplateName, env.file("goalsMissing.zqg"));
    w->cmdLoadTemplate_Click();
    // Row 3 still shows the target loaded from the file before, so the missing file cleared
    // nothing.
    EXPECT_EQ(w->txtNewGoal[3]->text(), "3");
}

TEST_F(GoalsFileWindow, SavingWithoutANameAsksForOneAndNeverLoads) {
    setRow(0, "PrepareCover", "Post", "2", "Weekly");
    // Cancelled: nothing written, nothing changed.
    QString shown;
    // Both answers are prepared before the click, which first shows the message and then opens the
    // dialog.
    answerNextMessage(&shown);
    answerDialog(QString());
    QTest::mouseClick(w->imgSaveUp, Qt::LeftButton);
    EXPECT_EQ(shown, "Please select a filename before saving your goals.");
    EXPECT_TRUE(w->txtTemplateName->text().isEmpty());
    EXPECT_EQ(QDir(env.programFolder()).entryList({"*.zqg"}, QDir::Files), QStringList());

    // A file of that name already holds other goals: the screen is written over it as it stands.
    const QString target = env.file("goalsplan.zqg");
    // The earlier goals begin with "Interview", so a load at any point of the save would replace
    // "PrepareCover" in row 0.
    writeBytes(target, goalsFile(tenRows()));
    QString saved;
    answerNextMessage(&shown);
    // The answer for the second message is prepared from inside the dialog, when the request for a
    // name has already been answered; `saved` then receives the confirmation and `shown` the
    // request.
    answerDialog(env.file("plan.zqg"), nullptr, nullptr, [&saved] { answerNextMessage(&saved); });
    QTest::mouseClick(w->imgSaveUp, Qt::LeftButton);
    EXPECT_EQ(saved, "Saved to " + target);
    EXPECT_EQ(w->txtTemplateName->text(), target);
    EXPECT_EQ(w->cmbGoal[0]->currentText(), "PrepareCover");
    const QStringList lines = QString::fromUtf8(bytesOf(target)).split("\r\n");
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines.mid(3, 4), QStringList({"PrepareCover", "Post", "2", "Weekly"}));
}

TEST_F(GoalsFileWindow, AFailedSaveSaysSoAndKeepsTheEarlierFile) {
    setRow(0, "InfoFollow", "All", "1", "Daily");
    const QString path = env.file("goalsKept.zqg");
    type(w->txtTemplateName, path);
    // A null flag means that the case fails through the write counter instead of a member switched
    // on in the loop. The reasons are the system's own texts for the errors.
    const struct {
        const char* failure;
        bool FailingFileSystem::*flag;
        int fullAtWrite;
        const char* reason;
    } cases[] = {
        {"full disk", nullptr, 1, "No space left on device"},
        {"failing sync", &FailingFileSystem::failFsync, 0, "Input/output error"},
        {"failing rename", &FailingFileSystem::failRename, 0, "Invalid cross-device link"},
    };
    for (const auto& c : cases) {
        // Written before the failing file system exists, so that the preparation itself succeeds.
        // A new one for each case starts without the faults of the case before.
        writeBytes(path, "earlier");
        FailingFileSystem disk;
        disk.fullAtWrite = c.fullAtWrite;
        if (c.flag) disk.*c.flag = true;
        QString shown;
        answerNextMessage(&shown);
        QTest::mouseClick(w->imgSaveUp, Qt::LeftButton);
        EXPECT_EQ(shown, "The goals file could not be saved: " + path + " (" + c.reason + ")") << c.failure;
        EXPECT_EQ(bytesOf(path), "earlier") << c.failure;
        // Hidden files are listed too, so a temporary file left beside the goals file would be
        // found even if its name began with a dot.
        EXPECT_EQ(QDir(env.programFolder()).entryList({"*goalsKept*"}, QDir::Files | QDir::Hidden),
                  QStringList{"goalsKept.zqg"})
            << c.failure;
    }
}
