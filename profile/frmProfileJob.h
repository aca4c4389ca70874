#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The position preference questionnaire for the current position (currentPositionKey). It is shown
// modeless over the main window; its Close button closes it and then announces profileClosed, on which
// the opener places the profile-match marker again.
class frmProfileJob : public QWidget {
    Q_OBJECT
public:
    explicit frmProfileJob(QWidget* owner);

    QLabel* lblPositionName;
    QPushButton* cmdClose;

signals:
    void profileClosed();
};
