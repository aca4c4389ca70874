#pragma once

#include "data/dataZQ.h"
#include "profile/frmUProfile.h"
#include "shell/frmData.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QList>
#include <QStringList>
#include <memory>

class ImageButton;
class QTreeWidgetItem;

// The program's message boxes (frmMsg) answered in turn while a step runs: each box gets the next answer
// (6 Yes, 7 No, 0 a click on its text; 0 when none is left) and its text is kept.
class MessageAnswers {
public:
    explicit MessageAnswers(QList<int> answers = {});
    ~MessageAnswers();
    QStringList texts;
    QStringList titles;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// A real database file with the main window started, active, so that the editors it hands its status
// bar to move the focus as for a user. The clock stands at 3/5/2024.
struct UProfileEditor {
    UProfileEditor();
    ~UProfileEditor();

    // A UProfile row; its key.
    int addRow(const QString& category, const QString& subcategory, const QString& title,
               const QString& subtitle, const QString& function1 = QString());
    // A new editor window, shown and active.
    frmUProfile* open();
    // The tree as indented lines: the text of each node, "#" and the row's key after an entry node.
    static QStringList shape(const frmUProfile* w);
    // The entry node of the row with that key.
    static QTreeWidgetItem* entryNode(const frmUProfile* w, int key);
    static QTreeWidgetItem* nodeWithText(const frmUProfile* w, const QString& text);
    // Clicks a tree node as a user does, its branch opened first.
    static void click(frmUProfile* w, QTreeWidgetItem* node);
    // Clicks a category (lvwProfileData) or subcategory (lvwSubCat) item by its text.
    static void clickCategory(frmUProfile* w, const QString& name);
    static void clickSubcategory(frmUProfile* w, const QString& name);
    // Clicks into a box, replaces its text by typing and leaves it for the report box.
    static void type(frmUProfile* w, QWidget* box, const QString& text);
    // Presses an image button, answering the messages it shows in turn; their texts.
    static QStringList press(ImageButton* button, const QList<int>& answers = {});
    QString column(int key, const QString& name);
    int rowCount();

    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder errors;
    dataZQ& db;
    frmData window;
    QList<frmUProfile*> editors;
};
