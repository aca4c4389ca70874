#pragma once

#include <QWidget>

// The reports window: four printable reports of the database.
class frmReport : public QWidget {
    Q_OBJECT
public:
    explicit frmReport(QWidget* owner = nullptr);
};
