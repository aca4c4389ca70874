#pragma once

#include <QWidget>

class ProfileQuestionnaire;
class QLabel;
class QPushButton;

// The position preference questionnaire for the current position (currentPositionKey), shown modeless
// over the main window; modalBusy is held while it is open. Its Close stores the profile, announces
// profileClosed, on which the opener places the profile-match marker again, and closes the window;
// closing it by the title bar stores nothing.
class frmProfileJob : public QWidget {
    Q_OBJECT
public:
    explicit frmProfileJob(QWidget* owner);

    ProfileQuestionnaire* questionnaire;
    QLabel* lblPositionName;
    QPushButton* cmdClose;

signals:
    void profileClosed();

protected:
    void closeEvent(QCloseEvent* event) override;
};
