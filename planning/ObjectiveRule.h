#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

// A counting statement compiled from a rule: its text and the values bound to its "?" placeholders.
struct CountStatement {
    QString sql;
    QVariantList params;
};

// The rule language of the action plan's measures. A rule is exactly five fields joined by ",":
//
//   counter      table, column to count or "/" + condition (counts every row), code, value or date
//                column, (unused)
//   joincounter  table, column both tables hold (joined on and counted), "between" or anything else,
//                date column of the joined table, joined table
//   ratio        numerator measure, denominator measure, (unused) x3
//   average      counted measure, (unused) x4
//
// A counter's code "LE" "LT" "EQ" "GT" "GE" compares the counted column with the value (bound as text,
// so "5" matches an integer column and text compares ignoring case, as the columns do); "between" in any
// case keeps the rows whose date column falls on a day from the phase's first to its last, both
// included; anything else filters nothing. A condition goes with the date filter only. Tables and
// columns are checked against the schema and every value is bound, so a rule can only ever count.
namespace ObjectiveRule {

inline constexpr int kFieldCount = 5;

// The operator of a comparison code, compared exactly; empty text for anything else.
QString comparisonOperator(const QString& code);
// "counter" or "joincounter", ignoring case.
bool isCountingType(const QString& type);

// The statement of a counting rule over the dates; nullopt when the rule is refused (wrong number of
// fields, unknown table or column, a condition outside its grammar, a condition with a comparison code
// or without the date filter) or the type does not count.
std::optional<CountStatement> compile(const QString& type, const QString& rule, const QDate& from,
                                      const QDate& to);

// Writes an entry to the error log without showing it.
void logOnly(const QString& text);

} // namespace ObjectiveRule
