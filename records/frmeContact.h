#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>
#include <optional>

class frmData;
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
class Recordset;

// The contact screen of the main window: one contact of the current company with its name and job
// fields, role and medium flags, quality and influence, and the documents and contacts linked to it.
class frmeContact : public QFrame {
    Q_OBJECT
public:
    explicit frmeContact(frmData& main);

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

    // Shows one Contact row: its texts, last contact, documents and other contacts, level and flags, and
    // makes it the current contact.
    void fillContactForm(const Recordset& row);
    // Empties the text boxes and both trees, clears the seventeen flags and resets both sliders and
    // their labels.
    void clearContactForm();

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
    void watchFields();

    frmData& m_main;
    FieldEditor* m_editor = nullptr;
};
