#pragma once

#include "profile/QuestionTemplate.h"

#include <QDate>
#include <QList>
#include <QString>

class dataZQ;

// The database work of the preference questionnaires, without widgets: the preferred answers of a kind
// (Question rows) and a record's profile (a CProfile or JProfile row with its research step). Each
// rewrite runs in one transaction: after a failure, which the gateway has reported, nothing has changed.
class ProfileStore {
public:
    explicit ProfileStore(dataZQ& db);

    // Replaces the Question rows of the profile type (0 company, 1 position) by one row per template
    // question: its number from 1, its text, answers and type as the template has them, and the
    // preferred answer number (0 when the question was not asked).
    bool savePreferences(int profileType, const QList<QuestionTemplate::Question>& questions,
                         const QList<int>& preferred);

    struct Profile {
        int profileType; // 0: the company's CProfile row; 1: the position's JProfile row
        int key;         // CompanyKey or PositionKey
        int companyKey;  // written into a JProfile row
        QString answers; // "#2#0#3#"
        int rank;        // the match count
        int questionCount;
    };
    // Replaces the record's profile row and marks its research step done today by medium 5: the company
    // research of every position of the company, or the position research of the position.
    bool saveProfile(const Profile& profile, const QDate& today);

    // Answer numbers as a profile row holds them: "#" before each and one "#" at the end; "#" for none.
    static QString answerNumbers(const QList<int>& numbers);
    // Answer texts as a Question row holds them: "#" before each and after the last; "#" for none.
    static QString answerTexts(const QStringList& answers);

private:
    dataZQ& m_db;
};
