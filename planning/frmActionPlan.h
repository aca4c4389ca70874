#pragma once

#include <QWidget>

// The action plan window: phases of measurable objectives.
class frmActionPlan : public QWidget {
    Q_OBJECT
public:
    explicit frmActionPlan(QWidget* owner = nullptr);
};
