/*
 * Looks a contact up by first and last name together, reusing an answer already cached.
 */
#include "data/OutContact.h"

bool OutContact::oExists() {
    if (chk()) return lastExists();
    return checkExists(QStringLiteral("SELECT * FROM Contact where FirstName=? and LastName=?"),
                       {m_firstName, m_lastName}, QStringLiteral("OutContact - oExists Error"));
}
