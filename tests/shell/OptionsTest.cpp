/*
 * Exercises the options window against a real settings table: loading, normalising and saving
 * settings, the busy flag, the category list and the database reset. OptionsFixture supplies the
 * environment, the recorded messages and the database. A test writes its settings before it
 * creates frmOptions, because the window reads them while it is constructed, then works the
 * controls and compares the stored rows. Answers to questions are queued before the click that
 * asks them. Several checks also read globalZQ, where the window leaves state that outlives it.
 */
#include "calendar/frmReminder.h"
#include "data/DateText.h"
#include "data/SettingNames.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "shell/frmOptions.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace N = SettingNames;

namespace {
// Every setting of the window, present and valid.
const QList<QPair<QString, QString>> kValidSettings = {
    {N::PDFViewer, QStringLiteral("/usr/bin/evince")},
    {N::TextViewer, QStringLiteral("/usr/bin/gedit")},
    {N::WordViewer, QStringLiteral("/usr/bin/libreoffice")},
    {N::CompanyDataServer, QStringLiteral("https://data.example.com/companies")},
    {N::ActionWordTest, QStringLiteral("1")},
    {N::CriticalityWordTest, QStringLiteral("0")},
    {N::QuantificationTest, QStringLiteral("1")},
    {N::OccupationTest, QStringLiteral("0")},
    {N::PositionCorrelation, QStringLiteral("1")},
    {N::PositionThreshold, QStringLiteral("0.050")},
    {N::DetailStats, QStringLiteral("2")},
    {N::TimeDelta, QStringLiteral("15")},
    {N::DateDelta, QStringLiteral("7")},
    {N::TimeFreq, QStringLiteral("months")},
    {N::MailImportInterval, QStringLiteral("3")},
    {N::OutlookIncoming, QStringLiteral("Inbox/Jobs")},
    {N::WriteEvents2Outlook, QStringLiteral("1")},
    {N::ExecutionLog, QStringLiteral("0")},
    {N::Autosave, QStringLiteral("1")},
    {N::ShowComplete, QStringLiteral("0")},
    {N::ScreenGraphics, QStringLiteral("1")},
    {N::AlarmFile, QStringLiteral("/home/user/alarm.wav")},
    {N::Multimedia, QStringLiteral("No")},
    {N::CategoryCount, QStringLiteral("2")},
    {N::category(1), QStringLiteral("Sales")},
    {N::category(2), QStringLiteral("Marketing")},
};

struct OptionsFixture {
    OptionsFixture() : db(env.openDatabase()) {}
    // Name and value of every settings row, in stored order.
    QList<QPair<QString, QString>> settingsRows() {
        QList<QPair<QString, QString>> rows;
        // Ordering by name and then by key gives rows of the same name a fixed order too, so a
        // list taken before an action can be compared directly with one taken after it.
        const RecordsetPtr rs = db.getExecQueryRecords(QStringLiteral(
            "SELECT StatusDescription, StatusValue FROM Status ORDER BY StatusDescription, StatusKey"));
        for (const QVariantList& row : rs->rows())
            rows.append({row.at(0).toString(), row.at(1).toString()});
        return rows;
    }
    void setAll(const QList<QPair<QString, QString>>& settings) {
        for (const auto& s : settings)
            db.writeStatus(s.first, s.second, true);
    }
    QString setting(const QString& name) { return db.getStatusValue(name, true); }
    // Returns how many rows a query yields. Callers select the constant 1, since only the number
    // of values matters.
    int rows(const QString& sql, const QVariantList& params = {}) {
        return int(columnValues(db, sql, params).size());
    }
    // Members are built in this order, and db is bound to what env opens, so env has to stay ahead
    // of db.
    TestEnvironment env;
    MessageRecorder messages;
    dataZQ& db;
};

// Goes through the text box and the button as a user would, so a refusal shows up in the recorded
// messages and not as a result here.
void addCategory(frmOptions& w, const QString& name) {
    w.txtCategory->setText(name);
    QTest::mouseClick(w.cmdAddCat, Qt::LeftButton);
}

QStringList listed(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}
} // namespace

TEST(Options, OkRightAwayKeepsEverySettingButTheTwoItNormalises) {
    OptionsFixture f;
    f.setAll(kValidSettings);
    // The expectation starts from the rows as stored, so the comparison after OK also catches a
    // row that was added, lost or duplicated, not just a changed value.
    QList<QPair<QString, QString>> expected = f.settingsRows();
    for (auto& row : expected) {
        if (row.first == N::PositionThreshold) row.second = QStringLiteral("0.05");
        if (row.first == N::Multimedia) row.second = QStringLiteral("Yes"); // an alarm file is set
    }
    auto* w = new frmOptions;
    w->show();
    EXPECT_EQ(listed(w->lstCategories), QStringList({"Sales", "Marketing"}));
    // The stored value 2 stands for the partly checked state here. Qt numbers that state 1 and
    // uses 2 for checked, so the stored number cannot be cast to Qt::CheckState.
    EXPECT_EQ(w->chkDetailStats->checkState(), Qt::PartiallyChecked);
    QTest::mouseClick(w->cmdAccept, Qt::LeftButton);
    EXPECT_EQ(f.settingsRows(), expected);
    EXPECT_TRUE(f.messages.shown.isEmpty());
    EXPECT_EQ(globalZQ::reminderInterval, 15);
    EXPECT_TRUE(globalZQ::multimediaOn);
    EXPECT_FALSE(w->isVisible()) << "OK closes the window";
    // The window is still asked for its visibility after OK, so closing must hide it without
    // deleting it; the test owns it and deletes it here.
    delete w;
}

// The threshold keeps the number its text begins with: " 12abc" gives 12 once the blank is skipped
// and reading stops at the a, "0.050" loses its last zero, and "abc" has no number and gives 0. An
// interval that is not a number becomes 10, both in the table and in the running value.
TEST(Options, NormalisesTheThresholdAndTheReminderInterval) {
    const struct {
        const char* threshold;
        const char* stored;
    } cases[] = {{"abc", "0"}, {"0.050", "0.05"}, {" 12abc", "12"}, {"", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        // Fixture and window are created anew for each case, so no case sees a value stored by the
        // one before. The window is declared second and is therefore destroyed while the database
        // still exists.
        OptionsFixture f;
        frmOptions w;
        w.txtPosThresh->setText(QString::fromLatin1(c.threshold));
        w.txtTimeDelta->setText(QStringLiteral("abc"));
        w.cmdAccept_Click();
        EXPECT_EQ(f.setting(N::PositionThreshold), QString::fromLatin1(c.stored));
        EXPECT_EQ(globalZQ::reminderInterval, 10);
        // Reads the table directly. Comparing with a list of one value also shows that there is a
        // single TimeDelta row.
        EXPECT_EQ(
            columnValues(
                f.db, QStringLiteral("SELECT StatusValue FROM Status WHERE StatusDescription='TimeDelta'")),
            QStringList({"10"}));
    }
}

// Only a recognised value ticks a box: a deleted row, "yes" and 7 each load as unchecked, without
// a message. The valid settings around them must still load as stored.
TEST(Options, MissingOrBadCheckSettingsLoadCleared) {
    OptionsFixture f;
    f.setAll(kValidSettings);
    f.db.delStatus(N::ActionWordTest);
    f.db.writeStatus(N::QuantificationTest, QStringLiteral("yes"), true);
    f.db.writeStatus(N::PositionCorrelation, QStringLiteral("7"), true);
    f.db.writeStatus(N::OutlookIncoming, QString(), true);
    f.db.writeStatus(N::Autosave, QString(), true);
    frmOptions w;
    for (QCheckBox* box : {w.chkAction, w.chkQuant, w.chkPosition, w.chkAutosave})
        EXPECT_EQ(box->checkState(), Qt::Unchecked) << box->objectName().toStdString();
    EXPECT_TRUE(w.chkScrnGraphics->isChecked());
    EXPECT_EQ(w.txtOLMailImport->text(), "Inbox");
    EXPECT_EQ(w.cmbTimeFreq->currentText(), "months");
    EXPECT_TRUE(f.messages.shown.isEmpty());
    // OK writes back what the window shows, not what it found, so the deleted ActionWordTest row
    // returns as 0 and the mail folder is stored as the Inbox that was filled in on loading.
    w.cmdAccept_Click();
    EXPECT_EQ(f.setting(N::ActionWordTest), "0");
    EXPECT_EQ(f.setting(N::OutlookIncoming), "Inbox");
}

TEST(Options, HoldsTheBusyFlagWhileOpenAndLeavesItsMarkOnClosing) {
    OptionsFixture f;
    f.setAll(kValidSettings);
    f.db.writeStatus(N::Autosave, QStringLiteral("0"), true);
    globalZQ::currentScreen = QStringLiteral("Company");
    {
        // The inner scope destroys this window before the checks that follow, so they see what
        // remains in the global state once it is gone.
        frmOptions w;
        w.show();
        EXPECT_TRUE(globalZQ::modalBusy);
        w.chkAutosave->setChecked(true);
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton); // nothing is saved, the window goes
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_FALSE(globalZQ::modalBusy);
    EXPECT_EQ(globalZQ::currentScreen, "Options");
    // Cancel leaves the stored Autosave at 0, yet the running switch follows the box that was
    // ticked. The two can therefore differ after a cancelled window.
    EXPECT_TRUE(globalZQ::autosaveOn);
    EXPECT_EQ(f.setting(N::Autosave), "0");

    // "Complete Analysis" sets and clears the five tests; "Preferences" opens the maintenance window over
    // this one.
    frmOptions w;
    QWidget* maintenanceOwner = nullptr;
    // The maintenance window is modal, so its handler must be in place before the click. It notes
    // the parent while the dialog is alive and then rejects it, which lets the click return.
    ModalAnswerer::whenShown(QStringLiteral("frmPreferences"), [&](QWidget* m) {
        maintenanceOwner = m->parentWidget();
        static_cast<QDialog*>(m)->reject();
    });
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(maintenanceOwner, &w);
    // The five tests were loaded as 1, 0, 1, 0, 1. Finding them all ticked shows that the click
    // sets them; flipping each one would have left a mixture.
    QTest::mouseClick(w.chkStatistics, Qt::LeftButton);
    for (QCheckBox* box : {w.chkAction, w.chkCritical, w.chkQuant, w.chkOccupation, w.chkPosition})
        EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(w.chkStatistics, Qt::LeftButton);
    for (QCheckBox* box : {w.chkAction, w.chkCritical, w.chkQuant, w.chkOccupation, w.chkPosition})
        EXPECT_FALSE(box->isChecked());
}

// Two windows overlap, and the busy flag must hold until the second of them closes, whichever that
// is. Were each window to save and restore the old value, the first would keep false and the
// second true; closing the first one first would clear the flag too early, and closing the second
// would then leave it set for good, which would hold back the reminder scan.
TEST(Options, TwoWindowsClosedInEitherOrderLeaveTheReminderScanRunning) {
    OptionsFixture f;
    f.setAll(kValidSettings);
    // An event due an hour ago, not done: the timed scan shows it.
    const QDateTime due = QDateTime::currentDateTime().addSecs(-3600);
    // The hour is stored on a 12-hour clock: 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 1 PM.
    // The minutes are dropped, so at 14:20 the event is stored as 1:00 PM. The date comes from the
    // same moment, so shortly after midnight both fall on the day before.
    const int hour = due.time().hour();
    f.db.execQuery(
        QStringLiteral("INSERT INTO Event (Event, EventDate, EventTime, AMPM, Reminder1, EventType) "
                       "VALUES ('Call back',?,?,?,'48','Event')"),
        {DateText::shortDate(due.date()), QStringLiteral("%1:00").arg(hour % 12 == 0 ? 12 : hour % 12),
         hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM")});
    frmReminder reminder(nullptr);
    for (bool firstOpenedClosesFirst : {true, false}) {
        auto first = std::make_unique<frmOptions>();
        auto second = std::make_unique<frmOptions>();
        first->show();
        second->show();
        EXPECT_TRUE(globalZQ::modalBusy);
        QTest::mouseClick((firstOpenedClosesFirst ? first : second)->cmdCancel, Qt::LeftButton);
        EXPECT_TRUE(globalZQ::modalBusy);
        QTest::mouseClick((firstOpenedClosesFirst ? second : first)->cmdCancel, Qt::LeftButton);
        EXPECT_FALSE(globalZQ::modalBusy) << firstOpenedClosesFirst;

        // Without hiding the window the second round would pass on the visibility left by the
        // first. Clearing the time of the last check keeps the earlier scan from influencing this
        // one.
        reminder.hide();
        globalZQ::lastReminderCheck = {};
        reminder.Timer1_Timer();
        EXPECT_TRUE(reminder.isVisible()) << firstOpenedClosesFirst;
    }
}

// Adding or removing a category changes the Company table at once, under the name set between
// tildes, while the settings that list the categories change only with OK. The test follows both:
// the company rows after each click, the stored count and names at the end.
TEST(Options, CategoriesArePseudoCompaniesWrittenAtOnce) {
    OptionsFixture f;
    f.setAll(kValidSettings);
    frmOptions w;

    addCategory(w, QStringLiteral("Finance"));
    EXPECT_EQ(listed(w.lstCategories), QStringList({"Sales", "Marketing", "Finance"}));
    // Read before OK has been clicked. The address key is kept because the company row that holds
    // it is deleted further down.
    const QStringList company = columnValues(
        f.db, QStringLiteral("SELECT AddressKey FROM Company WHERE Name=?"), {QStringLiteral("~ Finance ~")});
    ASSERT_EQ(company.size(), 1);
    EXPECT_EQ(columnValues(
                  f.db, QStringLiteral("SELECT Country || '|' || EntryDate FROM Address WHERE AddressKey=?"),
                  {company[0]}),
              QStringList({"USA|" + DateText::shortDateYY(QDate::currentDate())}));

    // A name like one in the list, letter case aside, and an empty name are refused; a name that is only
    // part of another is a name of its own.
    addCategory(w, QStringLiteral("sales"));
    addCategory(w, QStringLiteral("   "));
    addCategory(w, QStringLiteral("Market"));
    // Of the three names above, "sales" and the blank one each give a message. "Market" gives
    // none, although it is the beginning of "Marketing".
    ASSERT_EQ(f.messages.shown.size(), 2);
    EXPECT_EQ(f.messages.shown[0].text, "Category is already in list.");
    EXPECT_TRUE(w.txtCategory->text() != "sales");
    EXPECT_EQ(listed(w.lstCategories), QStringList({"Sales", "Marketing", "Finance", "Market"}));

    // The list holds 20.
    for (int i = 5; i <= 20; ++i)
        addCategory(w, QStringLiteral("Group %1").arg(i));
    // Four names were listed before, so Group 5 to Group 20 add sixteen and fill the list exactly.
    EXPECT_EQ(w.lstCategories->count(), 20);
    f.messages.shown.clear();
    addCategory(w, QStringLiteral("One too many"));
    EXPECT_EQ(w.lstCategories->count(), 20);
    ASSERT_EQ(f.messages.shown.size(), 1);
    EXPECT_TRUE(f.messages.shown[0].text.contains("at most 20"));
    // The refusal has to come before the company is written; otherwise a company would remain that
    // no list entry refers to.
    EXPECT_EQ(
        f.rows(QStringLiteral("SELECT 1 FROM Company WHERE Name=?"), {QStringLiteral("~ One too many ~")}),
        0);

    // Remove: the company row goes at once, its address stays.
    f.messages.shown.clear();
    // Adding may leave an entry selected, so both the selection and the current row are cleared to
    // reach the case where nothing is chosen.
    w.lstCategories->clearSelection();
    w.lstCategories->setCurrentRow(-1);
    w.cmdDeleteCat_Click();
    EXPECT_EQ(f.messages.shown.value(0).text, "Please select a category to delete.");
    // Rows count from 0, so row 2 is Finance, after Sales and Marketing.
    w.lstCategories->setCurrentRow(2);
    f.messages.answer(6);
    w.cmdDeleteCat_Click();
    EXPECT_EQ(f.messages.shown.last().title, "Delete Category");
    EXPECT_EQ(f.rows(QStringLiteral("SELECT 1 FROM Company WHERE Name='~ Finance ~'")), 0);
    EXPECT_EQ(f.rows(QStringLiteral("SELECT 1 FROM Address WHERE AddressKey=?"), {company[0]}), 1);
    EXPECT_FALSE(listed(w.lstCategories).contains("Finance"));

    // The list is stored by OK.
    w.cmdAccept_Click();
    // One of the 20 was removed, which leaves 19. The setting names count from 1, and with Finance
    // gone Market moves up from fourth to third place.
    EXPECT_EQ(f.setting(N::CategoryCount), "19");
    EXPECT_EQ(f.setting(N::category(3)), "Market");
}

// The reset passes two questions, one on ticking the box and one on OK, and deletes only after the
// second yes. The steps here are a yes, then a no that must leave the records alone, then a yes
// that must leave a backup holding the old records and seven empty tables.
TEST(Options, ResetWritesTheBackupFirstAndEmptiesTheRecordTablesTogether) {
    OptionsFixture f;
    f.setAll(kValidSettings);
    fillSampleDatabase(f.db);
    // The settings were stored in full beforehand, so the save done by OK adds no row and this
    // number can be compared after the reset.
    const int statusRows = f.rows(QStringLiteral("SELECT 1 FROM Status"));

    frmOptions w;
    f.messages.answer(6);
    QTest::mouseClick(w.chkResetData, Qt::LeftButton);
    EXPECT_EQ(f.messages.shown.last().title, "RESET DATABASE");
    ASSERT_TRUE(w.resetRequested);
    QTest::mouseClick(w.chkResetData, Qt::LeftButton); // cleared by hand: the request stands
    EXPECT_TRUE(w.resetRequested);

    // The second question refused: settings saved, nothing deleted, the window stays.
    w.show();
    // 7 answers the second question with no. The request from the first question stays, so the
    // next OK asks again.
    f.messages.answer(7);
    w.cmdAccept_Click();
    EXPECT_EQ(f.messages.shown.last().title, "Delete/Reset Database");
    EXPECT_EQ(f.messages.shown.last().text,
              "You are resetting/deleting all Data in your database.  Proceed?");
    EXPECT_TRUE(w.isVisible());
    EXPECT_GT(f.rows(QStringLiteral("SELECT 1 FROM Company")), 0);

    f.messages.answer(6);
    w.cmdAccept_Click();
    const QString backup = f.env.readFile(QStringLiteral("backup.xml"));
    EXPECT_TRUE(backup.contains("<Zarqen Restore=\"1\">"));
    EXPECT_TRUE(backup.contains("Brightwater Systems"));
    for (const char* table : {"Address", "Company", "Contact", "History", "Position", "Document", "Event"})
        EXPECT_EQ(f.rows(QStringLiteral("SELECT 1 FROM ") + QString::fromLatin1(table)), 0) << table;
    // The settings share the database with the records but are not part of the reset.
    EXPECT_EQ(f.rows(QStringLiteral("SELECT 1 FROM Status")), statusRows);
    EXPECT_FALSE(w.isVisible());
}

TEST(Options, ResetStopsWhenTheBackupCannotBeWritten) {
    OptionsFixture f;
    fillSampleDatabase(f.db);
    const int companies = f.rows(QStringLiteral("SELECT 1 FROM Company"));
    // A file cannot be opened for writing under the name of an existing folder, so the backup
    // fails at its first step.
    QDir(f.env.programFolder()).mkdir(QStringLiteral("backup.xml")); // a folder stands in the backup's place
    frmOptions w;
    w.show();
    f.messages.answer(6);
    QTest::mouseClick(w.chkResetData, Qt::LeftButton);
    // This answer is for the question on OK. The message checked below comes after it, so the
    // failure is reported to a user who has already agreed to the deletion.
    f.messages.answer(6);
    w.cmdAccept_Click();
    EXPECT_TRUE(f.messages.shown.last().text.contains("The database was not reset."));
    EXPECT_EQ(f.rows(QStringLiteral("SELECT 1 FROM Company")), companies);
    EXPECT_TRUE(w.isVisible());
}

TEST(Options, ResetDeletesNothingWhenTheBackupReadsBackIncomplete) {
    OptionsFixture f;
    fillSampleDatabase(f.db);
    const int companies = f.rows(QStringLiteral("SELECT 1 FROM Company"));
    frmOptions w;
    w.show();
    f.messages.answer(6);
    QTest::mouseClick(w.chkResetData, Qt::LeftButton);
    // A device that keeps only the first kilobyte of the backup while every write reports success.
    FailingFileSystem disk;
    // Unlike the case of the folder, no write fails here. The cut shows only when the file is read
    // back: after 1024 bytes the root element is still open, so the XML is not well-formed. The
    // limit is set after the sample data and the window are ready.
    disk.dropAfterBytes = 1024;
    f.messages.answer(6);
    w.cmdAccept_Click();
    EXPECT_TRUE(f.messages.shown.last().text.startsWith(
        "The backup file backup.xml is not complete (it is not well-formed XML"))
        << f.messages.shown.last().text.toStdString();
    EXPECT_TRUE(f.messages.shown.last().text.endsWith("The database was not reset."));
    EXPECT_EQ(f.rows(QStringLiteral("SELECT 1 FROM Company")), companies);
    EXPECT_TRUE(w.isVisible());
}
