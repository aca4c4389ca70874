/*
 * Builds the calendar window and runs its life cycle, from construction through the first
 * activation to closing. The constructor creates the controls, connects them and draws an empty
 * month; events are read only after the first show, when Form_Activate fills the grid and carries
 * out what the caller asked for. Mouse events of watched widgets pass through eventFilter, which
 * hands them to the link, paging, task and day cell handlers. Closing goes through done, which
 * releases the busy hold.
 */
#include "calendar/frmEvCal.h"

#include "data/SettingNames.h"
#include "data/SettingValues.h"
#include "data/dataZQ.h"
#include "platform/Environment.h"
#include "shell/HelpContext.h"
#include "shell/KeyedTree.h"
#include "shell/Twips.h"

#include <QEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

frmEvCal::frmEvCal(QWidget* owner, ScreenHost* host) : QDialog(owner), m_host(host) {
    // Load: the reminder scan stays idle while the calendar is open.
    m_busy.emplace();
    setObjectName(QStringLiteral("frmEvCal"));
    setWindowTitle(QStringLiteral("Calendar"));
    setModal(true);
    resize(1024, 740); // the size it has when it is not maximised
    setWindowState(windowState() | Qt::WindowMaximized);

    buildGrid();
    buildStats();
    buildTasks();
    buildEditor();
    buildPickers();
    buildLists();
    connectEditing();
    connectLinks();
    connectDragging();
    HelpContext::setAll(this, HelpTopics::Calendar);

    clearCal();
    cmdImportFromOutlook->setEnabled(globalZQ::outlookPresent);
    cmdExport2Outlook->setEnabled(globalZQ::outlookPresent);

    monthCalc.setMonth(platform::today());
    shownMonth = monthCalc.Today.month();
    shownYear = monthCalc.Today.year();
    drawMonth();
    TimerCal->setInterval(1500);
}

frmEvCal::~frmEvCal() = default;

void frmEvCal::buildLists() {
    lstTime = new QListWidget(this);
    lstTime->setObjectName(QStringLiteral("lstTime"));
    // Yields 24 entries, from "1:00" and "1:30" up to "12:00" and "12:30"; the half-day is not
    // part of the text.
    for (int hour = 1; hour <= 12; ++hour)
        lstTime->addItems({QStringLiteral("%1:00").arg(hour), QStringLiteral("%1:30").arg(hour)});
    lstRemind = new QListWidget(this);
    lstRemind->setObjectName(QStringLiteral("lstRemind"));
    for (int n = 1; n <= 12; ++n)
        lstRemind->addItem(QStringLiteral("%1 hrs").arg(n));
    for (int n = 1; n <= 10; ++n)
        lstRemind->addItem(QStringLiteral("%1 dys").arg(n));
    for (int n = 1; n <= 4; ++n)
        lstRemind->addItem(QStringLiteral("%1 wks").arg(n));
    for (QListWidget* list : {lstTime, lstRemind}) {
        list->setGeometry(Twips::rect(0, 0, 900, 1500));
        list->hide();
    }

    TimerCal = new QTimer(this);
    TimerCal->setObjectName(QStringLiteral("TimerCal"));
}

void frmEvCal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The activation's work runs after the show, once the window is on the screen.
    if (!m_activationQueued) {
        m_activationQueued = true;
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
    }
}

void frmEvCal::Form_Activate() {
    if (m_activated) return;
    m_activated = true;

    // An empty setting leaves the current showComplete as it is.
    const QString value = globalZQ::data().getStatusValue(SettingNames::ShowComplete, false);
    if (!value.trimmed().isEmpty()) {
        // The options window stores "1" or "0"; a Boolean word reads as such.
        if (value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            globalZQ::showComplete = true;
        else if (value.trimmed().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            globalZQ::showComplete = false;
        else
            globalZQ::showComplete = SettingValues::leadingNumber(value) != 0;
    }

    clearCal();
    drawMonth();
    loadEvents();
    fillEvents();
    fillTasks();
    // Must follow loadEvents, since opening by key needs the loaded rows. Both requests are zero
    // by default, which leaves the window just browsing.
    if (openEventKey > 0) openEventByKey(openEventKey);
    if (historyEventFlag > 0) createHistoryEvent();
}

void frmEvCal::done(int result) {
    // The hold is given back before the dialog ends, so the reminder scan need not wait for this
    // object's destruction.
    Form_Unload();
    QDialog::done(result);
}

void frmEvCal::Form_Unload() {
    m_busy.reset();
}

// Without a parameter this is not Qt's close handler: it hides the editor and its lists while the
// window stays open.
void frmEvCal::closeEvent() {
    frmeEventData->hide();
    frmeImg->hide();
    lstRemind->hide();
    lstTime->hide();
}

void frmEvCal::cmdReturn_Click() {
    closeEvent();
}

bool frmEvCal::eventFilter(QObject* watched, QEvent* event) {
    // Links and paging come first, and an event they consume goes no further.
    if (linkEvent(watched, event) || pagingEvent(watched, event)) return true;
    if (watched == lvwAct->viewport() && event->type() == QEvent::MouseButtonRelease)
        taskListReleased(static_cast<QMouseEvent*>(event));
    // A double-click on the editor's frame itself, not on a control on it.
    if (watched == frmeEventData && event->type() == QEvent::MouseButtonDblClick &&
        !frmeEventData->childAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        frmeEventData_DblClick();
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A double-click anywhere in a day cell, on an item or not.
        for (int i = 0; i < lvwDay.size(); ++i)
            if (watched == lvwDay[i]->viewport()) {
                lvwDay_DblClick(i);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}
