/*
 * Brings up the main window over a filled database and drives it through simulated clicks, so that
 * focus changes and the handlers behind them run as in use. The constructor prepares database rows
 * and pictures before the window starts, then waits until it is active. Tests move to a record
 * with open, act on it, and read the result back from the database or the status panel.
 */
#include "tests/records/ContactFixture.h"

#include "records/frmeContact.h"
#include "shell/TabStrip.h"
#include "shell/frmMsg.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

ContactFixture::ContactFixture() : db(env.openDatabase()) {
    fillSampleDatabase(db);
    // Level 12 holds quality 1 in the tens and influence 2 in the units, just as 3 and 7 are
    // stored as 37.
    db.execQuery("INSERT INTO Contact (FirstName, LastName, Title, CompanyKey, ContactLevel) "
                 "VALUES ('Ann', 'Lee', 'Analyst', 2, 12)");
    namesake = firstValue(db, "SELECT max(ContactKey) FROM Contact").toInt();
    installPictures(env.programFolder());
    EXPECT_TRUE(startMainWindow(window));
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    c = window.contactScreen();
}

ContactFixture::~ContactFixture() {
    window.close();
}

void ContactFixture::clickTab(const QString& key) {
    const int tab = window.TabStrip1->tabIndex(key);
    if (window.TabStrip1->currentIndex() != tab)
        QTest::mouseClick(window.TabStrip1, Qt::LeftButton, {}, window.TabStrip1->tabRect(tab).center());
}

void ContactFixture::open(const QString& company, const QString& contact, const QString& tab) {
    pickEntry(window.cmbSelection, company);
    clickTab(tab);
    if (!contact.isEmpty()) pickEntry(c->cmbContacts, contact);
}

void ContactFixture::leave() {
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(c->txtDTPicker1, Qt::LeftButton);
}

QString ContactFixture::column(const QString& name, int key) {
    // The name is pasted into the SQL, so an expression works too: "count(*)" gives "0" once the
    // contact is gone. The key is bound.
    return firstValue(db, "SELECT " + name + " FROM Contact WHERE ContactKey=?", {key});
}

bool ContactFixture::panelShown() const {
    return !window.statusPanel(2)->isHidden();
}

QString ContactFixture::press(QWidget* button, int answer) {
    // The answer stays pending when the press shows no message: it then leaves later boxes alone.
    auto shown = std::make_shared<QString>();
    // Shared ownership keeps both values alive for a handler that is still pending after this
    // function has returned.
    auto over = std::make_shared<bool>(false);
    ModalAnswerer::whenShown(QStringLiteral("frmMsg"), [shown, over, answer](QWidget* w) {
        if (*over) return;
        auto* box = static_cast<frmMsg*>(w);
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->grown(); }));
        *shown = box->msg->text();
        // Any answer but 6 or 7, the default 0 included, clicks the message text instead of a
        // button.
        QTest::mouseClick(answer == 6 ? box->respYes : answer == 7 ? box->respNo : box->msg, Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    *over = true;
    return *shown;
}

void doubleClickNode(QTreeWidget* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    // Scrolling comes first because the click position is taken in viewport coordinates.
    tree->scrollToItem(found.first());
    const QPoint at = tree->visualItemRect(found.first()).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}
