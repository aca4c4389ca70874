/*
 * Reads measures from a text file into four category lists and finds them again by name.
 * loadObjectives works in two passes: the first judges each row alone and collects it with its
 * line number, the second checks what ratios and averages refer to and fills m_lists. Look-ups
 * depend on the empty objective the constructor puts at position 0 of each list, so a position of
 * 0 means not found and real measures start at 1.
 */
#include "planning/ObjectiveLibrary.h"

#include "planning/ObjectiveRule.h"
#include "platform/TextFile.h"

#include <QSet>

namespace {
constexpr int kLineFields = 9;

struct Line {
    int number;   // in the file, from 1
    int category; // index into categories()
    Objective objective;
};

void skip(int lineNumber, const QString& reason) {
    ObjectiveRule::logOnly(QStringLiteral("Objectives library line %1 skipped: ").arg(lineNumber) + reason);
}
} // namespace

ObjectiveLibrary::ObjectiveLibrary() {
    for (QList<Objective>& l : m_lists)
        l.append(Objective());
}

const QStringList& ObjectiveLibrary::categories() {
    // The order here is also the index into m_lists and into the letters of keyLetter, and the
    // header's per-category accessors rely on it, so all of them must change together.
    static const QStringList names{QStringLiteral("research"), QStringLiteral("generation"),
                                   QStringLiteral("interaction"), QStringLiteral("conversion")};
    return names;
}

QChar ObjectiveLibrary::keyLetter(int categoryIndex) {
    return QLatin1String("RGIC")[categoryIndex];
}

int ObjectiveLibrary::categoryIndex(const QString& category) {
    return static_cast<int>(categories().indexOf(category.toLower()));
}

bool ObjectiveLibrary::loadObjectives(const QString& path) {
    bool ok = false;
    const QString text = platform::readTextFile(path, &ok);
    if (!ok) return false;
    QStringList rows = text.split(QLatin1Char('\n'));
    if (!rows.isEmpty() && rows.last().isEmpty()) rows.removeLast(); // the line end of the last line

    // First every line on its own; then the ratios and averages, whose operands may come later.
    QList<Line> accepted;
    QSet<QString> names;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QString row = rows[i];
        if (row.endsWith(QLatin1Char('\r'))) row.chop(1);
        const int number = static_cast<int>(i) + 1;
        // split gives at least one field even for an empty row, so f[0] exists. The category is
        // checked before the field count, which is why blank rows leave no log entry.
        const QStringList f = row.split(QLatin1Char(':'));
        const int category = categoryIndex(f[0]);
        if (category < 0) continue;
        if (f.size() != kLineFields) {
            skip(number, QStringLiteral("%1 fields instead of 9").arg(f.size()));
            continue;
        }
        if (names.contains(f[1])) {
            skip(number, QStringLiteral("the name ") + f[1] + QStringLiteral(" is already used"));
            continue;
        }
        Objective o;
        o.setObjCategory(f[0]);
        o.setObjName(f[1]);
        o.setObjDescription(f[2]);
        // Fields 3 to 7 become the rule. A comma inside one of them would make a sixth rule field,
        // which compile refuses for a counting type.
        o.setObjRule(QStringList(f.mid(3, 5)).join(QLatin1Char(',')));
        o.setObjType(f[8]);
        // The dates are only bound as values, so any two valid days show whether the rule is
        // accepted.
        if (o.isCounting() &&
            !ObjectiveRule::compile(o.objType(), o.objRule(), QDate(2000, 1, 1), QDate(2000, 1, 2))) {
            skip(number, QStringLiteral("rule not valid: ") + o.objRule());
            continue;
        }
        // A row refused above leaves its name free for a later row, while one refused in the
        // second pass has already taken it.
        names.insert(f[1]);
        accepted.append({number, category, o});
    }

    auto countingMeasure = [&accepted](const QString& name, int category) {
        for (const Line& l : accepted)
            if (l.objective.objName() == name) return l.category == category && l.objective.isCounting();
        return false;
    };
    for (const Line& l : accepted) {
        const QString type = l.objective.objType().toLower();
        const QStringList rule = l.objective.objRule().split(QLatin1Char(','));
        QStringList operands;
        if (type == QLatin1String("ratio"))
            operands = {rule.value(0), rule.value(1)};
        else if (type == QLatin1String("average"))
            operands = {rule.value(0)};
        bool usable = true;
        for (const QString& operand : operands) {
            if (!countingMeasure(operand, l.category)) {
                skip(l.number, operand + QStringLiteral(" is not a counting measure of category ") +
                                   categories()[l.category]);
                usable = false;
                break;
            }
        }
        if (usable) m_lists[l.category].append(l.objective);
    }
    return true;
}

int ObjectiveLibrary::findObjectiveIndex(const QString& name, const QString&) const {
    for (const QList<Objective>& l : m_lists)
        for (qsizetype i = 1; i < l.size(); ++i)
            if (l[i].objName() == name) return static_cast<int>(i);
    return 0;
}

const QList<Objective>* ObjectiveLibrary::list(const QString& category) const {
    const int index = categoryIndex(category);
    return index < 0 ? nullptr : &m_lists[index];
}

const Objective* ObjectiveLibrary::getLibraryObjective(const QString& name, const QString& category) const {
    const QList<Objective>* l = list(category);
    if (!l) return nullptr;
    // The position is searched in every list; a measure of another category is no match here.
    const int position = findObjectiveIndex(name, category);
    // The position may come from another category's list, so both the bound and the name are
    // checked: a name at position 7 of research, asked for under conversion, gives conversion's
    // empty objective. The pointer leads into the list and must not be kept across a change to it.
    if (position < l->size() && (*l)[position].objName() == name) return &(*l)[position];
    return &(*l)[0];
}
