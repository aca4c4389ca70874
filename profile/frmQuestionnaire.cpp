/*
 * Puts one question at a time to the user and returns the answer as a number. ask() can be called
 * repeatedly on the same dialog: it fits the option buttons to the new answers, clears the shared
 * result and runs a modal loop. The Ok handler writes the chosen number into that shared result,
 * which ask() reads once the loop ends.
 */
#include "profile/frmQuestionnaire.h"

#include "data/globalZQ.h"
#include "shell/FormBuilder.h"
#include "shell/HelpContext.h"
#include "shell/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {
// The options start at 1080 twips, one every 240; the dialog has room for at least seven.
constexpr int kFirstOption = 1080;
constexpr int kOptionStep = 240;
constexpr int kOptionRows = 7;
} // namespace

frmQuestionnaire::frmQuestionnaire(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmQuestionnaire"));
    setWindowTitle(QStringLiteral("Zarqen - Profiling"));
    setModal(true);
    lblQuestion = FormBuilder::caption(this, "lblQuestion", QString(), Twips::rect(120, 120, 5775, 735));
    lblQuestion->setWordWrap(true);
    lblQuestion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdAnswer = FormBuilder::pushButton(this, "cmdAnswer", QStringLiteral("Ok"), QRect());
    connect(cmdAnswer, &QPushButton::clicked, this, &frmQuestionnaire::cmdAnswer_Click);
    HelpContext::setAll(this, HelpTopics::Questionnaires);
}

int frmQuestionnaire::ask(const QString& question, const QStringList& answers) {
    lblQuestion->setText(question);
    // Buttons are added but not deleted: after a five-answer question, a three-answer one reuses
    // the first three and hides the other two.
    while (optAnswer.size() < answers.size()) {
        const QByteArray name = "optAnswer" + QByteArray::number(optAnswer.size());
        auto* option = new QRadioButton(this);
        option->setObjectName(QString::fromLatin1(name));
        Twips::place(option, 120, kFirstOption + kOptionStep * int(optAnswer.size()), 5775, 255);
        HelpContext::set(option, HelpTopics::Questionnaires);
        optAnswer << option;
    }
    for (qsizetype j = 0; j < optAnswer.size(); ++j) {
        QRadioButton* option = optAnswer.at(j);
        // Nothing is chosen when the dialog opens.
        option->setAutoExclusive(false);
        // A checked auto-exclusive button refuses to be unchecked, hence the switch around this
        // line.
        option->setChecked(false);
        option->setAutoExclusive(true);
        option->setText(j < answers.size() ? answers.at(j) : QString());
        option->setVisible(j < answers.size());
    }
    const int rows = std::max(kOptionRows, int(answers.size()));
    // Three answers still count as 7 rows, so the top is 1080 + 240 * 7 + 120 = 2880 twips; ten
    // answers move it to 3600.
    const int buttonTop = kFirstOption + kOptionStep * rows + 120;
    Twips::place(cmdAnswer, 4815, buttonTop, 1080, 375);
    setFixedSize(Twips::px(6135), Twips::px(buttonTop + 375 + 180));

    // Reset before exec(), or a title-bar close would return the previous question's answer.
    globalZQ::questionAnswer = 0;
    globalZQ::ModalBusyHold busy;
    exec();
    return globalZQ::questionAnswer;
}

void frmQuestionnaire::cmdAnswer_Click() {
    // Options left hidden from a longer question are skipped. The option at index 2 gives 3, and
    // with no match the 0 set by ask() stands.
    for (qsizetype j = 0; j < optAnswer.size(); ++j)
        if (!optAnswer.at(j)->isHidden() && optAnswer.at(j)->isChecked())
            globalZQ::questionAnswer = int(j + 1);
    accept();
}
