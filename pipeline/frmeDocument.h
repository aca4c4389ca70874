#pragma once

#include <QFrame>
#include <QList>

class ImageButton;
class KeyedTree;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class ScreenHost;

// The document screen of the main window: the document repository as a tree, and one document with its
// type, style flags, notes, target, version, entry date and the contacts it was sent to.
class frmeDocument : public QFrame {
    Q_OBJECT
public:
    explicit frmeDocument(ScreenHost& host);

    KeyedTree* tvwDocs;
    QGroupBox* frmeDocType;
    QList<QRadioButton*> opt; // opt[0] is opt1 ... opt[4] is opt5
    QLineEdit* txtFileName;
    QPushButton* cmdLoadDocument;
    QLineEdit* txtPath;
    QLineEdit* txtTarget;
    QLineEdit* txtVersion;
    QDateEdit* dtpEntry;
    QGroupBox* frmeStyle;
    QList<QCheckBox*> chkStyle; // index 0..11
    QPlainTextEdit* txtDocNotes;
    QListWidget* lstContactsSent;
    ImageButton* cmdAddDoc1;
    ImageButton* cmdRemoveDoc1;
    ImageButton* cmdViewDoc1;

private:
    ScreenHost& m_host;
};
