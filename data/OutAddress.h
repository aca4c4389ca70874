#pragma once

#include "data/OutRecord.h"

#include <QString>

// One address of a contact of the PIM folder, staged between reading it and storing it: the business
// address that becomes a company's, or the contact's own. Its street line is what the existence check
// and the key lookup compare with Address.Address1.
class OutAddress : public OutRecord {
public:
    // True when an Address row with this street line exists; cached once asked. An empty street line
    // answers false without a query and stays unchecked.
    bool oExists();
    // AddressKey of the first Address row with this street line; 0 when there is none or the street line
    // is empty. Asked anew every time.
    int getAddrKey();

    void setOEmail2(const QString& v) { m_email2 = v; }
    QString oEmail2() const { return m_email2; }
    void setOEmail1(const QString& v) { m_email1 = v; }
    QString oEmail1() const { return m_email1; }
    void setOFax(const QString& v) { m_fax = v; }
    QString oFax() const { return m_fax; }
    void setOUrl(const QString& v) { m_url = v; }
    QString oUrl() const { return m_url; }
    void setOTel2(const QString& v) { m_tel2 = v; }
    QString oTel2() const { return m_tel2; }
    void setOTel(const QString& v) { m_tel = v; }
    QString oTel() const { return m_tel; }
    void setOZip(const QString& v) { m_zip = v; }
    QString oZip() const { return m_zip; }
    void setOState(const QString& v) { m_state = v; }
    QString oState() const { return m_state; }
    void setOCity(const QString& v) { m_city = v; }
    QString oCity() const { return m_city; }
    // The first line of the street.
    void setOAddress(const QString& v) { m_address = v; }
    QString oAddress() const { return m_address; }
    // The street's further lines (a suite, a post-office box), for Address2.
    void setOAddress2(const QString& v) { m_address2 = v; }
    QString oAddress2() const { return m_address2; }
    // The card's country, for Country; empty when the card gives none.
    void setOCountry(const QString& v) { m_country = v; }
    QString oCountry() const { return m_country; }
    // A third telephone number (the mobile number), for Phone3.
    void setOTel3(const QString& v) { m_tel3 = v; }
    QString oTel3() const { return m_tel3; }

private:
    QString m_address, m_city, m_state, m_zip, m_tel, m_tel2, m_url, m_fax, m_email1, m_email2;
    QString m_address2, m_country, m_tel3;
};
