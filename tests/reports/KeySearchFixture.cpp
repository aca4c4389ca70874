/*
 * Starts the main window over a temporary environment and drives its keyword search window through
 * the menu, mouse events and window activation. The constructor puts the clock and pictures in
 * place before the main window starts, and the search window's pointer is taken after the menu
 * entry has run. The tree helpers read the nodes afresh on each call, since a search rebuilds
 * them. The insert helpers write rows directly to the database the window searches, so a new row
 * shows up with the next search.
 */
#include "tests/reports/KeySearchFixture.h"

#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "reports/frmKeySearch.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "tests/reports/ReportFixture.h"
#include "tests/shell/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

KeySearchWindow::KeySearchWindow(bool logging) : db(env.openDatabase()) {
    fake.clock.set(QDateTime(QDate(2024, 7, 4), QTime(10, 0)));
    installPictures(env.programFolder());
    // gtest's ASSERT macros cannot be used in a constructor, so the outcome is kept in a member,
    // and a test has to check started and w before it uses the window.
    started = startMainWindow(window);
    window.show();
    EXPECT_TRUE(activate(&window));
    globalZQ::opLogging = logging;
    window.menuEntry(QStringLiteral("Keysearch"))->trigger();
    w = window.keySearchForm;
    EXPECT_TRUE(w && activate(w));
}

KeySearchWindow::~KeySearchWindow() {
    // Closes the window while the environment and the fake platform still exist; the members are
    // then destroyed in reverse order of declaration, the window before those two.
    window.close();
}

bool KeySearchWindow::activate(QWidget* window) {
    // Clears just the minimized bit, as opening a hit minimizes the search window; other state
    // bits are kept.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    // The main window counts as active while a window it owns is; wait for the window itself.
    return QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window->windowHandle(); });
}

bool KeySearchWindow::minimized() const {
    return w->windowState() & Qt::WindowMinimized;
}

// The area may be a text that is not in the box's list, which is how the tests enter an unknown
// area.
void KeySearchWindow::search(const QString& area, const QString& text) {
    w->txtSearch->setText(text);
    w->cmbSearchby->setCurrentText(area);
    QTest::mousePress(w->Image1, Qt::LeftButton);
    QTest::mouseRelease(w->Image1, Qt::LeftButton);
}

QStringList KeySearchWindow::nodes() const {
    QStringList out;
    // A hit with key "Company1#0" and text "Acme Corp#1" becomes "Company1#0|Acme Corp#1".
    for (QTreeWidgetItem* n : w->tvwFound->nodesInIndexOrder())
        out << KeyedTree::key(n) + QLatin1Char('|') + n->text(0);
    return out;
}

QTreeWidgetItem* KeySearchWindow::node(const QString& text) const {
    // A record found in two fields has two nodes of the same text; the first in index order is
    // returned.
    for (QTreeWidgetItem* n : w->tvwFound->nodesInIndexOrder())
        if (n->text(0) == text) return n;
    return nullptr;
}

void KeySearchWindow::doubleClick(QTreeWidgetItem* node) {
    QTreeWidget* tree = w->tvwFound;
    // The node must be scrolled into view first: visualItemRect gives viewport coordinates, and
    // the clicks below are sent to the viewport at that point.
    tree->scrollToItem(node);
    const QPoint at = tree->visualItemRect(node).center();
    // A double click is a click followed by the second press.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    // The activation the route asked for arrives as the window system's event.
    QCoreApplication::processEvents();
}

int KeySearchWindow::company(const QString& name, const QString& notes) {
    // A null string is stored as SQL NULL, while an empty one that is not null stays an empty
    // text.
    return insertRow(db,
                     QStringLiteral("INSERT INTO Company (Name, Notes, EntryDate) VALUES (?,?,'1/2/2024')"),
                     {name, notes.isNull() ? QVariant() : QVariant(notes)});
}

int KeySearchWindow::contact(int companyKey, const QString& first, const QString& last, const QString& title,
                             const QString& notes) {
    return insertRow(db,
                     QStringLiteral("INSERT INTO Contact (FirstName, LastName, Title, Notes, CompanyKey, "
                                    "EntryDate) VALUES (?,?,?,?,?,'1/2/2024')"),
                     {first, last, title.isNull() ? QVariant() : QVariant(title),
                      notes.isNull() ? QVariant() : QVariant(notes), companyKey});
}

void KeySearchWindow::history(int contactKey, int count, const QString& topic) {
    // The key is text made of both numbers: contact 4 with count 2 gives "4-2". A history search
    // takes the contact from the part before the dash.
    insertRow(
        db,
        QStringLiteral("INSERT INTO History (HistoryKey, ContactKey, ContactCount, Topic) VALUES (?,?,?,?)"),
        {QStringLiteral("%1-%2").arg(contactKey).arg(count), contactKey, count, topic});
}
