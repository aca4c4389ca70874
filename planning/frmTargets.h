#pragma once

#include <QWidget>

// The target companies window: the seeker's ranked list of companies to work for.
class frmTargets : public QWidget {
    Q_OBJECT
public:
    explicit frmTargets(QWidget* owner = nullptr);
};
