/*
 * Drives the target window with real clicks and keys over a database of its own. Rows are entered
 * first through db, then open builds the window, and the remaining helpers act on it through w, so
 * they need open to have run. Answers to message boxes are queued before the window is built, and
 * each box's text is kept in asked for the test to check.
 */
#include "tests/planning/TargetsFixture.h"

#include "data/Target.h"
#include "data/dataZQ.h"
#include "planning/TargetListView.h"
#include "shell/ImageButton.h"
#include "shell/frmMsg.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

void TargetsFixture::SetUp() {
    fake.clock.set(QDateTime(kToday, QTime(9, 0)));
    db = &env.openDatabase();
    installPictures(env.programFolder());
}

void TargetsFixture::TearDown() {
    // The window goes while the database and the rest of the fixture still stand.
    w.reset();
}

void TargetsFixture::addTarget(const QString& name, const QVariantMap& values) {
    QVariantMap row{{"TargetKey", nextKey}, {"Name", name},    {"InDB", "No"},           {"Contacted", "No"},
                    {"Contacts", 0},        {"Positions", 0},  {"Flags", "0000"},        {"Rank", nextKey},
                    {"ProfileRank", "0"},   {"CompanyKey", 0}, {"EntryDate", "3/1/2026"}};
    // Given values replace the defaults of the same column. The next key still goes up by one,
    // even if the test set its own TargetKey.
    row.insert(values);
    ++nextKey;
    QStringList columns, marks;
    QVariantList params;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        columns << it.key();
        marks << "?";
        params << it.value();
    }
    ASSERT_TRUE(db->execQuery(
        QStringLiteral("INSERT INTO Target (%1) VALUES (%2)").arg(columns.join(','), marks.join(',')),
        params));
}

int TargetsFixture::addCompany(const QString& name) {
    db->execQuery("INSERT INTO Company (Name) VALUES (?)", {name});
    // Has to follow the insert at once, as another insert on the connection would change the
    // result.
    return firstValue(*db, "SELECT last_insert_rowid()").toInt();
}

// Prepares one box at a time: {6, 7} clicks Yes on the first and No on the second. Any other
// number clicks the message text.
void TargetsFixture::answerMessages(const QList<int>& answers) {
    if (answers.isEmpty()) return;
    const int answer = answers.first();
    const QList<int> rest = answers.mid(1);
    ModalAnswerer::whenShown(QStringLiteral("frmMsg"), [this, answer, rest](QWidget* window) {
        auto* box = static_cast<frmMsg*>(window);
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->grown(); }));
        asked << box->msg->text();
        // The next answer is prepared before the click, because the click may bring up the next
        // box straight away.
        answerMessages(rest);
        QTest::mouseClick(answer == 6 ? box->respYes : answer == 7 ? box->respNo : box->msg, Qt::LeftButton);
    });
}

void TargetsFixture::open(const QList<int>& answers) {
    answerMessages(answers);
    w = std::make_unique<frmTargets>();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
}

QStringList TargetsFixture::rows() const {
    QStringList texts;
    for (int i = 0; i < w->lvwTargets->topLevelItemCount(); ++i)
        texts << w->lvwTargets->topLevelItem(i)->text(0);
    return texts;
}

// Rows count from 1 here and from 0 in the tree; beyond the list the result is null.
QTreeWidgetItem* TargetsFixture::row(int index) const {
    return w->lvwTargets->topLevelItem(index - 1);
}

void TargetsFixture::clickRow(int index) {
    QTreeWidgetItem* item = row(index);
    ASSERT_TRUE(item);
    // A row scrolled out of view has no place in the viewport to click on.
    w->lvwTargets->scrollToItem(item);
    QTest::mouseClick(w->lvwTargets->viewport(), Qt::LeftButton, {},
                      w->lvwTargets->visualItemRect(item).center());
}

// Typed key by key, so the box reacts as it does to a user; an empty text just clears it.
void TargetsFixture::type(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

void TargetsFixture::store() {
    QTest::mouseClick(w->cmdModifyTarget1, Qt::LeftButton);
}

void TargetsFixture::remove() {
    QTest::mouseClick(w->cmdRemove1, Qt::LeftButton);
}

QStringList TargetsFixture::targetNames() const {
    QStringList names;
    for (const auto& t : w->targets())
        names << t->TargetName;
    return names;
}

QStringList TargetsFixture::column(const QString& sql) const {
    return columnValues(*db, sql);
}
