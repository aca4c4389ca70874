// The question template format and the template editor: the shipped templates, reading and refusing
// files, and editing questions as a user does, with Qt's own file dialogs answered by the test.
#include "data/globalZQ.h"
#include "profile/ProfileQuestionnaire.h"
#include "profile/QuestionTemplate.h"
#include "profile/frmEditor.h"
#include "profile/frmProfileComp.h"
#include "profile/frmProfileJob.h"
#include "shell/KeyedTree.h"
#include "shell/frmData.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The marker text keeps a file that cannot be opened from comparing equal to an empty one.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Returns void because ASSERT_TRUE needs it; a failure leaves only this helper and the calling
// test runs on. The file is closed when f goes out of scope, so the bytes are on disk before the
// editor reads them.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray shipped(const char* name) {
    return bytesOf(QStringLiteral(ZQ_SOURCE_DIR "/resources/profile/") + QString::fromLatin1(name));
}

// A template file: lines joined with CR LF.
QByteArray lines(const QStringList& l) {
    // join puts CR LF between the lines only, so the last line gets its own here.
    return (l.join("\r\n") + "\r\n").toUtf8();
}

// Questions Q1 … Qn, question i with i answers "Qi-1" … "Qi-i".
QByteArray numbered(int n) {
    // The first line is the question count. numbered(2) gives 2, Q1, M, 1, Q1-1, Q2, M, 2, Q2-1,
    // Q2-2, END-. Because question i has i answers, a question that ends up with another one's
    // answers shows in the tree.
    QStringList l{QString::number(n)};
    for (int i = 1; i <= n; ++i) {
        l << QStringLiteral("Q%1").arg(i) << "M" << QString::number(i);
        for (int j = 1; j <= i; ++j)
            l << QStringLiteral("Q%1-%2").arg(i).arg(j);
    }
    l << "END-";
    return lines(l);
}

// Answers the editor's next file dialog with this full path, or cancels it when the path is empty.
void answerFileDialog(const QString& path, QString* title = nullptr, QString* filter = nullptr) {
    // Call this before the click that opens the dialog: the dialog is modal, so the click does not
    // return until this handler has closed it. The path is copied into the handler, but title and
    // filter are plain pointers and must stay valid until the dialog has been shown.
    ModalAnswerer::whenShown(QStringLiteral("cdlgEditor"), [path, title, filter](QWidget* w) {
        auto* dialog = static_cast<QFileDialog*>(w);
        if (title) *title = dialog->windowTitle();
        if (filter) *filter = dialog->nameFilters().join('|');
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        // This is the object name of the name box in Qt's own dialog; a native dialog has no such
        // child widget.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        // QFileDialog declares accept() protected, while QDialog has it public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
}

// A shown editor in its own environment, with helpers that work it by mouse and keyboard. The
// helpers go through real events, so the editor's signal handling and focus changes take part in
// what is tested.
struct Editor {
    Editor() {
        editor.show();
        editor.activateWindow();
        // Key events and focus go to the active window, so nothing may be typed before this.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
    }
    QString file(const QString& name) const { return env.file(name); }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Only chooses a file; the questions are read when Load is clicked.
    void browse(const QString& path) {
        answerFileDialog(path);
        click(editor.cmdBrowse);
    }
    void load(const QString& path) {
        browse(path);
        click(editor.cmdLoad);
    }
    // The tree as "key=text", parents before children.
    QStringList tree() const {
        QStringList out;
        for (QTreeWidgetItem* n : editor.tvwQuestions->nodesInIndexOrder())
            out << KeyedTree::key(n) + "=" + n->text(0);
        return out;
    }
    bool rootExpanded() const { return editor.tvwQuestions->node("Root")->isExpanded(); }
    // Takes a node key such as Q2 for a question or Q2A4 for its fifth answer. An unknown key
    // fails and leaves the helper before any click.
    void doubleClick(const QString& key) {
        QTreeWidgetItem* node = editor.tvwQuestions->node(key);
        ASSERT_TRUE(node);
        // An item below a collapsed parent has no visible rectangle, so the click would have no
        // point to aim at.
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            p->setExpanded(true);
        // Scrolling has to come before measuring, because visualItemRect gives viewport
        // coordinates.
        editor.tvwQuestions->scrollToItem(node);
        // The first click of a double-click selects the node; the second one opens it.
        const QPoint at = editor.tvwQuestions->visualItemRect(node).center();
        // A tree view receives its mouse events through its viewport, not through the view widget
        // itself.
        QTest::mouseClick(editor.tvwQuestions->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(editor.tvwQuestions->viewport(), Qt::LeftButton, {}, at);
    }
    // Puts the focus into the box, the editor being the active window again after a dialog.
    void focus(QWidget* box) {
        editor.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
        box->setFocus();
        // Focus arrives through the event loop, so the helper waits for it; keys sent earlier
        // could miss the box.
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }));
    }
    // Types at the end of the box's text.
    void type(QWidget* box, const QString& text) {
        focus(box);
        // In a multi-line box End alone stops at the end of the current line, and Ctrl+End goes to
        // the end of the whole text. A single-line box needs only End.
        QTest::keyClick(box, Qt::Key_End,
                        qobject_cast<QPlainTextEdit*>(box) ? Qt::ControlModifier : Qt::NoModifier);
        QTest::keyClicks(box, text);
    }
    QStringList boxes() const {
        QStringList out;
        // The number of boxes is not fixed: a question with nine answers shows nine, one with two
        // shows six.
        for (QLineEdit* b : editor.txtAns)
            out << b->text();
        return out;
    }
    QString lastMessage() const { return messages.shown.isEmpty() ? QString() : messages.shown.last().text; }

    // Members are built in this order and destroyed in reverse, so the environment and the message
    // recorder are there before the editor and outlive it. Keep the editor last.
    TestEnvironment env;
    MessageRecorder messages;
    frmEditor editor;
};

} // namespace

// Reads both shipped templates and writes them back. Comparing with the original bytes checks
// parse and bytes against each other and against the real files.
TEST(QuestionTemplate, TheShippedTemplatesAreWholeAndReadWithoutTheirEndLine) {
    for (const char* name : {"CompanyTemplate.zqn", "PositionTemplate.zqn"}) {
        SCOPED_TRACE(name);
        const QByteArray file = shipped(name);
        const QuestionTemplate::Loaded loaded = QuestionTemplate::parse(QString::fromUtf8(file));
        ASSERT_EQ(loaded.status, QuestionTemplate::Status::Read);
        // Stops the test on a wrong number of questions, so the loop cannot pass by running over
        // an empty list.
        ASSERT_EQ(loaded.questions.size(), 10);
        for (const auto& q : loaded.questions) {
            EXPECT_EQ(q.type, "M");
            EXPECT_GE(q.answers.size(), 2);
            EXPECT_LE(q.answers.size(), 6);
        }
        // Written again it gives the same bytes: UTF-8, CR LF, "END-" last.
        EXPECT_EQ(QuestionTemplate::bytes(loaded.questions), file);
        // Without "END-", or with anything after the last question, it reads the same.
        QByteArray cut = file;
        // Cuts the six bytes of the end line, leaving the last answer with its CR LF.
        cut.chop(int(QByteArray("END-\r\n").size()));
        QByteArray extra = cut + "whatever\r\n7\r\n";
        for (const QByteArray& other : {cut, extra}) {
            const auto again = QuestionTemplate::parse(QString::fromUtf8(other));
            ASSERT_EQ(again.status, QuestionTemplate::Status::Read);
            // Compared with the whole file, not with the shortened input, because writing adds the
            // END- line again.
            EXPECT_EQ(QuestionTemplate::bytes(again.questions), file);
        }
    }
    // LF line ends read as well, and so does a file in the old single-byte code page.
    TestEnvironment env;
    // The byte E9 is é in the single-byte code page. In UTF-8 it would have to be followed by
    // continuation bytes and here a question mark follows, so the text cannot be read as UTF-8.
    writeBytes(env.file("old.zqn"), QByteArray("1\nCaf\xe9?\nM\n1\nOui\n"));
    const auto old = QuestionTemplate::read(env.file("old.zqn"));
    ASSERT_EQ(old.status, QuestionTemplate::Status::Read);
    EXPECT_EQ(old.questions.at(0).text, QStringLiteral("Caf\u00e9?"));
    EXPECT_EQ(old.questions.at(0).answers, QStringList{"Oui"});
}

TEST(TemplateEditor, TheShippedTemplateLoadedAndSavedToANewFileGivesTheSameBytes) {
    Editor e;
    EXPECT_EQ(e.editor.windowTitle(), "Zarqen Profile Questions Editor");
    // The shipped file goes into the environment's folder, and the test's save goes to another
    // name, so the two can be compared afterwards.
    writeBytes(e.file("CompanyTemplate.zqn"), shipped("CompanyTemplate.zqn"));
    // With no file chosen, Load reads CompanyTemplate.zqn of the program folder.
    e.click(e.editor.cmdLoad);
    EXPECT_TRUE(e.rootExpanded());
    EXPECT_EQ(e.editor.tvwQuestions->node("Root")->childCount(), 10);
    EXPECT_EQ(e.editor.tvwQuestions->node("Q1")->text(0), "How large an employer do you want to work for?");
    // Question keys count from 1 and answer keys from 0, so Q1A0 is the first answer of the first
    // question.
    EXPECT_EQ(e.editor.tvwQuestions->node("Q1A0")->text(0), "Fewer than 50 people");

    // Save with no file chosen asks for one.
    QString title, filter;
    // The handler has to be waiting before Save is clicked, because the dialog opens inside that
    // click.
    answerFileDialog(e.file("Copy.zqn"), &title, &filter);
    e.click(e.editor.cmdSave);
    EXPECT_EQ(title, "Zarqen Profile Editor");
    EXPECT_EQ(filter, "Profile Template Files (*.zqn)");
    EXPECT_EQ(bytesOf(e.file("Copy.zqn")), shipped("CompanyTemplate.zqn"));
    EXPECT_EQ(e.lastMessage(), e.file("Copy.zqn") + " has been saved.");
    // The file box shows the name alone, while the message above gives the full path.
    EXPECT_EQ(e.editor.txtFileName->text(), "Copy.zqn");
}

// Each broken file is loaded over a good one, so the test sees both the refusal and that the
// earlier questions survive it.
TEST(TemplateEditor, AFileThatIsNotATemplateLoadsNothing) {
    const QByteArray good = numbered(2);
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"first line not a number", lines({"x", "Q1", "M", "0"})},
        {"more answers than lines left", lines({"1", "Q1", "M", "3", "A", "B"})},
        {"a negative answer count", lines({"1", "Q1", "M", "-1", "A"})},
        {"fewer questions than counted", lines({"2", "Q1", "M", "1", "A"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        writeBytes(e.file("good.zqn"), good);
        writeBytes(e.file("bad.zqn"), c.bytes);
        e.load(e.file("good.zqn"));
        const QStringList before = e.tree();
        // The root, two questions and 1 + 2 answers make six nodes.
        ASSERT_EQ(before.size(), 1 + 2 + 3);
        e.load(e.file("bad.zqn"));
        EXPECT_EQ(e.lastMessage(),
                  e.file("bad.zqn") + " is not a question template file; nothing was loaded.");
        EXPECT_EQ(e.tree(), before);
        // What is held is what a save writes.
        e.click(e.editor.cmdSave);
        // A refused file still becomes the chosen one, so this save goes to bad.zqn and replaces
        // its bytes with the questions held from good.zqn.
        EXPECT_EQ(bytesOf(e.file("bad.zqn")), good);
    }
    Editor e;
    writeBytes(e.file("gone.zqn"), good);
    e.browse(e.file("gone.zqn"));
    // The file is deleted between choosing and loading, so it is the load itself that meets a
    // missing file.
    QFile::remove(e.file("gone.zqn"));
    e.click(e.editor.cmdLoad);
    EXPECT_EQ(e.lastMessage(),
              e.file("gone.zqn") +
                  " file was not found.  Editor requires\r\nthis template to profile preferences.");
    // With no questions held before, a failed load leaves the root node alone.
    EXPECT_EQ(e.tree(), QStringList{"Root=Questions"});
}

// Question i carries i answers, so after the removal both the texts and the answer counts show
// which question moved to which key.
TEST(TemplateEditor, RemoveTakesOutTheLoadedQuestionOnly) {
    Editor e;
    writeBytes(e.file("five.zqn"), numbered(5));
    e.load(e.file("five.zqn"));
    const QStringList five = e.tree();
    // Nothing loaded: nothing removed.
    e.click(e.editor.cmdRemove);
    EXPECT_EQ(e.tree(), five);

    e.doubleClick("Q3");
    EXPECT_EQ(e.editor.lblCurrQ->text(), "Question: 3");
    EXPECT_EQ(e.editor.txtQuestion->toPlainText(), "Q3");
    // Six boxes are shown at least; those beyond the question's three answers are empty.
    EXPECT_EQ(e.boxes(), (QStringList{"Q3-1", "Q3-2", "Q3-3", "", "", ""}));
    e.click(e.editor.cmdRemove);
    EXPECT_EQ(e.editor.tvwQuestions->node("Root")->childCount(), 4);
    // Keys follow position. With Q3 gone the old fourth question takes the key Q3, and its fourth
    // answer the key Q3A3.
    EXPECT_EQ(e.editor.tvwQuestions->node("Q3")->text(0), "Q4");
    EXPECT_EQ(e.editor.tvwQuestions->node("Q3A3")->text(0), "Q4-4");
    EXPECT_FALSE(e.rootExpanded());
    const QStringList four = e.tree();
    // The removal left no question loaded, so a second click must not take the one that moved into
    // the third place.
    e.click(e.editor.cmdRemove);
    EXPECT_EQ(e.tree(), four);
    e.click(e.editor.cmdSave);
    const auto saved = QuestionTemplate::read(e.file("five.zqn"));
    ASSERT_EQ(saved.questions.size(), 4);
    // Index 2 is the third question, which was the fourth before the removal.
    EXPECT_EQ(saved.questions.at(2).text, "Q4");
}

TEST(TemplateEditor, AddStoresTheFilledBoxesAsConsecutiveAnswers) {
    Editor e;
    e.type(e.editor.txtQuestion, "Who's hiring?");
    // Boxes 0 and 2 are filled and box 1 stays empty. The stored answers close the gap and become
    // A0 and A1.
    e.type(e.editor.txtAns.at(0), "Rick's");
    e.type(e.editor.txtAns.at(2), "Nobody");
    e.click(e.editor.cmdAdd);
    EXPECT_EQ(e.tree(), (QStringList{"Root=Questions", "Q1=Who's hiring?", "Q1A0=Rick's", "Q1A1=Nobody"}));
    EXPECT_FALSE(e.rootExpanded());
    // The boxes keep their text; a question with no answer has the count 0.
    e.click(e.editor.cmdClear);
    // Clear has to leave six empty boxes; text left behind would turn into answers of the next
    // question added.
    EXPECT_EQ(e.boxes(), QStringList(6, QString()));
    e.type(e.editor.txtQuestion, "Open");
    e.click(e.editor.cmdAdd);
    // A line break typed into the question would split the file's line: it becomes a space.
    e.click(e.editor.cmdClear);
    e.type(e.editor.txtQuestion, "Two");
    // Return starts a new line in a multi-line box, so the question text holds a line break when
    // Add is clicked.
    QTest::keyClick(e.editor.txtQuestion, Qt::Key_Return);
    QTest::keyClicks(e.editor.txtQuestion, "lines");
    // Only the sixth box is filled, so the question gets one answer and the count 1.
    e.type(e.editor.txtAns.at(5), "Last");
    e.click(e.editor.cmdAdd);
    // Update with nothing loaded changes nothing.
    e.type(e.editor.txtQuestion, " changed");
    // Add does not make the new question the loaded one, so Update has no target and the saved
    // file below still reads "Two lines".
    e.click(e.editor.cmdUpdate);

    answerFileDialog(e.file("new.zqn"));
    e.click(e.editor.cmdSave);
    // Each question is written as text, type, answer count and answers. The open question goes
    // straight from its count 0 to the next question's text.
    EXPECT_EQ(bytesOf(e.file("new.zqn")), lines({"3", "Who's hiring?", "M", "2", "Rick's", "Nobody", "Open",
                                                 "M", "0", "Two lines", "M", "1", "Last", "END-"}));
}

// The nine answers are more than the usual six boxes, so boxes have to be added for loading and
// read in full for the update.
TEST(TemplateEditor, ANineAnswerQuestionRoundTripsThroughTheBoxes) {
    Editor e;
    writeBytes(e.file("nine.zqn"), lines({"2", "Short", "M", "2", "a", "b", "Long", "M", "9", "1", "2", "3",
                                          "4", "5", "6", "7", "8", "9", "END-"}));
    e.load(e.file("nine.zqn"));
    // A double-click on an answer loads its whole question.
    e.doubleClick("Q2A4");
    EXPECT_EQ(e.editor.lblCurrQ->text(), "Question: 2");
    EXPECT_EQ(e.boxes(), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // Typing goes to the end of the text, so "Long" becomes "Longer".
    e.type(e.editor.txtQuestion, "er");
    e.click(e.editor.cmdUpdate);
    EXPECT_EQ(e.editor.tvwQuestions->node("Q2")->text(0), "Longer");
    // The ninth answer is still there, so Update read the added boxes too and not just the first
    // six.
    EXPECT_EQ(e.editor.tvwQuestions->node("Q2A8")->text(0), "9");
    e.doubleClick("Q1");
    // Going back to a short question returns the editor to six boxes, with none of the long
    // question's answers left.
    EXPECT_EQ(e.boxes(), (QStringList{"a", "b", "", "", "", ""}));
    e.click(e.editor.cmdSave);
    EXPECT_EQ(bytesOf(e.file("nine.zqn")), lines({"2", "Short", "M", "2", "a", "b", "Longer", "M", "9", "1",
                                                  "2", "3", "4", "5", "6", "7", "8", "9", "END-"}));
}

// Editing the name changes only the last part of the path; the folder chosen through the dialog
// stays.
TEST(TemplateEditor, EditingTheFileBoxRenamesTheFileLoadAndSaveUse) {
    Editor e;
    writeBytes(e.file("a.zqn"), numbered(1));
    e.load(e.file("a.zqn"));
    EXPECT_EQ(e.editor.txtFileName->text(), "a.zqn");
    // Select the name and type a new one, one keystroke at a time.
    e.focus(e.editor.txtFileName);
    e.editor.txtFileName->selectAll();
    QTest::keyClick(e.editor.txtFileName, Qt::Key_Backspace);
    QTest::keyClicks(e.editor.txtFileName, "bb.zqn");
    // Home and Delete drop the first letter, so "bb.zqn" ends as "b.zqn". The edit at the front
    // checks that the path follows a change anywhere in the name, not only at its end.
    QTest::keyClick(e.editor.txtFileName, Qt::Key_Home);
    QTest::keyClick(e.editor.txtFileName, Qt::Key_Delete);
    e.click(e.editor.cmdSave);
    EXPECT_EQ(e.lastMessage(), e.file("b.zqn") + " has been saved.");
    EXPECT_EQ(bytesOf(e.file("b.zqn")), numbered(1));
    // b.zqn now holds two questions and a.zqn one, so the child count below tells which file Load
    // read.
    writeBytes(e.file("b.zqn"), numbered(2));
    e.click(e.editor.cmdLoad);
    EXPECT_EQ(e.editor.tvwQuestions->node("Root")->childCount(), 2);
    // The original file is untouched by both the save and the load under the new name.
    EXPECT_EQ(bytesOf(e.file("a.zqn")), numbered(1));
}

TEST(TemplateEditor, CancelledDialogsChangeAndWriteNothing) {
    Editor e;
    e.type(e.editor.txtQuestion, "Kept");
    e.click(e.editor.cmdAdd);
    // Taken after the setup, so a file that appears later can only come from the cancelled save.
    const QStringList before = QDir(e.env.programFolder()).entryList(QDir::Files);
    // An empty path makes the handler reject the dialog.
    answerFileDialog(QString());
    e.click(e.editor.cmdSave);
    EXPECT_EQ(QDir(e.env.programFolder()).entryList(QDir::Files), before);
    EXPECT_TRUE(e.messages.shown.isEmpty());
    answerFileDialog(QString());
    e.click(e.editor.cmdBrowse);
    EXPECT_EQ(e.editor.txtFileName->text(), "");
    EXPECT_EQ(e.tree(), (QStringList{"Root=Questions", "Q1=Kept"}));
}

TEST(TemplateEditor, OpensOnlyFromCodeAndTheButtonsThatWouldOpenItStayDisabled) {
    TestEnvironment env;
    MessageRecorder errors;
    dataZQ& db = env.openDatabase();
    fillSampleDatabase(db);
    installPictures(env.programFolder());
    // Both templates are put in place before the main window and the two profile forms are
    // created.
    writeBytes(env.file("CompanyTemplate.zqn"), shipped("CompanyTemplate.zqn"));
    writeBytes(env.file("PositionTemplate.zqn"), shipped("PositionTemplate.zqn"));
    frmData window;
    ASSERT_TRUE(startMainWindow(window));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_FALSE(window.toolButton(QStringLiteral("editor"))->isEnabled());
    // The profile forms below are created with this company and position as the current ones.
    globalZQ::currentCompanyKey = 1;
    globalZQ::currentPositionKey = 2;
    {
        // The block ends the life of the company form before the tool button is looked at again,
        // showing that neither opening nor closing these forms enables it.
        frmProfileComp company(&window);
        // The position form lives on the heap and is closed below. A QPointer turns null if the
        // form is deleted on closing, where a plain pointer would dangle.
        QPointer<frmProfileJob> position = new frmProfileJob(&window);
        EXPECT_FALSE(company.questionnaire->cmdTempEdit->isEnabled());
        EXPECT_FALSE(position->questionnaire->cmdTempEdit->isEnabled());
        EXPECT_EQ(company.questionnaire->cmdTempEdit->text(), "Editor");
        position->close();
    }
    EXPECT_FALSE(window.toolButton(QStringLiteral("editor"))->isEnabled());

    // The main window's opener shows the editor modally with an empty tree.
    int questions = -1;
    bool busy = false;
    // Registered before the action is triggered, because trigger() returns only after the editor
    // has closed. For the same reason the handler can safely capture the locals by reference.
    ModalAnswerer::whenShown(QStringLiteral("frmEditor"), [&](QWidget* w) {
        auto* editor = static_cast<frmEditor*>(w);
        // Read while the editor is open; after it closes the flag has to be false again, which is
        // checked below.
        busy = globalZQ::modalBusy;
        EXPECT_EQ(editor->tvwQuestions->nodeCount(), 0);
        QTest::mouseClick(editor->cmdLoad, Qt::LeftButton);
        questions = editor->tvwQuestions->node("Root")->childCount();
        // Ends the modal loop; without it trigger() would not return.
        editor->reject();
    });
    window.toolButton(QStringLiteral("editor"))->setEnabled(true); // only for the test: nothing enables it
    window.toolButton(QStringLiteral("editor"))->trigger();
    EXPECT_TRUE(busy);
    // The starting value -1 would still be here if the handler had never run.
    EXPECT_EQ(questions, 10);
    EXPECT_FALSE(globalZQ::modalBusy);
    window.close();
    EXPECT_EQ(errors.shown.size(), 0);
}
