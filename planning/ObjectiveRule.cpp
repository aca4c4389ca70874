/*
 * Turns a five-field rule into a SELECT Count statement with its bound values. compile checks the
 * number of fields and passes the rule to counter or joinCounter, which look up tables and columns
 * in the Schema and give nullopt at the first name it does not know. The SQL is built from names
 * Schema returned, operators from a fixed set and condition text from RuleCondition; values and
 * dates go into params, in the order of their question marks.
 */
#include "planning/ObjectiveRule.h"

#include "data/ErrorText.h"
#include "data/OpLog.h"
#include "data/Schema.h"
#include "planning/RuleCondition.h"

#include <QStringList>

namespace ObjectiveRule {
namespace {

const QString kDateForm = QStringLiteral("yyyy-MM-dd");

bool isBetween(const QString& code) {
    return code.toLower() == QLatin1String("between");
}

QString qualified(const QString& table, const QString& column) {
    return Schema::quoted(table) + QLatin1Char('.') + Schema::quoted(column);
}

// "[ WHERE] zqdate(<column>) BETWEEN ? AND ?" with the two days bound.
void addDateFilter(CountStatement& s, const QString& column, const QDate& from, const QDate& to,
                   bool where = true) {
    // The column must arrive quoted, and qualified where two tables are joined. A caller that has
    // already written a condition passes where as false, since its text ends in AND.
    s.sql += (where ? QStringLiteral(" WHERE") : QString()) + QStringLiteral(" zqdate(") + column +
             QStringLiteral(") BETWEEN ? AND ?");
    s.params << from.toString(kDateForm) << to.toString(kDateForm);
}

std::optional<CountStatement> counter(const QStringList& f, const QDate& from, const QDate& to) {
    const QString table = Schema::tableName(f[0]);
    if (table.isEmpty()) return std::nullopt;
    std::optional<CompiledCondition> condition;
    QString counted;
    if (f[1].contains(QLatin1Char('/'))) {
        condition = RuleCondition::compile(table, f[1].mid(1));
        if (!condition) return std::nullopt;
        // Count(*) counts every row that passes the filter, while Count of a column leaves out the
        // rows where it is NULL.
        counted = QStringLiteral("*");
    } else {
        const QString column = Schema::columnName(table, f[1]);
        if (column.isEmpty()) return std::nullopt;
        counted = Schema::quoted(column);
    }
    CountStatement s{
        QStringLiteral("SELECT Count(") + counted + QStringLiteral(") FROM ") + Schema::quoted(table), {}};
    const QString op = comparisonOperator(f[2]);
    if (!op.isEmpty()) {
        if (condition) return std::nullopt; // a code compares the counted column, which a condition replaces
        s.sql += QStringLiteral(" WHERE ") + counted + QLatin1Char(' ') + op + QStringLiteral(" ?");
        s.params << f[3];
    } else if (isBetween(f[2])) {
        const QString dateColumn = Schema::columnName(table, f[3]);
        if (dateColumn.isEmpty()) return std::nullopt;
        // The condition goes first: it is cheap, and rows it leaves out need no date read.
        if (condition) {
            s.sql += QStringLiteral(" WHERE ") + condition->sql + QStringLiteral(" AND");
            // Placeholders are filled by position, so the condition's values must come before the
            // two days: a condition with the number 5 gives 5, first day, last day. The condition
            // links its comparisons by AND alone, so it needs no parentheses here.
            s.params += condition->params;
        }
        addDateFilter(s, Schema::quoted(dateColumn), from, to, !condition);
    } else if (condition) {
        return std::nullopt; // a condition is joined to the date filter, so it needs one
    }
    return s;
}

// The field f[1] must exist in both tables, while the date column f[3] is looked up in the joined
// one. Matching pairs are counted, so a row with three partners in the joined table adds 3.
std::optional<CountStatement> joinCounter(const QStringList& f, const QDate& from, const QDate& to) {
    const QString table = Schema::tableName(f[0]);
    const QString joined = Schema::tableName(f[4]);
    if (table.isEmpty() || joined.isEmpty()) return std::nullopt;
    const QString column = Schema::columnName(table, f[1]);
    const QString joinedColumn = Schema::columnName(joined, f[1]);
    if (column.isEmpty() || joinedColumn.isEmpty()) return std::nullopt;
    CountStatement s{QStringLiteral("SELECT Count(") + qualified(table, column) + QStringLiteral(") FROM ") +
                         Schema::quoted(table) + QStringLiteral(" INNER JOIN ") + Schema::quoted(joined) +
                         QStringLiteral(" ON ") + qualified(table, column) + QLatin1Char('=') +
                         qualified(joined, joinedColumn),
                     {}};
    if (isBetween(f[2])) {
        const QString dateColumn = Schema::columnName(joined, f[3]);
        if (dateColumn.isEmpty()) return std::nullopt;
        addDateFilter(s, qualified(joined, dateColumn), from, to);
    }
    return s;
}

} // namespace

// Case matters: "LE" gives "<=", but "le" gives empty text, and a counter without a condition then
// counts with no comparison at all.
QString comparisonOperator(const QString& code) {
    if (code == QLatin1String("LE")) return QStringLiteral("<=");
    if (code == QLatin1String("LT")) return QStringLiteral("<");
    if (code == QLatin1String("EQ")) return QStringLiteral("=");
    if (code == QLatin1String("GT")) return QStringLiteral(">");
    if (code == QLatin1String("GE")) return QStringLiteral(">=");
    return {};
}

bool isCountingType(const QString& type) {
    const QString t = type.toLower();
    return t == QLatin1String("counter") || t == QLatin1String("joincounter");
}

std::optional<CountStatement> compile(const QString& type, const QString& rule, const QDate& from,
                                      const QDate& to) {
    const QStringList fields = rule.split(QLatin1Char(','));
    // split keeps empty fields, so "a,b,,," has the required five and "a,b" is refused. This check
    // is what lets counter and joinCounter index f[0] to f[4] directly.
    if (fields.size() != kFieldCount) return std::nullopt;
    const QString t = type.toLower();
    if (t == QLatin1String("counter")) return counter(fields, from, to);
    if (t == QLatin1String("joincounter")) return joinCounter(fields, from, to);
    return std::nullopt;
}

void logOnly(const QString& text) {
    ErrLogger().AddLog(ErrorText::message(QString(), 0, QString(), text), 1);
}

} // namespace ObjectiveRule
