#pragma once

#include <QWidget>

// The contact import window: contacts and companies come in from the PIM folder, from comma-separated
// text files and from the program's own XML files. The program keeps one instance (globalZQ::importForm).
class frmImport : public QWidget {
    Q_OBJECT
public:
    explicit frmImport(QWidget* owner = nullptr);
};
