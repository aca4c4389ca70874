// Saving and deleting the item open in the editor, through the window as a user does it.
#include "calendar/PictureBox.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/frmMsg.h"
#include "tests/calendar/CalendarFixture.h"
#include "tests/calendar/EventRows.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TextBoxKeys.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

namespace {
// The message box the next step shows: its text and title are recorded, and it is answered with Yes (6)
// or No (7). A box that the step must not show is answered too, so that a fault cannot hang the test.
struct Question {
    QString text;
    QString title;
    bool asked = false;
};
void answer(Question& q, int button, int timeoutMs = 5000) {
    ModalAnswerer::whenShown(
        QStringLiteral("frmMsg"),
        [&q, button](QWidget* w) {
            auto* box = static_cast<frmMsg*>(w);
            EXPECT_TRUE(QTest::qWaitFor([box] { return box->grown(); }));
            q.asked = true;
            q.text = box->msg->text();
            q.title = box->msgHdr->text();
            QTest::mouseClick(button == 6 ? box->respYes : box->respNo, Qt::LeftButton);
        },
        timeoutMs);
}
// Lets a box that should not have been shown be answered before the test looks.
void expectNoQuestion(const Question& q) {
    QTest::qWait(350);
    EXPECT_FALSE(q.asked) << q.text.toStdString();
}

int scalar(dataZQ& db, const QString& sql, const QVariantList& params = {}) {
    const QStringList values = columnValues(db, sql, params);
    return values.isEmpty() ? 0 : values.first().toInt();
}
QString lastEvent(dataZQ& db) {
    return eventRows(db, "Event", "EventKey=(SELECT max(EventKey) FROM Event)");
}

// Clicks into the box and types over its text, as a user does.
void type(QLineEdit* box, const QString& text) {
    QWidget* window = box->window();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->hasFocus()) << box->objectName().toStdString();
    selectWholeText(box);
    QTest::keyClicks(box, text);
}
void save(frmEvCal& w) {
    QTest::mouseClick(w.cmdAdd1, Qt::LeftButton);
}

// A new event on a day of the shown month, typed in: title, start with its half-day, end.
void newEvent(frmEvCal& w, int day, const QString& title, const QString& start, const QString& end) {
    w.lvwDay_DblClick(w.cellOfDay(day));
    type(w.txtEvName, title);
    if (!start.isEmpty()) {
        type(w.txtEvTimeS, start);
        QTest::mouseClick(w.optStAM, Qt::LeftButton);
    }
    type(w.txtEvTimeN, end);
}
// The reminder switched on and a period chosen from its list.
void remindBefore(frmEvCal& w, const QString& period) {
    QTest::mouseClick(w.imgReminder, Qt::LeftButton);
    QTest::mouseClick(w.cmdRemindList, Qt::LeftButton);
    QListWidgetItem* item = w.lstRemind->findItems(period, Qt::MatchExactly).value(0);
    ASSERT_TRUE(item);
    QTest::mouseClick(w.lstRemind->viewport(), Qt::LeftButton, {},
                      w.lstRemind->visualItemRect(item).center());
}

// Tries to pick a lead from the reminder list as a user does: the list button, then the period in the
// list when it dropped down. False when the list did not drop down.
bool pickLead(frmEvCal& w, const QString& period) {
    QTest::mouseClick(w.cmdRemindList, Qt::LeftButton);
    if (!w.lstRemind->isVisible()) return false;
    QListWidgetItem* item = w.lstRemind->findItems(period, Qt::MatchExactly).value(0);
    EXPECT_TRUE(item);
    if (!item) return false;
    QTest::mouseClick(w.lstRemind->viewport(), Qt::LeftButton, {},
                      w.lstRemind->visualItemRect(item).center());
    return true;
}

// Acme with its contact Ann Lee, and no position.
struct Acme {
    int company, contact;
};
Acme acme(dataZQ& db) {
    EXPECT_TRUE(db.execQuery("INSERT INTO Company (Name) VALUES ('Acme')"));
    const int company = scalar(db, "SELECT max(CompanyKey) FROM Company");
    EXPECT_TRUE(db.execQuery("INSERT INTO Contact (FirstName, LastName, CompanyKey) VALUES ('Ann','Lee',?)",
                             {company}));
    return {company, scalar(db, "SELECT max(ContactKey) FROM Contact")};
}

// The history window's hand-over of a networking lunch on 2 August 2004, without company or contact.
void handOverLunch(frmEvCal& c) {
    c.historyEventFlag = 1;
    c.historyData = {{"H0", "NONE"},  {"H1", "NONE"},
                     {"H2", "NONE"},  {"H3", "Networking Event"},
                     {"H4", "Lunch"}, {"H5", QDate(2004, 8, 2)},
                     {"H6", "Phone"}};
}

struct SaveCase {
    const char* what;
    std::function<void(frmEvCal&)> fill;
    const char* row; // the stored Event row
    int month, year; // the month the calendar shows afterwards
};
} // namespace

TEST_F(CalendarTest, SavedItemsAreStoredAsTheEditorShowsThem) {
    const SaveCase cases[] = {
        {"event with a reminder",
         [](frmEvCal& w) {
             w.goToMonth(QDate(2004, 3, 1));
             newEvent(w, 15, "Interview", "10:00", "11:30");
             remindBefore(w, "2 dys");
         },
         "Interview|3/15/2004|10:00|1.5|AM|48|0||0|0|0||Event|", 3, 2004},
        {"reminder off",
         [](frmEvCal& w) {
             w.goToMonth(QDate(2004, 3, 1));
             newEvent(w, 15, "Interview", "10:00", "11:30");
             w.txtRemind->setText("2 dys");
         },
         "Interview|3/15/2004|10:00|1.5|AM|0|0||0|0|0||Event|", 3, 2004},
        {"task without a date",
         [](frmEvCal& w) {
             w.goToMonth(QDate(2004, 3, 1));
             QTest::mouseClick(w.cmdNewTask, Qt::LeftButton);
             type(w.txtEvName, "Send thanks");
         },
         "Send thanks|12/31/1999||0|PM|0|0||0|0|0||Task|", 7, 2004},
        {"task dated in another month",
         [](frmEvCal& w) {
             QTest::mouseClick(w.cmdNewTask, Qt::LeftButton);
             type(w.txtEvName, "Call back");
             w.frmeEventData_DblClick();
             w.dtEvTsk->setDate(QDate(2005, 5, 20)); // the user's choice
         },
         "Call back|5/20/2005||0|PM|0|0||0|0|0||Task|", 5, 2005},
        {"event without a start time", [](frmEvCal& w) { newEvent(w, 20, "Referral", "", ""); },
         "Referral|7/20/2004||0|PM|0|0||0|0|0||Task|", 7, 2004},
        {"event done",
         [](frmEvCal& w) {
             newEvent(w, 20, "Referral", "9:00", "9:30");
             QTest::mouseClick(w.chkComplete, Qt::LeftButton);
         },
         "Referral|7/20/2004|9:00|0.5|AM|0|0||0|0|0||Event|OkEvent", 7, 2004},
        {"task done",
         [](frmEvCal& w) {
             QTest::mouseClick(w.cmdNewTask, Qt::LeftButton);
             type(w.txtEvName, "Thank-you note");
             QTest::mouseClick(w.chkComplete, Qt::LeftButton);
         },
         "Thank-you note|12/31/1999||0|PM|0|0||0|0|0||Task|Complete", 7, 2004},
        {"apostrophes and Event(",
         [](frmEvCal& w) {
             newEvent(w, 21, "O'Brien's call", "1:00", "2:00");
             type(w.txtEvDescription, "Ask about Event(s) and 'perks'");
             w.imgFormat_Click();
             w.imgMedium_Click(0);
         },
         "O'Brien's call|7/21/2004|1:00|1|AM|0|0|Ask about Event(s) and 'perks'|0|0|0|Phone|Event|", 7, 2004},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = open();
        c.fill(*w);
        save(*w);
        EXPECT_EQ(lastEvent(db), QLatin1String(c.row));
        // The copy holds the same values.
        EXPECT_EQ(eventRows(db, "EventRecovery", "rowid=(SELECT max(rowid) FROM EventRecovery)"),
                  QLatin1String(c.row));
        EXPECT_EQ(w->shownMonth, c.month);
        EXPECT_EQ(w->shownYear, c.year);
        EXPECT_EQ(w->monthCalc.monthName, QDate(c.year, c.month, 1).toString("MMMM"));
        EXPECT_FALSE(w->frmeEventData->isVisible());
        EXPECT_FALSE(w->newEntry);
        EXPECT_EQ(w->openItemKey, scalar(db, "SELECT max(EventKey) FROM Event"));
    }
}

TEST_F(CalendarTest, AReminderLeadIsPickedOnlyWhileTheReminderIsOn) {
    const auto reminderOf = [this](int key) {
        return scalar(db, "SELECT Reminder1 FROM Event WHERE EventKey=?", {key});
    };
    const auto controlsOn = [](frmEvCal& w) {
        EXPECT_EQ(w.txtRemind->isEnabled(), w.cmdRemindList->isEnabled());
        return w.cmdRemindList->isEnabled();
    };
    const int stored = storeEvent(db, {.name = "Interview", .date = "7/21/2004", .reminder = "48"});
    auto w = open();

    // A new event: the reminder is off, so its period cannot be picked, and none is stored.
    newEvent(*w, 20, "Referral", "9:00", "9:30");
    EXPECT_FALSE(controlsOn(*w));
    EXPECT_FALSE(pickLead(*w, "1 hrs"));
    EXPECT_TRUE(w->txtRemind->text().isEmpty());
    save(*w);
    EXPECT_EQ(reminderOf(w->openItemKey), 0);

    // An item with a reminder opens with both on; the next new item starts with both off again.
    w->openEventByKey(stored);
    EXPECT_TRUE(controlsOn(*w));
    newEvent(*w, 22, "Follow-up", "9:00", "9:30");
    EXPECT_FALSE(w->imgReminder->hasPicture());
    EXPECT_FALSE(controlsOn(*w));
    EXPECT_FALSE(pickLead(*w, "1 hrs"));

    // Switching the reminder off while its list is down takes the list away too.
    QTest::mouseClick(w->imgReminder, Qt::LeftButton);
    QTest::mouseClick(w->cmdRemindList, Qt::LeftButton);
    ASSERT_TRUE(w->lstRemind->isVisible());
    QTest::mouseClick(w->imgReminder, Qt::LeftButton);
    EXPECT_FALSE(w->lstRemind->isVisible());
    EXPECT_FALSE(controlsOn(*w));

    // Switched on, the picked period is stored.
    QTest::mouseClick(w->imgReminder, Qt::LeftButton);
    EXPECT_TRUE(controlsOn(*w));
    EXPECT_TRUE(pickLead(*w, "1 hrs"));
    save(*w);
    EXPECT_EQ(reminderOf(w->openItemKey), 1);
}

// A task is stored with its reminder whether or not it has a start time; opened again from the task
// list it shows that reminder, and saving it unchanged stores the same row.
TEST_F(CalendarTest, ATaskOpenedAndSavedAgainKeepsItsReminder) {
    struct Case {
        const char* what;
        QDate due; // none: "No Date"
        const char* start;
        const char* lead; // none: the reminder stays off
        const char* shown;
        const char* row;
    };
    const Case cases[] = {
        {"undated, no time", {}, "", "2 dys", "2 dys", "Send thanks|12/31/1999||0|PM|48|0||0|0|0||Task|"},
        {"dated, no time", QDate(2004, 7, 22), "", "5 hrs", "5 hrs",
         "Send thanks|7/22/2004||0|PM|5|0||0|0|0||Task|"},
        {"dated, with a time", QDate(2004, 7, 22), "9:00", "2 wks", "2 wks",
         "Send thanks|7/22/2004|9:00|0|AM|336|0||0|0|0||Task|"},
        {"no reminder", {}, "", nullptr, "", "Send thanks|12/31/1999||0|PM|0|0||0|0|0||Task|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = open();
        QTest::mouseClick(w->cmdNewTask, Qt::LeftButton);
        type(w->txtEvName, "Send thanks");
        if (c.due.isValid()) {
            w->frmeEventData_DblClick();
            w->dtEvTsk->setDate(c.due);
        }
        if (*c.start) {
            type(w->txtEvTimeS, c.start);
            QTest::mouseClick(w->optStAM, Qt::LeftButton);
        }
        if (c.lead) remindBefore(*w, c.lead);
        save(*w);
        const int first = w->openItemKey;
        ASSERT_EQ(eventRows(db, "Event", "EventKey=?", {first}), QLatin1String(c.row));

        QTreeWidgetItem* row = w->lvwAct->node(QStringLiteral("A%1").arg(first));
        ASSERT_TRUE(row);
        QTest::mouseClick(w->lvwAct->viewport(), Qt::LeftButton, {}, w->lvwAct->visualItemRect(row).center());
        ASSERT_TRUE(w->frmeEventData->isVisible());
        EXPECT_EQ(w->imgReminder->hasPicture(), c.lead != nullptr);
        EXPECT_EQ(w->txtRemind->text(), QLatin1String(c.shown));
        EXPECT_EQ(w->txtRemind->isEnabled(), c.lead != nullptr);
        EXPECT_EQ(w->cmdRemindList->isEnabled(), c.lead != nullptr);

        save(*w);
        EXPECT_NE(w->openItemKey, first);
        EXPECT_EQ(eventRows(db, "Event", "EventKey=?", {w->openItemKey}), QLatin1String(c.row));
        EXPECT_EQ(scalar(db, "SELECT count(*) FROM Event"), 1);
        ASSERT_TRUE(db.execQuery("DELETE FROM Event"));
    }
}

TEST_F(CalendarTest, EditingReplacesTheOpenItemOnlyAndDeleteRemovesIt) {
    auto w = open();
    newEvent(*w, 20, "Interview", "10:00", "11:00");
    save(*w);
    const int first = w->openItemKey;
    newEvent(*w, 21, "Referral", "2:00", "3:00");
    save(*w);
    const int b = w->openItemKey;
    const QString bRow = eventRows(db, "Event", "EventKey=?", {b});

    // Open A, click B in the grid, then save: A is replaced, B stays.
    const int cellA = w->cellOfDay(20);
    const int cellB = w->cellOfDay(21);
    // A click on the event item of a cell, as the user makes it.
    const auto clickEvent = [&w](int cell) {
        QTreeWidgetItem* item = w->lvwDay[cell]->topLevelItem(1);
        ASSERT_TRUE(item);
        QTest::mouseClick(w->lvwDay[cell]->viewport(), Qt::LeftButton, {},
                          w->lvwDay[cell]->visualItemRect(item).center());
    };
    clickEvent(cellA);
    w->lvwDay_DblClick(cellA);
    ASSERT_EQ(w->openItemKey, first);
    clickEvent(cellB);
    ASSERT_EQ(w->calEvents[w->selectedEvent].eventKey, b);
    type(w->txtEvName, "Second interview");
    save(*w);
    const int second = w->openItemKey;
    EXPECT_GT(second, b);
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM Event WHERE EventKey=?", {first}), 0);
    EXPECT_EQ(eventRows(db, "Event", "EventKey=?", {second}),
              "Second interview|7/20/2004|10:00|1|AM|0|0||0|0|0||Event|");
    EXPECT_EQ(eventRows(db, "Event", "EventKey=?", {b}), bRow);
    EXPECT_EQ(
        scalar(db, "SELECT count(*) FROM EventRecovery WHERE Event IN ('Interview','Second interview')"), 2);

    // Delete, answered No, then Yes: only the new row of A goes; the copies stay.
    clickEvent(cellA);
    w->lvwDay_DblClick(cellA);
    ASSERT_EQ(w->openItemKey, second);
    Question no;
    answer(no, 7);
    QTest::mouseClick(w->cmdRemove1, Qt::LeftButton);
    EXPECT_EQ(no.text, "Are you sure you want to delete this entry?");
    EXPECT_EQ(no.title, "Delete Event");
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM Event"), 2);
    EXPECT_TRUE(w->frmeEventData->isVisible());
    Question yes;
    answer(yes, 6);
    QTest::mouseClick(w->cmdRemove1, Qt::LeftButton);
    EXPECT_TRUE(yes.asked);
    EXPECT_EQ(columnValues(db, "SELECT EventKey FROM Event"), QStringList{QString::number(b)});
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM EventRecovery"), 3);
    EXPECT_EQ(w->openItemKey, 0);
    EXPECT_FALSE(w->frmeEventData->isVisible());
    EXPECT_EQ(w->lvwDay[cellA]->topLevelItemCount(), 1); // only the day's number is left

    // A new item is asked about too, and has no row to delete: No keeps it in the editor, Yes closes
    // the editor; no row is touched either way.
    w->lvwDay_DblClick(cellA);
    ASSERT_TRUE(w->newEntry);
    type(w->txtEvName, "Never saved");
    const QString rows = eventRows(db, "Event", "1", {});
    Question keep;
    answer(keep, 7);
    QTest::mouseClick(w->cmdRemove1, Qt::LeftButton);
    EXPECT_EQ(keep.text, "Are you sure you want to delete this entry?");
    EXPECT_EQ(keep.title, "Delete Event");
    EXPECT_TRUE(w->frmeEventData->isVisible());
    EXPECT_EQ(w->txtEvName->text(), "Never saved");
    Question discard;
    answer(discard, 6);
    QTest::mouseClick(w->cmdRemove1, Qt::LeftButton);
    EXPECT_TRUE(discard.asked);
    EXPECT_FALSE(w->frmeEventData->isVisible());
    EXPECT_EQ(eventRows(db, "Event", "1", {}), rows);
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM EventRecovery"), 3);
}

TEST_F(CalendarTest, CompanyWithoutAPositionOffersAPlaceholder) {
    const Acme a = acme(db);
    fake.clock.set(QDateTime(QDate(2004, 7, 14), QTime(0, 0, 5)));
    for (const int button : {6, 7}) {
        SCOPED_TRACE(button);
        const int key = storeEvent(
            db, {.name = "Interview", .date = "7/20/2004", .companyKey = a.company, .contactKey = a.contact});
        auto w = open([key](frmEvCal& c) { c.openEventKey = key; });
        ASSERT_EQ(w->lblCompany->text(), "Acme");
        ASSERT_EQ(w->lblContact->text(), "Ann Lee");
        Question q;
        answer(q, button);
        save(*w);
        EXPECT_EQ(q.text, "There are no positions for this company and contact.\r\n"
                          "Would you like to generate a placeholder position?");
        EXPECT_EQ(q.title, "Zarqen Message");
        const int stored = w->openItemKey;
        EXPECT_EQ(scalar(db, "SELECT CompanyKey FROM Event WHERE EventKey=?", {stored}), a.company);
        EXPECT_EQ(scalar(db, "SELECT ContactKey FROM Event WHERE EventKey=?", {stored}), a.contact);
        const int position = scalar(db, "SELECT PositionKey FROM Event WHERE EventKey=?", {stored});
        if (button == 7) {
            EXPECT_EQ(position, 0);
            EXPECT_EQ(scalar(db, "SELECT count(*) FROM Position"), 1);
            EXPECT_TRUE(w->lblPosition->text().isEmpty());
            continue;
        }
        ASSERT_GT(position, 0);
        const QString placeholder = "Position5|7/14/2004|Zarqen Generated Position|" +
                                    QString::number(a.contact) + "|" + QString::number(a.company);
        const QString columns =
            "SELECT Title||'|'||EntryDate||'|'||Notes||'|'||ContactList||'|'||CompanyKey FROM ";
        EXPECT_EQ(columnValues(db, columns + "Position WHERE PositionKey=?", {position}),
                  QStringList{placeholder});
        EXPECT_EQ(columnValues(db, columns + "PositionRecovery"), QStringList{placeholder});
        EXPECT_EQ(w->lblPosition->text(), "Position5");
        EXPECT_EQ(w->positionLinkKey, position);
    }
}

TEST_F(CalendarTest, NetworkingEventIsStoredWithoutLinks) {
    const Acme a = acme(db);
    const int key = storeEvent(
        db, {.name = "Interview", .date = "7/20/2004", .companyKey = a.company, .contactKey = a.contact});
    auto w = open([key](frmEvCal& c) { c.openEventKey = key; });
    type(w->txtEvName, "Networking Event");
    Question none;
    answer(none, 6, 300);
    save(*w);
    expectNoQuestion(none);
    EXPECT_EQ(eventRows(db, "Event", "EventKey=?", {w->openItemKey}),
              "Networking Event|7/20/2004|9:00|1|AM|0|0||0|0|0||Event|");
    EXPECT_EQ(w->lblCompany->text(), "Networking Event");
    EXPECT_TRUE(w->lblContact->text().isEmpty());
    EXPECT_TRUE(w->lblPosition->text().isEmpty());
    EXPECT_EQ(w->companyLinkKey + w->contactLinkKey + w->positionLinkKey, 0);
}

TEST_F(CalendarTest, AFailedSaveChangesNothingAndKeepsTheEditorOpen) {
    MessageRecorder errors;
    const Acme a = acme(db);
    const int key = storeEvent(
        db, {.name = "Interview", .date = "7/20/2004", .companyKey = a.company, .contactKey = a.contact});
    ASSERT_TRUE(db.execQuery(
        "CREATE TRIGGER refuse BEFORE INSERT ON EventRecovery BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString before = eventRows(db, "Event", "1");

    auto w = open([key](frmEvCal& c) { c.openEventKey = key; });
    type(w->txtEvName, "Second interview");
    Question q;
    answer(q, 6);
    save(*w);
    EXPECT_TRUE(q.asked);
    EXPECT_EQ(eventRows(db, "Event", "1"), before);
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM Position"), 0);
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM PositionRecovery"), 0);
    ASSERT_EQ(errors.shown.size(), 1);
    EXPECT_TRUE(errors.shown[0].text.contains("refused")) << errors.shown[0].text.toStdString();
    EXPECT_TRUE(w->frmeEventData->isVisible());
    EXPECT_EQ(w->txtEvName->text(), "Second interview");
    EXPECT_TRUE(w->lblPosition->text().isEmpty());
    EXPECT_EQ(w->openItemKey, key);

    // A history event that cannot be stored keeps the window open and its flag at 1.
    auto h = open(handOverLunch);
    save(*h);
    EXPECT_EQ(h->historyEventFlag, 1);
    EXPECT_TRUE(h->isVisible());
    EXPECT_TRUE(h->frmeEventData->isVisible());
}

TEST_F(CalendarTest, SavingAHistoryEventClosesTheCalendar) {
    globalZQ::modalBusy = false;
    auto w = open(handOverLunch);
    type(w->txtEvTimeS, "12:00");
    QTest::mouseClick(w->optStPM, Qt::LeftButton);
    save(*w);
    EXPECT_EQ(lastEvent(db), "Networking Event|8/2/2004|12:00|0|PM|0|0|Lunch|0|0|0|Phone|Event|");
    EXPECT_EQ(w->historyEventFlag, 2);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(globalZQ::modalBusy);

    // A browsing window's save closes only the editor.
    auto b = open();
    newEvent(*b, 20, "Referral", "9:00", "");
    save(*b);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(b->frmeEventData->isVisible());
    EXPECT_EQ(b->historyEventFlag, 0);
}
