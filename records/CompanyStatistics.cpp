/*
 * Gathers a company's counts, dates and questionnaire rank from the database and turns them into
 * the summary text. The work has two halves: read makes all database calls and fills the struct,
 * and summary only computes from those fields and its arguments. They share the no-contact date,
 * which read puts in lastContact when no later date is found and which summary tests before it
 * speaks of a last contact. A struct that did not come from read lacks that date.
 */
#include "records/CompanyStatistics.h"

#include "data/DateText.h"
#include "data/dataZQ.h"
#include "platform/Environment.h"

#include <cmath>

namespace {
// Stands for "never contacted". Being a real but old date, it makes the days since the last
// contact large instead of zero.
const QDate kNoContact = DateText::parseDate(DateText::kNoDate);
const QString kCrLf = QStringLiteral("\r\n");

// Whole weeks between two dates, rounded toward zero (negative when from is the later date).
qint64 weeks(const QDate& from, const QDate& to) {
    // 13 days give 1 week, 6 days give 0 and -13 days give -1.
    return from.daysTo(to) / 7;
}

QString n(qint64 value) {
    return QString::number(value);
}
} // namespace

CompanyStatistics CompanyStatistics::read(dataZQ& db, int companyKey, const QVariant& entryDate) {
    CompanyStatistics s;
    s.positionCount =
        db.getCount(QStringLiteral("Position"), true, QStringLiteral("CompanyKey"), companyKey, QString());
    s.contactCount =
        db.getCount(QStringLiteral("Contact"), true, QStringLiteral("CompanyKey"), companyKey, QString());
    s.entryDate = entryDate.isNull() ? QDate() : DateText::parseDate(entryDate.toString());
    // A Null and an unreadable date both arrive here as an invalid date, so one fallback serves
    // both.
    if (!s.entryDate.isValid()) s.entryDate = platform::today();
    // The field starts out invalid, and QDate counts 0 days from an invalid date. Left that way, a
    // company without any contact date would pass for contacted today.
    s.lastContact = kNoContact;
    if (s.contactCount > 0) {
        QList<int> counts;
        for (const int key : db.getContactKeys(companyKey).value_or(QList<int>())) {
            const int h = db.getHistoryCount(key);
            // The history is counted before the contact's own row is read, so a contact with no
            // last-contact date still adds to the totals.
            s.historyTotal += h;
            counts << h;
            const RecordsetPtr contact = db.getContactDataByKey(key);
            if (!contact || contact->isEmpty()) continue;
            contact->moveFirst();
            const QVariant last = contact->value(QStringLiteral("LastContact"));
            if (last.isNull()) continue;
            const QDate date = DateText::parseDate(last.toString());
            // Only a strictly later date replaces the current one, so dates up to the no-contact
            // date never count.
            if (date.isValid() && date > s.lastContact) s.lastContact = date;
        }
        // History counts of 0, 3 and 5 give a total of 8, a maximum of 5 and 2 contacted persons.
        for (const int h : counts) {
            s.historyMax = std::max(s.historyMax, h);
            if (h > 0) ++s.contactedCount;
        }
    }
    s.expiredCount = db.getPositionsExpiredCount(companyKey);
    s.profileRank = db.getProfileRank(0, companyKey);
    return s;
}

QString CompanyStatistics::summary(bool target, int targetCount, const QDate& today) const {
    // Both ages are in days and turn negative when the stored date lies after today.
    const qint64 daysInDb = entryDate.daysTo(today);
    const qint64 daysSinceContact = lastContact.daysTo(today);
    QString s;
    if (target)
        s += QStringLiteral("This is a Target company out of ") + n(targetCount) +
             QStringLiteral(" target companies.");
    const qint64 weeksInDb = weeks(entryDate, today);
    s += QStringLiteral("The company has been in your database for ") + n(weeksInDb) +
         QStringLiteral(" week") + (weeksInDb > 1 ? QStringLiteral("s. ") : QStringLiteral(".")) +
         DateText::shortDate(entryDate);
    // Expired positions do not count as available: with no contacts, 3 positions of which 3 are
    // expired bring this sentence, but 3 with 2 expired do not.
    if (contactCount == 0 && (positionCount == 0 || positionCount == expiredCount))
        s += QStringLiteral("You have no current available contacts or positions at this company.");

    s += kCrLf + QStringLiteral(" ---CONTACTS") + kCrLf;
    if (contactCount >= 1)
        s += QStringLiteral("You have entered ") + n(contactCount) + QStringLiteral(" contact") +
             (contactCount > 1 ? QStringLiteral("s at this company.") : QStringLiteral(" at this company."));
    else
        s += QStringLiteral("You have no contacts at this company.");
    if (contactedCount > 0)
        s += QStringLiteral("Of these contacts, you've communicated with ") + n(contactedCount) +
             QStringLiteral(" individual") +
             (contactedCount > 1 ? QStringLiteral("s.") : QStringLiteral("."));
    if (lastContact > kNoContact) {
        const qint64 w = weeks(lastContact, today);
        s += QStringLiteral(", with whom you've last contacted ") + n(w) +
             (w > 1 ? QStringLiteral(" weeks ago.") : QStringLiteral(" week ago."));
    }
    if (historyTotal == 0) {
        s += QStringLiteral("  You haven't made contact at the company.");
    } else {
        s += QStringLiteral("  You have interacted with the company a total of ") + n(historyTotal) +
             QStringLiteral(" times.");
        // The two differ only when at least two contacts have history: 3 and 5 give 5 against 8.
        // With a single contacted person the sentence would repeat the total.
        if (historyMax != historyTotal)
            s += QStringLiteral("With one individual whom you communicated with ") + n(historyMax) +
                 QStringLiteral(" times.");
    }
    // Both ages must pass 60 days, so a newly entered company is not called stale even though the
    // no-contact date lies far back. Between this test and the next, ages from 10 to 60 days bring
    // neither sentence.
    if (daysInDb > 60 && daysSinceContact > 60)
        s += QStringLiteral("Contacts at this company are stale.") +
             (historyTotal == historyMax
                  ? QStringLiteral("Contact others to rebuild this company in your network.")
                  : QStringLiteral("Other contacts are available in your database."));
    if (daysInDb < 10 && daysSinceContact < 10) s += QStringLiteral("Contacts at this company are fresh.");

    s += kCrLf + QStringLiteral(" ---POSITION") + kCrLf;
    if (positionCount > 0)
        s += QStringLiteral("You have ") + n(positionCount) +
             QStringLiteral(" position vacancies at this company.");
    else
        s += QStringLiteral("You have no position vacancies at this company.");
    if (expiredCount > 0)
        s += positionCount == expiredCount ? QStringLiteral(" All of these are expired.")
                                           : n(expiredCount) + QStringLiteral(" of these are expired.");
    if (daysInDb > 60 && positionCount > 0 && positionCount == expiredCount)
        s += QStringLiteral(" Positions at this company are stale.");
    if (daysInDb < 10 && positionCount > 0) s += QStringLiteral(" Positions data at this company are fresh.");

    s += kCrLf + QStringLiteral(" ---GENERAL") + kCrLf;
    // Ranks of 0 and -1 fall through all three branches, so a company without a questionnaire row
    // gets no ranking sentence.
    if (profileRank >= 1 && profileRank <= 3)
        s += QStringLiteral("You have ranked this company low based on profile.");
    else if (profileRank >= 4 && profileRank <= 6)
        s += QStringLiteral("You have ranked this company average based on profile.");
    else if (profileRank > 6)
        s += QStringLiteral("You have ranked this company high based on profile.");
    if (daysInDb > 60) s += QStringLiteral("This company's contact and position data are aged.");
    // The cast keeps the fraction: rank 5 over 8 interactions is 0.625, where integer division
    // would give 0. Without any history the ratio is set to 0, which avoids a division by zero and
    // passes the test below.
    const double x = historyTotal > 0 ? std::abs(double(profileRank) / historyTotal) : 0.0;
    if (x < 1 && daysSinceContact > 30)
        s += QStringLiteral("Contacts with this company have been neglected.");
    return s;
}
