#pragma once

#include "data/OutAddress.h"
#include "data/OutCompany.h"
#include "data/OutContact.h"
#include "data/PimContactStore.h"
#include "platform/VCardReader.h"

#include <QByteArray>
#include <gtest/gtest.h>

// A vCard of one person read and staged as the contact import stages it: its company from ORG, its
// contact from N. Both are empty when the card cannot be read (the test has failed then).
struct StagedCard {
    OutAddress business, own;
    OutCompany company;
    OutContact contact;

    explicit StagedCard(const QByteArray& card) { stage(card); }
    PimContactStore::Entry entry() { return {&business, &company, &own, &contact}; }

private:
    void stage(const QByteArray& card) {
        const QList<platform::VCard> cards = platform::VCardReader::read(card).cards;
        ASSERT_EQ(cards.size(), 1);
        const platform::VCardProperty* org = cards[0].first(u"ORG");
        const platform::VCardProperty* name = cards[0].first(u"N");
        ASSERT_TRUE(org && name && name->components.size() >= 2);
        company.setOCompanyName(org->value);
        contact.setOLName(name->components[0]);
        contact.setOFName(name->components[1]);
    }
};
