#pragma once

#include <QList>
#include <memory>

class dataZQ;
class Target;

// Writes the whole target list back to the database, as the targets window does when it closes: the
// rows of Target move to TargetRecovery and every target is written again in list order, with its place
// 1 .. N as its key. One transaction: when a step fails nothing changes, and the failure has been reported.
class TargetStore {
public:
    explicit TargetStore(dataZQ& db);

    bool save(const QList<std::shared_ptr<Target>>& targets);

private:
    bool write(const QList<std::shared_ptr<Target>>& targets);

    dataZQ& m_db;
};
