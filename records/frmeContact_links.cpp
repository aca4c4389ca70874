// The contact screen's link lists: documents given to the contact and the other contacts linked to it.
// Additions change the trees only (the whole-record save stores them); removals write the stored list
// at once. Every write goes to the shown contact by its key.
#include "data/OpLog.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "history/frmCPCSelect.h"
#include "records/ContactStore.h"
#include "records/RecordValues.h"
#include "records/ScreenHost.h"
#include "records/frmeContact.h"
#include "shell/KeyedTree.h"

#include <QComboBox>
#include <QLabel>

namespace {
void log(const QString& line) {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(line);
}

bool hasNodeText(const KeyedTree* tree, const QString& text) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text) return true;
    return false;
}

// "A" and the node count plus one, or the next number after it that no node's key holds yet.
QString freeNodeKey(const KeyedTree* tree) {
    int n = tree->topLevelItemCount() + 1;
    while (tree->node(QStringLiteral("A") + QString::number(n)))
        ++n;
    return QStringLiteral("A") + QString::number(n);
}
} // namespace

void frmeContact::assignDocumentToContact() {
    using namespace globalZQ;
    log(QStringLiteral("Assign Document to Contact"));
    const QString name = cmbDocsAvailable->currentText();
    if (name.isEmpty()) {
        m_host.msgE(QStringLiteral("Please select a document to assign."), 0);
        return;
    }
    m_host.statusPanel(2)->show();
    if (hasNodeText(tvwDocument, name)) {
        m_host.msgE(name + QStringLiteral(" is already on the document list."), 0);
        return;
    }
    dataZQ& db = globalZQ::data();
    const int key = db.getDocumentKey(name);
    KeyedTree::setRecordKey(tvwDocument->addNode(QString(), freeNodeKey(tvwDocument), name), key);
    // Giving a résumé or a cover letter is a step of the position that is current, whichever it is.
    QString type;
    if (RecordsetPtr document = db.getDocument(key); document && !document->eof())
        type = document->nzText(QStringLiteral("Type")).toLower();
    if (type == QLatin1String("resume") || type == QLatin1String("cover"))
        ContactStore(db).markDocumentPrepared(currentPositionKey, type == QLatin1String("resume"));
    if (autosaveOn) updateContact();
}

void frmeContact::assignContactToContact() {
    using namespace globalZQ;
    log(QStringLiteral("Assign Contact to Contact"));
    const QString name = cmbOtherContact->currentText();
    if (name.isEmpty()) {
        m_host.msgE(QStringLiteral("Please select a contact to assign."), 0);
        return;
    }
    if (name == cmbContacts->currentText()) {
        m_host.msgE(QStringLiteral("Cannot assign the same person to him/herself."), 0);
        return;
    }
    m_host.statusPanel(2)->show();
    if (hasNodeText(tvwOtherContact, name)) {
        m_host.msgE(name + QStringLiteral(" is already on the contact list."), 0);
        return;
    }
    // The row the name was picked as: a contact of another company chosen through External Contacts, or
    // the current company's contact of that name. A name found in neither is resolved by the save.
    int key = name == m_externalName ? m_externalKey : 0;
    dataZQ& db = globalZQ::data();
    if (key == 0 && db.getContactNames(currentCompany).value_or(QStringList()).contains(name))
        if (RecordsetPtr row = db.getContact(currentCompany, name); row && !row->eof())
            key = row->nzInt(QStringLiteral("ContactKey"));
    KeyedTree::setRecordKey(tvwOtherContact->addNode(QString(), freeNodeKey(tvwOtherContact), name), key);
    if (autosaveOn) updateContact();
}

void frmeContact::removeDocumentFromContact() {
    log(QStringLiteral("Remove Document from Contact"));
    QTreeWidgetItem* node = tvwDocument->currentItem();
    if (!node) {
        m_host.msgE(QStringLiteral("Please select a document to remove."), 0);
        return;
    }
    int key = KeyedTree::recordKey(node);
    if (key == 0) key = globalZQ::data().getDocumentKey(node->text(0));
    removeLink(node, QStringLiteral("DocumentList"), key);
}

void frmeContact::removeContactFromContact() {
    using namespace globalZQ;
    log(QStringLiteral("Remove Contact from Contact"));
    QTreeWidgetItem* node = tvwOtherContact->currentItem();
    if (!node) {
        m_host.msgE(QStringLiteral("Please select a contact to remove."), 0);
        return;
    }
    int key = KeyedTree::recordKey(node);
    if (key == 0) {
        // A node that came with its name only: a contact of the current company, else of any company.
        dataZQ& db = globalZQ::data();
        const QString name = node->text(0);
        if (db.getContactNames(currentCompany).value_or(QStringList()).contains(name)) {
            if (RecordsetPtr row = db.getContact(currentCompany, name); row && !row->eof())
                key = row->nzInt(QStringLiteral("ContactKey"));
        } else {
            key = db.getContactKey(name.section(QLatin1Char(' '), 0, 0), name.section(QLatin1Char(' '), 1),
                                   QStringLiteral("*"), false);
        }
        if (key == 0) {
            db.logError(QStringLiteral("Form:  Contact, attempting to remove 'Other' name not found."), 0);
            if (autosaveOn) updateContact();
            return;
        }
    }
    removeLink(node, QStringLiteral("contactList"), key);
}

void frmeContact::removeLink(QTreeWidgetItem* node, const QString& column, int key) {
    using namespace globalZQ;
    delete node;
    // Without a stored contact on the screen there is no stored list to bring in line.
    const std::optional<int> contact = storedContactKey();
    if (!contact) return;
    dataZQ& db = globalZQ::data();
    RecordsetPtr row = db.getContactDataByKey(*contact);
    if (!row || row->eof() || row->value(column).isNull()) return;
    db.execQuery(QStringLiteral("Update Contact set ") + column + QStringLiteral("=? where contactkey=?"),
                 {RecordValues::withoutKey(row->nzText(column), key), *contact});
    if (autosaveOn) updateContact();
}

void frmeContact::lblOtherContacts_Click() {
    int key = 0;
    const QString name = frmCPCSelect::choose(QStringLiteral("All Contacts"), QString(), &key);
    if (name.isEmpty()) return;
    // The picker shows the name; the row it was picked as goes with it to the assignment.
    m_externalName = name;
    m_externalKey = key;
    cmbOtherContact->setEditText(name);
}

void frmeContact::tvwOtherContact_DblClick() {
    using namespace globalZQ;
    const QTreeWidgetItem* node = tvwOtherContact->currentItem();
    if (!node || RecordValues::isRootText(node->text(0))) return;
    // A node that carries its contact's key opens that row in its own company, whatever namesake
    // another company (or this one) holds.
    if (const int key = KeyedTree::recordKey(node)) {
        m_host.openContactByKey(key);
        return;
    }
    // By name: the current company's contact of that name, else the company of the first contact of that
    // name anywhere.
    dataZQ& db = globalZQ::data();
    const QString name = node->text(0);
    QString company = currentCompany;
    if (!db.getContactNames(currentCompany).value_or(QStringList()).contains(name))
        company = db.getCompanyNameByKey(db.getCompanyKeyByContact(name.section(QLatin1Char(' '), 0, 0),
                                                                   name.section(QLatin1Char(' '), 1), false),
                                         0);
    m_host.openContactByName(name, company);
}
