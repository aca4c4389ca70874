#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;
class QRadioButton;

// The one-question dialog of the preference questionnaires: the question and one option per answer.
// Ok hands the chosen answer's number (from 1) back through globalZQ::questionAnswer.
class frmQuestionnaire : public QDialog {
    Q_OBJECT
public:
    explicit frmQuestionnaire(QWidget* owner);

    // Shows the question modally and gives the chosen answer number, or 0 when the dialog was closed
    // without a choice (by its title bar, or Ok with no option chosen). modalBusy is held while it shows.
    int ask(const QString& question, const QStringList& answers);

    QLabel* lblQuestion;
    QList<QRadioButton*> optAnswer; // as many as the longest question asked so far has answers
    QPushButton* cmdAnswer;

private:
    void cmdAnswer_Click();
};
