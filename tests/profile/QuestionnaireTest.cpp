// The company and position questionnaires over a real database file: the match pointer, the answers a
// record is given, the preferences and what Update stores.
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "profile/ProfileQuestionnaire.h"
#include "profile/ProfileStore.h"
#include "profile/frmProfileComp.h"
#include "profile/frmProfileJob.h"
#include "profile/frmQuestionnaire.h"
#include "shell/frmMsg.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kBrightwater = 1;
constexpr int kNorthfield = 2;
constexpr int kTeamLead = 2; // a position of Brightwater

const QColor kMatch(192, 255, 192);
const QColor kPlain(183, 187, 198);

// The rows of a query, each as its columns' texts joined by "|".
QStringList rows(dataZQ& db, const QString& sql, const QVariantList& params = {}) {
    QStringList out;
    if (RecordsetPtr rs = db.getExecQueryRecords(sql, params))
        for (const QVariantList& row : rs->rows()) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << cells.join(QLatin1Char('|'));
        }
    return out;
}

// A template of n questions: question i is "Question i" with the answers "Yes" and "No".
QList<QuestionTemplate::Question> yesNo(int n) {
    QList<QuestionTemplate::Question> questions;
    for (int i = 1; i <= n; ++i)
        questions << QuestionTemplate::Question{QStringLiteral("Question %1").arg(i),
                                                QStringLiteral("M"),
                                                {QStringLiteral("Yes"), QStringLiteral("No")}};
    return questions;
}

struct Questionnaires {
    Questionnaires() : db(env.openDatabase()) {
        fake.clock.set(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
        fillSampleDatabase(db);
        globalZQ::currentCompanyKey = kBrightwater;
        globalZQ::currentPositionKey = kTeamLead;
    }
    QString templatePath(int type) const {
        return env.file(type == 0 ? QStringLiteral("CompanyTemplate.zqn")
                                  : QStringLiteral("PositionTemplate.zqn"));
    }
    void writeTemplate(int type, const QList<QuestionTemplate::Question>& questions) {
        ASSERT_TRUE(QuestionTemplate::write(templatePath(type), questions));
    }
    // The template, stored as the preferences of its kind with these preferred answers.
    void prefer(int type, const QList<QuestionTemplate::Question>& questions, const QList<int>& preferred) {
        writeTemplate(type, questions);
        ASSERT_TRUE(ProfileStore(db).savePreferences(type, questions, preferred));
    }
    void storeProfile(int type, int key, const QList<int>& answers) {
        ASSERT_TRUE(ProfileStore(db).saveProfile(
            {type, key, kBrightwater, ProfileStore::answerNumbers(answers), 0, int(answers.size())},
            QDate(2020, 1, 1)));
    }
    QString shownErrors() const {
        QStringList texts;
        for (const auto& m : errors.shown)
            texts << m.text;
        return texts.join(QLatin1Char('\n'));
    }

    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder errors;
    dataZQ& db;
};

QColor back(const QLabel* label) {
    return label->palette().color(QPalette::Window);
}

QColor fill(QFrame* shape) {
    const QImage image = shape->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// One modal window to answer: its objectName and what the user does in it.
struct Answer {
    QString window;
    std::function<void(QWidget*)> act;
};

// Answers modal windows one after the other: each answerer is set up once the one before it has acted,
// so two of them never answer the same window.
void answerInTurn(QList<Answer> answers) {
    if (answers.isEmpty()) return;
    const Answer first = answers.takeFirst();
    ModalAnswerer::whenShown(first.window, [first, answers](QWidget* w) {
        first.act(w);
        answerInTurn(answers);
    });
}

// The program's message box: a notice is clicked away, a question answered 6 (Yes) or 7 (No).
Answer message(QString* text, int answer = 0) {
    return {QStringLiteral("frmMsg"), [text, answer](QWidget* w) {
                auto* box = static_cast<frmMsg*>(w);
                EXPECT_TRUE(QTest::qWaitFor([box] { return box->grown(); }));
                if (text) *text = box->msg->text();
                QTest::mouseClick(answer == 6   ? box->respYes
                                  : answer == 7 ? box->respNo
                                                : box->msg,
                                  Qt::LeftButton);
            }};
}

// The question dialog: the option with that number (from 1) and Ok, or a close by the title bar for 0.
// The question goes to *question; whether modalBusy was set while it showed to *busy.
Answer question(int answer, QString* question = nullptr, bool* busy = nullptr) {
    return {QStringLiteral("frmQuestionnaire"), [answer, question, busy](QWidget* w) {
                auto* dialog = static_cast<frmQuestionnaire*>(w);
                if (question) *question = dialog->lblQuestion->text();
                if (busy) *busy = globalZQ::modalBusy;
                for (QRadioButton* option : dialog->optAnswer)
                    EXPECT_FALSE(option->isChecked());
                if (answer == 0) {
                    dialog->close();
                    return;
                }
                // A click on the option's round mark, as a user chooses it.
                QRadioButton* option = dialog->optAnswer.at(answer - 1);
                QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
                EXPECT_TRUE(option->isChecked());
                QTest::mouseClick(dialog->cmdAnswer, Qt::LeftButton);
            }};
}

void clickAnswer(ProfileQuestionnaire* q, int index, int answer) {
    answerInTurn({question(answer)});
    QTest::mouseClick(q->lblCQS.at(index), Qt::LeftButton);
}

} // namespace

TEST(Questionnaire, ThePointerCountsTheMatchesAlongTheScale) {
    struct Case {
        const char* name;
        int questions;
        int matches;
        int left;
        QColor end;
    } cases[] = {
        {"10 questions, 6 matches", 10, 6, 6864, QColor(0, 0, 128)},
        {"10 questions, 7 matches", 10, 7, 7008, QColor(255, 0, 0)},
        {"3 questions, 2 matches", 3, 2, 6960, QColor(255, 0, 0)},
        {"10 questions, no match", 10, 0, 6000, QColor(0, 0, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Questionnaires s;
        s.prefer(0, yesNo(c.questions), QList<int>(c.questions, 1));
        // The first answers are the preferred "Yes", the others "No".
        QList<int> answers;
        for (int i = 0; i < c.questions; ++i)
            answers << (i < c.matches ? 1 : 2);
        s.storeProfile(0, kBrightwater, answers);
        QWidget owner;
        frmProfileComp form(&owner);
        form.show();
        ProfileQuestionnaire* q = form.questionnaire;
        EXPECT_EQ(q->pointerLeft(), c.left);
        EXPECT_EQ(q->shpPtr->x(), qRound(c.left / 15.0));
        EXPECT_EQ(fill(q->shpBlkEnd), c.end);
        // The company window marks the matching answers when it opens.
        ASSERT_EQ(q->lblCQS.size(), c.questions);
        for (int i = 0; i < c.questions; ++i)
            EXPECT_EQ(back(q->lblCQS.at(i)), i < c.matches ? kMatch : kPlain) << i;
        EXPECT_EQ(q->lblCQ.at(0)->text(), "Question 1  : Yes");
        EXPECT_EQ(q->frmePref->height(), qRound((255 * c.questions + 465) / 15.0));
        EXPECT_EQ(s.shownErrors(), "");
    }
}

TEST(Questionnaire, WithoutItsTemplateTheWindowOpensWithThePointerAtTheStart) {
    Questionnaires s;
    s.prefer(1, yesNo(3), {1, 1, 1});
    s.storeProfile(1, kTeamLead, {1, 1, 1});
    QFile::remove(s.templatePath(1));
    QString text;
    answerInTurn({message(&text)});
    QPointer<frmProfileJob> form = new frmProfileJob(nullptr);
    EXPECT_EQ(text, "PositionTemplate.zqn file was not found.  Questionnaire requires\r\n"
                    "this template to profile company preferences.");
    // The stored questions are listed, but without a template nothing is counted.
    ASSERT_EQ(form->questionnaire->lblCQS.size(), 3);
    EXPECT_EQ(form->questionnaire->lblCQS.at(0)->text(), "Yes");
    EXPECT_EQ(form->questionnaire->pointerLeft(), 6000);

    // Update stores no answer and no question count.
    QTest::mouseClick(form->questionnaire->cmdUpdateProfile, Qt::LeftButton);
    EXPECT_EQ(rows(s.db, "SELECT Qans, PR, QCount FROM JProfile WHERE PositionKey=2"), QStringList{"#|0|0"});
    // Set Preferences asks nothing and keeps the stored preferences.
    const QStringList before = rows(s.db, "SELECT * FROM Question");
    answerInTurn({message(nullptr, 6), message(&text)});
    QTest::mouseClick(form->questionnaire->cmdAskQ, Qt::LeftButton);
    EXPECT_TRUE(text.startsWith("PositionTemplate.zqn file was not found."));
    EXPECT_EQ(rows(s.db, "SELECT * FROM Question"), before);
    form->close();
    EXPECT_EQ(s.shownErrors(), "");
}

TEST(Questionnaire, ANeverProfiledPositionShowsDataEmptyAndItsAnswersAreStored) {
    Questionnaires s;
    s.prefer(1,
             {{"Travel", "M", {"None", "Some", "A lot"}},
              {"Hours", "M", {"Day", "Night"}},
              {"Level", "M", {"Junior", "Senior", "Lead"}}},
             {1, 1, 1});
    globalZQ::modalBusy = false;
    QPointer<frmProfileJob> form = new frmProfileJob(nullptr);
    form->show();
    EXPECT_TRUE(globalZQ::modalBusy); // held from the opening until the window closes
    ProfileQuestionnaire* q = form->questionnaire;
    EXPECT_EQ(form->lblPositionName->text(), "Team Lead, Billing");
    EXPECT_EQ(q->frmeSelected->title(), "Selected for Team Lead, Billing");
    EXPECT_EQ(q->frmeSelected->objectName(), "frmePositionSelected");
    ASSERT_EQ(q->lblCQS.size(), 3);
    for (QLabel* answer : q->lblCQS)
        EXPECT_EQ(answer->text(), "Data empty");
    EXPECT_EQ(q->pointerLeft(), 6000);

    // The dialog asks the template's question; its answer is shown as the stored row names it.
    QString asked;
    bool busyWhileAsked = false;
    answerInTurn({question(2, &asked, &busyWhileAsked)});
    QTest::mouseClick(q->lblCQS.at(0), Qt::LeftButton);
    EXPECT_EQ(asked, "Travel");
    EXPECT_TRUE(busyWhileAsked);
    EXPECT_EQ(q->lblCQS.at(0)->text(), "Some");
    // A dialog closed by its title bar gives no answer, not the one before it.
    clickAnswer(q, 1, 1);
    clickAnswer(q, 1, 0);
    EXPECT_EQ(q->lblCQS.at(1)->text(), "");
    clickAnswer(q, 2, 3);
    EXPECT_EQ(q->lblCQS.at(2)->text(), "Lead");
    QTest::mouseClick(q->cmdUpdateProfile, Qt::LeftButton);
    EXPECT_EQ(rows(s.db, "SELECT PositionKey, Qans, PR, QCount, TemplateKey, CompanyKey FROM JProfile"),
              QStringList{"2|#2#0#3#|0|3|1|1"});
    EXPECT_EQ(rows(s.db, "SELECT PositionKey, PositionResearch, PositionResearchMedium FROM Position "
                         "WHERE PositionResearchMedium=5"),
              QStringList{"2|3/9/2026|5"});

    // Closed by its title bar the window stores nothing and gives the busy flag back.
    s.db.execQuery("DELETE FROM JProfile");
    form->close();
    EXPECT_TRUE(QTest::qWaitFor([&form] { return form.isNull(); }));
    EXPECT_EQ(rows(s.db, "SELECT * FROM JProfile"), QStringList());
    EXPECT_FALSE(globalZQ::modalBusy);
    EXPECT_EQ(s.shownErrors(), "");
}

TEST(Questionnaire, OnlyThePreferredAnswerIsAMatch) {
    Questionnaires s;
    // "Some" stands in the first question's wording but "None" is preferred; the second question is
    // never answered.
    const QList<QuestionTemplate::Question> questions{{"Is some travel fine?", "M", {"None", "Some"}},
                                                      {"Hours", "M", {"Day", "Night"}}};
    s.prefer(1, questions, {1, 1});
    QPointer<frmProfileJob> form = new frmProfileJob(nullptr);
    ProfileQuestionnaire* q = form->questionnaire;
    clickAnswer(q, 0, 2);
    EXPECT_EQ(back(q->lblCQS.at(0)), kPlain);
    QTest::mouseClick(q->cmdUpdateProfile, Qt::LeftButton);
    EXPECT_EQ(rows(s.db, "SELECT Qans, PR FROM JProfile"), QStringList{"#2#0#|0"});
    EXPECT_EQ(q->pointerLeft(), 6000);

    // The preferred answer is a match and turns the label green; a later other answer leaves it green
    // but is no longer counted.
    clickAnswer(q, 0, 1);
    EXPECT_EQ(back(q->lblCQS.at(0)), kMatch);
    QTest::mouseClick(q->cmdUpdateProfile, Qt::LeftButton);
    EXPECT_EQ(rows(s.db, "SELECT Qans, PR FROM JProfile"), QStringList{"#1#0#|1"});
    EXPECT_EQ(q->pointerLeft(), 6720);
    clickAnswer(q, 0, 2);
    EXPECT_EQ(back(q->lblCQS.at(0)), kMatch);
    QTest::mouseClick(q->cmdUpdateProfile, Qt::LeftButton);
    EXPECT_EQ(rows(s.db, "SELECT Qans, PR FROM JProfile"), QStringList{"#2#0#|0"});
    // The position window counts a stored match when it opens, but does not mark it.
    form->close();
    s.db.execQuery("UPDATE JProfile SET Qans='#1#0#'");
    form = new frmProfileJob(nullptr);
    EXPECT_EQ(form->questionnaire->lblCQS.at(0)->text(), "None");
    EXPECT_EQ(back(form->questionnaire->lblCQS.at(0)), kPlain);
    EXPECT_EQ(form->questionnaire->pointerLeft(), 6720);
    form->close();
    EXPECT_EQ(s.shownErrors(), "");
}

TEST(Questionnaire, SetPreferencesAsksEveryQuestionAndReplacesThePreferences) {
    Questionnaires s;
    s.prefer(0, yesNo(2), {2, 2});
    // A question of another type than "M" is never asked.
    writeTextFile(s.templatePath(0),
                  "3\r\nSize\r\nM\r\n2\r\nSmall\r\nLarge\r\nNot asked\r\nX\r\n2\r\nA\r\nB\r\n"
                  "Culture\r\nM\r\n3\r\nFormal\r\nRelaxed\r\nTeam's own\r\nEND-\r\n");
    QWidget owner;
    frmProfileComp form(&owner);
    ProfileQuestionnaire* q = form.questionnaire;
    EXPECT_EQ(q->lblCQ.size(), 2);

    // No changes nothing.
    const QStringList before = rows(s.db, "SELECT * FROM Question ORDER BY QKey");
    QString text;
    answerInTurn({message(&text, 7)});
    QTest::mouseClick(q->cmdAskQ, Qt::LeftButton);
    EXPECT_EQ(text, "Are you sure you want to delete your current choices?");
    EXPECT_EQ(rows(s.db, "SELECT * FROM Question ORDER BY QKey"), before);

    QString first, second;
    answerInTurn({message(nullptr, 6), question(2, &first), question(3, &second)});
    QTest::mouseClick(q->cmdAskQ, Qt::LeftButton);
    EXPECT_EQ(first, "Size");
    EXPECT_EQ(second, "Culture");
    EXPECT_EQ(rows(s.db, "SELECT QKey, Question, AnswerCount, AnswerPref, Answers, AnswerType, ProfileType "
                         "FROM Question ORDER BY ProfileType, QKey"),
              (QStringList{"1|Size|2|2|#Small#Large#|M|0", "2|Not asked|2|0|#A#B#|X|0",
                           "3|Culture|3|3|#Formal#Relaxed#Team's own#|M|0"}));
    // The window lists the new preferences at once.
    ASSERT_EQ(q->lblCQ.size(), 3);
    EXPECT_EQ(q->lblCQ.at(2)->text(), "Culture  : Team's own");
    EXPECT_TRUE(globalZQ::modalBusy);
    form.reject();
    EXPECT_FALSE(globalZQ::modalBusy);
    EXPECT_EQ(s.shownErrors(), "");
}

TEST(Questionnaire, UpdateMarksTheResearchOfEveryPositionOfTheCompanyAtOnce) {
    Questionnaires s;
    // Brightwater gets a second position titled like one it has.
    s.db.execQuery("INSERT INTO Position (Title, CompanyKey) VALUES ('Senior Software Engineer', 1)");
    s.prefer(0, yesNo(2), {1, 1});
    const QString research =
        "SELECT PositionKey, CompanyResearch, CompanyResearchMedium FROM Position WHERE CompanyKey=? "
        "ORDER BY PositionKey";
    const QStringList northfield = rows(s.db, research, {kNorthfield});
    QWidget owner;
    {
        frmProfileComp form(&owner);
        clickAnswer(form.questionnaire, 0, 1);
        QTest::mouseClick(form.questionnaire->cmdUpdateProfile, Qt::LeftButton);
    }
    EXPECT_EQ(rows(s.db, "SELECT CompanyKey, QAns, PR, QCount, TemplateKey FROM CProfile"),
              QStringList{"1|#1#0#|1|2|1"});
    EXPECT_EQ(rows(s.db, research, {kBrightwater}),
              (QStringList{"1|3/9/2026|5", "2|3/9/2026|5", "6|3/9/2026|5"}));
    EXPECT_EQ(rows(s.db, research, {kNorthfield}), northfield);

    // A statement that fails part-way leaves the profile and the positions as they were.
    const QStringList profiles = rows(s.db, "SELECT * FROM CProfile");
    s.db.execQuery("UPDATE Position SET CompanyResearch='1/1/2020'");
    const QStringList positions = rows(s.db, "SELECT * FROM Position ORDER BY PositionKey");
    ASSERT_TRUE(s.db.execQuery("CREATE TRIGGER refuse BEFORE UPDATE OF CompanyResearchMedium ON Position "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    {
        frmProfileComp form(&owner);
        clickAnswer(form.questionnaire, 1, 1);
        QTest::mouseClick(form.questionnaire->cmdUpdateProfile, Qt::LeftButton);
    }
    EXPECT_EQ(rows(s.db, "SELECT * FROM CProfile"), profiles);
    EXPECT_EQ(rows(s.db, "SELECT * FROM Position ORDER BY PositionKey"), positions);
    EXPECT_EQ(s.errors.shown.size(), 1);
    EXPECT_TRUE(s.shownErrors().contains("refused")) << s.shownErrors().toStdString();
}

TEST(Questionnaire, APreferencesRewriteThatFailsKeepsTheOldPreferences) {
    Questionnaires s;
    s.prefer(1, yesNo(3), {1, 2, 1});
    const QStringList before = rows(s.db, "SELECT * FROM Question");
    ASSERT_TRUE(s.db.execQuery("CREATE TRIGGER refuse BEFORE INSERT ON Question WHEN NEW.QKey = 3 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(ProfileStore(s.db).savePreferences(1, yesNo(3), {2, 2, 2}));
    EXPECT_EQ(rows(s.db, "SELECT * FROM Question"), before);
    EXPECT_EQ(s.errors.shown.size(), 1);
}

TEST(Questionnaire, TwoPositionWindowsClosedInEitherOrderLeaveTheBusyFlagRight) {
    Questionnaires s;
    s.prefer(1, yesNo(1), {1});
    for (bool firstClosesFirst : {true, false}) {
        globalZQ::modalBusy = false;
        QPointer<frmProfileJob> a = new frmProfileJob(nullptr);
        QPointer<frmProfileJob> b = new frmProfileJob(nullptr);
        (firstClosesFirst ? a : b)->close();
        EXPECT_TRUE(globalZQ::modalBusy);
        (firstClosesFirst ? b : a)->close();
        EXPECT_FALSE(globalZQ::modalBusy);
        QTest::qWait(0);
    }
}
