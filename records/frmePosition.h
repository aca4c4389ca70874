#pragma once

#include "records/PositionStore.h"

#include <QFrame>
#include <optional>

class FieldEditor;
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

    // ---- Selection and filling -------------------------------------------------------------------
    // The selector: "<New>" and the positions of the current company; empty without a company.
    void loadPositionNames();
    // The selector's click: shows the chosen position, or an empty screen for "<New>"; then the marker.
    void cmbPosSelection_Click();
    // The screen over the current company: its contacts in the contact picker, its name in the company
    // selector, the profile-match marker and the progress bar at full width.
    void showCompany();
    // Empties the text boxes and the contact tree and sets the expiry to today plus 30 days.
    void clearPositionForm();
    // Shows one Position row: its texts, its progress, its expiry (with the "Position EXPIRED" notice of
    // a past one) and its contacts, and makes it the current position.
    void fillPosForm(const Recordset& row);
    // The progress bar at its full width of 1215 twips, drawn hollow.
    void resetProgress();

    // ---- Saving and removing ---------------------------------------------------------------------
    // The save of the screen (the Update button): a new position with no step done, or the stored one
    // with its pipeline and offer status carried over; then the pipeline tree is rebuilt.
    void updatePosition();
    // Writes the screen's position as a new row with these steps (the eleven in pipeline order; none:
    // no step done) and offer status, retiring the row it replaces, and shows it as the current
    // position. False when nothing was stored (the failure has been reported); the screen then keeps
    // its text and its unsaved mark.
    bool upPosx(const QList<PipelineStep>& steps, const QString& offerStatus);
    // Deletes the current position (the Delete button), without asking.
    void removePosition();
    // The key of the stored position the screen shows: none while the selector shows "<New>" or nothing.
    std::optional<int> storedPositionKey() const;

    // ---- Contacts and profile --------------------------------------------------------------------
    // Adds the contact of the picker to the tree and marks the information contact step done today.
    void assignContactToPosition();
    // Removes the chosen contact from the tree (the only one when none is chosen).
    void removeContactFromPosition();
    // The assigned contacts' click: the chosen node drawn in the highlight colours, the others plain, so
    // that the choice stays visible when the tree loses the focus.
    void tvwContacts_Click();
    // Their double click: the chosen contact opened on the contact screen.
    void tvwContacts_DblClick();
    // Opens the position's questionnaire, which places the marker again when it is closed.
    void openPositionProfile();
    // Places the profile-match marker for the current company and position.
    void computeJptr();
    // computeJptr, any error in it ignored.
    void safeComputeJptr();
    // Places the profile-match marker for the company and position ranks against their counts (a rank
    // of -1 counts as 0); a count of 0 leaves it where it is.
    void placeMarker(int companyRank, int companyCount, int positionRank, int positionCount);

private:
    void watchFields();
    // The expiry as it is stored: "M/d/yyyy", or the no-expiry value when the check box is cleared.
    QString expiryText() const;
    // Writes the expiry of the shown position; true when a row was written.
    bool writeExpiry();
    // The contact keys of the tree's nodes, in order, as a key list.
    QString contactKeys() const;
    // Puts a title into the selector: the entry of that text when there is one.
    void setSelectorText(const QString& text);
    // Shows a title in the selector's box from its beginning: a title longer than the box would else
    // show only its end.
    void showSelectorTitle(const QString& title);
    // Sets the expiry picker's date from code, which is no change by the user.
    void showExpiryDate(const QDate& date);
    static void log(const QString& line);

    ScreenHost& m_host;
    FieldEditor* m_editor = nullptr;
};
