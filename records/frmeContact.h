#pragma once

#include "records/ContactStore.h"

#include <QFrame>
#include <QList>
#include <QStringList>
#include <optional>

class FieldEditor;
class ImageButton;
class KeyedTree;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSlider;
class QTreeWidgetItem;
class Recordset;
class ScreenHost;

// The contact screen of the main window: one contact of the current company with its name and job
// fields, role and medium flags, quality and influence, and the documents and contacts linked to it.
// The screen owns its procedures: the selector, filling and clearing, the address command and the
// whole-record save, whose database work is the ContactStore's.
class frmeContact : public QFrame {
    Q_OBJECT
public:
    explicit frmeContact(ScreenHost& host);

    QComboBox* cmbContacts;
    QLineEdit* txtFirst;
    QLineEdit* txtMiddle;
    QLineEdit* txtLast;
    QLineEdit* txtContactTitle;
    QLineEdit* txtDept;
    QLineEdit* txtReportsTo;
    QLineEdit* txtBestTimes;
    QPlainTextEdit* txtContactNotes;
    QLineEdit* txtDTPicker1;

    QGroupBox* frmeHiringMgr;
    QGroupBox* frmeBestMedium;
    QList<QCheckBox*> chk; // chk[0] is chk1 ... chk[16] is chk17
    QSlider* sldrQuality;
    QSlider* sldrInfluence;
    QLabel* lblQuality;
    QLabel* lblInfluence;

    KeyedTree* tvwDocument;
    KeyedTree* tvwOtherContact;
    QComboBox* cmbOtherContact;
    QComboBox* cmbDocsAvailable;
    QLabel* lblOtherContacts;

    ImageButton* cmdAddOther1;
    ImageButton* cmdRemoveOther1;
    ImageButton* cmdAddDocContact1;
    ImageButton* cmdRemoveDocContact1;
    ImageButton* cmdReassign1;
    ImageButton* cmdAddress1;
    ImageButton* cmdHistory1;
    ImageButton* cmdUpdateContact1;
    ImageButton* cmdRemoveContact1;

    static inline const QString kNew = QStringLiteral("<New>");
    static inline const QString kNoContact = QStringLiteral("No Contact");

    // ---- Selection and filling -------------------------------------------------------------------
    // The selector and the other-contact list: the contacts of the current company (none for "<New>"
    // in the company selector, which then leaves the other-contact list as it is).
    void loadContactNames();
    // The selector's click: shows the chosen contact, or an empty screen for "<New>".
    void cmbContacts_Click();
    // Shows one Contact row: its texts, last contact, documents and other contacts, level and flags, and
    // makes it the current contact (the selector and currentContactName are the caller's); empties the
    // pending address strings.
    void fillContactForm(const Recordset& row);
    // Empties the text boxes and both trees, clears the seventeen flags, resets both sliders and their
    // labels, and clears addressChanged.
    void clearContactForm();
    // Empties the pending address strings.
    void clearContactStrings();

    // ---- Commands --------------------------------------------------------------------------------
    // The whole-record save (the Update button).
    void updateContact();
    // The address command: edits the contact's address in the address entry dialog and keeps what the
    // dialog saved for the next save of a contact without an address row.
    void toggleAddress();
    const PendingAddress& pendingAddress() const { return m_pending; }
    // The History command: the contact's history window, modal; the contact is shown again afterwards.
    void openHistory();

    // The flags and the level of the stored contact the screen shows, each into its column (HiringMgr
    // from chk1-chk9, BestMedium from chk10-chk17, ContactLevel from the sliders), as the boxes and
    // sliders do when they are left; true when a row was written. The level is kept in contactLevel
    // for a contact not yet stored too.
    bool saveHiringMgr();
    bool saveBestMedium();
    bool saveLevel();

    // A double click on the document tree: asks, then shows the document on the document screen.
    void tvwDocument_DblClick();

    // ---- Link lists ------------------------------------------------------------------------------
    // The document of cmbDocsAvailable (the contact of cmbOtherContact) added to the tree; stored by the
    // next save, or at once with Autosave.
    void assignDocumentToContact();
    void assignContactToContact();
    // The chosen node removed from the tree and its key from the stored list of the shown contact.
    void removeDocumentFromContact();
    void removeContactFromContact();
    // External Contacts: a contact of any company picked into cmbOtherContact.
    void lblOtherContacts_Click();
    // A double click on the other contacts: that contact opened, in its own company.
    void tvwOtherContact_DblClick();

    // ---- The contact as a whole ------------------------------------------------------------------
    // Deletes the shown contact with its events, history and every link to it, after asking.
    void removeContact();
    // Moves the shown contact to a company chosen in the selection dialog, after asking.
    void reassignContact();

    // The contact selector's entries: the names and "<New>", each at its sorted place; the text is left
    // empty. The other-contact choice list: the names alone, sorted.
    void setContactNames(const QStringList& names);
    void setOtherContactNames(const QStringList& names);
    void setDocumentNames(const QStringList& names);
    // Puts a text into the contact selector: the entry of that text when there is one.
    void setSelectorText(const QString& text);

    // The flag string of the boxes chk(first) to chk(first + count - 1), one digit each.
    QString flags(int first, int count) const;
    // Quality in the tens digit, influence in the units digit.
    int level() const;

    // The key of the stored contact the screen shows: none while the selector shows "<New>", nothing,
    // or another text than the contact that was chosen.
    std::optional<int> storedContactKey() const;

private:
    void clearBoxes();
    void watchFields();
    void watchFlags();
    bool writeContactColumn(const QString& column, const QVariant& value);
    void removeLink(QTreeWidgetItem* node, const QString& column, int key);

    ScreenHost& m_host;
    FieldEditor* m_editor = nullptr;
    PendingAddress m_pending;
    int contactLevel = 0; // the level last computed from the sliders
    // The contact last picked through External Contacts: its name in cmbOtherContact and its row.
    QString m_externalName;
    int m_externalKey = 0;
};
