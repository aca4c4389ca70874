/*
 * Builds and drives the questionnaire panel shared by companies and positions, whose differences
 * are data in a ProfileKind. openProfile reads the template into m_questions and the stored
 * questions and answers from the database, then fills one pair of labels per stored question. A
 * click on an answer label changes only that label and profileAnswers until Update or Close stores
 * them, while Set Preferences stores at once and runs openProfile again. Labels are counted from 0
 * and question numbers from 1. The constructor lists no question and reads no template, so
 * openProfile has to run before the buttons and labels have anything to work on.
 */
#include "profile/ProfileQuestionnaire.h"

#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "platform/Environment.h"
#include "platform/ProgramFolder.h"
#include "profile/ProfileStore.h"
#include "profile/frmQuestionnaire.h"
#include "shell/FormBuilder.h"
#include "shell/HelpContext.h"
#include "shell/Twips.h"
#include "shell/msgE.h"

#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>

namespace {
const QColor kNameBack(66, 111, 176);
const QColor kAnswerBack(183, 187, 198);
const QColor kMatchBack(192, 255, 192);
const QString kRed = QStringLiteral("#ff0000");
const QString kDarkBlue = QStringLiteral("#000080");
// Shown where the record has no answer; isMatch rejects this text, so the placeholder cannot count
// as a match.
const QString kDataEmpty = QStringLiteral("Data empty");

// The match scale: 1440 twips from the start block at 6000; past 6950 the pointer reaches the end block.
constexpr int kScaleLeft = 6000;
constexpr int kScaleWidth = 1440;
// Compared with the pointer's left edge in twips, never in pixels.
constexpr int kEndReached = 6950;
// The frames' height before any question is listed: room for ten rows.
constexpr int kDesignFrameHeight = 255 * 10 + 465;
constexpr int kRowsTop = 840;
// 3015 twips of frame plus 120: ten rows fit, while eleven need 255 * 11 + 465 = 3270 and make the
// area scroll.
constexpr int kRowsVisible = kDesignFrameHeight + 120;
constexpr int kWidth = 10200;

// The palette's Window colour is painted only with autoFillBackground on. Without a valid text
// colour the widget keeps the one it has.
void setBack(QWidget* w, const QColor& back, const QColor& text = QColor()) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    if (text.isValid()) p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The rule selects the shape by its object name, so the shape needs one. setStyleSheet replaces
// the whole sheet, which is why the border is given again with each colour.
void setFill(QFrame* shape, const QString& colour) {
    shape->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid black; background: %2; }")
                             .arg(shape->objectName(), colour));
}

// 1440 / n rounded to the nearest whole number, a half to the even one.
int scaleUnit(int n) {
    // n must be above 0; showMatch sees to that. For n = 7, q is 205 with 5 left over, and 10 > 7
    // gives 206. For n = 64 the quotient is exactly 22.5 and stays at the even 22; for n = 192 it
    // is 7.5 and goes up to 8.
    int q = kScaleWidth / n;
    const int r = kScaleWidth % n;
    if (2 * r > n || (2 * r == n && q % 2 == 1)) ++q;
    return q;
}
} // namespace

// A local static, built at the first call and alive until the program ends, so the reference a
// panel keeps in m_kind stays valid. The values follow the field order of ProfileKind; a field
// added there must be added at the same place in both kinds. The last two let matches turn green
// while opening and take the busy hold only once questions are listed.
const ProfileKind& ProfileKind::company() {
    static const ProfileKind kind{
        0,
        QStringLiteral("CompanyTemplate.zqn"),
        QStringLiteral("CompanyTemplate.zqn file was not found.  Questionnaire requires\r\n"
                       "this template to profile company preferences."),
        "lblCompanyName",
        "frmeCompanyPref",
        QStringLiteral("Company Preferences"),
        "frmeCompanySelected",
        3015,
        QStringLiteral("Opened Company Profile"),
        true,
        false};
    return kind;
}

// Unlike the company kind, opening colours no match, and the busy hold is taken first, so it is
// held even when no question is stored.
const ProfileKind& ProfileKind::position() {
    // The position window's text names company preferences too, as it always has.
    static const ProfileKind kind{
        1,
        QStringLiteral("PositionTemplate.zqn"),
        QStringLiteral("PositionTemplate.zqn file was not found.  Questionnaire requires\r\n"
                       "this template to profile company preferences."),
        "lblPositionName",
        "frmePositionPref",
        QStringLiteral("Position Preferences"),
        "frmePositionSelected",
        2655,
        QStringLiteral("Open Job Profile"),
        false,
        true};
    return kind;
}

ProfileQuestionnaire::ProfileQuestionnaire(const ProfileKind& kind, QWidget* window)
    : QWidget(window), m_kind(kind) {
    setObjectName(QStringLiteral("questionnaire"));
    setFixedSize(Twips::px(kWidth), Twips::px(kRowsTop + kRowsVisible + 120));

    lblName = FormBuilder::caption(this, kind.nameLabel, QString(), Twips::rect(120, 120, 5760, 375));
    setBack(lblName, kNameBack, Qt::white);

    // The match indicator: the scale line, its start block, the end block and the pointer under them.
    FormBuilder::shape(this, "linScale", Twips::rect(kScaleLeft, 120, 1080, 15), QStringLiteral("black"),
                       QStringLiteral("black"));
    FormBuilder::shape(this, "shpBlkStart", Twips::rect(kScaleLeft, 120, 135, 105), QStringLiteral("black"),
                       kDarkBlue);
    shpBlkEnd = FormBuilder::shape(this, "shpBlkEnd", Twips::rect(6960, 120, 135, 105),
                                   QStringLiteral("black"), kDarkBlue);
    shpPtr = FormBuilder::shape(this, "shpPtr", Twips::rect(kScaleLeft, 240, 135, 75),
                                QStringLiteral("black"), QStringLiteral("black"));

    cmdAskQ = FormBuilder::pushButton(this, "cmdAskQ", QStringLiteral("Set Preferences"),
                                      Twips::rect(120, 480, 1695, 330));
    cmdTempEdit = FormBuilder::pushButton(this, "cmdTempEdit", QStringLiteral("Editor"),
                                          Twips::rect(1935, 480, 1095, 330));
    cmdTempEdit->setEnabled(false); // the template editor is not opened from here
    cmdUpdateProfile = FormBuilder::pushButton(this, "cmdUpdateProfile", QStringLiteral("Update"),
                                               Twips::rect(7560, 480, 1095, 330));
    cmdClose =
        FormBuilder::pushButton(this, "cmdClose", QStringLiteral("Close"), Twips::rect(8775, 480, 1095, 330));

    // The two frames scroll together when more questions are listed than the window has room for.
    m_rows = new QScrollArea(this);
    m_rows->setObjectName(QStringLiteral("questionRows"));
    m_rows->setFrameShape(QFrame::NoFrame);
    m_rows->setGeometry(Twips::rect(0, kRowsTop, kWidth, kRowsVisible));
    // Made without a parent because setWidget takes ownership. The scroll area does not resize its
    // widget by default, so the size set in setFramesHeight decides how far it scrolls.
    m_rowPanel = new QWidget;
    m_rows->setWidget(m_rowPanel);
    // Both frames start with an empty rectangle; setFramesHeight below gives them their place.
    frmePref = FormBuilder::frame(m_rowPanel, kind.prefFrame, kind.prefCaption, QRect());
    frmeSelected = FormBuilder::frame(m_rowPanel, kind.selectedFrame, QString(), QRect());
    setFramesHeight(kDesignFrameHeight);

    connect(cmdAskQ, &QPushButton::clicked, this, &ProfileQuestionnaire::cmdAskQ_Click);
    connect(cmdUpdateProfile, &QPushButton::clicked, this, &ProfileQuestionnaire::cmdUpdateProfile_Click);
    connect(cmdClose, &QPushButton::clicked, this, &ProfileQuestionnaire::cmdClose_Click);
    // No question rows exist yet, so setRowCount sets the help topic on each label it makes.
    HelpContext::setAll(this, HelpTopics::Questionnaires);
}

ProfileQuestionnaire::~ProfileQuestionnaire() = default;

// Read from the globals at each call and not kept, so opening and Update each act on the record
// that is current at that moment.
int ProfileQuestionnaire::recordKey() const {
    return m_kind.profileType == 0 ? globalZQ::currentCompanyKey : globalZQ::currentPositionKey;
}

// Keeps both frames and the panel under them at one height, so that the rows scroll side by side.
// For a company the panel is 6720 + 3015 + 120 = 9855 twips wide, within the window's 10200.
void ProfileQuestionnaire::setFramesHeight(int twips) {
    Twips::place(frmePref, 120, 0, 6495, twips);
    Twips::place(frmeSelected, 6720, 0, m_kind.selectedWidth, twips);
    m_rowPanel->resize(Twips::px(6720 + m_kind.selectedWidth + 120), Twips::px(twips));
}

// Deletes the old labels at once and makes n new, empty ones, so it must not run from an event of
// one of these labels. Row i of both frames has the same top, which keeps a question level with
// its answer.
void ProfileQuestionnaire::setRowCount(int n) {
    qDeleteAll(lblCQ);
    qDeleteAll(lblCQS);
    lblCQ.clear();
    lblCQS.clear();
    for (int i = 0; i < n; ++i) {
        const int top = 360 + 240 * i;
        const QByteArray row = QByteArray::number(i);
        QLabel* question = FormBuilder::caption(frmePref, ("lblCQ" + row).constData(), QString(),
                                                Twips::rect(120, top, 6255, 255));
        QLabel* answer = FormBuilder::caption(frmeSelected, ("lblCQS" + row).constData(), QString(),
                                              Twips::rect(120, top, 2415, 255));
        setBack(answer, kAnswerBack);
        // QLabel has no clicked signal; eventFilter turns a mouse release on the label into
        // lblCQS_Click.
        answer->installEventFilter(this);
        HelpContext::set(question, HelpTopics::Questionnaires);
        HelpContext::set(answer, HelpTopics::Questionnaires);
        lblCQ << question;
        lblCQS << answer;
    }
}

void ProfileQuestionnaire::placePointer(int left) {
    // The twips value is kept because showMatch compares it with kEndReached.
    m_pointerLeft = left;
    shpPtr->move(Twips::px(left), shpPtr->y());
}

// Only a successful read replaces m_questions; after a message the questions of the last good
// read, or none, remain.
void ProfileQuestionnaire::loadTemplate() {
    const QString path = QDir(platform::programFolder()).filePath(m_kind.templateName);
    const QuestionTemplate::Loaded loaded = QuestionTemplate::read(path);
    switch (loaded.status) {
    case QuestionTemplate::Status::Missing:
        msgE(window(), m_kind.missingTemplateText);
        return;
    case QuestionTemplate::Status::NotTemplate:
        msgE(window(), QuestionTemplate::notTemplateText(path));
        return;
    case QuestionTemplate::Status::Read:
        m_questions = loaded.questions;
        return;
    }
}

void ProfileQuestionnaire::openProfile() {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(m_kind.openingLogText);
    // The test keeps a hold that an earlier opening in this window has already taken.
    if (m_kind.busyFromStart && !m_busy) m_busy.emplace();
    placePointer(kScaleLeft);
    dataZQ& db = globalZQ::data();
    const int key = recordKey();
    const QString name =
        m_kind.profileType == 0 ? db.getCompanyNameByKey(key, 0) : db.getPositionNameByKey(key, 0);
    lblName->setText(name);
    frmeSelected->setTitle(QStringLiteral("Selected for ") + name);
    loadTemplate();

    // Cleared before the query, so that the early return below leaves an empty list and not the
    // rows of the previous opening.
    setRowCount(0);
    m_preferred.clear();
    const std::optional<QStringList> questions = db.getCQuestions(m_kind.profileType);
    if (!questions || questions->isEmpty()) return;
    m_preferred = db.getPrefAnswers(m_kind.profileType).value_or(QStringList());
    const int n = int(questions->size());
    setRowCount(n);
    for (int i = 0; i < n; ++i) {
        // value(i) gives an empty text when fewer preferred answers than questions came back.
        lblCQ.at(i)->setText(questions->at(i) + QStringLiteral("  : ") + m_preferred.value(i));
        // Qt leaves a child hidden when it is added to a parent that is already visible, so each
        // new label is shown explicitly.
        lblCQ.at(i)->show();
        lblCQS.at(i)->show();
    }
    setFramesHeight(255 * n + 465);
    for (int i = 0; i < n; ++i) {
        QString s = db.getProfileAnswers(m_kind.profileType, i + 1, key);
        if (s.isEmpty()) s = kDataEmpty;
        lblCQS.at(i)->setText(s);
        if (m_kind.marksMatchesOnOpening && isMatch(i)) setBack(lblCQS.at(i), kMatchBack);
    }
    // Has to follow the loop above, since matches are counted from the label texts.
    showMatch();
    profileAnswers.clear();
    // The hash is keyed by question number from 1, while getAnswerNumber is given the row number
    // from 0.
    for (int i = 0; i < n; ++i)
        profileAnswers.insert(i + 1, db.getAnswerNumber(m_kind.profileType, i, key));
    // Taken once: an opening run again by Set Preferences keeps the hold it has.
    if (!m_busy) m_busy.emplace();
}

// Compares the text the label shows with the preferred text, exactly and case included, so the
// label must be set first. A row missing from either list is no match.
bool ProfileQuestionnaire::isMatch(int i) const {
    if (i < 0 || i >= lblCQS.size() || i >= m_preferred.size()) return false;
    const QString answer = lblCQS.at(i)->text();
    return !answer.isEmpty() && answer != kDataEmpty && answer == m_preferred.at(i);
}

// Counts over the template's questions; isMatch gives false for those without a stored row. With
// four questions a unit is 360: two matches put the pointer at 6720, three at 7080, which is past
// 6950 and turns the end block red. The count is also the rank that Update stores.
int ProfileQuestionnaire::showMatch() {
    const int n = int(m_questions.size());
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (isMatch(i)) ++count;
    // Without a template question there is no scale: the pointer stays at its start.
    placePointer(n > 0 ? kScaleLeft + count * scaleUnit(n) : kScaleLeft);
    setFill(shpBlkEnd, m_pointerLeft > kEndReached ? kRed : kDarkBlue);
    return count;
}

// Takes the question number from 1. A number outside the template or a type other than "M" gives 0
// without opening the dialog.
int ProfileQuestionnaire::askQuestion(int i) {
    if (i < 1 || i > m_questions.size()) return 0;
    const QuestionTemplate::Question& q = m_questions.at(i - 1);
    if (q.type != QLatin1String("M")) return 0;
    if (!questionDialog) questionDialog = new frmQuestionnaire(window());
    return questionDialog->ask(q.text, q.answers);
}

void ProfileQuestionnaire::cmdAskQ_Click() {
    if (msgE(window(), QStringLiteral("Are you sure you want to delete your current choices?"), 4) != 6)
        return;
    // Read again here, so the questions asked are those the file holds now.
    loadTemplate();
    // Without a template question nothing is asked, and the stored preferences stay.
    if (m_questions.isEmpty()) return;
    prefAnswers.clear();
    for (int i = 1; i <= m_questions.size(); ++i)
        prefAnswers << askQuestion(i);
    // The stored rows are replaced only after every question has been asked. If saving fails, the
    // panel stays as it is.
    if (!ProfileStore(globalZQ::data()).savePreferences(m_kind.profileType, m_questions, prefAnswers)) return;
    openProfile();
}

void ProfileQuestionnaire::lblCQS_Click(int index) {
    // A stored question beyond the template's has nothing to ask.
    if (index < 0 || index >= lblCQS.size() || index >= m_questions.size()) return;
    const int answer = askQuestion(index + 1);
    // Kept in memory until Update. The pointer does not move here either; showMatch runs only on
    // opening and on Update.
    profileAnswers.insert(index + 1, answer);
    lblCQS.at(index)->setText(globalZQ::data().getAnswers(m_kind.profileType, answer, index + 1));
    if (isMatch(index)) setBack(lblCQS.at(index), kMatchBack);
}

// The match is counted again first, because answers may have changed since the opening. The list
// has one number per template question, 0 where none is known: answers 2 and 3 to the first and
// third of three questions are stored as "#2#0#3#".
void ProfileQuestionnaire::cmdUpdateProfile_Click() {
    const int rank = showMatch();
    QList<int> numbers;
    for (int i = 1; i <= m_questions.size(); ++i)
        numbers << profileAnswers.value(i, 0);
    ProfileStore(globalZQ::data())
        .saveProfile({m_kind.profileType, recordKey(), globalZQ::currentCompanyKey,
                      ProfileStore::answerNumbers(numbers), rank, int(m_questions.size())},
                     platform::today());
}

// Stores before signalling, because the window closes on the signal.
void ProfileQuestionnaire::cmdClose_Click() {
    cmdUpdateProfile_Click();
    emit closeRequested();
}

bool ProfileQuestionnaire::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Anything but an answer label gives -1 and goes on to the base class. For a label the
        // index is its row, and the event ends here.
        const int index = int(lblCQS.indexOf(qobject_cast<QLabel*>(watched)));
        if (index >= 0) {
            lblCQS_Click(index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
