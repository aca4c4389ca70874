#pragma once

#include <QFrame>
#include <QList>
#include <QString>
#include <QTime>

class Dox;
class FieldEditor;
class ImageButton;
class KeyedTree;
class QCheckBox;
class QDateEdit;
class QDateTime;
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

    // ---- The repository ------------------------------------------------------------------------------
    // Reloads documentList from the table and rebuilds the tree from it.
    void reloadDocuments();
    // The tree from documentList: the root "Document" with one node per entry, the root expanded.
    void rebuildTree();
    // Chooses a file from disk into the boxes (the Load button); nothing is stored.
    void cmdLoadDocument_Click();
    // Adds the loaded file to the repository and saves it (the Add button).
    void addDocumentToList();
    // Removes the document selected in the tree and saves (the Remove button).
    void removeDocumentFromList();
    // Rewrites table Document from documentList, emptying removedKeys in the contacts' lists and
    // re-pointing the others; every entry takes its new key. After a failure the screen shows the table
    // as it is. True when saved.
    bool updateDocumentList(const QList<int>& removedKeys = {});

    // ---- Showing -------------------------------------------------------------------------------------
    // Shows the last entry named name (nothing for the root's "Document").
    void showDocument(const QString& name);
    // Empties the edit boxes and forgets the shown entry; the date, the sent-to list and the type word
    // stay.
    void clearDocumentFields();
    // Shows the document of the selected node; the root shows nothing.
    void tvwDocs_Click();
    // Selects the node of the document with this key (else the nodes named name) and shows it.
    void selectDocument(int docKey, const QString& name);
    // A double click on the sent-to list: the contact whose key follows the item's first "#" opened.
    void lstContactsSent_DblClick();
    // The position (from 1) in documentList of the entry the boxes show; 0 for none.
    int currentDocIndex() const { return m_currentDocIndex; }

    // ---- Type and style ------------------------------------------------------------------------------
    // Chooses type button index (0..4): the type word and the enabled style boxes; nothing is stored.
    void optClick(int index);
    // The twelve style boxes as "0"/"1" flags.
    QString styleFlags() const;

    // ---- Opening -------------------------------------------------------------------------------------
    // Opens the shown file with the program for its type (the View button).
    void viewDocument();

protected:
    // Leaving a type button stores the type.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireControls();
    void watchFields();
    // The entry the boxes show; null when none.
    Dox* shownEntry() const;
    // The stored entry the savers write to: the shown one when it has a key, else null.
    Dox* storedShownEntry() const;
    void saveType(int index);
    void saveStyle();
    void saveEntryDate();
    // Sets the entry date as the program does: no saver runs.
    void setEntry(const QDateTime& entry);
    QDateTime entryValue() const;
    void clearTypeButtons();
    void untickStyles();
    void showContactsSent(int docKey);

    ScreenHost& m_host;
    FieldEditor* m_editor = nullptr;
    int m_currentDocIndex = 0;
    QTime m_entryTime = QTime(0, 0); // the time of day of the date the picker shows
};
