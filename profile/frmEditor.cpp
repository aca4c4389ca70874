/*
 * Edits a question template in memory and shows it as a tree. Load fills the questions list from a
 * file, and fillQuestionTree redraws the tree from that list after each load or change.
 * Double-clicking a node copies its question into the boxes and records its number in curQ, which
 * Update and Remove then act on. Add, Update and Remove touch only the list; the file changes when
 * Save writes the whole list.
 */
#include "profile/frmEditor.h"

#include "data/OpLog.h"
#include "data/globalZQ.h"
#include "platform/ProgramFolder.h"
#include "shell/FormBuilder.h"
#include "shell/HelpContext.h"
#include "shell/KeyedTree.h"
#include "shell/ProgramFileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>

namespace {
const QString kRoot = QStringLiteral("Root");
// Both the number of answer rows visible without scrolling and the fewest boxes a loaded question
// leaves.
constexpr int kAnswerBoxes = 6;
constexpr int kAnswerStep = 24; // 360 twips
} // namespace

frmEditor::frmEditor(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(QStringLiteral("Zarqen Profile Questions Editor"));
    setModal(true);
    setFixedSize(720, 424);

    frmeLoader = FormBuilder::frame(this, "frmeLoader", QStringLiteral("LoadFile"), QRect(8, 8, 704, 60));
    txtFileName = FormBuilder::textBox(frmeLoader, "txtFileName", QRect(12, 24, 440, 24));
    cmdBrowse =
        FormBuilder::pushButton(frmeLoader, "cmdBrowse", QStringLiteral("..."), QRect(458, 24, 32, 24));
    cmdLoad = FormBuilder::pushButton(frmeLoader, "cmdLoad", QStringLiteral("Load"), QRect(504, 24, 90, 24));
    cmdSave = FormBuilder::pushButton(frmeLoader, "cmdSave", QStringLiteral("Save"), QRect(602, 24, 90, 24));

    frmeEditor =
        FormBuilder::frame(this, "frmeEditor", QStringLiteral("Question Data"), QRect(8, 76, 372, 340));
    lblCurrQ =
        FormBuilder::caption(frmeEditor, "lblCurrQ", QStringLiteral("Question:"), QRect(12, 22, 200, 18));
    txtQuestion = FormBuilder::textArea(frmeEditor, "txtQuestion", QRect(12, 42, 348, 60));
    FormBuilder::caption(frmeEditor, "lblAnswers", QStringLiteral("Answers"), QRect(12, 108, 120, 18));
    m_answerArea = new QScrollArea(frmeEditor);
    m_answerArea->setObjectName(QStringLiteral("answerArea"));
    // Six rows of 24 and a margin of 6 make a height of 150; further rows are reached by
    // scrolling.
    m_answerArea->setGeometry(12, 128, 348, kAnswerBoxes * kAnswerStep + 6);
    m_answerArea->setFrameShape(QFrame::NoFrame);
    m_answerList = new QWidget;
    // The scroll area takes ownership of the list widget, which was created without a parent. Both
    // must exist before setAnswerBoxCount places boxes in it.
    m_answerArea->setWidget(m_answerList);
    setAnswerBoxCount(kAnswerBoxes);
    cmdAdd = FormBuilder::pushButton(frmeEditor, "cmdAdd", QStringLiteral("Add"), QRect(12, 296, 80, 28));
    cmdUpdate =
        FormBuilder::pushButton(frmeEditor, "cmdUpdate", QStringLiteral("Update"), QRect(98, 296, 80, 28));
    cmdRemove =
        FormBuilder::pushButton(frmeEditor, "cmdRemove", QStringLiteral("Remove"), QRect(184, 296, 80, 28));
    cmdClear =
        FormBuilder::pushButton(frmeEditor, "cmdClear", QStringLiteral("Clear"), QRect(270, 296, 80, 28));

    frmeQuestions =
        FormBuilder::frame(this, "frmeQuestions", QStringLiteral("Questions"), QRect(388, 76, 324, 340));
    tvwQuestions = FormBuilder::tree(frmeQuestions, "tvwQuestions", QRect(10, 22, 304, 306));

    connect(cmdBrowse, &QPushButton::clicked, this, &frmEditor::cmdBrowse_Click);
    connect(txtFileName, &QLineEdit::textChanged, this, &frmEditor::txtFileName_Change);
    connect(cmdLoad, &QPushButton::clicked, this, &frmEditor::cmdLoad_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmEditor::cmdSave_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmEditor::cmdAdd_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmEditor::cmdUpdate_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmEditor::cmdRemove_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmEditor::cmdClear_Click);
    connect(tvwQuestions, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node) { tvwQuestions_DblClick(node); });
    HelpContext::setAll(this, HelpTopics::Questionnaires);

    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(QStringLiteral("Open Profile Editor"));
}

// Adds or drops boxes at the end only, so the boxes that stay keep their text and position.
void frmEditor::setAnswerBoxCount(int count) {
    while (txtAns.size() > count)
        delete txtAns.takeLast();
    while (txtAns.size() < count) {
        const QByteArray name = "txtAns" + QByteArray::number(txtAns.size());
        // The row follows from the box's index: the seventh box, index 6, sits at 6 * 24 = 144.
        auto* box = FormBuilder::textBox(m_answerList, name.constData(),
                                         QRect(0, int(txtAns.size()) * kAnswerStep, 330, 22));
        // A child added to a parent that is already visible stays hidden until it is shown, as
        // happens when a question with more than six answers is loaded.
        box->show();
        txtAns << box;
    }
    // The scroll area does not resize its widget, so the scroll range comes from this size: nine
    // boxes make 216 pixels inside the 150 shown.
    m_answerList->resize(330, count * kAnswerStep);
}

QString frmEditor::chooseFile(bool saving) {
    // Held until the function returns, so it covers the whole time the dialog is open.
    globalZQ::ModalBusyHold busy;
    ProgramFileDialog dialog(this, QStringLiteral("Zarqen Profile Editor"), platform::programFolder(),
                             QStringLiteral("Profile Template Files (*.zqn)"));
    dialog.setObjectName(QStringLiteral("cdlgEditor"));
    // A name typed without an extension gets ".zqn".
    dialog.setDefaultSuffix(QStringLiteral("zqn"));
    if (saving) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite); // Save replaces the file, as it always has
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void frmEditor::cmdBrowse_Click() {
    const QString chosen = chooseFile(false);
    if (chosen.isEmpty()) return; // a cancelled dialog changes nothing
    takeFile(chosen);
}

// The order matters: setText fires txtFileName_Change, which joins the new name to the previous
// folder. With "C:/old/a.zqn" chosen before, taking "D:/new/b.zqn" briefly makes fileName
// "C:/old/b.zqn"; the assignments after it put the real path in place.
void frmEditor::takeFile(const QString& path) {
    const QFileInfo chosen(path);
    txtFileName->setText(chosen.fileName());
    fileName = path;
    fileTitle = chosen.fileName();
    fileFolder = chosen.path();
}

// Runs for typing as well as for takeFile. While no file has been chosen, a typed name reaches
// only fileTitle and fileName stays empty, so Load still reads the default template and Save still
// asks for a file.
void frmEditor::txtFileName_Change() {
    const QString typed = txtFileName->text();
    // The box renames the chosen file: its name is what the box shows, in the folder it was chosen in.
    if (!fileName.isEmpty()) fileName = QDir(fileFolder).filePath(typed);
    fileTitle = typed;
}

void frmEditor::cmdLoad_Click() {
    // After a failed load the questions are unchanged, and the tree is simply redrawn from them.
    loadTemplateFile(fileName);
    fillQuestionTree();
    if (QTreeWidgetItem* root = tvwQuestions->node(kRoot)) root->setExpanded(true);
}

void frmEditor::loadTemplateFile(const QString& path) {
    const QString file = path.isEmpty()
                             ? QDir(platform::programFolder()).filePath(QStringLiteral("CompanyTemplate.zqn"))
                             : path;
    const QuestionTemplate::Loaded loaded = QuestionTemplate::read(file);
    switch (loaded.status) {
    case QuestionTemplate::Status::Missing:
        globalZQ::showMsg(file + QStringLiteral(" file was not found.  Editor requires\r\n"
                                                "this template to profile preferences."));
        return;
    case QuestionTemplate::Status::NotTemplate:
        globalZQ::showMsg(QuestionTemplate::notTemplateText(file));
        return;
    case QuestionTemplate::Status::Read:
        // The only place where a load replaces the list; the other outcomes return before touching
        // it.
        questions = loaded.questions;
        return;
    }
}

void frmEditor::cmdSave_Click() {
    // The dialog appears only while no file is chosen. takeFile then sets fileName, so later saves
    // write there without asking.
    if (fileName.isEmpty()) {
        const QString chosen = chooseFile(true);
        if (chosen.isEmpty()) return; // nothing chosen, nothing written
        takeFile(chosen);
    }
    saveTemplateFile(fileName);
}

void frmEditor::saveTemplateFile(const QString& path) {
    // Every question gets type "M" in the editor's own list before the write, so the types stay
    // changed even when the write fails.
    for (QuestionTemplate::Question& q : questions)
        q.type = QStringLiteral("M");
    if (!QuestionTemplate::write(path, questions)) {
        globalZQ::showMsg(path + QStringLiteral(" could not be saved."));
        return;
    }
    globalZQ::showMsg(fileName + QStringLiteral(" has been saved."));
}

// Rebuilds the whole tree, because the keys are positions: removing question 2 turns "Q3" into
// "Q2". Questions count from 1 and answers from 0, so "Q2A0" is the first answer of the second
// question. tvwQuestions_DblClick reads these keys back, so both must change together.
void frmEditor::fillQuestionTree() {
    tvwQuestions->clearNodes();
    tvwQuestions->addNode(QString(), kRoot, QStringLiteral("Questions"));
    for (qsizetype i = 0; i < questions.size(); ++i) {
        const QString key = QStringLiteral("Q") + QString::number(i + 1);
        tvwQuestions->addNode(kRoot, key, questions.at(i).text);
        const QStringList& answers = questions.at(i).answers;
        for (qsizetype j = 0; j < answers.size(); ++j)
            tvwQuestions->addNode(key, key + QStringLiteral("A") + QString::number(j), answers.at(j));
    }
}

QuestionTemplate::Question frmEditor::questionFromBoxes(const QString& type) const {
    QuestionTemplate::Question q{QuestionTemplate::oneLine(txtQuestion->toPlainText()), type, {}};
    // Empty boxes are skipped, so "Yes", an empty box and "No" become two answers, and later
    // answers move up.
    for (const QLineEdit* box : txtAns)
        if (!box->text().isEmpty()) q.answers << QuestionTemplate::oneLine(box->text());
    return q;
}

// Appends to the end and leaves curQ alone, so a question loaded before stays the one that Update
// and Remove act on.
void frmEditor::cmdAdd_Click() {
    // The type stays empty until a save writes "M".
    questions << questionFromBoxes(QString());
    fillQuestionTree();
}

void frmEditor::cmdUpdate_Click() {
    if (questionLoaded()) {
        QuestionTemplate::Question& q = questions[curQ - 1];
        // The new question is complete before it replaces the old one, so the old type carries
        // over. With no question loaded, the list stays as it is.
        q = questionFromBoxes(q.type);
    }
    fillQuestionTree();
}

void frmEditor::cmdRemove_Click() {
    if (!questionLoaded()) return; // only the loaded question is ever removed
    questions.removeAt(curQ - 1);
    // The following question has moved into the freed position; without this reset a second click
    // would remove it too. The boxes keep their text, so Add can still append the removed question
    // again.
    curQ = 0;
    fillQuestionTree();
}

// Unloads the question without changing the list; Update and Remove then do nothing to it until
// another is loaded. The number of answer boxes stays.
void frmEditor::cmdClear_Click() {
    curQ = 0;
    txtQuestion->clear();
    for (QLineEdit* box : txtAns)
        box->clear();
}

void frmEditor::tvwQuestions_DblClick(QTreeWidgetItem* node) {
    // Clearing comes first so that boxes beyond the new question's answers do not keep the
    // previous texts. It also means that a double-click on the root just empties the boxes.
    cmdClear_Click();
    const QString key = KeyedTree::key(node);
    if (key == kRoot || !key.startsWith(QLatin1Char('Q'))) return;
    // "Q<i>" or, for an answer, "Q<i>A<j>": the whole question is loaded.
    const int i = key.mid(1).section(QLatin1Char('A'), 0, 0).toInt();
    // "Q12A3" gives 12. Text that is no number gives 0 and is rejected here, so the index below is
    // within the list.
    if (i < 1 || i > questions.size()) return;
    const QuestionTemplate::Question& q = questions.at(i - 1);
    // Makes a box for every answer before the loop fills them by index: nine answers give nine
    // boxes, and a following question with two goes back to six.
    setAnswerBoxCount(std::max(kAnswerBoxes, int(q.answers.size())));
    txtQuestion->setPlainText(q.text);
    for (qsizetype j = 0; j < q.answers.size(); ++j)
        txtAns.at(j)->setText(q.answers.at(j));
    lblCurrQ->setText(QStringLiteral("Question: ") + QString::number(i));
    curQ = i;
}
