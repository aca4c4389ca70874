// The contact screen's selection and filling: the selector and its lists, showing one contact and
// emptying the screen.
#include "data/DateText.h"
#include "data/OpLog.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "records/RecordValues.h"
#include "records/ScreenHost.h"
#include "records/frmeContact.h"
#include "shell/KeyedTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <algorithm>

namespace {
// Names in the order of a sorted list box: letters compared without regard to case.
QStringList sorted(QStringList names) {
    // The stable sort keeps names that differ only in case, such as "adams" and "Adams", in the
    // order they came in.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

void fillSorted(QComboBox* box, const QStringList& names) {
    box->clear();
    box->addItems(sorted(names));
    // Adding items to an empty box makes the first one current, so the choice is taken back here.
    // Without this a freshly loaded list would look as if its first name had been picked.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}
} // namespace

void frmeContact::loadContactNames() {
    using namespace globalZQ;
    // Cleared before the company is tested, so a "<New>" company leaves the selector with no
    // entries at all, not even "<New>".
    cmbContacts->clear();
    // A company not yet stored has no contacts; the other-contact list keeps its entries.
    if (m_host.companySelectorText() == kNew) return;
    dataZQ& db = globalZQ::data();
    // A lookup that yields no list counts as an empty one, and the selector then offers "<New>"
    // alone.
    setContactNames(db.getContactNames(currentCompany).value_or(QStringList()));
    setOtherContactNames(db.getContactNames(currentCompany).value_or(QStringList()));
}

void frmeContact::cmbContacts_Click() {
    using namespace globalZQ;
    const QString text = cmbContacts->currentText();
    // Recorded before the lookup, so the name is kept even when no row is found and the keys below
    // become 0.
    currentContactName = text;
    if (text != kNew && !text.isEmpty()) {
        if (RecordsetPtr row = globalZQ::data().getContact(currentCompany, text); row && !row->eof()) {
            fillContactForm(*row);
            // fillContactForm sets only the contact key; the address key has to follow it here, or
            // it would still belong to the contact shown before.
            currentAddressKey = row->nzInt(QStringLiteral("AddressKey"));
        } else {
            // The name leads to no stored contact (the lookup has said so): the screen shows none, so
            // that no edit reaches the contact shown before.
            clearContactForm();
            currentContactKey = 0;
            currentAddressKey = 0;
        }
        return;
    }
    clearContactForm();
    txtFirst->setFocus();
}

void frmeContact::clearContactForm() {
    clearBoxes();
    globalZQ::addressChanged = false;
}

void frmeContact::clearContactStrings() {
    // Assigning a fresh value resets every field at once, including fields added to PendingAddress
    // later.
    m_pending = PendingAddress();
}

void frmeContact::clearBoxes() {
    for (QLineEdit* box :
         {txtFirst, txtMiddle, txtLast, txtContactTitle, txtDept, txtReportsTo, txtBestTimes, txtDTPicker1})
        box->clear();
    txtContactNotes->clear();
    tvwOtherContact->clearNodes();
    tvwDocument->clearNodes();
    for (QCheckBox* box : chk)
        box->setChecked(false);
    sldrQuality->setValue(0);
    sldrInfluence->setValue(0);
    // Bare captions mark an empty screen; a stored level of 0 reads "Quality: 0" instead.
    lblQuality->setText(QStringLiteral("Quality:"));
    lblInfluence->setText(QStringLiteral("Influence:"));
}

void frmeContact::fillContactForm(const Recordset& row) {
    if (globalZQ::opLogging)
        globalZQ::operationLog().AddLog(QStringLiteral("frmData - fillContactForm (Contact)"));
    dataZQ& db = globalZQ::data();
    globalZQ::currentContactKey = row.nzInt(QStringLiteral("ContactKey"));
    txtFirst->setText(row.nzText(QStringLiteral("FirstName")));
    txtMiddle->setText(row.nzText(QStringLiteral("Middle")));
    txtLast->setText(row.nzText(QStringLiteral("LastName")));
    txtContactTitle->setText(row.nzText(QStringLiteral("Title")));
    txtDept->setText(row.nzText(QStringLiteral("Department")));
    txtReportsTo->setText(row.nzText(QStringLiteral("ReportsTo")));
    txtBestTimes->setText(row.nzText(QStringLiteral("ContactTime")));
    txtContactNotes->setPlainText(row.nzText(QStringLiteral("Notes")));

    // A stored text that is no date is shown as it stands, so that the next save keeps it.
    const QString last = row.nzText(QStringLiteral("LastContact"));
    if (last.isEmpty() || last == DateText::kNoDate)
        txtDTPicker1->setText(kNoContact);
    else if (const QDate date = RecordValues::nullToDate(row.value(QStringLiteral("LastContact")));
             date.isValid())
        txtDTPicker1->setText(DateText::shortDate(date));
    else
        txtDTPicker1->setText(last);

    // The trees hold every key of their lists, each node with the key of the row it names.
    tvwDocument->clearNodes();
    const QStringList documents = RecordValues::csvParse(row.nzText(QStringLiteral("DocumentList")));
    for (int i = 0; i < documents.size(); ++i) {
        const int key = RecordValues::leadingNumber(documents.at(i));
        // The node key is only the position in the list, while the record key identifies the
        // document. A list holding 12 and 7 gives D1 with record key 12 and D2 with record key 7.
        QTreeWidgetItem* node = tvwDocument->addNode(QString(), QStringLiteral("D") + QString::number(i + 1),
                                                     db.getDocumentByKey(key));
        KeyedTree::setRecordKey(node, key);
    }
    tvwOtherContact->clearNodes();
    const QStringList contacts = RecordValues::csvParse(row.nzText(QStringLiteral("ContactList")));
    for (int i = 0; i < contacts.size(); ++i) {
        const int key = RecordValues::leadingNumber(contacts.at(i));
        // Nodes assigned later continue this numbering through freeNodeKey: after A1 to A3 the
        // next one is A4.
        QTreeWidgetItem* node = tvwOtherContact->addNode(
            QString(), QStringLiteral("A") + QString::number(i + 1), db.getContactByKey(key, 0));
        KeyedTree::setRecordKey(node, key);
    }

    const int storedLevel = row.nzInt(QStringLiteral("ContactLevel"));
    // Integer division splits the two digits that level() joins: 73 gives quality 7 and influence
    // 73 - 70 = 3.
    const int quality = storedLevel / 10;
    const int influence = storedLevel - 10 * quality;
    sldrQuality->setValue(quality);
    sldrInfluence->setValue(influence);
    lblQuality->setText(QStringLiteral("Quality: ") + QString::number(quality));
    lblInfluence->setText(QStringLiteral("Influence: ") + QString::number(influence));

    const QString roles = row.nzText(QStringLiteral("HiringMgr"));
    const QString media = row.nzText(QStringLiteral("BestMedium"));
    // Each box is set either way, so no tick of the previous contact survives. A string shorter
    // than nine digits leaves the remaining boxes clear: "101" ticks chk[0] and chk[2] only.
    for (int n = 0; n < 9; ++n)
        chk[n]->setChecked(n < roles.size() && roles[n] == QLatin1Char('1'));
    // Offset 9 is chk10, the first box that saveBestMedium writes, so both must change together if
    // boxes are added.
    for (int n = 0; n < 8; ++n)
        chk[9 + n]->setChecked(n < media.size() && media[n] == QLatin1Char('1'));
    // Address strings pending from another contact must not be stored with this one.
    clearContactStrings();
}

void frmeContact::setContactNames(const QStringList& names) {
    // "<New>" is sorted like a name: "<" comes before the letters but after the digits, so a name
    // starting with a digit stands above it.
    fillSorted(cmbContacts, names + QStringList{kNew});
}

void frmeContact::setOtherContactNames(const QStringList& names) {
    // "<New>" is left out because a link needs a contact that can be named.
    fillSorted(cmbOtherContact, names);
}

void frmeContact::setDocumentNames(const QStringList& names) {
    fillSorted(cmbDocsAvailable, names);
}

void frmeContact::setSelectorText(const QString& text) {
    // MatchFixedString alone ignores case; the added flag keeps "ann lee" from selecting the entry
    // "Ann Lee".
    const int i = cmbContacts->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i >= 0)
        cmbContacts->setCurrentIndex(i);
    else
        cmbContacts->setEditText(text);
}
