// The targets window as a user works it: opening and matching, editing, ranking and dragging, closing.
#include "data/Target.h"
#include "data/dataZQ.h"
#include "planning/TargetListView.h"
#include "shell/ImageButton.h"
#include "tests/planning/TargetsFixture.h"
#include "tests/shell/MainWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

namespace {

using TargetsWindow = TargetsFixture;

QStringList items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

TEST_F(TargetsWindow, AnEmptyTableOpensWithNewAloneAndTheControlsAsDesigned) {
    open();
    EXPECT_EQ(w->windowTitle(), "Target Companies");
    EXPECT_EQ(rows(), QStringList({"<New>"}));
    // The row for a new target carries "<New>" as its data too, not just as its text.
    EXPECT_EQ(row(1)->data(0, Qt::UserRole).toString(), "<New>");
    EXPECT_TRUE(w->txtCompany->text().isEmpty());
    EXPECT_TRUE(w->currentTargetName.isEmpty());
    // The current index counts from 1, so 0 means that no target is current.
    EXPECT_EQ(w->currentTargetIndex, 0);

    QTreeWidgetItem* header = w->lvwTargets->headerItem();
    QStringList headers;
    for (int i = 0; i < w->lvwTargets->columnCount(); ++i)
        headers << header->text(i);
    EXPECT_EQ(headers, QStringList({"Target Company", "DB", "Cntct", "Contacts", "Positions", "Rank", "", "",
                                    "", ""}));
    // At 15 twips to a pixel, 5823 / 15 = 388.2 gives 388, and 531 / 15 = 35.4 gives 35 for the
    // last column.
    EXPECT_EQ(w->lvwTargets->columnWidth(0), 388); // 5823 twips
    EXPECT_EQ(w->lvwTargets->columnWidth(9), 35);  // 531 twips

    EXPECT_EQ(items(w->cmbType),
              QStringList({"Conglomerate", "Startup", "Global", "Regional", "Local", "SME", "Store"}));
    EXPECT_EQ(w->cmbSector->count(), 12);
    EXPECT_EQ(w->cmbIndustry->count(), 29);
    // The list is not strictly alphabetical: Internet stands directly before Insurance. Were both
    // missing, indexOf would give -1 twice and the check would still fail, as 0 is not -1.
    EXPECT_EQ(items(w->cmbIndustry).indexOf("Internet") + 1, items(w->cmbIndustry).indexOf("Insurance"));
    EXPECT_EQ(w->imgPriority->toolTip(), "High Priority Target");
    EXPECT_EQ(w->cmdSavenClose1->toolTip(), "Save all Targets and Exit Screen");
    EXPECT_EQ(w->fsbar->toolTip(), "Click arrows to adjust rank");
    EXPECT_EQ(w->cmdWebFill->text(), "Web Fill");
    EXPECT_TRUE(w->cmdModifyTarget1->hasPicturePair());
    EXPECT_TRUE(w->cmdSavenClose1->hasPicturePair());
    EXPECT_TRUE(w->cmdExecAdd->hasPicturePair());
    EXPECT_EQ(w->setInternals(5), "");
    // 2 is the result for a look-alike pair, the same two names the window asks about in the next
    // test.
    EXPECT_EQ(w->compNames("Acme", "Acme Corp"), 2);
}

TEST_F(TargetsWindow, OpeningAsksAboutALookAlikeAndYesTakesTheCompany) {
    const int acme = addCompany("Acme Corp");
    db->execQuery(
        "INSERT INTO Contact (FirstName, LastName, CompanyKey) VALUES ('Ann', 'Lee', ?), ('Bob', 'Ray', ?)",
        {acme, acme});
    // The database assigns the contact's key, so it is read back for the History row.
    const QString ann = firstValue(*db, "SELECT ContactKey FROM Contact WHERE FirstName='Ann'");
    db->execQuery("INSERT INTO History (HistoryKey, ContactKey, ContactCount) VALUES ('H', ?, 1)", {ann});
    db->execQuery("INSERT INTO Position (Title, CompanyKey) VALUES ('A', ?), ('B', ?), ('C', ?)",
                  {acme, acme, acme});
    addTarget("Acme");
    // Yes (6) makes the target take the company's name, so the list shows "Acme Corp" where the
    // table had "Acme".
    open({6});
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0],
              "Found [Acme] in Target Company List \r\n and   [Acme Corp] in database.  Do these refer "
              "to the the same company?");
    ASSERT_EQ(rows(), QStringList({"Acme Corp", "<New>"}));
    // The name of a cell's picture is kept under Qt::UserRole + 1. The counts in columns 3 and 4
    // are the company's two contacts and three positions added above.
    EXPECT_EQ(row(1)->data(1, Qt::UserRole + 1).toString(), "check");
    EXPECT_EQ(row(1)->data(2, Qt::UserRole + 1).toString(), "check");
    EXPECT_EQ(row(1)->text(3), "2");
    EXPECT_EQ(row(1)->text(4), "3");
    EXPECT_EQ(row(1)->data(1, Qt::UserRole).toString(), "T1-1");
    EXPECT_EQ(row(1)->data(9, Qt::UserRole).toString(), "T6D-1");
}

TEST_F(TargetsWindow, NoKeepsTheNameAndTheQuestionComesAgainAtTheNextStore) {
    addCompany("Acme Corp");
    addTarget("Acme");
    open({7});
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(rows(), QStringList({"Acme", "<New>"}));
    // After No the target is not tied to the company, so its DB column shows "notavailable"
    // although a look-alike exists.
    EXPECT_EQ(row(1)->data(1, Qt::UserRole + 1).toString(), "notavailable");
    clickRow(1);
    answerMessages({7});
    store();
    // The first No is not remembered: storing the unchanged name asks again, which takes the count
    // of questions from one to two.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(targetNames(), QStringList({"Acme"}));
}

TEST_F(TargetsWindow, NewAppendsAndAChangedNameReplacesInPlace) {
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        addTarget(name);
    open();
    EXPECT_EQ(w->fsbar->maximum(), 3);
    // With three targets "<New>" is row 4, and the rank offered is the place the target would get
    // at the end of the list.
    clickRow(4); // <New>
    EXPECT_EQ(w->currentTargetName, "<New>");
    EXPECT_EQ(w->txtRank->text(), "4");
    type(w->txtCompany, "Delta");
    store();
    EXPECT_EQ(targetNames(), QStringList({"Alpha", "Beta", "Gamma", "Delta"}));
    // After the store the new target is the current one. This is what lets the second store below
    // replace it instead of appending a fifth.
    EXPECT_EQ(w->currentTargetIndex, 4);
    EXPECT_EQ(w->currentTargetName, "Delta");
    EXPECT_EQ(w->fsbar->maximum(), 4);
    EXPECT_EQ(w->targets().at(3)->Rank, 4);
    EXPECT_EQ(w->targets().at(3)->EntryDate, kToday);
    EXPECT_EQ(w->lvwTargets->currentItem(), row(4));
    // A second store replaces it rather than adding it again.
    store();
    EXPECT_EQ(targetNames().size(), 4);

    clickRow(2);
    EXPECT_EQ(w->txtCompany->text(), "Beta");
    // Row 2 is current, so a changed name overwrites that target in its place; only a store from
    // "<New>" appends.
    type(w->txtCompany, "Beta Works");
    // Ampersand and apostrophes must come through the store unchanged.
    type(w->txtBusiness, "Widgets & O'Brien's gears");
    store();
    EXPECT_EQ(targetNames(), QStringList({"Alpha", "Beta Works", "Gamma", "Delta"}));
    EXPECT_EQ(w->targets().at(1)->Business, "Widgets & O'Brien's gears");

    // A name of blanks stores nothing.
    clickRow(5);
    // With four targets "<New>" has moved to row 5.
    type(w->txtCompany, "   ");
    store();
    EXPECT_EQ(targetNames().size(), 4);
}

// The store finds its target by the row clicked, not by name: editing the first Twin must leave
// the third row's Business alone.
TEST_F(TargetsWindow, OfTwoSameNamedTargetsTheClickedOneIsEdited) {
    addTarget("Twin", {{"Business", "first"}});
    addTarget("Other");
    addTarget("Twin", {{"Business", "second"}});
    open();
    clickRow(1);
    EXPECT_EQ(w->txtBusiness->text(), "first");
    type(w->txtBusiness, "edited");
    store();
    EXPECT_EQ(w->targets().at(0)->Business, "edited");
    EXPECT_EQ(w->targets().at(2)->Business, "second");
}

TEST_F(TargetsWindow, RanksMoveByScrollBarAndByDrop) {
    for (const char* name : {"One", "Two", "Three"})
        addTarget(name);
    open();
    clickRow(1);
    // One is already at rank 1, so a step towards the top changes nothing; the step the other way
    // swaps it with Two.
    w->fsbar->triggerAction(QAbstractSlider::SliderSingleStepSub); // past the top
    EXPECT_EQ(targetNames(), QStringList({"One", "Two", "Three"}));
    w->fsbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(targetNames(), QStringList({"Two", "One", "Three"}));
    EXPECT_EQ(w->txtRank->text(), "2");
    // The current index follows the target to its new place, so a further step would move the same
    // target.
    EXPECT_EQ(w->currentTargetIndex, 2);

    // Three stands last, so a step down has nowhere to go.
    clickRow(3);
    w->fsbar->triggerAction(QAbstractSlider::SliderSingleStepAdd); // past the bottom
    EXPECT_EQ(targetNames(), QStringList({"Two", "One", "Three"}));

    // Dropped on the first row, the third target goes first and the others move down one place.
    const auto drop = [this](int onto) {
        QTreeWidget* list = w->lvwTargets;
        // The data is always made from the first row, yet the target that moves is the current
        // one: with Three current, the drop on row 1 puts Three first. The caller owns the data,
        // which must outlive all three events.
        std::unique_ptr<QMimeData> data(list->model()->mimeData({list->model()->index(0, 0)}));
        const QPoint at = list->visualItemRect(row(onto)).center();
        // Enter, move and drop go to the viewport in the order of a real drag, each at the centre
        // of the row dropped on.
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(list->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(list->viewport(), &move);
        QDropEvent dropped(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(list->viewport(), &dropped);
    };
    drop(1);
    EXPECT_EQ(targetNames(), QStringList({"Three", "Two", "One"}));
    EXPECT_EQ(w->currentTargetIndex, 1);
    QStringList ranks;
    // Ranks are numbered anew after a drop, so column 5 again reads 1, 2, 3 from the top.
    for (int i = 1; i <= 3; ++i)
        ranks << row(i)->text(5);
    EXPECT_EQ(ranks, QStringList({"1", "2", "3"}));
    // On "<New>" the current target goes last.
    drop(4);
    // Three was first, so Three, Two, One becomes Two, One, Three.
    EXPECT_EQ(targetNames(), QStringList({"Two", "One", "Three"}));
    EXPECT_EQ(w->currentTargetIndex, 3);

    // After a removal no target is current: the scroll bar and drops move nothing.
    remove();
    EXPECT_EQ(targetNames(), QStringList({"Two", "One"}));
    // Index and name are cleared together, and this state is what makes the step and the drop
    // below do nothing.
    EXPECT_EQ(w->currentTargetIndex, 0);
    EXPECT_TRUE(w->currentTargetName.isEmpty());
    EXPECT_TRUE(w->txtCompany->text().isEmpty());
    EXPECT_EQ(w->txtRank->text(), "3"); // the other fields still show it
    // The scroll bar's maximum follows the number of targets, here down from 3 to 2.
    EXPECT_EQ(w->fsbar->maximum(), 2);
    w->fsbar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    drop(1);
    EXPECT_EQ(targetNames(), QStringList({"Two", "One"}));
    // An index past the list selects nothing.
    w->itmSelect("Ghost", 7);
    // The list holds two targets and "<New>", so index 7 lies past its end.
    EXPECT_EQ(w->currentTargetIndex, 0);
}

TEST_F(TargetsWindow, UnitsExecutivesAndFlagsShowAsStoredAndTravelBack) {
    // The values carry the edge cases: a unit of one blank, an executive with two blanks after the
    // comma, one without a title, and an empty one.
    addTarget("Acme", {{"BusinessUnits", "Sales, ,Research"},
                       {"Flags", "1001"},
                       {"ExecCEO", "Ann Lee,  CEO"},
                       {"Exec1", "Bob Ray"},
                       {"Exec2", ""}});
    open();
    // Each character of Flags stands for one of the columns 6 to 9: "1001" shows the pictures of
    // the first and the last and leaves the two between empty.
    EXPECT_EQ(row(1)->data(6, Qt::UserRole + 1).toString(), "newdata");
    EXPECT_TRUE(row(1)->data(7, Qt::UserRole + 1).toString().isEmpty());
    EXPECT_TRUE(row(1)->data(8, Qt::UserRole + 1).toString().isEmpty());
    EXPECT_EQ(row(1)->data(9, Qt::UserRole + 1).toString(), "priority");
    EXPECT_FALSE(row(1)->icon(9).isNull());
    clickRow(1);
    ASSERT_EQ(w->lvwUnits->topLevelItemCount(), 3);
    EXPECT_EQ(w->lvwUnits->topLevelItem(0)->text(0), "Sales");
    // The blank unit keeps its place in the list, trimmed to an empty text.
    EXPECT_EQ(w->lvwUnits->topLevelItem(1)->text(0), "");
    EXPECT_EQ(w->lvwUnits->topLevelItem(2)->text(0), "Research");
    // A box around the picture marks a set flag, no frame an unset one.
    EXPECT_EQ(w->imgNewData->frameShape(), QFrame::Box);
    EXPECT_EQ(w->imgFindContact->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(w->imgPriority->frameShape(), QFrame::Box);
    // The empty Exec2 gets no row. The title is the text after the comma, trimmed; without a comma
    // it is empty.
    ASSERT_EQ(w->lvwExecs->topLevelItemCount(), 2);
    EXPECT_EQ(w->lvwExecs->topLevelItem(0)->text(1), "CEO");
    EXPECT_EQ(w->lvwExecs->topLevelItem(0)->data(0, Qt::UserRole).toString(), "X-CEO");
    EXPECT_EQ(w->lvwExecs->topLevelItem(1)->text(1), "");

    // A click toggles a flag; added executives and units reach the target at the store.
    QTest::mouseClick(w->imgFollowUp, Qt::LeftButton);
    // Follow-up goes on and new data goes off, which turns "1001" into "0011" at the store.
    QTest::mouseClick(w->imgNewData, Qt::LeftButton);
    QTest::mouseClick(w->cmdUnitAdd, Qt::LeftButton);
    EXPECT_EQ(w->lvwUnits->currentItem()->text(0), "New Unit");
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(w->cmdExecAdd, Qt::LeftButton);
    EXPECT_EQ(w->lvwExecs->topLevelItem(2)->text(1), "Title");
    answerMessages({0});
    QTest::mouseClick(w->cmdExecAdd, Qt::LeftButton); // a sixth
    EXPECT_EQ(asked, QStringList({"A target company holds at most five executives."}));
    EXPECT_EQ(w->lvwExecs->topLevelItemCount(), 5);
    // Takes out Bob Ray. The rows below close up, so Ann Lee and the three new executives fill
    // ExecCEO to Exec3 and Exec4 is left empty.
    w->lvwExecs->setCurrentItem(w->lvwExecs->topLevelItem(1));
    QTest::mouseClick(w->cmdExecDel, Qt::LeftButton);
    // Text that is no plain number: the target still ends with rank 1, its place in the list.
    type(w->txtRank, "0x");
    store();
    const Target& t = *w->targets().at(0);
    EXPECT_EQ(t.Flags, "0011");
    EXPECT_EQ(t.BizUnits, "Sales,,Research,New Unit");
    // Ann Lee's text returns with both its blanks, exactly as it was read, while an added
    // executive is written as name, comma, blank and title.
    EXPECT_EQ(t.ExecCEO, "Ann Lee,  CEO");
    EXPECT_EQ(t.Exec1, "New Exec, Title");
    EXPECT_EQ(t.Exec3, "New Exec, Title");
    EXPECT_EQ(t.Exec4, "");
    EXPECT_EQ(t.Rank, 1);
}

TEST_F(TargetsWindow, SixtyTargetsSurviveCloseAndReopenInOrder) {
    for (int i = 1; i <= 60; ++i)
        addTarget(QStringLiteral("Company %1").arg(i, 2, 10, QLatin1Char('0')));
    open();
    clickRow(60);
    w->fsbar->triggerAction(QAbstractSlider::SliderSingleStepSub); // 60 before 59
    w->close();
    EXPECT_FALSE(w->isVisible());
    // Closing writes the keys anew from 1 in list order, so the order survives in TargetKey: 58,
    // 59 and 60 now belong to Company 58, 60 and 59.
    const QStringList keys = column("SELECT TargetKey FROM Target");
    ASSERT_EQ(keys.size(), 60);
    EXPECT_EQ(keys.first(), "1");
    EXPECT_EQ(keys.last(), "60");
    EXPECT_EQ(column("SELECT Name FROM Target WHERE TargetKey IN (58, 59, 60) ORDER BY TargetKey"),
              QStringList({"Company 58", "Company 60", "Company 59"}));
    // TargetRecovery receives the rows Target held before the close.
    EXPECT_EQ(column("SELECT count(*) FROM TargetRecovery"), QStringList({"60"}));
    open();
    // Sixty targets and "<New>".
    EXPECT_EQ(rows().size(), 61);
    EXPECT_EQ(row(59)->text(0), "Company 60");
}

TEST_F(TargetsWindow, AFailedSaveAsksAndNoKeepsTheWindowOpen) {
    addTarget("Kept");
    // An older recovery row, to show that a failed save leaves this table as it was too.
    db->execQuery("INSERT INTO TargetRecovery (TargetKey, Name) VALUES (1, 'Older')");
    // Created after "Kept" is in, since from here on each insert into Target is refused.
    db->execQuery("CREATE TRIGGER refuse BEFORE INSERT ON Target BEGIN SELECT RAISE(ABORT, 'refused'); END");
    open();
    clickRow(2);
    type(w->txtCompany, "Added");
    // A store changes only the window's list; the table is written when the window closes.
    store();
    // No to the question keeps the window open with its changes.
    answerMessages({7});
    w->close();
    EXPECT_EQ(asked,
              QStringList({"The target list could not be saved. Close the window and lose its changes?"}));
    EXPECT_TRUE(w->isVisible());
    // The data layer's own message goes to the recorder and is counted apart from the window's
    // question in asked.
    EXPECT_EQ(recorder.shown.size(), 1); // the gateway's own report
    EXPECT_EQ(column("SELECT Name FROM Target"), QStringList({"Kept"}));
    EXPECT_EQ(column("SELECT Name FROM TargetRecovery"), QStringList({"Older"}));
    // The second close fails to save in the same way; Yes now closes the window and gives up the
    // added target.
    answerMessages({6});
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(column("SELECT Name FROM Target"), QStringList({"Kept"}));
}

TEST_F(TargetsWindow, TheCloseCommandStoresAndANowEmptyListEmptiesTheTable) {
    addTarget("Only");
    open();
    clickRow(1);
    remove();
    QTest::mouseClick(w->cmdSavenClose1, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    // An emptied list is a change like others: the table is cleared, and the removed target is
    // still found in TargetRecovery.
    EXPECT_TRUE(column("SELECT Name FROM Target").isEmpty());
    EXPECT_EQ(column("SELECT Name FROM TargetRecovery"), QStringList({"Only"}));

    // The close command stores what is typed first.
    open();
    // The table is empty by now, so row 1 is "<New>". No store() follows the typing; the command
    // has to do it.
    clickRow(1);
    type(w->txtCompany, "Typed");
    QTest::mouseClick(w->cmdSavenClose1, Qt::LeftButton);
    // The date is saved as month/day/year text from the fixture's clock. In SQLite || gives NULL
    // if one part is NULL, so a missing date or rank would fail the comparison as well.
    EXPECT_EQ(column("SELECT Name || '|' || EntryDate || '|' || ProfileRank FROM Target"),
              QStringList({"Typed|3/10/2026|0"}));
}

TEST_F(TargetsWindow, AfterAFailedReadTheCloseWritesNothing) {
    addTarget("Safe");
    db->execQuery("INSERT INTO TargetRecovery (TargetKey, Name) VALUES (1, 'Older')");
    // The table cannot be read: a view in its place fails as it runs.
    db->execQuery("ALTER TABLE Target RENAME TO TargetKept");
    // The view is created without complaint, but abs() of the smallest 64-bit integer raises an
    // overflow error in SQLite, so the read fails while the query runs. The real row stays in
    // TargetKept, where it can be checked.
    db->execQuery("CREATE VIEW Target AS SELECT * FROM TargetKept WHERE abs(-9223372036854775807 - 1)");
    // The answer 0 is for a notice, which offers no choice.
    open({0});
    EXPECT_EQ(
        asked,
        QStringList({"The target list could not be read; changes made in this window will not be saved."}));
    EXPECT_EQ(rows(), QStringList({"<New>"}));
    clickRow(1);
    type(w->txtCompany, "New One");
    store();
    w->close();
    EXPECT_FALSE(w->isVisible());
    // Still just the notice from opening: the close asks nothing and skips the save, as writing a
    // list that was never read would replace the rows in the table.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(column("SELECT Name FROM TargetKept"), QStringList({"Safe"}));
    EXPECT_EQ(column("SELECT Name FROM TargetRecovery"), QStringList({"Older"}));
}

} // namespace

namespace {

TEST_F(TargetsWindow, TheUrlLabelOpensTheAddressInTheBrowser) {
    addTarget("Acme", {{"TargetURL", "www.acme.example/jobs"}});
    open();
    clickRow(1);
    QTest::mouseClick(w->lblURL, Qt::LeftButton);
    ASSERT_EQ(fake.launches.size(), 1);
    EXPECT_EQ(fake.launches[0].arguments, QStringList{"http://www.acme.example/jobs"});
    // Set in the box without a store: the label goes by what the box shows, not by the target's
    // stored address.
    w->txtTargetURL->setText("file:///etc/passwd");
    answerMessages({0});
    QTest::mouseClick(w->lblURL, Qt::LeftButton);
    EXPECT_EQ(asked, QStringList({"Only web addresses (http or https) can be opened."}));
    // Still one launch, the first: the refused address starts nothing.
    EXPECT_EQ(fake.launches.size(), 1);
}

// The browser may fail a few seconds after it started, when the user has closed the window already (the
// main window deletes its tool windows on close): its failure then is told to no window.
TEST_F(TargetsWindow, ABrowsersFailureAfterTheWindowClosedIsLeftAlone) {
    addTarget("Acme", {{"TargetURL", "www.acme.example/jobs"}});
    open();
    clickRow(1);
    // The window now deletes itself on close, so the fixture's unique_ptr must give it up or it
    // would be deleted twice. The QPointer turns null once the window is gone.
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmTargets> window = w.release();
    QTest::mouseClick(window->lblURL, Qt::LeftButton);
    ASSERT_EQ(fake.launches.size(), 1);
    // The fake keeps the callback for a late failure, so the test can run it at a moment of its
    // choosing.
    ASSERT_TRUE(fake.launches[0].failLater);
    QTest::mouseClick(window->cmdSavenClose1, Qt::LeftButton);
    // Qt deletes such a window through the event loop, so the test has to run the loop until the
    // pointer is null.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));

    // Runs the failure with the window already deleted; the callback must neither touch it nor
    // show a message.
    EXPECT_EQ(runAndAnswer(fake.launches[0].failLater), "");
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(recorder.shown.isEmpty());
}

} // namespace
