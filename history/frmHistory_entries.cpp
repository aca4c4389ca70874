// Loading the window and showing the entries: the contact's summary, the list, the entry frame.
#include "data/DateText.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "history/frmHistory.h"
#include "platform/Environment.h"
#include "shell/KeyedTree.h"
#include "shell/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// Serves as both the row's text and its key; it cannot clash with an entry, whose key begins with
// "Hist".
const QString kNewRow = QStringLiteral("<New>");

// Adding items to an empty box selects the first one, so the index is put back to -1 and the edit
// text cleared. Otherwise "Non-transient" or "Phone" would look like a choice the user had made.
void fill(QComboBox* box, const QStringList& entries) {
    box->clear();
    box->addItems(entries);
    box->setCurrentIndex(-1);
    box->clearEditText();
}

// The contact's best media: one word, trailing blank included, for each flag "1" of BestMedium.
QString bestMediumText(const QString& flags) {
    // The order is the meaning: the word at place i belongs to the flag at place i. Flags
    // "10010000" give "Phone Email ".
    static const char* const words[] = {"Phone ", "Fax ",  "Post ",  "Email ",
                                        "Mtg ",   "Appt ", "Other ", "None "};
    QString text;
    // Bounded on both sides, so a short or empty flag text is fine and characters after the eighth
    // are ignored.
    for (int i = 0; i < 8 && i < flags.size(); ++i)
        if (flags.at(i) == QLatin1Char('1')) text += QString::fromLatin1(words[i]);
    return text;
}
} // namespace

void frmHistory::showText(QComboBox* box, const QString& text) {
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The index goes first because changing it replaces the edit text. For a text not in the list
    // it becomes -1, and setEditText then puts the stored wording in, so Update later reads back
    // the same value.
    box->setCurrentIndex(index);
    box->setEditText(text);
}

void frmHistory::Form_Load() {
    using namespace globalZQ;
    m_contactKey = currentContactKey;
    m_company = currentCompany;
    const int key = m_contactKey;
    if (opLogging) operationLog().AddLog(QStringLiteral("Open Contact History for ") + QString::number(key));
    // fillHistoryList only ever shows the flag, so it has to be hidden before that call.
    Image1->hide();

    fill(cmbLength, {"Non-transient", "Instant", "1 min", "5 min", "10 min", "15 min", "30 min", "45 min",
                     "1 hr", "1.5 hr", "2 hr", "2.5 hr", "3 hr", ">3 hrs"});
    fill(cmbMedium, {"Phone", "Inst Message", "Conference Call", "Fax", "Post", "Email", "Meeting",
                     "Appointment", "Other"});
    fill(cmbReturn, {"Will Contact Me", "Follow-up", "No Contact", "Other"});
    fill(cmbEventType, {"Interview", "Interview Follow-up", "Status Inquiry", "Referral", "Contact Inquiry",
                        "Networking Event", "Other Event"});
    cmdUpdateOutlook->setEnabled(outlookPresent);

    dataZQ& db = globalZQ::data();
    lblContactName->setText(db.getContactByKey(key, 0));

    // The address is the row the contact's own row names: a namesake's is never shown.
    const RecordsetPtr contact = db.getContactDataByKey(key);
    RecordsetPtr address;
    // Without a contact row the address stays null, and the field helper below then gives empty
    // text for every column.
    if (contact) address = db.getAddress(contact->nzInt(QStringLiteral("AddressKey")));
    // The helper reads the current row and never moves, so the set is placed on its first row
    // once, here.
    if (address && !address->isEmpty()) address->moveFirst();
    const auto field = [&address](const char* column) {
        return address && !address->eof() ? address->nzText(QString::fromLatin1(column)) : QString();
    };
    // Gives three lines, the last one like "Springfield, IL 62701". The separators are added even
    // when the fields are empty.
    txtAddress->setPlainText(field("Address1") + kCrLf + field("Address2") + kCrLf + field("City") +
                             QStringLiteral(", ") + field("State") + QLatin1Char(' ') + field("Zip"));
    lblPhone1->setText(QStringLiteral("P1:") + field("Phone1"));
    lblPhone2->setText(QStringLiteral("P2:") + field("Phone2"));
    lblFax->setText(QStringLiteral("F:") + field("Fax"));
    lblEmail->setText(field("Email1"));
    contactEmail1 = field("Email1");
    // Kept in a member only; unlike the first e-mail address it has no label in this window.
    contactEmail2 = field("Email2");
    lblURL->setText(field("URL1"));

    // With no contact row these labels keep the empty text they were built with.
    if (contact) {
        lblLastContact->setText(contact->nzText(QStringLiteral("LastContact")));
        lblTitle->setText(contact->nzText(QStringLiteral("Title")));
        lblBestTime->setText(contact->nzText(QStringLiteral("ContactTime")));
        lblBestMedium->setText(bestMediumText(contact->nzText(QStringLiteral("BestMedium"))));
        lblCompanyContacts->setText(
            QStringLiteral("Contacts:") +
            QString::number(db.getContactCountByCompanyKey(contact->nzInt(QStringLiteral("CompanyKey")))));
    }

    // Columns 1 and 4 are left out because buildContactArea has already made them wider. The last
    // column also stretches to fill the remaining width.
    for (const int column : {0, 2, 3, 5, 6})
        lvwHistory->setColumnWidth(column, Twips::px(800));
    fillHistoryList(key, 0);
    // Loading is not a change: a window opened and closed untouched must not write anything.
    historyChanged = false;
    // Leaves currentEntry at 0, so typing into the blank frame and pressing Update adds an entry.
    clearEntry();
    m_busy.emplace();
}

// A count of 0 means "read from the database", not "show nothing". The commands never pass it by
// accident: Update passes at least 1, and Remove refuses the first entry, so one always remains
// and unsaved changes are not replaced by a reload.
void frmHistory::fillHistoryList(int contactKey, int count) {
    if (count == 0) {
        // One query gives every entry, in the order of contact date and running number.
        historyEntries = {History()};
        if (const RecordsetPtr rows = globalZQ::data().getHistoryByContactKeyCnt(contactKey);
            rows && !rows->isEmpty())
            for (rows->moveFirst(); !rows->eof(); rows->moveNext())
                historyEntries << History::fromRow(*rows);
        // Slot 0 is not counted: three rows make a list of four and a count of 3.
        count = entryCount = static_cast<int>(historyEntries.size()) - 1;
    }
    lblContactCount->setText(QStringLiteral("History:") + QString::number(count));

    lvwHistory->clearNodes();
    for (int i = 1; i <= count; ++i) {
        const History& h = entry(i);
        // The row is keyed by the entry's HistKey; for contact 12 the third entry added here has
        // "Hist12-3". Remove renumbers the entries that move up, which keeps the keys in step with
        // their slots.
        QTreeWidgetItem* row = lvwHistory->addNode(nullptr, QStringLiteral("Hist") + h.HistKey,
                                                   DateText::shortDate(h.ContactDate));
        row->setText(1, h.topic);
        row->setText(2, h.medium);
        row->setText(3, h.Length);
        row->setText(4, h.Location);
        row->setText(5, DateText::shortDate(h.NextCall));
        row->setText(6, h.ReturnCall);
    }
    // The follow-up marker: the last entry's next call has passed. A contact without entries has none.
    if (count > 0 && QDateTime(entry(count).NextCall, QTime(0, 0)) < platform::now()) Image1->show();
    lvwHistory->addNode(nullptr, kNewRow, kNewRow);
    // currentEntry counts from 1 and tree rows from 0. The upper limit includes the "<New>" row:
    // after the last of three entries is removed, currentEntry 3 falls on "<New>".
    if (currentEntry > 0 && currentEntry <= lvwHistory->topLevelItemCount())
        lvwHistory->setCurrentItem(lvwHistory->topLevelItem(currentEntry - 1));
}

void frmHistory::lvwHistory_ItemClick(QTreeWidgetItem* item) {
    // indexOfTopLevelItem counts from 0, so the first row gives slot 1. "<New>" gives entryCount +
    // 1, which is how Update knows to add an entry.
    currentEntry = lvwHistory->indexOfTopLevelItem(item) + 1;
    if (currentEntry > entryCount) {
        clearEntry();
        return;
    }
    const History& h = entry(currentEntry);
    txtTopic->setText(h.topic);
    txtDetails->setPlainText(h.Details);
    txtLocation->setText(h.Location);
    showText(cmbMedium, h.medium);
    showText(cmbLength, h.Length);
    showText(cmbReturn, h.ReturnCall);
    DTPContact->setDate(h.ContactDate);
    // Must follow the contact date, whose change handler copies itself into this picker. In the
    // other order, a contact on 3 May with a next call on 10 May would show 3 May twice.
    dtpNextCall->setDate(h.NextCall);
    // Any text other than empty or "0" ticks the box; Update stores just "1" or "0".
    chkDoxGiven->setChecked(!h.DocXfer.isEmpty() && h.DocXfer != QLatin1String("0"));
}

// Leaves currentEntry and the event type alone, so it can serve both the first load and a click on
// "<New>".
void frmHistory::clearEntry() {
    txtTopic->clear();
    txtDetails->clear();
    for (QComboBox* box : {cmbMedium, cmbLength, cmbReturn})
        showText(box, QString());
    DTPContact->setDate(platform::today());
    // Set after the contact date for the same reason as in lvwHistory_ItemClick; otherwise it
    // would end up as today.
    dtpNextCall->setDate(platform::today().addDays(1));
    txtLocation->clear();
    chkDoxGiven->setChecked(false);
}

void frmHistory::DTPContact_Change() {
    // Overwrites a next-call date the user had already picked, so the follow-up date is best
    // chosen after the contact date.
    dtpNextCall->setDate(DTPContact->date());
}
