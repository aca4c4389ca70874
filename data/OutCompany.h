#pragma once

#include "data/OutRecord.h"

#include <QString>

// The company of a contact of the PIM folder, staged between reading it and storing it. Its name is what
// the existence check and the key lookup compare with Company.Name.
class OutCompany : public OutRecord {
public:
    // True when a Company row of this name exists; cached once asked.
    bool oExists();
    // CompanyKey of the first Company row of this name, 0 when there is none. Asked anew every time.
    int getCompanyKey();

    // Room for the AddressKey of the company's address.
    void setOAddrKey(int v) { m_addrKey = v; }
    int oAddrKey() const { return m_addrKey; }
    void setOCompanyName(const QString& v) { m_name = v; }
    QString oCompanyName() const { return m_name; }

private:
    QString m_name;
    int m_addrKey = 0;
};
