#include "profile/UserProfile.h"

#include "data/ErrorText.h"
#include "data/OpLog.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"

int UserProfile::getCount(const QString&) const {
    return 0;
}

void UserProfile::clear() {
    *this = UserProfile();
}

void UserProfile::loadUProfileFromDatabase(int key) {
    const RecordsetPtr rs = globalZQ::data().getUProfileByKey(key);
    // A key without a row gives no recordset: reading from one without a current row fails on the first
    // column, as the reading of a missing row always has.
    const Recordset none(QStringList(), {});
    const Recordset& row = rs ? *rs : none;
    try {
        // The column order is the one the reading has always had: a failure part-way keeps what was read.
        m_title = row.nzText(QStringLiteral("Title"));
        m_subTitle = row.nzText(QStringLiteral("Subtitle"));
        m_category = row.nzText(QStringLiteral("Category"));
        m_subCategory = row.nzText(QStringLiteral("Subcategory"));
        m_stimeMonth = row.nzText(QStringLiteral("TimeStart"));
        m_etimeMonth = row.nzText(QStringLiteral("TimeEnd"));
        m_stimeYear = row.nzText(QStringLiteral("TimeStartYear"));
        m_etimeYear = row.nzText(QStringLiteral("TimeEndYear"));
        m_function1 = row.nzText(QStringLiteral("Function1"));
        m_function2 = row.nzText(QStringLiteral("Function2"));
        m_function3 = row.nzText(QStringLiteral("Function3"));
        m_location = row.nzText(QStringLiteral("Location"));
        m_notes = row.nzText(QStringLiteral("Notes"));
        m_key = row.nzInt(QStringLiteral("UProfileKey"));
    } catch (const DbError& e) {
        m_errDescription = e.description;
        m_errNumber = e.number;
        m_errSource = e.source;
        logError(QStringLiteral("User Profile - LoadUProfileFromDatabaseError\r\n"), 0);
        m_errDescription.clear();
        m_errNumber = 0;
        m_errSource.clear();
    }
}

void UserProfile::logError(const QString& msg, int level) {
    ErrLogger logger;
    logger.AddLog(ErrorText::message(m_errDescription, m_errNumber, m_errSource, msg), level > 0 ? level : 0);
}
