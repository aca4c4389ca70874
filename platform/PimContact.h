#pragma once

#include "platform/VCard.h"

#include <QString>
#include <QStringList>

// A contact item of the PIM folder, with the members the contact imports read, as text (empty when
// unset), made from one address-book card.
namespace platform {

struct PimContact {
    QString FullName, FirstName, LastName, CompanyName, Title, WebPage;
    QString Email1Address, Email2Address;
    QString BusinessAddress, BusinessAddressStreet, BusinessAddressCity, BusinessAddressState,
        BusinessAddressPostalCode;
    QString BusinessTelephoneNumber, Business2TelephoneNumber, BusinessFaxNumber;
    QString HomeAddress, HomeAddressStreet, HomeAddressCity, HomeAddressState, HomeAddressPostalCode;
    QString HomeTelephoneNumber, Home2TelephoneNumber;
    // Kept as well, so that a phone's only number and the countries are not lost on import.
    QString MobileTelephoneNumber, BusinessAddressCountry, HomeAddressCountry;

    bool isGroup = false; // a group card (a list of contacts), not a contact
    QString file;         // the name of the file it came from
    int line = 0;         // the line of its card's BEGIN

    static PimContact fromCard(const VCard& card);

    // The names of the text members above, in that order.
    static const QStringList& memberNames();
    // The text member of that name; empty text, with *found false, when there is none of that name.
    QString member(QStringView name, bool* found = nullptr) const;
};

} // namespace platform

// Texts, a flag and a number only: a list of items moves their bytes when it grows.
Q_DECLARE_TYPEINFO(platform::PimContact, Q_RELOCATABLE_TYPE);
