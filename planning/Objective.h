#pragma once

#include <QDate>
#include <QString>

// One measure of the action plan: a named rule that counts records of the database over a phase's
// dates, or relates two such counts, or spreads one over the phase's days. The library holds one per
// line of objectives.zqd; every filled block of a plan holds a copy of its own, so a threshold typed
// for one block stays with that block.
//
// The rule is five fields joined by ","; ObjectiveRule explains what they mean for each type.
class Objective {
public:
    QString objName() const { return m_name; }
    void setObjName(const QString& name) { m_name = name; }
    QString objDescription() const { return m_description; }
    void setObjDescription(const QString& description) { m_description = description; }
    QString objRule() const { return m_rule; }
    void setObjRule(const QString& rule) { m_rule = rule; }
    // "counter", "joincounter", "ratio" or "average", compared ignoring case.
    QString objType() const { return m_type; }
    void setObjType(const QString& type) { m_type = type; }
    // "research", "generation", "interaction" or "conversion", kept as written in the library.
    QString objCategory() const { return m_category; }
    void setObjCategory(const QString& category) { m_category = category; }
    double objThreshold() const { return m_threshold; }
    void setObjThreshold(double threshold) { m_threshold = threshold; }

    // Empties name, description, rule and category and sets the threshold to 0; the type stays.
    void clear();
    // Kept for the record's interface: reads nothing and gives 0.
    int ruleParser(const QString& text) const;

    // The SQL operator of a comparison code ("LE" "<=", "LT" "<", "EQ" "=", "GT" ">", "GE" ">="),
    // compared exactly; empty text for anything else.
    static QString convertOperator(const QString& code);

    // The count this objective's rule gives over the dates (both days included), as decimal text; empty
    // text for a type that does not count. A rule the program refuses is reported to the error log and
    // shown, and counts "0", as does a statement the database rejects.
    QString parseCounter(const QDate& from, const QDate& to) const;
    // The numerator's count divided by the denominator's over the dates, with two decimals ("0.33");
    // "0.00" when the denominator counts 0.
    QString parseRatio(const Objective& numerator, const Objective& denominator, const QDate& from,
                       const QDate& to) const;
    // The measure's count per day from `from` to `to` (whole days between them), with two decimals;
    // "0.00" when the end is not after the start.
    QString parseAverage(const Objective& measure, const QDate& from, const QDate& to) const;

    // Whether the type is one of the two that count records.
    bool isCounting() const;

private:
    // An operand of a ratio or an average that does not count: written to the error log only, and the
    // result is empty. ruleField names the operand when the look-up found no measure.
    bool checkOperand(const Objective& operand, int ruleField) const;

    QString m_name;
    QString m_description;
    QString m_rule;
    QString m_type;
    QString m_category;
    double m_threshold = 0;
};
