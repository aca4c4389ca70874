/*
 * Starts the main window on a test database and drives profile editors in it with simulated mouse
 * and key events. Modal messages are handled by a timer that polls for them, records their text
 * and clicks an answer, so it has to be running before the action that raises them. Lookup helpers
 * return tree nodes that the click helpers then act on, and the database helpers read back what
 * was stored.
 */
#include "tests/profile/UProfileFixture.h"

#include "data/globalZQ.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/frmMsg.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/TextBoxKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

// The two list pointers lead into the MessageAnswers that created this state, so they are good
// only while that object exists.
struct MessageAnswers::State {
    QList<int> answers;
    QPointer<QWidget> answered;
    QTimer timer;
    QStringList* texts = nullptr;
    QStringList* titles = nullptr;
};

MessageAnswers::MessageAnswers(QList<int> answers) : m_state(std::make_shared<State>()) {
    m_state->answers = std::move(answers);
    m_state->texts = &texts;
    m_state->titles = &titles;
    State* s = m_state.get();
    // The timer still fires while a modal box holds up the test's own code, which is what lets the
    // box be answered.
    QObject::connect(&s->timer, &QTimer::timeout, [s] {
        auto* box = qobject_cast<frmMsg*>(QApplication::activeModalWidget());
        // A box can stay up for some ticks after its click, so the one last answered is skipped.
        // The QPointer turns null when that box is deleted, so a new box at the same address is
        // not mistaken for it.
        if (!box || box == s->answered || !box->isVisible() || !box->grown()) return;
        s->answered = box;
        *s->texts << box->msg->text();
        *s->titles << box->msgHdr->text();
        // Answers are used up in order: 6 clicks Yes, 7 clicks No, and other values click the
        // message itself. With {6} and two boxes, the first gets Yes and the second, with nothing
        // left, a click on its message.
        const int answer = s->answers.isEmpty() ? 0 : s->answers.takeFirst();
        QTest::mouseClick(answer == 6 ? box->respYes : answer == 7 ? box->respNo : box->msg, Qt::LeftButton);
    });
    s->timer.start(10);
}

MessageAnswers::~MessageAnswers() = default;

// The database comes from env, so env has to be declared ahead of db. The clock and pictures are
// set before the main window starts, so startup already sees them.
UProfileEditor::UProfileEditor() : db(env.openDatabase()) {
    fake.clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    installPictures(env.programFolder());
    EXPECT_TRUE(startMainWindow(window));
    window.show();
}

// Editors recorded by open() are deleted while the main window they were built with still exists.
UProfileEditor::~UProfileEditor() {
    for (frmUProfile* w : editors)
        delete w;
    window.close();
}

int UProfileEditor::addRow(const QString& category, const QString& subcategory, const QString& title,
                           const QString& subtitle, const QString& function1) {
    return db.insertRow(QStringLiteral("UProfile"), {{QStringLiteral("Category"), category},
                                                     {QStringLiteral("Subcategory"), subcategory},
                                                     {QStringLiteral("Title"), title},
                                                     {QStringLiteral("Subtitle"), subtitle},
                                                     {QStringLiteral("Function1"), function1}});
}

// Waits for activation because later typing relies on keyboard focus, which needs an active
// window.
frmUProfile* UProfileEditor::open() {
    auto* w = new frmUProfile(&window, window);
    editors << w;
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return w;
}

// Lists the tree parents first, two spaces per level, with the record key where it is not zero: a
// child "Clerk" with key 7 gives "  Clerk#7".
QStringList UProfileEditor::shape(const frmUProfile* w) {
    QStringList lines;
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* node, int depth) {
        const int key = KeyedTree::recordKey(node);
        lines << QString(depth * 2, QLatin1Char(' ')) + node->text(0) +
                     (key ? QStringLiteral("#") + QString::number(key) : QString());
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    for (int i = 0; i < w->tvwUProfile->topLevelItemCount(); ++i)
        walk(w->tvwUProfile->topLevelItem(i), 0);
    return lines;
}

QTreeWidgetItem* UProfileEditor::entryNode(const frmUProfile* w, int key) {
    for (QTreeWidgetItem* node : w->tvwUProfile->nodesInIndexOrder())
        if (KeyedTree::recordKey(node) == key) return node;
    return nullptr;
}

// With several nodes of the same text, the first in index order wins; null means none, which
// click() reports as a failure.
QTreeWidgetItem* UProfileEditor::nodeWithText(const frmUProfile* w, const QString& text) {
    for (QTreeWidgetItem* node : w->tvwUProfile->nodesInIndexOrder())
        if (node->text(0) == text) return node;
    return nullptr;
}

void UProfileEditor::click(frmUProfile* w, QTreeWidgetItem* node) {
    ASSERT_NE(node, nullptr);
    // A node under a collapsed parent has no visible rectangle to click, so its ancestors are
    // opened before scrolling to it.
    for (QTreeWidgetItem* up = node->parent(); up; up = up->parent())
        up->setExpanded(true);
    w->tvwUProfile->scrollToItem(node);
    QTest::mouseClick(w->tvwUProfile->viewport(), Qt::LeftButton, {},
                      w->tvwUProfile->visualItemRect(node).center());
}

// Exactly one item must bear the name. Nothing scrolls here, so it has to be in view already.
void UProfileEditor::clickCategory(frmUProfile* w, const QString& name) {
    const QList<QListWidgetItem*> found = w->lvwProfileData->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(w->lvwProfileData->viewport(), Qt::LeftButton, {},
                      w->lvwProfileData->visualItemRect(found.constFirst()).center());
}

void UProfileEditor::clickSubcategory(frmUProfile* w, const QString& name) {
    const QList<QTreeWidgetItem*> found = w->lvwSubCat->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(w->lvwSubCat->viewport(), Qt::LeftButton, {},
                      w->lvwSubCat->visualItemRect(found.constFirst()).center());
}

void UProfileEditor::type(frmUProfile* w, QWidget* box, const QString& text) {
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    auto* area = qobject_cast<QPlainTextEdit*>(box);
    auto* combo = qobject_cast<QComboBox*>(box);
    // An editable combo box takes its keys through its inner line edit, and a text area takes its
    // clicks through the viewport.
    QWidget* typed = combo ? combo->lineEdit() : box;
    QTest::mouseClick(area ? area->viewport() : typed, Qt::LeftButton);
    EXPECT_TRUE(box->hasFocus()) << box->objectName().toStdString();
    selectWholeText(typed);
    QTest::keyClicks(typed, text);
    // Clicking another box takes the focus away, so whatever the editor does on leaving a field
    // has happened before this returns.
    QTest::mouseClick(w->txtExample->viewport(), Qt::LeftButton);
    EXPECT_FALSE(box->hasFocus()) << box->objectName().toStdString();
}

QStringList UProfileEditor::press(ImageButton* button, const QList<int>& answers) {
    MessageAnswers shown(answers);
    QTest::mouseClick(button, Qt::LeftButton);
    return shown.texts;
}

// A column name cannot be bound as a parameter, so it is joined into the statement; the key is
// bound.
QString UProfileEditor::column(int key, const QString& name) {
    return firstValue(
        db, QStringLiteral("Select ") + name + QStringLiteral(" from UProfile where UProfileKey=?"), {key});
}

int UProfileEditor::rowCount() {
    return firstValue(db, QStringLiteral("Select count(*) from UProfile")).toInt();
}
