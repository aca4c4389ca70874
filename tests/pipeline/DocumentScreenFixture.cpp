/*
 * Sets up the surroundings of the document screen tests and gives them a user's steps as helpers.
 * Clock, pictures and database are ready before the main window starts on them; then the window is
 * shown, made active and turned to the document tab. The helpers work through mouse clicks and key
 * strokes on the widgets, so focus changes and signals happen as in real use. A dialog's answer is
 * set up before the click that opens it. Results are read back from the tree, the database and the
 * recorded error messages.
 */
#include "tests/pipeline/DocumentScreenFixture.h"

#include "data/Recordset.h"
#include "shell/KeyedTree.h"
#include "shell/TabStrip.h"
#include "tests/data/DatabaseContent.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TextBoxKeys.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Called from the constructor's initializer list so that the database is filled before the window
// member is built. setup comes last and can therefore change or add to the sample rows.
dataZQ& prepared(TestEnvironment& env, FakePlatform& fake, const std::function<void(dataZQ&)>& setup) {
    fake.clock.set(QDateTime(QDate(2024, 3, 8), QTime(10, 0)));
    installPictures(env.programFolder());
    dataZQ& db = env.openDatabase();
    fillSampleDatabase(db);
    // Calling an empty std::function throws, and the default argument is an empty one.
    if (setup) setup(db);
    return db;
}
} // namespace

// Members are built in the order of their declaration, not of this list: env and fake must stay
// declared before db, and db before window.
DocumentScreen::DocumentScreen(const std::function<void(dataZQ&)>& setup)
    : db(prepared(env, fake, setup)), ready(true) {
    EXPECT_TRUE(startMainWindow(window));
    window.show();
    window.activateWindow();
    // Key strokes and the focus checks in type() need an active window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    d = window.documentScreen();
    clickTab(QStringLiteral("Document"));
    EXPECT_FALSE(d->isHidden());
}

DocumentScreen::~DocumentScreen() {
    // The window closes here, while the database and the fakes it works on still exist; members
    // are destroyed only after this body.
    window.close();
}

void DocumentScreen::clickTab(const QString& key) {
    const int i = window.TabStrip1->tabIndex(key);
    QTest::mouseClick(window.TabStrip1, Qt::LeftButton, {}, window.TabStrip1->tabRect(i).center());
}

void DocumentScreen::clickNode(const QString& text) {
    for (QTreeWidgetItem* node : d->tvwDocs->nodesInIndexOrder())
        if (node->text(0) == text) {
            // visualItemRect() is in viewport coordinates, so a node scrolled out of sight would
            // be clicked outside the visible area.
            d->tvwDocs->scrollToItem(node);
            QTest::mouseClick(d->tvwDocs->viewport(), Qt::LeftButton, {},
                              d->tvwDocs->visualItemRect(node).center());
            return;
        }
    ADD_FAILURE() << "no node " << text.toStdString();
}

void DocumentScreen::answerFileDialog(const QString& path, QString* startFolder) {
    // The handler runs after this function has returned, so path is captured by value. The string
    // behind startFolder must live until the dialog closes.
    ModalAnswerer::whenShown(QStringLiteral("dlgSelectDocument"), [path, startFolder](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dialog) << w->metaObject()->className();
        EXPECT_EQ(dialog->windowTitle(), "Zarqen - Select Document");
        if (startFolder) *startFolder = dialog->directory().absolutePath();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept(); // as the Open button does
    });
}

void DocumentScreen::load(const QString& path) {
    answerFileDialog(path);
    QTest::mouseClick(d->cmdLoadDocument, Qt::LeftButton);
}

QString DocumentScreen::press(QWidget* button) {
    return clickAndAnswer(button);
}

void DocumentScreen::type(QWidget* box, const QString& text) {
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* area = qobject_cast<QPlainTextEdit*>(box);
    // A QPlainTextEdit takes its mouse events through its viewport; a line edit takes them itself.
    QTest::mouseClick(area ? area->viewport() : box, Qt::LeftButton);
    EXPECT_TRUE(box->hasFocus()) << box->objectName().toStdString();
    selectWholeText(box);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    // The click has to land in a different box, or the focus would stay and nothing that waits for
    // the box to be left would run.
    QTest::mouseClick(box == d->txtVersion ? d->txtTarget : d->txtVersion, Qt::LeftButton);
    EXPECT_FALSE(box->hasFocus()) << box->objectName().toStdString();
}

QString DocumentScreen::makeFile(const QString& relativePath) {
    const QString path = env.root() + QStringLiteral("/files/") + relativePath;
    writeTextFile(path, QStringLiteral("content"));
    return QFileInfo(path).absoluteFilePath();
}

QStringList DocumentScreen::treeTexts() const {
    QStringList texts;
    for (const QTreeWidgetItem* node : d->tvwDocs->nodesInIndexOrder())
        texts << node->text(0);
    return texts;
}

QStringList DocumentScreen::rows() {
    // Joining with NULL gives NULL in SQL, so without ifnull a document with no style would lose
    // its whole text here.
    return columnValues(db, QStringLiteral("SELECT ResumeKey || '|' || Document || '|' || Type || '|' || "
                                           "ifnull(Style,'') || '|' || CreationDate FROM Document ORDER BY "
                                           "ResumeKey"));
}

QString DocumentScreen::documentList(int contactKey) {
    return firstValue(db, QStringLiteral("SELECT ifnull(DocumentList,'') FROM Contact WHERE ContactKey=?"),
                      {contactKey});
}

QMap<QString, QStringList> DocumentScreen::snapshot() {
    return DatabaseContent::snapshot(db);
}

std::string DocumentScreen::shownErrors() const {
    QStringList texts;
    for (const MessageRecorder::Shown& m : errors.shown)
        texts << m.text;
    return texts.join('\n').toStdString();
}
