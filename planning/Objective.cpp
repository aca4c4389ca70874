/*
 * Computes an objective's value over a date range as display text. parseCounter compiles the rule
 * to a statement and runs it; parseRatio and parseAverage combine the counts of other objectives,
 * which checkOperand first requires to be counting ones. Empty text means that the measure does
 * not apply, while a zero is a real result.
 */
#include "planning/Objective.h"

#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "planning/ObjectiveRule.h"

#include <QLocale>

namespace {
// Ratios and averages are written with two decimals, "." and "," grouping, whatever the machine's locale.
QString twoDecimals(double value) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(value, 'f', 2);
}
} // namespace

void Objective::clear() {
    m_name.clear();
    m_description.clear();
    m_rule.clear();
    m_category.clear();
    m_threshold = 0;
}

int Objective::ruleParser(const QString&) const {
    return 0;
}

QString Objective::convertOperator(const QString& code) {
    return ObjectiveRule::comparisonOperator(code);
}

bool Objective::isCounting() const {
    return ObjectiveRule::isCountingType(m_type);
}

QString Objective::parseCounter(const QDate& from, const QDate& to) const {
    if (!isCounting()) return {};
    dataZQ& db = globalZQ::data();
    const std::optional<CountStatement> statement = ObjectiveRule::compile(m_type, m_rule, from, to);
    // An invalid rule is logged and yields "0", not empty text, so a ratio or average built on it
    // still gets a number.
    if (!statement) {
        db.logError(QStringLiteral("Objective - ") + m_name + QStringLiteral("\r\nRule not valid: ") + m_rule,
                    0);
        return QStringLiteral("0");
    }
    return QString::number(db.getCounter(statement->sql, statement->params));
}

// ruleField is the position of the operand's name in this objective's comma-separated rule. It is
// used only when the operand has no name: for the rule "A,B", field 1 logs "B".
bool Objective::checkOperand(const Objective& operand, int ruleField) const {
    if (operand.isCounting()) return true;
    QString name = operand.objName();
    if (name.isEmpty()) name = m_rule.split(QLatin1Char(',')).value(ruleField);
    ObjectiveRule::logOnly(QStringLiteral("Objective - ") + m_name + QStringLiteral(": ") + name +
                           QStringLiteral(" is not a counting measure"));
    return false;
}

QString Objective::parseRatio(const Objective& numerator, const Objective& denominator, const QDate& from,
                              const QDate& to) const {
    // The check stops at the first unsuitable operand, so only that one is logged.
    if (!checkOperand(numerator, 0) || !checkOperand(denominator, 1)) return {};
    const double a = numerator.parseCounter(from, to).toDouble();
    const double b = denominator.parseCounter(from, to).toDouble();
    // 3 against 4 gives "0.75"; a zero denominator gives "0.00" instead of a division by zero.
    return twoDecimals(b == 0 ? 0.0 : a / b);
}

QString Objective::parseAverage(const Objective& measure, const QDate& from, const QDate& to) const {
    if (!checkOperand(measure, 0)) return {};
    const double count = measure.parseCounter(from, to).toDouble();
    // The end day is not counted: the 1st to the 8th is 7 days, so a count of 21 gives "3.00".
    // Equal or reversed dates give "0.00", unlike GoalTally::daySpan, which takes at least one
    // day.
    const qint64 days = from.daysTo(to);
    return twoDecimals(days > 0 ? count / static_cast<double>(days) : 0.0);
}
