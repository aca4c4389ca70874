#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class dataZQ;

// The figures behind a stored company's summary, read afresh at every load, and the summary text they
// give. Nothing of them is stored.
struct CompanyStatistics {
    int positionCount = 0;
    int contactCount = 0;
    int profileRank = -1; // the company questionnaire's rank; -1 without a questionnaire row
    QDate entryDate;
    QDate lastContact; // the latest last-contact date after 12/31/1999, else 12/31/1999
    int historyTotal = 0;
    int historyMax = 0;
    int expiredCount = 0;
    int contactedCount = 0;

    // The figures of the company with this key, whose row holds entryDate. An entry date that is Null or
    // no date counts as today; a contact's last contact that is empty or no date counts as none.
    static CompanyStatistics read(dataZQ& db, int companyKey, const QVariant& entryDate);

    // The summary as the company screen shows it. target: the company is in the target list, which holds
    // targetCount companies. today: the date the ages are counted to.
    QString summary(bool target, int targetCount, const QDate& today) const;
};
