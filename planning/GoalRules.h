#pragma once

#include <QString>
#include <QStringList>

// What the rows of the goals window mean: the lists they offer, the kind of activity a goal text counts,
// and the lookups of medium codes, period lengths and the tables of the new-records goals.
namespace GoalRules {

// The choice lists, in the order the boxes offer them.
QStringList goalList();
QStringList mediumList(); // "All", "Internet", "Phone", "Fax", "Post", "Other"
QStringList periodList();
inline const QString kStatusMedium = QStringLiteral("Status");

enum class GoalKind {
    None,       // empty text: nothing is counted
    Step,       // a pipeline step ("Offers" reads the Hired step)
    NewRecords, // rows entered in the range
    Hours,      // hours of program use
    Unknown,    // a text that names nothing countable
};

// The kind of a goal text. Its first three characters decide, case-sensitively: "New" counts new records,
// "Hou" hours, anything else names a pipeline step. A step text must be one of the ten step names or
// "Offers" (ignoring case, as column names compare) and a new-records text must have a table; any other
// text is Unknown, so no statement is ever built from it.
GoalKind kindOf(const QString& goal);

// Whether the first three characters of a goal text make it a goal whose only medium is "Status".
bool takesStatusMedium(const QString& goal);

// The pipeline's code of a medium text (exact comparison); 0 for "All", "Status" and every other text.
int mediumCode(const QString& medium);
// The days of a target period (exact comparison); 1 for "Daily", "Custom" and every other text.
int periodDays(const QString& period);
// The table a new-records goal counts; empty text for any other goal.
QString newGoalTable(const QString& goal);

} // namespace GoalRules
