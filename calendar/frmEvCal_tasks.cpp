// The task list: the tasks of the shown month and the undated ones, each due, overdue or completed,
// with the totals of all tasks, of the month and of the undated tasks.
#include "calendar/frmEvCal.h"

#include "calendar/EventImageList.h"
#include "calendar/EventStore.h"
#include "calendar/PictureBox.h"
#include "data/dataZQ.h"
#include "platform/Environment.h"
#include "shell/FormBuilder.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleHints>

using namespace FormBuilder;

namespace {
const QDate kNoDate(1999, 12, 31);

QPlainTextEdit* totalsBox(QWidget* parent, const char* name, const QRect& geometry, const QFont& font) {
    QPlainTextEdit* box = textArea(parent, name, geometry);
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFont(font);
    return box;
}

// A legend line: the picture of the state in the blanks before its caption.
QLabel* legend(QWidget* parent, const char* name, const QString& text, const QString& pictureKey, int top) {
    QLabel* l = caption(parent, name, text, QRect(8, top, 120, 18));
    auto* picture = new PictureBox(l);
    picture->setGeometry(0, 1, 16, 16);
    picture->setPictureKey(pictureKey);
    // The blanks make room for the picture only in as wide a font as they were counted for: the words
    // never start under it.
    const QString blanks = text.left(text.size() - QStringView(text).trimmed().size());
    const int room = picture->width() + 2 - l->fontMetrics().horizontalAdvance(blanks);
    if (room > 0) l->setContentsMargins(room, 0, 0, 0);
    return l;
}

// The first click of a double-click on a task opens the editor over the task list, so the second click
// lands on whatever part of the editor lies under the pointer. That click is the task list's: the guard
// keeps it (its double-click event and the release that ends it) from the editor. Any other click ends
// the guard, and so does a double-click elsewhere or one that began after the task was opened.
class SecondClickGuard : public QObject {
public:
    SecondClickGuard(QWidget* editor, quint64 firstClickTime)
        : QObject(editor), m_editor(editor), m_firstClick(firstClickTime) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // A mouse event reaches the window first and then the widget under the pointer: the widget's
        // counts.
        if (!watched->isWidgetType() ||
            (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
             type != QEvent::MouseButtonRelease))
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonRelease) {
            if (!m_taken) return false; // the release of the click that opened the task
            end();
            return true;
        }
        const quint64 interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        if (type == QEvent::MouseButtonDblClick && !m_taken &&
            mouse->timestamp() - m_firstClick <= interval &&
            (widget == m_editor || m_editor->isAncestorOf(widget))) {
            m_taken = true;
            return true;
        }
        end();
        return false;
    }

private:
    void end() {
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }

    QWidget* m_editor;
    quint64 m_firstClick;
    bool m_taken = false;
};

// Counters of one scope of the totals.
struct Totals {
    int tasks = 0;
    int overdue = 0;
    int due = 0;
    int completed = 0;
    int events = 0;

    void count(const QString& state) {
        if (state == QLatin1String("overdue"))
            ++overdue;
        else if (state == QLatin1String("completed"))
            ++completed;
        else
            ++due;
    }
    QString fiveLines() const {
        return QStringLiteral("Tasks:  %1\r\n--Overdue:  %2\r\n--Due:  %3\r\n--Completed:  %4\r\nEvents:  %5")
            .arg(tasks)
            .arg(overdue)
            .arg(due)
            .arg(completed)
            .arg(events);
    }
};
} // namespace

void frmEvCal::buildTasks() {
    Label13 = legend(this, "Label13", QStringLiteral("   Due"), QStringLiteral("due"), 528);
    Label14 = legend(this, "Label14", QStringLiteral("   Overdue"), QStringLiteral("overdue"), 548);
    Label15 = legend(this, "Label15", QStringLiteral("   Complete"), QStringLiteral("completed"), 568);
    cmdExport2Outlook =
        pushButton(this, "cmdExport2Outlook", QStringLiteral("Outlook Export"), QRect(2, 594, 156, 26));
    cmdImportFromOutlook = pushButton(this, "cmdImportFromOutlook", QStringLiteral("Outlook Monthly Import"),
                                      QRect(2, 624, 156, 26));
    connect(cmdExport2Outlook, &QPushButton::clicked, this, [this] { cmdExport2Outlook_Click(); });
    connect(cmdImportFromOutlook, &QPushButton::clicked, this, [this] { cmdImportFromOutlook_Click(); });
    pbarCalImport = new QProgressBar(this);
    pbarCalImport->setObjectName(QStringLiteral("pbarCalImport"));
    pbarCalImport->setGeometry(QRect(2, 654, 156, 14));
    pbarCalImport->hide();

    frmeTasks = frame(this, "frmeTasks", QStringLiteral("Task List"), QRect(412, 600, 330, 136));
    lvwAct = tree(frmeTasks, "lvwAct", QRect(6, 18, 282, 112),
                  QStringLiteral("Right click to Complete Task, Left click to Open Task"));
    lvwAct->setColumnCount(2);
    lvwAct->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Task")});
    lvwAct->setHeaderHidden(false);
    lvwAct->setRootIsDecorated(false);
    lvwAct->setIndentation(0);
    lvwAct->setColumnWidth(0, 78);
    lvwAct->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdNewTask = imageButton(frmeTasks, "cmdNewTask", QStringLiteral("calnewtask"), QStringLiteral("New"),
                             QRect(292, 18, 32, 32), QStringLiteral("New Task"));

    frmeTaskStat = frame(this, "frmeTaskStat", QStringLiteral("Activity Stats"), QRect(746, 600, 272, 136));
    Label10 = caption(frmeTaskStat, "Label10", QStringLiteral("Total"), QRect(6, 16, 84, 16));
    Label11 = caption(frmeTaskStat, "Label11", QStringLiteral("Month of "), QRect(94, 16, 90, 16));
    // "Month of September" is wider than its box in the windows' font: one point smaller fits.
    QFont monthFont = Label11->font();
    monthFont.setPointSizeF(monthFont.pointSizeF() - 1);
    Label11->setFont(monthFont);
    Label12 = caption(frmeTaskStat, "Label12", QStringLiteral("No date"), QRect(188, 16, 80, 16));
    txtTotals = totalsBox(frmeTaskStat, "txtTotals", QRect(6, 34, 84, 96), narrowFont(8));
    txtMonthly = totalsBox(frmeTaskStat, "txtMonthly", QRect(94, 34, 90, 96), narrowFont(8));
    txtNoDate = totalsBox(frmeTaskStat, "txtNoDate", QRect(188, 34, 80, 96), narrowFont(8));
}

void frmEvCal::fillTasks() {
    Totals all;
    Totals month;
    Totals undated;
    lvwAct->clearNodes();
    EventImageList::Icons icons;
    const QDate today = platform::today();

    for (int i = 1; i <= eventCount; ++i) {
        const ZQevent& e = calEvents[i];
        const QDate d = e.eventDate;
        if (e.eventType != QLatin1String("Task")) {
            ++all.events;
            if (d.month() == shownMonth && d.year() == shownYear) ++month.events;
            continue;
        }
        ++all.tasks;
        const bool completed = e.complete == QLatin1String("Complete");
        // Overdue: a date before today; the no-date value never is.
        const bool overdue = d != kNoDate && d < today;
        const QString state = completed ? QStringLiteral("completed")
                              : overdue ? QStringLiteral("overdue")
                                        : QStringLiteral("due");
        const QString key = QString::number(e.eventKey);
        if (d != kNoDate && d.year() == shownYear && d.month() == shownMonth) {
            QTreeWidgetItem* row =
                lvwAct->addNode(static_cast<QTreeWidgetItem*>(nullptr), QStringLiteral("A") + key,
                                QStringLiteral("%1/%2").arg(d.month()).arg(d.day()));
            row->setIcon(0, icons.icon(state));
            row->setData(0, KeyedTree::ImageKeyRole, state);
            row->setText(1, e.eventName);
            row->setData(1, KeyedTree::KeyRole, QStringLiteral("S") + key);
            row->setCheckState(0, completed ? Qt::Checked : Qt::Unchecked);
            month.count(state);
            ++month.tasks;
        } else if (d == kNoDate) {
            const QString undatedState = completed ? QStringLiteral("completed") : QStringLiteral("due");
            QTreeWidgetItem* row =
                lvwAct->addNode(static_cast<QTreeWidgetItem*>(nullptr), QStringLiteral("A") + key, QString());
            row->setIcon(0, icons.icon(undatedState));
            row->setData(0, KeyedTree::ImageKeyRole, undatedState);
            row->setText(1, e.eventName);
            row->setData(1, KeyedTree::KeyRole, QStringLiteral("S") + key);
            row->setCheckState(0, Qt::Unchecked);
            undated.count(undatedState);
            ++undated.tasks;
        }
        all.count(state);
    }

    if (selectedTaskKey != 0)
        if (QTreeWidgetItem* row = lvwAct->node(QStringLiteral("A%1").arg(selectedTaskKey))) {
            lvwAct->setCurrentItem(row);
            row->setSelected(true);
        }

    txtTotals->setPlainText(all.fiveLines());
    Label11->setText(QStringLiteral("Month of ") + txtMonth->text());
    txtMonthly->setPlainText(month.fiveLines());
    txtNoDate->setPlainText(QStringLiteral("Tasks:  %1\r\n--Due:  %2\r\n--Completed:  %3")
                                .arg(undated.tasks)
                                .arg(undated.due)
                                .arg(undated.completed));
}

void frmEvCal::openTask(int index, int /*key*/) {
    if (index < 1 || index > eventCount) return;
    const ZQevent& t = calEvents[index];
    selectedEvent = index;
    newEntry = false;
    openItemKey = t.eventKey;
    frmeEventData->setTitle(t.eventDate == kNoDate ? QStringLiteral("No Date")
                                                   : DateText::shortDate(t.eventDate));
    clearEditor();
    txtEvName->setText(t.eventName);
    txtEvDescription->setText(t.eventDescription);
    txtEvTimeS->setText(t.eventTime);
    if (!t.eventTime.isEmpty()) showTimes(t);
    // The reminder is the task's own, with or without a time: the save stores what the switch shows.
    showReminder(t);
    eventMedium = t.medium;
    imgEventType->setPictureKey(getIcn(t.eventName));
    imgFormat->setPictureKey(getIcn(t.medium));
    if (t.eventType == QLatin1String("Task")) imgEventType->setPictureKey(imgTask->pictureKey());
    if (t.complete == QLatin1String("Complete")) {
        imgEventType->setPictureKey(imgComplete->pictureKey());
        chkComplete->setChecked(true);
        chkComplete->setText(QStringLiteral("Complete"));
    }
    // Shown, at the task's fixed place, only while its row exists.
    if (!showStoredLinks(t.eventKey)) return;
    chkTask->setChecked(true);
    moveEditor(2520, 8400);
}

void frmEvCal::createTask() {
    startUndatedItem(true);
}

void frmEvCal::cmdNewTask_Click() {
    createTask();
    chkTask->setChecked(true);
}

void frmEvCal::taskListReleased(const QMouseEvent* release) {
    lvwAct_MouseUp(release->button());
    if (release->button() == Qt::LeftButton && frmeEventData->isVisible())
        new SecondClickGuard(frmeEventData, release->timestamp());
}

void frmEvCal::lvwAct_MouseUp(Qt::MouseButton button) {
    const QList<QTreeWidgetItem*> selected = lvwAct->selectedItems();
    if (selected.isEmpty()) return;
    QTreeWidgetItem* row = selected.first();
    const int key = KeyedTree::key(row).mid(1).toInt();
    if (button == Qt::LeftButton) {
        selectedTaskKey = key;
        int index = 0; // the last loaded entry with the key
        for (int i = 1; i <= eventCount; ++i)
            if (calEvents[i].eventKey == key) index = i;
        if (index == 0) return;
        openTask(index, selectedTaskKey);
        txtEvName->setText(calEvents[index].eventName);
        txtEvDescription->setText(calEvents[index].eventDescription);
    } else if (button == Qt::RightButton) {
        selectedTaskKey = key;
        const bool done = KeyedTree::imageKey(row) != QLatin1String("completed");
        // The picture changes first; the row follows it, and the list is drawn anew from the table.
        const QString state = done ? QStringLiteral("completed") : QStringLiteral("due");
        row->setIcon(0, EventImageList::Icons().icon(state));
        row->setData(0, KeyedTree::ImageKeyRole, state);
        EventStore(globalZQ::data()).setTaskComplete(key, done);
        loadEvents();
        fillTasks();
    }
}
