#pragma once

#include <QString>
#include <QTemporaryDir>
#include "tests/support/QtPrinters.h"
#include <memory>

class dataZQ;

// A temporary program folder for one test: ZARQEN_HOME, XDG_CONFIG_HOME (the registry) and
// XDG_DATA_HOME point inside it, the program's globals start zeroed, and the previous environment is
// restored afterwards.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    QString root() const { return m_dir.path(); }
    QString programFolder() const;
    QString databasePath() const;
    QString file(const QString& name) const;
    QString readFile(const QString& name) const;

    // Marks the first start as done (the program key's Version value), so no registration runs.
    void markInstalled();
    // Writes the data source's DBQ value (without the rest of a registration).
    void setDataSource(const QString& databasePath);
    // Creates the blank database in the program folder, registers the data source to point at it and
    // marks the first start done; returns the shared gateway over it.
    dataZQ& openDatabase();

    // Resets the shared objects and flags of the program to their start values.
    static void resetGlobals();

private:
    QTemporaryDir m_dir;
    QByteArray m_saved[3];
    bool m_had[3];
};

// Copies a file of the source tree's resources/ folder into the test's program folder.
void installResource(const TestEnvironment& env, const QString& name);
