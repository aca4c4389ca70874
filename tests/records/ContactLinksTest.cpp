// The contact screen's link lists and its commands on the contact as a whole, driven as a user drives
// them: documents and contacts given and taken away, removing a contact, moving it to another company.
#include "data/globalZQ.h"
#include "records/frmeContact.h"
#include "records/frmePosition.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/frmMsg.h"
#include "tests/data/DatabaseContent.h"
#include "tests/records/ContactFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const QDate kToday(2026, 3, 9);

QStringList nodes(const KeyedTree* tree) {
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* node = tree->topLevelItem(i);
        texts << KeyedTree::key(node) + "=" + node->text(0) + "#" +
                     QString::number(KeyedTree::recordKey(node));
    }
    return texts;
}

void choose(KeyedTree* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    tree->setCurrentItem(found.first());
}

// The next selection dialog answered with a double click on the entry of that text (the first of them
// whose row key is rowKey, when given), or closed when text is empty; then runs `then`.
void answerSelection(const QString& text, int rowKey = 0, std::function<void()> then = {}) {
    ModalAnswerer::whenShown("frmCPCSelect", [text, rowKey, then](QWidget* w) {
        if (then) then();
        if (text.isEmpty()) {
            w->close();
            return;
        }
        auto* list = w->findChild<QListWidget*>("lvwSelection");
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->count() > 0; }));
        QListWidgetItem* item = nullptr;
        for (QListWidgetItem* entry : list->findItems(text, Qt::MatchExactly))
            if (!item && (rowKey == 0 || entry->data(Qt::UserRole + 2).toInt() == rowKey)) item = entry;
        ASSERT_TRUE(item) << text.toStdString();
        const QRect place = list->visualItemRect(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
    });
}
} // namespace

TEST(ContactLinks, GivingAResumeOrCoverMarksTheCurrentPositionAndNothingTwice) {
    ContactFixture s;
    s.fake.clock.set(QDateTime(kToday, QTime(10, 0)));
    // The position screen makes "Team Lead, Billing" (key 2) the current position.
    s.open("Brightwater Systems", QString(), "Position");
    pickEntry(s.window.positionScreen()->cmbPosSelection, "Team Lead, Billing");
    s.clickTab("Contact");
    pickEntry(s.c->cmbContacts, "Raj Patel");
    ASSERT_EQ(globalZQ::currentPositionKey, 2);
    const auto step = [&s](const char* column) {
        return firstValue(s.db, QString("SELECT ") + column + " FROM Position WHERE PositionKey=2");
    };
    const struct {
        const char* document;
        const char* date;   // the step's date column, none for a document of another type
        const char* medium; // its medium column
    } gifts[] = {
        {"Networking letter.odt", nullptr, nullptr},
        {"Resume - Engineering.odt", "PrepareResume", "PrepareResumeMedium"},
        {"Cover - Brightwater.odt", "PrepareCover", "PrepareCoverMedium"},
    };
    QStringList expected;
    for (const auto& g : gifts) {
        SCOPED_TRACE(g.document);
        const auto before = DatabaseContent::snapshot(s.db);
        pickEntry(s.c->cmbDocsAvailable, g.document);
        EXPECT_EQ(s.press(s.c->cmdAddDocContact1), "");
        expected << QString("A%1=%2#%3")
                        .arg(expected.size() + 1)
                        .arg(g.document)
                        .arg(s.db.getDocumentKey(g.document));
        EXPECT_EQ(nodes(s.c->tvwDocument), expected);
        EXPECT_TRUE(s.panelShown());
        if (!g.date) {
            EXPECT_EQ(DatabaseContent::snapshot(s.db), before);
            continue;
        }
        EXPECT_EQ(step(g.date), "3/9/2026");
        EXPECT_EQ(step(g.medium), "7");
    }
    // Given twice: said, and nothing added.
    EXPECT_EQ(s.press(s.c->cmdAddDocContact1), "Cover - Brightwater.odt is already on the document list.");
    EXPECT_EQ(nodes(s.c->tvwDocument).size(), 3);

    // Stored by the save with the nodes' own keys.
    EXPECT_EQ(s.press(s.c->cmdUpdateContact1), "Update of Raj Patel is complete.");
    EXPECT_EQ(s.column("DocumentList", globalZQ::currentContactKey), "3,1,2");

    s.c->cmbDocsAvailable->setEditText("");
    EXPECT_EQ(s.press(s.c->cmdAddDocContact1), "Please select a document to assign.");
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(ContactLinks, RemovingADocumentTakesItsWholeKeyOutOfTheStoredList) {
    ContactFixture s;
    // Documents up to key 21, so that every key of the lists names one.
    for (int n = 4; n <= 21; ++n)
        s.db.execQuery("INSERT INTO Document (Document, Type) VALUES (?, 'Other')",
                       {QString("Doc %1").arg(n)});
    const struct {
        const char* stored; // null: a Null list
        const char* removed;
        const char* left; // null: not written
    } cases[] = {
        {"1,12,21", "Resume - Engineering.odt", "12,21"},
        {"3,12,7", "Doc 12", "3,7"},
        {"5", "Doc 5", ""},
        {nullptr, nullptr, nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.stored ? k.stored : "Null");
        s.db.execQuery("UPDATE Contact SET DocumentList=? WHERE ContactKey=1",
                       {k.stored ? QVariant(QString(k.stored)) : QVariant()});
        s.open("Brightwater Systems", "Ann Lee");
        if (!k.stored) {
            // A node added now, then removed: the stored Null stays and nothing else is written.
            pickEntry(s.c->cmbDocsAvailable, "Doc 4");
            s.press(s.c->cmdAddDocContact1);
            const auto before = DatabaseContent::snapshot(s.db);
            choose(s.c->tvwDocument, "Doc 4");
            EXPECT_EQ(s.press(s.c->cmdRemoveDocContact1), "");
            EXPECT_EQ(s.c->tvwDocument->topLevelItemCount(), 0);
            EXPECT_EQ(DatabaseContent::snapshot(s.db), before);
            continue;
        }
        const int count = s.c->tvwDocument->topLevelItemCount();
        choose(s.c->tvwDocument, k.removed);
        EXPECT_EQ(s.press(s.c->cmdRemoveDocContact1), "");
        EXPECT_EQ(s.c->tvwDocument->topLevelItemCount(), count - 1);
        EXPECT_EQ(s.column("DocumentList", 1), k.left);
    }
    s.c->tvwDocument->setCurrentItem(nullptr);
    EXPECT_EQ(s.press(s.c->cmdRemoveDocContact1), "Please select a document to remove.");
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(ContactLinks, ContactsAreLinkedAndUnlinkedByTheirRows) {
    ContactFixture s;
    // Ann Lee with twelve linked contacts.
    QStringList twelve{"2"};
    for (int i = 1; i <= 11; ++i) {
        s.db.execQuery("INSERT INTO Contact (FirstName, LastName, CompanyKey) VALUES (?, 'Person', 3)",
                       {QString("Extra%1").arg(i)});
        twelve << firstValue(s.db, "SELECT max(ContactKey) FROM Contact");
    }
    s.db.execQuery("UPDATE Contact SET ContactList=? WHERE ContactKey=1", {twelve.join(',')});
    s.open("Brightwater Systems", "Ann Lee");
    ASSERT_EQ(s.c->tvwOtherContact->topLevelItemCount(), 12);
    choose(s.c->tvwOtherContact, "Extra5 Person");
    EXPECT_EQ(s.press(s.c->cmdRemoveOther1), "");
    twelve.removeAt(5);
    EXPECT_EQ(s.column("ContactList", 1), twelve.join(','));
    EXPECT_EQ(s.c->tvwOtherContact->topLevelItemCount(), 11);

    // Refused: none chosen, the contact itself, one already linked.
    s.c->cmbOtherContact->setEditText("");
    EXPECT_EQ(s.press(s.c->cmdAddOther1), "Please select a contact to assign.");
    pickEntry(s.c->cmbOtherContact, "Ann Lee");
    EXPECT_EQ(s.press(s.c->cmdAddOther1), "Cannot assign the same person to him/herself.");
    pickEntry(s.c->cmbOtherContact, "Raj Patel");
    EXPECT_EQ(s.press(s.c->cmdAddOther1), "Raj Patel is already on the contact list.");

    // A name that no contact carries: linked by name (under the next key that no node holds), and on
    // removal said and kept.
    s.c->cmbOtherContact->setEditText("Nobody Here");
    EXPECT_EQ(s.press(s.c->cmdAddOther1), "");
    EXPECT_EQ(nodes(s.c->tvwOtherContact).last(), "A13=Nobody Here#0");
    choose(s.c->tvwOtherContact, "Nobody Here");
    EXPECT_EQ(s.press(s.c->cmdRemoveOther1), "");
    ASSERT_FALSE(s.errors.shown.isEmpty());
    EXPECT_TRUE(
        s.errors.shown.last().text.contains("Form:  Contact, attempting to remove 'Other' name not found."))
        << s.errors.shown.last().text.toStdString();
    EXPECT_EQ(s.c->tvwOtherContact->topLevelItemCount(), 12);
    EXPECT_EQ(s.column("ContactList", 1), twelve.join(','));

    // With Autosave on, an assignment is stored at once (by the whole-record save).
    s.errors.shown.clear();
    globalZQ::autosaveOn = true;
    pickEntry(s.c->cmbContacts, "Raj Patel");
    pickEntry(s.c->cmbOtherContact, "Ann Lee");
    EXPECT_EQ(s.press(s.c->cmdAddOther1), "Update of Raj Patel is complete.");
    globalZQ::autosaveOn = false;
    EXPECT_EQ(s.column("ContactList", globalZQ::currentContactKey), "1");
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(ContactLinks, RemovingAContactTakesItsEventsHistoryAndReferences) {
    ContactFixture s;
    s.db.execQuery("UPDATE Contact SET ContactList='1,2' WHERE ContactKey=3");
    s.db.execQuery("UPDATE Contact SET ContactList='11' WHERE ContactKey=2");
    s.db.execQuery("UPDATE Position SET ContactList='2,1,11' WHERE PositionKey=1");
    s.db.execQuery("INSERT INTO Event (Event, ContactKey, CompanyKey) VALUES ('Interview', 1, 1)");
    s.db.execQuery("INSERT INTO Event (Event, ContactKey, CompanyKey) VALUES ('Lunch', 2, 1)");
    s.db.execQuery(
        "INSERT INTO History (HistoryKey, ContactKey, ContactCount, Topic) VALUES ('1-1', 1, 1, 'Call')");
    s.open("Brightwater Systems", "Ann Lee");

    // No: nothing changes.
    const auto before = DatabaseContent::snapshot(s.db);
    EXPECT_EQ(
        s.press(s.c->cmdRemoveContact1, 7),
        "Are you sure you want to remove this CONTACT, all contact histories and all links to this contact?");
    EXPECT_EQ(DatabaseContent::snapshot(s.db), before);

    // A failure part way (a trigger refuses the history's deletion) leaves every table as it was.
    s.db.execQuery(
        "CREATE TRIGGER refuse BEFORE DELETE ON History BEGIN SELECT RAISE(ABORT, 'refused'); END");
    s.press(s.c->cmdRemoveContact1, 6);
    EXPECT_FALSE(s.errors.shown.isEmpty());
    s.db.execQuery("DROP TRIGGER refuse");
    EXPECT_EQ(DatabaseContent::difference(before, DatabaseContent::snapshot(s.db)), "");
    EXPECT_EQ(s.c->txtFirst->text(), "Ann");
    EXPECT_EQ(globalZQ::currentContactKey, 1);

    s.errors.shown.clear();
    globalZQ::opLogging = true;
    s.press(s.c->cmdRemoveContact1, 6);
    globalZQ::opLogging = false;
    EXPECT_EQ(s.column("count(*)", 1), "0");
    EXPECT_EQ(firstValue(s.db, "SELECT group_concat(ContactKey) FROM Event"), "2");
    EXPECT_EQ(firstValue(s.db, "SELECT count(*) FROM History"), "0");
    EXPECT_EQ(firstValue(s.db, "SELECT ContactList FROM Position WHERE PositionKey=1"), "2,,11");
    EXPECT_EQ(s.column("ContactList", 3), ",2");
    EXPECT_EQ(s.column("ContactList", 2), "11");
    // Nothing else changed.
    auto after = DatabaseContent::snapshot(s.db);
    auto expected = before;
    for (const char* table : {"Contact", "Position", "Event", "History"})
        after.remove(table), expected.remove(table);
    EXPECT_EQ(DatabaseContent::difference(expected, after), "");
    const QString log = s.env.readFile("OpLog.txt");
    qsizetype at = 0;
    for (const char* line :
         {"Remove Contact", "Deleted Position References to Contact",
          "Deleted Other Contact References to Contact", "Deleted Event References to Contact",
          "Deleted History References to Contact", "Remove Contact Complete"}) {
        at = log.indexOf(line, at);
        EXPECT_GE(at, 0) << line;
    }
    // The screen is empty and lists the contact no more.
    EXPECT_EQ(globalZQ::currentContactKey, 0);
    EXPECT_EQ(globalZQ::currentAddressKey, 0);
    EXPECT_EQ(s.c->txtFirst->text(), "");
    EXPECT_EQ(s.c->cmbContacts->findText("Ann Lee"), -1);
    EXPECT_TRUE(s.errors.shown.isEmpty());

    // Nothing shown: refused with its own title.
    pickEntry(s.c->cmbContacts, "<New>");
    bool asked = false;
    ModalAnswerer::whenShown("frmMsg", [&asked](QWidget* w) {
        auto* box = static_cast<frmMsg*>(w);
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->grown(); }));
        asked = true;
        EXPECT_EQ(box->msg->text(), "Please select a contact to remove.");
        EXPECT_EQ(box->msgHdr->text(), "Zarqen - Message");
        QTest::mouseClick(box->msg, Qt::LeftButton);
    });
    QTest::mouseClick(s.c->cmdRemoveContact1, Qt::LeftButton);
    EXPECT_TRUE(asked);
}

TEST(ContactLinks, ReassigningMovesTheContactToTheChosenCompany) {
    ContactFixture s;
    s.open("Brightwater Systems", "Raj Patel");
    const auto before = DatabaseContent::snapshot(s.db);
    // The company dialog closed: silently nothing.
    answerSelection("");
    EXPECT_EQ(s.press(s.c->cmdReassign1, 6),
              "Are you certain you want to reassign this contact to a different company?");
    EXPECT_EQ(DatabaseContent::snapshot(s.db), before);

    // The second question is answered once the company was chosen.
    QString question;
    answerSelection("Quarry Lane Partners", 0, [&question] { answerNextMessage(&question, 6); });
    s.press(s.c->cmdReassign1, 6);
    EXPECT_EQ(question, "You are assigning Raj Patel to Quarry Lane Partners");
    EXPECT_EQ(s.column("CompanyKey", 2), "3");
    EXPECT_EQ(globalZQ::currentCompany, "Brightwater Systems");
    EXPECT_EQ(s.c->cmbContacts->findText("Raj Patel"), -1);

    pickEntry(s.c->cmbContacts, "<New>");
    EXPECT_EQ(s.press(s.c->cmdReassign1), "Please select a contact to reassign to another company.");
    EXPECT_TRUE(s.errors.shown.isEmpty());
}
