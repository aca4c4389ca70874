/*
 * Runs frmCPCSelect::choose against a test database and checks the name and key it returns as well
 * as what the dialog showed. SelectionDb inserts the rows and hands back their keys, which become
 * the expected values. pick sets up an answerer before it calls choose; the answerer copies the
 * dialog's state into a Shown, then double-clicks a row or closes the window. The second test also
 * calls choose directly, where a single name needs no dialog. Both tests read globalZQ::modalBusy,
 * which outlives a single call and so has to be put back.
 */
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "history/frmCPCSelect.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestEnvironment.h"

#include <QListWidget>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct SelectionDb {
    TestEnvironment env;
    // Members are initialised in the order declared, so env must stay above db, which is bound to
    // what env opens.
    dataZQ& db = env.openDatabase();

    // The key is read straight after the insert, so it belongs to the row just added. Names may
    // repeat, and then only the key tells the rows apart.
    int company(const QString& name) {
        EXPECT_TRUE(db.execQuery("INSERT INTO Company (Name) VALUES (?)", {name}));
        return db.getLastKeyInTable("Company", "CompanyKey");
    }
    int position(int companyKey, const QString& title) {
        EXPECT_TRUE(
            db.execQuery("INSERT INTO Position (CompanyKey, Title) VALUES (?, ?)", {companyKey, title}));
        return db.getLastKeyInTable("Position", "PositionKey");
    }
    int contact(int companyKey, const QString& first, const QString& last) {
        EXPECT_TRUE(db.execQuery("INSERT INTO Contact (CompanyKey, FirstName, LastName) VALUES (?, ?, ?)",
                                 {companyKey, first, last}));
        return db.getLastKeyInTable("Contact", "ContactKey");
    }
};

void doubleClick(QListWidget* list, QListWidgetItem* item) {
    // visualItemRect answers in viewport coordinates, so the clicks go to the viewport and not to
    // the list itself.
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Opens the dialog and double-clicks the entry in the given row; reports what the list showed.
struct Shown {
    QString caption;
    QStringList texts, entryKeys;
    // These defaults are the reverse of what the test expects, so its checks fail if the answerer
    // never ran.
    int barMaximum = -1;
    bool barVisible = true;
    bool busy = false;
};
QString pick(const QString& mode, const QString& company, int row, int* key, Shown* shown) {
    // Registered first because choose does not return until the dialog is done. The lambda copies
    // the pointer, so the caller's Shown must outlive the dialog.
    ModalAnswerer::whenShown("frmCPCSelect", [=](QWidget* w) {
        auto* list = w->findChild<QListWidget*>("lvwSelection");
        auto* bar = w->findChild<QProgressBar*>("pbarLoad");
        // Everything is recorded before the click, since choosing a row ends the dialog.
        shown->caption = w->windowTitle();
        for (int i = 0; i < list->count(); ++i) {
            shown->texts << list->item(i)->text();
            shown->entryKeys << list->item(i)->data(frmCPCSelect::kEntryKeyRole).toString();
        }
        shown->barMaximum = bar->maximum();
        shown->barVisible = bar->isVisible();
        shown->busy = globalZQ::modalBusy;
        // Row -1 stands for the close box. The upper bound covers lists shorter than expected,
        // which have no item to click.
        if (row < 0 || row >= list->count())
            w->close();
        else
            doubleClick(list, list->item(row));
    });
    return frmCPCSelect::choose(mode, company, key);
}

} // namespace

TEST(SelectionDialog, ListsAndHandsBackEachRowsOwnKey) {
    SelectionDb s;
    const int acme1 = s.company("Acme");
    // A second company of the same name: row 0 must give the first key and row 1 the second, which
    // a lookup by name could not do.
    const int acme2 = s.company("Acme");
    const int beta = s.company("Beta");
    const int category = s.company("~ Banks ~");
    s.contact(beta, "Joe", "Able");
    const int mary = s.contact(beta, "Mary Ann", "Smith");
    // Added out of alphabetical order, as the list is expected to show Analyst before Clerk.
    s.position(beta, "Clerk");
    s.position(beta, "Analyst");

    struct Case {
        const char* mode;
        const char* company;
        int row;
        QString name;
        int key;
        QStringList texts;
    };
    const Case cases[] = {
        {"Company", "", 0, "Acme", acme1, {"Acme", "Acme", "Beta", "~ Banks ~"}},
        {"Company", "", 1, "Acme", acme2, {"Acme", "Acme", "Beta", "~ Banks ~"}},
        {"Company", "", 3, "~ Banks ~", category, {"Acme", "Acme", "Beta", "~ Banks ~"}},
        {"Contact", "Beta", 1, "Mary Ann Smith", mary, {"Joe Able", "Mary Ann Smith"}},
        {"All Contacts", "", 1, "Mary Ann Smith", mary, {"Joe Able", "Mary Ann Smith"}},
        // The position list ends with "None", which is no choice.
        {"Position", "Beta", 2, "", 0, {"Analyst", "Clerk", "None"}},
        // Modes compare exactly; a position or contact list needs its company.
        {"company", "", -1, "", 0, {}},
        {"Position", "", -1, "", 0, {}},
        // The close box hands back nothing.
        {"Company", "", -1, "", 0, {"Acme", "Acme", "Beta", "~ Banks ~"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " row " + std::to_string(c.row));
        // Starts at -1, so the 0 expected for "None" or a closed dialog must have been written by
        // choose.
        int key = -1;
        Shown shown;
        EXPECT_EQ(pick(c.mode, c.company, c.row, &key, &shown), c.name);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(shown.caption, QStringLiteral("Select ") + c.mode);
        EXPECT_EQ(shown.texts, c.texts);
        // The bar's maximum is the number of rows but at least 3: four companies give 4, while two
        // contacts or an empty list give 3.
        EXPECT_EQ(shown.barMaximum, c.texts.size() > 3 ? int(c.texts.size()) : 3);
        EXPECT_FALSE(shown.barVisible);
        EXPECT_TRUE(shown.busy);
    }
    Shown shown;
    int key = 0;
    pick("Company", "", 0, &key, &shown);
    // Each row carries its name and key joined by a colon. Keys follow the order of insertion from
    // 1, so the two Acme rows differ.
    EXPECT_EQ(shown.entryKeys, QStringList({"Acme:1", "Acme:2", "Beta:3", "~ Banks ~:4"}));
    EXPECT_FALSE(globalZQ::modalBusy);
}

TEST(SelectionDialog, SingleNameIsChosenAtOnceAndBusyIsRestored) {
    SelectionDb s;
    const int acme = s.company("Acme");
    const int beta = s.company("Beta");
    const int analyst = s.position(acme, "Analyst");
    const int joe = s.contact(beta, "Joe", "Able");
    // Set beforehand so that a choose which clears the flag, instead of leaving it as it was, is
    // caught below.
    globalZQ::modalBusy = true;
    int key = 0;
    // No answerer is registered, so the choice has to be made without a dialog. The "None" row
    // does not count as a second name.
    EXPECT_EQ(frmCPCSelect::choose("Position", "Acme", &key), "Analyst");
    EXPECT_EQ(key, analyst);
    EXPECT_EQ(frmCPCSelect::choose("Contact", "Beta", &key), "Joe Able");
    EXPECT_EQ(key, joe);
    EXPECT_TRUE(globalZQ::modalBusy);
    // Cleared by hand because the last check expects false once the dialog has closed.
    globalZQ::modalBusy = false;
    // The list of all contacts is shown even for one name.
    Shown shown;
    EXPECT_EQ(pick("All Contacts", "", 0, &key, &shown), "Joe Able");
    EXPECT_EQ(key, joe);
    EXPECT_EQ(shown.texts, QStringList({"Joe Able"}));
    EXPECT_FALSE(globalZQ::modalBusy);
}
