#pragma once

#include "data/dataZQ.h"
#include "pipeline/frmeDocument.h"
#include "shell/frmData.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class ImageButton;
class QPlainTextEdit;

// The sample database (three documents) and the started main window on the document screen, shown and
// active. setup runs on the database before the window starts.
struct DocumentScreen {
    explicit DocumentScreen(const std::function<void(dataZQ&)>& setup = {});
    ~DocumentScreen();

    void clickTab(const QString& key);
    // Clicks the tree's node with this text (the root "Document" included).
    void clickNode(const QString& text);
    // Answers the file dialog that the next step opens: chooses path, or cancels for an empty path. The
    // folder the dialog started in goes to *startFolder when given.
    void answerFileDialog(const QString& path, QString* startFolder = nullptr);
    // Clicks the Load button and chooses path in the dialog.
    void load(const QString& path);
    // Presses a command button; the message it showed, answered, or "".
    QString press(QWidget* button);
    // Clicks into a box, replaces its text by typing and leaves it for the version box (or the target box
    // when it is the version box).
    void type(QWidget* box, const QString& text);
    // A real file in the test's folder (its folders made); its full path.
    QString makeFile(const QString& relativePath);
    QStringList treeTexts() const;
    QStringList rows(); // "key|name|type|style|creation date" of every Document row, by key
    QString documentList(int contactKey);
    QMap<QString, QStringList> snapshot();
    std::string shownErrors() const;

    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder errors;
    dataZQ& db;
    bool ready;
    frmData window;
    frmeDocument* d = nullptr;
};
