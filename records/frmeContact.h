#pragma once

#include <QFrame>
#include <QList>

class frmData;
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

    // Shows one Contact row: its texts, last contact, level and flags, and makes it the current contact.
    void fillContactForm(const Recordset& row);
    // Empties the text boxes and both trees, clears the seventeen flags and resets both sliders and
    // their labels.
    void clearContactForm();

private:
    frmData& m_main;
};
