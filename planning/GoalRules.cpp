/*
 * Holds the fixed texts of the goal rows and translates them into what the counting needs: a kind,
 * a medium code, a number of days or a table name. The three translations share lookUp, which
 * answers an unlisted text with a default instead of failing. kindOf relies on the step list and
 * on newGoalTable, so a new entry in goalList counts only if one of its branches knows it.
 */
#include "planning/GoalRules.h"

namespace GoalRules {

namespace {
// Serves both as the head of goalList and as the set kindOf accepts, so an entry added here is
// offered and counted as a step at once.
const QStringList kSteps = {
    QStringLiteral("CompanyResearch"), QStringLiteral("PositionResearch"), QStringLiteral("InfoContact"),
    QStringLiteral("InfoFollow"),      QStringLiteral("PrepareCover"),     QStringLiteral("PrepareResume"),
    QStringLiteral("SentResume"),      QStringLiteral("Response"),         QStringLiteral("Interview"),
    QStringLiteral("FollowUp"),        QStringLiteral("Offers"),
};

// The prefix must be exactly three characters long. A shorter goal is compared whole, so "Ne" does
// not match "New".
bool startsWith3(const QString& goal, const char* prefix) {
    return goal.left(3) == QLatin1String(prefix);
}

// The value a table gives a text (exact comparison), or `otherwise`.
template <class T>
T lookUp(const QList<std::pair<QString, T>>& table, const QString& text, const T& otherwise) {
    for (const auto& [key, value] : table)
        if (key == text) return value;
    return otherwise;
}
} // namespace

QStringList goalList() {
    return kSteps + QStringList{QStringLiteral("New Companies"),     QStringLiteral("New Positions"),
                                QStringLiteral("New Contacts"),      QStringLiteral("New Contact Histories"),
                                QStringLiteral("New User Profiles"), QStringLiteral("Hours Working")};
}

QStringList mediumList() {
    return {QStringLiteral("All"), QStringLiteral("Internet"), QStringLiteral("Phone"),
            QStringLiteral("Fax"), QStringLiteral("Post"),     QStringLiteral("Other")};
}

QStringList periodList() {
    return {QStringLiteral("Daily"),    QStringLiteral("Weekly"),    QStringLiteral("Biweekly"),
            QStringLiteral("Monthly"),  QStringLiteral("Bimonthly"), QStringLiteral("Quarterly"),
            QStringLiteral("Annually"), QStringLiteral("Custom")};
}

GoalKind kindOf(const QString& goal) {
    if (goal.isEmpty()) return GoalKind::None;
    // The prefix settles the branch: "New Offers" has no table and is Unknown; it is not tried as
    // a step afterwards.
    if (startsWith3(goal, "New"))
        return newGoalTable(goal).isEmpty() ? GoalKind::Unknown : GoalKind::NewRecords;
    // Only the prefix is tested, so the rest of the text has no influence.
    if (startsWith3(goal, "Hou")) return GoalKind::Hours;
    return kSteps.contains(goal, Qt::CaseInsensitive) ? GoalKind::Step : GoalKind::Unknown;
}

// Looks at the prefix alone, so it is also true for a "New" text that kindOf calls Unknown.
bool takesStatusMedium(const QString& goal) {
    return startsWith3(goal, "New") || startsWith3(goal, "Hou");
}

// The numbers must agree with the medium codes of the pipeline's step editors. There 5 and 6 are
// Research and Meeting, which goals do not offer, hence the jump from 4 to 7.
int mediumCode(const QString& medium) {
    static const QList<std::pair<QString, int>> codes = {
        {QStringLiteral("Internet"), 1}, {QStringLiteral("Fax"), 2},   {QStringLiteral("Phone"), 3},
        {QStringLiteral("Post"), 4},     {QStringLiteral("Other"), 7},
    };
    return lookUp(codes, medium, 0);
}

// GoalTally divides targets by this number, so no entry may be 0. A target of 14 "Weekly" becomes
// 14 / 7 = 2 per day.
int periodDays(const QString& period) {
    static const QList<std::pair<QString, int>> days = {
        {QStringLiteral("Weekly"), 7},     {QStringLiteral("Biweekly"), 14},
        {QStringLiteral("Monthly"), 30},   {QStringLiteral("Bimonthly"), 60},
        {QStringLiteral("Quarterly"), 90}, {QStringLiteral("Annually"), 365},
    };
    return lookUp(days, period, 1);
}

// The result is passed on as a table name, so it comes from this fixed list and not from the goal
// text. kindOf takes the empty answer as a sign that the goal is Unknown.
QString newGoalTable(const QString& goal) {
    static const QList<std::pair<QString, QString>> tables = {
        {QStringLiteral("New Companies"), QStringLiteral("Company")},
        {QStringLiteral("New Positions"), QStringLiteral("Position")},
        {QStringLiteral("New Contacts"), QStringLiteral("Contact")},
        {QStringLiteral("New Contact Histories"), QStringLiteral("History")},
        {QStringLiteral("New User Profiles"), QStringLiteral("UProfile")},
    };
    return lookUp(tables, goal, QString());
}

} // namespace GoalRules
