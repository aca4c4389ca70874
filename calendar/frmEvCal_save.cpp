// Saving the item open in the editor as a new Event row, and deleting it.
#include "calendar/frmEvCal.h"

#include "calendar/EventStore.h"
#include "data/DateText.h"
#include "data/dataZQ.h"
#include "platform/Environment.h"
#include "shell/msgE.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {
const QString kNoDateCaption = QStringLiteral("No Date");
const QString kNetworking = QStringLiteral("Networking Event");
constexpr int kAnswerNo = 7;
} // namespace

void frmEvCal::redraw() {
    clearCal();
    drawMonth();
    loadEvents();
    fillEvents();
    fillTasks();
}

bool frmEvCal::saveEvent() {
    // The item's date is the one its editor shows: a task's chosen date, an event's day. A click on
    // another day of the grid while the editor is open does not move the item there.
    const QString caption = frmeEventData->title();
    QDate date;
    int day = 0;
    if (caption != kNoDateCaption) {
        date = DateText::parseDate(caption);
        if (!date.isValid() && selectedDay != 0) date = QDate(shownYear, shownMonth, selectedDay);
        if (date.isValid()) day = date.day();
    }

    EventRow row;
    row.event = txtEvName->text();
    row.eventDate = date.isValid()
                        ? QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year())
                        : DateText::kNoDate;
    row.eventTime = txtEvTimeS->text();
    const QString startHalf = optStAM->isChecked() ? QStringLiteral("AM") : QStringLiteral("PM");
    const QString endHalf = optEnAM->isChecked() ? QStringLiteral("AM") : QStringLiteral("PM");
    row.eventDuration = durationBetween(txtEvTimeS->text(), txtEvTimeN->text(), startHalf, endHalf);
    row.ampm = startHalf;
    row.reminder1 = reminderOn() ? QString::number(parseRemind(txtRemind->text())) : QStringLiteral("0");
    row.reminder2 = QStringLiteral("0");
    row.description = txtEvDescription->text();
    row.medium = eventMedium;
    const bool task = chkTask->isChecked() || txtEvTimeS->text().isEmpty();
    row.eventType = task ? QStringLiteral("Task") : QStringLiteral("Event");
    row.complete = !chkComplete->isChecked() ? QString()
                   : task                    ? QStringLiteral("Complete")
                                             : QStringLiteral("OkEvent");

    // The links are the keys the editor keeps beside the names it shows; a networking event has none.
    QString company = lblCompany->text();
    QString contact = lblContact->text();
    QString position = lblPosition->text();
    if (row.event == kNetworking) {
        company = kNetworking;
        contact.clear();
        position.clear();
    }
    std::optional<PlaceholderPosition> placeholder;
    if (company != kNetworking && !company.isEmpty()) {
        row.companyKey = companyLinkKey;
        row.contactKey = contact.isEmpty() || contact == QLatin1String("Contact") ? 0 : contactLinkKey;
        row.positionKey = position.isEmpty() ? 0 : positionLinkKey;
        // Asked before anything is written, so the answer cannot leave half a save behind.
        if (position.isEmpty() &&
            msgE(this,
                 QStringLiteral("There are no positions for this company and contact.\r\n"
                                "Would you like to generate a placeholder position?"),
                 4) != kAnswerNo) {
            const QDateTime now = platform::now();
            placeholder = PlaceholderPosition{
                QStringLiteral("Position") + QString::number(now.time().msecsSinceStartOfDay() / 1000),
                DateText::shortDate(now.date()),
                row.contactKey == 0 ? QString() : QString::number(row.contactKey), row.companyKey};
        }
    }

    const std::optional<EventStore::Saved> saved =
        EventStore(globalZQ::data()).save(row, newEntry ? 0 : openItemKey, placeholder);
    if (!saved) return false;

    if (placeholder) position = placeholder->title;
    setLinks(company, row.companyKey, contact, row.contactKey, position, saved->positionKey);
    // The editor now holds the stored row: a later step deletes nothing else.
    openItemKey = saved->eventKey;
    newEntry = false;
    selectedDay = day;
    // The calendar turns to the saved date, or to today for an item without one.
    const QDate month = date.isValid() ? date : platform::today();
    monthCalc.setMonth(month);
    shownMonth = month.month();
    shownYear = month.year();
    redraw();
    if (historyEventFlag == 1) historyEventFlag = 2;
    return true;
}

void frmEvCal::cmdAdd1_Click() {
    if (!saveEvent()) return; // the editor stays open with what was typed
    if (historyEventFlag == 2)
        accept(); // the history event is stored: the window that asked for it gets on
    else
        closeEvent();
}

void frmEvCal::cmdRemove1_Click() {
    if (msgE(this, QStringLiteral("Are you sure you want to delete this entry?"), 4,
             QStringLiteral("Delete Event")) == kAnswerNo)
        return;
    // An item never saved has no row: deleting it only puts the editor away.
    if (openItemKey <= 0) {
        closeEvent();
        return;
    }
    if (!EventStore(globalZQ::data()).remove(openItemKey)) return;
    openItemKey = 0;
    redraw();
}
