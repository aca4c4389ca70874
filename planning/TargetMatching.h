#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class dataZQ;
class Target;

// How a target company's name compares with a company name of the database: 1 the same text, 2 the same
// company by the look of it (one name holds the other, or they are spelt alike), 0 different. Case counts.
int compNames(const QString& a, const QString& b);

// Matches target companies against the companies of the database: a target whose name is a company's
// name is marked as in the database, with that company's key, its numbers of contacts and positions and
// whether any of its contacts has been contacted. A name that only looks like a company's is put to the
// user, who may take the company's name for the target.
class TargetMatching {
public:
    // Asked with the target's name and the company's; true renames the target to the company's name.
    using Confirm = std::function<bool(const QString& targetName, const QString& companyName)>;

    TargetMatching(dataZQ& db, Confirm confirm);

    // Reads the company names the next matches compare with; once per opening or store is enough.
    void readCompanyNames();
    // Matches the target at this position (1 ..) of the list; other positions do nothing.
    void syncTargetWithDatabase(QList<std::shared_ptr<Target>>& targets, int index);
    // Matches one target.
    void sync(Target& target);

    // The question put to the user when the names look alike.
    static QString confirmText(const QString& targetName, const QString& companyName);

private:
    // Marks the target as the company of this name.
    void markInDatabase(Target& target, const QString& name);

    dataZQ& m_db;
    Confirm m_confirm;
    QStringList m_names; // the database's company names, blank ones left out
};
