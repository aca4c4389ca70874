#pragma once

#include "data/OutRecord.h"

#include <QString>

// A contact of the PIM folder, staged between reading it and storing it. Its first and last name are what
// the existence check compares with Contact.FirstName and Contact.LastName.
class OutContact : public OutRecord {
public:
    // True when a Contact row with both names exists; cached once asked.
    bool oExists();

    void setOTitle(const QString& v) { m_title = v; }
    QString oTitle() const { return m_title; }
    void setOLName(const QString& v) { m_lastName = v; }
    QString oLName() const { return m_lastName; }
    void setOFName(const QString& v) { m_firstName = v; }
    QString oFName() const { return m_firstName; }
    // The words of the card's names that the first and last name leave out, for Middle.
    void setOMiddle(const QString& v) { m_middle = v; }
    QString oMiddle() const { return m_middle; }

private:
    QString m_firstName, m_lastName, m_title, m_middle;
};
