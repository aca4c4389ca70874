#pragma once

#include <QWidget>

// The goals ("Performance") window: activity goals counted over a date range.
class frmGoals : public QWidget {
    Q_OBJECT
public:
    explicit frmGoals(QWidget* owner = nullptr);
};
