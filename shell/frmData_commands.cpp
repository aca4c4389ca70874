// The main window's toolbar commands that belong to the frame.
#include "calendar/frmReminder.h"
#include "data/globalZQ.h"
#include "records/frmeCompany.h"
#include "records/frmeContact.h"
#include "records/frmePosition.h"
#include "shell/frmData.h"

#include <QComboBox>
#include <QLineEdit>

void frmData::tbar_ButtonClick(const QString& key) {
    if (key == QLatin1String("reminder")) {
        globalZQ::modalBusy = false;
        reminders().checkEvents();
    } else if (key == QLatin1String("new")) {
        newRecord();
    }
}

void frmData::tbar_ButtonMenuClick(const QString& key) {
    static const QHash<QString, QString> tabs{{QStringLiteral("company"), QStringLiteral("Company")},
                                              {QStringLiteral("position"), QStringLiteral("Position")},
                                              {QStringLiteral("contact"), QStringLiteral("Contact")},
                                              {QStringLiteral("document"), QStringLiteral("Document")},
                                              {QStringLiteral("pipeline"), QStringLiteral("Pipeline")}};
    if (tabs.contains(key)) gotoTab(tabs.value(key));
}

void frmData::newRecord() {
    // Three independent tests; choosing "<New>" runs the selector's own handling.
    if (m_company->isVisible()) {
        cmbSelection->setCurrentIndex(0);
        cmbSelection_Click();
        m_company->txtTitle->setFocus();
    }
    if (m_position->isVisible()) {
        m_position->cmbPosSelection->setCurrentIndex(0);
        cmbPosSelection_Click();
        m_position->txtPosTitle->setFocus();
    }
    if (m_contact->isVisible()) {
        m_contact->cmbContacts->setCurrentIndex(0);
        cmbContacts_Click();
        m_contact->txtFirst->setFocus();
    }
}
