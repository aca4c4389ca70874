#pragma once

#include <QFrame>

class ImageButton;
class KeyedTree;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class Recordset;
class ScreenHost;

// The position screen of the main window: one position of the current company with its texts, expiry,
// assigned contacts, pipeline progress bar and profile-match marker.
class frmePosition : public QFrame {
    Q_OBJECT
public:
    explicit frmePosition(ScreenHost& host);

    QComboBox* cmbPosSelection;
    QLineEdit* txtPosTitle;
    QLineEdit* txtKeyword;
    QPlainTextEdit* txtResponsibilities;
    QPlainTextEdit* txtQualifications;
    QPlainTextEdit* txtPosNotes;
    QLineEdit* txtBenefits;
    QLineEdit* txtSource;
    QLineEdit* txtLocation;
    QCheckBox* chkExpires; // the picker's check box: cleared means no expiry
    QDateEdit* dtpExpires;
    KeyedTree* tvwContacts;
    QComboBox* cmbAssignContact;
    QFrame* shpProgress;

    // Profile-match chart.
    QLabel* imgPositionBackdrop;
    QFrame* shpJPtr;
    QLabel* txtLabel1;
    QLabel* txtLabel2;
    ImageButton* cmdJProfile1;

    ImageButton* cmdUpdatePos1;
    ImageButton* cmdRemovePos1;
    ImageButton* cmdAssign1;
    ImageButton* cmdRemoveContactAssign1;

    // The selector: "<New>" and the positions of the current company; empty without a company.
    void loadPositionNames();
    // The selector's click: shows the chosen position, or an empty screen for "<New>"; then the marker.
    void cmbPosSelection_Click();
    // The screen over the current company: its contacts in the contact picker, its name in the company
    // selector, the profile-match marker and the progress bar at full width.
    void showCompany();
    // Places the profile-match marker for the current company and position.
    void computeJptr();
    // Empties the text boxes and the contact tree and sets the expiry to today plus 30 days.
    void clearPositionForm();
    // Shows one Position row: its texts, its progress and its expiry, and makes it the current position.
    void fillPosForm(const Recordset& row);
    // The progress bar at its full width of 1215 twips, drawn hollow.
    void resetProgress();
    // Places the profile-match marker for the company and position ranks against their counts (a rank
    // of -1 counts as 0).
    void placeMarker(int companyRank, int companyCount, int positionRank, int positionCount);

private:
    ScreenHost& m_host;
};
