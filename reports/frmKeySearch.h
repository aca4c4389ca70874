#pragma once

#include <QWidget>

// The keyword search window: a text searched for across the records. The main window keeps one instance.
class frmKeySearch : public QWidget {
    Q_OBJECT
public:
    explicit frmKeySearch(QWidget* owner = nullptr);
};
