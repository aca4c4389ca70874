/*
 * Drives a real goals window in tests much as a user would, with the clock fixed and test rows
 * written straight to the database. SetUp must run first, because it takes the database and opens
 * the window that setRow, setRange and refresh act on. A row goes through the typing helper, so
 * its boxes get real focus and key events, while the date pickers are set directly. Inserted rows
 * affect the counts only at the next refresh.
 */
#include "tests/planning/GoalsFixture.h"

#include "data/dataZQ.h"
#include "shell/ImageButton.h"
#include "tests/shell/MainWindowFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

void GoalsFixture::SetUp() {
    // The tests expect the pickers to open on this day, so the clock must be set before the window
    // is built.
    fake.clock.set(QDateTime(kToday, QTime(9, 0)));
    db = &env.openDatabase();
    w = std::make_unique<frmGoals>();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
}

void GoalsFixture::TearDown() {
    w.reset();
}

void GoalsFixture::type(QComboBox* box, const QString& text) {
    type(box->lineEdit(), text);
}

void GoalsFixture::type(QLineEdit* box, const QString& text) {
    // The window is active again once a message box or dialog has closed.
    box->window()->activateWindow();
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
    box->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(box->hasFocus());
    box->selectAll();
    // Deletes the selection first, so an empty text leaves the box empty.
    QTest::keyClick(box, Qt::Key_Backspace);
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        QTest::keyClicks(box, text);
    else
        box->insert(text); // as pasted: the key simulator knows no letters beyond ASCII
}

void GoalsFixture::pick(QComboBox* box, const QString& text) {
    pickEntry(box, text);
}

QStringList GoalsFixture::items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

void GoalsFixture::setRow(int row, const QString& goal, const QString& medium, const QString& target,
                          const QString& period) {
    type(w->cmbGoal[row], goal);
    type(w->cmbFormat[row], medium);
    type(w->txtNewGoal[row], target);
    type(w->cmbPeriod[row], period);
}

void GoalsFixture::setRange(const QDate& start, const QDate& end) {
    w->dtpStart->setDate(start);
    w->dtpEnd->setDate(end);
}

void GoalsFixture::refresh() {
    QTest::mouseClick(w->cmdRefresh1, Qt::LeftButton);
}

void GoalsFixture::position(const QString& step, const QString& date, int medium) {
    // The step is spliced in as a column name, since placeholders bind values only: Interview
    // fills the columns Interview and InterviewMedium.
    ASSERT_TRUE(db->execQuery(
        QStringLiteral("INSERT INTO Position (Title, %1, %1Medium) VALUES ('Analyst', ?, ?)").arg(step),
        {date, medium}));
}

void GoalsFixture::usage(const QString& date, int minutes) {
    ASSERT_TRUE(db->execQuery(
        QStringLiteral(
            "INSERT INTO Status (StatusDescription, StatusDate, StatusValue) VALUES ('MinLog', ?, ?)"),
        {date, QString::number(minutes)}));
}
