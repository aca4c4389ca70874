#pragma once

#include "tests/setup/SetupFixture.h"
#include "tests/support/FileBytes.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A run of the real setup tool: the payload the build laid out in build/setup/ is copied into the test's
// tool folder, and the window runs ZQSetup's own steps. Everything else is SetupFixture's: a temporary
// home and registry, a clock that every pause moves on, dialogs answered by the test.
class PayloadFixture {
public:
    PayloadFixture();

    SetupFixture s;

    // A fresh window for another run (the install button serves one run).
    void newWindow();
    // One install run: help chosen or not, the agreement accepted.
    void install(bool help = true);
    // An install (without help) and a company "Acme Tools" written into its database; the database's bytes.
    QByteArray installWithCompany();
    QString folder() const { return s.defaultFolder(); }
    QString work() const { return s.toolFolder() + "/ZQUpTemp"; }
    QStringList report() const { return s.reportLines(); }

    // The list file of a cabinet in the tool's folder, as lines.
    QStringList list(const QString& cabinet, const QString& listName) const;
    // Replaces a cabinet of the tool's folder with one made here: entries in their order, the list file
    // first with the lines given (CR LF ended).
    void writeCabinet(const QString& cabinet, const QString& listName, const QStringList& lines,
                      const QList<QPair<QString, QByteArray>>& entries) const;

    // Replaces the three cabinets with small ones of the same layout: upgrade.txt naming zarqen,
    // ZQUninstall, EULA.txt and images/a.svg (plus extra lines), the blank database unlisted; help.txt
    // naming Content.zqh and page.zqh; library.txt naming libc.so.6. Extra entries go into the program
    // cabinet after those.
    void useSmallPayload(const QStringList& extraLines = {},
                         const QList<QPair<QString, QByteArray>>& extraEntries = {});

    static QString payloadFolder();
    static QString programFolder();
};

// Runs SQL on a database file; the first column of the first row of the last statement, if any.
QString sqlValue(const QString& database, const QString& sql);
