#pragma once

#include <QDialog>

// The question template editor of the company and position questionnaires. Always shown modally.
class frmEditor : public QDialog {
    Q_OBJECT
public:
    explicit frmEditor(QWidget* owner = nullptr);
};
