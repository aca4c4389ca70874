#pragma once

#include <QWidget>

// The self-profile editor: the user's education, experience, interests and skills, and their evaluation.
class frmUProfile : public QWidget {
    Q_OBJECT
public:
    explicit frmUProfile(QWidget* owner = nullptr);
};
