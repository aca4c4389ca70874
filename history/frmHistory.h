#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The contact history window: the history of the contact the contact screen shows. The contact
// screen's History command creates it, names the contact and its company in the two labels and shows
// it modally.
class frmHistory : public QDialog {
    Q_OBJECT
public:
    explicit frmHistory(QWidget* owner);

    QLabel* lblContactName;
    QLabel* lblContactCompany;
    QPushButton* cmdClose;
};
