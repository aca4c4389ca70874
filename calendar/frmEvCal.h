#pragma once

#include <QDialog>

// The events calendar: a month of events and tasks, the event editor and the task list. Always shown
// modally.
class frmEvCal : public QDialog {
    Q_OBJECT
public:
    explicit frmEvCal(QWidget* owner = nullptr);
};
