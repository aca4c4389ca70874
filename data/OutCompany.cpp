/*
 * Answers by name whether a company is stored and under which key; both questions share one query,
 * and OutRecord does the asking.
 */
#include "data/OutCompany.h"

namespace {
const QString kQuery = QStringLiteral("SELECT * FROM Company where Name=?");
}

bool OutCompany::oExists() {
    if (chk()) return lastExists();
    return checkExists(kQuery, {m_name}, QStringLiteral("OutCompany - oExists Error"));
}

int OutCompany::getCompanyKey() {
    return firstKey(kQuery, {m_name}, QStringLiteral("CompanyKey"),
                    QStringLiteral("OutCompany - getCompanyKey error"));
}
