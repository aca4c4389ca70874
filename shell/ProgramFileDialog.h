#pragma once

#include <QFileDialog>

// The file dialog of every window of the program: Qt's own, never the desktop's. A desktop's dialog is a
// window of another toolkit, which the program's key guard does not reach (a key there may erase a box),
// which keeps its own starting folders, and which a test cannot find or answer; one kind for all keeps
// the keys, the folders and the tests the same everywhere.
class ProgramFileDialog : public QFileDialog {
    Q_OBJECT

public:
    ProgramFileDialog(QWidget* parent, const QString& caption, const QString& folder,
                      const QString& filter = QString());
};
