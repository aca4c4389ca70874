#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The company preference questionnaire for the current company (currentCompanyKey). Its opener shows it
// modally over the main window and places the company's profile pointer when it returns.
class frmProfileComp : public QDialog {
    Q_OBJECT
public:
    explicit frmProfileComp(QWidget* owner);

    QLabel* lblCompanyName;
    QPushButton* cmdClose;
};
