#pragma once

#include "data/globalZQ.h"
#include "profile/QuestionTemplate.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class frmQuestionnaire;

// What tells the company questionnaire from the position one.
struct ProfileKind {
    int profileType;             // 0 company, 1 position
    QString templateName;        // in the program folder
    QString missingTemplateText; // shown when the template is not there
    const char* nameLabel;
    const char* prefFrame;
    QString prefCaption;
    const char* selectedFrame;
    int selectedWidth; // twips
    QString openingLogText;
    bool marksMatchesOnOpening;
    bool busyFromStart; // holds modalBusy from the start of the opening, else once questions are listed

    static const ProfileKind& company();
    static const ProfileKind& position();
};

// The body of a preference questionnaire window: the record's name, the stored questions with the
// preferred answers beside the record's own answers, the match indicator and the four buttons. The
// company window (frmProfileComp) and the position window (frmProfileJob) are this panel in a dialog and
// in a modeless window. The record is the current company (currentCompanyKey) or the current position
// (currentPositionKey).
class ProfileQuestionnaire : public QWidget {
    Q_OBJECT
public:
    ProfileQuestionnaire(const ProfileKind& kind, QWidget* window);
    ~ProfileQuestionnaire() override;

    // The opening: shows the record, reads the template and lists the stored questions with the answers.
    void openProfile();
    // Gives modalBusy back; the window runs it as it closes.
    void releaseBusy() { m_busy.reset(); }
    // Where the pointer stands, in twips from the window's left edge.
    int pointerLeft() const { return m_pointerLeft; }

    QLabel* lblName;
    QPushButton* cmdAskQ;
    QPushButton* cmdTempEdit;
    QPushButton* cmdUpdateProfile;
    QPushButton* cmdClose;
    QGroupBox* frmePref;
    QGroupBox* frmeSelected;
    QList<QLabel*> lblCQ;
    QList<QLabel*> lblCQS;
    QFrame* shpBlkEnd;
    QFrame* shpPtr;

signals:
    // Close has stored the profile; the window now closes.
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadTemplate();
    int askQuestion(int i);
    int showMatch();
    void cmdAskQ_Click();
    void lblCQS_Click(int index);
    void cmdUpdateProfile_Click();
    void cmdClose_Click();

    int recordKey() const;
    // Whether the record's answer to stored question i (from 0) is the preferred one.
    bool isMatch(int i) const;
    void placePointer(int left);
    void setRowCount(int n);
    void setFramesHeight(int twips);

    const ProfileKind& m_kind;
    QList<QuestionTemplate::Question> m_questions; // the template, as last read
    QStringList m_preferred;                       // the preferred answer texts of the stored questions
    QList<int> prefAnswers;                        // from the last Set Preferences in this window
    QHash<int, int> profileAnswers;                // the record's answer number of question i (from 1)
    std::optional<globalZQ::ModalBusyHold> m_busy;
    frmQuestionnaire* questionDialog = nullptr; // created on first use
    QScrollArea* m_rows;
    QWidget* m_rowPanel;
    int m_pointerLeft = 6000;
};
