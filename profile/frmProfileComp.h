#pragma once

#include <QDialog>

class ProfileQuestionnaire;
class QLabel;
class QPushButton;

// The company preference questionnaire for the current company (currentCompanyKey), shown modally over
// the main window. Its Close stores the profile and announces profileClosed, on which the opener places
// the company's profile pointer again; closing it by the title bar stores nothing.
class frmProfileComp : public QDialog {
    Q_OBJECT
public:
    explicit frmProfileComp(QWidget* owner);

    ProfileQuestionnaire* questionnaire;
    QLabel* lblCompanyName;
    QPushButton* cmdClose;

    void done(int result) override;

signals:
    void profileClosed();
};
