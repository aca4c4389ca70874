#pragma once

#include "planning/Objective.h"

#include <QList>
#include <QString>
#include <QStringList>

// The objectives library, objectives.zqd in the program folder: one measure per line, nine fields
// separated by ":" — category, name, description, the five rule fields, type. Its measures fill four
// lists, one per category, in file order from position 1; position 0 of every list holds an empty
// objective, which is what a look-up that finds nothing gives.
//
// Names are unique across the library, so a measure is found by its name alone. A line that would
// break that, or that could not be evaluated, is skipped with an entry in the error log: a line with
// other than nine fields, a name already used, a rule the program refuses, and a ratio or average whose
// operands are not counting measures of its own category. A line of another category is skipped
// silently.
class ObjectiveLibrary {
public:
    ObjectiveLibrary();

    static inline const QString kFileName = QStringLiteral("objectives.zqd");
    // The categories in list order, and the letter that starts their list keys ("R12").
    static const QStringList& categories();
    static QChar keyLetter(int categoryIndex);
    // The index of a category in categories(), ignoring case; -1 for another.
    static int categoryIndex(const QString& category);

    // Reads the library file into the lists; false when the file cannot be read (the lists stay empty).
    bool loadObjectives(const QString& path);

    // The position of the first measure of that name (exact case), searching the research, generation,
    // interaction and conversion lists in turn; 0 when there is none. The category plays no part.
    int findObjectiveIndex(const QString& name, const QString& category) const;
    // The measure of that name in the given category's list; the list's empty objective when the name is
    // not found there; null for a category that is none of the four.
    const Objective* getLibraryObjective(const QString& name, const QString& category) const;

    // The list of a category (ignoring case), position 0 included; null for another category.
    const QList<Objective>* list(const QString& category) const;
    const QList<Objective>& list(int categoryIndex) const { return m_lists[categoryIndex]; }

    const QList<Objective>& researchObjectives() const { return m_lists[0]; }
    const QList<Objective>& generationObjectives() const { return m_lists[1]; }
    const QList<Objective>& interactionObjectives() const { return m_lists[2]; }
    const QList<Objective>& conversionObjectives() const { return m_lists[3]; }
    int researchCount() const { return count(0); }
    int generationCount() const { return count(1); }
    int interactionCount() const { return count(2); }
    int conversionCount() const { return count(3); }
    int count(int categoryIndex) const { return static_cast<int>(m_lists[categoryIndex].size()) - 1; }

private:
    QList<Objective> m_lists[4];
};
