// The contact screen driven as a user drives it: choosing, showing, editing box by box, the address
// dialog and the whole-record save.
#include "data/DateText.h"
#include "data/Schema.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "history/frmAddressEntry.h"
#include "history/frmCPCSelect.h"
#include "records/frmeContact.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/TabStrip.h"
#include "shell/frmData.h"
#include "shell/frmMsg.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TextBoxKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The %1 takes the name of the contact, so a test that compares with kUpdated.arg("Ann Lee")
// checks the wording of the message and the name in it at once.
const QString kUpdated = QStringLiteral("Update of %1 is complete.");

// The key column is derived from the table name, so "Contact" reads back "ContactKey". A failed
// insert is reported with its SQL but does not stop the test, and the key is still asked for
// afterwards.
int insert(dataZQ& db, const QString& table, const QString& sql, const QVariantList& params) {
    EXPECT_TRUE(db.execQuery(sql, params)) << sql.toStdString();
    return db.getLastKeyInTable(table, table == QLatin1String("Address") ? "AddressKey" : table + "Key");
}

// Only street and city vary. Country and entry date are fixed, so tests can tell these rows apart
// by their City alone.
int address(dataZQ& db, const QString& street, const QString& city) {
    return insert(db, "Address",
                  "INSERT INTO Address (Address1, City, Country, EntryDate) VALUES (?,?,'USA','3/2/04')",
                  {street, city});
}

// One value of the first row of a query, as text.
QString value(dataZQ& db, const QString& sql, const QVariantList& params = {}) {
    // The marker "<no row>" keeps a missing row apart from a row whose column is empty text.
    // Without it a check for "" would also pass when the row does not exist.
    const QStringList values = columnValues(db, sql, params);
    return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
}

// Every row of every table of the program, as text, to compare the whole database before and after.
QStringList everything(dataZQ& db) {
    QStringList out;
    for (const QString& table : Schema::tables()) {
        // Ordering by rowid gives two snapshots of the same data the same order, so comparing the
        // lists is enough to find a changed, added or removed row.
        const RecordsetPtr rows = db.getExecQueryRecords("SELECT * FROM \"" + table + "\" ORDER BY rowid");
        for (const QVariantList& row : rows->rows()) {
            QStringList cells;
            // A NULL cell is written as the word NULL, so a column that changes from NULL to empty
            // text shows up as a difference.
            for (const QVariant& cell : row)
                cells << (cell.isNull() ? QStringLiteral("NULL") : variantText(cell));
            out << table + ": " + cells.join('|');
        }
    }
    return out;
}

QStringList itemTexts(const QComboBox* box) {
    QStringList texts;
    // The order of the entries is kept, so a comparison with this list also checks how the
    // selector sorts and where "<New>" stands.
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Each node becomes "key=text", for example "D1=Resume - Engineering.odt". Only top-level nodes
// are read; nested ones would not appear in the list.
QStringList nodeTexts(const KeyedTree* tree) {
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << KeyedTree::key(tree->topLevelItem(i)) + "=" + tree->topLevelItem(i)->text(0);
    return texts;
}

// The sample database (Ann Lee and Raj Patel at Brightwater Systems, keys 1 and 2; Maria Gomez at
// Northfield Analytics, key 3), with what the contact screen needs around Ann Lee: her own address, a
// document list with an empty piece, a list of twelve other contacts, a position and another contact
// that list her, an event and two history entries; and a namesake Ann Lee at Northfield with her own
// address.
struct Data {
    // The sample data has to come first, because the updates below address its contacts and its
    // position by their fixed keys. The rows made here hand their own keys to the fields for the
    // tests to compare with.
    explicit Data(dataZQ& db) {
        fillSampleDatabase(db);
        annAddress = address(db, "12 Elm Street", "Boston");
        // Raj Patel's key 2 comes first and the eleven new contacts follow, which makes twelve.
        // The new ones belong to company 3, so the contact selectors of companies 1 and 2 do not
        // list them.
        QStringList others{"2"};
        for (int i = 1; i <= 11; ++i)
            others << QString::number(
                insert(db, "Contact", "INSERT INTO Contact (FirstName, LastName, CompanyKey) VALUES (?,?,3)",
                       {QStringLiteral("Extra%1").arg(i), QStringLiteral("Person")}));
        annContacts = others.join(',');
        db.execQuery("UPDATE Contact SET AddressKey=?, DocumentList='1,,3', ContactList=? WHERE ContactKey=1",
                     {annAddress, annContacts});
        // The date 12/31/1999 is the stored form of a contact never spoken to, which the screen
        // shows as "No Contact". The list '1' is a reference to Ann Lee that has to follow her
        // when a save changes her key.
        db.execQuery("UPDATE Contact SET ContactList='1', LastContact='12/31/1999' WHERE ContactKey=2");
        // Key 1 stands between 2 and 11 on purpose: replacing it as plain text would also damage
        // the 11, while replacing it as a whole list piece leaves the 11 alone.
        db.execQuery("UPDATE Position SET ContactList='2,1,11' WHERE PositionKey=1");
        db.execQuery("INSERT INTO Event (Event, ContactKey, CompanyKey) VALUES ('Interview', 1, 1)");
        // A history key is made of the contact key and the count, here "1-1" and "1-2". A new
        // contact key therefore has to change both HistoryKey and ContactKey.
        for (int n = 1; n <= 2; ++n)
            db.execQuery(
                "INSERT INTO History (HistoryKey, ContactKey, ContactCount, Topic) VALUES (?, 1, ?, 'Call')",
                {QStringLiteral("1-%1").arg(n), n});
        namesakeAddress = address(db, "9 Mill Road", "Cambridge");
        // The namesake shares first and last name with contact 1 but has another company, title
        // and address, so code that looks a contact up by name alone would hit the wrong row.
        namesake =
            insert(db, "Contact",
                   "INSERT INTO Contact (FirstName, LastName, Title, AddressKey, CompanyKey, ContactLevel) "
                   "VALUES ('Ann', 'Lee', 'Analyst', ?, 2, 12)",
                   {namesakeAddress});
    }
    int annAddress = 0;
    int namesakeAddress = 0;
    int namesake = 0;
    // The list exactly as stored, kept so that a test can check that a save writes it back
    // unchanged.
    QString annContacts;
};

// The started main window over that database, shown and active, so that focus moves as for a user.
struct ContactScreen {
    // Members are initialised in the order of their declaration, whatever the order here. The
    // database is filled and the pictures are installed before the window is constructed. The
    // comma expression only serves to run installPictures at that point and yields true for the
    // member.
    ContactScreen()
        : db(env.openDatabase()), data(db), pictures((installPictures(env.programFolder()), true)) {
        EXPECT_TRUE(startMainWindow(window));
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // The pointer is fetched after the start of the window; until then it is null.
        c = window.contactScreen();
    }
    // The destructor body runs before the members are destroyed, so the window closes while the
    // database and the environment still exist.
    ~ContactScreen() { window.close(); }

    // Opens a selector's list and clicks the entry.
    static void pick(QComboBox* box, const QString& text) { pickEntry(box, text); }
    // The company goes first because it decides which names the contact selector offers. The tab
    // is clicked only when another one is current. Without a contact name the contact selector is
    // left as the company choice set it.
    void open(const QString& company, const QString& contact = QString()) {
        pick(window.cmbSelection, company);
        const int tab = window.TabStrip1->tabIndex(QStringLiteral("Contact"));
        if (window.TabStrip1->currentIndex() != tab)
            QTest::mouseClick(window.TabStrip1, Qt::LeftButton, {}, window.TabStrip1->tabRect(tab).center());
        if (!contact.isEmpty()) pick(c->cmbContacts, contact);
    }
    // Clicks into a box, replaces its text by typing and leaves it for the last-contact box.
    void type(QWidget* box, const QString& text) {
        // The main window is active again once a message box or dialog has closed.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        auto* area = qobject_cast<QPlainTextEdit*>(box);
        // A plain text edit receives mouse events on its viewport, so a click sent to the widget
        // itself would not give it the focus as a user's click does.
        QTest::mouseClick(area ? area->viewport() : box, Qt::LeftButton);
        EXPECT_TRUE(box->hasFocus()) << box->objectName().toStdString();
        // With the whole text selected, the first typed key replaces it. Otherwise the typed
        // characters would be added to the old value.
        selectWholeText(box);
        QTest::keyClicks(box, text);
        // The click moves the focus to another box, and it is this loss of focus that makes the
        // screen write the edited column.
        QTest::mouseClick(c->txtDTPicker1, Qt::LeftButton);
    }
    // Presses the Update button; returns the message it showed ("" when none).
    QString save() {
        QString shown;
        // The answer has to be arranged before the click, because a modal message holds the click
        // until it is closed.
        answerNextMessage(&shown);
        QTest::mouseClick(c->cmdUpdateContact1, Qt::LeftButton);
        return shown;
    }
    // A placeholder cannot stand for a column name, so the column is put into the SQL text. That
    // also lets a caller pass an expression such as count(*), which gives "0" for a key that no
    // longer exists.
    QString contactColumn(const QString& column, int key) {
        return value(db, "SELECT " + column + " FROM Contact WHERE ContactKey=?", {key});
    }
    // isHidden tells whether the panel itself was hidden, independent of whether its parents are
    // visible at the moment.
    bool panelShown() const { return !window.statusPanel(2)->isHidden(); }

    // The order of these members matters: db refers to the database opened through env, data fills
    // it, and window is built on top of both. Destruction runs in reverse, so the window goes
    // before what it uses.
    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder errors;
    dataZQ& db;
    Data data;
    bool pictures;
    frmData window;
    frmeContact* c = nullptr;
};
} // namespace

TEST(ContactScreen, ChoosingAContactShowsItsFieldsFlagsLevelAndTrees) {
    ContactScreen s;
    s.open("Brightwater Systems");
    frmeContact* c = s.c;
    EXPECT_EQ(itemTexts(c->cmbContacts), (QStringList{"<New>", "Ann Lee", "Raj Patel"}));
    EXPECT_EQ(itemTexts(c->cmbOtherContact), (QStringList{"Ann Lee", "Raj Patel"}));
    EXPECT_EQ(itemTexts(c->cmbDocsAvailable),
              (QStringList{"Cover - Brightwater.odt", "Networking letter.odt", "Resume - Engineering.odt"}));

    s.pick(c->cmbContacts, "Ann Lee");
    EXPECT_EQ(globalZQ::currentContactKey, 1);
    EXPECT_EQ(globalZQ::currentContactName, "Ann Lee");
    EXPECT_EQ(globalZQ::currentAddressKey, s.data.annAddress);
    EXPECT_EQ(c->txtFirst->text(), "Ann");
    EXPECT_EQ(c->txtLast->text(), "Lee");
    EXPECT_EQ(c->txtContactTitle->text(), "Director of Engineering");
    EXPECT_EQ(c->txtDept->text(), "Engineering");
    EXPECT_EQ(c->txtContactNotes->toPlainText(), "Prefers e-mail before a call.");
    EXPECT_EQ(c->txtDTPicker1->text(), "4/12/2004");
    // One digit stands for each check box, 1 when it is checked. Here the first, third and ninth
    // of the nine are set; in the group of eight below, the first and the fourth.
    EXPECT_EQ(c->flags(1, 9), "101000001");
    EXPECT_EQ(c->flags(10, 8), "10010000");
    EXPECT_EQ(c->sldrQuality->value(), 3);
    EXPECT_EQ(c->sldrInfluence->value(), 7);
    EXPECT_EQ(c->lblQuality->text(), "Quality: 3");
    EXPECT_EQ(c->lblInfluence->text(), "Influence: 7");
    // "1,,3": the empty piece gives no node. All twelve linked contacts are shown.
    EXPECT_EQ(nodeTexts(c->tvwDocument),
              (QStringList{"D1=Resume - Engineering.odt", "D2=Networking letter.odt"}));
    const QStringList others = nodeTexts(c->tvwOtherContact);
    // This check ends the test when the count is wrong, so first() and last() below do not run on
    // an empty list.
    ASSERT_EQ(others.size(), 12);
    EXPECT_EQ(others.first(), "A1=Raj Patel");
    EXPECT_EQ(others.last(), "A12=Extra11 Person");

    s.pick(c->cmbContacts, "Raj Patel");
    // Raj Patel's stored 12/31/1999 appears as words, and the trees of Ann Lee are replaced by his
    // own: no documents and one contact.
    EXPECT_EQ(c->txtDTPicker1->text(), "No Contact");
    EXPECT_EQ(nodeTexts(c->tvwDocument), QStringList());
    EXPECT_EQ(nodeTexts(c->tvwOtherContact), QStringList{"A1=Ann Lee"});

    // "<New>" empties the screen and keeps the key of the contact shown before.
    s.pick(c->cmbContacts, "<New>");
    EXPECT_EQ(globalZQ::currentContactName, "<New>");
    EXPECT_EQ(globalZQ::currentContactKey, 2);
    EXPECT_EQ(c->txtFirst->text(), "");
    EXPECT_EQ(c->txtDTPicker1->text(), "");
    EXPECT_EQ(c->lblQuality->text(), "Quality:");
    EXPECT_EQ(c->flags(1, 9), "000000000");
    EXPECT_TRUE(c->txtFirst->hasFocus());
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(ContactScreen, LeavingAnEditedBoxWritesItsColumnAndShowsOrHidesThePanel) {
    ContactScreen s;
    s.open("Brightwater Systems", "Ann Lee");
    frmeContact* c = s.c;
    const struct {
        QWidget* box;
        const char* column;
        const char* typed;
        // Every listed box writes its column, but only some leave the status panel visible
        // afterwards. The flag records which, for example Notes does and Title does not.
        bool panelAfter;
    } cases[] = {
        {c->txtMiddle, "Middle", "Q", false},
        {c->txtContactTitle, "Title", "Chief Technology Officer", false},
        {c->txtDept, "Department", "Platform", false},
        {c->txtReportsTo, "ReportsTo", "CEO", false},
        {c->txtBestTimes, "ContactTime", "Mornings", true},
        {c->txtContactNotes, "Notes", "Met at the fair", true},
        // The name boxes write to the contact by its key: the selector still shows the old name.
        {c->txtFirst, "FirstName", "Anna", false},
        {c->txtLast, "LastName", "O'Brien", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.column);
        // This puts the panel back to its hidden state, so that the check after typing sees the
        // effect of this one box and not that of the box before.
        s.window.savedSbar();
        s.type(k.box, k.typed);
        EXPECT_EQ(s.contactColumn(k.column, 1), k.typed);
        // The text is set for every box, even where the panel ends up hidden, so text and
        // visibility are checked separately.
        EXPECT_EQ(s.window.statusPanel(2)->text(), "Update Contact");
        EXPECT_EQ(s.panelShown(), k.panelAfter);
    }
    EXPECT_EQ(c->cmbContacts->currentText(), "Ann Lee");

    // The apostrophe is shown as typed; leaving a name box with the name unchanged writes nothing.
    s.open("Brightwater Systems", "Anna O'Brien");
    s.window.savedSbar();
    QTest::mouseClick(c->txtFirst, Qt::LeftButton);
    QTest::mouseClick(c->txtDTPicker1, Qt::LeftButton);
    EXPECT_FALSE(s.panelShown());
    EXPECT_EQ(c->txtLast->text(), "O'Brien");
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(ContactScreen, WithNewChosenTypingWritesNothingAndThePanelStaysVisible) {
    ContactScreen s;
    s.open("Brightwater Systems", "Ann Lee");
    // The snapshot is taken before "<New>" is chosen, so a write caused by the choice itself would
    // be found as well.
    const QStringList before = everything(s.db);
    s.pick(s.c->cmbContacts, "<New>");
    // The element type is spelled out because the boxes are of different widget classes and a bare
    // braced list could not deduce a common one.
    for (QWidget* box : std::initializer_list<QWidget*>{s.c->txtFirst, s.c->txtLast, s.c->txtMiddle,
                                                        s.c->txtContactTitle, s.c->txtDept, s.c->txtReportsTo,
                                                        s.c->txtBestTimes, s.c->txtContactNotes}) {
        s.window.savedSbar();
        s.type(box, "typed");
        // The middle-name box hides the panel after an edit of a stored contact, as the test above
        // shows, so it is the one that tells the difference here.
        if (box == s.c->txtMiddle) {
            EXPECT_TRUE(s.panelShown());
        }
    }
    EXPECT_EQ(everything(s.db), before);
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(ContactScreen, SavingTwiceGivesNewKeysAndEveryReferenceFollows) {
    ContactScreen s;
    dataZQ& db = s.db;
    s.open("Brightwater Systems", "Ann Lee");
    // Compared after each save: the contact has to keep its address row, so the number of rows may
    // neither grow nor shrink.
    const int addresses = db.getCount("Address", true, "", 0, "");
    // The values are set without moving the focus, so no single box writes its column and what is
    // stored afterwards comes from the whole-record save.
    s.c->txtContactTitle->setText("VP Engineering");
    s.c->chk.at(1)->setChecked(true);
    s.c->sldrInfluence->setValue(9);

    int oldKey = 1;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(s.save(), kUpdated.arg("Ann Lee"));
        const int key = globalZQ::currentContactKey;
        // A save stores the contact as a new row with a higher key and removes the old row. The
        // second round repeats this from the key the first one gave, which shows that the screen
        // has taken over the new key.
        EXPECT_GT(key, oldKey);
        EXPECT_EQ(s.contactColumn("count(*)", oldKey), "0");
        const QString k = QString::number(key);
        const RecordsetPtr row = db.getContactDataByKey(key);
        ASSERT_TRUE(row);
        // The slashes make an empty middle name visible: two in a row mean that Middle is empty.
        EXPECT_EQ(row->text("FirstName") + "/" + row->text("Middle") + "/" + row->text("LastName"),
                  "Ann//Lee");
        EXPECT_EQ(row->text("Title"), "VP Engineering");
        EXPECT_EQ(row->integer("AddressKey"), s.data.annAddress);
        // The second flag was checked above, so the stored "101000001" becomes "111000001".
        EXPECT_EQ(row->text("HiringMgr"), "111000001");
        EXPECT_EQ(row->text("BestMedium"), "10010000");
        EXPECT_EQ(row->text("LastContact"), "4/12/2004");
        EXPECT_EQ(row->integer("EventKey"), 0);
        EXPECT_EQ(row->text("ContactList"), s.data.annContacts);
        // The stored list was '1,,3'. The save writes the list without the empty piece.
        EXPECT_EQ(row->text("DocumentList"), "1,3");
        EXPECT_EQ(row->integer("CompanyKey"), 1);
        // The level holds both sliders in one number, quality in the tens and influence in the
        // ones: quality 3 and influence 9 give 39.
        EXPECT_EQ(row->integer("ContactLevel"), 39);
        EXPECT_EQ(row->text("EntryDate"), DateText::today());
        // Every reference follows the new key; the key 11 in the position's list is another contact.
        EXPECT_EQ(value(db, "SELECT ContactList FROM Position WHERE PositionKey=1"), "2," + k + ",11");
        EXPECT_EQ(s.contactColumn("ContactList", 2), k);
        EXPECT_EQ(value(db, "SELECT ContactKey FROM Event"), k);
        // The keys start with the new contact key and keep their counts, so "1-1" becomes the new
        // key followed by "-1".
        EXPECT_EQ(columnValues(db, "SELECT HistoryKey FROM History WHERE ContactKey=? ORDER BY ContactCount",
                               {key}),
                  (QStringList{k + "-1", k + "-2"}));
        // The recovery table keeps a copy of every save, in the same columns.
        EXPECT_EQ(
            columnValues(db, "SELECT Title || '/' || HiringMgr || '/' || ContactLevel FROM ContactRecovery"),
            QStringList(round, "VP Engineering/111000001/39"));
        EXPECT_EQ(db.getCount("Address", true, "", 0, ""), addresses);
        EXPECT_EQ(s.c->cmbContacts->currentText(), "Ann Lee");
        EXPECT_EQ(globalZQ::currentContactName, "Ann Lee");
        EXPECT_FALSE(s.panelShown());
        oldKey = key;
    }
    // The next field edit goes to the row of the new key.
    s.type(s.c->txtDept, "R&D");
    EXPECT_EQ(s.contactColumn("Department", oldKey), "R&D");
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(ContactScreen, NewContactsAreCompletedNormalisedAndGetAnAddressRow) {
    ContactScreen s;
    s.open("Brightwater Systems");
    const struct {
        // The stored name follows from all three boxes. "john smith" in the first box alone is
        // split and capitalised. The second word of "Mary Ann" replaces the typed middle name X.
        // "van Dyke" gives its first word to the middle name, in lower case. Blanks around "sean"
        // are dropped.
        const char *first, *middle, *last;
        const char *storedFirst, *storedMiddle, *storedLast;
    } cases[] = {
        {"john smith", "", "", "John", "", "Smith"},
        {"Mary Ann", "X", "Jones", "Mary", "Ann", "Jones"},
        {"Pieter", "", "van Dyke", "Pieter", "van", "Dyke"},
        {"  sean ", "", "O'Brien", "Sean", "", "O'Brien"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.first);
        // The save before left its contact chosen. Without going back to "<New>", the next round
        // would save that contact again under another name.
        s.pick(s.c->cmbContacts, "<New>");
        s.c->txtFirst->setText(k.first);
        s.c->txtMiddle->setText(k.middle);
        s.c->txtLast->setText(k.last);
        // The selector and the message use first and last name only, so Mary Ann Jones appears as
        // "Mary Jones".
        const QString name = QString(k.storedFirst) + " " + k.storedLast;
        EXPECT_EQ(s.save(), kUpdated.arg(name));
        const int key = globalZQ::currentContactKey;
        EXPECT_EQ(s.contactColumn("FirstName", key), k.storedFirst);
        EXPECT_EQ(s.contactColumn("Middle", key), k.storedMiddle);
        EXPECT_EQ(s.contactColumn("LastName", key), k.storedLast);
        // No date was entered, so the save stores 12/31/1999, and the box shows that date right
        // after the save.
        EXPECT_EQ(s.contactColumn("LastContact", key), "12/31/1999");
        EXPECT_EQ(s.c->txtDTPicker1->text(), "12/31/1999");
        // A new contact gets an address row of its own, here an empty one.
        const QString addressKey = s.contactColumn("AddressKey", key);
        // In SQL, joining text with a NULL gives NULL, so this comparison also requires that
        // Address1 is stored as empty text.
        EXPECT_EQ(
            value(s.db,
                  "SELECT Country || '/' || EntryDate || '/' || Address1 FROM Address WHERE AddressKey=?",
                  {addressKey}),
            "USA/" + DateText::shortDateYY(QDate::currentDate()) + "/");
        EXPECT_EQ(s.c->cmbContacts->currentText(), name);
        EXPECT_EQ(s.c->txtLast->text(), k.storedLast);
    }

    // A name in the last-name box alone cannot be completed.
    const QStringList before = everything(s.db);
    s.pick(s.c->cmbContacts, "<New>");
    s.c->txtLast->setText("Smith");
    EXPECT_EQ(s.save(), "Please enter a name for a new contact or select a contact to update.");
    // The refused save leaves its attempt on the screen: the single word has moved to the
    // first-name box and the last-name box is empty.
    EXPECT_EQ(s.c->txtFirst->text(), "Smith");
    EXPECT_EQ(s.c->txtLast->text(), "");
    EXPECT_EQ(everything(s.db), before);
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(ContactScreen, TheAddressDialogEditsTheContactsOwnAddress) {
    ContactScreen s;
    // A new contact: what the dialog saved becomes the contact's address row at its save.
    s.open("Brightwater Systems", "<New>");
    // The handler is registered before the click on the address button, because that click returns
    // only when the dialog has been closed. Capturing by reference is sound for the same reason:
    // the handler runs while this scope is still alive.
    ModalAnswerer::whenShown("frmAddressEntry", [&](QWidget* w) {
        auto* d = static_cast<frmAddressEntry*>(w);
        // The offscreen platform does not activate a dialog by itself, as a desktop does.
        QApplication::setActiveWindow(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_EQ(d->txtEAddress->toPlainText(), "");
        const auto typeInto = [](QWidget* box, const QString& text) {
            auto* area = qobject_cast<QPlainTextEdit*>(box);
            QTest::mouseClick(area ? area->viewport() : box, Qt::LeftButton);
            QTest::keyClicks(box, text);
        };
        typeInto(d->txtEAddress, "1 Main St");
        // The address box holds two columns, one to a line. The Return key separates Address1 from
        // Address2, which the query after the save checks.
        QTest::keyClick(d->txtEAddress, Qt::Key_Return);
        QTest::keyClicks(d->txtEAddress, "Apt 2");
        typeInto(d->txtECity, "Salem");
        typeInto(d->txtEEM1, "lee.ward@example.com");
        QTest::mouseClick(d->cmdSave1, Qt::LeftButton);
    });
    QTest::mouseClick(s.c->cmdAddress1, Qt::LeftButton);
    EXPECT_FALSE(globalZQ::modalBusy);
    // There is no contact row yet to attach an address to, so the screen keeps the dialog's values
    // as pending until the contact is saved.
    EXPECT_EQ(s.c->pendingAddress().pendingCity, "Salem");
    s.c->txtFirst->setText("Lee Ward");
    EXPECT_EQ(s.save(), kUpdated.arg("Lee Ward"));
    EXPECT_EQ(
        columnValues(s.db,
                     "SELECT Address1 || '|' || Address2 || '|' || City || '|' || Email1 || '|' || Country "
                     "FROM Address WHERE AddressKey=(SELECT AddressKey FROM Contact WHERE ContactKey=?)",
                     {globalZQ::currentContactKey}),
        QStringList{"1 Main St|Apt 2|Salem|lee.ward@example.com|USA"});

    // A stored contact: the dialog shows the address of the contact's own row and writes it.
    s.open("Northfield Analytics", "Ann Lee");
    ModalAnswerer::whenShown("frmAddressEntry", [&](QWidget* w) {
        auto* d = static_cast<frmAddressEntry*>(w);
        // Address1 and Address2 are joined by a line break. The second is empty here, so the break
        // stands at the end.
        EXPECT_EQ(d->txtEAddress->toPlainText(), "9 Mill Road\n");
        EXPECT_EQ(d->txtECity->text(), "Cambridge");
        d->txtECity->setText("Somerville");
        QTest::mouseClick(d->cmdSave1, Qt::LeftButton);
    });
    QString shown;
    answerNextMessage(&shown);
    QTest::mouseClick(s.c->cmdAddress1, Qt::LeftButton);
    EXPECT_EQ(shown, kUpdated.arg("Ann Lee"));
    EXPECT_EQ(s.c->cmbContacts->currentText(), "Ann Lee");
    EXPECT_EQ(value(s.db, "SELECT City FROM Address WHERE AddressKey=?", {s.data.namesakeAddress}),
              "Somerville");
    // Both contacts are called Ann Lee. Boston is still there because the dialog writes by the
    // address key of the shown contact and not by the name.
    EXPECT_EQ(value(s.db, "SELECT City FROM Address WHERE AddressKey=?", {s.data.annAddress}), "Boston");

    // Cancel, Esc and the close box store nothing and say nothing, though the address box was typed in.
    const std::pair<const char*, std::function<void(frmAddressEntry*)>> ways[] = {
        {"Cancel", [](frmAddressEntry* d) { QTest::mouseClick(d->cmdCancel, Qt::LeftButton); }},
        {"Esc", [](frmAddressEntry* d) { QTest::keyClick(d->txtECity, Qt::Key_Escape); }},
        {"close box", [](frmAddressEntry* d) { d->close(); }},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        // Reset in each round, so that a true from the previous way of leaving cannot hide a round
        // in which typing did not set the flag.
        bool typed = false;
        // C++17 does not let a lambda capture a structured binding by name, so leave is copied
        // into a capture of its own.
        ModalAnswerer::whenShown("frmAddressEntry", [&typed, leave = leave](QWidget* w) {
            auto* d = static_cast<frmAddressEntry*>(w);
            QTest::mouseClick(d->txtEAddress->viewport(), Qt::LeftButton);
            QTest::keyClicks(d->txtEAddress, "Elsewhere");
            // Typing in the address box sets the shared flag at once. Its value is copied here
            // because leaving the dialog clears it again, which is checked below.
            typed = globalZQ::addressChanged;
            d->txtECity->setText("Elsewhere");
            leave(d);
        });
        EXPECT_EQ(clickAndAnswer(s.c->cmdAddress1), "");
        EXPECT_TRUE(typed);
        EXPECT_FALSE(globalZQ::addressChanged);
        EXPECT_EQ(value(s.db, "SELECT City FROM Address WHERE AddressKey=?", {s.data.namesakeAddress}),
                  "Somerville");
    }
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

// A Save whose UPDATE fails keeps the window open and hands nothing back: no pending address, no notice.
TEST(ContactScreen, TheAddressDialogStaysOpenWhenItsSaveFails) {
    ContactScreen s;
    s.open("Northfield Analytics", "Ann Lee");
    // The trigger is created after the contact is on the screen and makes each update of an
    // Address row fail with the text 'refused', which is looked for in the error shown.
    s.db.execQuery(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Address BEGIN SELECT RAISE(ABORT, 'refused'); END");
    bool open = false;
    ModalAnswerer::whenShown("frmAddressEntry", [&open](QWidget* w) {
        auto* d = static_cast<frmAddressEntry*>(w);
        d->txtECity->setText("Somerville");
        QTest::mouseClick(d->cmdSave1, Qt::LeftButton);
        // Visibility has to be read inside the handler, straight after the failed Save. The Cancel
        // that follows is needed to end the modal dialog, otherwise the click that opened it would
        // not return.
        open = d->isVisible();
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(clickAndAnswer(s.c->cmdAddress1), "");
    EXPECT_TRUE(open);
    EXPECT_EQ(s.c->pendingAddress().pendingCity, "");
    EXPECT_FALSE(globalZQ::addressChanged);
    // Stops the test when no error was shown, so that the index 0 below is valid.
    ASSERT_EQ(s.errors.shown.size(), 1);
    EXPECT_TRUE(s.errors.shown[0].text.contains("refused"));
}

TEST(ContactScreen, ANamesakeInAnotherCompanyKeepsItsOwnAddress) {
    ContactScreen s;
    // No contact refers to this row, so the purge has something to remove.
    s.db.execQuery("INSERT INTO Address (Address1, Country) VALUES ('unused', 'USA')");
    s.open("Northfield Analytics", "Ann Lee");
    // The same name exists in two companies. The key proves that the chosen company decided which
    // Ann Lee was loaded.
    EXPECT_EQ(globalZQ::currentContactKey, s.data.namesake);
    EXPECT_EQ(s.save(), kUpdated.arg("Ann Lee"));
    const int key = globalZQ::currentContactKey;
    EXPECT_EQ(s.contactColumn("AddressKey", key), QString::number(s.data.namesakeAddress));
    EXPECT_EQ(s.contactColumn("Title", key), "Analyst");
    EXPECT_EQ(s.contactColumn("AddressKey", 1), QString::number(s.data.annAddress));
    EXPECT_EQ(value(s.db, "SELECT City FROM Address WHERE AddressKey=?", {s.data.namesakeAddress}),
              "Cambridge");
    EXPECT_EQ(value(s.db, "SELECT City FROM Address WHERE AddressKey=?", {s.data.annAddress}), "Boston");
    // The purge after the save removed only the address nobody refers to.
    EXPECT_EQ(value(s.db, "SELECT count(*) FROM Address WHERE Address1='unused'"), "0");
    EXPECT_EQ(value(s.db, "SELECT count(*) FROM Address"), "4");
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(ContactScreen, ASaveThatFailsPartWayLeavesEveryTableAsItWas) {
    const struct {
        // Each trigger breaks the save at a different step: the recovery copy, the history keys,
        // the address purge and the insert of a new contact. ABORT undoes only the failing
        // statement and leaves the transaction open, so the program has to roll back itself;
        // ROLLBACK ends the transaction inside the database.
        const char* trigger;
        bool newContact;
    } cases[] = {
        {"BEFORE INSERT ON ContactRecovery BEGIN SELECT RAISE(ABORT, 'refused'); END", false},
        {"BEFORE UPDATE ON History BEGIN SELECT RAISE(ABORT, 'refused'); END", false},
        {"BEFORE DELETE ON Address BEGIN SELECT RAISE(ROLLBACK, 'refused'); END", false},
        {"BEFORE INSERT ON Contact BEGIN SELECT RAISE(ABORT, 'refused'); END", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.trigger);
        // A new screen and database for each case, so that a trigger from one case cannot affect
        // the next.
        ContactScreen s;
        // The purge needs a row to delete, since a delete trigger fires only for rows that are
        // really being removed.
        s.db.execQuery("INSERT INTO Address (Address1, Country) VALUES ('unused', 'USA')");
        ASSERT_TRUE(s.db.execQuery(QStringLiteral("CREATE TRIGGER refuse ") + k.trigger));
        s.open("Brightwater Systems", k.newContact ? "<New>" : "Ann Lee");
        if (k.newContact) s.c->txtFirst->setText("Lee Ward");
        // Taken after the extra row, the trigger and the choice of the contact, so that any
        // difference found later comes from the save alone.
        const QStringList before = everything(s.db);
        // A success message would be answered and recorded here.
        QString shown;
        ModalAnswerer::whenShown(
            "frmMsg",
            [&shown](QWidget* w) {
                auto* box = static_cast<frmMsg*>(w);
                shown = box->msg->text();
                EXPECT_TRUE(QTest::qWaitFor([box] { return box->grown(); }));
                QTest::mouseClick(box->msg, Qt::LeftButton);
            },
            300);
        QTest::mouseClick(s.c->cmdUpdateContact1, Qt::LeftButton);
        // Gives a message that appears only after the click has returned time to come up, before
        // the check that there was none.
        QTest::qWait(350);
        EXPECT_EQ(shown, "");
        EXPECT_EQ(everything(s.db), before);
        ASSERT_FALSE(s.errors.shown.isEmpty());
        EXPECT_TRUE(s.errors.shown.last().text.contains("refused"))
            << s.errors.shown.last().text.toStdString();
        // The panel has to stay visible because the changes are still not stored, and the busy
        // flag has to be released even though the save failed.
        EXPECT_TRUE(s.panelShown());
        EXPECT_FALSE(globalZQ::modalBusy);
        if (!k.newContact) {
            EXPECT_EQ(globalZQ::currentContactKey, 1);
            EXPECT_EQ(s.c->cmbContacts->currentText(), "Ann Lee");
        }
    }
}

TEST(ContactScreen, ImageButtonsCarryTheirPicturesAndActOnRelease) {
    ContactScreen s;
    const struct {
        const char* name;
        const char* picture;
        // Each button has its own expected value here, and the picture does not decide it:
        // "cmdUpdate1" and "cmdUpdatePos1" both show "save" and differ.
        bool yields;
    } buttons[] = {
        {"cmdUpdate1", "save", true},
        {"cmdRemove1", "delete", false},
        {"cmdProfile1", "chart", true},
        {"imgTgt", "target", true},
        {"cmdUpdatePos1", "save", false},
        {"cmdRemovePos1", "delete", false},
        {"cmdAssign1", "assigncontact", true},
        {"cmdRemoveContactAssign1", "deassigncontact", true},
        {"cmdJProfile1", "chart", true},
        {"cmdUpdateContact1", "save", false},
        {"cmdRemoveContact1", "delete", false},
        {"cmdReassign1", "reassign", true},
        {"cmdAddress1", "address", false},
        {"cmdHistory1", "history", false},
        {"cmdAddOther1", "assigncontact", true},
        {"cmdRemoveOther1", "deassigncontact", true},
        {"cmdAddDocContact1", "assigndoc", true},
        {"cmdRemoveDocContact1", "deassigndoc", true},
        {"cmdAddDoc1", "assigndoc", true},
        {"cmdRemoveDoc1", "deassigndoc", true},
        {"cmdViewDoc1", "reviewfile", true},
        {"cmdRefresh1", "refresh", true},
        {"cmdUpdateTrack1", "save", false},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        // The search covers the whole window by object name, so buttons on tabs that are not shown
        // are found as well.
        auto* button = s.window.findChild<ImageButton*>(b.name);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->pictureName(), b.picture);
        EXPECT_TRUE(button->hasPicturePair());
        EXPECT_EQ(button->yields(), b.yields);
    }
    // This button is kept out of the table because only its yields() value is checked, not its
    // picture.
    auto* open = s.window.findChild<ImageButton*>("imgOpenContact1");
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->yields());

    // Any mouse button presses; the release runs the command even outside the button.
    s.open("Brightwater Systems", "Ann Lee");
    ImageButton* address = s.c->cmdAddress1;
    QTest::mousePress(address, Qt::RightButton);
    EXPECT_TRUE(address->isDown());
    bool opened = false;
    // The handler is placed between press and release: the press only puts the button down, and
    // the dialog opens on the release.
    ModalAnswerer::whenShown("frmAddressEntry", [&opened](QWidget* w) {
        opened = true;
        QTest::mouseClick(static_cast<frmAddressEntry*>(w)->cmdCancel, Qt::LeftButton);
    });
    // The point (-20,-20) lies above and to the left of the button, so the release happens outside
    // it.
    QTest::mouseRelease(address, Qt::RightButton, {}, QPoint(-20, -20));
    EXPECT_TRUE(opened);
    EXPECT_FALSE(address->isDown());
}

TEST(ContactScreen, SelectionDialogHandsBackTheChosenName) {
    ContactScreen s;
    // Starts at a value that none of the calls is expected to give, so each check of key shows
    // that the call has set it.
    int key = -1;
    ModalAnswerer::whenShown("frmCPCSelect", [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Select Company");
        auto* list = w->findChild<QListWidget*>("lvwSelection");
        // A failed ASSERT here leaves only the handler and not the test around it.
        ASSERT_EQ(list->count(), 4);
        // value(0) gives a null pointer when nothing matches, which the next check catches before
        // the item is used.
        QListWidgetItem* item = list->findItems("Northfield Analytics", Qt::MatchExactly).value(0);
        ASSERT_TRUE(item);
        const QRect place = list->visualItemRect(item);
        // A double click is a click followed by the second press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
    });
    EXPECT_EQ(frmCPCSelect::choose("Company", "", &key), "Northfield Analytics");
    EXPECT_EQ(key, 2);
    // A company with a single position: chosen at once.
    EXPECT_EQ(frmCPCSelect::choose("Position", "Quarry Lane Partners", &key), "Systems Analyst");
    EXPECT_EQ(key, 5);
    // Closed without a choice.
    ModalAnswerer::whenShown("frmCPCSelect", [](QWidget* w) { w->close(); });
    EXPECT_EQ(frmCPCSelect::choose("Contact", "Brightwater Systems", &key), "");
    // The key held 5 from the call before, so the 0 shows that closing without a choice resets it
    // and does not leave the old key standing.
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(globalZQ::modalBusy);
}

TEST(ContactScreen, TheNewButtonChoosesNewEvenWhenANameSortsBeforeIt) {
    ContactScreen s;
    // A nickname in quotes sorts before "<New>" in the sorted selector.
    s.db.execQuery("INSERT INTO Contact (FirstName, LastName, CompanyKey) VALUES ('\"Doc\"', 'Holliday', 1)");
    s.open("Brightwater Systems", "Ann Lee");
    // Secures the starting point of the test: the quotation mark sorts before "<", so "<New>" is
    // not the first entry, and choosing entry 0 would show this contact.
    EXPECT_EQ(s.c->cmbContacts->itemText(0), "\"Doc\" Holliday");
    // The click goes to the widget the toolbar made for the action, so the command runs the way a
    // user starts it.
    QTest::mouseClick(s.window.tbar->widgetForAction(s.window.toolButton(QStringLiteral("new"))),
                      Qt::LeftButton);
    EXPECT_EQ(s.c->cmbContacts->currentText(), "<New>");
    EXPECT_TRUE(s.c->txtFirst->text().isEmpty());
    EXPECT_TRUE(s.c->txtLast->text().isEmpty());
}
