// The editor's links chosen with the selection dialog, and the jump to the linked contact.
#include "calendar/PictureBox.h"
#include "calendar/frmReminder.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "history/frmHistory.h"
#include "records/frmeContact.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/TabStrip.h"
#include "shell/frmData.h"
#include "shell/frmMsg.h"
#include "tests/calendar/CalendarFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalAnswerer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {

// Two companies, each with a contact "Ann Lee", another contact and two positions.
struct Network {
    int acme = 0, beta = 0;
    int annAcme = 0, bob = 0, annBeta = 0, cy = 0;
    int clerk = 0, analyst = 0, tester = 0, manager = 0;
};

int addRow(dataZQ& db, const QString& sql, const QVariantList& values, const char* table, const char* key) {
    EXPECT_TRUE(db.execQuery(sql, values));
    return db.getLastKeyInTable(QString::fromLatin1(table), QString::fromLatin1(key));
}

Network fillNetwork(dataZQ& db) {
    const auto company = [&](const char* name) {
        return addRow(db, "INSERT INTO Company (Name) VALUES (?)", {name}, "Company", "CompanyKey");
    };
    const auto contact = [&](int company, const char* first, const char* last) {
        return addRow(db, "INSERT INTO Contact (CompanyKey, FirstName, LastName) VALUES (?, ?, ?)",
                      {company, first, last}, "Contact", "ContactKey");
    };
    const auto position = [&](int company, const char* title) {
        return addRow(db, "INSERT INTO Position (CompanyKey, Title) VALUES (?, ?)", {company, title},
                      "Position", "PositionKey");
    };
    Network n;
    n.acme = company("Acme");
    n.beta = company("Beta");
    n.annAcme = contact(n.acme, "Ann", "Lee");
    n.bob = contact(n.acme, "Bob", "Ray");
    n.annBeta = contact(n.beta, "Ann", "Lee");
    n.cy = contact(n.beta, "Cy", "Doe");
    n.clerk = position(n.acme, "Clerk");
    n.analyst = position(n.acme, "Analyst");
    n.tester = position(n.beta, "Tester");
    n.manager = position(n.beta, "Manager");
    return n;
}

// What the user saw of the modal windows, in order: "<title>: <list entries>" for a selection dialog,
// "<title>: <text>" for a message.
using Seen = std::shared_ptr<QStringList>;

// Answers the selection dialogs shown next, in order: each pick double-clicks the entry of that name;
// an empty pick closes the dialog without a choice.
void answerSelections(QStringList picks, Seen seen) {
    if (picks.isEmpty()) return;
    ModalAnswerer::whenShown(QStringLiteral("frmCPCSelect"), [picks, seen](QWidget* w) {
        auto* list = w->findChild<QListWidget*>(QStringLiteral("lvwSelection"));
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text();
        *seen << w->windowTitle() + QStringLiteral(": ") + entries.join(QLatin1Char(','));
        QListWidgetItem* item = list->findItems(picks.first(), Qt::MatchExactly).value(0);
        if (picks.first().isEmpty() || !item) {
            w->close();
        } else {
            const QPoint at = list->visualItemRect(item).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        }
        // The next dialog is answered once this one is gone.
        answerSelections(picks.mid(1), seen);
    });
}

void answerMessage(Seen seen) {
    ModalAnswerer::whenShown(QStringLiteral("frmMsg"), [seen](QWidget* w) {
        auto* box = static_cast<frmMsg*>(w);
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->grown(); }));
        *seen << box->msgTitle + QStringLiteral(": ") + box->msg->text();
        QTest::mouseClick(box->msg, Qt::LeftButton);
    });
}

QString links(const frmEvCal& w) {
    return QStringLiteral("%1=%2|%3=%4|%5=%6")
        .arg(w.lblCompany->text())
        .arg(w.companyLinkKey)
        .arg(w.lblContact->text())
        .arg(w.contactLinkKey)
        .arg(w.lblPosition->text())
        .arg(w.positionLinkKey);
}

// A press and a release on a link, as the user clicks it; whether the pressed look showed in between.
bool clickLink(QWidget* link) {
    QTest::mousePress(link, Qt::LeftButton);
    const bool pressed = frmEvCal::showsPressedLook(link);
    QTest::mouseRelease(link, Qt::LeftButton);
    EXPECT_FALSE(frmEvCal::showsPressedLook(link));
    return pressed;
}

const QString kNetworking = QStringLiteral("Networking Event: This is a networking event.  Select the 'Other "
                                           "Event' type if you want to assign a company or contact.");
const QString kCompanyFirst = QStringLiteral("Select Company First: Must select company first.");

// Notes and closes every message box and selection dialog shown while it lives.
class DialogCloser {
public:
    DialogCloser() {
        m_timer.callOnTimeout([this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || (modal->objectName() != QLatin1String("frmMsg") &&
                           modal->objectName() != QLatin1String("frmCPCSelect")))
                return;
            seen << modal->objectName();
            static_cast<QDialog*>(modal)->reject();
        });
        m_timer.start(10);
    }
    QStringList seen;

private:
    QTimer m_timer;
};

// A click on the task list's row of the task, as the user opens it.
void clickTask(frmEvCal& w, int key) {
    QTreeWidgetItem* row = w.lvwAct->node(QStringLiteral("A%1").arg(key));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(w.lvwAct->viewport(), Qt::LeftButton, {}, w.lvwAct->visualItemRect(row).center());
}

// A widget's place in its window.
QRect inWindow(const QWidget* widget, const QRect& rect) {
    return QRect(widget->mapTo(widget->window(), rect.topLeft()), rect.size());
}

} // namespace

TEST_F(CalendarTest, LinksAreChosenWithTheSelectionDialog) {
    const Network n = fillNetwork(db);
    const int networking = storeEvent(db, {.name = "Networking Event", .date = "7/20/2004"});
    const int linked = storeEvent(db, {.name = "Interview",
                                       .date = "7/21/2004",
                                       .companyKey = n.acme,
                                       .contactKey = n.bob,
                                       .positionKey = n.clerk});
    const int unlinked = 0; // a new item, its links empty
    const QString acmeLinks =
        QStringLiteral("Acme=%1|Bob Ray=%2|Clerk=%3").arg(n.acme).arg(n.bob).arg(n.clerk);

    struct Case {
        const char* what;
        int event;
        std::function<QWidget*(frmEvCal&)> link;
        QStringList picks;
        bool message;
        QStringList seen;
        QString after;
    };
    const auto company = [](frmEvCal& w) -> QWidget* { return w.lblCompany; };
    const auto contact = [](frmEvCal& w) -> QWidget* { return w.lblContact; };
    const auto position = [](frmEvCal& w) -> QWidget* { return w.lblPosition; };
    const QList<Case> cases = {
        {"company link on a networking event", networking, company, {}, true, {kNetworking}, {}},
        {"contact link on a networking event", networking, contact, {}, true, {kNetworking}, {}},
        {"company dialog closed",
         linked,
         company,
         {""},
         false,
         {"Select Company: Acme,Beta"},
         QStringLiteral("Acme=%1|=0|=0").arg(n.acme)},
        {"another company",
         linked,
         company,
         {"Beta"},
         false,
         {"Select Company: Acme,Beta"},
         QStringLiteral("Beta=%1|=0|=0").arg(n.beta)},
        {"contact of the linked company",
         linked,
         contact,
         {"Ann Lee"},
         false,
         {"Select Contact: Ann Lee,Bob Ray"},
         QStringLiteral("Acme=%1|Ann Lee=%2|Clerk=%3").arg(n.acme).arg(n.annAcme).arg(n.clerk)},
        {"position None",
         linked,
         position,
         {"None"},
         false,
         {"Select Position: Analyst,Clerk,None"},
         acmeLinks},
        {"contact link without a company",
         unlinked,
         contact,
         {"Beta", "Ann Lee"},
         true,
         {kCompanyFirst, "Select Company: Acme,Beta", "Select Contact: Ann Lee,Cy Doe"},
         QStringLiteral("Beta=%1|Ann Lee=%2|=0").arg(n.beta).arg(n.annBeta)},
        {"position link without a company",
         unlinked,
         position,
         {"Beta", "Tester"},
         true,
         {kCompanyFirst, "Select Company: Acme,Beta", "Select Position: Manager,Tester,None"},
         QStringLiteral("Beta=%1|=0|Tester=%2").arg(n.beta).arg(n.tester)},
        {"position None without a company",
         unlinked,
         position,
         {"Acme", "None"},
         true,
         {kCompanyFirst, "Select Company: Acme,Beta", "Select Position: Analyst,Clerk,None"},
         QStringLiteral("Acme=%1|=0|=0").arg(n.acme)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = open([&c](frmEvCal& cal) { cal.openEventKey = c.event; });
        if (c.event == unlinked) w->lvwDay_DblClick(w->cellOfDay(22));
        ASSERT_TRUE(w->frmeEventData->isVisible());
        EXPECT_EQ(w->isNetworkingEvent(), c.event == networking);
        const QString before = links(*w);
        Seen seen = std::make_shared<QStringList>();
        if (c.message) answerMessage(seen);
        answerSelections(c.picks, seen);
        QWidget* link = c.link(*w);
        const bool pressedLook = clickLink(link);
        EXPECT_EQ(pressedLook, link != w->lblPosition); // the position link has no pressed look
        EXPECT_EQ(*seen, c.seen);
        EXPECT_EQ(links(*w), c.after.isEmpty() ? before : c.after);
        // The editor stays open with the choice across the activation after the dialog.
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->frmeEventData->isVisible());
        EXPECT_TRUE(globalZQ::modalBusy); // the calendar's hold, given back by neither dialog
    }
}

// An item stored without a company shows "Networking Event" in its company slot. Its contact and
// position links read that as no company, as the save does: the company is asked for first, and no
// company of that name is looked up.
TEST_F(CalendarTest, AnItemWithoutCompanyAsksForTheCompanyFirst) {
    const Network n = fillNetwork(db);
    const int task = storeEvent(db, {.name = "Call back", .date = "7/20/2004", .time = "", .type = "Task"});
    const QString none = QStringLiteral("Networking Event=0|=0|=0");
    struct Case {
        const char* what;
        bool contactSlot;
        QStringList picks;
        QStringList seen;
        QString after;
    };
    const QList<Case> cases = {
        {"contact, a company chosen",
         true,
         {"Beta", "Ann Lee"},
         {kCompanyFirst, "Select Company: Acme,Beta", "Select Contact: Ann Lee,Cy Doe"},
         QStringLiteral("Beta=%1|Ann Lee=%2|=0").arg(n.beta).arg(n.annBeta)},
        {"contact, the company dialog closed",
         true,
         {"", ""},
         {kCompanyFirst, "Select Company: Acme,Beta", "Select Contact: "},
         none},
        {"position, a company chosen",
         false,
         {"Acme", "Clerk"},
         {kCompanyFirst, "Select Company: Acme,Beta", "Select Position: Analyst,Clerk,None"},
         QStringLiteral("Acme=%1|=0|Clerk=%2").arg(n.acme).arg(n.clerk)},
        {"position, the company dialog closed",
         false,
         {"", ""},
         {kCompanyFirst, "Select Company: Acme,Beta", "Select Position: "},
         none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = open();
        clickTask(*w, task);
        ASSERT_TRUE(w->frmeEventData->isVisible());
        ASSERT_EQ(w->txtEvName->text(), QLatin1String("Call back"));
        ASSERT_EQ(links(*w), none);
        MessageRecorder errors;
        Seen seen = std::make_shared<QStringList>();
        answerMessage(seen);
        answerSelections(c.picks, seen);
        clickLink(c.contactSlot ? static_cast<QWidget*>(w->lblContact) : w->lblPosition);
        EXPECT_EQ(*seen, c.seen);
        EXPECT_EQ(links(*w), c.after);
        // No raw gateway box about a company named "Networking Event".
        EXPECT_TRUE(errors.shown.isEmpty()) << errors.shown.value(0).text.toStdString();
    }
}

// A single click on a task opens the editor over the task list, so the second click of a double-click
// on the task lands on the editor. That click belongs to the task list's double-click: the editor under
// it does nothing, and its own clicks afterwards work as ever.
TEST_F(CalendarTest, TheSecondClickOfADoubleClickOnATaskLeavesTheEditorAlone) {
    fillNetwork(db);
    QList<int> tasks;
    for (int day = 15; day <= 24; ++day)
        tasks << storeEvent(db, {.name = QStringLiteral("Task %1").arg(day),
                                 .date = QStringLiteral("7/%1/2004").arg(day),
                                 .time = "",
                                 .type = "Task"});
    auto w = open();
    // Where the contact slot lies once a task is open, and a task row under it while the editor is shut.
    clickTask(*w, tasks.first());
    ASSERT_TRUE(w->frmeEventData->isVisible());
    const QRect contactSlot = inWindow(w->lblContact, w->lblContact->rect());
    w->cmdReturn_Click();
    ASSERT_FALSE(w->frmeEventData->isVisible());
    QPoint at;
    QString name;
    for (int i = 0; i < w->lvwAct->topLevelItemCount() && at.isNull(); ++i) {
        QTreeWidgetItem* row = w->lvwAct->topLevelItem(i);
        const QRect shared = inWindow(w->lvwAct->viewport(), w->lvwAct->visualItemRect(row)) & contactSlot;
        if (shared.isEmpty() || w->childAt(shared.center()) != w->lvwAct->viewport()) continue;
        at = shared.center();
        name = row->text(1);
    }
    ASSERT_FALSE(at.isNull()) << "no task row lies under the contact slot";

    {
        MessageRecorder errors;
        DialogCloser dialogs;
        QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EQ(dialogs.seen, QStringList());
        EXPECT_TRUE(errors.shown.isEmpty());
    }
    EXPECT_TRUE(w->frmeEventData->isVisible());
    EXPECT_EQ(w->txtEvName->text(), name);
    EXPECT_EQ(w->childAt(at), w->lblContact);
    EXPECT_EQ(links(*w), QLatin1String("Networking Event=0|=0|=0"));
    EXPECT_FALSE(frmEvCal::showsPressedLook(w->lblContact));
    EXPECT_FALSE(w->dtEvTsk->isVisible());

    // The next click on the contact slot is the editor's.
    Seen seen = std::make_shared<QStringList>();
    answerMessage(seen);
    answerSelections({"", ""}, seen);
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(*seen, (QStringList{kCompanyFirst, "Select Company: Acme,Beta", "Select Contact: "}));
}

TEST_F(CalendarTest, SavingStoresTheKeysTheDialogsHandedBack) {
    const Network n = fillNetwork(db);
    const int event = storeEvent(db, {.name = "Other Event", .date = "7/22/2004"});
    auto w = open([event](frmEvCal& cal) { cal.openEventKey = event; });
    Seen seen = std::make_shared<QStringList>();
    answerSelections({"Beta"}, seen);
    clickLink(w->lblCompany);
    answerSelections({"Ann Lee"}, seen);
    clickLink(w->lblContact);
    answerSelections({"Manager"}, seen);
    clickLink(w->lblPosition);
    ASSERT_EQ(seen->size(), 3);

    QTest::mouseClick(w->cmdAdd1, Qt::LeftButton);
    const RecordsetPtr row = db.getEventByKey(w->openItemKey);
    ASSERT_TRUE(row && !row->isEmpty());
    row->moveFirst();
    // The second "Ann Lee", the one at Beta, as the dialog handed her back.
    EXPECT_EQ(row->nzInt(QStringLiteral("CompanyKey")), n.beta);
    EXPECT_EQ(row->nzInt(QStringLiteral("ContactKey")), n.annBeta);
    EXPECT_EQ(row->nzInt(QStringLiteral("PositionKey")), n.manager);
    EXPECT_EQ(
        db.getExecQueryRecords(QStringLiteral("SELECT count(*) FROM Event"))->rows().at(0).at(0).toInt(), 1);
}

// The calendar opened from the reminder window and from the contact history window jumps as well. From
// the history window, the history typed before stays with the contact whose history it is.
TEST_F(CalendarTest, TheJumpWorksWhicheverWindowOpenedTheCalendar) {
    fillSampleDatabase(db); // Ann Lee (1) at Brightwater Systems, Maria Gomez (3) at Northfield Analytics
    const int maria = 3;
    const int interview =
        storeEvent(db, {.name = "Interview", .date = "7/14/2004", .companyKey = 2, .contactKey = maria});
    ASSERT_TRUE(db.execQuery("INSERT INTO History (HistoryKey, ContactKey, ContactCount, Topic, ContactDate) "
                             "VALUES ('3-1', 3, 1, 'Met at a fair', '6/1/2004')"));
    installPictures(env.programFolder());
    frmData window;
    ASSERT_TRUE(startMainWindow(window));
    window.show();
    MessageRecorder errors;

    // In the calendar: the interview open in the editor, then the jump. Whether it closed the calendar.
    const auto jumpFrom = [&](bool* closed, const std::function<void(frmEvCal*)>& openInterview) {
        ModalAnswerer::whenShown(QStringLiteral("frmEvCal"), [=](QWidget* shown) {
            auto* cal = static_cast<frmEvCal*>(shown);
            QCoreApplication::processEvents(); // the first activation
            openInterview(cal);
            EXPECT_EQ(cal->lblContact->text(), QLatin1String("Maria Gomez"));
            clickLink(cal->Image1);
            *closed = !cal->isVisible();
            if (cal->isVisible()) cal->reject();
        });
    };
    const auto showsMaria = [&] {
        EXPECT_EQ(globalZQ::currentCompany, QLatin1String("Northfield Analytics"));
        EXPECT_EQ(window.TabStrip1->selectedKey(), QLatin1String("Contact"));
        EXPECT_TRUE(window.contactScreen()->isVisible());
        EXPECT_EQ(globalZQ::currentContactKey, maria);
        EXPECT_EQ(window.contactScreen()->cmbContacts->currentText(), QLatin1String("Maria Gomez"));
    };

    // From the reminder window: a double click on the overdue interview's line.
    {
        fake.clock.set(QDateTime(QDate(2004, 7, 14), QTime(10, 50)));
        frmReminder& reminders = *window.reminderForm;
        reminders.checkEvents();
        ASSERT_EQ(reminders.lvwRemind->topLevelItemCount(), 1);
        const QPoint line =
            reminders.lvwRemind->visualItemRect(reminders.lvwRemind->topLevelItem(0)).center();
        bool closed = false;
        jumpFrom(&closed, [](frmEvCal* cal) {
            EXPECT_TRUE(QTest::qWaitFor([cal] { return cal->frmeEventData->isVisible(); }));
        });
        QTest::mouseClick(reminders.lvwRemind->viewport(), Qt::LeftButton, {}, line);
        QTest::mouseDClick(reminders.lvwRemind->viewport(), Qt::LeftButton, {}, line);
        EXPECT_TRUE(closed);
        showsMaria();
    }

    // From the history window of Ann Lee, after an entry was typed: its Add Event.
    {
        pickEntry(window.cmbSelection, QStringLiteral("Brightwater Systems"));
        const int tab = window.TabStrip1->tabIndex(QStringLiteral("Contact"));
        QTest::mouseClick(window.TabStrip1, Qt::LeftButton, {}, window.TabStrip1->tabRect(tab).center());
        pickEntry(window.contactScreen()->cmbContacts, QStringLiteral("Ann Lee"));
        ASSERT_EQ(globalZQ::currentContactKey, 1);
        bool closed = false;
        ModalAnswerer::whenShown(QStringLiteral("frmHistory"), [&](QWidget* shown) {
            auto* history = static_cast<frmHistory*>(shown);
            history->txtTopic->setText(QStringLiteral("First call"));
            QTest::mouseClick(history->cmdAddHistory, Qt::LeftButton);
            jumpFrom(&closed, [interview](frmEvCal* cal) { cal->openEventByKey(interview); });
            QTest::mouseClick(history->cmdAddEvent, Qt::LeftButton);
            EXPECT_TRUE(history->isVisible());
            history->close();
        });
        QTest::mouseClick(window.contactScreen()->cmdHistory1, Qt::LeftButton);
        EXPECT_TRUE(closed);
        showsMaria();
        // Maria's own history is left as it was.
        EXPECT_EQ(columnValues(db, QStringLiteral("SELECT ContactKey || '|' || Topic FROM History ORDER BY "
                                                  "ContactKey")),
                  (QStringList{QStringLiteral("1|First call"), QStringLiteral("3|Met at a fair")}));
    }
    EXPECT_FALSE(globalZQ::modalBusy);
    EXPECT_TRUE(errors.shown.isEmpty());
    window.close();
}

TEST_F(CalendarTest, TheJumpShowsTheLinkedContactAtItsOwnCompanyAndClosesTheCalendar) {
    // The sample's Ann Lee works at Brightwater Systems (key 1); her namesake at Northfield Analytics.
    fillSampleDatabase(db);
    ASSERT_TRUE(db.execQuery("INSERT INTO Contact (FirstName, LastName, Title, CompanyKey) "
                             "VALUES ('Ann', 'Lee', 'Analyst', 2)"));
    const int namesake = db.getLastKeyInTable("Contact", "ContactKey");
    const int linked =
        storeEvent(db, {.name = "Interview", .date = "7/20/2004", .companyKey = 2, .contactKey = namesake});
    const int unlinked = storeEvent(db, {.name = "Other Event", .date = "7/21/2004", .companyKey = 1});
    const int gone =
        storeEvent(db, {.name = "Referral", .date = "7/22/2004", .companyKey = 1, .contactKey = 2});
    installPictures(env.programFolder());
    frmData window;
    ASSERT_TRUE(startMainWindow(window));
    window.show();
    pickEntry(window.cmbSelection, QStringLiteral("Brightwater Systems"));
    MessageRecorder errors;

    struct Seen {
        bool emptyStays = false, goneStays = false, linkedCloses = false;
    } seen;
    ModalAnswerer::whenShown(QStringLiteral("frmEvCal"), [&](QWidget* shown) {
        auto* cal = static_cast<frmEvCal*>(shown);
        QCoreApplication::processEvents(); // the first activation
        cal->openEventByKey(unlinked);
        EXPECT_TRUE(cal->lblContact->text().isEmpty());
        clickLink(cal->Image1);
        seen.emptyStays = cal->isVisible();
        // A contact removed while the calendar is open: the gateway says so and the calendar stays.
        cal->openEventByKey(gone);
        EXPECT_EQ(cal->lblContact->text(), QLatin1String("Raj Patel"));
        EXPECT_TRUE(db.execQuery("DELETE FROM Contact WHERE ContactKey=2"));
        clickLink(cal->Image1);
        seen.goneStays = cal->isVisible();
        cal->openEventByKey(linked);
        EXPECT_EQ(cal->lblContact->text(), QLatin1String("Ann Lee"));
        EXPECT_TRUE(clickLink(cal->Image1));
        seen.linkedCloses = !cal->isVisible();
        if (cal->isVisible()) cal->reject();
    });
    window.menuEntry(QStringLiteral("Events"))->trigger();

    EXPECT_TRUE(seen.emptyStays);
    EXPECT_TRUE(seen.goneStays);
    EXPECT_EQ(errors.shown.size(), 1);
    EXPECT_TRUE(seen.linkedCloses);
    EXPECT_FALSE(globalZQ::modalBusy);
    EXPECT_EQ(globalZQ::currentCompany, QLatin1String("Northfield Analytics"));
    EXPECT_EQ(window.cmbSelection->currentText(), QLatin1String("Northfield Analytics"));
    EXPECT_EQ(globalZQ::currentScreen, QLatin1String("Contact"));
    EXPECT_EQ(window.TabStrip1->selectedKey(), QLatin1String("Contact"));
    EXPECT_TRUE(window.contactScreen()->isVisible());
    EXPECT_EQ(globalZQ::currentContactKey, namesake);
    EXPECT_EQ(globalZQ::currentContactName, QLatin1String("Ann Lee"));
    EXPECT_EQ(window.contactScreen()->cmbContacts->currentText(), QLatin1String("Ann Lee"));
    EXPECT_EQ(window.contactScreen()->txtContactTitle->text(), QLatin1String("Analyst"));
    window.close();
}
