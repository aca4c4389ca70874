/*
 * Lists the calendar events that are due and lets the user acknowledge, delete or put off the
 * selected one. Timer1 drives it: a tick stops the timer, scans when enough minutes have passed,
 * and starts the timer again only if the window is hidden afterwards, so the buttons that put the
 * window away start it themselves. The buttons act on m_reminderKey, which a click on a line sets
 * and which a new scan or the removal of the line returns to 0. Settings, database and log are
 * shared through globalZQ.
 */
#include "calendar/frmReminder.h"

#include "calendar/EventStore.h"
#include "calendar/frmEvCal.h"
#include "data/DateText.h"
#include "data/OpLog.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "platform/Environment.h"
#include "shell/FormBuilder.h"
#include "shell/Pictures.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace FormBuilder;

namespace {
// Hour boundaries of the local clock from one moment to another, negative when the second is earlier:
// the wall clock's hours, not elapsed time, so a zone whose offset is not whole hours moves no boundary.
qint64 hourBoundaries(const QDateTime& from, const QDateTime& to) {
    // From 10:59 to 11:01 is 1, though two minutes pass; from 23:30 to 00:10 the next day is 1 *
    // 24 + 0 - 23 = 1.
    const QDateTime a = from.toLocalTime();
    const QDateTime b = to.toLocalTime();
    return a.date().daysTo(b.date()) * 24 + b.time().hour() - a.time().hour();
}
} // namespace

frmReminder::frmReminder(QWidget* owner, ScreenHost* host)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), m_host(host) {
    setObjectName(QStringLiteral("frmReminder"));
    setWindowTitle(QStringLiteral("Event Reminder"));
    setFixedSize(620, 300);
    setAutoFillBackground(true);

    imgdragbar = picture(this, "imgdragbar", QStringLiteral("dragbar"), QRect(0, 0, 620, 26));
    imgdragbar->setCursor(Qt::SizeAllCursor);
    imgdragbar->installEventFilter(this);
    QLabel* title = caption(this, "Label1", QStringLiteral("Event Reminder"), QRect(10, 3, 300, 20));
    title->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: transparent;"));
    // The title lies over the drag bar; without this a press on the text would not reach the bar's
    // event filter, and the window could not be dragged there.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    cmdCloseAll = pushButton(this, "cmdCloseAll", QStringLiteral("X"), QRect(592, 3, 24, 20));

    frmeEvents = frame(this, "frmeEvents", QStringLiteral("Events"), QRect(8, 32, 604, 214));
    lvwRemind = new QTreeWidget(frmeEvents);
    lvwRemind->setObjectName(QStringLiteral("lvwRemind"));
    lvwRemind->setGeometry(QRect(8, 20, 588, 186));
    lvwRemind->setRootIsDecorated(false);
    // addLine fills the cells by number, so the order here must match it; "Schedule Time" has to
    // stay at kScheduleTimeColumn.
    lvwRemind->setHeaderLabels({QStringLiteral("Event"), QStringLiteral("Description"),
                                QStringLiteral("Schedule Time"), QStringLiteral("Contact"),
                                QStringLiteral("Position"), QStringLiteral("Company"),
                                QStringLiteral("Time to Event")});

    cmdOK = pushButton(this, "cmdOK", QStringLiteral("Ok"), QRect(8, 256, 90, 32),
                       QStringLiteral("Close selected event, update pipeline."));
    cmdDismiss = pushButton(this, "cmdDismiss", QStringLiteral("Dismiss"), QRect(104, 256, 90, 32),
                            QStringLiteral("Delete event from database - no updating"));
    cmdSnooze = pushButton(this, "cmdSnooze", QStringLiteral("Remind Later"), QRect(200, 256, 100, 32),
                           QStringLiteral("Postpone only selected event."));
    cmdSnoozeAll =
        pushButton(this, "cmdSnoozeAll", QStringLiteral("Postpone"), QRect(306, 256, 90, 32),
                   QStringLiteral("Click here to postpone decision on events and close reminder screen"));
    caption(this, "Label2", QStringLiteral("Interval"), QRect(468, 260, 50, 24));
    txtInterval =
        textBox(this, "txtInterval", QRect(520, 260, 50, 24), QStringLiteral("Modify Reminder interval"));
    caption(this, "Label3", QStringLiteral("min."), QRect(574, 260, 36, 24));

    // Only created and wired here, neither given an interval nor started: the owner arms it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &frmReminder::Timer1_Timer);
    connect(cmdSnoozeAll, &QPushButton::clicked, this, &frmReminder::postpone);
    connect(cmdOK, &QPushButton::clicked, this, &frmReminder::cmdOK_Click);
    connect(cmdDismiss, &QPushButton::clicked, this, &frmReminder::cmdDismiss_Click);
    connect(cmdSnooze, &QPushButton::clicked, this, &frmReminder::cmdSnooze_Click);
    connect(lvwRemind, &QTreeWidget::itemClicked, this, &frmReminder::lvwRemind_Click);
    connect(lvwRemind, &QTreeWidget::itemDoubleClicked, this, &frmReminder::lvwRemind_DblClick);
    // The X hides the window instead of closing it, so Form_Unload does not run and the reminders
    // go on with the next tick. Unlike postpone(), it leaves the main window where it is.
    connect(cmdCloseAll, &QPushButton::clicked, this, [this] {
        hide();
        Timer1->start();
    });

    // Both need the widgets above: Form_Load writes into txtInterval.
    Form_Initialize();
    Form_Load();
}

frmReminder::~frmReminder() = default;

void frmReminder::Form_Initialize() {
    using namespace globalZQ;
    if (opLogging) operationLog().AddLog(QStringLiteral("Lastime:") + DateText::now());
    // Sound stays off unless the stored status is exactly "Yes", capitals included. Form_Activate
    // reads this flag before it plays an alarm.
    multimediaOn = false;
    // The first database access of a run: the shared gateway is created here.
    if (globalZQ::data().getStatusValue(QStringLiteral("Multimedia"), true) == QLatin1String("Yes"))
        multimediaOn = true;
    if (multimediaOn) platform::environment().sound->open();
}

void frmReminder::Form_Load() {
    hide();
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(QStringLiteral("frmReminder - Load Reminder"));
    m_loadedInterval = globalZQ::data().getStatusValue(QStringLiteral("timedelta"), false);
    txtInterval->setText(m_loadedInterval);
}

// The event comes when the window gains activation and also when it loses it; isActiveWindow()
// lets only the gain through.
void frmReminder::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void frmReminder::Form_Activate() {
    // Activation may arrive after a scan has found nothing and hidden the window again; then no
    // alarm must sound. While the window is visible, coming back to it from another window plays
    // the alarm once more.
    if (!isVisible()) return;
    const QString alarm = globalZQ::data().getStatusValue(QStringLiteral("AlarmFile"), true);
    if (!alarm.isEmpty() && globalZQ::multimediaOn) platform::environment().sound->play(alarm);
}

void frmReminder::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

void frmReminder::Form_Unload() {
    // The winding up runs once, however often the window is closed.
    if (m_unloaded) return;
    m_unloaded = true;
    Timer1->stop();
    platform::AlarmSound& sound = *platform::environment().sound;
    if (globalZQ::multimediaOn) sound.close();
    dataZQ& db = globalZQ::data();
    // Read before the box is checked, because it replaces a typed text that fails the check.
    const QString stored = db.getStatusValue(QStringLiteral("timedelta"), false);
    // Only an interval the user typed is stored: the box still holding its start-up text would overwrite
    // an interval the Options window stored during the run. A typed text that is not a whole number from
    // 1 up (within 16 bits) gives way to the stored interval.
    if (txtInterval->text() != m_loadedInterval) {
        bool ok = false;
        // "15" passes, also with blanks around it; "0", "2.5" and "40000" do not.
        const int typed = txtInterval->text().trimmed().toInt(&ok);
        if (ok && typed >= 1 && typed <= 32767)
            db.writeStatus(QStringLiteral("TimeDelta"), txtInterval->text(), true);
        else
            txtInterval->setText(stored);
    }
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(QStringLiteral("frmReminder - Unload"));
    sound.close();
}

void frmReminder::Timer1_Timer() {
    using namespace globalZQ;
    // Stopped for the length of the scan, and kept so while the window shows its list; the last
    // line of this method decides.
    Timer1->stop();
    // Whole minutes since the epoch are compared: a scan at 10:00:59 and a tick at 10:01:01 are 1
    // minute apart. The first tick of a run gets the largest number there is, which passes
    // whatever the interval.
    const QDateTime now = platform::now();
    // Minute boundaries crossed since the last timed scan; a run that has not scanned yet scans now.
    const qint64 minutes = lastReminderCheck.isValid()
                               ? now.toSecsSinceEpoch() / 60 - lastReminderCheck.toSecsSinceEpoch() / 60
                               : std::numeric_limits<qint64>::max();
    if (minutes >= reminderInterval) {
        // Stamped before the scan, so a scan that checkEvents skips because of modalBusy also
        // counts, and the next try comes a full interval later.
        lastReminderCheck = QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch());
        checkEvents();
    }
    // While the window is visible the timer rests, so no tick rebuilds the list under the user's
    // hands.
    if (!isVisible()) Timer1->start();
}

void frmReminder::checkEvents() {
    if (globalZQ::modalBusy) return;
    // Shown first and scanned second: scan() hides the window again when it finds nothing to list.
    show();
    raise();
    activateWindow();
    scan();
}

void frmReminder::scan() {
    // A selection never outlives the list it was made in: the buttons act only on a line that is shown.
    m_reminderKey = 0;
    RecordsetPtr rows = globalZQ::data().getEventAll(QStringLiteral("Event"));
    if (!rows || rows->isEmpty()) {
        hide();
        // checkEvents has just brought this window to the front, so the main window is put back
        // there.
        showMain();
        return;
    }
    lvwRemind->clear();
    const QDateTime now = platform::now();
    for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
        if (rows->nzText(QStringLiteral("EventType")) != QLatin1String("Event") ||
            rows->nzText(QStringLiteral("EventTime")) == QLatin1String("Nodate"))
            continue;
        const QDateTime due =
            DateText::parseDateTime(rows->nzText(QStringLiteral("EventDate")) + QLatin1Char(' ') +
                                    rows->nzText(QStringLiteral("EventTime")) + QLatin1Char(' ') +
                                    rows->nzText(QStringLiteral("AMPM")));
        // A date and time that cannot be read as a moment gives no reminder.
        if (!due.isValid()) continue;
        // Hour boundaries from now to the due moment, negative when it is past.
        const qint64 hoursLeft = hourBoundaries(now, due);
        // The lead time in hours, cut to a whole number: "1.5" counts as 1, and a text that is no
        // number counts as 0, which lists the event only from the clock hour it falls in.
        const int reminder = int(rows->nzText(QStringLiteral("Reminder1")).toDouble());
        // With a lead of 24, an event at 9:00 tomorrow is listed from 9:00 today on. Past events
        // have a negative count and stay listed until they are completed or deleted.
        if (hoursLeft > reminder) continue;
        const QString complete = rows->nzText(QStringLiteral("Complete"));
        if (complete == QLatin1String("Complete") || complete == QLatin1String("OkEvent")) continue;
        addLine(*rows, due, hoursLeft, reminder);
    }
    fitScheduleTimes();
    // There were rows, but none of them was due.
    if (lvwRemind->topLevelItemCount() == 0) hide();
}

void frmReminder::fitScheduleTimes() {
    lvwRemind->resizeColumnToContents(kScheduleTimeColumn);
}

// Adds one event to the end of the list. Up to 24 hours are shown as hours, more as whole days
// with the rest dropped: 24 gives "24 hrs", 49 gives "2 dys". With a lead of 24 hours the icon is
// "unsel" from 24 down to 13 hours left, "sel" from 12 to 1 and "Overdue" from 0 down.
void frmReminder::addLine(const Recordset& row, const QDateTime& due, qint64 hoursLeft, int reminder) {
    dataZQ& db = globalZQ::data();
    const int key = row.nzInt(QStringLiteral("EventKey"));
    const QString timeToEvent = hoursLeft > 24 ? QString::number(hoursLeft / 24) + QStringLiteral(" dys")
                                               : QString::number(hoursLeft) + QStringLiteral(" hrs");
    const QString icon = hoursLeft <= 0              ? QStringLiteral("Overdue")
                         : hoursLeft <= reminder / 2 ? QStringLiteral("sel")
                                                     : QStringLiteral("unsel");
    // Made with the tree as its parent, the item is appended to it at once and belongs to it.
    auto* line = new QTreeWidgetItem(lvwRemind);
    // The key is stored behind a letter, as "A17" for event 17. selectLine cuts the letter off and
    // removeSelectedLine builds the same text to find the line, so the three must change together.
    line->setData(0, Qt::UserRole, QStringLiteral("A") + QString::number(key));
    line->setText(0, row.nzText(QStringLiteral("Event")));
    line->setIcon(0, Pictures::icon(icon));
    // The picture's name is kept in a role of its own, so that it does not overwrite the key in
    // Qt::UserRole.
    line->setData(0, Qt::UserRole + 1, icon);
    line->setText(1, row.nzText(QStringLiteral("Description")));
    line->setText(kScheduleTimeColumn, DateText::generalDate(due));
    line->setText(3, db.getContactByKey(row.nzInt(QStringLiteral("ContactKey")), 1));
    line->setText(4, db.getPositionNameByKey(row.nzInt(QStringLiteral("PositionKey")), 1));
    line->setText(5, db.getCompanyNameByKey(row.nzInt(QStringLiteral("CompanyKey")), 1));
    line->setText(6, timeToEvent);
}

void frmReminder::showMain() {
    if (QWidget* main = parentWidget()) {
        main->raise();
        main->activateWindow();
    }
}

// Nothing is written: the events stay as they are and a later scan lists them again. "Ok" and
// "Dismiss" also come here when no line is selected.
void frmReminder::postpone() {
    Timer1->start();
    hide();
    showMain();
}

// Touches only the list, never the database; the callers have done their writing before.
void frmReminder::removeSelectedLine() {
    const QString key = QStringLiteral("A") + QString::number(m_reminderKey);
    for (int i = 0; i < lvwRemind->topLevelItemCount(); ++i) {
        if (lvwRemind->topLevelItem(i)->data(0, Qt::UserRole).toString() == key) {
            // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
            delete lvwRemind->takeTopLevelItem(i);
            break;
        }
    }
    if (lvwRemind->topLevelItemCount() == 0) {
        Timer1->start();
        hide();
        showMain();
    }
    // Whichever line the tree now treats as current, the buttons see no selection until the user
    // clicks one.
    m_reminderKey = 0;
}

// Acknowledges the selected event and, for an interview, passes the step for its position along in
// the same call. The line leaves the list only when that write has succeeded.
void frmReminder::cmdOK_Click() {
    if (m_reminderKey == 0) {
        postpone();
        return;
    }
    dataZQ& db = globalZQ::data();
    RecordsetPtr event = db.getEventByKey(m_reminderKey);
    if (!event || event->isEmpty()) {
        postpone();
        db.logError(QStringLiteral("Selected EventKey not found when accessing Events."), 0);
        return;
    }
    event->moveFirst();
    const int positionKey = event->nzInt(QStringLiteral("PositionKey"));
    RecordsetPtr position = db.getPositionByKey(positionKey);
    // Left empty, it makes acknowledge deal with the event alone; that is the case for other
    // titles and for a position that is not found.
    std::optional<EventStore::InterviewStep> step;
    if (!position || position->isEmpty()) {
        db.logError(QStringLiteral("Selected Event Position Key not found when accessing Events."), 1);
    } else {
        // An acknowledged interview or interview follow-up is recorded in the position's pipeline.
        const QString title = event->nzText(QStringLiteral("Event"));
        // The second member of the step tells the two apart: false for "Interview", true for
        // "Interview Follow-Up".
        if (title == QLatin1String("Interview") || title == QLatin1String("Interview Follow-Up"))
            step = EventStore::InterviewStep{positionKey, title != QLatin1String("Interview"),
                                             event->nzText(QStringLiteral("EventDate")),
                                             getMedium(event->nzText(QStringLiteral("Medium")))};
    }
    // A failed write leaves the line listed and selected; the gateway has reported it.
    if (!EventStore(db).acknowledge(m_reminderKey, step)) return;
    if (lvwRemind->topLevelItemCount() > 0)
        removeSelectedLine();
    else
        Timer1->start();
}

void frmReminder::cmdDismiss_Click() {
    if (m_reminderKey == 0) {
        postpone();
        return;
    }
    // The line goes only once the event is deleted; otherwise it stays listed and selected.
    if (EventStore(globalZQ::data()).remove(m_reminderKey)) removeSelectedLine();
}

// Takes the line off the list without changing the event, so a later scan brings it back. As long
// as other lines remain, the window stays open and the timer stays stopped.
void frmReminder::cmdSnooze_Click() {
    if (m_reminderKey != 0) removeSelectedLine();
}

void frmReminder::lvwRemind_Click() {
    if (QTreeWidgetItem* selected = lvwRemind->currentItem()) selectLine(selected);
}

void frmReminder::selectLine(QTreeWidgetItem* selected) {
    for (int i = 0; i < lvwRemind->topLevelItemCount(); ++i) {
        QTreeWidgetItem* line = lvwRemind->topLevelItem(i);
        for (int c = 0; c < lvwRemind->columnCount(); ++c) {
            QFont f = line->font(c);
            // Bold type is the visible mark of the selection; setting each line anew also clears
            // the mark of the one before.
            f.setBold(line == selected);
            line->setFont(c, f);
        }
    }
    m_reminderKey = selected->data(0, Qt::UserRole).toString().mid(1).toInt();
    fitScheduleTimes(); // bold text is wider
}

void frmReminder::lvwRemind_DblClick(QTreeWidgetItem* line) {
    if (!line) return;
    // Selecting first puts the key of the double-clicked line into m_reminderKey, which the
    // calendar is then given.
    selectLine(line);
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(QStringLiteral("Open Calendar Screen"));
    // The calendar holds modalBusy while it is open, so no scan rebuilds the list meanwhile; nothing is
    // refreshed when it closes.
    frmEvCal calendar(nullptr, m_host);
    // Must be set before exec(), which returns only when the calendar is closed.
    calendar.openEventKey = m_reminderKey;
    calendar.exec();
}

// The code is the word's place in the list plus one, so the order of the words must not change:
// "Phone" is found at index 2 and gives 3. Case is ignored, blanks are not: "Phone " gives 0.
int frmReminder::getMedium(const QString& text) {
    static const char* const words[] = {"internet", "fax", "phone", "post", "research", "meeting", "other"};
    const QString word = text.toLower();
    for (int i = 0; i < 7; ++i)
        if (word == QLatin1String(words[i])) return i + 1;
    return 0;
}

bool frmReminder::eventFilter(QObject* watched, QEvent* event) {
    if (watched != imgdragbar) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragging = true;
        // Kept relative to the bar, as the positions of the later moves are.
        m_pressPoint = static_cast<QMouseEvent*>(event)->position().toPoint();
        return true;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The bar travels with the window, so each position is measured from where the bar is now,
        // and the difference to the press point is the step still to make: pressed at x 50 and
        // reported at x 57, the window moves 7 to the right. Asking for the left button also ends
        // a drag whose release never arrived.
        if (m_dragging && (mouse->buttons() & Qt::LeftButton))
            move(pos() + mouse->position().toPoint() - m_pressPoint);
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
