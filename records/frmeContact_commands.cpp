// The contact screen's commands on the contact as a whole: its flags and level stored as the boxes are
// left, removal, reassignment to another company, and the history window.
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "history/frmCPCSelect.h"
#include "history/frmHistory.h"
#include "records/ContactStore.h"
#include "records/ScreenHost.h"
#include "records/frmeContact.h"

#include <QComboBox>
#include <QLabel>

bool frmeContact::writeContactColumn(const QString& column, const QVariant& value) {
    // Written to the contact the screen shows, by its key: names edited but not yet saved in the name
    // boxes would lead a lookup by name to no contact, or to another one.
    const std::optional<int> key = storedContactKey();
    if (!key) return false;
    dataZQ& db = globalZQ::data();
    return db.execQuery(QStringLiteral("Update Contact set ") + column +
                            QStringLiteral("=? where ContactKey=?"),
                        {value, *key}) &&
           db.changes() > 0;
}

bool frmeContact::saveHiringMgr() {
    return writeContactColumn(QStringLiteral("HiringMgr"), flags(1, 9));
}

bool frmeContact::saveBestMedium() {
    return writeContactColumn(QStringLiteral("BestMedium"), flags(10, 8));
}

bool frmeContact::saveLevel() {
    contactLevel = level();
    return writeContactColumn(QStringLiteral("ContactLevel"), contactLevel);
}

void frmeContact::openHistory() {
    using namespace globalZQ;
    if (currentContactName == kNew || currentContactName.isEmpty() || cmbContacts->currentText().isEmpty()) {
        m_host.msgE(QStringLiteral("Please select a contact before viewing History."), 0);
        m_host.setSimpleText(QStringLiteral("No Contact Selected."));
        return;
    }
    frmHistory history(window(), &m_host);
    history.lblContactName->setText(cmbContacts->currentText());
    history.lblContactCompany->setText(m_host.companySelectorText());
    history.exec();
    // The history may have changed the contact (its last-contact date): shown again.
    cmbContacts_Click();
}

void frmeContact::removeContact() {
    using namespace globalZQ;
    const std::optional<int> key = storedContactKey();
    if (!key) {
        m_host.msgE(QStringLiteral("Please select a contact to remove."), 0,
                    QStringLiteral("Zarqen - Message"));
        return;
    }
    if (m_host.msgE(QStringLiteral("Are you sure you want to remove this CONTACT, all contact histories and "
                                   "all links to this contact?"),
                    4) == 7)
        return;
    // All or nothing: a failure has been reported and leaves the contact on the screen.
    if (!ContactStore(globalZQ::data()).remove(*key)) return;
    loadContactNames();
    m_host.loadPositionNames();
    currentContactKey = 0;
    currentAddressKey = 0;
    clearContactForm();
}

void frmeContact::reassignContact() {
    using namespace globalZQ;
    const std::optional<int> key = storedContactKey();
    if (!key) {
        m_host.msgE(QStringLiteral("Please select a contact to reassign to another company."), 0);
        return;
    }
    if (m_host.msgE(
            QStringLiteral("Are you certain you want to reassign this contact to a different company?"), 4) ==
        7)
        return;
    // The company goes by the key of the row chosen, so of two companies of one name the one picked.
    int companyKey = 0;
    const QString company = frmCPCSelect::choose(QStringLiteral("Company"), QString(), &companyKey);
    if (company.isEmpty()) return;
    if (m_host.msgE(QStringLiteral("You are assigning ") + cmbContacts->currentText() +
                        QStringLiteral(" to ") + company,
                    4) == 7)
        return;
    globalZQ::data().execQuery(QStringLiteral("Update Contact set CompanyKey=? where contactkey=?"),
                               {companyKey, *key});
    currentCompany = company;
    m_host.cmbSelection_Click();
}
