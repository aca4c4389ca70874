// The entry protocol, opening and creating items in the editor, the pickers and the reminder switch.
#include "calendar/PictureBox.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/Twips.h"
#include "shell/msgE.h"
#include "tests/calendar/CalendarFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {
// The first value of the query as a number, or 0 when no row matches. The editor's link keys use 0
// for "no link" as well, so the two can be compared.
int keyOf(dataZQ& db, const QString& sql, const QVariantList& params) {
    const QStringList values = columnValues(db, sql, params);
    return values.isEmpty() ? 0 : values.first().toInt();
}

// The keys of a company, a contact and a position that belong together, to be stored in an event
// or compared with the editor's link keys.
struct Links {
    int company, contact, position;
};
// Ann Lee of Brightwater Systems and its position "Senior Software Engineer".
Links sampleLinks(dataZQ& db) {
    // The rows have to exist before the lookups below; otherwise the keys would come back as 0.
    fillSampleDatabase(db);
    // Looked up first because the position is searched by title and company together, which keeps
    // an equal title at another company out.
    const int company = keyOf(db, QStringLiteral("SELECT CompanyKey FROM Company WHERE Name=?"),
                              {QStringLiteral("Brightwater Systems")});
    return {company,
            keyOf(db,
                  QStringLiteral("SELECT ContactKey FROM Contact WHERE FirstName='Ann' AND LastName='Lee'"),
                  {}),
            keyOf(db, QStringLiteral("SELECT PositionKey FROM Position WHERE Title=? AND CompanyKey=?"),
                  {QStringLiteral("Senior Software Engineer"), company})};
}

// A modal message box shown over the calendar and answered, as the editor's handlers show them.
void showMessageOver(frmEvCal& w) {
    // The answer is arranged before msgE is called, because msgE is modal and does not return
    // until the box is closed.
    answerNextMessage(nullptr);
    msgE(&w, QStringLiteral("Saved."));
    // Lets the events that the closing box has left in the queue reach the calendar before the
    // caller checks it.
    QCoreApplication::processEvents();
}
} // namespace

TEST_F(CalendarTest, KeyedEventOfAnotherMonthOpensBesideItsDay) {
    // The sample rows come first because the event stores their keys.
    const Links l = sampleLinks(db);
    // Monday 15 March 2004 (March 2004 starts on a Monday): cell 15, the second column.
    const int key = storeEvent(db, {.name = "Interview",
                                    .date = "3/15/2004",
                                    .time = "10:00",
                                    .reminder = "48",
                                    .medium = "Phone",
                                    .duration = "1.5",
                                    .description = "Second round",
                                    .companyKey = l.company,
                                    .contactKey = l.contact,
                                    .positionKey = l.position});
    auto w = open([key](frmEvCal& c) { c.openEventKey = key; });
    EXPECT_EQ(w->shownMonth, 3);
    EXPECT_EQ(w->txtMonth->text(), QLatin1String("March"));
    ASSERT_TRUE(w->frmeEventData->isVisible());
    // Cell 15 is 2 * 7 + 1, the Monday of the third row. The editor's left is 6120 for a Saturday
    // and 1815 less for this Monday: 4305 twips.
    EXPECT_EQ(w->editorLeft(), 6120 - 1815);
    EXPECT_EQ(w->editorTop(), frmEvCal::cellTop(15) + frmEvCal::kCellHeight);
    // The widget's geometry is in pixels; Twips::rect converts the left, top, width and height
    // given in twips.
    EXPECT_EQ(w->frmeEventData->geometry(), Twips::rect(4305, w->editorTop(), 9015, 2295));
    EXPECT_EQ(w->frmeEventData->title(), QLatin1String("3/15/2004"));
    EXPECT_EQ(w->txtEvName->text(), QLatin1String("Interview"));
    EXPECT_EQ(w->txtEvDescription->text(), QLatin1String("Second round"));
    EXPECT_EQ(w->txtEvTimeS->text(), QLatin1String("10:00"));
    EXPECT_TRUE(w->optStAM->isChecked());
    // No end time is stored: 10:00 AM and the duration of 1.5 hours give 11:30 AM.
    EXPECT_EQ(w->txtEvTimeN->text(), QLatin1String("11:30"));
    EXPECT_TRUE(w->optEnAM->isChecked());
    // Reminders are stored in hours, and 48 of them are shown as two days. The task list's test
    // has 24 shown as "24 hrs".
    EXPECT_EQ(w->txtRemind->text(), QLatin1String("2 dys"));
    EXPECT_TRUE(w->txtRemind->isEnabled());
    EXPECT_EQ(w->imgReminder->pictureKey(), QLatin1String("Reminder"));
    EXPECT_EQ(w->imgEventType->pictureKey(), QLatin1String("Meeting"));
    EXPECT_EQ(w->imgFormat->pictureKey(), QLatin1String("Phone"));
    EXPECT_EQ(w->eventMedium, QLatin1String("Phone"));
    EXPECT_EQ(w->lblCompany->text(), QLatin1String("Brightwater Systems"));
    EXPECT_EQ(w->lblContact->text(), QLatin1String("Ann Lee"));
    EXPECT_EQ(w->lblPosition->text(), QLatin1String("Senior Software Engineer"));
    EXPECT_EQ(w->companyLinkKey, l.company);
    EXPECT_EQ(w->contactLinkKey, l.contact);
    EXPECT_EQ(w->positionLinkKey, l.position);
    EXPECT_EQ(w->openItemKey, key);
    EXPECT_FALSE(w->newEntry);
    // selectedEvent is an index into calEvents and not an event key, so the key is read through
    // it.
    EXPECT_EQ(w->calEvents[w->selectedEvent].eventKey, key);

    // A message box closing over the window throws nothing away.
    w->txtEvName->setText(QStringLiteral("Second interview"));
    showMessageOver(*w);
    EXPECT_TRUE(w->frmeEventData->isVisible());
    EXPECT_EQ(w->txtEvName->text(), QLatin1String("Second interview"));

    // A new event after it takes no medium of its own.
    w->lvwDay_DblClick(16);
    EXPECT_TRUE(w->newEntry);
    EXPECT_EQ(w->openItemKey, 0);
    // The event opened before had "Phone", which would be left here if the new entry did not clear
    // it.
    EXPECT_TRUE(w->eventMedium.isEmpty());
    EXPECT_TRUE(w->txtEvName->text().isEmpty());
}

TEST_F(CalendarTest, KeyWithoutAStoredRowOpensNothing) {
    // A stored event of March makes the check sharper: had the calendar opened this one for the
    // unknown key, the month would not be July.
    storeEvent(db, {.name = "Interview", .date = "3/15/2004"});
    auto w = open([](frmEvCal& c) { c.openEventKey = 999; });
    EXPECT_EQ(w->shownMonth, 7);
    EXPECT_EQ(w->shownYear, 2004);
    EXPECT_FALSE(w->frmeEventData->isVisible());
    EXPECT_EQ(w->openItemKey, 0);
}

TEST_F(CalendarTest, StoredItemsShowTheirStateAndLinks) {
    // No company: a networking event; a done event; a task completed; a link whose row is gone.
    const int networking = storeEvent(db, {.name = "Networking Event",
                                           .date = "7/20/2004",
                                           .time = "Nodate",
                                           .ampm = "PM",
                                           .reminder = "0",
                                           .contactKey = 77});
    const int done = storeEvent(db, {.name = "Referral", .date = "7/21/2004", .complete = "OkEvent"});
    const int task = storeEvent(db, {.name = "Send thanks",
                                     .date = "7/22/2004",
                                     .type = "Task",
                                     .complete = "Complete",
                                     .medium = "Post"});
    auto w = open([networking](frmEvCal& c) { c.openEventKey = networking; });
    EXPECT_EQ(w->lblCompany->text(), QLatin1String("Networking Event"));
    EXPECT_TRUE(w->lblContact->text().isEmpty()); // contact 77 is no row
    // The stored key 77 is not kept when its contact cannot be found; the link becomes 0.
    EXPECT_EQ(w->contactLinkKey, 0);
    EXPECT_TRUE(w->txtEvTimeN->text().isEmpty()); // "Nodate": no end time, the end follows the start
    EXPECT_TRUE(w->optEnPM->isChecked());
    // A stored reminder of "0" counts as none: neither a period nor the picture is shown.
    EXPECT_TRUE(w->txtRemind->text().isEmpty());
    EXPECT_FALSE(w->imgReminder->hasPicture());

    auto d = open([done](frmEvCal& c) { c.openEventKey = done; });
    // For an event the stored word "OkEvent" ticks the complete box, and its caption still reads
    // "Complete".
    EXPECT_TRUE(d->chkComplete->isChecked());
    EXPECT_EQ(d->chkComplete->text(), QLatin1String("Complete"));

    auto t = open([task](frmEvCal& c) { c.openEventKey = task; });
    // Opened by its key, a completed task shows "Complete" in place of its medium "Post", and the
    // complete box stays unticked. Opened from the task list, as in
    // TaskListOpensTasksAndMarksThemDone, the type picture and the box show the state.
    EXPECT_EQ(t->imgFormat->pictureKey(), QLatin1String("Complete"));
    EXPECT_FALSE(t->chkComplete->isChecked());
    EXPECT_EQ(t->chkComplete->text(), QLatin1String("Incomplete"));
}

TEST_F(CalendarTest, EditorPlacesBesideItsDay) {
    auto w = open();
    w->goToMonth(QDate(2006, 7, 1)); // 1 July 2006 is a Saturday: cells 6 to 36
    // A cell to double-click and the editor's expected left and top in twips.
    struct Place {
        int cell, left, top;
    };
    // Cells count from 0 in rows of seven, so 27 = 3 * 7 + 6 is the last cell of the fourth row
    // and 28 = 4 * 7 the first of the fifth. The two stand on both sides of the change from
    // opening below the row (cell top + 1455) to opening above it (cell top - 2295, the editor's
    // height). The left goes in steps of 1815: 2490 for Sunday, 4305 for Monday, 6120 for
    // Saturday.
    const Place places[] = {
        {27, 6120, frmEvCal::cellTop(27) + 1455}, // a Saturday of the fourth row: below
        {28, 2490, frmEvCal::cellTop(28) - 2295}, // a Sunday of the fifth row: above its row
        {36, 4305, frmEvCal::cellTop(36) - 2295}, // a Monday of the sixth row
        {8, 4305, frmEvCal::cellTop(8) + 1455},   // a Monday of the second row
    };
    for (const Place& p : places) {
        w->lvwDay_DblClick(p.cell);
        EXPECT_EQ(w->editorLeft(), p.left) << p.cell;
        EXPECT_EQ(w->editorTop(), p.top) << p.cell;
        // The 1st lies in cell 6, so the day is the cell less 5: cell 27 is the 22nd and cell 36
        // the 31st.
        EXPECT_EQ(w->frmeEventData->title(), QStringLiteral("7/%1/2006").arg(p.cell - 5)) << p.cell;
    }
}

namespace {
// h2, h3 and h6 go into the history data under "H2", "H3" and "H6"; the other members are what the
// editor has to show for them.
struct HistoryCase {
    const char *h2, *h3, *h6;
    const char *company, *contact, *position;
    const char *title, *typePicture, *mediumPicture, *medium;
    bool pickerOpen;
};
} // namespace

TEST_F(CalendarTest, HistoryEventIsPrefilled) {
    // The history data carries names and no keys. The rows must be stored before the window opens,
    // so that it can find the link keys by name.
    const Links l = sampleLinks(db);
    // "Interview Follow-up" comes out with the editor's own spelling "Interview Follow-Up". A
    // networking event gets no position although H2 names one, and "NONE" gives none either. The
    // word "networking" alone matches no type: title, pictures and medium all stay empty, even
    // with "E-mail" given, and the picker is opened instead.
    const HistoryCase cases[] = {
        {"Senior Software Engineer", "Interview", "Phone", "Brightwater Systems", "Ann Lee",
         "Senior Software Engineer", "Interview", "Meeting", "Phone", "Phone", false},
        {"Senior Software Engineer", "Interview Follow-up", "Conference Call", "Brightwater Systems",
         "Ann Lee", "Senior Software Engineer", "Interview Follow-Up", "Followup", "Conference",
         "Conference Call", false},
        {"Senior Software Engineer", "Networking Event", "Meeting", "Brightwater Systems", "Ann Lee", "",
         "Networking Event", "Networking", "Meeting", "Meeting", false},
        {"Senior Software Engineer", "networking", "E-mail", "Brightwater Systems", "Ann Lee", "", "", "", "",
         "", true},
        {"NONE", "Other Event", "Other", "Brightwater Systems", "Ann Lee", "", "Other Event", "Other",
         "Other", "Other", false},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.h3);
        auto w = open([&c](frmEvCal& cal) {
            // The flag and the data are handed over in the callback of open, and the editor is
            // expected to be filled by the time open returns.
            cal.historyEventFlag = 1;
            // H0 and H1 name the company and the contact, H4 goes to the description, and H5 sets
            // the day, which takes the calendar from July to August.
            cal.historyData = {
                {"H0", "Brightwater Systems"}, {"H1", "Ann Lee"},         {"H2", c.h2}, {"H3", c.h3},
                {"H4", "Follow-up"},           {"H5", QDate(2004, 8, 2)}, {"H6", c.h6}};
        });
        ASSERT_TRUE(w->frmeEventData->isVisible());
        EXPECT_EQ(w->lblCompany->text(), QLatin1String(c.company));
        EXPECT_EQ(w->lblContact->text(), QLatin1String(c.contact));
        EXPECT_EQ(w->lblPosition->text(), QLatin1String(c.position));
        EXPECT_EQ(w->companyLinkKey, l.company);
        EXPECT_EQ(w->contactLinkKey, l.contact);
        // *c.position is the first character of the expected title: an empty title means that no
        // position may be linked, so the key must be 0.
        EXPECT_EQ(w->positionLinkKey, *c.position ? l.position : 0);
        EXPECT_EQ(w->txtEvName->text(), QLatin1String(c.title));
        EXPECT_EQ(w->imgEventType->pictureKey(), QLatin1String(c.typePicture));
        EXPECT_EQ(w->imgFormat->pictureKey(), QLatin1String(c.mediumPicture));
        EXPECT_EQ(w->eventMedium, QLatin1String(c.medium));
        EXPECT_EQ(w->frmeImg->isVisible(), c.pickerOpen);
        // Mode 3 is the picker for the medium, the one a click on imgFormat opens; 0 means that no
        // picker is open.
        EXPECT_EQ(w->pickerMode, c.pickerOpen ? 3 : 0);
        EXPECT_EQ(w->txtEvDescription->text(), QLatin1String("Follow-up"));
        EXPECT_EQ(w->frmeEventData->title(), QLatin1String("8/2/2004"));
        EXPECT_EQ(w->selectedDay, 2);
        EXPECT_EQ(w->shownMonth, 8);
        EXPECT_FALSE(w->chkTask->isChecked());
        // A history event opens at the fixed place that tasks use, not beside its day, although it
        // is no task.
        EXPECT_EQ(w->editorLeft(), 2520);
        EXPECT_EQ(w->editorTop(), 8400);
        EXPECT_TRUE(w->newEntry);
        EXPECT_EQ(w->openItemKey, 0);
    }

    // Without a company or contact the event is a networking event; the return button closes the
    // editor, and it is not pre-filled again when a message box closes.
    auto w = open([](frmEvCal& cal) {
        // The company and the contact are both "NONE" here, so there is no row to link to.
        cal.historyEventFlag = 1;
        cal.historyData = {{"H0", "NONE"},       {"H1", "NONE"},
                           {"H2", "NONE"},       {"H3", "Networking Event"},
                           {"H4", "No Contact"}, {"H5", QDate(2004, 8, 2)},
                           {"H6", "Phone"}};
    });
    EXPECT_EQ(w->lblCompany->text(), QLatin1String("Networking Event"));
    EXPECT_EQ(w->companyLinkKey, 0);
    QTest::mouseClick(w->cmdReturn, Qt::LeftButton);
    EXPECT_FALSE(w->frmeEventData->isVisible());
    showMessageOver(*w);
    EXPECT_FALSE(w->frmeEventData->isVisible());
}

TEST_F(CalendarTest, PickersAndTheReminderSwitch) {
    auto w = open();
    w->lvwDay_DblClick(8); // Monday 5 July, in the second row: the picker opens under the editor
    QTest::mouseClick(w->imgFormat, Qt::LeftButton);
    ASSERT_TRUE(w->frmeImg->isVisible());
    EXPECT_EQ(w->lblPct->text(), QLatin1String("Format"));
    EXPECT_EQ(w->pickerMode, 3);
    EXPECT_EQ(w->pickerTop(), w->editorTop() + frmEvCal::kEditorHeight);
    // Only the position matters; the 1 by 1 size is there because the conversion to pixels takes a
    // whole rectangle.
    EXPECT_EQ(w->frmeImg->pos(), Twips::rect(w->editorLeft(), w->pickerTop(), 1, 1).topLeft());
    // The same eight slots serve all the pickers opened here, so the meaning of a slot depends on
    // which picture was clicked before. Slot 6 is empty for the medium, but holds a type further
    // down.
    EXPECT_EQ(w->imgMedium[2]->toolTip(), QLatin1String("Conference Call"));
    EXPECT_FALSE(w->imgMedium[6]->hasPicture());
    QTest::mouseClick(w->imgMedium[2], Qt::LeftButton);
    EXPECT_EQ(w->imgFormat->pictureKey(), QLatin1String("Conference"));
    EXPECT_EQ(w->eventMedium, QLatin1String("Conference Call"));
    EXPECT_EQ(w->imgMedium[7]->pictureKey(), QLatin1String("Conference")); // the choice passed through slot 7
    EXPECT_FALSE(w->frmeImg->isVisible());
    EXPECT_EQ(w->pickerMode, 0);

    // The clear slot: no picture, its word.
    w->imgFormat_Click();
    // Slot 7 still carried "Conference" from the choice above. Opening the picker has to empty it,
    // or clearing would put that picture back.
    EXPECT_FALSE(w->imgMedium[7]->hasPicture());
    w->imgMedium_Click(7);
    EXPECT_FALSE(w->imgFormat->hasPicture());
    EXPECT_EQ(w->eventMedium, QLatin1String("Clear Setting"));
    w->imgEventType_Click();
    w->imgMedium_Click(7);
    // In the type picker a choice also writes the event's name, so the clear slot's word ends up
    // in the name field.
    EXPECT_EQ(w->txtEvName->text(), QLatin1String("Clear Setting"));
    // An empty slot removes the picture; a priority changes only its picture.
    w->imgPriority_Click();
    w->imgMedium_Click(0);
    EXPECT_EQ(w->imgPriority->pictureKey(), QLatin1String("Priority1"));
    w->imgPriority_Click();
    w->imgMedium_Click(4);
    EXPECT_FALSE(w->imgPriority->hasPicture());
    // Still the word written by the type picker: neither priority choice has touched the name.
    EXPECT_EQ(w->txtEvName->text(), QLatin1String("Clear Setting"));

    // The networking test reads the picture, not the name.
    w->imgEventType_Click();
    w->imgMedium_Click(5);
    EXPECT_EQ(w->txtEvName->text(), QLatin1String("Networking Event"));
    EXPECT_TRUE(w->isNetworkingEvent());
    w->imgEventType_Click();
    w->imgMedium_Click(6);
    // The name is typed after the choice because choosing a type overwrites it. Picture and name
    // now disagree, which is what the next check needs.
    w->txtEvName->setText(QStringLiteral("Networking Event"));
    EXPECT_FALSE(w->isNetworkingEvent());

    // Reminder off and on again: the period has to be chosen again.
    w->imgReminder->setPictureKey(QStringLiteral("Reminder"));
    // The period box and its text are set by hand together with the picture, to give the state of
    // an event that has a reminder.
    w->txtRemind->setEnabled(true);
    w->txtRemind->setText(QStringLiteral("2 dys"));
    QTest::mouseClick(w->imgReminder, Qt::LeftButton);
    EXPECT_FALSE(w->reminderOn());
    EXPECT_TRUE(w->txtRemind->text().isEmpty());
    EXPECT_FALSE(w->txtRemind->isEnabled());
    EXPECT_FALSE(w->cmdRemindList->isEnabled());
    QTest::mouseClick(w->imgReminder, Qt::LeftButton);
    EXPECT_TRUE(w->reminderOn());
    EXPECT_TRUE(w->txtRemind->text().isEmpty());
    EXPECT_TRUE(w->txtRemind->isEnabled());
    EXPECT_TRUE(w->cmdRemindList->isEnabled());

    // An editor placed low: the picker opens upwards and ends at the editor's top.
    w->lvwDay_DblClick(22); // Monday 19 July, in the fourth row
    w->imgOther1_Click();
    EXPECT_EQ(w->lblPct->text(), QLatin1String("Other"));
    // The picker's top plus its height is the editor's top, so it does not cover the editor.
    EXPECT_EQ(w->pickerTop(), w->editorTop() - frmEvCal::kPickerHeight);
    // Closing the event has to take the open picker with it, since no slot was chosen to close it.
    w->closeEvent();
    EXPECT_FALSE(w->frmeImg->isVisible());
    EXPECT_FALSE(w->frmeEventData->isVisible());
}

TEST_F(CalendarTest, StartHalfDayLeadsTheEndHalfDay) {
    auto w = open();
    w->lvwDay_DblClick(8);
    // A new entry starts with no half-day at all, so the PM found at the end below can come only
    // from the click on the start.
    EXPECT_FALSE(w->optStAM->isChecked() || w->optStPM->isChecked() || w->optEnAM->isChecked() ||
                 w->optEnPM->isChecked());
    QTest::mouseClick(w->optStPM, Qt::LeftButton);
    EXPECT_TRUE(w->optEnPM->isChecked());
    QTest::mouseClick(w->optEnAM, Qt::LeftButton); // the end can then be changed on its own
    // The start pair and the end pair have to be separate button groups; in a common one, ticking
    // AM for the end would untick PM for the start.
    EXPECT_TRUE(w->optStPM->isChecked());
    EXPECT_TRUE(w->optEnAM->isChecked());
    QTest::mouseClick(w->optStAM, Qt::LeftButton);
    EXPECT_TRUE(w->optEnAM->isChecked());
    EXPECT_FALSE(w->optStPM->isChecked());
}

TEST_F(CalendarTest, EveryClosingPathGivesTheBusyFlagBack) {
    // Both earlier values are tried, because a calendar that simply set the flag to false on
    // closing would pass with false and fail with true.
    for (const bool before : {false, true}) {
        for (int path = 0; path < 3; ++path) {
            globalZQ::modalBusy = before;
            bool busyWhileOpen = false;
            // Registered before exec, which blocks until the window is closed: the callback runs
            // inside exec and closes the window in one of three ways. The locals it captures by
            // reference are still alive then.
            ModalAnswerer::whenShown(QStringLiteral("frmEvCal"), [&](QWidget* shown) {
                busyWhileOpen = globalZQ::modalBusy;
                // The cast is unchecked and relies on the name "frmEvCal" given above to select
                // the right window.
                auto* cal = static_cast<frmEvCal*>(shown);
                if (path == 0)
                    cal->close(); // the title bar's close box
                else if (path == 1)
                    cal->accept(); // a history event saved, a jump to a contact
                else
                    cal->reject();
            });
            frmEvCal calendar;
            calendar.exec();
            EXPECT_TRUE(busyWhileOpen);
            // Checked while the calendar object still exists, so the flag must come back on
            // closing and not first in the destructor.
            EXPECT_EQ(globalZQ::modalBusy, before) << path;
        }
    }
    // The last passes leave the global flag true, which would carry over into tests run later in
    // the same process.
    globalZQ::modalBusy = false;
}
