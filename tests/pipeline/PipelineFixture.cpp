/*
 * Runs the main window on a filled test database and drives its Pipeline screen with mouse clicks,
 * as a user would. The constructor fills the database before the window starts, and the helpers
 * then find a node in the tree, click it, catch the message that comes and read back what was
 * stored. The two functions at the end need only the database, so they can serve in the fill
 * function, a company first because a position takes its key.
 */
#include "tests/pipeline/PipelineFixture.h"

#include "pipeline/frmePipeline.h"
#include "shell/KeyedTree.h"
#include "shell/TabStrip.h"
#include "tests/shell/MainWindowFixture.h"

#include <QTest>
#include <gtest/gtest.h>

// The database is opened from env, so env has to be constructed before db. An empty fill function
// means the sample data.
PipelineScreen::PipelineScreen(const std::function<void(dataZQ&)>& fill) : db(env.openDatabase()) {
    fake.clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    if (fill)
        fill(db);
    else
        fillSampleDatabase(db);
    installPictures(env.programFolder());
    EXPECT_TRUE(startMainWindow(window));
    window.show();
    window.activateWindow();
    // Expectations here do not stop the constructor: after a failed start the later lines still
    // run.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    p = window.pipelineScreen();
}

PipelineScreen::~PipelineScreen() {
    // The window closes while the database and the environment still exist, as members are
    // destroyed only after this body.
    window.close();
}

void PipelineScreen::clickTab(const QString& key) {
    const int tab = window.TabStrip1->tabIndex(key);
    QTest::mouseClick(window.TabStrip1, Qt::LeftButton, {}, window.TabStrip1->tabRect(tab).center());
}

QTreeWidgetItem* PipelineScreen::hireNode(const QString& company, const QString& title) const {
    QTreeWidgetItem* root = p->tvwHire->topLevelItem(0);
    // Looks only under the first top-level item. An empty title gives the company's own node; an
    // empty tree or no match gives null.
    for (int i = 0; root && i < root->childCount(); ++i) {
        QTreeWidgetItem* c = root->child(i);
        if (c->text(0) != company) continue;
        if (title.isEmpty()) return c;
        for (int j = 0; j < c->childCount(); ++j)
            if (c->child(j)->text(0) == title) return c->child(j);
    }
    return nullptr;
}

void PipelineScreen::clickNode(QTreeWidgetItem* node) {
    // A null node fails the test and leaves this function only, so the caller goes on.
    ASSERT_TRUE(node);
    // An item under a collapsed parent has no visible rectangle, so the parent is opened and the
    // item scrolled into view before its place is taken.
    if (node->parent()) node->parent()->setExpanded(true);
    p->tvwHire->scrollToItem(node);
    QTest::mouseClick(p->tvwHire->viewport(), Qt::LeftButton, {}, p->tvwHire->visualItemRect(node).center());
}

void PipelineScreen::doubleClickNode(QTreeWidgetItem* node) {
    ASSERT_TRUE(node);
    if (node->parent()) node->parent()->setExpanded(true);
    p->tvwHire->scrollToItem(node);
    // A user's double click: press and release, then the double click and its release.
    const QPoint at = p->tvwHire->visualItemRect(node).center();
    QTest::mouseClick(p->tvwHire->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(p->tvwHire->viewport(), Qt::LeftButton, {}, at);
}

void PipelineScreen::showPosition(const QString& company, const QString& title) {
    if (window.TabStrip1->selectedKey() != QLatin1String("Pipeline") || p->isHidden())
        clickTab(QStringLiteral("Pipeline"));
    clickNode(hireNode(company, title));
}

QString PipelineScreen::answered(const std::function<void()>& action) {
    QString text;
    // Set up before the action, which may show its message before it returns. The wait below
    // covers one that comes later; a message with empty text would count as none.
    answerNextMessage(&text);
    action();
    EXPECT_TRUE(QTest::qWaitFor([&text] { return !text.isEmpty(); }));
    return text;
}

QString PipelineScreen::stored(const QString& column, int key) {
    // A column name cannot be bound as a parameter, so it is joined into the SQL, while the key is
    // bound.
    return firstValue(db, "SELECT " + column + " FROM Position WHERE PositionKey=?", {key});
}

int addPosition(dataZQ& db, int companyKey, const QString& title, const QList<int>& done) {
    QString columns = QStringLiteral("Title, EntryDate, OfferStatus, CompanyKey, Expires");
    QString marks = QStringLiteral("?,?,?,?,?");
    QVariantList values{title, QStringLiteral("3/1/2024"), QString(), companyKey, QStringLiteral("12/31/99")};
    // Adds two columns, two marks and two values for each step, which must stay in the same order.
    // With done {0, 2}, step 0 gets 3/1/2024 and 1, and step 1 gets 12/31/1999 and 0.
    for (int i = 0; i < frmePipeline::kSteps; ++i) {
        columns += QStringLiteral(", %1, %1Medium").arg(frmePipeline::getIndexTitle(i));
        marks += QStringLiteral(",?,?");
        values << (done.contains(i) ? QStringLiteral("3/1/2024") : QStringLiteral("12/31/1999"))
               << (done.contains(i) ? 1 : 0);
    }
    EXPECT_TRUE(
        db.execQuery(QStringLiteral("INSERT INTO Position (%1) VALUES (%2)").arg(columns, marks), values));
    return db.getLastKeyInTable(QStringLiteral("Position"), QStringLiteral("PositionKey"));
}

int addCompany(dataZQ& db, const QString& name) {
    EXPECT_TRUE(
        db.execQuery(QStringLiteral("INSERT INTO Company (Name, EntryDate) VALUES (?, '3/1/2024')"), {name}));
    return db.getLastKeyInTable(QStringLiteral("Company"), QStringLiteral("CompanyKey"));
}
