// Editing the entries and the save on close: Update, Remove, the closing save and its failure, Add Event.
#include "calendar/frmEvCal.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "tests/history/HistoryFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {
const QString kFirstRefusal =
    QStringLiteral("You may not remove the first contact history for a contact.\r\n"
                   "You may modify and update this history or remove the contact from the database.");

// Contact 7 with entries dated 5 March, 1 March and 3 March (stored in that running order).
class EditingTest : public HistoryTest {
protected:
    EditingTest() {
        addEntry(7, 1, "3/5/2004", "March 5");
        addEntry(7, 2, "3/1/2004", "March 1");
        addEntry(7, 3, "3/3/2004", "March 3");
    }
    void fillEntry(const QString& topic, const QDate& date) {
        type(w->txtTopic, topic);
        w->DTPContact->setDate(date);
        type(w->cmbMedium, QStringLiteral("Email"));
    }
    void update() { QTest::mouseClick(w->cmdAddHistory, Qt::LeftButton); }
    // Presses Remove; returns the message it showed, answered with the answer.
    QString remove(int answer) {
        QString shown;
        answerNextMessage(&shown, answer);
        QTest::mouseClick(w->cmdRemoveHistory, Qt::LeftButton);
        QTest::qWait(20);
        return shown;
    }
    QStringList keysAndTopics() const {
        QStringList out;
        for (int i = 1; i <= w->entryCount; ++i)
            out << w->historyEntries[i].HistKey + " " + w->historyEntries[i].topic;
        return out;
    }
};
} // namespace

TEST_F(EditingTest, UpdateAddsChangesAndRemoveRenumbersThenCloseWritesInDateOrder) {
    frmHistory& h = open(7);
    EXPECT_EQ(keysAndTopics(), (QStringList{"7-2 March 1", "7-3 March 3", "7-1 March 5"}));

    // No row chosen since the window opened: Update adds an entry.
    fillEntry(QStringLiteral("O'Brien's offer"), QDate(2004, 3, 4));
    update();
    EXPECT_EQ(h.entryCount, 4);
    EXPECT_EQ(h.currentEntry, 4);
    EXPECT_EQ(keysAndTopics().last(), "7-4 O'Brien's offer");
    EXPECT_TRUE(h.historyChanged);

    // The "<New>" row: the first Update adds one, the second changes that one.
    click(5);
    EXPECT_EQ(h.currentEntry, 5);
    fillEntry(QStringLiteral("Lunch"), QDate(2004, 3, 2));
    QTest::mouseClick(h.chkDoxGiven, Qt::LeftButton);
    update();
    EXPECT_EQ(h.entryCount, 5);
    type(h.txtLocation, QStringLiteral("Cafe"));
    update();
    EXPECT_EQ(h.entryCount, 5);
    EXPECT_EQ(h.historyEntries[5].Location, "Cafe");
    EXPECT_EQ(h.historyEntries[5].DocXfer, "1");
    EXPECT_EQ(h.historyEntries[5].medium, "Email");
    EXPECT_EQ(listRows().size(), 6);
    EXPECT_EQ(listRows().last(), "<New>|<New>");
    EXPECT_EQ(h.lblContactCount->text(), "History:5");

    // The first entry is never removed.
    click(1);
    EXPECT_EQ(remove(0), kFirstRefusal);
    EXPECT_EQ(h.entryCount, 5);

    // Entry 2 (March 3): No keeps it, Yes removes it and the later entries move up under new keys.
    click(2);
    EXPECT_EQ(remove(7), "Are you sure you want to remove this history?");
    EXPECT_EQ(h.entryCount, 5);
    EXPECT_EQ(remove(6), "Are you sure you want to remove this history?");
    EXPECT_EQ(keysAndTopics(),
              (QStringList{"7-2 March 1", "7-2 March 5", "7-3 O'Brien's offer", "7-4 Lunch"}));
    EXPECT_EQ(h.lblContactCount->text(), "History:4");

    // With "<New>" chosen there is nothing to remove, and nothing is asked.
    click(5);
    auto asked = std::make_shared<bool>(false);
    ModalAnswerer::whenShown(
        QStringLiteral("frmMsg"),
        [asked](QWidget* box) {
            *asked = true;
            static_cast<QDialog*>(box)->reject();
        },
        200);
    QTest::mouseClick(w->cmdRemoveHistory, Qt::LeftButton);
    QTest::qWait(600);
    EXPECT_FALSE(*asked);
    EXPECT_EQ(h.entryCount, 4);

    h.close();
    EXPECT_TRUE(h.isHidden());
    EXPECT_EQ(storedRows(7), (QStringList{"7-1|1|3/1/2004|March 1", "7-2|2|3/2/2004|Lunch",
                                          "7-3|3|3/4/2004|O'Brien's offer", "7-4|4|3/5/2004|March 5"}));
    EXPECT_EQ(value("SELECT Location || DocumentXfer || Medium FROM History WHERE HistoryKey='7-2'"),
              "Cafe1Email");
    EXPECT_EQ(value("SELECT LastContact FROM Contact WHERE ContactKey=7"), "3/5/2004");
    EXPECT_TRUE(errors.shown.isEmpty());
}

TEST_F(EditingTest, ClosingAfterOnlyANoWritesNothing) {
    frmHistory& h = open(7);
    click(2);
    EXPECT_EQ(remove(7), "Are you sure you want to remove this history?");
    EXPECT_FALSE(h.historyChanged);
    db.execQuery("CREATE TRIGGER t BEFORE DELETE ON History BEGIN SELECT RAISE(ABORT, 'written'); END");
    h.close();
    EXPECT_TRUE(h.isHidden());
    EXPECT_TRUE(errors.shown.isEmpty());
    EXPECT_EQ(storedRows(7).size(), 3);
}

TEST_F(EditingTest, AFailedSaveRollsBackAndAsksWhetherToLoseTheChanges) {
    db.execQuery("INSERT INTO Position (Title, CompanyKey, ContactList, InfoFollow) VALUES ('Lead', 1, '7', "
                 "'12/31/1999')");
    db.execQuery("CREATE TRIGGER t BEFORE INSERT ON History WHEN NEW.ContactCount = 3 "
                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const QStringList rowsBefore = storedRows(7);
    const bool busyBefore = globalZQ::modalBusy;
    frmHistory& h = open(7);
    click(1);
    type(h.cmbReturn, QStringLiteral("Follow-up"));
    update();
    const QStringList entries = keysAndTopics();

    // No: the database as before, the window open with every entry.
    QString question;
    answerNextMessage(&question, 7);
    h.close();
    EXPECT_EQ(question, "The contact history could not be saved. Close the window and lose the changes?");
    EXPECT_FALSE(h.isHidden());
    EXPECT_EQ(errors.shown.size(), 1); // the refused statement, as the gateway reports it
    EXPECT_EQ(storedRows(7), rowsBefore);
    EXPECT_EQ(value("SELECT LastContact FROM Contact WHERE ContactKey=7"), "");
    EXPECT_EQ(value("SELECT InfoFollow FROM Position WHERE Title='Lead'"), "12/31/1999");
    EXPECT_EQ(keysAndTopics(), entries);
    EXPECT_EQ(listRows().size(), 4);
    EXPECT_TRUE(h.historyChanged);
    EXPECT_TRUE(globalZQ::modalBusy);

    // Yes: closed, nothing written, the busy flag as before the window opened.
    answerNextMessage(&question, 6);
    h.close();
    EXPECT_TRUE(h.isHidden());
    EXPECT_EQ(storedRows(7), rowsBefore);
    EXPECT_EQ(globalZQ::modalBusy, busyBefore);
}

TEST_F(EditingTest, AddEventOpensTheCalendarWithANewEventFromTheEntry) {
    frmHistory& h = open(7);
    pickEntry(h.cmbEventType, QStringLiteral("Status Inquiry"));
    type(h.cmbReturn, QStringLiteral("Call about the offer"));
    type(h.cmbMedium, QStringLiteral("Phone"));
    h.dtpNextCall->setDate(QDate(2004, 3, 17));
    globalZQ::opLogging = true;

    bool seen = false;
    int flag = 0;
    QStringList values;
    QString description, caption;
    ModalAnswerer::whenShown(QStringLiteral("frmEvCal"), [&](QWidget* shown) {
        auto* calendar = static_cast<frmEvCal*>(shown);
        seen = true;
        flag = calendar->historyEventFlag;
        for (int i = 0; i <= 6; ++i)
            values << calendar->historyData.value(QStringLiteral("H%1").arg(i)).toString();
        // The editor shows the new event once the calendar has been activated.
        EXPECT_TRUE(QTest::qWaitFor([calendar] { return calendar->frmeEventData->isVisible(); }));
        description = calendar->txtEvDescription->text();
        caption = calendar->frmeEventData->title();
        calendar->reject();
    });
    QTest::mouseClick(h.cmdAddEvent, Qt::LeftButton);
    ASSERT_TRUE(seen);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(values, (QStringList{"Brightwater Systems", "Tom Reed", "Senior Software Engineer",
                                   "Status Inquiry", "Call about the offer", "2004-03-17", "Phone"}));
    EXPECT_EQ(description, "Call about the offer");
    EXPECT_EQ(caption, "3/17/2004");
    EXPECT_TRUE(env.readFile("OpLog.txt").contains("Open Calendar Screen : "));
    EXPECT_FALSE(h.historyChanged);
    EXPECT_TRUE(globalZQ::modalBusy); // the history window still holds it

    // A company without positions gives "NONE".
    values.clear();
    ModalAnswerer::whenShown(QStringLiteral("frmEvCal"), [&](QWidget* shown) {
        auto* calendar = static_cast<frmEvCal*>(shown);
        values << calendar->historyData.value(QStringLiteral("H2")).toString();
        calendar->reject();
    });
    w->reject();
    frmHistory& other = open(7, QStringLiteral("~ Networking ~"));
    QTest::mouseClick(other.cmdAddEvent, Qt::LeftButton);
    EXPECT_EQ(values, (QStringList{"NONE"}));
}
