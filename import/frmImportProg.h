#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The small progress pop-up of an XML import or restore ("Importing ..."). It unloads itself when it
// stops being the active window, unless its owner keeps it for the whole of a restore.
class frmImportProg : public QDialog {
    Q_OBJECT
public:
    explicit frmImportProg(QWidget* owner = nullptr);

    QProgressBar* pbar;
    QLabel* lblSet;

    // False keeps the pop-up up when it loses the focus (a restore blocks its window with it).
    bool unloadOnDeactivate = true;

protected:
    void changeEvent(QEvent* event) override;

private:
    void Form_Deactivate();
};
