/*
 * Drives the error-log and address-purge buttons of the preferences window against a test
 * database, and checks the notices, the labels, the log file and the rows that remain. Each test
 * builds its own Maintenance, puts entries or rows in through the database object, then clicks and
 * compares. The notice's text is read straight after the click, so the message has to be answered
 * while the click is still being handled.
 */
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "shell/frmPreferences.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct Maintenance {
    // The reference is bound to a database that env opens, so env must stay declared before db:
    // members are built in the order of their declaration.
    Maintenance() : db(env.openDatabase()) {}
    // n entries written the way the gateway writes them.
    void logErrors(int n) {
        // Numbering starts at 1 on every call, so a later call writes "Entry 1" again.
        for (int i = 1; i <= n; ++i)
            db.logError(QStringLiteral("Entry %1").arg(i), 1);
    }
    // Clicks a button of the window and returns the notice it shows.
    QString click(QPushButton* button) {
        QString shown;
        // The answerer is armed first, because the click itself brings up the notice.
        answerNextMessage(&shown);
        QTest::mouseClick(button, Qt::LeftButton);
        return shown;
    }
    int insert(const QString& sql, const QVariantList& params = {}) {
        EXPECT_TRUE(db.execQuery(sql, params));
        // SQLite keeps the last row id per connection, so it is asked through the same db. Without
        // a row the result is 0.
        return columnValues(db, QStringLiteral("SELECT last_insert_rowid()")).value(0).toInt();
    }
    TestEnvironment env;
    MessageRecorder messages;
    dataZQ& db;
    frmPreferences window;
};
} // namespace

TEST(Maintenance, ViewsAndCountsUpToAHundredEntries) {
    Maintenance m;
    m.logErrors(100);
    m.window.cmdViewLog_Click();
    EXPECT_EQ(m.window.txtErrCount->text(), "100");
    EXPECT_TRUE(m.window.txtLog->toPlainText().contains("Entry 100"));

    // This 101st entry is again called "Entry 1", so its text cannot show whether it was left out;
    // the count of separator lines below does.
    m.logErrors(1);
    const QString shown = m.click(m.window.cmdViewLog);
    EXPECT_EQ(shown, "There are more than 100 errors.  Please clear the log before executing.");
    EXPECT_EQ(m.window.txtErrCount->text(), "100");
    const QString log = m.window.txtLog->toPlainText();
    EXPECT_TRUE(log.contains("Entry 100"));
    // A separator on the very first line has no line break before it: 99 matches and the 1 added
    // make 100.
    EXPECT_EQ(log.count(QStringLiteral("\n---")) + (log.startsWith(QLatin1String("---")) ? 1 : 0), 100)
        << "the text stops before the 101st entry's line";
}

TEST(Maintenance, ClearingTheLogSaysWhatHappened) {
    Maintenance m;
    EXPECT_EQ(m.click(m.window.cmdViewLog),
              "No Error log exists at " + QDir::toNativeSeparators(m.env.programFolder()));
    EXPECT_TRUE(m.window.txtLog->toPlainText().isEmpty());
    m.logErrors(2);
    EXPECT_EQ(m.click(m.window.ClearLog), "Error Log Deleted.");
    EXPECT_FALSE(QFile::exists(m.env.file(QStringLiteral("ErrorLog.txt"))));
    EXPECT_EQ(m.click(m.window.ClearLog), "Error Log file not found.");
    // A log the system refuses to delete is not reported as deleted.
    QDir(m.env.programFolder()).mkdir(QStringLiteral("ErrorLog.txt"));
    EXPECT_EQ(m.click(m.window.ClearLog), "The error log could not be deleted.");
}

TEST(Maintenance, PurgesAddressesThatNothingUses) {
    Maintenance m;
    const QString address = QStringLiteral("INSERT INTO Address (City) VALUES (?)");
    const int ofCompany = m.insert(address, {QStringLiteral("Boston")});
    const int ofContact = m.insert(address, {QStringLiteral("Cambridge")});
    m.insert(address, {QStringLiteral("Nowhere")});
    m.insert(address, {QStringLiteral("Left behind")});
    const int company =
        m.insert(QStringLiteral("INSERT INTO Company (Name, AddressKey) VALUES ('Acme', ?)"), {ofCompany});
    m.insert(
        QStringLiteral(
            "INSERT INTO Contact (FirstName, LastName, CompanyKey, AddressKey) VALUES ('Ann', 'Lee', ?, ?)"),
        {company, ofContact});

    // Without the box ticked the command only empties the label.
    QTest::mouseClick(m.window.cmdGarbage, Qt::LeftButton);
    EXPECT_TRUE(m.window.Label2->text().isEmpty());
    EXPECT_EQ(columnValues(m.db, QStringLiteral("SELECT AddressKey FROM Address")).size(), 4);

    m.window.chkClearAddress->setChecked(true);
    // Of the four addresses, Acme uses Boston and Ann Lee uses Cambridge, which leaves two to
    // delete.
    EXPECT_EQ(m.click(m.window.cmdGarbage), "2 Address Records of 4 were deleted.");
    EXPECT_EQ(m.window.Label2->text(), "....");
    EXPECT_EQ(columnValues(m.db, QStringLiteral("SELECT City FROM Address ORDER BY AddressKey")),
              QStringList({"Boston", "Cambridge"}));
    // Each deleted address leaves its own line in the error log, hence two.
    EXPECT_EQ(
        m.env.readFile(QStringLiteral("ErrorLog.txt")).count(QStringLiteral("DELETE RECORD...irrecoverable")),
        2);

    // The box is still ticked, so the same click now runs over an empty table.
    m.db.execQuery(QStringLiteral("DELETE FROM Address"));
    EXPECT_EQ(m.click(m.window.cmdGarbage), "0 Address Records of 0 were deleted.");
}

TEST(Maintenance, AFailedCheckDeletesNoAddress) {
    Maintenance m;
    const QString address = QStringLiteral("INSERT INTO Address (City) VALUES (?)");
    const int ofCompany = m.insert(address, {QStringLiteral("Boston")});
    m.insert(address, {QStringLiteral("Nowhere")});
    m.insert(QStringLiteral("INSERT INTO Company (Name, AddressKey) VALUES ('Acme', ?)"), {ofCompany});
    // The companies cannot be read: every check against them fails, so "unused" cannot be told.
    m.db.execQuery(QStringLiteral("ALTER TABLE Company RENAME TO CompanyAway"));
    m.window.chkClearAddress->setChecked(true);
    EXPECT_EQ(m.click(m.window.cmdGarbage), "The unused addresses could not be deleted; no address was deleted.");
    // "Nowhere" is used by no record, yet it has to stay too, since the check that would prove it
    // failed.
    EXPECT_EQ(columnValues(m.db, QStringLiteral("SELECT City FROM Address ORDER BY AddressKey")),
              QStringList({"Boston", "Nowhere"}));
}
