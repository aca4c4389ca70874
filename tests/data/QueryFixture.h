#pragma once

#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

// One entry of ErrorLog.txt, taken apart.
struct LogEntry {
    bool suppressed = false;
    QString description;
    int number = 0;
    QString source;
    QString text; // the procedure's own text, between the source and the closing "-------"
};

// What a test expects of one entry: its text and whether it was only written (level 1) or also shown.
struct Expected {
    bool suppressed;
    QString text;
};
inline Expected quietly(const QString& text) {
    return {true, text};
}
inline Expected shown(const QString& text) {
    return {false, text};
}

// A blank database in a temporary program folder, the shared gateway over it and a recorder of the
// messages it shows.
struct QueryFixture {
    TestEnvironment env;
    dataZQ& db = env.openDatabase();
    MessageRecorder rec;

    // Inserts a row and returns its rowid (the key of tables with an automatic key).
    int add(const QString& table, const QVariantMap& values);
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    QStringList column(const QString& sql, const QVariantList& params = {});

    QList<LogEntry> log() const;
    void clearLog(); // also forgets the shown messages
    // Compares the log with the expected entries (in order), and the shown messages with the entries that
    // were not suppressed; returns an empty text or a description of the difference.
    QString logDiff(const QList<Expected>& expected) const;
};

// One call of a table of reader cases: its result written as text (show()), and the entries it writes.
struct ReaderCase {
    const char* what;
    std::function<QString(dataZQ&)> call;
    QString result;
    QList<Expected> entries;
};
// Runs each case on a cleared log and checks its result and its entries.
void runCases(QueryFixture& f, const std::vector<ReaderCase>& cases);

// Results written as short texts, so a table of cases can compare every kind of result alike.
QString show(int v);
QString show(bool v);
QString show(const QString& v);
QString show(const QDate& v);
QString show(const RecordsetPtr& r); // "none", or "rows N at P"
QString show(const std::optional<QStringList>& v);
QString show(const std::optional<QList<int>>& v);
