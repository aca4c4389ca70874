#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

// The extra condition a counting rule may carry ("/" and the condition in its field 1): comparisons of
// the counted table's own columns, joined by AND.
//
//   condition  := comparison { AND comparison }
//   comparison := column op literal | column IS NULL | column IS NOT NULL
//   op         := "=" | "<>" | "<" | "<=" | ">" | ">="
//   literal    := number | 'text without a quote inside'
//
// Words ignore case and blanks around tokens are free. The result names the columns as the schema
// spells them and leaves a "?" for every literal, which goes into params; anything outside the grammar
// (a second statement, a comment, OR, a function, a subquery, an unknown column) is refused.
struct CompiledCondition {
    QString sql;
    QVariantList params;
};

namespace RuleCondition {
std::optional<CompiledCondition> compile(const QString& table, const QString& text);
} // namespace RuleCondition
