/*
 * Puts the build's real cabinets and licence text into a test's tool folder and drives the install
 * window over them. The constructor copies the files before it makes the window, and each later
 * run needs newWindow() before install(). useSmallPayload() swaps the cabinets through
 * writeCabinet(), while list() unpacks one again to read its list. The paths all hang on the
 * SetupFixture member, and sqlValue() looks into an installed database through a connection of its
 * own.
 */
#include "tests/setup/PayloadFixture.h"

#include "setup/Cabinet.h"
#include "setup/CabinetWriter.h"
#include "setup/InstallList.h"
#include "setup/SetupSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

PayloadFixture::PayloadFixture() {
    for (const QString name : {"Zarqen.CAB", "ZQNHelp.CAB", "ZQNLibrary.CAB", "Eula.txt"}) {
        // QFile::copy() does not overwrite, so a file already lying there has to go first.
        QFile::remove(s.toolFolder() + "/" + name);
        EXPECT_TRUE(QFile::copy(payloadFolder() + "/" + name, s.toolFolder() + "/" + name))
            << name.toStdString();
    }
    newWindow();
}

void PayloadFixture::newWindow() {
    s.window =
        std::make_unique<zqsetup::frmUpgradeInstall>(s.toolFolder(), std::make_unique<zqsetup::SetupSteps>());
    // A pause moves the test's clock by half a second instead of waiting. The step holds this
    // fixture's address, so the fixture must stay where it is while the window lives.
    s.window->setPauseStep([this] { s.fake.clock.advanceMSecs(500); });
}

void PayloadFixture::install(bool help) {
    SetupFixture::Answers answers;
    answers.help = help;
    s.runInstall(answers);
}

QByteArray PayloadFixture::installWithCompany() {
    install(false);
    sqlValue(folder() + "/Plenwick.db", "insert into Company (Name) values ('Acme Tools')");
    // sqlValue() has closed its connection by now, so these bytes hold the finished insert.
    return readBytes(folder() + "/Plenwick.db");
}

QStringList PayloadFixture::list(const QString& cabinet, const QString& listName) const {
    QTemporaryDir dir;
    zqsetup::Cabinet(s.toolFolder() + "/" + cabinet).extract(dir.path(), listName);
    QStringList lines;
    // A list that cannot be read gives no lines, so callers should check for an empty result.
    for (const zqsetup::InstallLine& line :
         zqsetup::InstallList::read(dir.path() + "/" + listName).value_or(QList<zqsetup::InstallLine>()))
        lines << line.asRead;
    return lines;
}

void PayloadFixture::writeCabinet(const QString& cabinet, const QString& listName, const QStringList& lines,
                                  const QList<QPair<QString, QByteArray>>& entries) const {
    zqsetup::CabinetWriter writer;
    writer.addBytes(listName, zqsetup::InstallList::write(lines));
    // The last argument is true for names without a dot, such as zarqen, and false for EULA.txt. A
    // dot in a folder's name counts too.
    for (const auto& [name, bytes] : entries)
        writer.addBytes(name, bytes, !name.contains('.'));
    QString error;
    // A failed assertion leaves only this function; the caller goes on.
    ASSERT_TRUE(writer.write(s.toolFolder() + "/" + cabinet, false, &error)) << error.toStdString();
}

void PayloadFixture::useSmallPayload(const QStringList& extraLines,
                                     const QList<QPair<QString, QByteArray>>& extraEntries) {
    QList<QPair<QString, QByteArray>> program{
        {"zarqen", "#!/bin/sh\nexit 0\n"},
        {"ZQUninstall", "#!/bin/sh\nexit 0\n"},
        {"EULA.txt", "Terms of use\n"},
        {"images/a.svg", "<svg/>"},
        {"Plenwick.db", readBytes(programFolder() + "/blank/Plenwick.db")},
    };
    // Extra entries only go into the cabinet; to be listed in upgrade.txt they need a line in
    // extraLines as well.
    program += extraEntries;
    writeCabinet("Zarqen.CAB", "upgrade.txt",
                 QStringList{"zarqen", "ZQUninstall", "EULA.txt", "images/a.svg"} + extraLines, program);
    writeCabinet("ZQNHelp.CAB", "help.txt", {"Content.zqh", "page.zqh"},
                 {{"Content.zqh", "Help\tpage.zqh\n"}, {"page.zqh", "<p>Page</p>"}});
    writeCabinet("ZQNLibrary.CAB", "library.txt", {"libc.so.6 libc6"}, {});
}

QString PayloadFixture::payloadFolder() {
    return QStringLiteral(ZQ_SETUP_PAYLOAD_DIR);
}

QString PayloadFixture::programFolder() {
    return QStringLiteral(ZQ_PROGRAM_DIR);
}

QString sqlValue(const QString& database, const QString& sql) {
    sqlite3* db = nullptr;
    QString value;
    // Without the create flag a missing database is an error, not a new empty file, and the result
    // is a null string.
    if (sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        const QByteArray text = sql.toUtf8();
        const char* tail = text.constData();
        while (tail && *tail) {
            sqlite3_stmt* st = nullptr;
            // Each pass compiles one statement and moves tail behind it. Trailing blanks or a
            // comment compile to no statement and end the loop, as an error does.
            if (sqlite3_prepare_v2(db, tail, -1, &st, &tail) != SQLITE_OK || !st) break;
            // A later row replaces the value; a statement without a row leaves it.
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_count(st) > 0)
                value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
        }
    }
    // A failed open can still hand back a connection, so it is closed on every path; closing null
    // does nothing.
    sqlite3_close(db);
    return value;
}
