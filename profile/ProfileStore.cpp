/*
 * Writes the questionnaires' results to the database, each save deleting the old rows and
 * inserting new ones within one transaction. Both saves note the gateway's count of trapped errors
 * first, and commit only when the checked calls succeeded, that count has not moved and the
 * transaction is still open. Any other way out leaves the transaction uncommitted and returns
 * false. The two text builders produce the "#" separated lists that go into the rows.
 */
#include "profile/ProfileStore.h"

#include "data/ErrorText.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"

namespace {
// The medium code the questionnaires give a research step.
constexpr int kQuestionnaireMedium = 5;
// The date form of the research steps.
const QString kStepDate = QStringLiteral("M/d/yyyy");

void reportUnopened(const DbError& e, const QString& where) {
    ErrLogger().AddLog(ErrorText::message(e.description, e.number, e.source, where), 0);
}
} // namespace

ProfileStore::ProfileStore(dataZQ& db) : m_db(db) {}

// The closing "#" is added once after the loop, so 2, 0, 3 gives "#2#0#3#" and an empty list still
// gives "#".
QString ProfileStore::answerNumbers(const QList<int>& numbers) {
    QString out;
    for (const int n : numbers)
        out += QLatin1Char('#') + QString::number(n);
    return out + QLatin1Char('#');
}

QString ProfileStore::answerTexts(const QStringList& answers) {
    QString out = QStringLiteral("#");
    for (const QString& a : answers)
        out += a + QLatin1Char('#');
    return out;
}

bool ProfileStore::savePreferences(int profileType, const QList<QuestionTemplate::Question>& questions,
                                   const QList<int>& preferred) {
    const int errorsBefore = m_db.trappedErrorCount();
    try {
        dataZQ::Transaction tx(m_db);
        // Deletes by profile type alone, so the other kind's questions stay.
        bool ok = m_db.execQuery(QStringLiteral("Delete From Question where ProfileType=?"), {profileType});
        // Stops at the first insert that fails, as ok is part of the condition.
        for (qsizetype i = 0; ok && i < questions.size(); ++i) {
            const QuestionTemplate::Question& q = questions.at(i);
            ok = m_db.execQuery(
                QStringLiteral(
                    "INSERT INTO Question (Qkey,Question, AnswerCount,AnswerPref,Answers,AnswerType,"
                    "ProfileType) VALUES (?,?,?,?,?,?,?)"),
                {int(i + 1), q.text, int(q.answers.size()), preferred.value(i, 0), answerTexts(q.answers),
                 q.type, profileType});
        }
        // An error the gateway trapped does not arrive here as an exception, hence the count; the
        // last test covers a transaction that ended before the commit.
        if (!ok || m_db.trappedErrorCount() != errorsBefore || !m_db.inTransaction()) return false;
        tx.commit();
        return true;
    } catch (const DbError& e) {
        reportUnopened(e, QStringLiteral("Profile - Set Preferences"));
        return false;
    }
}

bool ProfileStore::saveProfile(const Profile& p, const QDate& today) {
    const bool company = p.profileType == 0;
    const QString table = company ? QStringLiteral("CProfile") : QStringLiteral("JProfile");
    const QString date = today.toString(kStepDate);
    const int errorsBefore = m_db.trappedErrorCount();
    try {
        dataZQ::Transaction tx(m_db);
        // Gives no result that is tested here; a trapped error shows in the count compared below.
        m_db.delRecord(p.key, table);
        // For a company the record's own key is the CompanyKey; a position's row carries both
        // keys.
        dataZQ::RowValues row{{QStringLiteral("QAns"), p.answers},
                              {QStringLiteral("PR"), p.rank},
                              {QStringLiteral("QCount"), p.questionCount},
                              {QStringLiteral("TemplateKey"), 1},
                              {QStringLiteral("CompanyKey"), company ? p.key : p.companyKey}};
        if (!company) row.insert(QStringLiteral("PositionKey"), p.key);
        bool ok = m_db.insertRow(table, row) != 0;
        // A company's research is done for each of its positions, found by the company's key.
        const QString where =
            company ? QStringLiteral(" where CompanyKey=?") : QStringLiteral(" where positionKey=?");
        const QString step = company ? QStringLiteral("CompanyResearch") : QStringLiteral("PositionResearch");
        // step is the start of both column names: CompanyResearch takes the date and
        // CompanyResearchMedium the code. The number of changed rows is not tested, so a company
        // without positions can still be saved.
        ok =
            ok && m_db.execQuery(QStringLiteral("Update Position set ") + step + QStringLiteral("=?") + where,
                                 {date, p.key});
        ok = ok && m_db.execQuery(QStringLiteral("Update Position set ") + step + QStringLiteral("Medium=?") +
                                      where,
                                  {kQuestionnaireMedium, p.key});
        if (!ok || m_db.trappedErrorCount() != errorsBefore || !m_db.inTransaction()) return false;
        tx.commit();
        return true;
    } catch (const DbError& e) {
        reportUnopened(e, QStringLiteral("Profile - Update"));
        return false;
    }
}
