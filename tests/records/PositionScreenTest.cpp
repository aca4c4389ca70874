// The position screen driven as a user drives it: choosing and showing a position, editing box by box,
// the expiry picker, the whole-record save and the removal, assigning contacts and the profile marker.
#include "data/DateText.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/frmePipeline.h"
#include "profile/frmProfileJob.h"
#include "records/frmePosition.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/TabStrip.h"
#include "shell/Twips.h"
#include "shell/frmData.h"
#include "shell/frmMsg.h"
#include "tests/data/DatabaseContent.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TextBoxKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The sample database's positions at Brightwater Systems (company 1).
constexpr int kEngineer = 1; // "Senior Software Engineer"
constexpr int kTeamLead = 2; // "Team Lead, Billing"
const QString kEngineerTitle = QStringLiteral("Senior Software Engineer");
const QString kTeamLeadTitle = QStringLiteral("Team Lead, Billing");

// Writes each top-level node as key=text#record key, so "A2=First7 Last7#7" is the node A2 that
// stands for contact 7. Comparing such lists checks order, caption and record in one step.
QStringList nodes(const KeyedTree* tree) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* node = tree->topLevelItem(i);
        out << KeyedTree::key(node) + "=" + node->text(0) + "#" + QString::number(KeyedTree::recordKey(node));
    }
    return out;
}

// The sample database on 3/5/2024, 9:30, shown in the started main window, active so that focus moves
// as for a user.
struct PositionScreen {
    // The order here matters: the clock, the sample rows, the pictures and the question templates
    // must be in place before the main window starts, and the window must be active before a test
    // relies on focus changes.
    PositionScreen() : db(env.openDatabase()) {
        fake.clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        fillSampleDatabase(db);
        installPictures(env.programFolder());
        installQuestionTemplates(env.programFolder());
        EXPECT_TRUE(startMainWindow(window));
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        p = window.positionScreen();
    }
    // autosaveOn is global and outlives this object, so a test that turned it on would otherwise
    // change how the next test's screens behave.
    ~PositionScreen() {
        globalZQ::autosaveOn = false;
        window.close();
    }

    // Opens a selector's list and clicks the entry.
    static void pick(QComboBox* box, const QString& text) { pickEntry(box, text); }
    void clickTab(const QString& key) {
        const int tab = window.TabStrip1->tabIndex(key);
        if (window.TabStrip1->currentIndex() != tab)
            QTest::mouseClick(window.TabStrip1, Qt::LeftButton, {}, window.TabStrip1->tabRect(tab).center());
    }
    // The company comes first because the position selector lists the positions of the chosen
    // company. Without a title, no position is picked here.
    void open(const QString& company, const QString& title = QString()) {
        pick(window.cmbSelection, company);
        clickTab(QStringLiteral("Position"));
        if (!title.isEmpty()) pick(p->cmbPosSelection, title);
    }
    // Moves the focus to a control that has no editing rule: the contact picker.
    void leave() { QTest::mouseClick(p->cmbAssignContact->lineEdit(), Qt::LeftButton); }
    // A plain text area receives its mouse events in its viewport, so the click goes there, while
    // the focus is still checked on the box itself. The window is activated again first because a
    // popup or message may have taken the activation, and focus would then not move.
    void enter(QWidget* box) {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        auto* area = qobject_cast<QPlainTextEdit*>(box);
        QTest::mouseClick(area ? area->viewport() : box, Qt::LeftButton);
        EXPECT_TRUE(box->hasFocus()) << box->objectName().toStdString();
    }
    // Clicks into a box, replaces its text by typing and leaves it.
    void type(QWidget* box, const QString& text) {
        enter(box);
        // With the whole text selected, the first typed key replaces the old content instead of
        // adding to it.
        selectWholeText(box);
        QTest::keyClicks(box, text);
        leave();
    }
    // Clicks a button and answers the message it shows; returns the message's text and title ("" and
    // "" when none was shown).
    QStringList press(ImageButton* button) {
        // The answer must be arranged before the click, since a modal message keeps the click from
        // returning until it is closed. The two empty strings remain when no message appears,
        // which is why the tests compare with {"", ""} for a command that ran quietly.
        QStringList shown{QString(), QString()};
        ModalAnswerer::whenShown(
            "frmMsg",
            [&shown](QWidget* w) {
                auto* box = static_cast<frmMsg*>(w);
                // The message is read and clicked once it reports that it has grown to its size;
                // the click on its text is what closes it.
                EXPECT_TRUE(QTest::qWaitFor([box] { return box->grown(); }));
                shown = {box->msg->text(), box->msgHdr->text()};
                QTest::mouseClick(box->msg, Qt::LeftButton);
            },
            400);
        QTest::mouseClick(button, Qt::LeftButton);
        // The wait of 450 is longer than the 400 handed to whenShown. The lambda holds a reference
        // to the local list, so it must not run after this method has returned.
        QTest::qWait(450);
        return shown;
    }
    // The first argument goes into the statement as it stands, so it can be an expression such as
    // count(*) or several columns joined with ||. The key is bound. A count gives "0" even when
    // the position's row is gone.
    QString column(const QString& column, int key) {
        return firstValue(db, "SELECT " + column + " FROM Position WHERE PositionKey=?", {key});
    }
    // Changes the row behind the screen's back, one column per statement, so a test must pick the
    // position again to see the new values. A failed assertion leaves this method but not the test
    // that called it.
    void setColumns(int key, const QVariantMap& values) {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ASSERT_TRUE(db.execQuery("UPDATE Position SET " + it.key() + "=? WHERE PositionKey=?",
                                     {it.value(), key}));
    }
    int addContact(const QString& first, const QString& last, int company) {
        db.execQuery("INSERT INTO Contact (FirstName, LastName, CompanyKey) VALUES (?,?,?)",
                     {first, last, company});
        return db.getLastKeyInTable("Contact", "ContactKey");
    }
    // isHidden() asks whether the panel itself was hidden, whatever the state of the windows
    // around it.
    bool panelShown() const { return !window.statusPanel(2)->isHidden(); }
    QPoint marker() const { return p->shpJPtr->pos(); }

    // Members are built in this order and destroyed in reverse. The environment has to come first
    // because the database reference is taken from it, and the window comes after the clock, the
    // recorder and the database so that it is gone before they are.
    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder errors;
    dataZQ& db;
    frmData window;
    frmePosition* p = nullptr;
};

// Turns a place given in twips into pixels with the conversion from Twips.h, so the expected
// places need no pixel numbers of their own.
QPoint twips(int left, int top) {
    return {Twips::px(left), Twips::px(top)};
}
} // namespace

TEST(PositionScreen, ChoosingAPositionShowsItsExpiryNoticeAndItsContacts) {
    PositionScreen s;
    // With the clock at 3/5/2024, expired tells whether the notice is due and dated whether the
    // check box is set. They differ for 3/5/2025, which is a real expiry that has not come yet.
    const struct {
        QVariant expires;
        bool expired;
        bool dated;
    } cases[] = {
        {"3/4/2024", true, true},   {"3/5/2024", true, true},     // today counts as past
        {"12/31/99", false, false}, {"12/31/1999", false, false}, // no expiry
        {QVariant(), false, false}, {"soon", false, false},       // no date at all
        {"3/5/2025", false, true},
    };
    // An expired position is shown before each case. The notice is therefore already visible, and
    // a case that is not expired has to clear the text and hide the panel instead of finding them
    // so. Going through another position also makes the screen read the changed row.
    s.setColumns(kEngineer, {{"Expires", "1/1/2020"}});
    s.open("Brightwater Systems");
    QLabel* proc = s.window.statusPanel(2);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.expires.toString().toStdString());
        s.setColumns(kTeamLead, {{"Expires", k.expires}});
        s.pick(s.p->cmbPosSelection, kEngineerTitle);
        EXPECT_EQ(proc->text(), "Position EXPIRED");
        EXPECT_TRUE(s.panelShown());
        s.pick(s.p->cmbPosSelection, kTeamLeadTitle);
        EXPECT_EQ(globalZQ::currentPositionKey, kTeamLead);
        EXPECT_EQ(proc->text(), k.expired ? "Position EXPIRED" : "");
        EXPECT_EQ(s.panelShown(), k.expired);
        EXPECT_EQ(s.p->chkExpires->isChecked(), k.dated);
        if (k.dated) {
            EXPECT_EQ(s.p->dtpExpires->date(), DateText::parseDate(k.expires.toString()));
        }
    }

    // Contacts: one node per key, in list order, each carrying its contact's key.
    QStringList keys;
    // The sample holds contacts 1 to 3, so the new ones get keys 4 to 12, and each name carries
    // its key's number.
    for (int n = 4; n <= 12; ++n)
        EXPECT_EQ(s.addContact(QString("First%1").arg(n), QString("Last%1").arg(n), 1), n);
    s.setColumns(kTeamLead, {{"ContactList", "12,7"}});
    s.pick(s.p->cmbPosSelection, kTeamLeadTitle);
    EXPECT_EQ(nodes(s.p->tvwContacts), (QStringList{"A1=First12 Last12#12", "A2=First7 Last7#7"}));
    // Twelve entries take both the contact keys and the node keys past one digit; the node's
    // number is its place in the list, so the last one is A12.
    s.setColumns(kTeamLead, {{"ContactList", "1,2,3,4,5,6,7,8,9,10,11,12"}});
    s.pick(s.p->cmbPosSelection, kTeamLeadTitle);
    EXPECT_EQ(s.p->tvwContacts->topLevelItemCount(), 12);
    EXPECT_EQ(nodes(s.p->tvwContacts).last(), "A12=First12 Last12#12");
    s.setColumns(kTeamLead, {{"ContactList", QVariant()}});
    s.pick(s.p->cmbPosSelection, kTeamLeadTitle);
    EXPECT_EQ(s.p->tvwContacts->topLevelItemCount(), 0);

    // The selector shows a title as it is stored, apostrophe and all.
    s.setColumns(kTeamLead, {{"Title", "Director's Aide"}});
    // The title was changed directly in the table, so the company is chosen again to fill the
    // selector with the new text before picking it.
    s.open("Brightwater Systems", "Director's Aide");
    EXPECT_EQ(s.p->cmbPosSelection->currentText(), "Director's Aide");
    EXPECT_EQ(s.p->txtPosTitle->text(), "Director's Aide");
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(PositionScreen, LeavingAnEditedBoxWritesItsColumnByKeyAndShowsOrHidesThePanel) {
    PositionScreen s;
    s.open("Brightwater Systems", kTeamLeadTitle);
    frmePosition* p = s.p;
    QLabel* proc = s.window.statusPanel(2);

    // The title is stored only by the save; the boxes after it still write to the position shown.
    s.window.savedSbar();
    // From here on the title box says "Billing Lead" while the row still holds the old title. The
    // writes in the loop below must therefore find the row by its key; a search by the title shown
    // would miss it.
    s.type(p->txtPosTitle, "Billing Lead");
    EXPECT_EQ(s.column("Title", kTeamLead), kTeamLeadTitle);
    EXPECT_EQ(proc->text(), "Update Position");
    EXPECT_TRUE(s.panelShown());

    const struct {
        QWidget* box;
        const char* column;
        const char* typed;
    } cases[] = {
        {p->txtPosNotes, "Notes", "Call the recruiter"},
        {p->txtLocation, "Location", "Remote"},
        {p->txtSource, "Source", "Referral"},
        {p->txtKeyword, "Keyword", "billing, lead"},
        {p->txtResponsibilities, "Responsibilities", "Run the team"},
        {p->txtQualifications, "Qualifications", "Ten years"},
        {p->txtBenefits, "Benefits", "Stock o'clock"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.column);
        s.window.savedSbar();
        // A text that none of these position boxes writes. If it is still there afterwards, the
        // box left the panel's text alone; if it reads "Update Position", the box marked it.
        proc->setText("Update Company");
        s.type(k.box, k.typed);
        EXPECT_EQ(s.column(k.column, kTeamLead), k.typed);
        // The benefits box only shows the panel when typed in; the others mark it.
        EXPECT_EQ(proc->text(), k.box == p->txtBenefits ? "Update Company" : "Update Position");
        EXPECT_FALSE(s.panelShown());
    }
    // Entering the benefits box shows the panel before anything is typed.
    s.window.savedSbar();
    s.enter(p->txtBenefits);
    EXPECT_TRUE(s.panelShown());
    s.leave();
    EXPECT_FALSE(s.panelShown());

    // With "<New>" nothing is written and the panel stays visible.
    s.pick(p->cmbPosSelection, "<New>");
    // Taken once "<New>" is chosen. There is then no stored position to write to, so typing in the
    // same seven boxes must leave the database as it is here.
    const QMap<QString, QStringList> before = DatabaseContent::snapshot(s.db);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.column);
        s.window.savedSbar();
        s.type(k.box, "typed");
        EXPECT_TRUE(s.panelShown());
    }
    EXPECT_EQ(DatabaseContent::difference(before, DatabaseContent::snapshot(s.db)), "");
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(PositionScreen, TheExpiryIsWrittenWhenThePickerIsLeft) {
    PositionScreen s;
    // The sample's expiry for this position is 12/31/2004, long past on the test's day, so opening
    // it puts the expiry notice in the panel. The text is cleared below to make the picker's own
    // "Update Position" visible as a change.
    s.open("Brightwater Systems", kTeamLeadTitle);
    frmePosition* p = s.p;
    QLabel* proc = s.window.statusPanel(2);

    // A date set in the picker.
    s.window.savedSbar();
    proc->setText(QString());
    // A click into the date's text changes nothing yet.
    QTest::mouseClick(p->dtpExpires, Qt::LeftButton, {}, QPoint(8, p->dtpExpires->height() / 2));
    EXPECT_TRUE(p->dtpExpires->hasFocus());
    EXPECT_EQ(p->dtpExpires->date(), QDate(2004, 12, 31));
    // Four months back from 12/31/2004, in the month section.
    QTest::keyClick(p->dtpExpires, Qt::Key_Home);
    // December goes down to August through November and September, which have 30 days; the date
    // must still end on the 31st.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(p->dtpExpires, Qt::Key_Down);
    EXPECT_EQ(p->dtpExpires->date(), QDate(2004, 8, 31));
    EXPECT_EQ(proc->text(), "Update Position");
    s.window.sbarVis();
    s.leave();
    EXPECT_EQ(s.column("Expires", kTeamLead), "8/31/2004");
    EXPECT_FALSE(s.panelShown());

    // The check box cleared: no expiry.
    proc->setText(QString());
    // The click also takes the focus, so leave() afterwards is what triggers the write. The value
    // stored is 12/31/99, one of the forms that the screen reads as no expiry.
    QTest::mouseClick(p->chkExpires, Qt::LeftButton);
    EXPECT_FALSE(p->chkExpires->isChecked());
    EXPECT_EQ(proc->text(), "Update Position");
    s.leave();
    EXPECT_EQ(s.column("Expires", kTeamLead), "12/31/99");

    // "<New>" writes nothing and keeps the panel.
    s.pick(p->cmbPosSelection, "<New>");
    const QMap<QString, QStringList> before = DatabaseContent::snapshot(s.db);
    s.window.savedSbar();
    // With no position chosen, the changed expiry has no row to go to, so the panel must keep
    // showing that something is unsaved.
    QTest::mouseClick(p->chkExpires, Qt::LeftButton);
    s.leave();
    EXPECT_EQ(DatabaseContent::difference(before, DatabaseContent::snapshot(s.db)), "");
    EXPECT_TRUE(s.panelShown());
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(PositionScreen, SavingAStoredPositionTwiceCarriesItsPipelineAndMovesItsEventsProfileAndContacts) {
    PositionScreen s;
    dataZQ& db = s.db;
    // The pipeline: information contact done by phone, a step at the no-date value with medium 4 and one
    // without a date.
    QVariantMap steps;
    // Gives all eleven steps the same starting state, the no-date value with medium 0, before a
    // few are set differently below.
    for (const char* step :
         {"CompanyResearch", "PositionResearch", "InfoContact", "InfoFollow", "PrepareCover", "PrepareResume",
          "SentResume", "Response", "Interview", "FollowUp", "Hired"}) {
        steps.insert(step, "12/31/1999");
        steps.insert(QString(step) + "Medium", 0);
    }
    // Three cases follow the save. A real date keeps its medium, giving 8/1/2004/3. The no-date
    // value also keeps its medium, giving 12/31/1999/4. An empty date is stored as the no-date
    // value and its medium 5 is dropped, giving 12/31/1999/0.
    steps["InfoContact"] = "8/1/2004";
    steps["InfoContactMedium"] = 3;
    steps["InfoFollowMedium"] = 4;
    steps["PrepareCover"] = "";
    steps["PrepareCoverMedium"] = 5;
    s.setColumns(kTeamLead, steps);
    // Keys 1 to 3 are the sample's contacts and the others are added now, so the list to carry
    // over is "1,2,3" up to "12" in this order.
    QStringList twelve;
    for (int n = 1; n <= 12; ++n)
        twelve << QString::number(n <= 3 ? n : s.addContact(QString("First%1").arg(n), "Last", 1));
    s.setColumns(kTeamLead, {{"ContactList", twelve.join(',')}});
    // Ann Lee (key 1) has a namesake at Northfield, stored after her.
    s.addContact("Ann", "Lee", 2);
    for (const char* event : {"Interview", "Thank-you note"})
        db.execQuery("INSERT INTO Event (Event, PositionKey, CompanyKey) VALUES (?, ?, 1)",
                     {event, kTeamLead});
    db.execQuery("INSERT INTO JProfile (PositionKey, PR, QCount) VALUES (?, 4, 8)", {kTeamLead});
    s.open("Brightwater Systems", kTeamLeadTitle);
    // Set without entering or leaving the box, so no field edit writes it and the text can reach
    // the table through the save alone.
    s.p->txtPosNotes->setPlainText("Ask about the team");

    int oldKey = kTeamLead;
    // The second round starts from the row that the first one wrote. A value that changed its form
    // on each save, or a reference left on the old key, would show up here.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(s.press(s.p->cmdUpdatePos1), (QStringList{"", ""}));
        const int key = globalZQ::currentPositionKey;
        EXPECT_GT(key, oldKey);
        EXPECT_EQ(s.column("count(*)", oldKey), "0");
        // EntryDate stays at 3/4/2024 although the clock says 3/5/2024, so saving a stored
        // position keeps its first entry date. The joined text ends with an empty PersonalRanking,
        // which must not be NULL or the whole value would be lost.
        EXPECT_EQ(s.column("Title || '/' || EntryDate || '/' || OfferStatus || '/' || CompanyKey || '/' || "
                           "Expires || '/' || Notes || '/' || PersonalRanking",
                           key),
                  "Team Lead, Billing/3/4/2004/Open/1/12/31/2004/Ask about the team/");
        QStringList pairs;
        for (const char* step : {"CompanyResearch", "PositionResearch", "InfoContact", "InfoFollow",
                                 "PrepareCover", "PrepareResume"})
            pairs << s.column(QString(step) + " || '/' || " + step + "Medium", key);
        EXPECT_EQ(pairs, (QStringList{"12/31/1999/0", "12/31/1999/0", "8/1/2004/3", "12/31/1999/4",
                                      "12/31/1999/0", "12/31/1999/0"}));
        // Namesake or not, every contact keeps its own key.
        EXPECT_EQ(s.column("ContactList", key), twelve.join(','));
        EXPECT_EQ(columnValues(db, "SELECT Event FROM Event WHERE PositionKey=? ORDER BY EventKey", {key}),
                  (QStringList{"Interview", "Thank-you note"}));
        EXPECT_EQ(firstValue(db, "SELECT PositionKey FROM JProfile"), QString::number(key));
        // Each save adds one recovery row: one title after the first round and two after the
        // second.
        EXPECT_EQ(columnValues(db, "SELECT Title FROM PositionRecovery"), QStringList(round, kTeamLeadTitle));
        EXPECT_EQ(s.p->cmbPosSelection->currentText(), kTeamLeadTitle);
        EXPECT_EQ(globalZQ::currentPositionTitle, kTeamLeadTitle);
        EXPECT_EQ(globalZQ::currentCompany, "Brightwater Systems");
        EXPECT_EQ(globalZQ::currentScreen, "Position");
        EXPECT_FALSE(s.panelShown());
        // The pipeline's hire tree was rebuilt with the position's new entry.
        EXPECT_TRUE(s.window.pipelineScreen()
                        ->tvwHire->findItems(kTeamLeadTitle, Qt::MatchExactly | Qt::MatchRecursive)
                        .size() == 1);
        oldKey = key;
    }
    // The next field edit goes to the row of the new key.
    s.type(s.p->txtLocation, "Remote");
    EXPECT_EQ(s.column("Location", oldKey), "Remote");
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(PositionScreen, ANewPositionIsStoredWithNoStepDoneAndNewOverStoredDataDeletesNothing) {
    PositionScreen s;
    s.open("Brightwater Systems", "<New>");
    s.type(s.p->txtPosTitle, "Architect");
    EXPECT_EQ(s.press(s.p->cmdUpdatePos1), (QStringList{"", ""}));
    const int key = globalZQ::currentPositionKey;
    // The sample's positions end at key 5, so a greater key belongs to the row just inserted.
    EXPECT_GT(key, 5);
    QStringList pairs;
    for (int i = 0; i < PositionStore::kSteps; ++i)
        pairs << s.column(
            PositionStore::stepColumn(i) + " || '/' || " + PositionStore::stepColumn(i) + "Medium", key);
    // All eleven steps must be at the no-date value with medium 0, which also fixes the value of
    // kSteps at eleven.
    EXPECT_EQ(pairs, QStringList(11, "12/31/1999/0"));
    // The offer status and the contact list are empty, and the expiry is thirty days after the
    // clock's day: 26 days bring 3/5/2024 to 3/31 and four more to 4/4/2024.
    EXPECT_EQ(
        s.column(
            "EntryDate || '/' || OfferStatus || '/' || CompanyKey || '/' || Expires || '/' || ContactList",
            key),
        "3/5/2024//1/4/4/2024/");
    EXPECT_EQ(s.p->cmbPosSelection->currentText(), "Architect");

    // "<New>" typed into the selector over a stored position's data: a second position, nothing deleted.
    s.pick(s.p->cmbPosSelection, kEngineerTitle);
    // Typing "<New>" differs from picking it: the boxes keep the data of the position shown
    // before. The save then stores that data as another row.
    QLineEdit* selector = s.p->cmbPosSelection->lineEdit();
    QTest::mouseClick(selector, Qt::LeftButton);
    selectWholeText(selector);
    QTest::keyClicks(selector, "<New>");
    const QStringList keys = columnValues(s.db, "SELECT PositionKey FROM Position ORDER BY PositionKey");
    EXPECT_EQ(s.press(s.p->cmdUpdatePos1), (QStringList{"", ""}));
    // The keys are read in ascending order, so the old list followed by the current key means that
    // one row was added and none was removed or given a new key.
    EXPECT_EQ(columnValues(s.db, "SELECT PositionKey FROM Position ORDER BY PositionKey"),
              keys + QStringList{QString::number(globalZQ::currentPositionKey)});
    EXPECT_EQ(
        columnValues(s.db, "SELECT count(*) FROM Position WHERE Title=? AND CompanyKey=1", {kEngineerTitle}),
        QStringList{"2"});
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

// A title longer than the selector is wide shows from its beginning once chosen or saved, from this
// screen and from the pipeline's Update, wherever the focus was.
TEST(PositionScreen, TheSelectorShowsALongTitleFromItsStartWhenChosenAndAfterUpdate) {
    PositionScreen s;
    const QString title = QStringLiteral("Senior Big Data Platform Engineer");
    QLineEdit* selector = s.p->cmbPosSelection->lineEdit();
    // The test depends on a title that does not fit. If it did, the selector would show its
    // beginning wherever the cursor stood.
    ASSERT_GT(selector->fontMetrics().horizontalAdvance(title), selector->width());
    s.open("Brightwater Systems", "<New>");
    s.type(s.p->txtPosTitle, title);
    EXPECT_EQ(s.press(s.p->cmdUpdatePos1), (QStringList{"", ""}));
    EXPECT_EQ(s.p->cmbPosSelection->currentText(), title);
    // A line edit scrolls so that its cursor stays in view, so a cursor at position 0 is what
    // makes a long text show from its first letter.
    EXPECT_EQ(selector->cursorPosition(), 0);

    // Chosen from the list, likewise.
    s.pick(s.p->cmbPosSelection, kEngineerTitle);
    // The other title is chosen first so that this pick really changes the entry.
    s.pick(s.p->cmbPosSelection, title);
    EXPECT_EQ(selector->cursorPosition(), 0);

    // Saved again with the focus in the selector itself.
    QTest::mouseClick(selector, Qt::LeftButton);
    // End puts the cursor behind the last letter, so a 0 after the save was set by the save. The
    // save is called directly to leave the focus in the selector.
    QTest::keyClick(selector, Qt::Key_End);
    ASSERT_TRUE(selector->hasFocus());
    s.p->updatePosition();
    EXPECT_EQ(selector->cursorPosition(), 0);

    // The pipeline's Update saves through the same path.
    s.clickTab(QStringLiteral("Pipeline"));
    frmePipeline* pipeline = s.window.pipelineScreen();
    const QList<QTreeWidgetItem*> found =
        pipeline->tvwHire->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    // The click handler works from the tree's current item, so the item must be set before the
    // handler is called.
    pipeline->tvwHire->setCurrentItem(found.first());
    pipeline->tvwHire_Click();
    // Moves the cursor to the end without selecting anything, while the selector's tab is not the
    // one shown, so that the reset to 0 can be seen again.
    selector->end(false);
    EXPECT_EQ(s.press(pipeline->cmdUpdateTrack1), (QStringList{"", ""}));
    EXPECT_EQ(s.p->cmbPosSelection->currentText(), title);
    EXPECT_EQ(selector->cursorPosition(), 0);
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(PositionScreen, ASaveAfterTheHireTreeChoseAnotherCompanysPositionKeepsThatCompany) {
    PositionScreen s;
    s.open("Brightwater Systems");
    // The pipeline's hire tree shows Northfield's "Data Architect" (key 4); the company screen still
    // shows Brightwater.
    s.clickTab(QStringLiteral("Pipeline"));
    KeyedTree* hire = s.window.pipelineScreen()->tvwHire;
    const QList<QTreeWidgetItem*> found =
        hire->findItems("Data Architect", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    // Choosing in the hire tree changes the current position but not the company on the company
    // screen. The two now disagree, and the save must settle that from the stored row.
    hire->setCurrentItem(found.first());
    s.window.pipelineScreen()->tvwHire_Click();
    EXPECT_EQ(globalZQ::currentPositionKey, 4);
    // Even with Brightwater named as the current company, the stored position keeps its own company.
    globalZQ::currentCompany = "Brightwater Systems";
    s.window.showSelectedCompany("Brightwater Systems");

    s.p->updatePosition();
    const int key = globalZQ::currentPositionKey;
    EXPECT_GT(key, 5);
    // The new row keeps company 2 from the old row, although both the global name and the company
    // selector pointed to company 1.
    EXPECT_EQ(s.column("CompanyKey || '/' || Title", key), "2/Data Architect");
    EXPECT_EQ(globalZQ::currentCompany, "Northfield Analytics");
    EXPECT_EQ(s.window.cmbSelection->currentText(), "Northfield Analytics");
    // The position selector has been filled again with the other company's positions: index 0 is
    // taken by another entry and the saved title comes right after it.
    EXPECT_EQ(s.p->cmbPosSelection->findText("Data Architect"), 1);
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(PositionScreen, ASaveWhoseEventsCannotMoveLeavesEveryTableAsItWas) {
    PositionScreen s;
    // The trigger below fires for rows of Event that are updated, so the position needs an event
    // of its own or the save would go through.
    s.db.execQuery("INSERT INTO Event (Event, PositionKey) VALUES ('Interview', ?)", {kTeamLead});
    ASSERT_TRUE(s.db.execQuery(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Event BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    s.open("Brightwater Systems", kTeamLeadTitle);
    s.p->txtPosNotes->setPlainText("Unsaved notes");
    const QMap<QString, QStringList> before = DatabaseContent::snapshot(s.db);
    // Puts the panel into its saved state, so that seeing it again after the press means the
    // failed save brought it back.
    s.window.savedSbar();
    // No message box is expected, since the database error goes to the recorder instead and is
    // checked there.
    EXPECT_EQ(s.press(s.p->cmdUpdatePos1), (QStringList{"", ""}));
    EXPECT_EQ(DatabaseContent::difference(before, DatabaseContent::snapshot(s.db)), "");
    ASSERT_EQ(s.errors.shown.size(), 1);
    EXPECT_TRUE(s.errors.shown[0].text.contains("refused")) << s.errors.shown[0].text.toStdString();
    EXPECT_TRUE(s.panelShown());
    // The screen still stands on the old row with the typed notes in place, so the save can be
    // tried again. modalBusy has to be released on this path too.
    EXPECT_EQ(globalZQ::currentPositionKey, kTeamLead);
    EXPECT_EQ(s.p->txtPosNotes->toPlainText(), "Unsaved notes");
    EXPECT_FALSE(globalZQ::modalBusy);
}

TEST(PositionScreen, CommandsThatCannotRunSayWhy) {
    PositionScreen s;
    s.open("Brightwater Systems", kTeamLeadTitle);
    frmePosition* p = s.p;
    const QString title = "Zarqen Message";
    // One snapshot covers all the refusals below. The test itself changes ContactList further down
    // and sets it back to NULL before comparing.
    const QMap<QString, QStringList> before = DatabaseContent::snapshot(s.db);

    // An empty company text is refused before the position is looked at; the name is put back so
    // that the next messages come from their own conditions.
    s.window.cmbSelection->setEditText(QString());
    EXPECT_EQ(s.press(p->cmdUpdatePos1),
              (QStringList{"Please select a company before storing a position to it.", title}));
    s.window.cmbSelection->setEditText("Brightwater Systems");

    s.pick(p->cmbPosSelection, "<New>");
    EXPECT_EQ(
        s.press(p->cmdUpdatePos1),
        (QStringList{"Please enter a name for a new Position in\r\nthe position selection box or select a "
                     "Position to update.",
                     title}));
    EXPECT_EQ(s.press(p->cmdRemovePos1),
              (QStringList{"Please select a Position to remove.", "Zarqen - Message"}));
    EXPECT_EQ(s.press(p->cmdJProfile1),
              (QStringList{"No existing position has been selected.\r\nMake sure you saved and selected any "
                           "position data prior to creating a profile.",
                           title}));
    // No position is chosen at this point, so the contact tree is empty and there is nothing to
    // remove.
    EXPECT_EQ(s.press(p->cmdRemoveContactAssign1),
              (QStringList{"No contacts assigned to this position for removal.", title}));
    // A name made of spaces counts as no contact.
    p->cmbAssignContact->setEditText("   ");
    EXPECT_EQ(s.press(p->cmdAssign1), (QStringList{"Please select a contact to assign.", title}));

    s.setColumns(kTeamLead, {{"ContactList", "1,2"}});
    s.pick(p->cmbPosSelection, kTeamLeadTitle);
    // Kept to show that a refused assignment does not mark the information contact step, as a
    // successful one does.
    const QString infoContact = s.column("InfoContact", kTeamLead);
    // The blanks around the name are removed before the comparison, so the contact is recognised
    // as assigned already and the selector shows the trimmed name.
    p->cmbAssignContact->setEditText("  Ann Lee ");
    EXPECT_EQ(s.press(p->cmdAssign1),
              (QStringList{"Ann Lee has already been assigned to this position.", title}));
    EXPECT_EQ(p->cmbAssignContact->currentText(), "Ann Lee");
    // With two nodes and none chosen, the command asks which one is meant. A single node is
    // removed without asking, as the next test shows.
    EXPECT_EQ(s.press(p->cmdRemoveContactAssign1),
              (QStringList{"You have multiple contacts, please select who you would like to remove from this "
                           "assignment.",
                           title}));
    EXPECT_EQ(p->tvwContacts->topLevelItemCount(), 2);
    EXPECT_EQ(s.column("InfoContact", kTeamLead), infoContact);
    s.setColumns(kTeamLead, {{"ContactList", QVariant()}});
    EXPECT_EQ(DatabaseContent::difference(before, DatabaseContent::snapshot(s.db)), "");
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(PositionScreen, AssigningMarksTheInformationContactAndAutosaveStoresTheContactAtOnce) {
    PositionScreen s;
    // A date and a medium from an earlier contact, so that the change to today's date and medium 6
    // can be seen.
    s.setColumns(kTeamLead, {{"InfoContact", "8/1/2004"}, {"InfoContactMedium", 3}, {"ContactList", ""}});
    s.open("Brightwater Systems", kTeamLeadTitle);
    frmePosition* p = s.p;

    s.window.savedSbar();
    s.pick(p->cmbAssignContact, "Raj Patel");
    EXPECT_EQ(s.press(p->cmdAssign1), (QStringList{"", ""}));
    // A node added by hand has a key made of "A" and the contact's name, unlike the numbered keys
    // of nodes loaded from the list.
    EXPECT_EQ(nodes(p->tvwContacts), QStringList{"ARaj Patel=Raj Patel#2"});
    // Assigning writes the step to the row at once, but the list in the table stays empty until
    // the position is saved; the panel therefore stays visible.
    EXPECT_EQ(s.column("InfoContact || '/' || InfoContactMedium || '/' || ContactList", kTeamLead),
              "3/5/2024/6/");
    EXPECT_TRUE(s.panelShown());

    // Removing the only node, none chosen: the step stays done.
    EXPECT_EQ(s.press(p->cmdRemoveContactAssign1), (QStringList{"", ""}));
    EXPECT_EQ(p->tvwContacts->topLevelItemCount(), 0);
    EXPECT_EQ(s.column("InfoContact || '/' || InfoContactMedium", kTeamLead), "3/5/2024/6");

    // With Autosave on the position is stored at once, the contact in its list.
    globalZQ::autosaveOn = true;
    s.pick(p->cmbAssignContact, "Ann Lee");
    EXPECT_EQ(s.press(p->cmdAssign1), (QStringList{"", ""}));
    // Autosave runs the whole save, which gives the position a new key. From here on the row has
    // to be read by the current key, not by kTeamLead.
    const int key = globalZQ::currentPositionKey;
    EXPECT_NE(key, kTeamLead);
    EXPECT_EQ(s.column("ContactList || '/' || InfoContact || '/' || InfoContactMedium", key), "1/3/5/2024/6");
    EXPECT_FALSE(s.panelShown());

    // A chosen node is removed out of several, and the removal is stored at once too.
    s.pick(p->cmbAssignContact, "Raj Patel");
    s.press(p->cmdAssign1);
    // Stops the test before it reads node 0 if the second contact was not added.
    ASSERT_EQ(p->tvwContacts->topLevelItemCount(), 2);
    QTreeWidgetItem* ann = p->tvwContacts->topLevelItem(0);
    // The click goes to the viewport at the node's middle, which makes it the chosen node that the
    // removal acts on.
    QTest::mouseClick(p->tvwContacts->viewport(), Qt::LeftButton, {},
                      p->tvwContacts->visualItemRect(ann).center());
    EXPECT_EQ(s.press(p->cmdRemoveContactAssign1), (QStringList{"", ""}));
    EXPECT_EQ(s.column("ContactList", globalZQ::currentPositionKey), "2");
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(PositionScreen, TheMarkerStandsWhereTheProfilesRankTheCompanyAndThePosition) {
    PositionScreen s;
    dataZQ& db = s.db;
    frmePosition* p = s.p;
    // The company's rank sets the left edge and the position's rank the top. A rank of 3 of 6
    // gives 4020, which is 420 to the right of the 3600 used without a company row, and 4 of 8
    // gives 600, which is 360 above the 960 used without a position row.
    const struct {
        const char* what;
        QStringList rows;
        QPoint place;
    } cases[] = {
        {"ranks 3 of 6 and 4 of 8",
         {"INSERT INTO CProfile (CompanyKey, PR, QCount) VALUES (1, 3, 6)",
          "INSERT INTO JProfile (PositionKey, PR, QCount) VALUES (2, 4, 8)"},
         twips(4020, 600)},
        {"no row for the company next to other companies' rows",
         {"INSERT INTO CProfile (CompanyKey, PR, QCount) VALUES (2, 3, 6)",
          "INSERT INTO JProfile (PositionKey, PR, QCount) VALUES (2, 4, 8)"},
         twips(3600, 600)},
        {"no rows", {}, twips(3600, 960)},
    };
    // The marker is computed from these two global keys and the profile tables, so no company or
    // position has to be opened for the cases.
    globalZQ::currentCompanyKey = 1;
    globalZQ::currentPositionKey = kTeamLead;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        db.execQuery("DELETE FROM CProfile");
        db.execQuery("DELETE FROM JProfile");
        for (const QString& row : k.rows)
            ASSERT_TRUE(db.execQuery(row));
        // Moves the marker away first, so that a case cannot pass with the place left over from
        // the one before.
        p->shpJPtr->move(0, 0);
        p->computeJptr();
        EXPECT_EQ(s.marker(), k.place);
    }
    // A count of 0 leaves the marker where it was.
    db.execQuery("INSERT INTO CProfile (CompanyKey, PR, QCount) VALUES (1, 3, 0)");
    // A count of 0 gives no ratio to place the marker by. The odd point (7, 9) is none of the
    // computed places, so finding it unchanged shows that the marker was not moved.
    p->shpJPtr->move(7, 9);
    p->computeJptr();
    EXPECT_EQ(s.marker(), QPoint(7, 9));

    // The questionnaire opens for the position shown; closing it places the marker again.
    db.execQuery("DELETE FROM CProfile");
    s.open("Brightwater Systems", kTeamLeadTitle);
    globalZQ::currentCompanyKey = 1;
    EXPECT_EQ(s.press(p->cmdJProfile1), (QStringList{"", ""}));
    // The questionnaire deletes itself some time after closing, and the guarded pointer turns null
    // when that happens, so the test can wait for it below without touching a dead window.
    QPointer<frmProfileJob> profile = s.window.findChild<frmProfileJob*>();
    ASSERT_TRUE(profile);
    EXPECT_TRUE(profile->isVisible());
    EXPECT_EQ(profile->lblPositionName->text(), kTeamLeadTitle);
    EXPECT_EQ(s.marker(), twips(3600, 960));
    // Added while the questionnaire is open, so the marker can take this company rank into account
    // only when it is placed again on closing.
    db.execQuery("INSERT INTO CProfile (CompanyKey, PR, QCount) VALUES (1, 3, 6)");
    // Close stores the position's profile (no answer matches: rank 0 of the template's 10 questions)
    // and places the marker by it.
    QTest::mouseClick(profile->cmdClose, Qt::LeftButton);
    EXPECT_EQ(firstValue(db, "SELECT PR || '/' || QCount FROM JProfile WHERE PositionKey=2"), "0/10");
    // The left edge comes from the company's 3 of 6. The top for rank 0 of 10 is 960, the same as
    // with no position row.
    EXPECT_EQ(s.marker(), twips(4020, 960));
    EXPECT_TRUE(QTest::qWaitFor([&profile] { return profile.isNull(); }));
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(PositionScreen, RemovingAPositionKeepsItsEventsAndProfileAndClearsTheScreen) {
    PositionScreen s;
    // Both rows refer to the position. The removal is expected to leave them with the old key, in
    // contrast to a save, which moves them to the new one.
    s.db.execQuery("INSERT INTO Event (Event, PositionKey) VALUES ('Interview', ?)", {kTeamLead});
    s.db.execQuery("INSERT INTO JProfile (PositionKey, PR, QCount) VALUES (?, 4, 8)", {kTeamLead});
    s.open("Brightwater Systems", kTeamLeadTitle);
    EXPECT_EQ(s.press(s.p->cmdRemovePos1), (QStringList{"", ""}));
    EXPECT_EQ(s.column("count(*)", kTeamLead), "0");
    EXPECT_EQ(firstValue(s.db, "SELECT count(*) FROM Event WHERE PositionKey=?", {kTeamLead}), "1");
    EXPECT_EQ(firstValue(s.db, "SELECT count(*) FROM JProfile WHERE PositionKey=?", {kTeamLead}), "1");
    // Key 0 stands for no position chosen, so the field edits and commands that follow have no row
    // to work on.
    EXPECT_EQ(globalZQ::currentPositionKey, 0);
    EXPECT_EQ(globalZQ::currentScreen, "Position");
    EXPECT_TRUE(s.p->txtPosTitle->text().isEmpty());
    EXPECT_EQ(s.p->cmbPosSelection->findText(kTeamLeadTitle), -1);
    // The position must also be gone from the pipeline's hire tree, where its node would otherwise
    // lead to a key that no longer exists.
    EXPECT_EQ(s.window.pipelineScreen()
                  ->tvwHire->findItems(kTeamLeadTitle, Qt::MatchExactly | Qt::MatchRecursive)
                  .size(),
              0);
    EXPECT_TRUE(s.errors.shown.isEmpty());
}
