/*
 * Looks a staged address up by its street line, which is passed to the query as a parameter.
 */
#include "data/OutAddress.h"

namespace {
const QString kQuery = QStringLiteral("SELECT * FROM Address where Address1=?");
}

bool OutAddress::oExists() {
    // A cached answer comes before the test for an empty street line.
    if (chk()) return lastExists();
    if (m_address.isEmpty()) return false;
    return checkExists(kQuery, {m_address}, QStringLiteral("OutAddress - oExists Error"));
}

int OutAddress::getAddrKey() {
    if (m_address.isEmpty()) return 0;
    return firstKey(kQuery, {m_address}, QStringLiteral("AddressKey"),
                    QStringLiteral("OutAddress - getAddrKey error"));
}
