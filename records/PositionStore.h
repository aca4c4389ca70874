#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class dataZQ;
class Recordset;

// One pipeline step as the Position row stores it: the date it was done (the no-date value when it was
// not) and its medium code (0 none, 1 Internet ... 7 Other).
struct PipelineStep {
    QString date;
    int medium = 0;
};

// One position as its whole-record save writes it. The key is the save's own; PersonalRanking is always
// empty.
struct PositionValues {
    QString title;
    QVariant entryDate;
    QString responsibilities, qualifications, keyword, notes, benefits, location;
    QList<PipelineStep> steps; // the eleven steps in pipeline order; none: no step done
    QString offerStatus, source, contactList;
    int companyKey = 0;
    QString expires;
};

// The database work of the position screen, without windows. A save never updates a position in place:
// it writes a new Position row under a new key, copies it into PositionRecovery, deletes the old row and
// moves the position's events and profile to the new key, all in one transaction: a step that fails
// undoes the whole save, and the failure has been reported.
class PositionStore {
public:
    explicit PositionStore(dataZQ& db);

    static constexpr int kSteps = 11;
    // The date column of step i (0..10) in pipeline order; its medium column is this name and "Medium".
    static QString stepColumn(int i);

    // What a save carries over from the row it replaces.
    struct Stored {
        QVariant entryDate;
        int companyKey = 0;
    };
    // The stored row of a position; nothing when there is none (nothing is reported then).
    std::optional<Stored> stored(int key);

    // The pipeline of a stored row as a save of the position screen carries it over: a step whose date
    // reads as 12/31/1999 or later keeps that date (rewritten "M/d/yyyy") and the number its medium
    // column begins with; any other step is not done, medium 0.
    static QList<PipelineStep> carriedSteps(const Recordset& row);

    // Stores the position; oldKey is the key of the row it replaces, 0 for a new position. The new key,
    // or nothing when a step failed (nothing is then stored).
    std::optional<int> save(const PositionValues& position, int oldKey);

    // Marks the information contact step of a stored position done on date, medium 6 (a meeting),
    // overwriting an earlier date. True when the position's row was changed.
    bool markInfoContact(int key, const QString& date);

private:
    bool store(const PositionValues& position, int oldKey, int& newKey);

    dataZQ& m_db;
};
