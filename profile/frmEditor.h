#pragma once

#include "profile/QuestionTemplate.h"

#include <QDialog>
#include <QList>

class KeyedTree;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTreeWidgetItem;

// The question template editor of the company and position questionnaires: opens one template file,
// shows its questions and their answers as a tree, adds, changes and removes questions and writes the
// file back. Always shown modally; each opening starts with an empty tree.
class frmEditor : public QDialog {
    Q_OBJECT
public:
    explicit frmEditor(QWidget* owner = nullptr);

    QGroupBox* frmeLoader;
    QLineEdit* txtFileName;
    QPushButton* cmdBrowse;
    QPushButton* cmdLoad;
    QPushButton* cmdSave;

    QGroupBox* frmeEditor;
    QLabel* lblCurrQ;
    QPlainTextEdit* txtQuestion;
    QList<QLineEdit*> txtAns; // six at first, more while a question with more answers is loaded
    QPushButton* cmdAdd;
    QPushButton* cmdUpdate;
    QPushButton* cmdRemove;
    QPushButton* cmdClear;

    QGroupBox* frmeQuestions;
    KeyedTree* tvwQuestions;

private:
    void cmdBrowse_Click();
    void txtFileName_Change();
    void cmdLoad_Click();
    void cmdSave_Click();
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdRemove_Click();
    void cmdClear_Click();
    void tvwQuestions_DblClick(QTreeWidgetItem* node);

    // Reads the file into the editor; an empty path is CompanyTemplate.zqn of the program folder. A
    // missing or malformed file is reported and changes nothing.
    void loadTemplateFile(const QString& path);
    void saveTemplateFile(const QString& path);
    void fillQuestionTree();
    // The open or save dialog; empty when it was cancelled.
    QString chooseFile(bool saving);
    // Takes the chosen file: the box shows its name.
    void takeFile(const QString& path);
    // The question as the boxes hold it: the filled answer boxes become consecutive answers.
    QuestionTemplate::Question questionFromBoxes(const QString& type) const;
    void setAnswerBoxCount(int count);
    // The loaded question, 0 when none (or when a load has since made it stale).
    bool questionLoaded() const { return curQ >= 1 && curQ <= questions.size(); }

    QList<QuestionTemplate::Question> questions; // question i of the file at index i - 1
    int curQ = 0;
    QString fileName;   // full path of the chosen file; empty until one is chosen
    QString fileTitle;  // its name as last shown in the file box
    QString fileFolder; // the folder it was chosen in
    QScrollArea* m_answerArea;
    QWidget* m_answerList;
};
