#pragma once

#include "records/CompanyStatistics.h"

#include <QFrame>
#include <QString>
#include <optional>

class FieldEditor;
class ImageButton;
class KeyedTree;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class Recordset;
class ScreenHost;

// The company screen of the main window: one company with its address, the tree of its contacts or
// positions, its summary and its profile pointer. Categories (names between "~ " and " ~") are shown in
// category mode, with the detail boxes disabled.
class frmeCompany : public QFrame {
    Q_OBJECT
public:
    explicit frmeCompany(ScreenHost& host);

    // Background graphics of the name, phone, fax and e-mail areas, and the captions drawn over them.
    QLabel* Image7;
    QLabel* Image8;
    QLabel* Image9;
    QLabel* Image10;
    QLabel* Label45; // "Company" or "Category"
    QLabel* Label2;  // "Short"
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;  // "Phone"
    QLabel* Label10; // "Fax"
    QLabel* Label11;
    QLabel* Label12; // "EMail"

    QLineEdit* txtTitle;
    QLineEdit* txtShort;
    QLineEdit* txtIndustry;
    QPlainTextEdit* txtCompanyNotes;
    QPlainTextEdit* txtAddress;
    QLineEdit* txtCity;
    QLineEdit* txtState;
    QLineEdit* txtZip;
    QLineEdit* txtP1;
    QLineEdit* txtP2;
    QLineEdit* txtP3;
    QLineEdit* txtFax;
    QLineEdit* txtEm1;
    QLineEdit* txtEm2;
    QLineEdit* txtURL1;
    QLineEdit* txtURL2;
    QLabel* lblURL1;
    QLabel* lblURL2;
    QLabel* lblLocation;

    KeyedTree* tvwPosContact;
    ImageButton* imgContact;
    ImageButton* imgPosition;
    QFrame* rect1;
    ImageButton* imgTgt;
    QGroupBox* frmeSummary;
    QPlainTextEdit* txtSummary;

    // The profile pointer on its scale.
    QLabel* Label25; // "PROFILE"
    QFrame* Line1;
    QFrame* shpBlkStart;
    QFrame* shpBlkEnd;
    QFrame* shpPtr;
    QLabel* Image2;
    ImageButton* cmdProfile1;

    ImageButton* cmdUpdate1;
    ImageButton* cmdRemove1;

    // Category mode for a selector text beginning with "~", else company mode; graphicsOn is the
    // "ScreenGraphics" setting read as on.
    void SelectCategory(const QString& selectorText, bool graphicsOn);
    // Shows or hides the background graphics and colours their captions.
    void applyScreenGraphics(bool on);
    // Empties the text boxes and the tree.
    void clearCompanyForm();

    // ---- Loading a company (the main window runs the other screens' steps between the two) ------------
    // Shows the company of that name and sets currentCompanyKey: an empty screen and key 0 for "<New>",
    // and for a name that names no stored row; for a stored company its row and the figures of its
    // summary.
    void showCompany(const QString& name);
    // The rest of the load: the tree in the view rect1 marks (for a stored company), the target marker
    // and the summary.
    void finishCompanyLoad(const QString& name);
    // Fills the boxes from a Company row and the Address row its AddressKey names (none: the address
    // boxes are empty) and sets currentCompanyKey.
    void fillForm(const Recordset& company);
    // The summary of a stored company; it reads the target marker.
    QString companySummary(int positionCount, int contactCount, int profileRank, const QDate& entryDate,
                           const QDate& lastContact, int historyTotal, int historyMax, int expiredCount,
                           int contactedCount) const;
    // Places the profile pointer for currentCompanyKey: along the scale by the questionnaire's rank, red;
    // at its start in white for a company without a questionnaire row.
    void adjustProfile();
    // The pointer's left edge in twips, measured along the scale (240 is rank 0).
    int profilePointerLeft() const;
    // Where the profile scale begins, in twips from the screen's left edge.
    static constexpr int kProfileScaleLeft = 6450;

    // ---- The tree's two views ------------------------------------------------------------------------
    // The contacts (positions) of currentCompany under the root "Contacts" ("Positions"); rect1 moves to
    // the view for a stored company, and stays where it was otherwise.
    void imgContact_Click();
    void imgPosition_Click();
    // The tree's contacts view: the root "Contacts" with one node per display name.
    void showContacts(const QStringList& names);
    // The tree's double click: the contact (in the contacts view) or position opened on its screen.
    void tvwPosContact_DblClick();
    // The marker of the tree's view: top 840 twips for contacts, 1680 for positions.
    void setRect1Top(int twips);
    int rect1Top() const;

    // ---- Commands ------------------------------------------------------------------------------------
    // The whole-record save (the Update button).
    void updateCompany();
    // Removes the shown company with everything that belongs to it (the Delete button).
    void removeCompany();
    // The company questionnaire for the shown company.
    void openCompanyProfile();
    // The address parser over the address boxes (a double click on the address box).
    void txtAddress_DblClick();
    // The web-address labels: the address in txtURL1 (txtURL2) opened in the browser.
    void lblURL1_Click();
    void lblURL2_Click();
    // The street map of the shown company's stored address, in the browser (the Location label).
    void lblLocation_Click();

    // The key of the stored company the screen shows: none while the selector shows "<New>", nothing, a
    // category, or another text than the company that was loaded.
    std::optional<int> storedCompanyKey() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setCategoryMode(bool category);
    QList<QWidget*> detailControls() const;
    void watchFields();
    // The address boxes in the parser's order: address, city, state, zip, phones, fax, e-mails, URLs.
    QList<QWidget*> addressBoxes() const;

    ScreenHost& m_host;
    FieldEditor* m_editor = nullptr;
    // The figures of the stored company last shown; none for "<New>" or a name without a row.
    std::optional<CompanyStatistics> m_statistics;
};
