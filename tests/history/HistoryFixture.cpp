/*
 * Builds the sample database, the fake clock and the window that the history tests run on, and
 * gives them helpers to work the window and read back what was stored. The constructor fills the
 * sample data first and then adds addresses and contacts on top, keeping the generated keys the
 * tests need. open() puts the contact and company into the globals before it creates the window;
 * click() and listRows() work on that window through w, so a test must open one, or place one in
 * w, beforehand. storedRows() and value() ask the database directly and need no window.
 */
#include "tests/history/HistoryFixture.h"

#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "shell/KeyedTree.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/TextBoxKeys.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {
int lastKey(dataZQ& db, const QString& table, const QString& keyColumn) {
    return db.getLastKeyInTable(table, keyColumn);
}
} // namespace

// db is a reference to what env.openDatabase() returns. This relies on env being declared before
// db in the class, since members are constructed in declaration order.
HistoryTest::HistoryTest() : db(env.openDatabase()) {
    installPictures(env.programFolder());
    fake.clock.set(QDateTime(kToday, QTime(10, 0)));
    fillSampleDatabase(db);
    db.execQuery(
        "INSERT INTO Address (Address1, Address2, City, State, Zip, Phone1, Phone2, Fax, Email1, Email2, "
        "URL1) VALUES ('12 Elm Street', 'Floor 2', 'Boston', 'MA', '02110', '617-555-0101', '', "
        "'617-555-0109', 'ann@brightwater.example', 'ann.lee@mail.example', 'www.annlee.example')");
    // Read straight after its own insert, before the namesake's address adds another key to the
    // table.
    annAddress = lastKey(db, "Address", "AddressKey");
    db.execQuery("UPDATE Contact SET AddressKey=?, BestMedium='10010000', ContactTime='Mornings', "
                 "LastContact='2/20/2004' WHERE ContactKey=1",
                 {annAddress});
    db.execQuery("INSERT INTO Address (Address1, City, State, Zip, Phone1) "
                 "VALUES ('9 Mill Road', 'Cambridge', 'MA', '02139', '617-555-0999')");
    const int namesakeAddress = lastKey(db, "Address", "AddressKey");
    db.execQuery(
        "INSERT INTO Contact (FirstName, LastName, AddressKey, CompanyKey) VALUES ('Ann', 'Lee', ?, 2)",
        {namesakeAddress});
    namesake = lastKey(db, "Contact", "ContactKey");
    db.execQuery(
        "INSERT INTO Contact (ContactKey, FirstName, LastName, CompanyKey) VALUES (7, 'Tom', 'Reed', 1)");
}

HistoryTest::~HistoryTest() {
    // w is null when no window was opened, or when a test gave the window back with release().
    if (w) {
        w->historyChanged = false; // a test that ends with the window open writes nothing
        w.reset();
    }
}

void HistoryTest::addEntry(int contactKey, int count, const QString& date, const QString& topic,
                           const QString& nextCall, const QString& returnCall, const QString& docs) {
    // The key joins contact and running number, so contact 1 with count 2 is stored as 1-2. The
    // bound values follow the question marks: topic goes in twice, and returnCall comes before
    // nextCall, unlike in the parameter list.
    EXPECT_TRUE(db.execQuery("INSERT INTO History (HistoryKey, ContactKey, ContactCount, Medium, Length, "
                             "Topic, Details, Location, "
                             "Return, NextCall, ContactDate, DocumentXfer) VALUES (?, ?, ?, 'Phone', '5 "
                             "min', ?, 'Details of ' || ?, "
                             "'Office', ?, ?, ?, ?)",
                             {QStringLiteral("%1-%2").arg(contactKey).arg(count), contactKey, count, topic,
                              topic, returnCall, nextCall, date, docs}));
}

frmHistory& HistoryTest::open(int contactKey, const QString& company) {
    globalZQ::currentContactKey = contactKey;
    globalZQ::currentCompany = company;
    // On a second call the new window is built while the earlier one still exists; the assignment
    // then deletes the earlier one, so a reference from a previous open() is no longer valid.
    w = std::make_unique<frmHistory>();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return *w;
}

void HistoryTest::click(int row) {
    // Rows count from 1, so 0 or a number past the end gives a null item. The assertion then
    // leaves this method, but the calling test goes on.
    QTreeWidgetItem* item = w->lvwHistory->topLevelItem(row - 1);
    ASSERT_NE(item, nullptr) << row;
    // A row outside the visible part has a rectangle outside the viewport, and the click would
    // miss it.
    w->lvwHistory->scrollToItem(item);
    QTest::mouseClick(w->lvwHistory->viewport(), Qt::LeftButton, {},
                      w->lvwHistory->visualItemRect(item).center());
}

QStringList HistoryTest::listRows() const {
    QStringList rows;
    for (int i = 0; i < w->lvwHistory->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = w->lvwHistory->topLevelItem(i);
        QStringList texts{KeyedTree::key(item)};
        for (int c = 0; c < 7; ++c)
            texts << item->text(c);
        // Empty cells at the end are cut, but the key and the first column stay. Empty cells
        // between filled ones are kept, so the columns still line up.
        while (texts.size() > 2 && texts.last().isEmpty())
            texts.removeLast();
        rows << texts.join('|');
    }
    return rows;
}

void HistoryTest::type(QWidget* box, const QString& text) {
    // Keys for a combo box go to its line edit, which exists only while the box is editable.
    if (auto* combo = qobject_cast<QComboBox*>(box)) box = combo->lineEdit();
    auto* area = qobject_cast<QPlainTextEdit*>(box);
    QTest::mouseClick(area ? area->viewport() : box, Qt::LeftButton);
    selectWholeText(box);
    // With the old text selected, the first typed key replaces it. An empty text would send no key
    // at all, so Delete clears the box instead.
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

QStringList HistoryTest::storedRows(int contactKey) {
    return columnValues(
        db,
        "SELECT HistoryKey || '|' || ContactCount || '|' || ContactDate || '|' || Topic FROM History "
        "WHERE ContactKey=? ORDER BY ContactCount",
        {contactKey});
}

QString HistoryTest::value(const QString& sql, const QVariantList& params) {
    return firstValue(db, sql, params);
}
