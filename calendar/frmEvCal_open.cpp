// Opening a stored event in the editor beside its day, and starting new events: on a day, or pre-filled
// from the contact history.
#include "calendar/frmEvCal.h"

#include "calendar/PictureBox.h"
#include "data/DateText.h"
#include "data/Recordset.h"
#include "data/SettingValues.h"
#include "data/dataZQ.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The picker slot of a history event's type word and of its medium word; -1 for any other word.
int slotOf(const QString& word, std::initializer_list<const char*> words) {
    // Slots count from 0 in the order of the list, so "Referral" among the event types is 3. The
    // lists must keep the picker's order, and the comparison is exact, including upper and lower
    // case.
    int slot = 0;
    for (const char* w : words) {
        if (word == QLatin1String(w)) return slot;
        ++slot;
    }
    return -1;
}
} // namespace

// The month is redrawn and the events are loaded again even when the key turns out to have no row.
// The stored row serves only as a check that the event exists; what is opened comes from
// calEvents.
void frmEvCal::openEventByKey(int key) {
    RecordsetPtr row = globalZQ::data().getEventByKey(key);
    clearCal();
    drawMonth();
    loadEvents();
    fillEvents();
    fillTasks();
    // A key with no stored row, or none among the loaded rows, opens nothing.
    if (!row || row->isEmpty()) return;
    // calEvents is counted from 1, which leaves 0 free to mean that nothing was found.
    int index = 0;
    for (int i = 1; i <= eventCount; ++i)
        if (calEvents[i].eventKey == key) {
            index = i;
            break;
        }
    if (index == 0) return;
    selectedEvent = index;
    const QDate date = calEvents[index].eventDate;
    goToMonth(date);
    // The editor's date is the event's own day, whatever cell was clicked before.
    selectedDay = date.day();
    const int cell = cellOfDay(date.day());
    openEvent(cellTop(cell) + kCellHeight, cell, selectedEvent);
}

// Fills the editor from the loaded event, while the links are read from the database by
// showStoredLinks. That call comes last because it is also what shows the editor, so the user sees
// it already filled.
void frmEvCal::openEvent(int top, int cellIndex, int eventIndex) {
    // Also catches the 0 that a click handler gets from a key without a number.
    if (eventIndex < 1 || eventIndex > eventCount) return;
    const ZQevent& e = calEvents[eventIndex];
    newEntry = false;
    openItemKey = e.eventKey;
    if (selectedDay == 0) selectedDay = e.eventDate.day();
    placeEditor(top, cellIndex);
    clearEditor();

    txtEvName->setText(e.eventName);
    txtEvDescription->setText(e.eventDescription);
    txtEvTimeS->setText(e.eventTime);
    showTimes(e);
    showReminder(e);

    eventMedium = e.medium;
    imgEventType->setPictureKey(getIcn(e.eventName));
    imgFormat->setPictureKey(getIcn(e.medium));
    // Later pictures replace earlier ones: a task hides the picture of the medium, and "Complete"
    // hides both. "OkEvent" leaves the picture alone and ticks the box instead.
    if (e.eventType == QLatin1String("Task")) imgFormat->setPictureKey(imgTask->pictureKey());
    if (e.complete == QLatin1String("Complete")) imgFormat->setPictureKey(imgComplete->pictureKey());
    if (e.complete == QLatin1String("OkEvent")) {
        chkComplete->setText(QStringLiteral("Complete"));
        chkComplete->setChecked(true);
    }
    showStoredLinks(e.eventKey);
}

void frmEvCal::showTimes(const ZQevent& e) {
    // Setting a start button on makes the end button follow it first.
    if (e.ampm == QLatin1String("AM"))
        optStAM->setChecked(true);
    else
        optStPM->setChecked(true);
    const QString end = getEndTime(e.eventTime, e.eventDuration, e.ampm);
    const qsizetype slash = end.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        // The character before the slash is dropped as well: "1:30 /PM" has its slash at 5, so the
        // time is the first 4 characters, "1:30", and the rest is "PM". Without a slash the end
        // time is left as clearEditor set it.
        txtEvTimeN->setText(end.left(slash - 1));
        if (end.mid(slash + 1) == QLatin1String("AM"))
            optEnAM->setChecked(true);
        else
            optEnPM->setChecked(true);
    }
}

void frmEvCal::showReminder(const ZQevent& e) {
    // The stored reminder is read as hours and rounded to a whole number, so 1.5 becomes 2 and 0.4
    // becomes 0, which counts as no reminder and leaves the controls untouched.
    const int hours = qRound(SettingValues::leadingNumber(e.reminder1));
    txtRemind->setText(formatRemind(hours));
    if (hours > 0) {
        imgReminder->setPictureKey(QStringLiteral("Reminder"));
        txtRemind->setEnabled(true);
        cmdRemindList->setEnabled(true);
    }
}

bool frmEvCal::showStoredLinks(int eventKey) {
    RecordsetPtr row = globalZQ::data().getEventByKey(eventKey);
    if (!row || row->isEmpty()) return false; // the row is gone: the editor stays hidden
    row->moveFirst();
    const int companyKey = row->nzInt(QStringLiteral("CompanyKey"));
    const int contactKey = row->nzInt(QStringLiteral("ContactKey"));
    const int positionKey = row->nzInt(QStringLiteral("PositionKey"));
    dataZQ& db = globalZQ::data();
    const QString company =
        companyKey == 0 ? QStringLiteral("Networking Event") : db.getCompanyNameByKey(companyKey, 1);
    const QString contact = contactKey != 0 ? db.getContactByKey(contactKey, 1) : QString();
    QString position;
    if (positionKey != 0)
        if (RecordsetPtr p = db.getPositionByKey(positionKey)) position = p->nzText(QStringLiteral("Title"));
    // A link whose row is gone shows no name and keeps no key.
    setLinks(company, company.isEmpty() ? 0 : companyKey, contact, contact.isEmpty() ? 0 : contactKey,
             position, position.isEmpty() ? 0 : positionKey);
    frmeEventData->show();
    frmeEventData->raise();
    return true;
}

// Sets each name together with its key. The two must change together, because Image1_MouseUp
// checks the name shown but opens the contact by its key.
void frmEvCal::setLinks(const QString& company, int companyKey, const QString& contact, int contactKey,
                        const QString& position, int positionKey) {
    lblCompany->setText(company);
    lblContact->setText(contact);
    lblPosition->setText(position);
    companyLinkKey = companyKey;
    contactLinkKey = contactKey;
    positionLinkKey = positionKey;
}

// A new item is marked by newEntry with openItemKey at 0, where openEvent sets the key of the
// stored event.
void frmEvCal::createEvent(int top, int cellIndex) {
    newEntry = true;
    openItemKey = 0;
    eventMedium.clear(); // a new item never takes the medium of the item shown before
    placeEditor(top, cellIndex);
    clearEditor();
    frmeEventData->show();
    frmeEventData->raise();
}

void frmEvCal::startUndatedItem(bool task) {
    newEntry = true;
    openItemKey = 0;
    eventMedium.clear();
    // The export compares the title with this exact text to recognise an item without a date.
    frmeEventData->setTitle(QStringLiteral("No Date"));
    clearEditor();
    setLinks(QString(), 0, QString(), 0, QString(), 0);
    chkTask->setChecked(task);
    moveEditor(2520, 8400);
    frmeEventData->show();
}

// Starts an undated item and then fills it from historyData: H0 to H2 are company, contact and
// position, H3 the type, H4 the description, H5 the date and H6 the medium.
void frmEvCal::createHistoryEvent() {
    const auto h = [this](int n) { return historyData.value(QStringLiteral("H%1").arg(n)).toString(); };
    startUndatedItem(false);

    // The links, looked up once by the names the history window gives.
    const QString company = h(0);
    const QString contact = h(1);
    const QString position = h(2);
    const QString none = QStringLiteral("NONE");
    dataZQ& db = globalZQ::data();
    const auto contactKeyOf = [&] {
        // The name is split at its first blank: "First Middle Last" gives "First" and "Middle
        // Last", and a single word is passed with an empty second part.
        const qsizetype blank = contact.indexOf(QLatin1Char(' '));
        return db.getContactKey(blank < 0 ? contact : contact.left(blank),
                                blank < 0 ? QString() : contact.mid(blank + 1), company, true);
    };
    // The position is linked only when the type does not start with "net", in any case, and the
    // position is not "NONE". Failing that, company and contact are linked if both are given;
    // otherwise the item becomes a networking event without links.
    if (h(3).left(3).toLower() != QLatin1String("net") && position != none)
        setLinks(company, db.getCompanyKey(company, true), contact, contactKeyOf(), position,
                 db.getPositionKey(position, company, true));
    else if (company != none && contact != none)
        setLinks(company, db.getCompanyKey(company, true), contact, contactKeyOf(), QString(), 0);
    else
        setLinks(QStringLiteral("Networking Event"), 0, QString(), 0, QString(), 0);

    // imgMedium_Click takes the choice for both the type and the medium, so each choice has to
    // follow the click on its own picture. A word outside the list makes no choice.
    imgEventType_Click();
    const int type = slotOf(h(3), {"Interview", "Interview Follow-up", "Status Inquiry", "Referral",
                                   "Contact Inquiry", "Networking Event", "Other Event"});
    if (type >= 0) imgMedium_Click(type);
    imgFormat_Click();
    const int medium = slotOf(h(6), {"Phone", "Internet", "Conference Call", "Post", "Meeting", "Other"});
    if (medium >= 0) imgMedium_Click(medium);

    txtEvDescription->setText(h(4));
    const QVariant dateValue = historyData.value(QStringLiteral("H5"));
    QDate date = dateValue.metaType().id() == QMetaType::QDate ? dateValue.toDate()
                 : dateValue.metaType().id() == QMetaType::QDateTime
                     ? dateValue.toDateTime().date()
                     : DateText::parseDate(dateValue.toString());
    // A missing or unreadable date falls back on the one already in the date box.
    if (!date.isValid()) date = dtEvTsk->date();
    {
        // The signals are held back so that the change is handled once, by the direct call below.
        // That call is needed in any case, since setDate signals nothing when the date stays the
        // same.
        const QSignalBlocker quiet(dtEvTsk);
        dtEvTsk->setDate(date);
    }
    dtEvTsk_Change();
    frmeEventData->raise();
}
