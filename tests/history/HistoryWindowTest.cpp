// The history window's loading and showing: the contact's summary, the list, the flag and the entry frame.
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "shell/KeyedTree.h"
#include "tests/history/HistoryFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {
QStringList items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}
} // namespace

TEST_F(HistoryTest, EveryControlWithItsCaptionAndTip) {
    frmHistory& h = open(1);
    EXPECT_EQ(h.windowTitle(), "Contact History");
    EXPECT_EQ(h.objectName(), "frmHistory");
    const struct {
        const char* name;
        const char* caption; // title of a frame, text of a button or box; "" for none
        const char* tip;
    } controls[] = {
        {"lblContactName", "", ""},
        {"lblContactCompany", "", ""},
        {"lblTitle", "", ""},
        {"frmeContactInfo", "Contact Information", ""},
        {"txtAddress", "", ""},
        {"lblPhone1", "", ""},
        {"lblPhone2", "", ""},
        {"lblFax", "", ""},
        {"lblEmail", "", ""},
        {"lblURL", "", ""},
        {"frmeContactSummary", "Summary", ""},
        {"lblLastContact", "", ""},
        {"lblContactCount", "", "Number of Contacts"},
        {"lblCompanyContacts", "", "Number of contacts at company"},
        {"lblBestTime", "", "Best time to contact"},
        {"lblBestMedium", "", "Best Mediums"},
        {"Image2", "", ""},
        {"Image1", "", ""},
        {"lvwHistory", "", ""},
        {"frmeHistoryEntry", "Contact Entry", ""},
        {"txtTopic", "", ""},
        {"DTPContact", "", "Date of History"},
        {"txtDetails", "", "Description"},
        {"txtLocation", "", ""},
        {"cmbMedium", "", ""},
        {"cmbLength", "", ""},
        {"chkDoxGiven", "Document", "Sent document with this history"},
        {"cmdAddHistory", "Update", "Click to add/update History"},
        {"cmdRemoveHistory", "Remove", "Click to remove selected history"},
        {"cmbReturn", "", ""},
        {"dtpNextCall", "", ""},
        {"cmbEventType", "", "Type of Event to Create"},
        {"cmdAddEvent", "Add Event", "Click to add event"},
        {"cmdUpdateOutlook", "Mail Import", ""},
        {"txtOLC", "", "Mail Import Report"},
        {"pbarImport", "", ""},
        {"lblWait", "Please Wait...", ""},
    };
    // Controls are found by object name, so renaming one in the window breaks this test even if it
    // looks the same. A missing control ends the test at the assertion, before its pointer is
    // used.
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        auto* widget = h.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->toolTip(), c.tip);
        if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
            EXPECT_EQ(frame->title(), c.caption);
        }
        // QAbstractButton takes in the check box as well as the push buttons.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text(), c.caption);
        }
    }
    EXPECT_TRUE(h.lblWait->isHidden());
    EXPECT_EQ(h.palette().color(QPalette::Window), QColor(183, 187, 198));
    EXPECT_EQ(h.frmeContactSummary->palette().color(QPalette::Window), QColor(183, 187, 198));
    EXPECT_EQ(h.lblPhone1->palette().color(QPalette::Window), QColor(224, 224, 224));
    EXPECT_TRUE(h.lvwHistory->font().families().contains("Arial Narrow"));

    QTreeWidgetItem* header = h.lvwHistory->headerItem();
    QStringList titles;
    for (int c = 0; c < header->columnCount(); ++c)
        titles << header->text(c);
    EXPECT_EQ(titles, (QStringList{"Date", "Topic", "Medium", "Length", "Location", "Next Call", "Return"}));
    // At 15 twips to the pixel, 800 twips come to 53.3 and are cut to 53, while 1440 give exactly
    // 96.
    for (int c : {0, 2, 3, 5})
        EXPECT_EQ(h.lvwHistory->columnWidth(c), 53) << c; // 800 twips
    for (int c : {1, 4})
        EXPECT_EQ(h.lvwHistory->columnWidth(c), 96) << c; // 1440 twips

    EXPECT_EQ(items(h.cmbLength),
              (QStringList{"Non-transient", "Instant", "1 min", "5 min", "10 min", "15 min", "30 min",
                           "45 min", "1 hr", "1.5 hr", "2 hr", "2.5 hr", "3 hr", ">3 hrs"}));
    EXPECT_EQ(items(h.cmbMedium), (QStringList{"Phone", "Inst Message", "Conference Call", "Fax", "Post",
                                               "Email", "Meeting", "Appointment", "Other"}));
    EXPECT_EQ(items(h.cmbReturn), (QStringList{"Will Contact Me", "Follow-up", "No Contact", "Other"}));
    EXPECT_EQ(items(h.cmbEventType),
              (QStringList{"Interview", "Interview Follow-up", "Status Inquiry", "Referral",
                           "Contact Inquiry", "Networking Event", "Other Event"}));
    // The boxes are editable so that a stored text outside their list can still be shown. In such
    // a box the text is separate from the selected index, so both are checked to be empty.
    for (QComboBox* box : {h.cmbLength, h.cmbMedium, h.cmbReturn, h.cmbEventType}) {
        EXPECT_TRUE(box->isEditable());
        EXPECT_EQ(box->currentIndex(), -1);
        EXPECT_EQ(box->currentText(), "");
    }
}

TEST_F(HistoryTest, LoadingShowsTheContactsOwnSummaryAndEntriesInDateOrder) {
    // Number 2 is added before number 1, so the list cannot simply follow insertion order. Numbers
    // 2 and 3 share 5 March, which leaves the running number to decide.
    addEntry(1, 2, "3/5/2004", "Second call", "3/12/2004");
    addEntry(1, 1, "2/20/2004", "First call", "2/27/2004", "Follow-up", "1");
    addEntry(1, 3, "3/5/2004", "Third call", "3/19/2004");
    // Must be on before the window opens, because opening is what writes the log line checked
    // below.
    globalZQ::opLogging = true;
    // Kept because opening sets the flag, and closing has to bring back this value.
    const bool busyBefore = globalZQ::modalBusy;
    frmHistory& h = open(1);

    EXPECT_EQ(h.lblContactName->text(), "Ann Lee");
    EXPECT_EQ(h.lblTitle->text(), "Director of Engineering");
    // Her own address, not that of the namesake at Northfield.
    EXPECT_EQ(h.txtAddress->toPlainText(), "12 Elm Street\nFloor 2\nBoston, MA 02110");
    EXPECT_EQ(h.lblPhone1->text(), "P1:617-555-0101");
    // The address was stored with an empty second phone, so just the prefix remains.
    EXPECT_EQ(h.lblPhone2->text(), "P2:");
    EXPECT_EQ(h.lblFax->text(), "F:617-555-0109");
    EXPECT_EQ(h.lblEmail->text(), "ann@brightwater.example");
    EXPECT_EQ(h.contactEmail1, "ann@brightwater.example");
    EXPECT_EQ(h.contactEmail2, "ann.lee@mail.example");
    EXPECT_EQ(h.lblURL->text(), "www.annlee.example");
    // This is the date stored with the contact, not that of its latest entry, which is 5 March.
    EXPECT_EQ(h.lblLastContact->text(), "2/20/2004");
    EXPECT_EQ(h.lblBestTime->text(), "Mornings");
    EXPECT_EQ(h.lblBestMedium->text(), "Phone Email ");
    EXPECT_EQ(h.lblCompanyContacts->text(), "Contacts:3");
    EXPECT_EQ(h.lblContactCount->text(), "History:3");
    // A list key is "Hist" followed by the stored HistoryKey. The second and third rows end at the
    // next call because their Return is empty and listRows() cuts empty cells at the end. The row
    // for a new entry comes after the stored ones.
    EXPECT_EQ(listRows(),
              (QStringList{"Hist1-1|2/20/2004|First call|Phone|5 min|Office|2/27/2004|Follow-up",
                           "Hist1-2|3/5/2004|Second call|Phone|5 min|Office|3/12/2004",
                           "Hist1-3|3/5/2004|Third call|Phone|5 min|Office|3/19/2004", "<New>|<New>"}));
    // The count leaves out the <New> row, and a current entry of 0 means that no row has been
    // chosen yet.
    EXPECT_EQ(h.entryCount, 3);
    EXPECT_EQ(h.currentEntry, 0);
    EXPECT_FALSE(h.historyChanged);
    // With the clock on 10 March, an untouched frame offers that day as the contact date and 11
    // March as the next call.
    EXPECT_EQ(h.DTPContact->date(), kToday);
    EXPECT_EQ(h.dtpNextCall->date(), kToday.addDays(1));
    EXPECT_EQ(h.cmdUpdateOutlook->isEnabled(), globalZQ::outlookPresent);
    EXPECT_TRUE(env.readFile("OpLog.txt").contains("Open Contact History for 1 : "))
        << env.readFile("OpLog.txt").toStdString();
    EXPECT_TRUE(globalZQ::modalBusy);
    EXPECT_TRUE(errors.shown.isEmpty());

    // historyChanged is still false at this point, so closing has nothing to save and just gives
    // the modal flag back.
    h.close();
    EXPECT_TRUE(h.isHidden());
    EXPECT_EQ(globalZQ::modalBusy, busyBefore);
    EXPECT_EQ(storedRows(1).size(), 3); // nothing changed, nothing written
}

TEST_F(HistoryTest, BestMediaAndTheMailButtonFollowTheFlags) {
    // The place of a character in the text picks the medium, in the order the last case shows, and
    // just the character 1 switches it on. So 10010000 gives the first and fourth, Phone and
    // Email, and x1y1 gives the second and fourth. A short text leaves the remaining media off,
    // and a ninth character adds nothing.
    const struct {
        const char* flags;
        const char* shown;
    } cases[] = {{"10010000", "Phone Email "},
                 {"00000001", "None "},
                 {"", ""},
                 {"11", "Phone Fax "},
                 {"x1y1", "Fax Email "},
                 {"111111111", "Phone Fax Post Email Mtg Appt Other None "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        db.execQuery("UPDATE Contact SET BestMedium=? WHERE ContactKey=1", {QString::fromLatin1(c.flags)});
        // The window reads the flags while it loads, so each case changes the row first and then
        // opens a new window.
        EXPECT_EQ(open(1).lblBestMedium->text(), c.shown);
    }
    // Set before opening for the same reason: the button takes its state from this flag when the
    // window is created.
    globalZQ::outlookPresent = true;
    EXPECT_TRUE(open(1).cmdUpdateOutlook->isEnabled());
    globalZQ::outlookPresent = false;
    EXPECT_FALSE(open(1).cmdUpdateOutlook->isEnabled());
}

TEST_F(HistoryTest, TheFlagShowsWhenTheLastEntrysNextCallHasPassed) {
    const struct {
        const char* what;
        int contact;
        bool shown;
    } cases[] = {
        {"last next call today", 1, true}, {"last next call tomorrow", 2, false}, {"no entries", 3, false}};
    // In both contacts the earlier entry would give the opposite answer. Contact 1 has 20 March
    // first and today last, so the flag shows; contact 2 has 1 March first and tomorrow last, so
    // it does not. A next call that falls on today already counts as passed.
    addEntry(1, 1, "3/1/2004", "a", "3/20/2004");
    addEntry(1, 2, "3/2/2004", "b", "3/10/2004");
    addEntry(2, 1, "3/1/2004", "a", "3/1/2004");
    addEntry(2, 2, "3/2/2004", "b", "3/11/2004");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // isVisible() is true only if the window itself is on screen too, which open() has waited
        // for.
        EXPECT_EQ(open(c.contact).Image1->isVisible(), c.shown);
    }
}

TEST_F(HistoryTest, ClickingARowShowsItsEntryAndNewEmptiesTheFrame) {
    addEntry(1, 1, "2/20/2004", "First call", "2/27/2004", "Follow-Up", "1");
    addEntry(1, 2, "3/1/2004", "Second call", "3/8/2004", "Went to lunch", "");
    addEntry(1, 3, "3/2/2004", "Third call", "3/9/2004", "Other", "0");
    // Gives the third entry values outside the usual ones, before the window loads them. The
    // document box is ticked for "yes" as it is for "1", and stays clear for the empty text of the
    // second entry.
    db.execQuery("UPDATE History SET DocumentXfer='yes', Length='20 min' WHERE HistoryKey='1-3'");
    frmHistory& h = open(1);

    const struct {
        int row;
        const char* topic;
        const char* returnCall;
        QDate contactDate;
        QDate nextCall;
        bool docs;
    } cases[] = {{1, "First call", "Follow-Up", QDate(2004, 2, 20), QDate(2004, 2, 27), true},
                 {2, "Second call", "Went to lunch", QDate(2004, 3, 1), QDate(2004, 3, 8), false},
                 {3, "Third call", "Other", QDate(2004, 3, 2), QDate(2004, 3, 9), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        click(c.row);
        // The current entry is the row's number counted from 1, the same count that click() takes.
        EXPECT_EQ(h.currentEntry, c.row);
        EXPECT_EQ(h.txtTopic->text(), c.topic);
        EXPECT_EQ(h.txtDetails->toPlainText(), QStringLiteral("Details of ") + c.topic);
        EXPECT_EQ(h.txtLocation->text(), "Office");
        EXPECT_EQ(h.cmbMedium->currentText(), "Phone");
        EXPECT_EQ(h.cmbReturn->currentText(), c.returnCall); // shown as stored, listed or not
        EXPECT_EQ(h.DTPContact->date(), c.contactDate);
        EXPECT_EQ(h.dtpNextCall->date(), c.nextCall);
        EXPECT_EQ(h.chkDoxGiven->isChecked(), c.docs);
    }
    // The last row clicked was the third, whose 20 min is not among the choices of the box and is
    // shown all the same.
    EXPECT_EQ(h.cmbLength->currentText(), "20 min");

    // Three entries are stored, so the fourth row is <New>. Choosing it makes the current entry
    // one more than the number of entries.
    click(4);
    EXPECT_EQ(h.currentEntry, 4);
    EXPECT_EQ(h.txtTopic->text(), "");
    EXPECT_EQ(h.txtDetails->toPlainText(), "");
    EXPECT_EQ(h.txtLocation->text(), "");
    for (QComboBox* box : {h.cmbMedium, h.cmbLength, h.cmbReturn})
        EXPECT_EQ(box->currentText(), "");
    // The dates go back to the values they had on opening, not to those of the entry shown before.
    EXPECT_EQ(h.DTPContact->date(), kToday);
    EXPECT_EQ(h.dtpNextCall->date(), kToday.addDays(1));
    EXPECT_FALSE(h.chkDoxGiven->isChecked());
    // Filling and emptying the frame changes its controls without any edit by the user. If that
    // set the flag, merely looking through the entries would cause a save on closing.
    EXPECT_FALSE(h.historyChanged);

    // The next call follows a change of the contact date.
    h.DTPContact->setFocus();
    QTest::keyClick(h.DTPContact, Qt::Key_Up); // the month goes up
    EXPECT_EQ(h.DTPContact->date(), kToday.addMonths(1));
    // The next call becomes the new contact date itself, 10 April, and not the day after it as in
    // an untouched frame.
    EXPECT_EQ(h.dtpNextCall->date(), kToday.addMonths(1));
}
